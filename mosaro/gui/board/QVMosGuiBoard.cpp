// The game's board layer: creation, the node tree, the grid-line lists, the
// board's size and zoom limits, and the playing / solved display.
#include "mosaro/gui/board/QVMosGuiBoard.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/platform/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "generic/model/QVGenEnvironment.h"
#include "generic/model/QVGenNotifications.h"
#include "generic/format/QVGenFormatColor.h"
#include "generic/format/QVGenFormatPalette.h"
#include "generic/gui/QVGenGuiUtils.h"
#include "generic/model/QVGenModelUpdateNotification.h"
#include "mosaro/format/QVMosFormatData.h"
#include "mosaro/model/QVMosModelBoard.h"

namespace {

const char* const kSymImage = "sym32.png";
const char* const kNotifyShowSolution = "showSolution";
const char* const kNotifyPanesStateChange = "panesStateChange";
const char* const kNotifyRulersStateChange = "rulersStateChange";

// The single white texel of the shared image that every square stretches.
const eng::Rect kWhiteTexel(2, 2, 1, 1);
const eng::Color3B kCursorColor(255, 0, 255);
const eng::Color3B kDoneGrey(132, 132, 132);
const eng::Color4F kLineColor(0.5f, 0.5f, 0.5f, 1.0f);

float contentScale() { return eng::Director::getInstance()->getContentScaleFactor(); }

// The application's mid family colour; the game's default when no game
// application runs (tests that build a board alone).
eng::Color4B midFamilyColor() {
    return QVGenEnvironment::get().getFamilyColorMid(eng::Color4B(218, 228, 229, 255));
}

// Returns the child even when there is no parent to hold it, so a non-null result does not mean
// the node is in the tree. A null child passes through as null, which lets callers nest a create
// call in the arguments.
eng::Node* addNode(eng::Node* parent, eng::Node* child, int z, int tag) {
    if (parent && child) parent->addChild(child, z, tag);
    return child;
}

// The range counts points, two to a segment. A range that reaches beyond the list draws nothing,
// so a frame drawn before fillLinePoints has filled the lists simply shows no lines.
void drawList(eng::Renderer* r, const std::vector<eng::Point>& points, size_t first, size_t count, float width) {
    if (points.size() < first + count || count < 2) return;
    r->setLineWidth(width);
    drawLines(r, points.data() + first, static_cast<unsigned>(count), kLineColor);
}

}  // namespace

QVMosGuiBoard* QVMosGuiBoard::create() { return eng::createWith<QVMosGuiBoard>(); }

QVMosGuiBoard::QVMosGuiBoard() = default;

// The holders release every node, the manager and the cache; the generic
// layer drops the observers.
QVMosGuiBoard::~QVMosGuiBoard() {
    // The panes know the board through a weak pointer only, so a pane that something else still
    // holds must lose it before the board is gone.
    for (QVMosGuiBoardDrawNode* pane : {gridPane_.get(), topPane_.get(), leftPane_.get()})
        if (pane) pane->setWeakDelegate(nullptr);
    // The observers registered in init capture this as a plain pointer and must not outlive it.
    eng::NotificationCenter::getInstance()->removeAllObservers(this);
}

bool QVMosGuiBoard::init() {
    if (!QVGenGuiBoard::init()) return false;

    gesturesManager_ = QVGenGuiGesturesManager::create(this);
    if (gesturesManager_)
        for (int t = 0; t < QVGenGuiGesturesManager::kGestureTypeCount; ++t) gesturesManager_->enableGesture(t, true);

    const bool tablet = QVGenEnvironment::get().isDeviceTablet();
    // At a zoom factor of 1.5 a phone gets a margin of round(3) = 3 and a tablet round(4.5) = 5.
    boardMargin_ = std::round(QVGenGuiUtils::getZoomFactor() * (tablet ? 3.0f : 2.0f));
    const float initial = getInitialZoom();
    // The limit follows the opening zoom up to a fixed cap: on a phone 0.3 gives 0.9, while 0.5
    // would give 1.5 and is held at 1.35.
    maxZoomPhone_ = std::min(3 * initial, 1.35f);
    maxZoomTablet_ = std::min(2 * initial, 1.1f);

    textureCache_ = eng::Dictionary::create();
    hintBackSprites_.clear();
    hintLabelSprites_.clear();
    rowDoneNodes_.clear();
    colDoneNodes_.clear();
    numberingSprites_.clear();

    paletteColors_.clear();
    if (auto* data = dynamic_cast<QVMosFormatData*>(model_->getData())) {
        eng::Array* colors = data->getPalette() ? data->getPalette()->getColors() : nullptr;
        for (size_t i = 0; colors && i < colors->count(); ++i) {
            auto* color = colors->objectAt<QVGenFormatColor>(i);
            // A missing entry still takes a slot, as white, so that the colours after it keep
            // their indices.
            paletteColors_.push_back(color ? eng::Color3B::fromRGB(color->getRgb()) : eng::Color3B(255, 255, 255));
        }
    }
    changedCells_ = eng::Array::create();
    if (!textureCache_ || !changedCells_) return false;

    // The board opens under the check-off preferences it was saved with:
    // taking them as they are (rather than as a switch from off) keeps the
    // saved check marks and blanks as they were and adds no undo step.
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    checkOffHints_ = settings->getBoolForKey(SETTING_CHECK_OFF_HINTS, true);
    markBlankCells_ = settings->getBoolForKey(SETTING_MARK_BLANK_CELLS, false);
    updatePreferences();
    panesFreeze_ = false;
    rulersState_ = kMosRulersOff;
    topPaneUserScale_ = leftPaneUserScale_ = 1.0f;

    // Model notifications from another model (a puzzle opened after this
    // board left its scene) are not this board's. A handler keeps the board
    // alive while it runs: cancelling a delayed call may drop the last
    // reference to a board that is no longer in a scene.
    eng::NotificationCenter* nc = eng::NotificationCenter::getInstance();
    auto observeModel = [this, nc](const char* name, void (QVMosGuiBoard::*handler)(eng::Ref*)) {
        nc->addObserver(this, [this, handler](eng::Ref* p) {
            auto* n = dynamic_cast<QVGenModelUpdateNotification*>(p);
            // Only a notification that names another sender is dropped. One of another type, or
            // none at all, goes on to the handler, which therefore has to cope with a null or
            // foreign object.
            if (n && n->getSender() != model_.get()) return;
            eng::RefPtr<eng::Ref> self(this);
            (this->*handler)(p);
        }, name);
    };
    // No sender is compared here: these are commands to whichever board is listening, not reports
    // from a model.
    auto observe = [this, nc](const char* name, void (QVMosGuiBoard::*handler)(eng::Ref*)) {
        nc->addObserver(this, [this, handler](eng::Ref* p) {
            eng::RefPtr<eng::Ref> self(this);
            (this->*handler)(p);
        }, name);
    };
    // Going to the background: the check-off still pending from the last
    // gesture runs now, in that gesture's undo step, so that the save written
    // next holds it (a process ended in the background would lose it).
    nc->addObserver(this, [this](eng::Ref*) {
        eng::RefPtr<eng::Ref> self(this);
        flushChangedCells();
    }, NOTIFY_SYSTEM_APP_WILL_CLOSE);
    observeModel(NOTIFY_SOLVED, &QVMosGuiBoard::onDataUpdated);
    observeModel(NOTIFY_CLEARED, &QVMosGuiBoard::onDataUpdated);
    observeModel(NOTIFY_CELL_CHANGED, &QVMosGuiBoard::onCellChanged);
    observeModel(NOTIFY_HINT_CHANGED, &QVMosGuiBoard::onHintChanged);
    observeModel(NOTIFY_SELECTED_CHANGED, &QVMosGuiBoard::onSelectedCellChanged);
    observe(NOTIFY_ACTION_UNDO, &QVMosGuiBoard::onActionUndo);
    observe(NOTIFY_ACTION_REDO, &QVMosGuiBoard::onActionRedo);
    observe(NOTIFY_ACTION_RESTART, &QVMosGuiBoard::onActionRestart);
    observe(kNotifyShowSolution, &QVMosGuiBoard::onActionShowSolution);
    observe(NOTIFY_ACTION_CHECK_PUZZLE, &QVMosGuiBoard::onActionCheckPuzzle);
    observeModel(NOTIFY_ACTION_COLOR_CHANGE, &QVMosGuiBoard::onActionColorChange);
    observe(kNotifyPanesStateChange, &QVMosGuiBoard::onActionPanesState);
    observe(kNotifyRulersStateChange, &QVMosGuiBoard::onActionRulersState);
    observeCoach();
    return true;
}

