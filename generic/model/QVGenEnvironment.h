// What the generic layers below the application (the model and the board
// layer) need from above them: the log tag, the host's device facts, the open
// puzzle (its board, header, play time and id), the data directory of a
// puzzle id, the cursor-tip callback and the display requests of the board
// layers.
//
// The application layer installs the one implementation
// (generic/app/QVAppEnvironment.cpp), backed by QVAppUtils and the main
// puzzle, when the program starts. Until something is installed the layers
// see what they see when no puzzle is open and the host gives nothing: tag
// "mosaro", a phone of density 2, no puzzle, no data directory.
//
// Delayed calls, the play-time pause and the host's change reports for user
// changes are the application's too; the layers below ask for them here.
//
// The open puzzle is the process-wide main puzzle because that is what the
// model's save and history and the board layer are written against; this is
// the one place the layers below the application reach it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Value.h"
#include "engine/platform/Log.h"

class QVGenFormatHeader;
class QVGenModelBoard;

class QVGenEnvironment {
public:
    virtual ~QVGenEnvironment() = default;

    // The installed environment, or the built-in one described above.
    static QVGenEnvironment& get();
    // Makes `environment` (which must live for the process) the one get()
    // answers; null goes back to the built-in one.
    static void install(QVGenEnvironment* environment);

    // Letters, digits, '_' and '-', 1 to 100 characters: the names that may
    // become part of a path.
    static bool isPlainName(const std::string& name);

    virtual std::string logTag() = 0;
    virtual bool isDeviceTablet() = 0;
    virtual float getDeviceDensity() = 0;

    // The open puzzle; null, null, 0 and null when none is open.
    virtual QVGenModelBoard* getMainBoard() = 0;
    virtual QVGenFormatHeader* getMainHeader() = 0;
    virtual int64_t getMainPlayTime() = 0;
    virtual bool hasMainPuzzle() = 0;
    virtual eng::String* getMainPuzzleId() = 0;
    // Pauses or resumes the open puzzle's play-time clock.
    virtual void setMainPlayTimePaused(bool paused) = 0;

    // The directory of the files of `puzzleId`; empty (logged) when the id or
    // the family name cannot form one.
    virtual std::string getDataDir(const std::string& puzzleId) = 0;

    // Asks the host to show the cursor tip.
    virtual void alertCursorTip() = 0;
    // A short text for the host to show (its toast); nothing by default.
    virtual void toastMessage(const std::string& text) { (void)text; }

    // The board layers ask to pause and resume the display around touches
    // and animations.
    virtual void requestDisplayPause() = 0;
    virtual void requestDisplayResume() = 0;

    // The application's mid family colour, or `fallback` when no game
    // application runs (a board built alone, as tests do).
    virtual eng::Color4B getFamilyColorMid(eng::Color4B fallback) = 0;

    // Delayed calls: `handler` runs once after `delay` seconds of engine
    // time while `target` is kept alive; a tag other than 0 lets
    // cancelDelayed stop it and hasPendingDelayed ask for it. Tags belong to
    // their target: one target never stops or sees another's calls.
    // cancelAllDelayed drops every pending call of the target (a board that
    // leaves the screen), which also lets go of the target.
    virtual void performDelayed(eng::Ref* target, std::function<void()> handler, float delay, int tag) = 0;
    virtual void cancelDelayed(eng::Ref* target, int tag) = 0;
    virtual bool hasPendingDelayed(eng::Ref* target, int tag) = 0;
    virtual void cancelAllDelayed(eng::Ref* target) = 0;

    // Asks the host's change reports to follow the user-change notification
    // `name` (the current colour's).
    virtual void registerOnUserPuzzleChange(const std::string& name) = 0;
};

// logMessage with the environment's log tag (the family name from the host).
#define QV_LOG(priority, ...) ::eng::logMessage(priority, ::QVGenEnvironment::get().logTag().c_str(), __VA_ARGS__)
#define QV_LOGE(...) QV_LOG(::eng::LogPriority::Error, __VA_ARGS__)
#define QV_LOGW(...) QV_LOG(::eng::LogPriority::Warning, __VA_ARGS__)
#define QV_LOGI(...) QV_LOG(::eng::LogPriority::Info, __VA_ARGS__)
#define QV_LOGD(...) QV_LOG(::eng::LogPriority::Debug, __VA_ARGS__)
