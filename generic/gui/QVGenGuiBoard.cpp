/*
 * Keeps the scale, position and cursor of a puzzle board layer within limits worked out from the
 * window, the grid and the solved state. init sets the limits, registers the observers and leaves
 * the layer hidden; a scheduled call then reads the stored view from the puzzle's gui.xml, or
 * resets and writes it when there is none to read, and shows the layer. Every zoom ends in a pan,
 * so a new scale also gets its position clamped; given an action array, both append animations
 * instead of moving the layer. Layer y grows upward while rows count down from the top, so the
 * cell lookups flip the row. Closing stores the view, provided it was loaded first and the board
 * is not cleared.
 */
#include "generic/gui/QVGenGuiBoard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "generic/gui/QVGenGuiUtils.h"
#include "generic/model/QVGenEnvironment.h"
#include "generic/model/QVGenModelUpdateNotification.h"
#include "generic/model/QVGenNotifications.h"

const char* const GUI_XML_FILE_NAME = "gui.xml";
const char* const SETTING_CURSOR_TIP_WAS_SHOWN = "CursorTipWasShown";

namespace {

const char* const kScheduleInitializeGuiKey = "scheduleInitializeGui";

// Animated zooms and pans of a solved board are slower (the solved picture
// settles into place).
float animationDuration(QVGenModelBoard* model) { return model && model->getIsSolved() ? 0.5f : 0.2f; }

// floor(v) as a 32-bit integer, saturated: board points far outside the grid
// (a hand-edited view-state file, a huge pan) must not overflow.
int32_t floorToInt(float v) {
    // Floors rather than truncates, so a point just left of the grid (-0.2 cells) gives -1 and not
    // column 0. The limits are compared as doubles because a float cannot hold INT32_MAX exactly:
    // it would round up to 2147483648, which no longer fits the cast.
    double f = std::floor(static_cast<double>(v));
    if (!(f >= static_cast<double>(INT32_MIN))) return INT32_MIN;  // also NaN
    if (f > static_cast<double>(INT32_MAX)) return INT32_MAX;
    return static_cast<int32_t>(f);
}

// The board layers ask the application to resume or pause the display around
// touches and animations.
void requestDisplayResume() { QVGenEnvironment::get().requestDisplayResume(); }
void requestDisplayPause() { QVGenEnvironment::get().requestDisplayPause(); }

}  // namespace

QVGenGuiBoard::QVGenGuiBoard() = default;

// The holders release the model, the menu, the held touch target, the cursor
// and any held touches.
QVGenGuiBoard::~QVGenGuiBoard() { eng::NotificationCenter::getInstance()->removeAllObservers(this); }

