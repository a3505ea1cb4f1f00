// The board's square cursor: a cell-sized outline that marks the selected
// cell or clue. One lives in each pane (grid, left clues, top clues); the
// board shows the active one in precision mode only.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "generic/gui/QVGenGuiCursor.h"

class QVMosSquareCursor : public QVGenGuiCursor {
public:
    // A cursor outlining `frame` (node coordinates) in `color`; not kept
    // inside the window by the base (the board keeps it on the board).
    // The colour is the node's own (getColor / setColor).
    static QVMosSquareCursor* create(const eng::Rect& frame, const eng::Color3B& color);
    using QVGenGuiCursor::init;
    bool init(const eng::Rect& frame, const eng::Color3B& color);

    const eng::Rect& getFrame() const { return frame_; }
    void setFrame(const eng::Rect& frame) {
        frame_ = frame;
        noteSceneChange();
    }

    // The line width the outline is drawn with at a total scale `s` (this
    // node's and its ancestors'): an even number of pixels, at least 4, so
    // the outline stays visible when the board is zoomed out.
    static float lineWidthForScale(float s);

    void draw(eng::Renderer* r, const eng::AffineTransform& nodeToWorld) override;

private:
    eng::Rect frame_;
};
