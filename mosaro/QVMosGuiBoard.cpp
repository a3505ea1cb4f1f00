// The game's board layer: creation, the node tree, the grid-line lists, the
// board's size and zoom limits, and the playing / solved display.
#include "mosaro/QVMosGuiBoard.h"

#include "mosaro/QVMosModelBoard.h"

QVMosGuiBoard* QVMosGuiBoard::create() { return eng::createWith<QVMosGuiBoard>(); }

QVMosGuiBoard::QVMosGuiBoard() = default;
QVMosGuiBoard::~QVMosGuiBoard() = default;

// SEED: composition in progress.
bool QVMosGuiBoard::init() { return QVGenGuiBoard::init(); }
void QVMosGuiBoard::initializeGui() { QVGenGuiBoard::initializeGui(); }
void QVMosGuiBoard::initializeLayersGui() {}
void QVMosGuiBoard::updateLayersDisplay() {}
void QVMosGuiBoard::drawNode(QVMosGuiBoardDrawNode*) {}
eng::Size QVMosGuiBoard::getBoardSize() { return QVGenGuiBoard::getBoardSize(); }
float QVMosGuiBoard::getInitialZoomForWinSize(const eng::Size& win) { return QVGenGuiBoard::getInitialZoomForWinSize(win); }
float QVMosGuiBoard::getMaxZoomForWinSize(const eng::Size& win) { return QVGenGuiBoard::getMaxZoomForWinSize(win); }

// Gives null when there is no model or it is of another class; getBoardVisibleBounds relies on
// this and then counts no clue bands.
QVMosModelBoard* QVMosGuiBoard::mosBoard() { return dynamic_cast<QVMosModelBoard*>(model_.get()); }

eng::SpriteBatchNode* QVMosGuiBoard::paneBatch(eng::Node* pane, int tag) {
    // A null pane, a missing child and a child of another type all end as null, so callers need a
    // single test.
    return pane ? dynamic_cast<eng::SpriteBatchNode*>(pane->getChildByTag(tag)) : nullptr;
}

eng::Color3B QVMosGuiBoard::paletteColor(int32_t index) const {
    // With three colours, indexes 0 to 2 are looked up, while -1 and 3 give white instead of
    // reading outside the vector.
    if (index < 0 || static_cast<size_t>(index) >= paletteColors_.size()) return eng::Color3B(255, 255, 255);
    return paletteColors_[index];
}

QVMosCompletedLineNode* QVMosGuiBoard::getRowDoneNode(int32_t row) const {
    // The pointer is borrowed from the vector, which keeps ownership. A row in range may still
    // have an empty slot, so null does not prove that the row is out of range.
    return row >= 0 && static_cast<size_t>(row) < rowDoneNodes_.size() ? rowDoneNodes_[row].get() : nullptr;
}
QVMosCompletedLineNode* QVMosGuiBoard::getColDoneNode(int32_t col) const {
    return col >= 0 && static_cast<size_t>(col) < colDoneNodes_.size() ? colDoneNodes_[col].get() : nullptr;
}

// Hands out the member itself, not a copy, so the reference shows later changes to the list and
// must not outlive the layer.
const std::vector<eng::Point>& QVMosGuiBoard::getLinePoints(LineList list) const {
    switch (list) {
        case LineList::GridThin: return gridThinLines_;
        case LineList::GridThick: return gridThickLines_;
        case LineList::LeftThin: return leftThinLines_;
        case LineList::LeftThick: return leftThickLines_;
        case LineList::TopThin: return topThinLines_;
        case LineList::TopThick: return topThickLines_;
        // Leaves the switch for the return below, which also catches values outside the
        // enumeration, so every path yields a list.
        case LineList::Frames: break;
    }
    return frameLines_;
}
