#include "mosaro/QVMosGuiBoard.h"

QVMosGuiBoard* QVMosGuiBoard::create() { return eng::createWith<QVMosGuiBoard>(); }