// Asked for on every cell a gesture or a frame touches: the exact type is
// checked first, so the common case costs no dynamic_cast (BM_Tap).
QVMosModelBoard* QVMosGuiBoard::mosBoard() {
    QVGenModelBoard* m = model_.get();
    if (m && typeid(*m) == typeid(QVMosModelBoard)) return static_cast<QVMosModelBoard*>(m);
    // Reached by a subclass of the model board, which still matches, by any other model and by
    // null; the last two give null, so the result has to be tested.
    return dynamic_cast<QVMosModelBoard*>(m);
}

int32_t QVMosGuiBoard::getPaletteSize() {
    // init fills the cached colours only after it has asked for the initial zoom, so a caller that
    // comes earlier gets the count from the model's data. Without a palette the size is 0.
    if (!paletteColors_.empty()) return static_cast<int32_t>(paletteColors_.size());
    auto* data = model_ ? dynamic_cast<QVMosFormatData*>(model_->getData()) : nullptr;
    eng::Array* colors = data && data->getPalette() ? data->getPalette()->getColors() : nullptr;
    return colors ? static_cast<int32_t>(colors->count()) : 0;
}

// --- sizes and zoom ---------------------------------------------------------------

eng::Size QVMosGuiBoard::getBoardSize() {
    QVMosModelBoard* m = mosBoard();
    if (!m) return QVGenGuiBoard::getBoardSize();
    const float c = static_cast<float>(getCellSize());
    const float gridW = m->getColsCount() * c, gridH = m->getRowsCount() * c;
    // A solved board is just the grid: its clue areas are gone, so the same window fits it at a
    // larger zoom.
    if (m->getIsSolved()) return eng::Size(gridW, gridH);
    // With cells of 32 the fixed part is 48 + 4 = 52 plus the two gaps, so ten columns and at most
    // four clues to a row give a width of 320 + 128 + 52 = 500 plus the gaps.
    const float extra = paneGap_ + counterGap_ + 1.5f * c + 4;
    return eng::Size(gridW + m->getMaxRowsHints() * c + extra, gridH + m->getMaxColsHints() * c + extra);
}

float QVMosGuiBoard::getInitialZoomForWinSize(const eng::Size& win) {
    float reserve = 0;
    // On a phone, three or more colours keep a strip free at the bottom: as high as the reported
    // inset once that is at least 1, else 144.
    if (getPaletteSize() >= 3 && !QVGenEnvironment::get().isDeviceTablet())
        reserve = getBottomInset() >= 1 ? static_cast<float>(getBottomInset()) : 144.0f;
    const float m = getBoardMargin();
    const eng::Size board = getBoardSize();
    // The tighter direction decides. A 400 x 800 window with margin 2, reserve 144 and a 500 x 500
    // board gives 396 / 500 = 0.792 across and 652 / 500 = 1.304 down, so the zoom is 0.792.
    const float fit = std::min((win.width - 2 * m) / board.width, (win.height - reserve - 2 * m) / board.height);
    if (fit > 0) return fit;
    // An inset that leaves no room (a damaged view-state file, a confused
    // host) must not turn the board over or shrink it to nothing.
    const float unreserved = std::min((win.width - 2 * m) / board.width, (win.height - 2 * m) / board.height);
    if (unreserved > 0) return unreserved;
    // Nor must a window smaller than the margins (a surface of a few pixels
    // while the host resizes): the board is fitted without them, never at zero.
    return std::max(std::min(win.width / board.width, win.height / board.height), 1e-3f);
}

