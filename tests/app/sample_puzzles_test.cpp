// The puzzles shipped in puzzles/: each reads without a message, has a name
// and a difficulty, and is solved by painting its solution.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/platform/Log.h"
#include "generic/format/QVGenFormatDimensions.h"
#include "generic/format/QVGenFormatHeader.h"
#include "generic/format/QVGenFormatPalette.h"
#include "mosaro/format/QVMosFormatData.h"
#include "tests/app/RealPuzzleFixture.h"

namespace apptest {
namespace {

using SamplePuzzles = RealPuzzleFixture;

// Each file is copied into the data directory of the id taken from its name, opened through the
// host calls, and then painted cell by cell.
TEST_F(SamplePuzzles, EachReadsCleanlyAndIsSolvedByItsSolution) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(fs::path(testenv::sourceDir()) / "puzzles"))
        if (e.path().extension() == ".xml") files.push_back(e.path());
    // Directory iteration has no fixed order; sorting gives the same sequence on each run.
    std::sort(files.begin(), files.end());
    // Without a minimum, an empty folder would pass with the loop never entered.
    ASSERT_GE(files.size(), 5u);
    int largest = 0, mostColours = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string id = file.stem().string();
        const std::string d = QVAppUtils::getDataDir(id);
        ASSERT_FALSE(d.empty());
        testenv::writeFile(d + "/caf.xml", testenv::readFile(file.string()));

        eng::LogCapture log;
        qvhost::nativeSetPuzzle(id);
        QVGenPuzzle* p = QVPuzzleSession::loadPuzzleWithId(id);
        ASSERT_TRUE(p);
        // The message operand is evaluated only when the check fails, and then entry 0 exists.
        EXPECT_TRUE(log.entries().empty()) << log.entries()[0].message;
        EXPECT_EQ(p->getPuzzleId()->getString(), id) << "the file name is the puzzle id";
        EXPECT_TRUE(qvhost::guard());
        EXPECT_FALSE(p->getHeader()->getName()->getString().empty());
        EXPECT_GE(p->getHeader()->getDifficulty(), 1);

        auto* data = static_cast<QVMosFormatData*>(p->getData());
        const int rows = data->getDimensions()->getHeight(), cols = data->getDimensions()->getWidth();
        largest = std::max(largest, rows * cols);
        // One palette entry is left out of the colour count; the painting loop likewise skips
        // cells whose solution is 0.
        mostColours = std::max(mostColours, data->getPalette()->getSize() - 1);
        QVMosModelBoard* b = board();
        ASSERT_EQ(b->getCellsCount(), rows * cols);
        EXPECT_GT(b->getHintsCount(), 0);
        EXPECT_FALSE(qvhost::nativeIsSolved());
        // The group brackets all the painting, so the board must be asked for its solved state
        // after it ends.
        b->startHistoryGroup();
        for (int i = 0; i < b->getCellsCount(); ++i)
            if (b->getCellSolution(i) > 0) b->setCellCurrent(i, b->getCellSolution(i), true, nullptr);
        b->endHistoryGroup();
        EXPECT_TRUE(qvhost::nativeIsSolved());
        EXPECT_EQ(qvhost::nativeGetErrorsCount(), 0);
        // Drained once per puzzle so that pooled objects do not pile up across the loop.
        eng::AutoreleasePool::drain();
    }
    // At least one puzzle must have 10000 cells or more, so large boards stay covered.
    EXPECT_GE(largest, 100 * 100);
    EXPECT_GE(mostColours, 6);
}

}  // namespace
}  // namespace apptest
