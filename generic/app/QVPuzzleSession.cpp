/*
 * Translates a puzzle id into file paths for QVGenPuzzle and steers the open puzzle's clock and
 * saving as the application leaves and returns. Loading goes from id to directory to parameters to
 * the new main puzzle.
 */
#include "generic/app/QVPuzzleSession.h"

#include "engine/base/Value.h"
#include "engine/platform/NotificationCenter.h"
#include "generic/app/QVAppUtils.h"
#include "generic/app/QVGenPuzzle.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenModelUpdateNotification.h"

namespace QVPuzzleSession {

eng::Dictionary* createLoadParameters(const std::string& puzzleId) {
    const std::string dir = QVAppUtils::getDataDir(puzzleId);
    if (dir.empty()) return nullptr;
    eng::Dictionary* params = eng::Dictionary::create();
    params->setObject(eng::String::create(puzzleId), PUZZLE_PARAM_CAF_ID);
    params->setObject(eng::String::create(dir + "/caf.xml"), PUZZLE_PARAM_CAF_XML);
    params->setObject(eng::String::create(dir + "/save.xml"), PUZZLE_PARAM_SAVE_XML);
    return params;
}

QVGenPuzzle* loadPuzzleWithId(const std::string& puzzleId) {
    eng::Dictionary* params = createLoadParameters(puzzleId);
    // This return must precede loadPuzzle, which releases the open puzzle before making the new
    // one.
    if (!params) return nullptr;
    return QVGenPuzzle::loadPuzzle(params);
}


void enterBackground(eng::Ref* sender) {
    // Pausing first adds the running interval to the accumulated time before the closing
    // notification triggers the save.
    if (QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle()) puzzle->setPlayTimePaused(true);
    eng::NotificationCenter::getInstance()->postNotification(NOTIFY_SYSTEM_APP_WILL_CLOSE);
    auto* note = QVGenModelUpdateNotification::create(eng::String::create(NOTIFY_SYSTEM_APP_CLOSING), sender);
    eng::NotificationCenter::getInstance()->postNotification(NOTIFY_SYSTEM_APP_CLOSING, note);
}

void enterForeground() {
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    if (!puzzle) return;
    QVGenModelBoard* board = puzzle->getBoard();
    // Resuming restarts the interval, so time away is not counted: 40 seconds at pausing are still
    // 40 on return, however long the absence.
    puzzle->setPlayTimePaused(board && board->getIsSolved());
}

}  // namespace QVPuzzleSession