// Fails without an open puzzle, before any observer is registered or anything is scheduled.
bool QVGenGuiBoard::init() {
    if (!eng::Layer::init()) return false;
    QVGenModelBoard* model = QVGenEnvironment::get().getMainBoard();
    if (!model) {
        QV_LOGE("QVGenGuiBoard::init: no puzzle is open");
        return false;
    }

    boardMargin_ = 20;
    maxZoomPhone_ = 2.4f;
    maxZoomTablet_ = 3.0f;
    // The minCell values are the smallest sides a cell may shrink to, before the device's zoom
    // factor is applied; getMinZoomForWinSize divides them by the cell size to get a scale. A
    // solved board may go smaller than one still being played.
    minCellPhone_ = 17;
    minCellTablet_ = 23;
    minCellSolved_ = 12;
    bottomInset_ = 0;

    eng::NotificationCenter* center = eng::NotificationCenter::getInstance();
    // The callbacks capture a bare `this`, so the destructor has to remove them: a notification
    // posted later would otherwise call into a destroyed layer.
    center->addObserver(this, [this](eng::Ref* p) { onClosing(p); }, NOTIFY_SYSTEM_APP_CLOSING);
    center->addObserver(this, [this](eng::Ref* p) { onClosing(p); }, NOTIFY_SYSTEM_PUZZLE_CLOSING);
    center->addObserver(this, [this](eng::Ref* p) { onPreferencesChanged(p); }, NOTIFY_ACTION_PREFERENCES_CHANGED);
    center->addObserver(this, [this](eng::Ref* p) { onPuzzleReloading(p); }, NOTIFY_SYSTEM_PUZZLE_RELOADING);

    model_ = model;

    const float c = static_cast<float>(getCellSize());
    const eng::Size board = getBoardSize();
    // Half a cell is cut off on each side, so the cursor's centre can reach the centres of the
    // outer cells but not the board's edge. With 40-unit cells and 10 columns, x runs from 20 to
    // 380.
    cursorBounds_ = eng::Rect(c / 2, c / 2, board.width - c, board.height - c);
    // The upper left corner of the grid, since y grows upward.
    cellsOrigin_ = eng::Point(0, static_cast<float>(model->getRowsCount()) * c);
    cellsOffset_ = eng::Point(0, 0);
    cursorTipPending_ = !eng::UserDefault::getInstance()->getBoolForKey(SETTING_CURSOR_TIP_WAS_SHOWN, false);

    // Touches stay off until initializeGui has placed the board.
    setTouchEnabled(false);
    setTouchMode(eng::TouchMode::OneByOne);
    // With the anchor at the lower left corner, the layer's position is where that corner lies in
    // the window. The arithmetic in zoom and pan depends on this.
    setAnchorPoint(eng::Point(0, 0));
    restoreView_ = true;

    const float density = QVGenEnvironment::get().getDeviceDensity();
    // Distances are scaled by the screen density so that they stay about the same physical size;
    // the times are not scaled.
    defaultTouchThresholds_.dragDistance = 10 * density;
    defaultTouchThresholds_.tapTime = 0.3f;
    defaultTouchThresholds_.tapDistance = 20 * density;
    defaultTouchThresholds_.pressDelay = 0.35f;

    center->addObserver(this, [this](eng::Ref* p) { onPuzzleChanged(p); }, NOTIFY_CELL_CHANGED);
    center->addObserver(this, [this](eng::Ref* p) { onPuzzleChanged(p); }, NOTIFY_HINT_CHANGED);
    center->addObserver(this, [this](eng::Ref* p) { onPuzzleChanged(p); }, NOTIFY_CLEARED);

    // The view is read in a scheduled call, not here, and the layer is hidden meanwhile so that
    // the unplaced board is not drawn.
    scheduleOnce([this](float dt) { scheduleInitializeGui(dt); }, kScheduleInitializeGuiKey, 0);
    setVisible(false);
    return true;
}

// --- simple accessors --------------------------------------------------------------

QVGenModelBoard* QVGenGuiBoard::getModelBoard() { return model_; }

const eng::Point& QVGenGuiBoard::getCellsOrigin() { return cellsOrigin_; }

int QVGenGuiBoard::getBottomInset() { return bottomInset_; }

void QVGenGuiBoard::setBottomInset(int inset) { bottomInset_ = inset; }

// Passing the current scale is a signal, not a no-op: if the board was fitted, zoom takes it as a
// request to fit again for the new window size. Otherwise the scale is kept, within the new
// limits.
void QVGenGuiBoard::rotateBoardToOrientation() {
    const eng::Size win = getWinSize();
    zoom(getScale(), eng::Point(0, 0), nullptr, win);
    pan(getPosition(), nullptr, getScale(), win);
}

// This also drops the closing notifications, after which the layer no longer stores its view by
// itself.
void QVGenGuiBoard::removeAllObservers() { eng::NotificationCenter::getInstance()->removeAllObservers(this); }

eng::Size QVGenGuiBoard::getWinSize() { return eng::Director::getInstance()->getWinSize(); }

eng::Rect QVGenGuiBoard::getBoardFrame() {
    const eng::Size board = getBoardSize();
    // The sides are cut to whole units and then reduced by one: 400 units at scale 0.501 give
    // 200.4, then 200, then 199.
    return eng::Rect(getPosition().x, getPosition().y, std::trunc(board.width * getScaleX()) - 1,
                     std::trunc(board.height * getScaleY()) - 1);
}

eng::Size QVGenGuiBoard::getBoardSize() {
    const float c = static_cast<float>(getCellSize());
    if (!model_) return eng::Size(0, 0);
    return eng::Size(static_cast<float>(model_->getColsCount()) * c, static_cast<float>(model_->getRowsCount()) * c);
}

// --- zoom limits ---------------------------------------------------------------------

float QVGenGuiBoard::getMinZoom() { return getMinZoomForWinSize(getWinSize()); }

float QVGenGuiBoard::getInitialZoom() { return getInitialZoomForWinSize(getWinSize()); }

float QVGenGuiBoard::getMaxZoom() { return getMaxZoomForWinSize(getWinSize()); }

