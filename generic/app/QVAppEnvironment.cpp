// The environment of the layers below the application: the host's facts
// through QVAppUtils, the open puzzle through QVGenPuzzle::mainPuzzle(), the
// cursor tip through the change notifier's host callback, the display
// requests through the application's director. Installed when the
// program starts; every program that links the application layer links this
// file whole (see CMakeLists.txt), so the install always runs.
#include "engine/base/RefPtr.h"
#include "generic/app/GenericApplication.h"
#include "generic/app/QVAppUtils.h"
#include "generic/app/QVChangeNotifier.h"
#include "generic/app/QVGenPuzzle.h"
#include "generic/model/QVGenEnvironment.h"

namespace {

class AppEnvironment : public QVGenEnvironment {
public:
    std::string logTag() override { return QVAppUtils::logTag(); }
    bool isDeviceTablet() override { return QVAppUtils::isDeviceTablet(); }
    float getDeviceDensity() override { return QVAppUtils::getDeviceDensity(); }

    QVGenModelBoard* getMainBoard() override {
        QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
        return puzzle ? puzzle->getBoard() : nullptr;
    }
    QVGenFormatHeader* getMainHeader() override {
        QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
        return puzzle ? puzzle->getHeader() : nullptr;
    }
    int64_t getMainPlayTime() override {
        QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
        return puzzle ? puzzle->getPlayTime() : 0;
    }
    bool hasMainPuzzle() override { return QVGenPuzzle::mainPuzzle() != nullptr; }
    eng::String* getMainPuzzleId() override {
        QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
        return puzzle ? puzzle->getPuzzleId() : nullptr;
    }

    std::string getDataDir(const std::string& puzzleId) override { return QVAppUtils::getDataDir(puzzleId); }

    void alertCursorTip() override { alertCursorTipJNI(); }
    void requestDisplayPause() override { GenericApplication::pauseDirector(); }
    void requestDisplayResume() override { GenericApplication::playDirector(); }
};

[[maybe_unused]] const bool installed = [] {
    QVGenEnvironment::install(new AppEnvironment());  // lives for the process
    return true;
}();

}  // namespace