float QVMosGuiBoard::getMaxZoomForWinSize(const eng::Size& win) {
    const float generic = QVGenGuiBoard::getMaxZoomForWinSize(win);
    const float ox = getCellsOrigin().x;
    // The part left of the grid may take at most three quarters of the window's width: with an
    // origin at 200 and a window 400 wide the cap is 300 / 200 = 1.5. An origin at 0 gives nothing
    // to divide by, and the generic limit stands.
    return ox > 0 ? std::min(generic, 0.75f * win.width / ox) : generic;
}

// --- the node tree -------------------------------------------------------------------

void QVMosGuiBoard::initializeGui() {
    QVMosModelBoard* m = mosBoard();
    if (!m) {
        QVGenGuiBoard::initializeGui();
        return;
    }
    const float c = static_cast<float>(getCellSize());
    const int32_t rows = m->getRowsCount(), cols = m->getColsCount();
    const float gridH = rows * c;
    // The origin is the grid's top left corner, and rows run down from it towards smaller y. With
    // cells of 32, ten rows and at most four clues to a row it lies at (128 + gap + 17, 360),
    // which puts the grid's lower edge at 40.
    const eng::Point o(m->getMaxRowsHints() * c + paneGap_ + c / 2 + 1, gridH + 5 + c + 3);
    setCellsOrigin(o);
    setCellsOffset(eng::Point(o.x, o.y - gridH));
    const eng::Size boardSize = getBoardSize();
    const eng::Color4B mid = midFamilyColor();

    // The order matters: the later steps hang their nodes on the panes, the crop holders need the
    // numbering node that createPanes makes, and fillCellSprites writes into the arrays that
    // allocateDisplayArrays sizes.
    createPanes(boardSize, eng::Point(o.x + cols * c, o.y - gridH));
    createFrozenCovers(boardSize, mid);
    createCropHolders();
    createPaneBackgrounds(mid);
    const auto [cellBatch, dotBatch] = createCellBatches(m->getCellsCount());
    createClueNodes(m->getHintsCount());
    allocateDisplayArrays(m);
    createCursorsAndRulers();

    if (!precisionCursorMode_) setCursorBounds(eng::Rect());

    QVGenGuiBoard::initializeGui();

    fillCellSprites(m, cellBatch, dotBatch);
    initializeLayersGui();
    layoutPass_ = true;
    repositionPanes();
    layoutPass_ = false;
    if (!precisionCursorMode_ && rulersState_ == kMosRulersLocked) snapCursorToRulers();
    refreshCursorLocation(eng::Point(0, 0));
    updateColorSymbols();
}

// The three panes and the board's own holders; the numbering holder's corner
// is the grid's bottom-right.
void QVMosGuiBoard::createPanes(const eng::Size& boardSize, const eng::Point& coordinatesCorner) {
    gridPane_ = QVMosGuiBoardDrawNode::create();
    if (gridPane_) {
        gridPane_->setAnchorPoint(eng::Point(0, 0));
        gridPane_->setWeakDelegate(this);
        addChild(gridPane_, kMosZGridPane, kMosTagGridPane);
    }
    topPane_ = QVMosGuiBoardDrawNode::create();
    if (topPane_) {
        // The top pane hangs from its upper left corner, so scaling it leaves the board's top edge
        // in place. The anchor is a fraction of the content size, which is why this pane is given
        // one.
        topPane_->setAnchorPoint(eng::Point(0, 1));
        topPane_->setPosition(eng::Point(0, boardSize.height));
        topPane_->setContentSize(boardSize);
        topPane_->setWeakDelegate(this);
        addChild(topPane_, kMosZTopPane, kMosTagTopPane);
    }
    leftPane_ = QVMosGuiBoardDrawNode::create();
    if (leftPane_) {
        leftPane_->setAnchorPoint(eng::Point(0, 0));
        leftPane_->setWeakDelegate(this);
        addChild(leftPane_, kMosZLeftPane, kMosTagLeftPane);
    }
    coordinatesNode_ = QVMosCropNode::create();
    if (coordinatesNode_) {
        coordinatesNode_->setContentSize(eng::Size(0, 0));
        coordinatesNode_->setAnchorPoint(eng::Point(1, 0));
        coordinatesNode_->setPosition(coordinatesCorner);
        coordinatesNode_->setCropEnabled(false);
        addChild(coordinatesNode_, kMosZCoordinates, kMosTagCoordinates);
    }
    frozenCoverNode_ = eng::Node::create();
    if (frozenCoverNode_) {
        frozenCoverNode_->setAnchorPoint(eng::Point(0, 0));
        frozenCoverNode_->setVisible(false);
        addChild(frozenCoverNode_, kMosZFrozenCover, kMosTagFrozenCover);
    }
    rulersNode_ = eng::Node::create();
    if (rulersNode_) {
        rulersNode_->setAnchorPoint(eng::Point(0, 0));
        addChild(rulersNode_, kMosZRulers, kMosTagRulers);
    }
}

// The covers of frozen panes: the corner over both clue panes and the right
// and bottom strips under the rulers, all hidden until the panes freeze.
void QVMosGuiBoard::createFrozenCovers(const eng::Size& boardSize, const eng::Color4B& mid) {
    const float c = static_cast<float>(getCellSize());
    if (frozenCoverNode_) {
        // The corner cover starts without a size. With cells of 32 the strips are 37 thick, and
        // the bottom one also covers the inset, converted from window to board units: 60 at a
        // scale of 0.5 adds 120, making 157. A negative inset counts as 0, and the tiny floor
        // keeps a zero scale from dividing by zero.
        struct Cover { int z, tag; eng::Size size; };
        const Cover covers[] = {
            {kMosZCornerCover, kMosTagCornerCover, eng::Size(0, 0)},
            {kMosZStrip, kMosTagRightStrip, eng::Size(c + 5, boardSize.height)},
            {kMosZStrip, kMosTagBottomStrip,
             eng::Size(boardSize.width, c + 5 + std::max(0, getBottomInset()) / std::max(getScale(), 1e-6f))},
        };
        for (const Cover& cover : covers) {
            eng::Node* layer = addNode(frozenCoverNode_, eng::LayerColor::create(mid, cover.size.width,
                                                                                  cover.size.height),
                                       cover.z, cover.tag);
            if (!layer) continue;
            layer->setAnchorPoint(eng::Point(0, 0));
            layer->setVisible(false);
        }
    }
}