float QVGenGuiBoard::getZoomFactorForWinSize(const eng::Size& winSize) {
    return QVGenGuiUtils::computeZoomFactor(winSize, QVGenEnvironment::get().isDeviceTablet());
}

// The smaller of the fitting scale and the scale that gives the smallest allowed cell, so the
// whole grid can be shown however large it is. With factor 1, 40-unit cells and a phone, the cell
// limit is 17 / 40 = 0.425: a board that fits at 0.8 stops at 0.425, one that fits at 0.3 stops at
// 0.3. Once solved, the first board may go down to min(0.6, 12 / 40) = 0.3.
float QVGenGuiBoard::getMinZoomForWinSize(const eng::Size& winSize) {
    const float factor = getZoomFactorForWinSize(winSize);
    const float initial = getInitialZoomForWinSize(winSize);
    const float c = static_cast<float>(getCellSize());
    if (model_ && model_->getIsSolved()) return std::min(initial * 0.75f, factor * minCellSolved_ / c);
    const float minCell = QVGenEnvironment::get().isDeviceTablet() ? minCellTablet_ : minCellPhone_;
    return std::min(initial, factor * minCell / c);
}

// The scale at which the whole grid fits with a margin on both sides; the tighter axis decides. A
// 400 x 1600 board in a 440 x 840 window with margin 20 gives min(400 / 400, 800 / 1600) = 0.5.
float QVGenGuiBoard::getInitialZoomForWinSize(const eng::Size& winSize) {
    const eng::Size board = getBoardSize();
    return std::min((winSize.width - 2 * boardMargin_) / board.width,
                    (winSize.height - 2 * boardMargin_) / board.height);
}

// Independent of the grid's size, so a very small grid may fit at a larger scale than this allows.
// zoom then stops here and still counts the board as fitted.
float QVGenGuiBoard::getMaxZoomForWinSize(const eng::Size& winSize) {
    const float limit = QVGenEnvironment::get().isDeviceTablet() ? maxZoomTablet_ : maxZoomPhone_;
    return limit * getZoomFactorForWinSize(winSize);
}

// A solved board resets to its minimum, at most three quarters of the fitting scale; any other
// board is fitted to the window.
float QVGenGuiBoard::getResetZoomForWinSize(const eng::Size& winSize) {
    if (model_ && model_->getIsSolved()) return getMinZoomForWinSize(winSize);
    return getInitialZoomForWinSize(winSize);
}

// --- lifecycle hooks -------------------------------------------------------------------

void QVGenGuiBoard::updatePreferences() {}

// The view is loaded before the layer is shown and touchable, and the notification comes last so
// that its observers find a placed board. guiInitialized_ is what allows onClosing to write the
// view file.
void QVGenGuiBoard::initializeGui() {
    loadGuiDataFromXML();
    guiInitialized_ = true;
    setVisible(true);
    setTouchEnabled(true);
    eng::NotificationCenter::getInstance()->postNotification(NOTIFY_SYSTEM_PUZZLE_LOADED, this);
}

void QVGenGuiBoard::clear() {
    if (model_) model_->clear();
}

void QVGenGuiBoard::solve() {
    if (model_) model_->solve();
}

// --- view state ---------------------------------------------------------------------------

void QVGenGuiBoard::loadGuiData(pugi::xml_node node) {
    QVGenGuiViewState state;
    state.read(node);
    applyViewState(state);
}

void QVGenGuiBoard::applyViewState(const QVGenGuiViewState& state) {
    // A solved or cleared board ignores the stored scale and position, but the stored cursor cell
    // is still used below.
    const bool resetView = !restoreView_ || !model_ || model_->getIsSolved() || model_->getIsCleared();
    if (resetView) {
        zoom(getResetZoom(), eng::Point(0, 0));
    } else {
        // Zoom before pan: pan clamps the stored position by the scale in force, and zoom itself
        // shifts the position.
        zoom(state.scale.value_or(getResetZoom()), eng::Point(0, 0));
        pan(eng::Point(state.positionX.value_or(0), state.positionY.value_or(0)), nullptr);
    }
    const int32_t rows = model_ ? model_->getRowsCount() : 0;
    const int32_t cols = model_ ? model_->getColsCount() : 0;
    placeCursorOnCell(state.cursorRow.value_or((rows - 1) / 2), state.cursorCol.value_or(cols / 2 - 1));
    refreshCursorLocation(eng::Point(0, 0));
}

