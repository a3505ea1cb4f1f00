// Pane placement and frozen panes.
//
// Not frozen, the three panes scroll and zoom together as one picture.
// Frozen, the left pane keeps to the window's left edge and the top pane to
// its top edge while the grid moves under them; a pane compressed by the
// player (or fitted on the first placement) keeps its clue numbers readable,
// covers hide what slides under the panes, and crop rectangles limit each
// pane to the part of the grid on screen.
#include <algorithm>

#include "generic/gui/QVGenGuiUtils.h"
#include "mosaro/gui/board/QVMosGuiBoard.h"
#include "mosaro/model/QVMosModelBoard.h"

namespace {

constexpr float kMinPaneRatio = 0.3f;
constexpr float kNumberStretchCap = 1.25f;

void setHolderRect(eng::Node* holder, const eng::Rect& r) {
    if (!holder) return;
    holder->setPosition(r.origin);
    holder->setContentSize(r.size);
}

}  // namespace

void QVMosGuiBoard::repositionPanes() {
    if (!leftPane_ || !topPane_ || !gridPane_ || !model_) return;
    const bool solved = model_->getIsSolved();
    const bool frozen = panesFreeze_ && !solved;
    const eng::Point o = getCellsOrigin();

    if (!frozen)
        placePanesTogether();
    else
        placeFrozenPanes();
    scaleClueNumbers(frozen);
    const eng::Point leftInner = convertToNodeSpace(leftPane_->convertToWorldSpace(o));
    const eng::Point topInner = convertToNodeSpace(topPane_->convertToWorldSpace(o));
    placeFrozenCovers(frozen, leftInner, topInner);
    placeCropRectangles(topInner);

    updateRulersFrames();
    updateNumbering();
}

// Not frozen: the panes at their natural places and scales, under the grid.
void QVMosGuiBoard::placePanesTogether() {
    const eng::Size board = getBoardSize();
    const float h = board.height;
    leftPane_->setPosition(eng::Point(0, 0));
    leftPane_->setScaleX(1);
    leftPaneUserScale_ = 1;
    topPane_->setPosition(eng::Point(0, h));
    topPane_->setContentSize(board);
    topPane_->setScaleY(1);
    topPaneUserScale_ = 1;
    leftPane_->setZOrder(kMosZPaneNatural);
    topPane_->setZOrder(kMosZPaneNatural);
}

// Frozen: each clue pane held inside the window's margin and compressed as the
// player or the first placement asks.
void QVMosGuiBoard::placeFrozenPanes() {
    const eng::Point o = getCellsOrigin();
    const float m = getBoardMargin();
    const eng::Size win = getWinSize();
    const eng::Size board = getBoardSize();
    const float h = board.height;
    // Left pane: never further left than the margin from the window edge.
    leftPane_->setPositionX(0);
    eng::Point onWindow = convertToWorldSpace(leftPane_->getPosition());
    if (onWindow.x < m) {
        onWindow.x = m;
        leftPane_->setPosition(convertToNodeSpace(onWindow));
    }
    if ((leftPaneEdgeDrag_ || layoutPass_) && o.x > 0) {
        const float ratio = (o.x - leftPane_->getPositionX()) / o.x;
        const float s = std::max(leftPaneUserScale_, std::max(ratio, kMinPaneRatio));
        leftPane_->setScaleX(s < 1 ? s : 1);
    }
    // Top pane: never above the margin from the window's top edge.
    const float below = h - o.y;
    topPane_->setPosition(eng::Point(0, std::max(h - (1 - topPane_->getScaleY()) * below, h)));
    onWindow = convertToWorldSpace(topPane_->getPosition());
    if (onWindow.y > win.height - m) {
        onWindow.y = win.height - m;
        topPane_->setPosition(convertToNodeSpace(onWindow));
    }
    if ((topPaneEdgeDrag_ || layoutPass_) && below > 0) {
        const float d = h - topPane_->getPositionY();
        const float ratio = (below - d) / below;
        const float s = std::max(topPaneUserScale_, std::max(ratio, kMinPaneRatio));
        topPane_->setScaleY(s < 1 ? s : 1);
    }
    topPane_->setContentSize(board);
    // A pane that overlaps the grid goes above it.
    const eng::Point viaLeft = leftPane_->convertToWorldSpace(o);
    const eng::Point viaGrid = gridPane_->convertToWorldSpace(o);
    const eng::Point viaTop = topPane_->convertToWorldSpace(o);
    leftPane_->setZOrder(viaLeft.x - viaGrid.x < 2 ? kMosZPaneNatural : kMosZLeftPane);
    topPane_->setZOrder(viaGrid.y - viaTop.y < 2 ? kMosZPaneNatural : kMosZTopPane);
}

