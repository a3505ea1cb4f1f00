// Plays every tests/scripts/NAME.mos with the `mosaro` driver in a fresh data
// root and compares what it prints (standard output and error, then a line
// "exit N") with tests/scripts/NAME.out; the data root prints as DATA and the
// source directory as SRC. With MOSARO_UPDATE_SCRIPTS=1 the
// expected files are written instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/support/TestEnv.h"

namespace {

// Paths that differ between machines and runs, written as a placeholder.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
}

TEST(DriverScripts, PrintWhatTheirExpectedFilesSay) {
    namespace fs = std::filesystem;
    const fs::path scripts = fs::path(testenv::sourceDir()) / "tests" / "scripts";
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(scripts))
        if (e.path().extension() == ".mos") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    const bool update = std::getenv("MOSARO_UPDATE_SCRIPTS") != nullptr;
    for (const fs::path& script : files) {
        SCOPED_TRACE(script.filename().string());
        testenv::TempDir root;
        std::string out;
        int status = testenv::runDriver("--data-root '" + root.path() + "' --script '" + script.string() + "'", &out);
        replaceAll(out, root.path(), "DATA");
        replaceAll(out, testenv::sourceDir(), "SRC");
        out += "exit " + std::to_string(status) + "\n";
        fs::path expected = script;
        expected.replace_extension(".out");
        if (update) testenv::writeFile(expected.string(), out);
        EXPECT_EQ(out, testenv::readFile(expected.string()));
    }
}

// The family names the data directory and tags the log; without --script
// the commands come from standard input.
TEST(DriverScripts, FamilyOptionAndStandardInput) {
    testenv::TempDir root;
    testenv::writeFile(root.file("s.mos"), "install puzzles/MOSA0001.xml\nopen MOSA0002\nopen MOSA0001\n"
                                           "set 0 1 1\nbackground\n");
    std::string out;
    EXPECT_EQ(0, testenv::runDriver("--data-root '" + root.path() + "' --family games < '" + root.file("s.mos") + "'",
                                    &out));
    EXPECT_NE(std::string::npos, out.find("installed MOSA0001")) << out;
    EXPECT_NE(std::string::npos, out.find("log E games: File not found " + root.path() +
                                          "/games/puzzles/MOSA00/MOSA0002/caf.xml"))
        << out;
    EXPECT_NE(std::string::npos, testenv::readFile(root.file("games/puzzles/MOSA00/MOSA0001/save.xml")).find("zered:save"));
}

// README.md's list of the driver's commands is what `mosaro help` prints from
// the command table, so a command added, renamed or dropped shows up in both.
TEST(DriverScripts, ReadmeListsExactlyTheCommandTable) {
    std::string help;
    FILE* pipe = popen(("'" + std::string(MOSARO_DRIVER) + "' help").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) help.append(buf, n);
    ASSERT_EQ(pclose(pipe), 0);
    ASSERT_NE(help.find("  open ID "), std::string::npos) << help;

    const std::string readme = testenv::readFile(testenv::sourceDir() + "/README.md");
    const std::string start = "<!-- mosaro help -->\n```\n", end = "```\n<!-- /mosaro help -->";
    size_t from = readme.find(start), to = readme.find(end);
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos && to > from) << "no command list in README.md";
    from += start.size();
    EXPECT_EQ(readme.substr(from, to - from), help) << "paste the output of `build/mosaro help` into README.md";
}

}  // namespace
