#include "generic/model/QVGenEnvironment.h"
#include "generic/model/QVGenModelHistory.h"

// The history of the main puzzle: kept apart from the rest of the history so
// that a history made from an explicit path does not need the puzzle object.

QVGenModelHistory* QVGenModelHistory::create() { return eng::createWith<QVGenModelHistory>(); }

bool QVGenModelHistory::init() { return init(mainPuzzleHistoryPath()); }

std::string QVGenModelHistory::mainPuzzleHistoryPath() {
    QVGenEnvironment& environment = QVGenEnvironment::get();
    eng::String* id = environment.getMainPuzzleId();
    if (!id) return std::string();
    const std::string dir = environment.getDataDir(id->getString());
    if (dir.empty()) return std::string();
    return dir + "/queue.xml";
}
