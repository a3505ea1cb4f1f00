/*
 * Works out the two rectangles on either side of the clear band and fills them with 80 percent
 * white. setFrame caches the edges that getCoverQuads clamps against, and draw submits whatever
 * quads those give, keeping no state of its own.
 */
#include "mosaro/gui/QVMosMaskHintsNode.h"

#include <algorithm>

#include "engine/render/Renderer.h"

void QVMosMaskHintsNode::setFrame(const eng::Rect& frame) {
    if (frame != frame_) noteSceneChange();
    frame_ = frame;
    minX_ = frame.getMinX();
    minY_ = frame.getMinY();
    maxX_ = frame.getMaxX();
    maxY_ = frame.getMaxY();
}

void QVMosMaskHintsNode::getCoverQuads(eng::Point first[4], eng::Point second[4]) const {
    if (isRows_) {
        // For a frame from -96 to 0, margin 16 and centre -48, y1 is -32 and y2 is -64. A centre
        // far above the frame clamps both to 0: the first quad has no height and the second covers
        // everything.
        float y1 = std::min(maxY_, std::max(minY_, center_ + margin_));
        float y2 = std::min(maxY_, std::max(minY_, center_ - margin_));
        first[0] = {minX_, maxY_}, first[1] = {minX_, y1}, first[2] = {maxX_, y1}, first[3] = {maxX_, maxY_};
        second[0] = {minX_, minY_}, second[1] = {minX_, y2}, second[2] = {maxX_, y2}, second[3] = {maxX_, minY_};
    } else {
        float x1 = std::min(maxX_, std::max(minX_, center_ - margin_));
        float x2 = std::min(maxX_, std::max(minX_, center_ + margin_));
        first[0] = {minX_, maxY_}, first[1] = {x1, maxY_}, first[2] = {x1, minY_}, first[3] = {minX_, minY_};
        second[0] = {maxX_, maxY_}, second[1] = {x2, maxY_}, second[2] = {x2, minY_}, second[3] = {maxX_, minY_};
    }
}

void QVMosMaskHintsNode::draw(eng::Renderer* r, const eng::AffineTransform& nodeToWorld) {
    if (!r) return;
    eng::Point a[4], b[4];
    getCoverQuads(a, b);
    const eng::Color4F white(1, 1, 1, 0.8f);
    r->setModelTransform(nodeToWorld);
    r->setBlendFunc(eng::BlendFunc::straight());
    r->drawSolidPoly(a, 4, white);
    r->drawSolidPoly(b, 4, white);
    r->setBlendFunc(eng::BlendFunc::premultiplied());
}
