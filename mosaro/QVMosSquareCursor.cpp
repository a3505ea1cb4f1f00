/*
 * Stores the frame and colour and turns bounding off only after the generic cursor's init has
 * succeeded; a failed init leaves the frame untouched.
 */
#include "mosaro/QVMosSquareCursor.h"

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
