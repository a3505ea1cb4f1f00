// The difficulty grade: what it gives small puzzles whose solving is known,
// its difficulty values, and its spread over the shared corpus of real
// puzzles (read at run time from ../shared/corpus, skipped when absent),
// where the grade must agree with the verdicts of three other solvers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <pugixml.hpp>

#include "mosaro/solver/Grade.h"
#include "tests/support/TestEnv.h"

namespace {

using namespace mosaro_solver;

Puzzle puzzleOf(const std::vector<std::string>& rows, int colors) {
    std::vector<int> g;
    for (const std::string& r : rows)
        for (char c : r) g.push_back(c - '0');
    return puzzleOfGrid(g, int(rows[0].size()), int(rows.size()), colors);
}

TEST(Grade, SmallPuzzlesOfKnownSolving) {
    struct Case {
        const char* what;
        std::vector<std::string> picture;
        int colors, grade;
        Verdict verdict;
    };
    const std::vector<std::string> box10 = {"1111111111", "1000000001", "1011111101", "1010000101", "1010110101",
                                            "1010110101", "1010000101", "1011111101", "1000000001", "1111111111"};
    const std::vector<Case> cases = {
        {"heart: a few sweeps", {"01010", "11111", "11111", "01110", "00100"}, 2, 1, Verdict::LineSolvable},
        {"nested boxes, 10 x 10 in three colours", {"1111111111", "1222222221", "1200000021", "1201111021",
         "1201221021", "1201221021", "1201111021", "1200000021", "1222222221", "1111111111"}, 3, 1,
         Verdict::LineSolvable},
        {"unique, found by probing", {"20200", "01121", "10020", "12200", "00002"}, 3, 4, Verdict::UniqueWithGuessing},
        {"two diagonals: not fair", {"10", "01"}, 2, 0, Verdict::MultipleSolutions},
        {"a 10 x 10 box, solved at once", box10, 2, 1, Verdict::LineSolvable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Puzzle p = puzzleOf(c.picture, c.colors);
        ASSERT_EQ("", checkPuzzle(p));
        const GradeReport r = gradePuzzle(p);
        EXPECT_EQ(verdictName(c.verdict), std::string(verdictName(r.verdict)));
        EXPECT_EQ(c.grade, r.grade) << "sweeps " << r.sweeps << " effort " << r.effort << " probing steps "
                                    << r.probeSteps;
        if (r.grade > 0) {
            EXPECT_EQ(r.grade >= 4, r.probeSteps > 0 || r.searched);
        }
        // The same puzzle grades the same every time.
        const GradeReport again = gradePuzzle(p);
        EXPECT_EQ(r.grade, again.grade);
        EXPECT_EQ(r.sweeps, again.sweeps);
    }
}

TEST(Grade, ValuesOfTheDifficultyField) {
    std::vector<int> seen;
    for (int g = 1; g <= kGradeCount; ++g) {
        const int d = difficultyOfGrade(g);
        EXPECT_TRUE(d >= 1 && d <= 7) << g;
        if (!seen.empty()) {
            EXPECT_GT(d, seen.back()) << "harder grades have larger values";
        }
        seen.push_back(d);
        EXPECT_EQ(g, gradeOfDifficulty(d));
        EXPECT_STRNE("", gradeName(g));
    }
    for (int d : {0, 1, 5, 8, -1}) EXPECT_EQ(0, gradeOfDifficulty(d)) << d;
    EXPECT_EQ(0, difficultyOfGrade(0));
    EXPECT_EQ(0, difficultyOfGrade(6));
    EXPECT_STREQ("", gradeName(0));
}

// --- the corpus ---------------------------------------------------------------

// The clues of a webpbn puzzle set's first puzzle: the background is the
// colour named by `backgroundcolor` (default "white"), a count without a
// colour has the puzzle's `defaultcolor` (default "black").
bool readWebpbn(const std::string& path, Puzzle& p) {
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) return false;
    pugi::xml_node puzzle = doc.child("puzzleset").child("puzzle");
    if (!puzzle) return false;
    const std::string background = puzzle.attribute("backgroundcolor").as_string("white");
    const std::string standard = puzzle.attribute("defaultcolor").as_string("black");
    std::map<std::string, int> ids{{background, 0}};
    for (pugi::xml_node c : puzzle.children("color")) {
        const std::string name = c.attribute("name").value();
        if (!ids.count(name)) ids.emplace(name, int(ids.size()));
    }
    p = Puzzle();
    p.colors = int(ids.size());
    for (pugi::xml_node clues : puzzle.children("clues")) {
        const bool rows = std::string(clues.attribute("type").value()) == "rows";
        for (pugi::xml_node line : clues.children("line")) {
            LineClues l;
            for (pugi::xml_node count : line.children("count")) {
                const auto colour = ids.find(count.attribute("color").as_string(standard.c_str()));
                if (colour == ids.end()) return false;
                l.push_back({count.text().as_int(), colour->second});
            }
            (rows ? p.rows : p.columns).push_back(l);
        }
    }
    p.height = int(p.rows.size());
    p.width = int(p.columns.size());
    return checkPuzzle(p).empty();
}

// Every corpus puzzle up to MOSARO_GRADE_CORPUS_CELLS cells (default 2500,
// so the sanitizer build stays quick; 0 takes all) is graded (set
// MOSARO_GRADE_CORPUS_LIST to see each): the grade must
// say what the peers' verdict says (line: 1 to 3, unique: 4 or 5, multiple:
// not fair), and the spread of grades per verdict is printed.
TEST(Grade, AgreesWithTheCorpusVerdicts) {
    namespace fs = std::filesystem;
    // ../shared/corpus beside the project, or beside the folder of its worktrees.
    const fs::path root = fs::path(testenv::sourceDir());
    fs::path dir = root / ".." / "shared" / "corpus";
    if (!fs::exists(dir / "expected.tsv")) dir = root / ".." / ".." / "shared" / "corpus";
    if (!fs::exists(dir / "expected.tsv")) GTEST_SKIP() << "no corpus in ../shared/corpus: not checked";
    long maxCells = 2500;
    if (const char* e = std::getenv("MOSARO_GRADE_CORPUS_CELLS")) maxCells = std::atol(e);
    std::ifstream tsv(dir / "expected.tsv");
    std::string line;
    std::getline(tsv, line);
    std::map<std::string, std::map<int, int>> spread;  // verdict -> grade -> puzzles
    // Search past probing is the costly part (the larger domino puzzles stay
    // undecided either way): a tenth of the default search nodes keeps the
    // sanitizer build quick; MOSARO_GRADE_CORPUS_NODES sets another limit.
    GradeLimits limits;
    limits.solver.maxNodes = 20000;
    if (const char* e = std::getenv("MOSARO_GRADE_CORPUS_NODES")) limits.solver.maxNodes = std::atol(e);
    int graded = 0;
    const auto start = std::chrono::steady_clock::now();
    while (std::getline(tsv, line)) {
        std::istringstream fields(line);
        std::string id, verdict;
        std::getline(fields, id, '\t');
        std::getline(fields, verdict, '\t');
        Puzzle p;
        ASSERT_TRUE(readWebpbn((dir / (id + ".xml")).string(), p)) << id;
        if (maxCells > 0 && long(p.width) * p.height > maxCells) continue;
        const GradeReport r = gradePuzzle(p, limits);
        ++graded;
        ++spread[verdict][r.verdict == Verdict::Undecided ? -1 : r.grade];
        if (verdict == "line") EXPECT_TRUE(r.grade >= 1 && r.grade <= 3) << id << " grade " << r.grade;
        // Beyond the solver's node limit a unique puzzle stays undecided: not proven fair, grade 0.
        else if (verdict == "unique") EXPECT_TRUE(r.grade >= 4 || r.verdict == Verdict::Undecided) << id;
        else EXPECT_EQ(0, r.grade) << id;
        if (std::getenv("MOSARO_GRADE_CORPUS_LIST"))
            std::printf("%-40s %3dx%-3d %2d colours %-8s grade %d  sweeps %3d effort %7.1f probing %d/%ld%s\n",
                        id.c_str(), p.width, p.height, p.colors - 1, verdict.c_str(), r.grade, r.lineSweeps, r.effort,
                        r.probeSteps, r.eliminations, r.searched ? " searched" : "");
    }
    std::printf("graded %d corpus puzzles in %.1f s; grades per verdict (grade: puzzles, -1 undecided):\n", graded,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    for (const auto& [verdict, grades] : spread) {
        std::printf("  %-9s", verdict.c_str());
        for (const auto& [g, n] : grades) std::printf("  %d: %d", g, n);
        std::printf("\n");
    }
    EXPECT_GT(graded, 0);
}

}  // namespace