void QVGenGuiBoard::saveGuiData(pugi::xml_node node) { captureViewState().write(node); }

QVGenGuiViewState QVGenGuiBoard::captureViewState() {
    QVGenGuiViewState state;
    state.scale = getScale();
    state.positionX = getPosition().x;
    state.positionY = getPosition().y;
    if (cursor_) {
        // The cell is stored rather than the point, so a cursor resting off-centre comes back at
        // its cell's centre. Without a cursor both fields stay unset and loading uses its
        // defaults.
        QVGenModelPosition* cell = getCursorPositionAt(cursor_->getPosition());
        if (cell) {
            state.cursorRow = cell->getRow();
            state.cursorCol = cell->getCol();
        }
    }
    return state;
}

void QVGenGuiBoard::resetGuiData() {
    zoom(getResetZoom(), eng::Point(0, 0));
    const int32_t rows = model_ ? model_->getRowsCount() : 0;
    const int32_t cols = model_ ? model_->getColsCount() : 0;
    // The middle cell, or the one before the middle for an even count: 10 rows give 9 / 2 = 4,
    // counted from 0. Without a model, -1 / 2 truncates to 0.
    placeCursorOnCell((rows - 1) / 2, (cols - 1) / 2);
    refreshCursorLocation(eng::Point(0, 0));
    // Snapping comes before saving, so the file gets the cursor's final place.
    snapCursor();
    saveGuiDataToXML();
}

void QVGenGuiBoard::placeCursorOnCell(int32_t row, int32_t col) {
    if (!cursor_) return;
    QVGenModelPosition* cell = QVGenModelPosition::create(row, col);
    cursor_->setPosition(getCellCenterByPosition(cell));
}

// An empty result means there is nowhere to keep the view; reading and saving both test for it.
std::string QVGenGuiBoard::getGuiXmlPath() {
    QVGenEnvironment& environment = QVGenEnvironment::get();
    if (!environment.hasMainPuzzle()) return std::string();
    eng::String* id = environment.getMainPuzzleId();
    const std::string dir = environment.getDataDir(id ? id->getString() : std::string());
    if (dir.empty()) return std::string();
    return dir + "/" + GUI_XML_FILE_NAME;
}

// A missing file is an ordinary case and is not logged; one that cannot be read or parsed is.
// Either way the caller falls back to the default view.
bool QVGenGuiBoard::readGuiXml(pugi::xml_document& doc) {
    const std::string path = getGuiXmlPath();
    if (path.empty() || !eng::FileUtils::isPresent(path)) return false;
    eng::FileReadResult read = eng::FileUtils::readFile(path);
    if (!read) {
        QV_LOGE("QVGenGuiBoard::loadGuiDataFromXML: %s: %s", path.c_str(), read.error.c_str());
        return false;
    }
    // pugixml's load_buffer makes its own copy, so the document outlives the read buffer, which
    // ends with this function.
    pugi::xml_parse_result parsed = doc.load_buffer(read.data.data(), read.data.size());
    if (!parsed || !doc.document_element()) {
        QV_LOGE("QVGenGuiBoard::loadGuiDataFromXML: %s: %s", path.c_str(), parsed.description());
        return false;
    }
    return true;
}

void QVGenGuiBoard::loadGuiDataFromXML() {
    pugi::xml_document doc;
    if (readGuiXml(doc)) {
        loadGuiData(doc.document_element());
    } else {
        // This also replaces a file that could not be read or parsed with the default view.
        resetGuiDataAndSaveToXML();
    }
}

bool QVGenGuiBoard::saveGuiDataToXML() {
    const std::string path = getGuiXmlPath();
    if (path.empty()) {
        QV_LOGE("QVGenGuiBoard::saveGuiDataToXML: the puzzle has no data directory");
        return false;
    }
    eng::XmlBuildCheck built;
    pugi::xml_document doc;
    // The root's name matters to no check here: reading takes the document's first element
    // whatever it is called.
    saveGuiData(doc.append_child("gui"));
    eng::FileWriteResult written = eng::FileUtils::saveXmlAtomically(doc, path, built);
    if (!written) {
        QV_LOGE("QVGenGuiBoard::saveGuiDataToXML: %s: %s", path.c_str(), written.error.c_str());
        return false;
    }
    return true;
}

// resetGuiData has written the file already; writing it once more here is
// deliberate and harmless (the same bytes, replaced atomically).
void QVGenGuiBoard::resetGuiDataAndSaveToXML() {
    resetGuiData();
    saveGuiDataToXML();
}