// Crop holders: the panes clip to them (and the numbering to the grid's).
void QVMosGuiBoard::createCropHolders() {
    for (QVMosGuiBoardDrawNode* pane : {leftPane_.get(), topPane_.get(), gridPane_.get()}) {
        if (!pane) continue;
        // The holder draws nothing; its position and content size are the clip rectangle, and
        // placeCropHolders sets them later.
        eng::Node* holder = addNode(pane, eng::Node::create(), kMosZCropHolder, kMosTagCropHolder);
        if (!holder) continue;
        pane->setCropNode(holder);
        pane->setCropEnabled(true);
        // The numbering is clipped by the same holder as the grid, so one rectangle serves both.
        if (pane == gridPane_.get() && coordinatesNode_) {
            coordinatesNode_->setCropNode(holder);
            coordinatesNode_->setCropEnabled(true);
        }
    }
}

// Pane and clue-area backgrounds.
void QVMosGuiBoard::createPaneBackgrounds(const eng::Color4B& mid) {
    for (QVMosGuiBoardDrawNode* pane : {leftPane_.get(), topPane_.get()}) {
        if (!pane) continue;
        addNode(pane, eng::LayerColor::create(mid, 1, 1), kMosZPaneBackground, kMosTagPaneBackground);
        if (eng::Sprite* area = eng::Sprite::create(kSymImage)) {
            area->setTextureRect(kWhiteTexel);
            addNode(pane, area, kMosZClueAreaBackground, kMosTagClueAreaBackground);
        }
    }
}

// The batches of the cells and of the blank dots, in the grid pane.
std::pair<eng::SpriteBatchNode*, eng::SpriteBatchNode*> QVMosGuiBoard::createCellBatches(int32_t cells) {
    const float c = static_cast<float>(getCellSize());
    eng::SpriteBatchNode* cellBatch = eng::SpriteBatchNode::create(kSymImage, std::max<size_t>(cells, 1));
    addNode(gridPane_, cellBatch, kMosZCellBatch, kMosTagCellBatch);
    const eng::Color4F dotGrey(132 / 255.0f, 132 / 255.0f, 132 / 255.0f, 1);
    eng::Texture2D* dot = QVGenGuiUtils::textureCircleInRect(c, c, c / 8, dotGrey, dotGrey, 2.0f);
    eng::SpriteBatchNode* dotBatch = dot ? eng::SpriteBatchNode::createWithTexture(dot, std::max<size_t>(cells, 1))
                                         : nullptr;
    addNode(gridPane_, dotBatch, kMosZBlankBatch, kMosTagBlankBatch);
    // Plain pointers: the grid pane owns the batches. The second is null when the dot texture
    // could not be made, and fillCellSprites then leaves out the dots.
    return {cellBatch, dotBatch};
}

// Clue batches, masks, errors and completed-line holders, and the drag counter.
void QVMosGuiBoard::createClueNodes(int32_t clues) {
    for (QVMosGuiBoardDrawNode* pane : {leftPane_.get(), topPane_.get()}) {
        if (!pane) continue;
        // Each pane's batches have room for the clues of both panes, so no split of the clues
        // between them outgrows one.
        addNode(pane, eng::SpriteBatchNode::create(kSymImage, std::max<size_t>(clues, 1)), kMosZClueBackBatch,
                kMosTagClueBackBatch);
        addNode(pane, eng::SpriteBatchNode::create(kSymImage, std::max<size_t>(clues, 1)), kMosZClueLabelBatch,
                kMosTagClueLabelBatch);
    }
    leftMaskNode_ = eng::createWith<QVMosMaskHintsNode>();
    addNode(leftPane_, leftMaskNode_, kMosZLeftMask, kMosTagMask);
    topMaskNode_ = eng::createWith<QVMosMaskHintsNode>();
    addNode(topPane_, topMaskNode_, kMosZTopMask, kMosTagMask);
    addNode(gridPane_, eng::Node::create(), kMosZErrors, kMosTagErrors);
    addNode(leftPane_, eng::Node::create(), kMosZDoneRows, kMosTagDoneRows);
    addNode(topPane_, eng::Node::create(), kMosZDoneCols, kMosTagDoneCols);
    dragCounterNode_ = eng::Node::create();
    if (dragCounterNode_) {
        dragCounterNode_->setVisible(false);
        addChild(dragCounterNode_, kMosZDragCounter, kMosTagDragCounter);
    }
}

// Per-cell, per-clue and per-line arrays, and the line point lists.
void QVMosGuiBoard::allocateDisplayArrays(QVMosModelBoard* m) {
    const int32_t rows = m->getRowsCount(), cols = m->getColsCount();
    const int32_t cells = m->getCellsCount(), clues = m->getHintsCount();
    // Slots follow the model's cell, clue and line indices. Null means no sprite yet, or one that
    // could not be made, so readers have to test.
    cellSprites_.assign(cells, nullptr);
    blankSprites_.assign(cells, nullptr);
    hintBackSprites_.assign(clues, nullptr);
    hintLabelSprites_.assign(clues, nullptr);
    rowDoneNodes_.assign(rows, nullptr);
    colDoneNodes_.assign(cols, nullptr);
    numberingSprites_.clear();
    numberingSprites_.reserve((rows + cols) / 5);
    displayArraysAllocated_ = true;
    // Two points for each inner line, and every fifth line goes to the thick list. Ten rows and
    // fifteen columns have 18 + 28 points, of which 2 + 4 are thick, leaving room for 40 thin
    // ones. The test for more than one line keeps a count of 0 from wrapping round to a huge
    // reserve.
    const size_t rowLines = rows > 1 ? 2 * static_cast<size_t>(rows - 1) : 0;
    const size_t colLines = cols > 1 ? 2 * static_cast<size_t>(cols - 1) : 0;
    const size_t thickRows = rows > 1 ? 2 * static_cast<size_t>((rows - 1) / 5) : 0;
    const size_t thickCols = cols > 1 ? 2 * static_cast<size_t>((cols - 1) / 5) : 0;
    gridThinLines_.reserve(rowLines + colLines - thickRows - thickCols);
    gridThickLines_.reserve(thickRows + thickCols);
    leftThinLines_.reserve(rowLines - thickRows);
    leftThickLines_.reserve(thickRows);
    topThinLines_.reserve(colLines - thickCols);
    topThickLines_.reserve(thickCols);
    frameLines_.reserve(32);
}

