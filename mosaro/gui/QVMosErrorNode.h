// The cross drawn over a wrong cell, 4 units inside the cell's edges, opaque
// in the node's own colour (getColor).
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class QVMosErrorNode : public eng::Node {
public:
    static QVMosErrorNode* create(const eng::Rect& frame, const eng::Color3B& color);

    virtual const eng::Rect& getFrame() const { return frame_; }
    // Stores the rectangle only; the cross keeps the points of init.
    virtual void setFrame(const eng::Rect& frame) { frame_ = frame; }
    using eng::Node::init;
    virtual bool init(const eng::Rect& frame, const eng::Color3B& color);

    const eng::Point* getPoints() const { return points_; }

    void draw(eng::Renderer* r, const eng::AffineTransform& nodeToWorld) override;

private:
    eng::Rect frame_;
    eng::Point points_[4];
};
