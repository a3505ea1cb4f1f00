// `mosaro solve --stats`: the lines that explain a verdict.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <regex>
#include <string>

#include "tests/support/TestEnv.h"

namespace {

using testenv::runMosaro;

// A .non file of an n x n puzzle with one cell in each row and column: every
// permutation matrix fits.
std::string permutations(const testenv::TempDir& dir, int n) {
    std::string non = "width " + std::to_string(n) + "\nheight " + std::to_string(n) + "\n\nrows\n";
    for (int i = 0; i < n; ++i) non += "1\n";
    non += "\ncolumns\n";
    for (int i = 0; i < n; ++i) non += "1\n";
    const std::string path = dir.file("perm" + std::to_string(n) + ".non");
    testenv::writeFile(path, non);
    return path;
}

TEST(Solve, StatsExplainTheSearch) {
    // 6 x 6: probing the empty grid settles nothing, the search branches.
    testenv::TempDir dir;
    std::string out;
    EXPECT_EQ(0, runMosaro("solve '" + permutations(dir, 6) + "' --stats", &out));
    const std::regex explained(
        "perm6 6\u00d76 1 colours: multiple solutions\n"
        "statistics: [^\n]*\n"
        "search: ([0-9]+) probes, [0-9]+ contradictions, [0-9]+ learned cells, ([0-9]+) nodes, depth ([0-9]+), "
        "[0-9]+ backtracks\n"
        "lines: ([0-9]+) solved, [0-9]+ answered from the cache\n"
        "time: line logic [0-9.]+ ms, probing [0-9.]+ ms, search [0-9.]+ ms\n");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, explained)) << out;
    EXPECT_GE(std::stoi(m[1]), 36) << "every open cell probed at the root\n" << out;
    EXPECT_GE(std::stoi(m[2]), 2) << out;
    EXPECT_GE(std::stoi(m[3]), 1) << out;
    EXPECT_GE(std::stoi(m[4]), 12) << out;

    // 2 x 2, the two diagonals: probing the root meets both solutions, no
    // branch is needed.
    out.clear();
    EXPECT_EQ(0, runMosaro("solve '" + permutations(dir, 2) + "' --stats", &out));
    EXPECT_NE(std::string::npos, out.find("perm2 2\u00d72 1 colours: multiple solutions\nstatistics: 12 line solves, "
                                          "0 passes, cells fixed per pass [], 2 probes, ")) << out;
    EXPECT_NE(std::string::npos, out.find("search: 2 probes, 0 contradictions, 0 learned cells, 1 nodes, depth 0, "))
        << out;

    // Only solve takes it.
    out.clear();
    EXPECT_EQ(2, runMosaro("import '" + permutations(dir, 2) + "' --data-root '" + dir.path() + "' --stats", &out));
    EXPECT_NE(std::string::npos, out.find("unknown option --stats")) << out;
}

}  // namespace