// Cursors and the free rulers.
void QVMosGuiBoard::createCursorsAndRulers() {
    const float c = static_cast<float>(getCellSize());
    // Centred on the cursor's own origin, so its position is the middle of a cell.
    const eng::Rect cursorFrame(-c / 2, -c / 2, c, c);
    gridCursor_ = QVMosSquareCursor::create(cursorFrame, kCursorColor);
    addNode(gridPane_, gridCursor_, kMosZCursor, eng::Node::kTagNone);
    leftCursor_ = QVMosSquareCursor::create(cursorFrame, kCursorColor);
    addNode(leftPane_, leftCursor_, kMosZCursor, eng::Node::kTagNone);
    topCursor_ = QVMosSquareCursor::create(cursorFrame, kCursorColor);
    addNode(topPane_, topCursor_, kMosZCursor, eng::Node::kTagNone);
    if (!getCursor()) setCursor(gridCursor_);
    rowRuler_ = QVMosRulerNode::create();
    addNode(rulersNode_, rowRuler_, kMosZRowRuler, kMosTagRowRuler);
    colRuler_ = QVMosRulerNode::create();
    addNode(rulersNode_, colRuler_, kMosZColRuler, kMosTagColRuler);
}

// One stretched white texel per cell, one dot per cell.
void QVMosGuiBoard::fillCellSprites(QVMosModelBoard* m, eng::SpriteBatchNode* cellBatch,
                                    eng::SpriteBatchNode* dotBatch) {
    const float c = static_cast<float>(getCellSize());
    const int32_t cells = m->getCellsCount();
    if (cellBatch) {
        eng::Texture2D* sym = cellBatch->getTexture();
        // The one-texel fill is stretched by the cell size times the content scale factor: cells
        // of 32 at a factor of 2 give 64.
        const float scale = c * contentScale();
        for (int32_t i = 0; i < cells; ++i) {
            QVGenModelPosition* p = m->getCellPosition(i);
            // A cell without a position keeps its null slots.
            if (!p) continue;
            // Sprites hang from their lower left corner, and y grows upwards from the grid's top,
            // hence row + 1: row 2, column 3 with cells of 32 goes to (96, -96) and fills the
            // space up to -64.
            const eng::Point at(p->getCol() * c, -(p->getRow() + 1) * c);
            if (eng::Sprite* fill = eng::Sprite::createWithTexture(sym, kWhiteTexel)) {
                fill->setScale(scale);
                fill->setAnchorPoint(eng::Point(0, 0));
                fill->setPosition(at);
                cellBatch->addChild(fill, 0);
                cellSprites_[i] = fill;
            }
            if (dotBatch) {
                if (eng::Sprite* blank = eng::Sprite::createWithTexture(dotBatch->getTexture())) {
                    blank->setAnchorPoint(eng::Point(0, 0));
                    blank->setPosition(at);
                    dotBatch->addChild(blank);
                    blankSprites_[i] = blank;
                }
            }
            updateCell(i);
        }
    }
}

// The place methods measure from the grid's top left corner, except placeCropHolders, and
// updateLayersDisplay, run last, shifts the panes' children to that corner, so nodes made on the
// way have to exist by then.
void QVMosGuiBoard::initializeLayersGui() {
    setCursorBounds(getDefaultCursorBounds());
    QVMosModelBoard* m = mosBoard();
    if (getChildrenCount() == 0 || !m) return;

    const PaneMeasures g = paneMeasures(m);

    fillLinePoints();

    placePaneBackgrounds(g);
    placeMasks(g);
    placeCropHolders(g);
    placeClueBackgrounds(m);

    // Rounded up to a whole number, so an opening zoom of 0.6 gives ceil(1.2) = 2; clues, counters
    // and numbering share it.
    const float glyphScale = std::ceil(2 * getInitialZoom());
    buildHintsWithScale(glyphScale);
    buildCountersWithScale(glyphScale);
    buildNumberingWithScale(glyphScale);

    createPaneRulers();
    updateRulersFrames();
    placeCompletedLineMarkers(g);

    updateDragCounter();
    updateLayersDisplay();
}

QVMosGuiBoard::PaneMeasures QVMosGuiBoard::paneMeasures(QVMosModelBoard* m) {
    const float c = static_cast<float>(getCellSize());
    const int32_t rows = m->getRowsCount(), cols = m->getColsCount();
    // The values are listed in the order of the struct's fields, and the place methods unpack them
    // by position too, so a change of order has to be made in all of them.
    return {c, static_cast<float>(paneGap_), getBoardMargin(), rows, cols, cols * c, rows * c,
            m->getMaxRowsHints() * c, m->getMaxColsHints() * c, getCellsOrigin()};
}

