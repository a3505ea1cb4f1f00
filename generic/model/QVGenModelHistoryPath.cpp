#include "generic/model/QVGenModelHistory.h"

#include "generic/model/QVGenEnvironment.h"

// The history of the main puzzle, whose file lies in the puzzle's data
// directory (both from the environment); kept apart from the rest of the
// history, which works on an explicit path.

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
