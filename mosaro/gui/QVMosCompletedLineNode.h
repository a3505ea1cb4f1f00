// The small triangle beside a completed row (pointing right, towards the
// grid) or column (pointing down), filled opaque in the node's own colour
// (getColor / setColor; the colour never tints children).
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class QVMosCompletedLineNode : public eng::Node {
public:
    static QVMosCompletedLineNode* create(const eng::Rect& frame, const eng::Color3B& color, bool vertical);

    virtual const eng::Rect& getFrame() const { return frame_; }
    // Stores the rectangle only; the triangle keeps the corners of init.
    virtual void setFrame(const eng::Rect& frame) { frame_ = frame; }
    using eng::Node::init;
    virtual bool init(const eng::Rect& frame, const eng::Color3B& color, bool vertical);

    const eng::Point* getPoints() const { return points_; }

    void draw(eng::Renderer* r, const eng::AffineTransform& nodeToWorld) override;

private:
    eng::Rect frame_;
    eng::Point points_[3];
};
