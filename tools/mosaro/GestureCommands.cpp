/*
 * Turns cells and clues of the open board into window pixels and plays touch events at those
 * pixels as a finger would. Each gesture looks up the board layer, works out its start and end
 * points before the first touch goes down, then alternates touch events with the caller's Advance,
 * which is how time passes between them. With no board up a gesture returns without sending a
 * touch, so a caller that wants the reason asks the check functions first. Nothing is remembered
 * here from one call to the next.
 */
#include "tools/mosaro/GestureCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "generic/app/GenericApplication.h"
#include "generic/app/QVRenderer.h"
#include "generic/model/QVGenModelPosition.h"
#include "mosaro/gui/board/QVMosGuiBoard.h"
#include "mosaro/model/QVMosModelBoard.h"

namespace mosaro_driver {
namespace gestures {

namespace {

const int kFinger = 1, kSecondFinger = 2;
// Between touch events of a moving finger, and a quick tap's length.
const double kStep = 0.01, kTapTime = 0.05;
// Longer than the gestures manager's press delay (0.35 s).
const double kPressHold = 0.4;

// Null unless the layer has finished building its interface and has a grid pane, so one null test
// lets callers use both. The pointer is borrowed from the scene, and each call here looks it up
// again.
QVMosGuiBoard* board() {
    GenericApplication* app = QVRenderer::application();
    eng::Scene* scene = app ? app->getGuiBoardScene() : nullptr;
    auto* layer = scene ? scene->getChildOfType<QVMosGuiBoard>() : nullptr;
    return layer && layer->getIsGuiInitialized() && layer->getGridPane() ? layer : nullptr;
}

// Window pixels (y down) of a board point.
eng::Point windowOf(QVMosGuiBoard* b, const eng::Point& boardPoint) {
    return eng::Director::getInstance()->convertToUI(b->convertToWorldSpace(boardPoint));
}

// The window pixels of the centre of a cell or clue.
eng::Point targetPoint(QVMosGuiBoard* b, int row, int col) {
    eng::RefPtr<QVGenModelPosition> p = QVGenModelPosition::create(row, col);
    // Both indices at 0 or above mean a cell, so (2, 3) takes the cell lookup, while (2, -1) and
    // (-1, 3) take the clue lookup.
    eng::Point centre = row >= 0 && col >= 0 ? b->getCellCenterByPosition(p.get()) : b->getHintCenterByPosition(p.get());
    return windowOf(b, centre);
}

void begin(int id, const eng::Point& p) { QVRenderer::touchesBegin(id, p.x, p.y); }
void move(int id, const eng::Point& p) { QVRenderer::touchesMove(id, p.x, p.y); }
void end(int id, const eng::Point& p) { QVRenderer::touchesEnd(id, p.x, p.y); }

// The finger moves from `from` to `to` in steps of at most `maxStep` pixels.
void slide(const eng::Point& from, const eng::Point& to, float maxStep, const Advance& advance) {
    float length = std::hypot(to.x - from.x, to.y - from.y);
    // Rounding up keeps a step within the limit: 100 pixels at 32 a step gives ceil(3.125) = 4
    // steps of 25. A limit below 1 counts as 1, which also rules out a division by zero, and there
    // is one move even when both ends are the same point.
    int steps = std::max(1, static_cast<int>(std::ceil(length / std::max(1.0f, maxStep))));
    // Starts at 1 because the touch already went down at `from`; the last step has t = 1 and so
    // lands on `to`.
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        move(kFinger, from + (to - from) * t);
        advance(kStep);
    }
}

}  // namespace

void targetWindowPoint(int row, int col, float& x, float& y) {
    eng::Point p = board() ? targetPoint(board(), row, col) : eng::Point();
    x = p.x;
    y = p.y;
}

std::string checkBoard() { return board() ? std::string() : "no board on screen (open a puzzle first)"; }

std::string checkTarget(int row, int col) {
    QVMosGuiBoard* b = board();
    if (!b) return checkBoard();
    QVMosModelBoard* m = b->mosBoard();
    bool cell = m && m->getCellIndex(row, col) >= 0;
    // The clue lookup is asked only when an index is negative, so a pair beyond the grid's last
    // row or column is not tried as a clue.
    bool clue = m && (row < 0 || col < 0) && m->hintIndex(row, col) >= 0;
    if (!cell && !clue) return "no cell or clue at " + std::to_string(row) + "," + std::to_string(col);
    return std::string();
}

std::string checkCell(int row, int col) {
    QVMosGuiBoard* b = board();
    if (!b) return checkBoard();
    if (!b->mosBoard() || b->mosBoard()->getCellIndex(row, col) < 0)
        return "no cell at " + std::to_string(row) + "," + std::to_string(col);
    return std::string();
}

std::string checkFactor(float factor) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. The
    // two limits themselves are refused.
    if (!(factor > 0.05f && factor < 20)) return "expected a factor between 0.05 and 20";
    return board() ? std::string() : checkBoard();
}

void tap(int row, int col, const Advance& advance) {
    QVMosGuiBoard* b = board();
    if (!b) return;
    eng::Point p = targetPoint(b, row, col);
    begin(kFinger, p);
    advance(kTapTime);
    end(kFinger, p);
}

