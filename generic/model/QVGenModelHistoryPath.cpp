#include "generic/app/QVAppUtils.h"
#include "generic/app/QVGenPuzzle.h"
#include "generic/model/QVGenModelHistory.h"

// The history of the main puzzle: kept apart from the rest of the history so
// that a history made from an explicit path does not need the puzzle object.

QVGenModelHistory* QVGenModelHistory::create() { return eng::createWith<QVGenModelHistory>(); }

bool QVGenModelHistory::init() { return init(mainPuzzleHistoryPath()); }

std::string QVGenModelHistory::mainPuzzleHistoryPath() {
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    if (!puzzle) return std::string();
    eng::String* id = puzzle->getPuzzleId();
    if (!id) return std::string();
    eng::RefPtr<eng::String> dir = eng::adoptRef(QVAppUtils::getDataDir(id->getString()));
    if (!dir) return std::string();
    return dir->getString() + "/queue.xml";
}