// --- zoom and pan ---------------------------------------------------------------------------

float QVGenGuiBoard::zoom(float scale, const eng::Point& focus) { return zoom(scale, focus, nullptr, getWinSize()); }

float QVGenGuiBoard::zoom(float scale, const eng::Point& focus, eng::Array* actions) {
    return zoom(scale, focus, actions, getWinSize());
}

// Returns the scale reached or, with `actions`, the scale the animation will end at. `focus` is in
// the layer's own unscaled coordinates.
float QVGenGuiBoard::zoom(float scale, const eng::Point& focus, eng::Array* actions, const eng::Size& winSize) {
    // Read before setScale, because the focus shift below needs the old scale.
    const float cur = getScale();
    const float minZoom = getMinZoomForWinSize(winSize);
    const float maxZoom = getMaxZoomForWinSize(winSize);
    const float resetZoom = getResetZoomForWinSize(winSize);

    // The current scale while fitted means "fit again" (after a rotation).
    float target = (scale == cur && zoomFitted_) ? resetZoom : scale;
    // Catches a NaN or infinite scale, which would otherwise spread into the layer's position.
    if (!std::isfinite(target)) target = resetZoom;
    const float next = std::min(maxZoom, std::max(minZoom, target));

    if (actions) {
        actions->addObject(eng::ScaleTo::create(animationDuration(model_), next));
    } else {
        setScale(next);
    }
    const eng::Point position = getPosition();
    // Keeps the focus point still in the window unless pan has to clamp. At position 10 and focus
    // 100, going from scale 1 to 1.5 moves the position to 10 - 100 * 0.5 = -40, and -40 + 150 is
    // 110, as 10 + 100 was. `next` is passed on because during an animation getScale still returns
    // the old scale.
    pan(eng::Point(position.x - focus.x * (next - cur), position.y - focus.y * (next - cur)), actions, next);

    // When the reset scale lies outside the limits it cannot be reached, so any scale counts as
    // fitted. With a reset scale of 3.0 and a maximum of 2.4, the board would otherwise not be
    // fitted again after a rotation.
    zoomFitted_ = next == resetZoom || resetZoom > maxZoom || resetZoom < minZoom;
    return next;
}

void QVGenGuiBoard::pan(const eng::Point& target, eng::Array* actions) {
    pan(target, actions, getScale(), getWinSize());
}

void QVGenGuiBoard::pan(const eng::Point& target, eng::Array* actions, float scale) {
    pan(target, actions, scale, getWinSize());
}

void QVGenGuiBoard::pan(const eng::Point& target, eng::Array* actions, float scale, const eng::Size& winSize) {
    const eng::Size board = getBoardSize();
    const float sw = board.width * scale;
    const float sh = board.height * scale;
    // The gap at the sides: half the spare width, which centres a narrow board, but at least the
    // margin. A wide board can be dragged until this gap shows at either side.
    const float a = std::trunc(std::max(boardMargin_, (winSize.width - sw) / 2));
    // The vertical gap is no larger than the side gap, so a short board sits near the top instead
    // of in the middle. In a 400 x 800 window, a scaled board of 200 x 200 gets a = 100 and b =
    // min(100, 300) = 100; its lower edge goes to 800 - 200 - 100 = 500, leaving 100 above it.
    const float b = std::trunc(std::min(a, std::max(boardMargin_, (winSize.height - sh) / 2)));
    // A target that is not a number keeps the current coordinate.
    const float tx = std::isfinite(target.x) ? target.x : getPosition().x;
    const float ty = std::isfinite(target.y) ? target.y : getPosition().y;
    // When the board is larger than the window these are two ordinary bounds: 1000 wide in 400
    // with a gap of 20 allows x from -620 to 20. When it is smaller, the left-hand bound is the
    // greater or equal one and the outer max wins, so the target has no effect and the board stays
    // put.
    const eng::Point clamped(std::max(winSize.width - sw - a, std::min(a, tx)),
                             std::max(winSize.height - sh - b, std::min(b, ty)));
    if (actions) {
        actions->addObject(eng::MoveTo::create(animationDuration(model_), clamped));
    } else {
        setPosition(clamped);
    }
}

// --- cursor ---------------------------------------------------------------------------------

