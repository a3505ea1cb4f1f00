/*
 * Clips the drawing of the subtree to a box that is worked out again on every visit, so it follows
 * a crop node that moves or changes size. visit asks getCropPixels for the box, pushes it, draws
 * and pops it.
 */
#include "mosaro/gui/QVMosCropNode.h"

#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

QVMosCropNode* QVMosCropNode::create() { return eng::createWith<QVMosCropNode>(); }

bool QVMosCropNode::init() {
    if (!QVMosBaseNode::init()) return false;
    setContentSize(eng::Director::getInstance()->getWinSize());
    cropNode_.reset();
    cropEnabled_ = false;
    return true;
}

bool QVMosCropNode::getCropPixels(eng::Renderer* r, eng::Rect& pixels) const {
    if (!cropEnabled_ || !r) return false;
    eng::Node* rect = cropNode_.get();
    if (!rect && !getChildren().empty()) rect = getChildren().back();
    if (!rect) return false;
    // The position is given in the parent's space, so the parent's transform applies, not the
    // node's own. A node without a parent is taken to be in window coordinates already.
    eng::AffineTransform toWorld = rect->getParent() ? rect->getParent()->getNodeToWorldTransform()
                                                     : eng::AffineTransform::identity();
    eng::Point origin = toWorld.apply(rect->getPosition());
    eng::Size size = toWorld.applyToSize(rect->getContentSize());
    eng::Rect px = r->worldRectToPixels(eng::Rect(origin, size));
    pixels = eng::Rect(std::floor(px.origin.x), std::floor(px.origin.y), std::ceil(px.size.width),
                       std::ceil(px.size.height));
    return true;
}

// Nested crop nodes clip to the overlap of their boxes (the renderer's
// scissor stack intersects them).
void QVMosCropNode::visit(eng::Renderer* r, const eng::AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    eng::Rect pixels;
    bool clip = getCropPixels(r, pixels);
    if (clip) r->pushScissor(pixels);
    QVMosBaseNode::visit(r, parentToWorld);
    // Uses the answer from before the drawing, so each push gets its pop even if cropping is
    // switched while the subtree draws.
    if (clip) r->popScissor();
}
