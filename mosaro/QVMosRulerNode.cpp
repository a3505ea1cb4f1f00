/*
 * Builds a crop node that also carries five rectangles, a number and a draw flag. The longer init
 * runs the plain one first and then fills in what that one reset.
 */
#include "mosaro/QVMosRulerNode.h"

QVMosRulerNode* QVMosRulerNode::create() { return eng::createWith<QVMosRulerNode>(); }

bool QVMosRulerNode::init() {
    if (!QVMosCropNode::init()) return false;
    setCropNode(nullptr);
    number_ = 0;
    drawFrame_ = false;
    return true;
}

bool QVMosRulerNode::init(const eng::Rect& f1, const eng::Color3B& color, const eng::Rect& f2, const eng::Rect& f3,
                          const eng::Rect& f4, const eng::Rect& f5) {
    // The plain init clears the draw flag, so it has to run before the flag is set below.
    if (!init()) return false;
    setColor(color);
    setFrame(f1, f2, f3, f4, f5);
    drawFrame_ = true;
    return true;
}

void QVMosRulerNode::setFrame(const eng::Rect& f1, const eng::Rect& f2, const eng::Rect& f3, const eng::Rect& f4,
                              const eng::Rect& f5) {
    frames_[0] = f1;
    frames_[1] = f2;
    frames_[2] = f3;
    frames_[3] = f4;
    frames_[4] = f5;
}
