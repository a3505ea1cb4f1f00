// The puzzle object: load, ownership check, play-time clock, id, save.
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "generic/model/QVGenNotifications.h"
#include "tests/app/PuzzleFixture.h"

namespace apptest {
namespace {

using eng::LogPriority;
using Puzzle = PuzzleFixture;

// A good save showing 300 lies on disk, yet load(false) must not read it, so the clock starts at 0
// and the save document has no root element.
TEST_F(Puzzle, WithoutSaveParameterOpensFreshFromAnEmptySaveObject) {
    testenv::writeFile(cafPath(), puzzleXml());
    testenv::writeFile(savePath(), saveXml("serial=\"0007\"", 300, false));
    QVGenPuzzle* p = load(/*withSave=*/false);
    EXPECT_EQ(QVGenPuzzle::mainPuzzle(), p);
    // The id is family, variant and serial joined without a separator.
    EXPECT_EQ(p->getPuzzleId()->getString(), "MOSA0007");
    EXPECT_EQ(p->getCafID()->getString(), "MOSA0007");
    EXPECT_EQ(p->getModel()->getString(), "m");
    EXPECT_EQ(p->getPlayTime(), 0);
    EXPECT_FALSE(p->getPuzzleSave().document_element());
    ASSERT_TRUE(board()->initSave);
    EXPECT_EQ(board()->initSave->getTotal(), 0);
    // The board and the puzzle share one save object; the board is not given a copy.
    EXPECT_EQ(board()->initSave.get(), p->getSaveType());
    // No save path: closing writes nothing (the old file is left alone).
    std::string before = testenv::readFile(savePath());
    eng::NotificationCenter::getInstance()->postNotification(NOTIFY_SYSTEM_APP_CLOSING);
    EXPECT_EQ(testenv::readFile(savePath()), before);
}

// A puzzle without a serial number writes its save with an empty serial,
// and that save is its own when it opens again.
TEST_F(Puzzle, SaveOfAnotherPuzzleIsDropped) {
    // puzzleXml("") still writes an empty serialNumber element. The erase cuts out its 29
    // characters (14 for the opening tag, 15 for the closing one), so the element is absent and
    // not just empty. If the text were not found, erase would throw.
    std::string withoutSerial = puzzleXml("");
    withoutSerial.erase(withoutSerial.find("<serialNumber></serialNumber>"), 29);
    // A save is kept only when its serial attribute is there and equals the puzzle's serial, with
    // an absent element counting as empty. A save without the attribute is dropped in both kinds
    // of puzzle, so "missing" and "empty" are different answers.
    struct Case {
        std::string puzzle;
        const char* serialAttr;
        bool kept;
    } cases[] = {{puzzleXml("0007"), "serial=\"0007\"", true}, {puzzleXml("0007"), "serial=\"0008\"", false},
                 {puzzleXml("0007"), "", false},                {puzzleXml("0007"), "serial=\"\"", false},
                 {withoutSerial, "serial=\"\"", true},            {withoutSerial, "serial=\"0007\"", false},
                 {withoutSerial, "", false}};
    for (const Case& c : cases) {
        testenv::writeFile(cafPath(), c.puzzle);
        testenv::writeFile(savePath(), saveXml(c.serialAttr, 300, false));
        eng::LogCapture log;
        QVGenPuzzle* p = load();
        EXPECT_EQ(log.count(LogPriority::Warning, "Save + Caf mismatch. Removing saved data"), c.kept ? 0u : 1u)
            << c.serialAttr;
        EXPECT_EQ(bool(p->getPuzzleSave().document_element()), c.kept) << c.serialAttr;
        EXPECT_EQ(p->getPlayTime(), c.kept ? 300 : 0) << c.serialAttr;
        // A mismatch drops the save in memory only; the file keeps its content after the load.
        EXPECT_NE(testenv::readFile(savePath()), "") << "the file on disk is not touched";
    }
}

TEST_F(Puzzle, SolvedSaveOpensPausedWithItsTotal) {
    testenv::writeFile(cafPath(), puzzleXml());
    testenv::writeFile(savePath(), saveXml("serial=\"0007\"", 95, true));
    QVGenPuzzle* p = load();
    EXPECT_TRUE(p->getIsSolved());
    EXPECT_TRUE(p->getPlayTimePaused());
    // The clock must not have been started by the load: a running one would read 95 + 500 = 595.
    clock->advance(500);
    EXPECT_EQ(p->getPlayTime(), 95);
}

TEST_F(Puzzle, NegativeSavedTotalStartsTheClockAtZero) {
    testenv::writeFile(cafPath(), puzzleXml());
    testenv::writeFile(savePath(), saveXml("serial=\"0007\"", -50, false));
    eng::LogCapture log;
    QVGenPuzzle* p = load();
    EXPECT_TRUE(log.contains("negative play time -50 read as 0"));
    EXPECT_EQ(p->getPlayTime(), 0);
    // Shows that -50 was replaced and not merely hidden by the getter: a kept total would now give
    // -50 + 7 = -43.
    clock->advance(7);
    EXPECT_EQ(p->getPlayTime(), 7);
}

TEST_F(Puzzle, PausingAddsTheIntervalOnceAndASecondPauseIsIgnored) {
    testenv::writeFile(cafPath(), puzzleXml());
    testenv::writeFile(savePath(), saveXml("serial=\"0007\"", 100, false));
    QVGenPuzzle* p = load();
    clock->advance(10);
    EXPECT_EQ(p->getPlayTime(), 110);
    p->setPlayTimePaused(true);
    // The first pause turns 100 + 10 into a stored 110. Adding the interval again here would give
    // 120 and a second notification.
    p->setPlayTimePaused(true);
    EXPECT_EQ(pauseNotes, 1);
    clock->advance(60);
    EXPECT_EQ(p->getPlayTime(), 110);
    // Pausing alone does not mark the puzzle as needing a save.
    EXPECT_FALSE(p->getIsNeedSave());
    p->setPlayTimePaused(false);  // running again on an unsolved board: worth a save
    EXPECT_EQ(pauseNotes, 2);
    EXPECT_TRUE(p->getIsNeedSave());
    // The 60 that passed during the pause stay out of the sum: 110 + 5 = 115.
    clock->advance(5);
    EXPECT_EQ(p->getPlayTime(), 115);
}

TEST_F(Puzzle, RestartAndShownSolutionResetTheClock) {
    testenv::writeFile(cafPath(), puzzleXml());
    testenv::writeFile(savePath(), saveXml("serial=\"0007\"", 100, false));
    QVGenPuzzle* p = load();
    clock->advance(10);
    post(NOTIFY_CLEARED);  // restart: 0, running
    EXPECT_EQ(p->getPlayTime(), 0);
    clock->advance(3);
    EXPECT_EQ(p->getPlayTime(), 3);
    EXPECT_TRUE(p->getIsNeedSave());

    // The flag is set before the post because the puzzle looks at the board's state when the
    // notification arrives.
    board()->solved = true;
    post(NOTIFY_SOLVED);  // the solution shown: 0, stopped
    EXPECT_EQ(p->getPlayTime(), 0);
    EXPECT_TRUE(p->getPlayTimePaused());
    clock->advance(50);
    EXPECT_EQ(p->getPlayTime(), 0);

    board()->solved = false;  // the next change restarts the clock at 1
    post(NOTIFY_CELL_CHANGED);
    EXPECT_FALSE(p->getPlayTimePaused());
    EXPECT_EQ(p->getPlayTime(), 1);
    // The restart value counts as time played, so 1 + 2 gives 3.
    clock->advance(2);
    EXPECT_EQ(p->getPlayTime(), 3);
}

TEST_F(Puzzle, TheChangeThatSolvesFreezesTheTimeWithoutAPauseNotification) {
    testenv::writeFile(cafPath(), puzzleXml());
    QVGenPuzzle* p = load();
    clock->advance(7);
    post(NOTIFY_HINT_CHANGED);  // an ordinary change keeps the clock running
    board()->solved = true;
    // Zeroed just before the solving change, so that only notifications caused by it are counted.
    pauseNotes = 0;
    post(NOTIFY_CELL_CHANGED);
    EXPECT_TRUE(p->getIsSolved());
    EXPECT_TRUE(p->getPlayTimePaused());
    EXPECT_EQ(pauseNotes, 0);
    clock->advance(100);
    EXPECT_EQ(p->getPlayTime(), 7);
}

TEST_F(Puzzle, IdIsEmptyWhenAPartIsLongerThan100Characters) {
    const std::string s100(100, 'x'), s101(101, 'x');
    // Each part is tried at the limit and one over it while the other two stay short. 100
    // characters are kept; 101 in a single part empties the whole id, with no shortening.
    struct Case {
        std::string family, variant, serial;
        bool empty;
    } cases[] = {{s100, "A", "1", false}, {"F", s100, "1", false}, {"F", "A", s100, false},
                 {s101, "A", "1", true},  {"F", s101, "1", true},  {"F", "A", s101, true}};
    for (const Case& c : cases) {
        testenv::writeFile(cafPath(), puzzleXml(c.serial, c.family, c.variant));
        QVGenPuzzle* p = load(false);
        EXPECT_EQ(p->getPuzzleId()->getString(), c.empty ? "" : c.family + c.variant + c.serial);
    }
}

TEST_F(Puzzle, ASecondLoadReleasesTheFirstAndItsObservers) {
    testenv::writeFile(cafPath(), puzzleXml());
    eng::NotificationCenter* nc = eng::NotificationCenter::getInstance();
    const size_t before = nc->observerCount();
    QVGenPuzzle* first = load();
    const size_t withOne = nc->observerCount();
    EXPECT_GT(withOne, before);
    EXPECT_TRUE(nc->hasObserver(first, NOTIFY_SYSTEM_APP_CLOSING));
    // Observe the release of the first object: its board goes with it.
    eng::RefPtr<QVGenModelBoard> firstBoard = first->getBoard();
    // Draining drops references still waiting in the pool, which makes the count exact: one held
    // by firstBoard here and one by the loaded puzzle.
    eng::AutoreleasePool::drain();
    EXPECT_EQ(firstBoard->getReferenceCount(), 2u);
    QVGenPuzzle* second = load();
    EXPECT_EQ(QVGenPuzzle::mainPuzzle(), second);
    // Only this test's own reference is left, so the first puzzle has let go of its board. The
    // pointer first must not be used from here on.
    EXPECT_EQ(firstBoard->getReferenceCount(), 1u);
    // The total equals that of one open puzzle: the first one's observers went as the second one's
    // came. Any left behind would raise it.
    EXPECT_EQ(nc->observerCount(), withOne);
    EXPECT_TRUE(nc->hasObserver(second, NOTIFY_CELL_CHANGED));
}

TEST_F(Puzzle, ClearedBoardSavesTotalZeroAndDataHoldingOnlyEmpty) {
    testenv::writeFile(cafPath(), puzzleXml());
    testenv::writeFile(savePath(), saveXml("serial=\"0007\"", 40, false));
    QVGenPuzzle* p = load();
    // The fake board is given a 2 x 2 size and reports itself cleared; the save written on closing
    // must follow that and not the 40 already on the clock.
    board()->rows = board()->cols = 2;
    board()->cleared = true;
    eng::NotificationCenter::getInstance()->postNotification(NOTIFY_SYSTEM_APP_CLOSING);

    pugi::xml_document written;
    ASSERT_TRUE(written.load_string(testenv::readFile(savePath()).c_str()));
    pugi::xml_node root = written.document_element();
    EXPECT_STREQ(root.name(), "zered:save");
    std::string ns = root.attribute("xmlns:zered").value();
    // Only the end of the namespace is compared. A namespace shorter than the suffix would wrap
    // the unsigned subtraction and make substr throw.
    EXPECT_EQ(ns.substr(ns.size() - std::string("/xsd/puzzle/save").size()), "/xsd/puzzle/save");
    // The default of -1 keeps a missing attribute from passing as a total of 0.
    EXPECT_EQ(root.child("header").child("time").attribute("total").as_int(-1), 0);
    pugi::xml_node data = root.child("data");
    ASSERT_TRUE(data.child("empty"));
    EXPECT_EQ(std::distance(data.begin(), data.end()), 1);
    EXPECT_FALSE(p->getIsNeedSave());
    // What was written is the save document, in the core's file form.
    EXPECT_EQ(testenv::readFile(savePath()), eng::FileUtils::xmlToString(p->getPuzzleSave()));

    // Not cleared: the grid is written and the total is the play time.
    board()->cleared = false;
    // Writing a total of 0 for the cleared board did not reset the clock itself, so the next save
    // holds 40 + 5 = 45.
    clock->advance(5);
    pugi::xml_document& doc = p->getSavedPuzzle();
    EXPECT_EQ(doc.document_element().child("header").child("time").attribute("total").as_int(), 45);
    EXPECT_TRUE(doc.document_element().child("data").child("solution").child("row"));
}

}  // namespace
}  // namespace apptest
