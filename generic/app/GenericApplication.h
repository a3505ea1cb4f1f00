// The application shell, generic part: starts the engine inside the host's
// renderer, owns the scene that shows the board, loads the puzzle the host
// asked for and reacts to the application going to the background and coming
// back. The game's application (MosaroApplication) adds its factory and its
// board scene.
//
// The application is also an engine object, so that it can be the sender of
// the notifications it posts; it lives for the process.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Application.h"
#include "engine/scene/Layer.h"

class GenericApplication : public eng::Application, public eng::Ref {
public:
    GenericApplication();
    ~GenericApplication() override;

    // The generic launch steps: the display controller gets the platform's
    // view, content scale 1, design resolution equal to the frame size (no
    // border), statistics off, frame interval 0.025 s.
    bool applicationDidFinishLaunching() override;
    // Stops the clock of the open puzzle and posts "systemAppClosing" (sent
    // by the application), on which every file of the puzzle is written.
    void applicationDidEnterBackground() override;
    // The clock runs again unless the puzzle is solved.
    void applicationWillEnterForeground() override;

    // The scene holding the current board layer, or null.
    virtual eng::Scene* getGuiBoardScene();
    // Silences the outgoing board layer and loads the puzzle of `puzzleId` as
    // the new main puzzle. Returns false, loading nothing and keeping the open
    // puzzle, when the id names no data directory.
    virtual bool loadPuzzle(const std::string& puzzleId);
    // Nothing calls it.
    virtual bool initInstance() { return true; }

    // The family mid colour, packed red in the top byte, alpha in the bottom.
    uint32_t getFamilyColorMid() const { return familyColors_[1]; }
    // The same as a colour.
    eng::Color4B getFamilyColorMid4B() const { return eng::Color4B::fromRGBA(getFamilyColorMid()); }

    // Forwarded to the process-wide QVDirector (made on first use); they
    // change nothing, as the display runs continuously while the host renders.
    static void pauseDirector();
    static void playDirector();

    // The root scene: a plain colour, always at the bottom of the scene stack.
    eng::Scene* getRootScene() const { return rootScene_.get(); }
    void setRootScene(eng::Scene* scene) { rootScene_ = scene; }
    // A colour layer of the family mid colour blended over whatever lies
    // below with (one minus destination colour, zero): the backdrop of both
    // the root scene and the board scene.
    eng::Layer* createBackdropLayer() const;

protected:
    eng::RefPtr<eng::Scene> boardScene_;
    uint32_t familyColors_[3] = {0, 0, 0};
    eng::RefPtr<eng::Scene> rootScene_;
};

// The game's application, made by the first renderer start (defined by the
// game). The new object is the engine's shared application.
eng::RefPtr<GenericApplication> createApplication();
