// The puzzle object against damaged files, and a save that survives a kill
// at any moment of its write.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "engine/platform/Log.h"
#include "generic/model/QVGenNotifications.h"
#include "mosaro/app/QVMosHostEntries.h"
#include "tests/app/PuzzleFixture.h"

namespace apptest {
namespace {

using eng::LogPriority;
using PuzzleFiles = PuzzleFixture;

std::string truncated(const std::string& text) { return text.substr(0, text.size() / 2); }

// True when a line containing `fragment` was logged, and every such line at
// `priority`.
bool loggedAt(const eng::LogCapture& log, LogPriority priority, const std::string& fragment) {
    bool found = false;
    for (const eng::LogEntry& e : log.entries())
        if (e.message.find(fragment) != std::string::npos) {
            if (e.priority != priority) return false;
            found = true;
        }
    return found;
}

// Entries give their fixed answers: the host never sees a half-loaded puzzle.
void expectEntryDefaults() {
    EXPECT_FALSE(qvhost::nativeIsSolved());
    EXPECT_FALSE(qvhost::nativeHasUndo());
    EXPECT_EQ(qvhost::nativeGetErrorsCount(), -1);
    EXPECT_EQ(qvhost::nativeGetPlayTime(), 0);
    EXPECT_EQ(qvhost::nativeGetCurColor(), 1);
    EXPECT_FALSE(qvhost::nativeGetColors().has_value());
}

TEST_F(PuzzleFiles, DamagedPuzzleFileIsLoggedAndNeverOverwritesTheSave) {
    const std::string caf = puzzleXml();
    struct Case {
        const char* what;
        bool present;
        std::string text;
        const char* parseError;  // part of the parser's description
    } cases[] = {
        {"missing", false, "", nullptr},  // not read at all
        {"empty", true, "", "No document element"},
        {"truncated", true, truncated(caf), "Start-end tags mismatch"},
        {"not XML", true, "\x01\x02garbage<<", ""},
        {"no header", true, "<puzzle><data/></puzzle>", nullptr},
        {"deep nesting", true, std::string(20000, '<'), ""},
    };
    const std::string save = saveXml("serial=\"0007\"", 300, false);
    qvhost::nativeSetPuzzle("MOSA0007");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(cafPath().c_str());
        if (c.present) testenv::writeFile(cafPath(), c.text);
        testenv::writeFile(savePath(), save);
        eng::LogCapture log;
        QVGenPuzzle* p = load();
        EXPECT_EQ(log.count(LogPriority::Error, "File not found " + cafPath()), c.present ? 0u : 1u);
        if (c.parseError) {
            EXPECT_TRUE(
                loggedAt(log, LogPriority::Error, "QVGenPuzzle::injectParams -> CAF file " + cafPath() + " load error. "));
            EXPECT_TRUE(log.contains(c.parseError));
        }
        EXPECT_TRUE(loggedAt(log, LogPriority::Warning, "Puzzle CAF XML parse failed: "));
        EXPECT_TRUE(loggedAt(log, LogPriority::Error, "could not be read; nothing is opened"));
        EXPECT_EQ(p->getPuzzleId()->getString(), "");
        EXPECT_EQ(p->getBoard(), nullptr);
        expectEntryDefaults();
        // Going to the background must not replace the player's progress
        // with the board of a puzzle that could not be read.
        eng::NotificationCenter::getInstance()->postNotification(NOTIFY_SYSTEM_APP_CLOSING);
        EXPECT_EQ(testenv::readFile(savePath()), save);
    }
    qvhost::nativeSetPuzzle("");
}

// A save that does not parse keeps what was read before the damage (the
// row it ends in dropped, as it may be cut), is logged, is not written over
// while nothing changed, and is kept beside as "save.xml.damaged" (the
// latest one) before a save after a move replaces it. One that parses but
// that its reader refuses is the reader's warning, as before, and no copy.
TEST_F(PuzzleFiles, DamagedSaveKeepsWhatWasReadAndIsKeptBesideBeforeItIsReplaced) {
    testenv::writeFile(cafPath(), puzzleXml());
    std::string rows;
    for (int y = 0; y < 10; ++y) rows += "<row y=\"" + std::to_string(y) + "\">1 0</row>";
    std::string good = saveXml("serial=\"0007\"", 300, false);
    good.replace(good.find("<solution>") + 10, good.find("</solution>") - good.find("<solution>") - 10, rows);
    const std::string cutInRow5 = good.substr(0, good.find("<row y=\"5\">1") + 12);
    const std::string cutAfterRow5 = good.substr(0, good.find("<row y=\"6\">"));
    const std::string damaged = "QVGenPuzzle::injectParams -> save file " + savePath() + " load error. ";
    struct Case {
        const char* what;
        std::string text;
        bool unparsed;  // logged as a load error and kept beside
        int total;
        int rowsRead;
    } cases[] = {
        {"cut inside row 5", cutInRow5, true, 300, 5},
        {"cut after row 5", cutAfterRow5, true, 300, 6},
        {"cut in the header", good.substr(0, good.find("<code")), true, 0, 0},  // no serial: not this puzzle's
        {"empty", "", true, 0, 0},
        {"garbage", "\xff\xfe<x", true, 0, 0},
        {"no data", "<s><header><time total=\"12\"/><flags/><code serial=\"0007\"/></header></s>", false, 12, 0},
    };
    const std::string kept = savePath() + ".damaged";
    eng::NotificationCenter* nc = eng::NotificationCenter::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(kept.c_str());
        testenv::writeFile(savePath(), c.text);
        eng::LogCapture log;
        QVGenPuzzle* p = load();
        EXPECT_EQ(loggedAt(log, LogPriority::Error, damaged), c.unparsed);
        EXPECT_EQ(loggedAt(log, LogPriority::Warning, "Puzzle Save XML parse failed: "), !c.unparsed);
        EXPECT_FALSE(log.contains("CAF"));
        EXPECT_EQ(p->getPlayTime(), c.total);
        auto* save = dynamic_cast<QVMosFormatSave*>(board()->initSave.get());
        ASSERT_TRUE(save);
        EXPECT_EQ(save->getSolution()->getRows()->count(), static_cast<size_t>(c.rowsRead));

        // No move: the background leaves a damaged file as it is.
        nc->postNotification(NOTIFY_SYSTEM_APP_CLOSING);
        EXPECT_EQ(testenv::readFile(savePath()) == c.text, c.unparsed);
        EXPECT_FALSE(eng::FileUtils::exists(kept));

        // After a move it is kept beside, then replaced by a whole save.
        testenv::writeFile(savePath(), c.text);
        load();
        post(NOTIFY_CELL_CHANGED);
        nc->postNotification(NOTIFY_SYSTEM_APP_CLOSING);
        EXPECT_EQ(eng::FileUtils::exists(kept), c.unparsed);
        if (c.unparsed) {
            EXPECT_EQ(testenv::readFile(kept), c.text);
        }
        pugi::xml_document written;
        EXPECT_TRUE(written.load_string(testenv::readFile(savePath()).c_str()));
        // The next save replaces the player's own save, not the kept copy.
        post(NOTIFY_CELL_CHANGED);
        nc->postNotification(NOTIFY_SYSTEM_APP_CLOSING);
        if (c.unparsed) {
            EXPECT_EQ(testenv::readFile(kept), c.text);
        }
    }
}

