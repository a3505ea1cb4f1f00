#include "generic/gui/QVGenGuiBoard.h"

#include "engine/platform/NotificationCenter.h"
#include "engine/scene/Director.h"

QVGenGuiBoard::~QVGenGuiBoard() { eng::NotificationCenter::getInstance()->removeAllObservers(this); }

void QVGenGuiBoard::rotateBoardToOrientation() { setContentSize(eng::Director::getInstance()->getWinSize()); }

void QVGenGuiBoard::removeAllObservers() { eng::NotificationCenter::getInstance()->removeAllObservers(this); }