// The clue areas' white backgrounds and the panes' family-coloured ones.
void QVMosGuiBoard::placePaneBackgrounds(const PaneMeasures& g) {
    const auto& [c, gap, margin, rows, cols, gridW, gridH, leftW, topH, o] = g;
    if (leftPane_) {
        if (eng::Node* area = leftPane_->getChildByTag(kMosTagClueAreaBackground)) {
            area->setAnchorPoint(eng::Point(0, 0));
            // Negative scales stretch the background left and down from the grid's corner, over
            // the gap and the clue columns; the top area below uses positive ones to grow right
            // and up.
            area->setScale(-(leftW + gap), -gridH);
            area->setColor(eng::Color3B(255, 255, 255));
        }
        if (eng::Node* bg = leftPane_->getChildByTag(kMosTagPaneBackground)) {
            bg->setAnchorPoint(eng::Point(0, 0));
            // Longer than the white area by the margin and one cell, which leaves the family
            // colour showing beyond the clues.
            bg->setScale(-(leftW + gap + margin + c), -gridH);
        }
    }
    if (topPane_) {
        if (eng::Node* area = topPane_->getChildByTag(kMosTagClueAreaBackground)) {
            area->setAnchorPoint(eng::Point(0, 0));
            area->setScale(gridW, topH + gap);
            area->setColor(eng::Color3B(255, 255, 255));
        }
        if (eng::Node* bg = topPane_->getChildByTag(kMosTagPaneBackground)) {
            bg->setAnchorPoint(eng::Point(0, 0));
            bg->setScale(gridW, topH + gap + margin + c);
        }
    }
}

// The masks over the clue areas.
void QVMosGuiBoard::placeMasks(const PaneMeasures& g) {
    const auto& [c, gap, margin, rows, cols, gridW, gridH, leftW, topH, o] = g;
    if (leftMaskNode_) {
        // The frame leaves out the gap next to the grid. A margin of half a cell gives a clear
        // band one cell high, which starts in the middle until something moves it.
        leftMaskNode_->setFrame(eng::Rect(-gap - leftW, -gridH, leftW, gridH));
        leftMaskNode_->setIsRows(true);
        leftMaskNode_->setMargin(c / 2);
        leftMaskNode_->setCenter(-gridH / 2);
    }
    if (topMaskNode_) {
        topMaskNode_->setFrame(eng::Rect(0, gap, gridW, topH));
        topMaskNode_->setIsRows(false);
        topMaskNode_->setMargin(c / 2);
        topMaskNode_->setCenter(gridW / 2);
    }
}

// Crop holders, one frame width plus one outside what they show.
void QVMosGuiBoard::placeCropHolders(const PaneMeasures& g) {
    const auto& [c, gap, margin, rows, cols, gridW, gridH, leftW, topH, o] = g;
    const float k = 3.0f + 1;
    const float leftSpan = leftW + gap + margin + c;
    // Unlike the other placements these rectangles are in pane coordinates and include the origin,
    // because updateLayersDisplay skips the crop holders when it shifts the children.
    auto placeHolder = [](eng::Node* pane, const eng::Rect& r) {
        eng::Node* holder = pane ? pane->getChildByTag(kMosTagCropHolder) : nullptr;
        if (!holder) return;
        holder->setAnchorPoint(eng::Point(0, 0));
        holder->setPosition(r.origin);
        holder->setContentSize(r.size);
    };
    // The left rectangle ends at the grid's left edge and the top one starts at its upper edge, so
    // clues that reach past it are cut there. The 4 extra units go to the other direction, where
    // the line frame would otherwise be clipped.
    placeHolder(leftPane_, eng::Rect(o.x - leftSpan, o.y - gridH - k, leftSpan, gridH + 2 * k));
    placeHolder(topPane_, eng::Rect(o.x - k, o.y, gridW + 2 * k, topH + gap + margin + c));
    placeHolder(gridPane_, eng::Rect(o.x - k, o.y - gridH - k, gridW + 2 * k, gridH + 2 * k));
}

// Clue backgrounds: one stretched white texel per clue.
void QVMosGuiBoard::placeClueBackgrounds(QVMosModelBoard* m) {
    const float c = static_cast<float>(getCellSize());
    const float gap = static_cast<float>(paneGap_);
    eng::SpriteBatchNode* leftBacks = paneBatch(leftPane_, kMosTagClueBackBatch);
    eng::SpriteBatchNode* topBacks = paneBatch(topPane_, kMosTagClueBackBatch);
    // Emptied first, so that a second layout does not stack new squares on the old ones.
    if (leftBacks) leftBacks->removeAllChildren();
    if (topBacks) topBacks->removeAllChildren();
    const int32_t clues = m->getHintsCount();
    for (int32_t i = 0; i < clues; ++i) {
        hintBackSprites_[i] = nullptr;
        QVGenModelPosition* p = m->hintPosition(i);
        if (!p) continue;
        // Column clues have negative rows and row clues negative columns, with -1 next to the
        // grid. With cells of 32, row -1 of column 3 goes to (96, gap) and row -2 to 32 above it;
        // column -1 of row 2 goes to (-32 - gap, -96).
        const bool column = p->getRow() < 0;
        eng::SpriteBatchNode* batch = column ? topBacks : leftBacks;
        if (!batch) continue;
        eng::Sprite* back = eng::Sprite::createWithTexture(batch->getTexture(), kWhiteTexel);
        if (!back) continue;
        back->setAnchorPoint(eng::Point(0, 0));
        back->setScale(c * contentScale());
        back->setPosition(column ? eng::Point(p->getCol() * c, gap - (p->getRow() + 1) * c)
                                 : eng::Point(p->getCol() * c - gap, -(p->getRow() + 1) * c));
        batch->addChild(back);
        hintBackSprites_[i] = back;
        updateHintCell(i);
    }
}

// Pane rulers and the free rulers' crop holders, made once; every ruler's
// hit area grows with the device density.
void QVMosGuiBoard::createPaneRulers() {
    if (!leftPaneRuler_) {
        leftPaneRuler_ = QVMosRulerNode::create();
        addNode(leftPane_, leftPaneRuler_, kMosZPaneRuler, kMosTagRowRuler);
    }
    if (!topPaneRuler_) {
        topPaneRuler_ = QVMosRulerNode::create();
        addNode(topPane_, topPaneRuler_, kMosZPaneRuler, kMosTagColRuler);
    }
    if (rulersNode_) {
        const std::pair<int, QVMosRulerNode*> holders[] = {{kMosTagRowRulerCrop, rowRuler_.get()},
                                                          {kMosTagColRulerCrop, colRuler_.get()}};
        for (const auto& [tag, ruler] : holders) {
            eng::Node* holder = rulersNode_->getChildByTag(tag);
            if (!holder) holder = addNode(rulersNode_, eng::Node::create(), kMosZRulerCrop, tag);
            if (holder && ruler) {
                ruler->setCropNode(holder);
                ruler->setCropEnabled(true);
            }
        }
    }
    // The rulers treat this as half of the touch width: at density 2 it is 60, so a thin ruler can
    // be hit across 120 window units whatever the zoom.
    const float expansion = QVGenEnvironment::get().getDeviceDensity() * 30;
    for (QVMosRulerNode* ruler : {rowRuler_.get(), leftPaneRuler_.get(), colRuler_.get(), topPaneRuler_.get()})
        if (ruler) ruler->setHitAreaExpansion(expansion);
}