// Memory running out while the save is built: the save on disk stays the
// last whole one, and the puzzle still needs saving.
TEST_F(PuzzleFiles, ASaveBuiltWhileMemoryRanOutNeverReplacesTheLastOne) {
    testenv::writeFile(cafPath(), puzzleXml());
    QVGenPuzzle* p = load();
    board()->rows = board()->cols = 100;
    eng::NotificationCenter* nc = eng::NotificationCenter::getInstance();
    nc->postNotification(NOTIFY_SYSTEM_APP_CLOSING);
    size_t failing = testenv::expectFileWholeOrUntouchedWhenXmlMemoryRunsOut(savePath(), [&] {
        const std::string cells = "\">" + std::to_string(++board()->fillValue) + " ";
        nc->postNotification(NOTIFY_SYSTEM_APP_CLOSING);
        EXPECT_EQ(p->getIsNeedSave(), testenv::readFile(savePath()).find(cells) == std::string::npos);
    });
    EXPECT_GT(failing, 0u);
}

// Writes "save.xml" over and over in a child process that is killed at a
// random moment after its first whole save (it reports each one through a
// pipe); whatever is on disk afterwards must be a whole save.
TEST_F(PuzzleFiles, KillDuringTheSaveNeverLeavesATornFile) {
    testenv::writeFile(cafPath(), puzzleXml());
    load();
    board()->rows = board()->cols = 100;  // about 20 kB per save
    eng::NotificationCenter* nc = eng::NotificationCenter::getInstance();
    nc->postNotification(NOTIFY_SYSTEM_APP_CLOSING);  // a first whole save

    auto start = std::chrono::steady_clock::now();
    nc->postNotification(NOTIFY_SYSTEM_APP_CLOSING);
    const auto writeMicros = std::max<long>(
        50, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());

    std::mt19937 random(20240601);
    std::uniform_int_distribution<long> delay(0, writeMicros * 4);
    const int kRuns = 150;
    int changed = 0;
    std::string previous = testenv::readFile(savePath());
    for (int run = 0; run < kRuns; ++run) {
        int saved[2];
        ASSERT_EQ(pipe(saved), 0);
        fflush(nullptr);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(saved[0]);
            // Every save of every run has its own cell values.
            for (int i = 1;; ++i) {
                board()->fillValue = run * 100000 + i;
                nc->postNotification(NOTIFY_SYSTEM_APP_CLOSING);
                if (write(saved[1], "s", 1) != 1) _exit(1);
            }
        }
        close(saved[1]);
        char byte = 0;
        const bool firstSaveDone = read(saved[0], &byte, 1) == 1;
        // The kill falls somewhere in the writes that follow.
        usleep(static_cast<useconds_t>(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(saved[0]);
        ASSERT_TRUE(firstSaveDone) << "run " << run << ": the child wrote no save";

        const std::string text = testenv::readFile(savePath());
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(text.c_str())) << "run " << run << ": torn save.xml";
        pugi::xml_node rows = doc.document_element().child("data").child("solution");
        ASSERT_EQ(std::distance(rows.begin(), rows.end()), 100) << "run " << run;
        changed += text != previous;
        previous = text;
    }
    // Each run's whole saves replaced the file.
    EXPECT_EQ(changed, kRuns);
    // The last file loads as this puzzle's progress.
    eng::LogCapture log;
    load();
    EXPECT_FALSE(log.contains("parse failed"));
    EXPECT_FALSE(log.contains("mismatch"));
}

}  // namespace
}  // namespace apptest
