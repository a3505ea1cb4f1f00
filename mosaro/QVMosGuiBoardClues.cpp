// Clue numbers, counter glyphs and the numbering every fifth line.
#include "mosaro/QVMosGuiBoard.h"

// SEED: in progress.
void QVMosGuiBoard::buildHintsWithScale(float scale) { hintScale_ = scale; }
void QVMosGuiBoard::buildCountersWithScale(float scale) { counterScale_ = scale; }
void QVMosGuiBoard::buildNumberingWithScale(float scale) { numberingScale_ = scale; }
void QVMosGuiBoard::updateHintCell(int32_t) {}
void QVMosGuiBoard::updateNumbering() {}
