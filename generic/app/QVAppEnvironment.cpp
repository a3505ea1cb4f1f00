// The environment of the layers below the application: the host's facts
// through QVAppUtils, the open puzzle through QVGenPuzzle::mainPuzzle(), the
// cursor tip through the change notifier's host callback, the display
// requests through the application's director. Installed when the
// program starts; every program that links the application layer links this
// file whole (see CMakeLists.txt), so the install always runs.
#include "engine/base/RefPtr.h"
#include "engine/scene/Application.h"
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
    void setMainPlayTimePaused(bool paused) override {
        if (QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle()) puzzle->setPlayTimePaused(paused);
    }
    bool hasMainPuzzle() override { return QVGenPuzzle::mainPuzzle() != nullptr; }
    eng::String* getMainPuzzleId() override {
        QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
        return puzzle ? puzzle->getPuzzleId() : nullptr;
    }

    std::string getDataDir(const std::string& puzzleId) override { return QVAppUtils::getDataDir(puzzleId); }

    void alertCursorTip() override { alertCursorTipJNI(); }
    void toastMessage(const std::string& text) override { QVAppUtils::toastMessage(eng::String::create(text)); }
    void requestDisplayPause() override { GenericApplication::pauseDirector(); }
    void requestDisplayResume() override { GenericApplication::playDirector(); }

    eng::Color4B getFamilyColorMid(eng::Color4B fallback) override {
        if (auto* app = dynamic_cast<GenericApplication*>(eng::Application::getInstance()))
            return app->getFamilyColorMid4B();
        return fallback;
    }

    void performDelayed(eng::Ref* target, std::function<void()> handler, float delay, int tag) override {
        QVAppUtils::performSelector(target, std::move(handler), delay, tag);
    }
    void cancelDelayed(eng::Ref* target, int tag) override { QVAppUtils::cancelPerformSelector(target, tag); }
    bool hasPendingDelayed(eng::Ref* target, int tag) override { return QVAppUtils::hasPendingSelector(target, tag); }
    void cancelAllDelayed(eng::Ref* target) override { QVAppUtils::cancelAllPerformSelectors(target); }

    void registerOnUserPuzzleChange(const std::string& name) override { ::registerOnUserPuzzleChange(name); }
};

[[maybe_unused]] const bool installed = [] {
    QVGenEnvironment::install(new AppEnvironment());  // lives for the process
    return true;
}();

}  // namespace
