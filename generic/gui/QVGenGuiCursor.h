// Base of the board cursors: a node that, while bounded, never lets itself be
// placed outside the window (less a margin on every side).
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class QVGenGuiCursor : public eng::Node {
public:
    static QVGenGuiCursor* create();

    bool init() override;
    // Places the cursor at calculatePosition(position).
    void setPosition(const eng::Point& position) override;
    using eng::Node::setPosition;

    virtual bool getIsBounded() const { return isBounded_; }
    virtual void setIsBounded(bool bounded) { isBounded_ = bounded; }
    // Margin, in window points, kept free on every side of the window.
    virtual float getBoundingOffset() const { return boundingOffset_; }
    virtual void setBoundingOffset(float offset) { boundingOffset_ = offset; }

    // Where the cursor goes when asked for `position` (parent coordinates):
    // the position itself when it lies in the window, else the nearest point
    // of the window.
    eng::Point calculatePosition(const eng::Point& position) const;
    // True when `position` needs no correction.
    bool testPosition(const eng::Point& position) const;
    bool testCurrentPosition() const { return testPosition(getPosition()); }

private:
    bool isBounded_ = true;
    float boundingOffset_ = 0;
};
