// Base of the board's overlay nodes that take touches: a node whose hit area
// is its content rectangle shrunk (or, with a negative value, grown) by the
// hit area expansion on every side.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class QVMosBaseNode : public eng::Node {
public:
    static QVMosBaseNode* create();

    bool init() override;

    virtual float getHitAreaExpansion() const { return hitAreaExpansion_; }
    virtual void setHitAreaExpansion(float expansion) { hitAreaExpansion_ = expansion; }
    // True when the window point, in node space, lies within the content
    // rectangle shrunk by the expansion: e <= x <= width - e, e <= y <= height - e.
    virtual bool hitTestWithWorldPos(const eng::Point& worldPos);

private:
    float hitAreaExpansion_ = 0;
};
