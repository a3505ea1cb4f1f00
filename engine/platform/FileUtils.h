// File utilities of the engine: existence checks, whole-file reads, the
// writable directory the host sets at start, content files found by name
// through search paths, and the atomic write every writer of the core uses.
//
// Paths are plain UTF-8 byte strings; nothing here throws.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Status.h"

namespace pugi {
class xml_document;
}

namespace eng {

// Outcome of a read: `ok` with the bytes in `data`, or not ok with a readable
// reason in `error` ("open failed: No such file or directory", ...).
struct FileReadResult {
    bool ok = false;
    std::string data;
    std::string error;
    explicit operator bool() const { return ok; }
};

// Outcome of a write. A failed write leaves the previous file as it was.
using FileWriteResult = Status;

// Watches the XML library's allocations while a document is built. The
// library answers an allocation that fails with an empty node or attribute
// and no other sign, so a document built meanwhile may lack any part of
// itself: such a document must not replace a good file (saveXmlAtomically
// with the check refuses it). Made on the thread that builds, for the whole
// build; checks may nest.
class XmlBuildCheck {
public:
    XmlBuildCheck();
    ~XmlBuildCheck();
    XmlBuildCheck(const XmlBuildCheck&) = delete;
    XmlBuildCheck& operator=(const XmlBuildCheck&) = delete;
    // An allocation of the XML library failed since the check was made.
    bool failed() const;

private:
    size_t failuresAtStart_ = 0;
};

// Outcome of opening a file for reading: `ok` with the descriptor in `fd`
// (the caller closes it) and the file's size when it was checked, or not ok
// with the reason in `error`.
struct OpenedFile {
    bool ok = false;
    int fd = -1;
    long long size = 0;
    std::string error;
    explicit operator bool() const { return ok; }
};

class FileUtils {
public:
    // Largest file readFile accepts unless told otherwise; the core's files
    // are small, so anything bigger is refused instead of filling memory.
    static constexpr size_t kDefaultReadLimit = size_t(64) << 20;

    // True for an existing regular file (or a link to one).
    static bool exists(const std::string& path);
    // True when anything at all is at `path` (a regular file, a directory, a
    // FIFO, a device...). Readers use it to tell a missing file, which is no
    // news, from something they refuse to read, which they log.
    static bool isPresent(const std::string& path);
    // True for an existing directory (or a link to one).
    static bool isDirectory(const std::string& path);

    // The whole file. Fails for a missing or unreadable file, anything that
    // is not a regular file (directory, FIFO, device, socket) and a file
    // larger than `maxBytes`.
    static FileReadResult readFile(const std::string& path, size_t maxBytes = kDefaultReadLimit);

    // A read-only descriptor of the regular file at `path` (a link to one is
    // followed). The kind of file is checked before it is opened and again on
    // the open descriptor, and the open itself does not wait, so no reader
    // ever blocks on a FIFO or a device.
    static OpenedFile openRegularFile(const std::string& path);

    // The directory the core writes to, always ending with "/". The host sets
    // it at start; until then it is the system's temporary directory.
    static std::string getWritablePath();
    // Sets the writable directory; a missing final "/" is added. An empty
    // path restores the default.
    static void setWritablePath(const std::string& path);

    // Directories searched, in order, for content names. The default is the
    // project's content/ directory. Each entry ends with "/".
    static const std::vector<std::string>& getSearchPaths();
    static void setSearchPaths(const std::vector<std::string>& paths);
    static void addSearchPath(const std::string& path, bool front = false);
    // Back to the single default content directory.
    static void resetSearchPaths();
    static std::string defaultContentDir();

    // The path of a content file: an absolute name is returned as it is; a
    // relative name ("sym32.png", "fonts/x.ttf") is looked up in every search
    // path in order and the first existing file wins. Empty when nothing is
    // found (or the name is empty).
    static std::string fullPathForFilename(const std::string& name);

    // Makes `path` and any missing parents; true when it exists as a
    // directory afterwards.
    static bool createDirectories(const std::string& path);
    // Removes a file; true when a file was removed.
    static bool removeFile(const std::string& path);

    // Replaces `path` with `bytes` so that a reader (or a crash at any moment)
    // sees either the old file whole or the new file whole: the bytes go to a
    // temporary file in the same directory, which is flushed and synced and
    // then renamed over the target; the directory is synced last. On any
    // failure the old file stays untouched and the temporary file is removed.
    // The directory must exist.
    static FileWriteResult writeFileAtomically(const std::string& path, const std::string& bytes);

    // Removes, once per directory and process, the temp files that writes
    // cut off by a kill left in `dir`: regular files named as
    // writeFileAtomically names them ("." + name + ".tmp-" + six letters or
    // digits) and last written before this process started, so a write that
    // another live process has under way is never touched. Every atomic write
    // does this for its directory first; a reader that is about to use a
    // directory may call it too.
    static void removeStaleTempFiles(const std::string& dir);

    // Saves `doc` the way every XML file of the core is written: one tab per
    // level, the library's default declaration, then the atomic write.
    static FileWriteResult saveXmlAtomically(const pugi::xml_document& doc, const std::string& path);
    // The same for a document built under `built`: refused, with the file
    // left as it was, when an allocation failed during the build.
    static FileWriteResult saveXmlAtomically(const pugi::xml_document& doc, const std::string& path,
                                             const XmlBuildCheck& built);
    // The text saveXmlAtomically writes.
    static std::string xmlToString(const pugi::xml_document& doc);
};

}  // namespace eng
