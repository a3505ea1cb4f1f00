/*
 * Runs the static FileUtils functions against real files in temporary directories and checks the
 * bytes, permissions and names left on disk. Two tests fork: the child does the writing and
 * answers only through its exit status, while the parent does the checks. Write tests compare the
 * directory listing with the one expected name, so a temporary file left by a success or a failure
 * shows. Search paths and the writable path are state of the whole process, so the tests that
 * change them end by going back to the defaults.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <pugixml.hpp>
#include <string>

#include "engine/platform/FileUtils.h"
#include "tests/support/TestEnv.h"

using eng::FileUtils;

namespace {

// Names in `dir` other than `keep` (left-over temporary files).
std::vector<std::string> strayFiles(const std::string& dir, const std::string& keep) {
    // The listing is one level deep and in no fixed order, so callers only ask whether it is
    // empty. A missing directory makes the iterator throw.
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename() != keep) out.push_back(e.path().filename().string());
    return out;
}

}  // namespace

// A reader running beside a writer that keeps replacing the file sees one of
// the complete versions every time, never a mix or a truncated file.
TEST(PlatformFiles, ConcurrentReaderNeverSeesATornFile) {
    testenv::TempDir dir;
    const std::string path = dir.file("state.xml");
    // The versions differ in letter and in length, 1048576 bytes against 536633, so a mix, a short
    // read or a long tail of the old version equals neither.
    const std::string a(1 << 20, 'a');
    const std::string b((1 << 19) + 12345, 'b');
    // The file has to exist before the fork, or a first read ahead of the child's first write
    // would count as failed.
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, a));

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Even i writes b and odd i writes a: the first write changes what is there, and i = 149
        // leaves a.
        for (int i = 0; i < 150; ++i)
            if (!FileUtils::writeFileAtomically(path, i % 2 ? a : b)) _exit(1);
        // _exit ends the child on the spot, with no destructors or exit handlers, so it neither
        // cleans up the parent's directory nor carries on with the test run.
        _exit(0);
    }
    int reads = 0, torn = 0, failed = 0, status = 0;
    for (;;) {
        // WNOHANG makes waitpid return 0 while the child still runs, so the loop reads without
        // pause. The poll comes before the read, which gives one more read after the child has
        // ended.
        pid_t done = waitpid(child, &status, WNOHANG);
        eng::FileReadResult r = FileUtils::readFile(path);
        ++reads;
        // A read that reports failure counts apart from one that succeeds with wrong bytes: the
        // file must be both present and whole at each moment.
        if (!r) ++failed;
        else if (r.data != a && r.data != b) ++torn;
        if (done == child) break;
    }
    // WEXITSTATUS has a meaning only after a normal exit, so this must hold first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    // The last read follows the child's end, so more than one read means at least one was made
    // before the exit was seen.
    EXPECT_GT(reads, 1);
    EXPECT_EQ(0, torn);
    EXPECT_EQ(0, failed);
    EXPECT_TRUE(testenv::readFile(path) == a);  // the last of the 150 writes
    EXPECT_TRUE(strayFiles(dir.path(), "state.xml").empty());
}

// A write that fails after the temporary file was made (here: the file size
// limit cuts the write short) leaves the old file whole and no temporary file.
TEST(PlatformFiles, FailedWriteKeepsTheOldFile) {
    testenv::TempDir dir;
    const std::string path = dir.file("save.xml");
    testenv::writeFile(path, "old contents");

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The default action of SIGXFSZ kills the process. Ignored, the write past the limit fails
        // with an error that writeFileAtomically can handle and report.
        signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are both 4096 bytes, so the 100000 byte write is cut short. The
        // limit is set in the child because an ordinary process cannot raise its hard limit again.
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        eng::FileWriteResult r = FileUtils::writeFileAtomically(path, std::string(100000, 'x'));
        // Status 0 needs both a failed result and an error text; a success or a silent failure
        // gives 1.
        _exit(!r.ok && !r.error.empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "the cut-short write reported success";
    EXPECT_EQ("old contents", testenv::readFile(path));
    EXPECT_TRUE(strayFiles(dir.path(), "save.xml").empty());
}

TEST(PlatformFiles, WritesThatCannotHappenReportWhy) {
    testenv::TempDir dir;
    // The directory serves as a write target that exists but cannot be replaced by a file.
    std::filesystem::create_directory(dir.file("sub"));
    struct Case {
        const char* what;
        std::string path;
    } cases[] = {
        {"directory missing", dir.file("missing/gui.xml")},
        {"target is a directory", dir.file("sub")},
        {"empty path", ""},
        {"path ends with a slash", dir.path() + "/"},
    };
    for (const auto& c : cases) {
        eng::FileWriteResult r = FileUtils::writeFileAtomically(c.path, "data");
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
    }
    EXPECT_TRUE(FileUtils::isDirectory(dir.file("sub")));
    // Only "sub" may be in the directory, so a temporary file made before the failure was noticed
    // would be found here.
    EXPECT_TRUE(strayFiles(dir.path(), "sub").empty());
}

TEST(PlatformFiles, WriteKeepsPermissionsAndReadReportsFailures) {
    testenv::TempDir dir;
    const std::string path = dir.file("f");
    // The explicit length 3 keeps the zero byte; built from the literal alone, the string would
    // end after "x".
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, std::string("x\0y", 3)));
    EXPECT_EQ(std::string("x\0y", 3), FileUtils::readFile(path).data);
    std::filesystem::permissions(path, std::filesystem::perms(0600));
    // The write puts a new file in place of the old one, so the mode 0600 survives only if it is
    // carried over.
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, ""));
    EXPECT_EQ(std::filesystem::perms(0600),
              std::filesystem::status(path).permissions() & std::filesystem::perms::all);
    // An empty file is a success with no data; only `ok` tells it from a failed read.
    eng::FileReadResult empty = FileUtils::readFile(path);
    EXPECT_TRUE(empty.ok);
    EXPECT_EQ("", empty.data);

    EXPECT_FALSE(FileUtils::readFile(dir.file("nope")).ok);
    EXPECT_FALSE(FileUtils::readFile(dir.path()).ok);
    EXPECT_FALSE(FileUtils::readFile("").ok);
    testenv::writeFile(path, "0123456789");
    // The second argument is the largest size accepted, inclusive: 10 bytes fail with a limit of 9
    // and pass with 10.
    eng::FileReadResult big = FileUtils::readFile(path, 9);
    EXPECT_FALSE(big.ok);
    EXPECT_NE(std::string::npos, big.error.find("too large"));
    EXPECT_TRUE(FileUtils::readFile(path, 10).ok);

    EXPECT_TRUE(FileUtils::exists(path));
    // exists() answers for files only, so a directory gives false here and true from isDirectory.
    EXPECT_FALSE(FileUtils::exists(dir.path()));
    EXPECT_TRUE(FileUtils::isDirectory(dir.path()));
    EXPECT_FALSE(FileUtils::isDirectory(path));
    EXPECT_TRUE(FileUtils::removeFile(path));
    // Removing a file that is already gone reports false.
    EXPECT_FALSE(FileUtils::removeFile(path));
    EXPECT_FALSE(FileUtils::exists(path));
}

TEST(PlatformFiles, CreateDirectories) {
    testenv::TempDir dir;
    // A trailing slash is accepted, and all missing levels are made in one call.
    EXPECT_TRUE(FileUtils::createDirectories(dir.file("a/b/c/")));
    EXPECT_TRUE(FileUtils::isDirectory(dir.file("a/b/c")));
    // A directory that already exists counts as success.
    EXPECT_TRUE(FileUtils::createDirectories(dir.file("a/b")));
    testenv::writeFile(dir.file("file"), "x");
    // A regular file in the middle of the path cannot hold a directory, so the call fails.
    EXPECT_FALSE(FileUtils::createDirectories(dir.file("file/sub")));
    EXPECT_FALSE(FileUtils::createDirectories(""));
}

TEST(PlatformFiles, SearchPathsResolveContentNames) {
    testenv::TempDir dir;
    // x.ttf is in both directories with different contents, while only.png is in the second alone,
    // so the results show both the order and the fall through.
    testenv::writeFile(dir.file("first/fonts/x.ttf"), "1");
    testenv::writeFile(dir.file("second/fonts/x.ttf"), "2");
    testenv::writeFile(dir.file("second/only.png"), "3");
    std::filesystem::create_directories(dir.file("first/adir"));

    // This holds only while no earlier test in the process has left other search paths behind.
    EXPECT_EQ(std::vector<std::string>{FileUtils::defaultContentDir()}, FileUtils::getSearchPaths());
    EXPECT_EQ(testenv::sourceDir() + "/content/", FileUtils::defaultContentDir());

    // One path comes without a final slash and one with it; the results below have exactly one
    // slash at the join either way.
    FileUtils::setSearchPaths({dir.file("first"), dir.file("second") + "/"});
    EXPECT_EQ(dir.file("first/fonts/x.ttf"), FileUtils::fullPathForFilename("fonts/x.ttf"));
    EXPECT_EQ(dir.file("second/only.png"), FileUtils::fullPathForFilename("only.png"));
    EXPECT_EQ("", FileUtils::fullPathForFilename("missing.png"));
    EXPECT_EQ("", FileUtils::fullPathForFilename("adir"));  // directories are not content files
    EXPECT_EQ("", FileUtils::fullPathForFilename(""));
    // An absolute name comes back as it is, with no search.
    EXPECT_EQ("/abs/elsewhere.png", FileUtils::fullPathForFilename("/abs/elsewhere.png"));

    // With true the path goes to the front, so the second directory now wins for x.ttf.
    FileUtils::addSearchPath(dir.file("second"), true);
    EXPECT_EQ(dir.file("second/fonts/x.ttf"), FileUtils::fullPathForFilename("fonts/x.ttf"));
    FileUtils::resetSearchPaths();
    // only.png is still on disk, but its directory is no longer searched.
    EXPECT_EQ("", FileUtils::fullPathForFilename("only.png"));
}

TEST(PlatformFiles, WritablePathAlwaysEndsWithSlash) {
    FileUtils::setWritablePath("/data/app");
    EXPECT_EQ("/data/app/", FileUtils::getWritablePath());
    FileUtils::setWritablePath("/data/app/");
    EXPECT_EQ("/data/app/", FileUtils::getWritablePath());
    // An empty path selects the default. Its value depends on the machine, so only its form is
    // checked, and later tests start from it.
    FileUtils::setWritablePath("");
    std::string def = FileUtils::getWritablePath();
    ASSERT_FALSE(def.empty());
    EXPECT_EQ('/', def.back());
}

TEST(PlatformFiles, XmlIsSavedWithTabsAndTheDefaultDeclaration) {
    testenv::TempDir dir;
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("root");
    root.append_child("a").append_attribute("v").set_value(1);
    root.append_child("b").append_child(pugi::node_pcdata).set_value("t");
    ASSERT_TRUE(FileUtils::saveXmlAtomically(doc, dir.file("x.xml")));
    // Nested elements get one tab a level, while an element holding just text stays on one line.
    EXPECT_EQ("<?xml version=\"1.0\"?>\n<root>\n\t<a v=\"1\" />\n\t<b>t</b>\n</root>\n",
              testenv::readFile(dir.file("x.xml")));
}

// Temp files that writes cut off by a kill left behind go when their
// directory is next written: only names of our own pattern, only regular
// files, only those last written before this process started.
TEST(PlatformFiles, StaleTempFilesGoWhenTheirDirectoryIsNextWritten) {
    testenv::TempDir dir, other;
    auto make = [](const std::string& path, bool stale) {
        testenv::writeFile(path, "partial");
        // A file just written has the present time, which is later than the process start, so it
        // stands for a live write.
        if (!stale) return;
        // The pair is access time, then modification time. An hour back lies before the process
        // start as long as the run is shorter than that.
        struct timespec times[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        ASSERT_EQ(0, ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW)) << path;
    };
    struct Case {
        const char* name;
        bool stale;
        bool removed;
    } cases[] = {
        {".save.xml.tmp-a1B2c3", true, true},
        {".UserDefault.xml.tmp-ZZZZZZ", true, true},
        {".queue.xml.tmp-000000", false, false},  // written after the process started: a live write
        {"save.xml.tmp-a1B2c3", true, false},     // no leading dot
        {".save.xml.tmp-a1B2c", true, false},     // five characters
        {".save.xml.tmp-a1B2c3d", true, false},   // seven
        {".save.xml.tmp-a1B2c!", true, false},
        {"..tmp-a1B2c3", true, false},            // no target name
        {".save.xml", true, false},
        {"notes.txt", true, false},
    };
    for (const Case& c : cases) make(dir.file(c.name), c.stale);
    make(other.file(".save.xml.tmp-a1B2c3"), true);
    // A directory and a link of the pattern stay whatever their age.
    std::filesystem::create_directory(dir.file(".gui.xml.tmp-DIRDIR"));
    // The link points at notes.txt, so following it anywhere below would test the wrong file.
    ASSERT_EQ(0, ::symlink(dir.file("notes.txt").c_str(), dir.file(".gui.xml.tmp-LINKED").c_str()));
    struct timespec old[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ::utimensat(AT_FDCWD, dir.file(".gui.xml.tmp-LINKED").c_str(), old, AT_SYMLINK_NOFOLLOW);
    ::utimensat(AT_FDCWD, dir.file(".gui.xml.tmp-DIRDIR").c_str(), old, 0);

    // One write of save.xml must also clear the stale file of UserDefault.xml: the sweep covers
    // the directory, not just the target's own temporary names.
    ASSERT_TRUE(FileUtils::writeFileAtomically(dir.file("save.xml"), "<s/>"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // symlink_status looks at the entry itself and reports a missing one without throwing.
        EXPECT_EQ(c.removed, !std::filesystem::exists(std::filesystem::symlink_status(dir.file(c.name))));
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.file(".gui.xml.tmp-DIRDIR")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file(".gui.xml.tmp-LINKED")));
    EXPECT_TRUE(std::filesystem::exists(other.file(".save.xml.tmp-a1B2c3")));  // not written, not touched
    EXPECT_EQ("<s/>", testenv::readFile(dir.file("save.xml")));
}
