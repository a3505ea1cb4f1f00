/*
 * Forwards a pane's draw call to its delegate after loading the pane's transform into the
 * renderer, so that the delegate draws in the pane's own coordinates.
 */
#include "mosaro/gui/board/QVMosGuiBoardDrawNode.h"

#include "engine/render/Renderer.h"

QVMosGuiBoardDrawNode* QVMosGuiBoardDrawNode::create() { return eng::createWith<QVMosGuiBoardDrawNode>(); }

bool QVMosGuiBoardDrawNode::init() {
    if (!QVMosCropNode::init()) return false;
    delegate_ = nullptr;
    return true;
}

void QVMosGuiBoardDrawNode::draw(eng::Renderer* r, const eng::AffineTransform& nodeToWorld) {
    if (!delegate_ || !r) return;
    r->setModelTransform(nodeToWorld);
    delegate_->drawNode(this);
}