void QVGenGuiBoard::refreshCursorLocation(const eng::Point& delta) {
    if (!cursor_ || !model_) return;
    cursor_->setVisible(!model_->getIsSolved());
    // A zero delta leaves the cursor where it is and just renews its visibility and the model's
    // selected cell, which is how callers use this after placing the cursor.
    if (delta.x != 0 || delta.y != 0) {
        cursor_->setPosition(QVGenGuiUtils::boundPoint(cursor_->getPosition() + delta, cursorBounds_));
    }
    model_->setSelectedCell(getCellPositionAt(cursor_->getPosition()));
}

void QVGenGuiBoard::snapCursor() {}

// --- default touch path ---------------------------------------------------------------------

bool QVGenGuiBoard::handleMultiBeginGesture(const eng::Point& point) {
    (void)point;
    return true;
}

bool QVGenGuiBoard::handleZoomGesture(const eng::Point& point, float factor) {
    (void)point;
    // A factor of 1 must be skipped: zoom would receive the current scale and, on a fitted board,
    // take it as a request to fit again.
    if (factor != 1) zoom(getScale() * factor, zoomFocus_);
    return true;
}

bool QVGenGuiBoard::handlePanGesture(const eng::Point& point, const eng::Point& translation) {
    (void)point;
    pan(getPosition() + translation, nullptr);
    return true;
}

bool QVGenGuiBoard::handleTapZoomGesture(const eng::Point& point, float scale) {
    (void)point;
    // A tap during a running animation is dropped, because the new targets would be computed from
    // a half-way scale and position.
    if (scale == getScale() || getNumberOfRunningActions() > 0) return true;
    eng::Array* actions = eng::Array::create();
    // With an array, zoom moves nothing yet; it appends a scale and a move action of equal
    // duration. zoomFitted_, however, already describes the end state.
    zoom(scale, zoomFocus_, actions);
    eng::Spawn* animation = eng::Spawn::createWithArray(actions);
    // Spawn runs the two together, so the focus point holds still during the animation as well as
    // at its end, unless pan clamped the move. The callbacks around it bracket the animation with
    // the display's resume and pause requests.
    runAction(eng::Sequence::create(eng::CallFunc::create([this] { onTapZoomAnimationStarted(); }), animation,
                                    eng::CallFunc::create([this] { onTapZoomAnimationEnded(); })));
    return true;
}

bool QVGenGuiBoard::handleMultiEndGesture(const eng::Point& point) {
    (void)point;
    return true;
}

void QVGenGuiBoard::detectedTapGesture(const eng::Point& point) { (void)point; }

void QVGenGuiBoard::detectedPressGesture(const eng::Point& point) { (void)point; }

void QVGenGuiBoard::detectedDragGesture(const eng::Point& point) { (void)point; }

// Touches, held target and flags are dropped together, so that no flag is left describing a
// gesture whose touches are gone.
void QVGenGuiBoard::cancelDefaultTouches() {
    defaultTouchState_.firstTouch = nullptr;
    defaultTouchState_.secondTouch = nullptr;
    heldTouchTarget_ = nullptr;
    defaultTouchMoved_ = defaultTouchPressed_ = defaultTouchDragging_ = false;
    defaultTouchMulti_ = defaultTouchZooming_ = defaultTouchPanning_ = false;
}

void QVGenGuiBoard::onTapZoomAnimationStarted() { requestDisplayResume(); }

void QVGenGuiBoard::onTapZoomAnimationEnded() {
    stopAllActions();
    requestDisplayPause();
}

// --- lookups (orientation 0) ------------------------------------------------------------------

QVGenModelPosition* QVGenGuiBoard::getCellPositionAt(const eng::Point& point) {
    const float c = static_cast<float>(getCellSize());
    const eng::Point q = point - cellsOffset_;
    // 64 bits, because floorToInt may return INT32_MIN and subtracting that from the row count
    // overflows 32 bits. The result is clamped back below.
    const int64_t rows = model_ ? model_->getRowsCount() : 0;
    const int64_t row = rows - floorToInt(q.y / c) - 1;
    const int64_t clampedRow = std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, row));
    return QVGenModelPosition::create(static_cast<int32_t>(clampedRow), floorToInt(q.x / c));
}

QVGenModelPosition* QVGenGuiBoard::getCursorPositionAt(const eng::Point& point) { return getCellPositionAt(point); }

int32_t QVGenGuiBoard::getCellIndexAt(const eng::Point& point) {
    if (!model_) return QVGenModelBoard::kNullIndex;
    return model_->getCellIndex(getCellPositionAt(point));
}

