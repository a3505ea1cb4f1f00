// `mosaro generate`: for a table of sizes, colour counts, grades and seeds
// the file it writes is a puzzle file of that size and palette, fair by the
// solver, of the grade asked for and carrying it; the same arguments give
// the same file, another seed another puzzle; `mosaro import` installs it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <pugixml.hpp>

#include "mosaro/solver/Grade.h"
#include "tests/support/TestEnv.h"

namespace {

using namespace mosaro_solver;

using testenv::runMosaro;

// What a written puzzle file says, read back independently of the generator. A missing element or
// attribute leaves a zero or an empty string, which the tests' comparisons then catch.
struct Read {
    int width = 0, height = 0, difficulty = 0;
    std::vector<std::string> palette;
    std::vector<int> grid;
    std::string id;
};

// A file that fails to load is only a non-fatal failure here: pugixml's null nodes let the rest
// run and yield an empty grid and palette, so the caller's size checks have to stop the test.
Read readPuzzle(const std::string& path) {
    Read r;
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(path.c_str())) << path;
    pugi::xml_node header = doc.document_element().child("header");
    pugi::xml_node code = header.child("code");
    // The id is stored in three pieces, family, variant and serial number, and is whole only when
    // joined in this order.
    r.id = std::string(code.attribute("family").value()) + code.attribute("variant").value() +
           header.child("serialNumber").text().get();
    r.difficulty = header.child("properties").find_child_by_attribute("numeric", "name", "difficulty")
                       .attribute("value").as_int();
    pugi::xml_node data = doc.document_element().child("data");
    r.width = data.child("dimensions").attribute("width").as_int();
    r.height = data.child("dimensions").attribute("height").as_int();
    // Document order matters: a colour's position here is the number the solution cells use for
    // it, with the background at 0.
    for (pugi::xml_node c : data.child("palette").children("color")) r.palette.push_back(c.attribute("rgb").value());
    // Rows are flattened top to bottom, so cell (x, y) is at y * width + x. A row that is too
    // short or too long shows only in the total cell count.
    for (pugi::xml_node row : data.child("solution").children("row")) {
        std::istringstream cells(row.text().get());
        for (int v; cells >> v;) r.grid.push_back(v);
    }
    return r;
}

TEST(Generate, FairPuzzlesOfTheGradeAskedFor) {
    struct Case {
        int w, h, colours, grade;  // grade 0: none asked for
        long seed;
    };
    // The last seed does not fit in 32 bits, so a seed cut short on its way through the test would
    // be another number.
    const std::vector<Case> cases = {
        {10, 10, 1, 1, 1},  {12, 10, 3, 2, 2},   {15, 15, 6, 3, 3},  {20, 20, 2, 3, 20270101},
        {10, 10, 3, 4, 5},  {15, 12, 1, 5, 6},   {20, 15, 4, 5, 7},  {8, 8, 2, 0, 0},
        {25, 20, 5, 0, 99}, {15, 15, 3, 4, 123456789012},
    };
    testenv::TempDir dir;
    for (const Case& c : cases) {
        // The string stops right after --out so that both runs below share every argument but the
        // file name.
        const std::string args = "generate --size " + std::to_string(c.w) + " " + std::to_string(c.h) + " --colors " +
                                 std::to_string(c.colours) + (c.grade ? " --grade " + std::to_string(c.grade) : "") +
                                 " --seed " + std::to_string(c.seed) + " --out ";
        SCOPED_TRACE(args);
        std::string out;
        ASSERT_EQ(0, runMosaro(args + "'" + dir.file("a.xml") + "'", &out)) << out;
        const Read p = readPuzzle(dir.file("a.xml"));
        EXPECT_EQ(c.w, p.width);
        EXPECT_EQ(c.h, p.height);
        // One entry more than the colours asked for, as the background takes entry 0: three
        // colours need four.
        ASSERT_EQ(size_t(c.colours) + 1, p.palette.size());
        EXPECT_EQ("FFFFFF", p.palette[0]);
        // Must hold before the mirror check below, which indexes the grid by width and height.
        ASSERT_EQ(size_t(c.w) * c.h, p.grid.size());
        std::vector<int> used(p.palette.size(), 0);
        for (int v : p.grid) {
            // Fatal, because the value is the index into `used` on the next line.
            ASSERT_TRUE(v >= 0 && v <= c.colours) << v;
            used[size_t(v)] = 1;
        }
        for (int k = 1; k <= c.colours; ++k) EXPECT_TRUE(used[size_t(k)]) << "colour " << k << " unused";

        // Graded afresh from the picture alone, so the file's own difficulty value is checked
        // against the solver's result, even where no grade was asked for.
        const GradeReport r = gradePuzzle(puzzleOfGrid(p.grid, p.width, p.height, c.colours + 1));
        ASSERT_GT(r.grade, 0) << verdictName(r.verdict);
        EXPECT_TRUE(c.grade == 0 || c.grade == r.grade) << "graded " << r.grade;
        EXPECT_EQ(difficultyOfGrade(r.grade), p.difficulty);
        // Not noise: the picture is symmetric left to right.
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width / 2; ++x)
                ASSERT_EQ(p.grid[size_t(y) * p.width + x], p.grid[size_t(y) * p.width + p.width - 1 - x]);

        out.clear();
        ASSERT_EQ(0, runMosaro(args + "'" + dir.file("b.xml") + "'", &out)) << out;
        EXPECT_EQ(testenv::readFile(dir.file("a.xml")), testenv::readFile(dir.file("b.xml"))) << "same seed, same file";
    }
}

