// The board model inside a loaded puzzle: progress, clue check-offs and the
// undo history survive writing the files at closing and loading them again.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Dictionary.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/NotificationCenter.h"
#include "generic/model/QVGenNotifications.h"
#include "generic/app/QVAppUtils.h"
#include "generic/app/QVGenPuzzle.h"
#include "mosaro/model/QVMosModelBoard.h"
#include "mosaro/app/QVMosPuzzleFactory.h"
#include "ModelFixture.h"
#include "tests/support/TestEnv.h"

namespace {

// Deriving from the puzzle class lets the fixture call the inherited setMainPuzzle; passing null
// drops the puzzle that load() made current.
struct Unloader : QVGenPuzzle {
    static void unload() { setMainPuzzle(nullptr); }
};

class SessionTest : public ::testing::Test {
protected:
    testenv::TempDir tmp;
    eng::InProcessHost host;
    // Time moves only when a test advances this clock, so the play time checked after a reload can
    // be an exact number.
    eng::ScopedManualClock clock;
    std::string dir;

    void SetUp() override {
        eng::setHostBridge(&host);
        host.registerMethod(QVAppUtils::HOST_CLASS, "getFamilyName", "()Ljava/lang/String;",
                            [](const eng::HostArgs&) { return eng::HostValue::ofString("mosaro"); });
        // Cleared once this test's host can answer, and again in TearDown, so that nothing
        // remembered from one test's host reaches the next.
        QVAppUtils::resetCachedFacts();
        eng::FileUtils::setWritablePath(tmp.path() + "/");
        QVMosPuzzleFactory::initSharedFactory();
        dir = tmp.path() + "/mosaro/puzzles/MOSA00/MOSA0001";
        std::filesystem::create_directories(dir);
        // The puzzle is copied because the save and history files are written beside it; the
        // source tree stays unchanged.
        testenv::writeFile(dir + "/caf.xml", testenv::readFile(testenv::sourceDir() + "/puzzles/MOSA0001.xml"));
    }
    void TearDown() override {
        // The puzzle goes first, while the host bridge is still set, and the drain then releases
        // what was left in the pool. The bridge is cleared before the host member it points to is
        // destroyed.
        Unloader::unload();
        eng::AutoreleasePool::drain();
        eng::setHostBridge(nullptr);
        QVAppUtils::resetCachedFacts();
        eng::FileUtils::setWritablePath("");
    }
    // A second call replaces the current puzzle, so callers must take the returned board and drop
    // pointers from an earlier load.
    QVMosModelBoard* load() {
        eng::Dictionary* params = eng::Dictionary::create();
        params->setObject(eng::String::create("MOSA0001"), PUZZLE_PARAM_CAF_ID);
        params->setObject(eng::String::create(dir + "/caf.xml"), PUZZLE_PARAM_CAF_XML);
        // Only the save path is passed; the history is expected as queue.xml in the same
        // directory.
        params->setObject(eng::String::create(dir + "/save.xml"), PUZZLE_PARAM_SAVE_XML);
        QVGenPuzzle* puzzle = QVGenPuzzle::loadPuzzle(params);
        auto* board = dynamic_cast<QVMosModelBoard*>(puzzle->getBoard());
        // Fatal gtest assertions work only in functions returning void, hence EXPECT here.
        EXPECT_NE(board, nullptr);
        return board;
    }
};

TEST_F(SessionTest, ProgressAndHistorySurviveAReload) {
    QVMosModelBoard* b = load();
    ASSERT_EQ(b->getCellsCount(), 25);
    EXPECT_EQ(b->getRowHintsCount(0), 2);  // 0 1 0 1 0
    // The arguments are cell index, then value: cell 1 gets colour 1 and cell 0 a blank. The group
    // makes both a single undo step.
    b->startHistoryGroup();
    b->setCellCurrent(1, 1, true, nullptr);
    b->setCellCurrent(0, 0, true, nullptr);
    b->endHistoryGroup();
    // Made after the group has ended, so the check-off is a separate step and the first to be
    // undone.
    b->setHintPositive(true, b->hintIndex(0, -2), true);
    clock->advance(30);
    // The files are read straight afterwards, so saving has to finish before this call returns.
    eng::NotificationCenter::getInstance()->postNotification(NOTIFY_SYSTEM_APP_CLOSING);

    std::string save = testenv::readFile(dir + "/save.xml");
    EXPECT_NE(save.find("familyRef=\"MOS\" variantRef=\"A\""), std::string::npos) << save;
    EXPECT_NE(save.find("serial=\"0001\""), std::string::npos) << save;
    // The clue is stored as its row and column pair, the same 0 and -2 given to hintIndex, not as
    // an index.
    EXPECT_NE(save.find("<hints>0 -2</hints>"), std::string::npos) << save;
    EXPECT_TRUE(std::filesystem::exists(dir + "/queue.xml"));

    b = load();
    // A blank is 0 and an untouched cell is -1, so this shows that the blank itself was saved.
    EXPECT_EQ(modeltest::currentCells(b)[0], 0);
    EXPECT_EQ(modeltest::currentCells(b)[1], 1);
    EXPECT_TRUE(b->hintPositive(b->hintIndex(0, -2)));
    EXPECT_EQ(QVGenPuzzle::mainPuzzle()->getPlayTime(), 30);
    ASSERT_TRUE(b->hasUndo());
    b->undo(false);  // the check-off
    EXPECT_FALSE(b->hintPositive(b->hintIndex(0, -2)));
    b->undo(false);  // the group of two cells
    EXPECT_EQ(b->getCellCurrent(0), -1);
    EXPECT_EQ(b->getCellCurrent(1), -1);
    // Three changes made two steps, so two undos empty the history.
    EXPECT_FALSE(b->hasUndo());
}

}  // namespace

