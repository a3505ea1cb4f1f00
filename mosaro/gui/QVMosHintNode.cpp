/*
 * Keeps a line rectangle and a list of cell marks, and draws the marks first so that the line's
 * outline lies on top. The setters and clear report a scene change after altering this state,
 * which draw only reads.
 */
#include "mosaro/gui/QVMosHintNode.h"

#include "engine/render/Renderer.h"

namespace {

eng::Color4F color4(const eng::Color3B& c) { return eng::Color4F(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1); }

void corners(const eng::Rect& r, eng::Point out[4]) {
    // The corners go round the rectangle, since the polygon calls join neighbouring points;
    // another order would make the edges cross.
    out[0] = {r.getMinX(), r.getMinY()};
    out[1] = {r.getMaxX(), r.getMinY()};
    out[2] = {r.getMaxX(), r.getMaxY()};
    out[3] = {r.getMinX(), r.getMaxY()};
}

eng::Rect inset(const eng::Rect& r, float k) {
    return eng::Rect(r.origin.x + k, r.origin.y + k, r.size.width - 2 * k, r.size.height - 2 * k);
}

}  // namespace

QVMosHintNode* QVMosHintNode::create(const eng::Color3B& frameColor) {
    return eng::createWith<QVMosHintNode>(frameColor);
}

bool QVMosHintNode::init(const eng::Color3B& frameColor) {
    if (!eng::Node::init()) return false;
    setColor(frameColor);
    return true;
}

void QVMosHintNode::setLine(const eng::Rect& line) {
    line_ = line;
    noteSceneChange();
}

void QVMosHintNode::setMarks(std::vector<Mark> marks) {
    marks_ = std::move(marks);
    noteSceneChange();
}

void QVMosHintNode::clear() {
    // Clearing an empty node returns early and so reports no scene change.
    if (isEmpty()) return;
    line_ = eng::Rect();
    marks_.clear();
    noteSceneChange();
}

void QVMosHintNode::draw(eng::Renderer* r, const eng::AffineTransform& nodeToWorld) {
    if (!r || isEmpty()) return;
    // The transform and the line width are put back at the end, but the blend mode is left
    // premultiplied.
    const eng::AffineTransform savedModel = r->getModelTransform();
    const float savedWidth = r->getLineWidth();
    r->setModelTransform(nodeToWorld);
    r->setBlendFunc(eng::BlendFunc::premultiplied());
    const eng::Color4F frame = color4(getColor());
    eng::Point p[4];
    r->setLineWidth(2);
    for (const Mark& m : marks_) {
        if (m.blank) {
            // In a cell 20 wide, a blank mark is a 4 by 4 square at the centre; a colour mark is
            // inset by 5 on each side, leaving 10 by 10.
            const float side = m.cell.size.width / 5;
            corners(eng::Rect(m.cell.getMidX() - side / 2, m.cell.getMidY() - side / 2, side, side), p);
            r->drawSolidPoly(p, 4, frame);
        } else {
            corners(inset(m.cell, m.cell.size.width / 4), p);
            r->drawPolygon(p, 4, color4(m.color), 2, frame);
        }
    }
    // A rectangle without area means no line, so marks can be shown alone.
    if (line_.size.width > 0 && line_.size.height > 0) {
        r->setLineWidth(3);
        corners(line_, p);
        r->drawPoly(p, 4, true, frame);
    }
    r->setLineWidth(savedWidth);
    r->setModelTransform(savedModel);
}