// Completed-line markers.
void QVMosGuiBoard::placeCompletedLineMarkers(const PaneMeasures& g) {
    const auto& [c, gap, margin, rows, cols, gridW, gridH, leftW, topH, o] = g;
    if (eng::Node* holder = leftPane_ ? leftPane_->getChildByTag(kMosTagDoneRows) : nullptr) {
        // The old markers go first; the loop then overwrites their slots one by one, with null
        // where a marker cannot be made.
        holder->removeAllChildren();
        for (int32_t r = 0; r < rows; ++r) {
            // Half a cell wide, one cell high and centred on its position. For row 0 with cells of
            // 32 that is y -16, covering -32 to 0, with the right edge touching the clue area.
            QVMosCompletedLineNode* done = QVMosCompletedLineNode::create(eng::Rect(0, -c / 2, c / 2, c), kDoneGrey, true);
            rowDoneNodes_[r] = done;
            if (!done) continue;
            done->setAnchorPoint(eng::Point(0, 0));
            done->setPosition(eng::Point(-leftW - gap - c / 2, -(r + 0.5f) * c));
            holder->addChild(done);
            updateCompletedRow(r);
        }
    }
    if (eng::Node* holder = topPane_ ? topPane_->getChildByTag(kMosTagDoneCols) : nullptr) {
        holder->removeAllChildren();
        for (int32_t q = 0; q < cols; ++q) {
            // The same shape turned: a cell wide, half a cell high and standing on the upper edge
            // of the clue area.
            QVMosCompletedLineNode* done = QVMosCompletedLineNode::create(eng::Rect(-c / 2, 0, c, c / 2), kDoneGrey, false);
            colDoneNodes_[q] = done;
            if (!done) continue;
            done->setAnchorPoint(eng::Point(0, 0));
            done->setPosition(eng::Point((q + 0.5f) * c, topH + gap));
            holder->addChild(done);
            updateCompletedCol(q);
        }
    }
}

// Fills the lists that drawNode strokes. The panes draw them themselves, not through a child that
// updateLayersDisplay shifts, so the coordinates already contain the origin.
void QVMosGuiBoard::fillLinePoints() {
    QVMosModelBoard* m = mosBoard();
    if (!m) return;
    const float c = static_cast<float>(getCellSize());
    const float gap = static_cast<float>(paneGap_);
    const int32_t rows = m->getRowsCount(), cols = m->getColsCount();
    const float gridW = cols * c, gridH = rows * c;
    const float leftW = m->getMaxRowsHints() * c, topH = m->getMaxColsHints() * c;
    const eng::Point o = getCellsOrigin();

    // The panes draw these lists: a new set is a new picture.
    eng::Node::noteSceneChange();
    for (auto* list : {&gridThinLines_, &gridThickLines_, &leftThinLines_, &leftThickLines_, &topThinLines_,
                       &topThickLines_, &frameLines_})
        list->clear();
    for (int32_t i = 1; i < cols; ++i) {
        const float x = o.x + i * c;
        const bool thick = i % 5 == 0;
        auto& grid = thick ? gridThickLines_ : gridThinLines_;
        auto& top = thick ? topThickLines_ : topThinLines_;
        grid.insert(grid.end(), {eng::Point(x, o.y), eng::Point(x, o.y - gridH)});
        // The clue area repeats each grid line beyond the gap, in a list of its own, because
        // another pane draws it.
        top.insert(top.end(), {eng::Point(x, o.y + gap), eng::Point(x, o.y + gap + topH)});
    }
    for (int32_t j = 1; j < rows; ++j) {
        const float y = o.y - j * c;
        const bool thick = j % 5 == 0;
        auto& grid = thick ? gridThickLines_ : gridThinLines_;
        auto& left = thick ? leftThickLines_ : leftThinLines_;
        grid.insert(grid.end(), {eng::Point(o.x, y), eng::Point(o.x + gridW, y)});
        left.insert(left.end(), {eng::Point(o.x - gap, y), eng::Point(o.x - gap - leftW, y)});
    }
    // Four closed rectangles, four segments each.
    auto addRect = [this](const eng::Point& a, const eng::Point& b, const eng::Point& cc, const eng::Point& d) {
        frameLines_.insert(frameLines_.end(), {a, b, b, cc, cc, d, d, a});
    };
    // drawNode picks the rectangles by offset, so their order is fixed: grid at 0, left clues at
    // 8, top clues at 16, and at 24 the grid as it stands when solved.
    addRect(o, o + eng::Point(gridW, 0), o + eng::Point(gridW, -gridH), o + eng::Point(0, -gridH));
    const eng::Point s = o + eng::Point(-leftW - gap, -gridH);
    addRect(s, s + eng::Point(0, gridH), s + eng::Point(leftW, gridH), s + eng::Point(leftW, 0));
    const eng::Point t = o + eng::Point(0, gap);
    addRect(t, t + eng::Point(gridW, 0), t + eng::Point(gridW, topH), t + eng::Point(0, topH));
    // At x 0 instead of the origin, to match where updateLayersDisplay puts the cells of a solved
    // board.
    const eng::Point u(0, o.y);
    addRect(u, u + eng::Point(gridW, 0), u + eng::Point(gridW, -gridH), u + eng::Point(0, -gridH));
}

// --- drawing ----------------------------------------------------------------------------

