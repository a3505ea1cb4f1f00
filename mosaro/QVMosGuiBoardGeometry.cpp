// What lies under a board point and where cells and clues lie.
//
// SEED: the lookups that see through moved or compressed panes and the clue
// lookups come with the input work; until then cells are looked up on the
// unmoved grid by the generic layer and clues are never hit.
#include <algorithm>

#include "engine/scene/Director.h"
#include "generic/gui/QVGenGuiUtils.h"
#include "mosaro/QVMosGuiBoard.h"
#include "mosaro/QVMosModelBoard.h"

QVGenModelPosition* QVMosGuiBoard::getCellPositionAt(const eng::Point& point) {
    return QVGenGuiBoard::getCellPositionAt(point);
}
QVGenModelPosition* QVMosGuiBoard::getCursorPositionAt(const eng::Point& point) {
    return QVGenGuiBoard::getCursorPositionAt(point);
}
QVGenModelPosition* QVMosGuiBoard::getCursorPositionAt(const eng::Point& point, eng::Node*) {
    return QVGenGuiBoard::getCursorPositionAt(point);
}
int32_t QVMosGuiBoard::getCellIndexAt(const eng::Point& point) { return QVGenGuiBoard::getCellIndexAt(point); }
eng::Point QVMosGuiBoard::getCellAnchorAt(const eng::Point& point) { return QVGenGuiBoard::getCellAnchorAt(point); }
eng::Point QVMosGuiBoard::getCellCenterAt(const eng::Point& point) { return QVGenGuiBoard::getCellCenterAt(point); }
eng::Point QVMosGuiBoard::getCellAnchorByPosition(const QVGenModelPosition* position) {
    return QVGenGuiBoard::getCellAnchorByPosition(position);
}
eng::Point QVMosGuiBoard::getCellCenterByPosition(const QVGenModelPosition* position) {
    return QVGenGuiBoard::getCellCenterByPosition(position);
}
eng::Point QVMosGuiBoard::getCellCenterByIndex(int32_t index) { return QVGenGuiBoard::getCellCenterByIndex(index); }

int32_t QVMosGuiBoard::getHintIndexAt(const eng::Point&) { return -1; }
QVGenModelPosition* QVMosGuiBoard::getHintPositionAt(const eng::Point&) { return nullptr; }
eng::Point QVMosGuiBoard::getHintAnchorAt(const eng::Point& point) { return point; }
eng::Point QVMosGuiBoard::getHintCenterAt(const eng::Point& point) { return point; }
eng::Point QVMosGuiBoard::getHintAnchorByPosition(const QVGenModelPosition* position) {
    return getCellAnchorByPosition(position);
}
eng::Point QVMosGuiBoard::getHintCenterByPosition(const QVGenModelPosition* position) {
    return getCellCenterByPosition(position);
}
eng::Point QVMosGuiBoard::getHintAnchorByIndex(int32_t) { return eng::Point(); }
eng::Point QVMosGuiBoard::getHintCenterByIndex(int32_t) { return eng::Point(); }

bool QVMosGuiBoard::isPointOnMainBoard(const eng::Point& point) {
    return getCellIndexAt(point) != model_->nullIndex();
}
bool QVMosGuiBoard::isPointOnMainBoardOnly(const eng::Point& point) { return isPointOnMainBoard(point); }
bool QVMosGuiBoard::isPointOnLeftPane(const eng::Point&) { return false; }
bool QVMosGuiBoard::isPointOnTopPane(const eng::Point&) { return false; }

namespace {

// The window, in board coordinates, less the bottom inset for palettes of
// three or more colours.
eng::Rect windowInBoard(QVMosGuiBoard* board, float bottom) {
    eng::Size win = board->getWinSize();
    eng::Point a = board->convertToNodeSpace(eng::Point(0, bottom));
    eng::Point b = board->convertToNodeSpace(eng::Point(win.width, win.height));
    return rectStandardize(eng::Rect(a.x, a.y, b.x - a.x, b.y - a.y));
}

}  // namespace

// SEED: the narrowing at frozen panes and covers comes with the input work.
eng::Rect QVMosGuiBoard::getGridVisibleBounds() {
    const float c = static_cast<float>(getCellSize());
    const eng::Point& o = getCellsOrigin();
    eng::Rect grid = rectStandardize(eng::Rect(o.x, o.y, model_->getColsCount() * c, -model_->getRowsCount() * c));
    float bottom = mosBoard() && getPaletteColors().size() >= 3 ? static_cast<float>(std::max(0, getBottomInset())) : 0;
    return rectIntersection(grid, windowInBoard(this, bottom));
}

eng::Rect QVMosGuiBoard::getBoardVisibleBounds() {
    const float c = static_cast<float>(getCellSize());
    const eng::Point& o = getCellsOrigin();
    QVMosModelBoard* m = mosBoard();
    float leftW = m ? m->getMaxRowsHints() * c : 0, topH = m ? m->getMaxColsHints() * c : 0;
    eng::Rect board = rectStandardize(eng::Rect(o.x - (leftW + paneGap_), o.y + (topH + paneGap_),
                                                model_->getColsCount() * c + leftW + paneGap_,
                                                -model_->getRowsCount() * c - (topH + paneGap_)));
    float bottom = m && getPaletteColors().size() >= 3 ? static_cast<float>(std::max(0, getBottomInset())) : 0;
    return rectIntersection(board, windowInBoard(this, bottom));
}
