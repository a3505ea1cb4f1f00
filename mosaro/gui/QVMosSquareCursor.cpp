/*
 * Draws the cursor as four separate segments whose width follows the total scale. draw multiplies
 * the horizontal scales from this node up to the root and passes the product to lineWidthForScale.
 */
#include "mosaro/gui/QVMosSquareCursor.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

QVMosSquareCursor* QVMosSquareCursor::create(const eng::Rect& frame, const eng::Color3B& color) {
    return eng::createWith<QVMosSquareCursor>(frame, color);
}

bool QVMosSquareCursor::init(const eng::Rect& frame, const eng::Color3B& color) {
    if (!QVGenGuiCursor::init()) return false;
    frame_ = frame;
    setColor(color);
    setIsBounded(false);
    return true;
}

// Scale 1 gives round(1.5) = 2 and a width of 4; scale 2 gives 6; scale 3 gives round(4.5) = 5 and
// a width of 10.
float QVMosSquareCursor::lineWidthForScale(float s) { return 2.0f * std::round(std::max(3.0f * s, 3.0f) / 2.0f); }

void QVMosSquareCursor::draw(eng::Renderer* r, const eng::AffineTransform& nodeToWorld) {
    if (!r) return;
    float s = 1;
    for (const eng::Node* n = this; n; n = n->getParent()) s *= n->getScaleX();
    float x0 = std::round(frame_.getMinX()), x1 = std::round(frame_.getMaxX());
    float y0 = std::round(frame_.getMinY()), y1 = std::round(frame_.getMaxY());
    // Points go in pairs, so each corner is listed twice.
    const eng::Point edges[8] = {{x0, y0}, {x1, y0}, {x1, y0}, {x1, y1}, {x1, y1}, {x0, y1}, {x0, y1}, {x0, y0}};
    const eng::Color3B& c = getColor();
    eng::Color4F colour(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
    eng::AffineTransform saved = r->getModelTransform();
    r->setModelTransform(nodeToWorld);
    r->drawLines(edges, 8, colour, lineWidthForScale(s));
    r->setModelTransform(saved);
}
