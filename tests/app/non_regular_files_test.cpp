// The files of a puzzle replaced by things that are not regular files, and
// puzzle files that do not read whole, played through the driver as a host
// would. A FIFO that a reader opened would stop the driver for good, so each
// test arms an alarm that turns a hang into a failure.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "engine/platform/FileUtils.h"
#include "tests/support/TestEnv.h"

namespace {

const char* kDir = "mosaro/puzzles/MOSA00/";

// Fails the test program instead of letting a blocked reader hang it.
struct HangGuard {
    HangGuard() { ::alarm(120); }
    ~HangGuard() { ::alarm(0); }
};

bool isFifo(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// A log line that names `path` as not a regular file.
bool loggedRefusal(const std::string& out, const std::string& path) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("log ", 0) == 0 && line.find(path) != std::string::npos &&
            line.find("not a regular file") != std::string::npos)
            return true;
    return false;
}

std::string session(const testenv::TempDir& root, const std::string& script, int* status) {
    testenv::writeFile(root.file("s.mos"), script);
    std::string out;
    *status = testenv::runDriver("--data-root '" + root.path() + "' --script '" + root.file("s.mos") + "'", &out);
    return out;
}

TEST(NonRegularFiles, NoReaderOpensAFifo) {
    HangGuard guard;
    testenv::TempDir root;
    int status = 0;
    std::string out = session(root, "install puzzles\n", &status);
    ASSERT_EQ(0, status) << out;
    const std::string one = root.file(std::string(kDir) + "MOSA0001/");
    const std::string two = root.file(std::string(kDir) + "MOSA0002/");
    std::remove((one + "caf.xml").c_str());
    for (const std::string& fifo : {one + "caf.xml", two + "save.xml", two + "queue.xml", two + "gui.xml",
                                    root.file("UserDefault.xml")})
        ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0644)) << fifo;

    // The puzzle file: refused as not found, nothing opens. The others: read
    // as missing (no progress, no history, the default view, no settings),
    // and replaced by whole files when they are next written.
    out = session(root,
                  "open MOSA0001\nquery IsCleared\n"
                  "open MOSA0002\nframe\nquery IsCleared\nquery HasUndo\nset 0 2 1\nbackground\n"
                  "setting Theme dark\n",
                  &status);
    EXPECT_EQ(0, status) << out;
    EXPECT_NE(std::string::npos, out.find("File not found " + one + "caf.xml")) << out;
    EXPECT_NE(std::string::npos, out.find("host toast This puzzle could not be opened.")) << out;
    EXPECT_TRUE(isFifo(one + "caf.xml"));
    // The readers that report an unreadable file report these too.
    for (const std::string& fifo : {two + "queue.xml", two + "gui.xml", root.file("UserDefault.xml")})
        EXPECT_TRUE(loggedRefusal(out, fifo)) << fifo << "\n" << out;
    for (const std::string& written : {two + "save.xml", two + "queue.xml", two + "gui.xml", root.file("UserDefault.xml")}) {
        SCOPED_TRACE(written);
        EXPECT_TRUE(eng::FileUtils::exists(written));
        EXPECT_NE(std::string::npos, testenv::readFile(written).find("<?xml"));
    }
}

TEST(NonRegularFiles, ReadFileRefusesWhatIsNotARegularFile) {
    HangGuard guard;
    testenv::TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0644));
    ASSERT_EQ(0, ::symlink(fifo.c_str(), dir.file("link").c_str()));
    struct Case {
        std::string path;
        const char* error;
    } cases[] = {
        {fifo, "not a regular file"},
        {dir.file("link"), "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {dir.path(), "is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        eng::FileReadResult read = eng::FileUtils::readFile(c.path);
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(c.error, read.error);
        eng::OpenedFile opened = eng::FileUtils::openRegularFile(c.path);
        EXPECT_FALSE(opened);
        EXPECT_EQ(opened.fd, -1);
        EXPECT_EQ(c.error, opened.error);
    }
}

// A puzzle file that does not read whole opens no board: the progress and
// the history already on disk stay as they are, and nothing new is written.
TEST(NonRegularFiles, AnIncompletePuzzleWritesNothing) {
    testenv::TempDir root;
    int status = 0;
    std::string out = session(root,
                              "install puzzles/MOSA0002.xml\nopen MOSA0002\nset 0 2 1\nset 9 4 3\nframe\nbackground\n",
                              &status);
    ASSERT_EQ(0, status) << out;
    const std::string dir = root.file(std::string(kDir) + "MOSA0002/");
    const std::string save = testenv::readFile(dir + "save.xml"), queue = testenv::readFile(dir + "queue.xml"),
                      gui = testenv::readFile(dir + "gui.xml");
    ASSERT_NE(std::string::npos, queue.find("<?xml")) << out;

    // The same puzzle with its last row moved below the board.
    std::string caf = testenv::readFile(dir + "caf.xml");
    const size_t at = caf.find("<row y=\"9\">");
    ASSERT_NE(std::string::npos, at);
    caf.replace(at, 11, "<row y=\"11\">");
    testenv::writeFile(dir + "caf.xml", caf);

    out = session(root, "open MOSA0002\nframe\nquery IsSolved\nquery GetPlayTime\nbackground\n", &status);
    EXPECT_EQ(0, status) << out;
    EXPECT_NE(std::string::npos, out.find("could not be read; nothing is opened")) << out;
    EXPECT_NE(std::string::npos, out.find("host toast This puzzle could not be opened.")) << out;
    EXPECT_NE(std::string::npos, out.find("= false\n= 0\n")) << out;
    EXPECT_EQ(save, testenv::readFile(dir + "save.xml"));
    EXPECT_EQ(queue, testenv::readFile(dir + "queue.xml"));
    EXPECT_EQ(gui, testenv::readFile(dir + "gui.xml"));
}

}  // namespace
