/*
 * Works out the ends of the cross's two strokes in init and draws them in the node's current
 * colour, with a line width that follows the zoom factor.
 */
#include "mosaro/gui/QVMosErrorNode.h"

#include "engine/render/Renderer.h"
#include "generic/gui/QVGenGuiUtils.h"

QVMosErrorNode* QVMosErrorNode::create(const eng::Rect& frame, const eng::Color3B& color) {
    return eng::createWith<QVMosErrorNode>(frame, color);
}

bool QVMosErrorNode::init(const eng::Rect& frame, const eng::Color3B& color) {
    if (!eng::Node::init()) return false;
    frame_ = frame;
    setColor(color);
    const float k = 4, x = frame.origin.x, y = frame.origin.y, w = frame.size.width, h = frame.size.height;
    // The points form pairs, 0 with 1 and 2 with 3, so their order matters. A 20 by 20 frame at
    // the origin gives (4, 4) to (16, 16) and (4, 16) to (16, 4).
    points_[0] = {x + k, y + k};
    points_[1] = {x + w - k, y + h - k};
    points_[2] = {x + k, y + h - k};
    points_[3] = {x + w - k, y + k};
    return true;
}

void QVMosErrorNode::draw(eng::Renderer* r, const eng::AffineTransform& nodeToWorld) {
    if (!r) return;
    const eng::Color3B& c = getColor();
    r->setModelTransform(nodeToWorld);
    r->setLineWidth(QVGenGuiUtils::getZoomFactor());
    drawLines(r, points_, 4, eng::Color4F(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1));
}
