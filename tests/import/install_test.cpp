// installPuzzle in-process: the id it takes, and the read-back that keeps a
// file no reader takes (or one that is not the puzzle meant) from counting
// as installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/platform/FileUtils.h"
#include "mosaro/import/ImportFormats.h"
#include "tests/support/TestEnv.h"
#include "tools/mosaro/DriverHost.h"
#include "tools/mosaro/PuzzleFiles.h"

namespace {

using mosaro_driver::installPuzzle;
using mosaro_driver::InstallResult;
using mosaro_import::ImportedPuzzle;

// Installs tiny puzzles under a temporary directory and compares the returned result with what is
// on disk. SetUp points the static writable path at root_ before each test, and dirOf rebuilds the
// place an id should have below it. TearDown resets the path while root_ still exists. The tests
// hand installPuzzle a puzzle from bar together with a separate solution, so the two can be made
// to disagree.
class Install : public ::testing::Test {
protected:
    void SetUp() override { eng::FileUtils::setWritablePath(root_.path()); }
    void TearDown() override {
        eng::FileUtils::setWritablePath("");
        std::fclose(out_);
    }
    // The id without its last two characters names the parent: MOST0007 lies in
    // mosaro/puzzles/MOST00/MOST0007.
    std::string dirOf(const std::string& id) const {
        return root_.file("mosaro/puzzles/" + id.substr(0, id.size() - 2) + "/" + id);
    }

    testenv::TempDir root_;
    std::FILE* out_ = std::tmpfile();
    // Members are initialised in declaration order, so out_ must stay above host_, which takes the
    // stream.
    mosaro_driver::DriverHost host_{mosaro_driver::HostOptions{}, out_};
};

ImportedPuzzle bar(const std::string& name) {
    ImportedPuzzle p;
    p.name = name;
    p.palette = {0xFFFFFF, 0x000000};
    // One palette index per cell of the 3 x 1 grid: black, white, black.
    p.goal = {1, 0, 1};
    p.puzzle.width = 3;
    p.puzzle.height = 1;
    mosaro_import::finishPuzzle(p, "bar", mosaro_driver::puzzleFileBounds());
    return p;
}

TEST_F(Install, TakesTheFirstFreeIdAndKeepsWhatIsThere) {
    const InstallResult first = installPuzzle(bar("Bar"), {1, 0, 1}, {"MOS", "T", 7, 2});
    EXPECT_TRUE(first.installed) << first.error;
    EXPECT_EQ("MOST0007", first.id);
    const std::string file = testenv::readFile(dirOf("MOST0007") + "/caf.xml");

    const InstallResult again = installPuzzle(bar("Bar"), {1, 0, 1}, {"MOS", "T", 7, 2});
    EXPECT_TRUE(again.installed);
    EXPECT_EQ("MOST0007", again.id) << "the very file is there already";
    EXPECT_EQ(0, again.skipped);

    // Only the name differs here, which is enough to make it another file: 0007 is passed over and
    // counted in skipped.
    const InstallResult other = installPuzzle(bar("Other"), {1, 0, 1}, {"MOS", "T", 7, 2});
    EXPECT_TRUE(other.installed);
    EXPECT_EQ("MOST0008", other.id);
    EXPECT_EQ(1, other.skipped);
    EXPECT_EQ(file, testenv::readFile(dirOf("MOST0007") + "/caf.xml"));
}

// Names handed over by any caller are written as XML 1.0 text.
TEST_F(Install, TextsAreWrittenAsXmlText) {
    ImportedPuzzle p = bar("x");
    p.name = "Tul\xe9p\x01";
    p.author = "A\x1b[0m";
    const InstallResult r = installPuzzle(p, {1, 0, 1}, {"MOS", "T", 1, 0});
    ASSERT_TRUE(r.installed) << r.error;
    const std::string bytes = testenv::readFile(dirOf(r.id) + "/caf.xml");
    EXPECT_EQ("", mosaro_import::xmlCharacterProblem(bytes));
    // Matching from the bracket to the end tag shows that nothing is left of the dropped control
    // character.
    EXPECT_NE(std::string::npos, bytes.find(">Tul\u00e9p</text>")) << bytes;
    EXPECT_NE(std::string::npos, bytes.find(">A[0m</text>")) << bytes;
}

// A file that does not read back as the puzzle meant is not installed: the
// id's directory goes again, so the id stays free.
TEST_F(Install, AFileThatDoesNotReadBackIsRemoved) {
    struct Case {
        const char* what;
        std::vector<int> solution;
        const char* error;
    };
    // The first solution has 2 cells for a grid of 3; the second fits the grid but paints the
    // middle cell too.
    const std::vector<Case> cases = {
        {"a solution short of the grid", {1, 0}, "the written file does not read back: "},
        {"a solution that is another picture", {1, 1, 1}, "the written file reads back as another picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const InstallResult r = installPuzzle(bar("Bar"), c.solution, {"MOS", "T", 1, 0});
        EXPECT_FALSE(r.installed);
        EXPECT_EQ(0u, r.error.find(c.error)) << r.error;
        // Both cases ask for number 1, so each must leave MOST0001 absent.
        EXPECT_FALSE(std::filesystem::exists(dirOf("MOST0001")));
    }
}

}  // namespace
