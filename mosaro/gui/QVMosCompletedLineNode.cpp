/*
 * Fixes the triangle's corners in init and fills them on each draw with the node's colour at that
 * moment, so a later setColor shows without another init.
 */
#include "mosaro/gui/QVMosCompletedLineNode.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

QVMosCompletedLineNode* QVMosCompletedLineNode::create(const eng::Rect& frame, const eng::Color3B& color,
                                                       bool vertical) {
    return eng::createWith<QVMosCompletedLineNode>(frame, color, vertical);
}

bool QVMosCompletedLineNode::init(const eng::Rect& frame, const eng::Color3B& color, bool vertical) {
    if (!eng::Node::init()) return false;
    frame_ = frame;
    setColor(color);
    const float k = 2;
    // Here `vertical` means an upright base with the tip to the right. A 20 by 20 frame at the
    // origin gives (2, 16), (2, 4) and (18, 10); the other branch gives (4, 18), (16, 18) and (10,
    // 2).
    if (vertical) {
        points_[0] = {frame.getMinX() + k, frame.getMaxY() - 2 * k};
        points_[1] = {frame.getMinX() + k, frame.getMinY() + 2 * k};
        points_[2] = {frame.getMaxX() - k, frame.getMidY()};
    } else {
        points_[0] = {frame.getMinX() + 2 * k, frame.getMaxY() - k};
        points_[1] = {frame.getMaxX() - 2 * k, frame.getMaxY() - k};
        points_[2] = {frame.getMidX(), frame.getMinY() + k};
    }
    return true;
}

void QVMosCompletedLineNode::draw(eng::Renderer* r, const eng::AffineTransform& nodeToWorld) {
    if (!r) return;
    const eng::Color3B& c = getColor();
    r->setModelTransform(nodeToWorld);
    r->setLineWidth(eng::Director::getInstance()->getContentScaleFactor());
    r->setBlendFunc(eng::BlendFunc::straight());
    r->drawSolidPoly(points_, 3, eng::Color4F(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1));
    // The blend mode is renderer state that outlives this call, so straight blending must not be
    // left on for whatever draws next.
    r->setBlendFunc(eng::BlendFunc::premultiplied());
}