TEST(Generate, AnotherSeedAnotherPuzzleAndImportTakesIt) {
    testenv::TempDir dir;
    std::string out;
    ASSERT_EQ(0, runMosaro("generate --size 15 15 --colors 3 --seed 1 --out '" + dir.file("1.xml") + "'", &out)) << out;
    ASSERT_EQ(0, runMosaro("generate --size 15 15 --colors 3 --seed 2 --out '" + dir.file("2.xml") + "'", &out)) << out;
    // Both grids have 15 x 15 cells, so a difference lies in the picture. Two unreadable files
    // would give equal empty grids and fail here.
    EXPECT_NE(readPuzzle(dir.file("1.xml")).grid, readPuzzle(dir.file("2.xml")).grid);
    EXPECT_EQ("MOSG0001", readPuzzle(dir.file("1.xml")).id);

    out.clear();
    // With no --grade given, the puzzle may be one that needs more than line logic, hence
    // --allow-guessing. The import takes an MOSG id and reports an MOSI one.
    EXPECT_EQ(0, runMosaro("import '" + dir.file("1.xml") + "' --allow-guessing --data-root '" + dir.file("data") + "'", &out))
        << out;
    EXPECT_NE(std::string::npos, out.find("installed MOSI0001")) << out;
}

TEST(Generate, RefusesBadArgumentsAndWritesNothing) {
    testenv::TempDir dir;
    const std::string file = dir.file("x.xml");
    // Status 2 goes with arguments refused outright, 1 with valid arguments for which no puzzle of
    // the grade is found.
    const std::vector<std::pair<std::string, int>> cases = {
        {"--size 10 10 --colors 2 --seed 1", 2},                          // no --out
        {"--size 4 10 --colors 2 --seed 1 --out '" + file + "'", 2},      // too small
        {"--size 10 10 --colors 9 --seed 1 --out '" + file + "'", 2},     // too many colours
        {"--size 10 10 --colors 2 --grade 6 --seed 1 --out '" + file + "'", 2},
        {"--size 10 10 --colors 2 --seed -3 --out '" + file + "'", 2},
        {"--size 10 10 --colors 2 --seed 1 --out '" + file + "' --what", 2},
        // Out of reach: one sweep of line logic on 40 x 40 cells in six colours is more than grade 1.
        {"--size 40 40 --colors 6 --grade 1 --seed 1 --out '" + file + "'", 1},
    };
    for (const auto& [args, status] : cases) {
        SCOPED_TRACE(args);
        std::string out;
        EXPECT_EQ(status, runMosaro("generate " + args, &out)) << out;
        EXPECT_NE(std::string::npos, out.find("mosaro generate: ")) << out;
        // All cases share this path, so a file left by one would also fail each case after it.
        EXPECT_FALSE(std::ifstream(file).good());
    }
}

}  // namespace
