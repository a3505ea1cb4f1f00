// Every bundled puzzle (puzzles/ and puzzles/catalogue/), opened as the game
// opens it: it reads without a message, the solver proves it fair, and the
// grade in its header is what grading it again gives. The catalogue also
// keeps its promises: enough puzzles of every grade, some in black and
// white, palette colours a player can tell apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "engine/platform/Log.h"
#include "generic/format/QVGenFormatColor.h"
#include "generic/format/QVGenFormatHeader.h"
#include "generic/format/QVGenFormatPalette.h"
#include "mosaro/format/QVMosFormatData.h"
#include "mosaro/solver/Grade.h"
#include "tests/app/RealPuzzleFixture.h"

namespace apptest {
namespace {

using BundledPuzzles = RealPuzzleFixture;

// Looks at one directory only, without descending, so the files of catalogue/ are not picked up
// with those of puzzles/.
std::vector<std::filesystem::path> xmlFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".xml") files.push_back(e.path());
    // Directory order is unspecified; sorting keeps the order of the puzzles the same from run to
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

// The "redmean" distance the catalogue tool keeps palette colours apart by.
double distance(uint32_t a, uint32_t b) {
    auto ch = [](uint32_t c, int shift) { return double(c >> shift & 255); };
    const double rm = (ch(a, 16) + ch(b, 16)) / 2;
    const double dr = ch(a, 16) - ch(b, 16), dg = ch(a, 8) - ch(b, 8), db = ch(a, 0) - ch(b, 0);
    // Red and blue weights shift with the mean red but add up to a constant, so for greys only the
    // step counts: black to white is about 765, and two greys must lie 37 levels apart to reach
    // the 110 asked for below.
    return std::sqrt((2 + rm / 256) * dr * dr + 4 * dg * dg + (2 + (255 - rm) / 256) * db * db);
}

TEST_F(BundledPuzzles, EachIsFairAndCarriesItsGrade) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(testenv::sourceDir()) / "puzzles";
    std::vector<fs::path> files = xmlFiles(root);
    const std::vector<fs::path> catalogue = xmlFiles(root / "catalogue");
    files.insert(files.end(), catalogue.begin(), catalogue.end());
    std::map<int, int> perGrade;  // of the catalogue
    int mono = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const bool inCatalogue = file.parent_path().filename() == "catalogue";
        const std::string id = file.stem().string();
        const std::string d = QVAppUtils::getDataDir(id);
        ASSERT_FALSE(d.empty());
        // The puzzle is opened from a copy in the temporary data directory, so nothing the game
        // writes there touches the bundled file.
        testenv::writeFile(d + "/caf.xml", testenv::readFile(file.string()));

        // Made anew for each puzzle and before its load, so a message is blamed on the right file.
        eng::LogCapture log;
        QVGenPuzzle* p = QVPuzzleSession::loadPuzzleWithId(id);
        ASSERT_TRUE(p);
        // The streamed part is evaluated only on failure, when there is an entry 0 to read.
        EXPECT_TRUE(log.entries().empty()) << log.entries()[0].message;
        EXPECT_EQ(p->getPuzzleId()->getString(), id) << "the file name is the puzzle id";
        EXPECT_FALSE(p->getHeader()->getName()->getString().empty());

        auto* data = static_cast<QVMosFormatData*>(p->getData());
        eng::Array* colours = data->getPalette()->getColors();
        std::vector<uint32_t> palette;
        for (size_t i = 0; i < colours->count(); ++i)
            palette.push_back(static_cast<QVGenFormatColor*>(colours->objectAtIndex(i))->getRgb());
        QVMosModelBoard* b = board();
        const int w = b->getColsCount(), h = b->getRowsCount();
        std::vector<int> grid(size_t(w) * h);
        for (int i = 0; i < w * h; ++i) grid[size_t(i)] = b->getCellSolution(i);
        // The solver gets the grid as the loaded board reports it, row by row, not the XML, so a
        // reading error would show up here too.
        const mosaro_solver::Puzzle puzzle = mosaro_solver::puzzleOfGrid(grid, w, h, int(palette.size()));
        ASSERT_EQ("", mosaro_solver::checkPuzzle(puzzle));
        const mosaro_solver::GradeReport r = mosaro_solver::gradePuzzle(puzzle);
        // A grade of 0 or less means there is none, and the verdict tells why. The assertion ends
        // the whole test, so later puzzles and the totals go unchecked.
        ASSERT_GT(r.grade, 0) << "not fair: " << mosaro_solver::verdictName(r.verdict);
        // The header holds a difficulty, not the grade itself, so the grade is converted before
        // comparing.
        EXPECT_EQ(mosaro_solver::difficultyOfGrade(r.grade), p->getHeader()->getDifficulty())
            << "graded " << r.grade << " (sweeps " << r.lineSweeps << ", effort " << r.effort << ", probing steps "
            << r.probeSteps << ")";
        if (inCatalogue) {
            EXPECT_TRUE(w >= 10 && w <= 40 && h >= 10 && h <= 40) << w << " x " << h;
            ++perGrade[r.grade];
            // Adds 1 when the palette has exactly two entries, else 0.
            mono += palette.size() == 2;
            // Each pair is compared once, background included: four colours make six comparisons.
            for (size_t i = 0; i < palette.size(); ++i)
                for (size_t j = i + 1; j < palette.size(); ++j)
                    EXPECT_GE(distance(palette[i], palette[j]), 110) << std::hex << palette[i] << " " << palette[j];
        }
        // Frees what this puzzle left in the pool, which would otherwise pile up over the whole
        // catalogue.
        eng::AutoreleasePool::drain();
    }
    EXPECT_GE(catalogue.size(), 60u);
    // Indexing the map creates a missing grade with count 0, so a grade without puzzles fails the
    // check like one with too few.
    for (int g = 1; g <= mosaro_solver::kGradeCount; ++g) EXPECT_GE(perGrade[g], 10) << "grade " << g;
    EXPECT_GE(mono, 5) << "black-and-white puzzles";
}

}  // namespace
}  // namespace apptest