eng::Point QVGenGuiBoard::getCellAnchorAt(const eng::Point& point) {
    const float c = static_cast<float>(getCellSize());
    const eng::Point q = point - cellsOffset_;
    // The cell's lower left corner, also for points outside the grid. With 40-unit cells and no
    // offset, (95, 50) gives (80, 40), and the centre is then (100, 60).
    return eng::Point(std::floor(q.x / c) * c, std::floor(q.y / c) * c) + cellsOffset_;
}

eng::Point QVGenGuiBoard::getCellCenterAt(const eng::Point& point) {
    const float half = static_cast<float>(getCellSize()) / 2;
    return getCellAnchorAt(point) + eng::Point(half, half);
}

eng::Point QVGenGuiBoard::getCellAnchorByPosition(const QVGenModelPosition* position) {
    if (!position) return cellsOffset_;
    // In floating point: coordinates read from a file may be far outside
    // the grid.
    const double c = getCellSize();
    const double rows = model_ ? model_->getRowsCount() : 0;
    // The inverse of the row flip in getCellPositionAt: with 10 rows of 40-unit cells, row 0
    // starts at y = (10 - 0 - 1) * 40 = 360.
    return eng::Point(static_cast<float>(position->getCol() * c),
                      static_cast<float>((rows - position->getRow() - 1) * c)) +
           cellsOffset_;
}

eng::Point QVGenGuiBoard::getCellAnchorByIndex(int32_t index) {
    if (!model_) return cellsOffset_;
    // A null position from the model ends up as cellsOffset_, the grid's lower left corner.
    return getCellAnchorByPosition(model_->getCellPosition(index));
}

eng::Point QVGenGuiBoard::getCellCenterByPosition(const QVGenModelPosition* position) {
    const float half = static_cast<float>(getCellSize()) / 2;
    return getCellAnchorByPosition(position) + eng::Point(half, half);
}

eng::Point QVGenGuiBoard::getCellCenterByIndex(int32_t index) {
    const float half = static_cast<float>(getCellSize()) / 2;
    return getCellAnchorByIndex(index) + eng::Point(half, half);
}

// Relies on the model giving a negative index for positions outside the grid.
bool QVGenGuiBoard::getIsPointOnBoard(const eng::Point& point) { return getCellIndexAt(point) >= 0; }

// --- notifications ----------------------------------------------------------------------------

void QVGenGuiBoard::onPuzzleReloading(eng::Ref* payload) {
    (void)payload;
    // The view is not read again on a reload; scale, position and cursor stay as they are while
    // observers are told that the puzzle is loaded.
    updatePreferences();
    eng::NotificationCenter::getInstance()->postNotification(NOTIFY_SYSTEM_PUZZLE_LOADED, this);
}

void QVGenGuiBoard::onClosing(eng::Ref* payload) {
    (void)payload;
    cancelDefaultTouches();
    // An interrupted animation would leave an in-between view to be stored, so the board is first
    // put at its minimum zoom, at once and without actions.
    if (getNumberOfRunningActions() > 0) zoom(getMinZoom(), eng::Point(0, 0));
    stopAllActions();
    // Stopping the actions also discards the animation's end callback, which would have made this
    // request.
    requestDisplayPause();
    // Before the first frame the view was never read: writing now would
    // replace the stored view with the unplaced layer's.
    if (!guiInitialized_) return;
    // A cleared board is not written, and applyViewState would not use its scale and position
    // anyway.
    if (model_ && !model_->getIsCleared()) saveGuiDataToXML();
}

void QVGenGuiBoard::onPreferencesChanged(eng::Ref* payload) {
    (void)payload;
    updatePreferences();
}

void QVGenGuiBoard::onPuzzleChanged(eng::Ref* payload) {
    // A null payload or one of another type gives null and is ignored. Cell and hint changes also
    // arrive here but leave the view alone; clearing the puzzle resets view and cursor and stores
    // them.
    auto* note = dynamic_cast<QVGenModelUpdateNotification*>(payload);
    if (note && note->isNamed(NOTIFY_CLEARED)) resetGuiDataAndSaveToXML();
}

void QVGenGuiBoard::scheduleInitializeGui(float dt) {
    (void)dt;
    initializeGui();
}

void QVGenGuiBoard::alertCursorTip() { QVGenEnvironment::get().alertCursorTip(); }
