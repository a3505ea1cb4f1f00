/*
 * Keeps a node inside the window by clamping the positions it is given: setPosition runs each one
 * through calculatePosition, which bounds it in world coordinates and converts it back to the
 * parent's, and testPosition tells whether that would change it.
 */
#include "generic/gui/QVGenGuiCursor.h"

#include "engine/scene/Director.h"
#include "generic/gui/QVGenGuiUtils.h"

QVGenGuiCursor* QVGenGuiCursor::create() { return eng::createWith<QVGenGuiCursor>(); }

bool QVGenGuiCursor::init() {
    if (!eng::Node::init()) return false;
    isBounded_ = true;
    boundingOffset_ = 0;
    return true;
}

void QVGenGuiCursor::setPosition(const eng::Point& position) { eng::Node::setPosition(calculatePosition(position)); }

eng::Point QVGenGuiCursor::calculatePosition(const eng::Point& position) const {
    eng::Node* parent = getParent();
    // Without a parent there is nothing to convert through, so a position set before the node is
    // attached passes unbounded.
    if (!parent || !getIsBounded()) return position;
    eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Rect window = rectInset(eng::Rect(0, 0, win.width, win.height), getBoundingOffset(), getBoundingOffset());
    eng::Point inWindow = parent->convertToWorldSpace(position);
    eng::Point bounded = QVGenGuiUtils::boundPoint(inWindow, window);
    // A position that needs no correction is kept exactly as given, without
    // the rounding of a round trip through window coordinates.
    if (bounded == inWindow) return position;
    return parent->convertToNodeSpace(bounded);
}

bool QVGenGuiCursor::testPosition(const eng::Point& position) const { return calculatePosition(position) == position; }