void QVMosGuiBoard::drawNode(QVMosGuiBoardDrawNode* node) {
    eng::Renderer* r = eng::Renderer::current();
    if (!r || !node || !model_) return;
    const bool solved = model_->getIsSolved();
    r->setBlendFunc(eng::BlendFunc::premultiplied());
    // The node's identity selects the lists, and a node that is none of the three panes draws
    // nothing.
    if (node == gridPane_.get()) {
        if (!solved) {
            drawList(r, gridThinLines_, 0, gridThinLines_.size(), thinLineWidth_);
            drawList(r, gridThickLines_, 0, gridThickLines_.size(), thickLineWidth_);
        }
        eng::Node* labels = leftPane_ ? leftPane_->getChildByTag(kMosTagClueLabelBatch) : nullptr;
        // Solving alone does not move the frame. The clue labels are hidden by the same
        // updateLayersDisplay call that moves the cells to x 0, so while they still show, the
        // frame stays round the old place; with no labels at all it counts as moved.
        const bool movedFrame = solved && (!labels || !labels->isVisible());
        drawList(r, frameLines_, movedFrame ? 24 : 0, 8, thickLineWidth_);
    } else if (node == leftPane_.get()) {
        if (solved) return;
        drawList(r, leftThinLines_, 0, leftThinLines_.size(), thinLineWidth_);
        drawList(r, leftThickLines_, 0, leftThickLines_.size(), thickLineWidth_);
        drawList(r, frameLines_, 8, 8, thickLineWidth_);
    } else if (node == topPane_.get()) {
        if (solved) return;
        drawList(r, topThinLines_, 0, topThinLines_.size(), thinLineWidth_);
        drawList(r, topThickLines_, 0, topThickLines_.size(), thickLineWidth_);
        drawList(r, frameLines_, 16, 8, thickLineWidth_);
    }
}

// --- playing and solved display ------------------------------------------------------------

void QVMosGuiBoard::updateLayersDisplay() {
    if (!model_) return;
    const bool solved = model_->getIsSolved();
    const eng::Point o = getCellsOrigin();
    // Without clue columns the solved grid starts at x 0, while its height on the board stays the
    // same.
    const eng::Point at = solved ? eng::Point(0, o.y) : o;

    // Moves the children of a pane and shows or hides them together. The crop holder keeps the
    // rectangle from placeCropHolders, and nodes in the keep list, such as the cursors, keep their
    // own position and visibility.
    auto place = [&](eng::Node* pane, std::initializer_list<const eng::Node*> keep) {
        if (!pane) return;
        for (eng::Node* child : pane->getChildren()) {
            if (child->getTag() == kMosTagCropHolder) continue;
            if (std::find(keep.begin(), keep.end(), child) != keep.end()) continue;
            child->setPosition(at);
            child->setVisible(!solved);
        }
    };
    place(gridPane_, {gridCursor_.get()});
    place(leftPane_, {leftCursor_.get(), colRuler_.get()});
    place(topPane_, {topCursor_.get(), rowRuler_.get()});
    if (frozenCoverNode_) {
        for (eng::Node* child : frozenCoverNode_->getChildren()) {
            child->setPosition(at);
            // Even while playing, the covers show only when the panes are frozen.
            child->setVisible(!solved && panesFreeze_);
        }
    }
    if (dragCounterNode_) {
        dragCounterNode_->setVisible(false);
        dragCounterNode_->setPosition(getCursorBoardPoint());
    }
    if (coordinatesNode_) coordinatesNode_->setVisible(!solved && showCoordinates_);
    // The clip rectangles are laid out round the playing position and would cut off part of a grid
    // moved to x 0.
    for (QVMosGuiBoardDrawNode* pane : {gridPane_.get(), leftPane_.get(), topPane_.get()})
        if (pane) pane->setCropEnabled(!solved);
    if (gridPane_) {
        // place has just hidden the cells of a solved board along with everything else, and they
        // are what has to be seen, so this must follow it. The error marks go the other way and
        // start hidden in both states.
        if (eng::Node* cellsBatch = gridPane_->getChildByTag(kMosTagCellBatch)) cellsBatch->setVisible(true);
        if (eng::Node* errors = gridPane_->getChildByTag(kMosTagErrors)) errors->setVisible(false);
    }
    updateRulers();
}

// --- small helpers ---------------------------------------------------------------------------

eng::SpriteBatchNode* QVMosGuiBoard::paneBatch(eng::Node* pane, int tag) {
    // Null for a missing pane, a missing child or a child that is not a batch.
    return pane ? dynamic_cast<eng::SpriteBatchNode*>(pane->getChildByTag(tag)) : nullptr;
}

eng::Color3B QVMosGuiBoard::paletteColor(int32_t index) const {
    // An index outside the palette, negative ones included, gives white, the same as a missing
    // palette entry in init.
    if (index < 0 || static_cast<size_t>(index) >= paletteColors_.size()) return eng::Color3B(255, 255, 255);
    return paletteColors_[index];
}

// The bounds test also covers the time before allocateDisplayArrays has run, when the array is
// empty.
QVMosCompletedLineNode* QVMosGuiBoard::getRowDoneNode(int32_t row) const {
    return row >= 0 && static_cast<size_t>(row) < rowDoneNodes_.size() ? rowDoneNodes_[row].get() : nullptr;
}
QVMosCompletedLineNode* QVMosGuiBoard::getColDoneNode(int32_t col) const {
    return col >= 0 && static_cast<size_t>(col) < colDoneNodes_.size() ? colDoneNodes_[col].get() : nullptr;
}

// Returns a reference to the live list, which the next fillLinePoints clears and refills, so a
// caller that keeps the points has to copy them.
const std::vector<eng::Point>& QVMosGuiBoard::getLinePoints(LineList list) const {
    switch (list) {
        case LineList::GridThin: return gridThinLines_;
        case LineList::GridThick: return gridThickLines_;
        case LineList::LeftThin: return leftThinLines_;
        case LineList::LeftThick: return leftThickLines_;
        case LineList::TopThin: return topThinLines_;
        case LineList::TopThick: return topThickLines_;
        case LineList::Frames: break;
    }
    return frameLines_;
}
