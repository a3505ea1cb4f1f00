// The square cursor: a frame outlined in the cursor colour (the node's own
// colour), drawn in whichever pane the cursor is in. It is not kept inside
// the window by the cursor base.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "generic/gui/QVGenGuiCursor.h"

class QVMosSquareCursor : public QVGenGuiCursor {
public:
    static QVMosSquareCursor* create(const eng::Rect& frame, const eng::Color3B& color);

    using QVGenGuiCursor::init;
    bool init(const eng::Rect& frame, const eng::Color3B& color);

    const eng::Rect& getFrame() const { return frame_; }
    void setFrame(const eng::Rect& frame) { frame_ = frame; }

    // SEED: the outline drawing comes with the precision cursor work.

private:
    eng::Rect frame_;
};
