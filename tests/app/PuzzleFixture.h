// Shared set-up of the puzzle-object tests: a temporary writable directory,
// an in-process host, the injected clock, and a factory whose board model is
// a stand-in the test drives by hand (solved and cleared are plain flags), so
// the puzzle object's own rules are tested apart from the real model's.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/NotificationCenter.h"
#include "generic/app/QVAppUtils.h"
#include "generic/app/QVGenPuzzle.h"
#include "generic/app/QVGenPuzzleFactory.h"
#include "generic/format/QVGenFormatRow.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenModelUpdateNotification.h"
#include "mosaro/format/QVMosFormatSave.h"
#include "mosaro/app/QVMosPuzzleFactory.h"
#include "tests/support/TestEnv.h"

namespace apptest {

// A board whose solved and cleared state the test sets; it fills a save with
// the play time and, when asked, a grid of `rows` rows of `cols` cells.
struct StandInBoard : QVGenModelBoard {
    bool solved = false;
    bool cleared = false;
    int rows = 0, cols = 0;
    int fillValue = 0;
    // Holds a reference to the save handed to init, so a test can still look at it after the load;
    // null when the puzzle was opened without one.
    eng::RefPtr<QVGenFormatSave> initSave;

    // Takes over only the solved flag; the data is ignored and a null save counts as unsolved. It
    // returns true in every case, so no load fails because of this board.
    bool init(QVGenFormatData*, QVGenFormatSave* save) override {
        initSave = save;
        solved = save && save->getSolved();
        return true;
    }
    bool getIsSolved() override { return solved; }
    bool getIsCleared() override { return cleared; }
    // Serial and play time come from the main puzzle, not from the board, so a main puzzle must be
    // open when this runs.
    void update(QVGenFormatSave* save) override {
        save->setSerial(QVGenPuzzle::mainPuzzle()->getSerialNumber());
        save->setSolved(solved);
        // The cast drops the fraction: 12.9 seconds of play are saved as 12.
        save->setTotal(static_cast<int>(QVGenPuzzle::mainPuzzle()->getPlayTime()));
        // A save of another type gives null here, which the loop condition tests, so such a save
        // gets the header values and no grid.
        auto* game = dynamic_cast<QVMosFormatSave*>(save);
        for (int r = 0; game && r < rows; ++r) {
            eng::Array* cells = eng::Array::create();
            // With rows 2, cols 3 and fillValue 1 the save gains two rows of 1 1 1. Rows are
            // appended to those already there, not replaced.
            for (int c = 0; c < cols; ++c) cells->addObject(eng::Integer::create(fillValue));
            game->getSolution()->getRows()->addObject(QVGenFormatRow::create(cells));
        }
    }
};

struct StandInFactory : QVMosPuzzleFactory {
    // Not owned: usable only as long as something else keeps the board alive.
    StandInBoard* lastBoard = nullptr;
    QVGenModelBoard* createModelBoard() override {
        auto* b = new StandInBoard();
        lastBoard = b;
        // The pool owns the new board, so whoever wants it past the next drain must retain it.
        return eng::autoreleased(b);
    }
};

// Reaches the main-puzzle reference to close the puzzle between tests.
struct PuzzleAccess : QVGenPuzzle {
    static void closeMainPuzzle() { setMainPuzzle(nullptr); }
};

// The defaults join up to MOSA0007, the id that load() passes. A test that changes one of them
// makes the file disagree with that id.
inline std::string puzzleXml(const std::string& serial = "0007", const std::string& family = "MOS",
                             const std::string& variant = "A") {
    return "<?xml version=\"1.0\"?>\n<puzzle><header><serialNumber>" + serial +
           "</serialNumber><formatVersion major=\"1\" minor=\"0\"/><code family=\"" + family + "\" variant=\"" +
           variant +
           "\" model=\"m\"/><properties><text name=\"name\">Tiny</text></properties></header>"
           "<data><dimensions width=\"2\" height=\"2\"/><palette size=\"2\"><color id=\"0\" rgb=\"FFFFFF\"/>"
           "<color id=\"1\" rgb=\"000000\"/></palette><solution><row y=\"0\">1 0</row><row y=\"1\">0 1</row>"
           "</solution></data></puzzle>\n";
}

// serialAttr is pasted in as it is, so it must be a whole attribute with name and quotes. The last
// cell is -1 where the solution of puzzleXml has 1, whatever the solved flag says.
inline std::string saveXml(const std::string& serialAttr, int total, bool solved) {
    return "<?xml version=\"1.0\"?>\n<zered:save xmlns:zered=\"x/xsd/puzzle/save\"><header><time firstSave=\"a\" "
           "lastSave=\"b\" total=\"" +
           std::to_string(total) + "\"/><flags solved=\"" + (solved ? "true" : "false") + "\"/><code familyRef=\"MOS\" " +
           serialAttr + "/></header><data><solution><row y=\"0\">1 0</row><row y=\"1\">0 -1</row></solution></data>"
           "</zered:save>\n";
}

struct PuzzleFixture : ::testing::Test {
    testenv::TempDir dir;
    eng::InProcessHost host;
    eng::ScopedManualClock clock{1000000};
    StandInFactory* factory = nullptr;
    int pauseNotes = 0;
    // Only its address matters: it is the key under which SetUp adds the observer and TearDown
    // removes it.
    eng::Ref observer;

