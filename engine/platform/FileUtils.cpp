#include "engine/platform/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <pugixml.hpp>

#include "engine/platform/Log.h"

#ifndef MOSARO_CONTENT_DIR
#define MOSARO_CONTENT_DIR "content"
#endif

namespace eng {

namespace {

constexpr const char* kTag = "eng";

// An empty path stays empty; adding a slash would turn it into the root directory.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

std::string defaultWritablePath() {
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = tmp && *tmp ? tmp : "/tmp";
    return withSlash(dir);
}

std::string& writablePath() {
    // Made on first use and never deleted, so it is usable during static initialisation and at
    // exit, whatever the order.
    static std::string* path = new std::string();
    return *path;
}

std::vector<std::string>& searchPaths() {
    static std::vector<std::string>* paths = new std::vector<std::string>{withSlash(MOSARO_CONTENT_DIR)};
    return *paths;
}

// Reads errno, so it must run before any cleanup call that could change it; callers build the
// message first and close afterwards.
std::string errnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Writes all of `data`, resuming after short writes and interruptions.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // After a short write, say 60 of 100 bytes, the next round asks for the remaining 40.
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// When this process (or the library, loaded into a host) started: a temp
// file last written before it belongs to a write that was cut off.
const struct timespec kStartTime = [] {
    // Uses the real-time clock because the result is compared with file modification times.
    struct timespec t {};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return t;
}();

constexpr const char kTempMarker[] = ".tmp-";
constexpr size_t kTempSuffixLength = 6;  // the XXXXXX of the mkostemp template

// True for a name writeFileAtomically gives its temp files: "." + the target's
// name + ".tmp-" + six letters or digits.
bool isOurTempName(const char* name) {
    const size_t len = std::strlen(name);
    const size_t marker = sizeof kTempMarker - 1;
    // The shortest match has 13 characters, as in ".a.tmp-Ab12Cd". This check also keeps the
    // pointer arithmetic below inside the name.
    if (name[0] != '.' || len < 1 + 1 + marker + kTempSuffixLength) return false;
    const char* suffix = name + len - kTempSuffixLength;
    if (std::memcmp(suffix - marker, kTempMarker, marker) != 0) return false;
    for (size_t i = 0; i < kTempSuffixLength; ++i) {
        const char c = suffix[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// Compares nanoseconds only when the seconds are equal; a file stamped exactly at the start time
// counts as not older and is kept.
bool olderThanStart(const struct stat& st) {
    if (st.st_mtim.tv_sec != kStartTime.tv_sec) return st.st_mtim.tv_sec < kStartTime.tv_sec;
    return st.st_mtim.tv_nsec < kStartTime.tv_nsec;
}

}  // namespace

void FileUtils::removeStaleTempFiles(const std::string& dir) {
    static std::mutex* mutex = new std::mutex();
    static std::set<std::string>* cleaned = new std::set<std::string>();
    {
        std::lock_guard<std::mutex> lock(*mutex);
        // Each directory text is handled once per process, even if opening it fails below. The
        // lock covers only this bookkeeping, not the scan.
        if (!cleaned->insert(dir).second) return;
    }
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    // On success the stream owns dfd and closes it; on failure dfd must still be closed here.
    DIR* d = ::fdopendir(dfd);
    if (!d) {
        ::close(dfd);
        return;
    }
    while (struct dirent* entry = ::readdir(d)) {
        if (!isOurTempName(entry->d_name)) continue;
        struct stat st {};
        // Looks at the entry itself and not at a link's target, so a symbolic link fails the
        // regular-file test below.
        if (::fstatat(dfd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        // The age test spares temporary files that this process is writing at the moment, perhaps
        // on another thread.
        if (!S_ISREG(st.st_mode) || !olderThanStart(st)) continue;
        if (::unlinkat(dfd, entry->d_name, 0) == 0)
            logMessage(LogPriority::Info, kTag, "removed stale temp file %s/%s", dir.c_str(), entry->d_name);
    }
    ::closedir(d);  // closes dfd too
}

namespace {

// pugixml delivers its output in pieces, which are joined here.
struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

}  // namespace

// stat follows symbolic links, so a link to a regular file counts, while a directory or a dangling
// link does not.
bool FileUtils::exists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileUtils::isPresent(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool FileUtils::isDirectory(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// On success the caller owns the descriptor and must close it, as readFile does; on failure none
// is left open.
OpenedFile FileUtils::openRegularFile(const std::string& path) {
    OpenedFile result;
    if (path.empty()) {
        result.error = "empty path";
        return result;
    }
    // The kind of file first: opening a FIFO for reading waits for a writer,
    // and opening a device can have effects of its own.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        result.error = errnoText("open failed");
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.error = S_ISDIR(st.st_mode) ? "is a directory" : "not a regular file";
        return result;
    }
    // The path may be replaced between the check and the open; a
    // non-blocking open returns at once whatever it finds, and the check is
    // repeated on what was opened.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        result.error = errnoText("open failed");
        return result;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // If fstat itself failed, st still holds the regular-file mode from the first check, which
        // selects the errno text; otherwise it describes the other kind of file that was opened.
        result.error = S_ISREG(st.st_mode) ? errnoText("stat failed") : std::string("not a regular file");
        ::close(fd);
        return result;
    }
    // Reads of a regular file never wait anyway; blocking mode back on keeps
    // the descriptor ordinary for its user.
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        result.error = errnoText("fcntl failed");
        ::close(fd);
        return result;
    }
    result.ok = true;
    result.fd = fd;
    result.size = static_cast<long long>(st.st_size);
    return result;
}

FileReadResult FileUtils::readFile(const std::string& path, size_t maxBytes) {
    FileReadResult result;
    OpenedFile opened = openRegularFile(path);
    if (!opened) {
        result.error = opened.error;
        return result;
    }
    const int fd = opened.fd;
    const long long fileSize = opened.size;
    // Checked before reserving memory; a file of exactly maxBytes is accepted.
    if (static_cast<unsigned long long>(fileSize) > maxBytes) {
        result.error = "file too large (" + std::to_string(fileSize) + " bytes)";
        ::close(fd);
        return result;
    }
    std::string data;
    data.reserve(static_cast<size_t>(fileSize));
    char buf[65536];
    // Reads until end of file instead of relying on fileSize, because the file may grow or shrink
    // in the meantime.
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.error = errnoText("read failed");
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        if (data.size() + static_cast<size_t>(n) > maxBytes) {  // grew while being read
            result.error = "file too large";
            ::close(fd);
            return result;
        }
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    result.ok = true;
    // Set only on success, so a failed read hands over no partial content.
    result.data = std::move(data);
    return result;
}

std::string FileUtils::getWritablePath() {
    // Empty means that no path was set, so setWritablePath("") brings back the default.
    if (writablePath().empty()) return defaultWritablePath();
    return writablePath();
}

void FileUtils::setWritablePath(const std::string& path) { writablePath() = withSlash(path); }

const std::vector<std::string>& FileUtils::getSearchPaths() { return searchPaths(); }

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    // The new list is built apart from the old one, so the argument may be the very list
    // getSearchPaths returned. Empty entries are skipped because they would resolve names against
    // the current directory.
    std::vector<std::string> out;
    for (const auto& p : paths)
        if (!p.empty()) out.push_back(withSlash(p));
    searchPaths() = std::move(out);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (path.empty()) return;
    // Copied before the list changes, since path may refer to one of its elements.
    std::string p = withSlash(path);
    auto& paths = searchPaths();
    if (front)
        paths.insert(paths.begin(), p);
    else
        paths.push_back(p);
}

void FileUtils::resetSearchPaths() { searchPaths() = {defaultContentDir()}; }

std::string FileUtils::defaultContentDir() { return withSlash(MOSARO_CONTENT_DIR); }

std::string FileUtils::fullPathForFilename(const std::string& name) {
    if (name.empty()) return std::string();
    // An absolute name is returned without checking that it exists; a relative one is returned
    // only when found.
    if (name[0] == '/') return name;
    // The first match wins, so earlier directories override later ones.
    for (const auto& dir : searchPaths()) {
        std::string candidate = dir + name;
        if (exists(candidate)) return candidate;
    }
    return std::string();
}

bool FileUtils::createDirectories(const std::string& path) {
    if (path.empty()) return false;
    if (isDirectory(path)) return true;
    // Make each missing component in turn.
    std::string p;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Starting one past the last slash skips the leading one: "/a/b" yields "/a" and then
        // "/a/b".
        size_t next = path.find('/', pos + 1);
        p = path.substr(0, next);
        pos = next;
        if (p.empty() || p == "/") continue;
        // EEXIST is normal for the upper components and when another process creates one at the
        // same moment. It is also reported for a plain file of that name, which the final
        // isDirectory check catches.
        if (::mkdir(p.c_str(), 0755) != 0 && errno != EEXIST) {
            logMessage(LogPriority::Error, kTag, "cannot create directory %s: %s", p.c_str(), std::strerror(errno));
            return false;
        }
    }
    return isDirectory(path);
}

bool FileUtils::removeFile(const std::string& path) {
    // Directories, other special files and missing paths give false and are left alone.
    if (!exists(path)) return false;
    return ::unlink(path.c_str()) == 0;
}

FileWriteResult FileUtils::writeFileAtomically(const std::string& path, const std::string& bytes) {
    FileWriteResult result;
    if (path.empty() || path.back() == '/') {
        result.error = "not a file path: " + path;
        return result;
    }
    size_t slash = path.rfind('/');
    // "save.xml" gives ".", "/x" gives "/" and "a/b.xml" gives "a".
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // The temporary file shares the target's directory because rename cannot cross file systems.
    // Its form must stay in step with isOurTempName, or leftovers would not be recognised.
    std::string temp = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "." + base +
                       ".tmp-XXXXXX";

    removeStaleTempFiles(dir);
    // Fills in the six X characters inside temp itself, so from here on temp names the file that
    // was created.
    int fd = ::mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0) {
        result.error = errnoText(("cannot create a temporary file in " + dir).c_str());
        return result;
    }
    // The message is built before this runs, so closing and unlinking cannot disturb the errno it
    // reports.
    auto fail = [&](const std::string& why) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        result.error = why;
        return result;
    };

