// The game's board layer.
//
// SEED: a thin subclass of the generic board layer so that the application
// shell can build the game's board scene; the board composition, display and
// input work replaces it.
#pragma once

#include "generic/gui/QVGenGuiBoard.h"

class QVMosGuiBoard : public QVGenGuiBoard {
public:
    static QVMosGuiBoard* create();

    // One cell is 32 board units.
    int getCellSize() override { return 32; }
    // The game feeds its own gestures manager; the default path's hooks only
    // answer.
    bool handleBeginGesture(const eng::Point&) override { return true; }
    bool handleDragGesture(const eng::Point&) override { return true; }
    bool handlePressGesture(const eng::Point&) override { return true; }
    bool handleTapGesture(const eng::Point&) override { return true; }
    bool handleEndGesture(const eng::Point&) override { return true; }

    // Host-set states (frozen panes, rulers, the alternate bar's pin). SEED:
    // the board composition gives them their state and effect; until then
    // they answer what the host hears when there is no game board layer, and
    // setting changes nothing.
    virtual bool getPanesFreeze() { return false; }
    virtual void setPanesFreeze(bool) {}
    virtual int getRulersState() { return 1; }
    virtual void setRulersState(int) {}
    virtual bool getAlternateBarPinned() { return true; }
    virtual void setAlternateBarPinned(bool) {}
};