void press(int row, int col, const Advance& advance) {
    QVMosGuiBoard* b = board();
    if (!b) return;
    eng::Point p = targetPoint(b, row, col);
    begin(kFinger, p);
    // This hold is the only difference from a tap: 0.4 s passes the 0.35 s press delay, a tap's
    // 0.05 s does not.
    advance(kPressHold);
    end(kFinger, p);
}

void drag(int row1, int col1, int row2, int col2, const Advance& advance) {
    QVMosGuiBoard* b = board();
    if (!b) return;
    // Both ends are fixed in window pixels before the touch goes down, so a board that moves
    // during the drag does not bend the finger's path.
    eng::Point from = targetPoint(b, row1, col1), to = targetPoint(b, row2, col2);
    begin(kFinger, from);
    advance(kPressHold);
    // One step per cell at most, so the line grows cell by cell.
    slide(from, to, 32 * b->getScale(), advance);
    end(kFinger, to);
}

void swipe(int row1, int col1, int row2, int col2, const Advance& advance) {
    QVMosGuiBoard* b = board();
    if (!b) return;
    eng::Point from = targetPoint(b, row1, col1), to = targetPoint(b, row2, col2);
    begin(kFinger, from);
    // The first move follows the touch with no time in between; a hold here would turn the stream
    // into that of drag.
    slide(from, to, 32 * b->getScale(), advance);
    end(kFinger, to);
}

void pan(float dx, float dy, const Advance& advance) {
    QVMosGuiBoard* b = board();
    if (!b) return;
    eng::Size win = eng::Director::getInstance()->getWinSize();
    // Empty board when it shows: below the grid and left of it, where no
    // cell, clue or ruler lies; else the middle of the window.
    eng::Point from = windowOf(b, eng::Point(b->getCellsOrigin().x - 20, 10));
    // Only the start is tested, with a margin of 1 at the window's edges; a long pan may end
    // outside the window.
    if (from.x < 1 || from.y < 1 || from.x > win.width - 1 || from.y > win.height - 1)
        from = eng::Point(win.width / 2, win.height / 2);
    eng::Point to = from + eng::Point(dx, dy);
    begin(kFinger, from);
    slide(from, to, 10, advance);
    end(kFinger, to);
}

void pinch(float factor, const Advance& advance) {
    QVMosGuiBoard* b = board();
    if (!b) return;
    QVMosModelBoard* m = b->mosBoard();
    // The grid reaches right and down from this origin, with board y pointing up. Half a cell is
    // 16 units, so 10 columns and 10 rows put the middle at (160, -160) from it.
    const eng::Point& o = b->getCellsOrigin();
    eng::Point middle = windowOf(b, o + eng::Point(m->getColsCount() * 16.0f, -m->getRowsCount() * 16.0f));
    // The manager starts a pinch only once the fingers have moved 8 points
    // and counts the scale from there: the fingers travel those 8 too.
    const float start = 200;
    // Factor 2 ends at 200 * 2 + 8 = 408 and factor 0.5 at 100 - 8 = 92. Factors that pass
    // checkFactor keep this above 10 - 8 = 2, so the fingers never meet or cross.
    const float finish = start * factor + (factor >= 1 ? 8 : -8);
    const int steps = 20;
    auto at = [&](float d, int finger) { return middle + eng::Point(finger == kFinger ? -d / 2 : d / 2, 0); };
    begin(kFinger, at(start, kFinger));
    begin(kSecondFinger, at(start, kSecondFinger));
    for (int i = 1; i <= steps; ++i) {
        float d = start + (finish - start) * static_cast<float>(i) / steps;
        // Both fingers go into one move event. Sent one after the other, the first would shift the
        // point midway between them until the second caught up.
        int ids[2] = {kFinger, kSecondFinger};
        eng::Point a = at(d, kFinger), c = at(d, kSecondFinger);
        float xs[2] = {a.x, c.x}, ys[2] = {a.y, c.y};
        eng::Director::getInstance()->getTouchDispatcher()->handleTouchesMove(2, ids, xs, ys);
        advance(kStep);
    }
    end(kSecondFinger, at(finish, kSecondFinger));
    end(kFinger, at(finish, kFinger));
}

std::string viewText() {
    QVMosGuiBoard* b = board();
    if (!b) return "view none";
    char text[256];
    QVGenModelPosition* snap = b->getCursorSnapPosition();
    eng::RefPtr<QVGenModelPosition> cross = b->getCursorPositionAt(b->getRulersCrossPoint(), b->getGridPane());
    eng::Node* errors = b->getGridPane()->getChildByTag(kMosTagErrors);
    // A hidden error layer counts as 0, since the line reports what can be seen.
    size_t errorCount = errors && errors->isVisible() ? errors->getChildren().size() : 0;
    bool cursorShown = b->getCursor() && b->getCursor()->isVisible();
    eng::Node* cells = b->getGridPane()->getChildByTag(kMosTagCellBatch);
    eng::Point picture = cells ? cells->getPosition() : eng::Point();
    std::snprintf(text, sizeof text,
                  "view zoom %.4f at %.1f %.1f cursor %d,%d%s rulers %d,%d errors %zu cells at %.0f %.0f",
                  b->getScale(), b->getPositionX(), b->getPositionY(), snap ? snap->getRow() : 0,
                  snap ? snap->getCol() : 0, cursorShown ? " shown" : "", cross->getRow(), cross->getCol(),
                  errorCount, picture.x, picture.y);
    return text;
}

}  // namespace gestures
}  // namespace mosaro_driver