    // Keep the permissions of the file being replaced; new files get 0644.
    struct stat st {};
    mode_t mode = (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ? (st.st_mode & 07777) : 0644;
    // mkostemp creates the file readable and writable by its owner only, so the mode is set
    // explicitly; unlike a mode passed to open, it is not reduced by the umask.
    if (::fchmod(fd, mode) != 0) return fail(errnoText("chmod failed"));
    if (!writeAll(fd, bytes.data(), bytes.size())) return fail(errnoText("write failed"));
    // The data must reach storage before the rename; otherwise a power loss could leave the
    // target's name on incomplete content.
    if (::fsync(fd) != 0) return fail(errnoText("fsync failed"));
    int closeResult = ::close(fd);
    // Marks the descriptor as closed even if close reported an error, so fail does not close a
    // number that may already be in use again.
    fd = -1;
    if (closeResult != 0) return fail(errnoText("close failed"));
    // Replaces the target in one step: a reader opening the path gets either the old file or the
    // new one.
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail(errnoText(("cannot replace " + path).c_str()));

    // The new file is in place; syncing the directory makes the rename
    // durable. Some file systems cannot sync a directory: the write has still
    // happened, so it is only logged.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0 || ::fsync(dfd) != 0)
        logMessage(LogPriority::Warning, kTag, "cannot sync directory %s: %s", dir.c_str(), std::strerror(errno));
    if (dfd >= 0) ::close(dfd);
    result.ok = true;
    return result;
}

std::string FileUtils::xmlToString(const pugi::xml_document& doc) {
    StringWriter writer;
    doc.save(writer, "\t");
    return writer.out;
}

FileWriteResult FileUtils::saveXmlAtomically(const pugi::xml_document& doc, const std::string& path) {
    return writeFileAtomically(path, xmlToString(doc));
}

FileWriteResult FileUtils::saveXmlAtomically(const pugi::xml_document& doc, const std::string& path,
                                             const XmlBuildCheck& built) {
    // The text is made under the check too: a document the library could
    // not finish building is never written.
    std::string text = xmlToString(doc);
    if (built.failed())
        return FileWriteResult::failure("out of memory while the document was built; " + path + " is left as it was");
    return writeFileAtomically(path, text);
}

// While a check lives, the XML library allocates through countingAllocate,
// which asks the allocator that was installed before the outermost check and
// counts its failures.
namespace {
int gBuildChecks = 0;
size_t gBuildFailures = 0;
pugi::allocation_function gBuildInner = nullptr;

void* countingAllocate(size_t size) {
    void* p = gBuildInner(size);
    if (!p) ++gBuildFailures;
    return p;
}
}  // namespace

XmlBuildCheck::XmlBuildCheck() {
    if (gBuildChecks++ == 0) {
        gBuildInner = pugi::get_memory_allocation_function();
        pugi::set_memory_management_functions(countingAllocate, pugi::get_memory_deallocation_function());
    }
    failuresAtStart_ = gBuildFailures;
}

XmlBuildCheck::~XmlBuildCheck() {
    if (--gBuildChecks == 0) pugi::set_memory_management_functions(gBuildInner, pugi::get_memory_deallocation_function());
}

bool XmlBuildCheck::failed() const { return gBuildFailures != failuresAtStart_; }

}  // namespace eng