// Clue numbers keep their natural size until their pane is compressed
// below 0.8, then shrink with it (never below 1.25 x the pane's scale).
void QVMosGuiBoard::scaleClueNumbers(bool frozen) {
    if (QVMosModelBoard* mb = mosBoard()) {
        const float hs = hintScale_ > 0 ? hintScale_ : 1;
        const size_t clues = std::min(hintLabelSprites_.size(), static_cast<size_t>(std::max(0, mb->getHintsCount())));
        for (size_t i = 0; i < clues; ++i) {
            eng::Sprite* label = hintLabelSprites_[i];
            if (!label) continue;
            if (frozen) {
                eng::Node* batch = label->getParent();
                const bool inTop = batch && batch->getParent() == topPane_.get();
                const float paneScale = inTop ? topPane_->getScaleY() : leftPane_->getScaleX();
                const float natural = 1 / (hs * paneScale);
                const float s = natural < kNumberStretchCap / hs ? natural : kNumberStretchCap / hs;
                if (inTop)
                    label->setScaleY(s);
                else
                    label->setScaleX(s);
            } else {
                label->setScale(1 / hs);
            }
        }
    }
}

// Covers of frozen panes; `leftInner` and `topInner` are the grid's corner as
// the left and top panes show it, in the layer's space.
void QVMosGuiBoard::placeFrozenCovers(bool frozen, const eng::Point& leftInner, const eng::Point& topInner) {
    const float c = static_cast<float>(getCellSize());
    const eng::Size win = getWinSize();
    const eng::Size board = getBoardSize();
    const float h = board.height;
    eng::Node* corner = frozenCoverNode_ ? frozenCoverNode_->getChildByTag(kMosTagCornerCover) : nullptr;
    eng::Node* right = frozenCoverNode_ ? frozenCoverNode_->getChildByTag(kMosTagRightStrip) : nullptr;
    eng::Node* bottom = frozenCoverNode_ ? frozenCoverNode_->getChildByTag(kMosTagBottomStrip) : nullptr;
    // The cover holder itself shows exactly while the panes are frozen.
    if (frozenCoverNode_) frozenCoverNode_->setVisible(frozen);
    if (!frozen) {
        for (eng::Node* cover : {corner, right, bottom})
            if (cover) cover->setVisible(false);
    } else {
        const eng::Point winTopLeft = convertToNodeSpace(eng::Point(0, win.height));
        const eng::Point winBottomRight = convertToNodeSpace(eng::Point(win.width, 0));
        const bool strips = rulersState_ != kMosRulersOff || precisionCursorMode_;
        if (corner) {
            corner->setPosition(eng::Point(winTopLeft.x, topInner.y + 0.5f));
            corner->setContentSize(
                eng::Size(leftInner.x - winTopLeft.x - 0.5f, winTopLeft.y - topInner.y - 0.5f));
            corner->setVisible(true);
        }
        if (right) {
            right->setContentSize(eng::Size(c + 5, h));
            right->setPosition(eng::Point(winBottomRight.x - right->getContentSize().width, 0));
            right->setVisible(strips);
        }
        if (bottom) {
            const float scale = getScale() > 0 ? getScale() : 1;
            bottom->setContentSize(eng::Size(board.width, c + 5 + getBottomInset() / scale));
            bottom->setPosition(eng::Point(0, winBottomRight.y));
            bottom->setVisible(strips);
        }
    }
}

// Crop rectangles: each pane shows only the part of the grid on screen.
void QVMosGuiBoard::placeCropRectangles(const eng::Point& topInner) {
    const float c = static_cast<float>(getCellSize());
    eng::Node* leftHolder = leftPane_->getChildByTag(kMosTagCropHolder);
    eng::Node* topHolder = topPane_->getChildByTag(kMosTagCropHolder);
    eng::Node* gridHolder = gridPane_->getChildByTag(kMosTagCropHolder);
    eng::Node* rowRulerHolder = rulersNode_ ? rulersNode_->getChildByTag(kMosTagRowRulerCrop) : nullptr;
    eng::Node* colRulerHolder = rulersNode_ ? rulersNode_->getChildByTag(kMosTagColRulerCrop) : nullptr;
    const eng::Rect visible = getGridVisibleBounds();
    if (visible.size.width <= 0 || visible.size.height <= 0) {
        if (leftHolder) {
            const float y0 = leftPane_->getPositionY() - 3, y1 = topInner.y + 3;
            setHolderRect(leftHolder, eng::Rect(leftHolder->getPositionX(), y0, leftHolder->getContentSize().width,
                                                y1 - y0));
        }
        if (topHolder) topHolder->setContentSize(eng::Size(0, topHolder->getContentSize().height));
        for (eng::Node* holder : {gridHolder, rowRulerHolder, colRulerHolder})
            if (holder) holder->setContentSize(eng::Size(0, 0));
    } else {
        const eng::Rect v = rectInset(visible, -3, -3);
        const float e = c + 5;
        if (leftHolder)
            setHolderRect(leftHolder, eng::Rect(leftHolder->getPositionX(), v.origin.y,
                                                leftHolder->getContentSize().width, v.size.height));
        if (topHolder)
            setHolderRect(topHolder, eng::Rect(v.origin.x, topHolder->getPositionY(), v.size.width,
                                               topHolder->getContentSize().height));
        setHolderRect(gridHolder, v);
        setHolderRect(rowRulerHolder, eng::Rect(v.origin.x, v.origin.y, v.size.width + e, v.size.height));
        setHolderRect(colRulerHolder, eng::Rect(v.origin.x, v.origin.y - e, v.size.width, v.size.height + e));
    }
}