    void SetUp() override {
        eng::setHostBridge(&host);
        // Facts cached by an earlier test came from that test's host, so they are dropped before
        // this one is asked.
        QVAppUtils::resetCachedFacts();
        host.registerMethod(QVAppUtils::HOST_CLASS, "getFamilyName", "()Ljava/lang/String;",
                            [](const eng::HostArgs&) { return eng::HostValue::ofString("mosaro"); });
        eng::FileUtils::setWritablePath(dir.path());
        // The shared slot holds the factory from here on; the raw pointer read back below is good
        // until TearDown empties the slot.
        QVGenPuzzleFactory::setSharedFactory(eng::adoptRef(new StandInFactory()));
        factory = static_cast<StandInFactory*>(QVGenPuzzleFactory::getSharedFactory());
        // The callback captures the fixture, so it must be removed before the fixture is
        // destroyed.
        eng::NotificationCenter::getInstance()->addObserver(&observer, [this](eng::Ref*) { ++pauseNotes; },
                                                            NOTIFY_PAUSE_CHANGED);
    }
    void TearDown() override {
        // The puzzle goes first, while the factory, the host and the writable path it was opened
        // with are still in place.
        PuzzleAccess::closeMainPuzzle();
        eng::NotificationCenter::getInstance()->removeAllObservers(&observer);
        QVGenPuzzleFactory::setSharedFactory(nullptr);
        // Objects left in the pool die here, before the host is taken away.
        eng::AutoreleasePool::drain();
        eng::FileUtils::setWritablePath("");
        eng::setHostBridge(nullptr);
        QVAppUtils::resetCachedFacts();
    }

    std::string cafPath() const { return dir.file("caf.xml"); }
    std::string savePath() const { return dir.file("save.xml"); }

    // The test writes the files itself beforehand. Without withSave the save key is left out
    // altogether, which is a different case from naming a save file that does not exist.
    QVGenPuzzle* load(bool withSave = true) {
        eng::Dictionary* params = eng::Dictionary::create();
        params->setObject(eng::String::create("MOSA0007"), PUZZLE_PARAM_CAF_ID);
        params->setObject(eng::String::create(cafPath()), PUZZLE_PARAM_CAF_XML);
        if (withSave) params->setObject(eng::String::create(savePath()), PUZZLE_PARAM_SAVE_XML);
        return QVGenPuzzle::loadPuzzle(params);
    }
    // The cast is unchecked: it needs an open main puzzle whose board was made by StandInFactory.
    StandInBoard* board() { return static_cast<StandInBoard*>(QVGenPuzzle::mainPuzzle()->getBoard()); }
    void post(const char* name) {
        auto* note = QVGenModelUpdateNotification::create(eng::String::create(name), board());
        eng::NotificationCenter::getInstance()->postNotification(name, note);
    }
};

}  // namespace apptest