namespace {

TEST_F(SessionTest, ReplayingAHostileHistoryFileChangesOnlyWhatFits) {
    // Written before load() and without a save file, so the replay starts from an empty board.
    // Position 99 lies beyond the 11 nodes, yet undo must still be available.
    testenv::writeFile(
        dir + "/queue.xml",
        "<history position='99'>"
        "<node dataType='group_end' class='HistoryNode'/>"                                                 // no start
        "<node dataType='default' cellIndex='999' fromValue='-1' toValue='1' class='CellHistoryNode'/>"    // no cell
        "<node dataType='default' cellIndex='2' fromValue='77' toValue='5' class='CellHistoryNode'/>"      // no colour
        "<node dataType='default' cellIndex='-3' fromValue='-1' toValue='1' class='CellHistoryNode'/>"
        "<node dataType='hint' cellIndex='-5' fromValue='0' toValue='1' class='CellHistoryNode'/>"
        "<node dataType='hint' cellIndex='400' fromValue='0' toValue='1' class='CellHistoryNode'/>"
        "<node dataType='mark' cellIndex='3' fromValue='0' toValue='1' class='CellHistoryNode'/>"
        "<node dataType='default' class='HistoryNode'/>"                                                   // no cell
        "<node class='CellHistoryNode'/>"                                                                  // nothing
        "<node dataType='default' cellIndex='1' fromValue='x' toValue='1' class='CellHistoryNode'/>"
        "<node dataType='group_start' class='HistoryNode'/>"                                               // no end
        "</history>");
    QVMosModelBoard* b = load();
    ASSERT_TRUE(b->hasUndo());
    // The limit of 100 exceeds the 11 nodes, so a step that fails to move the position ends in a
    // failed check instead of an endless loop.
    for (int guard = 0; b->hasUndo() && guard < 100; ++guard) b->undo(false);
    EXPECT_FALSE(b->hasUndo());
    for (int guard = 0; b->hasRedo() && guard < 100; ++guard) b->redo();
    EXPECT_FALSE(b->hasRedo());
    // Only the marker and cell 1 (a non-numeric value reads as 0, a blank) were
    // cells of this board with values it can hold.
    std::vector<int> cells = modeltest::currentCells(b);
    EXPECT_EQ(cells[1], 1);
    // Neither 77 nor 5 is a colour here, so undo and redo both leave the cell untouched.
    EXPECT_EQ(cells[2], -1);
    EXPECT_TRUE(b->cellMarker(3));
    for (int i = 0; i < b->getHintsCount(); ++i) EXPECT_FALSE(b->hintPositive(i));
    // Taken before the recount, which must arrive at the same totals: skipped nodes may not shift
    // the running counts.
    int solved = b->getSolvedCount(), filled = b->getFilledCount();
    b->calculateSolvedCellsCount();
    EXPECT_EQ(solved, b->getSolvedCount());
    EXPECT_EQ(filled, b->getFilledCount());
}

}  // namespace
