/*
 * Gives overlay nodes their touch test by handing the node, the window point and the stored
 * expansion to a shared helper.
 */
#include "mosaro/gui/QVMosBaseNode.h"

#include "generic/gui/QVGenGuiUtils.h"

QVMosBaseNode* QVMosBaseNode::create() { return eng::createWith<QVMosBaseNode>(); }

bool QVMosBaseNode::init() {
    if (!eng::Node::init()) return false;
    hitAreaExpansion_ = 0;
    return true;
}

bool QVMosBaseNode::hitTestWithWorldPos(const eng::Point& worldPos) {
    return QVGenGuiUtils::hitTestNodeWithWorldPos(this, worldPos, hitAreaExpansion_);
}
