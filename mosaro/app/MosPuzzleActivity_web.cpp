// The browser host's exports of the game's puzzle screen class
// (MosPuzzleActivity), beside its JNI exports, and the page's questions on the
// board's geometry that its tests and its catalogue ask.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "generic/app/GenericApplication.h"
#include "generic/app/QVGenPuzzle.h"
#include "generic/app/QVRenderer.h"
#include "generic/model/QVGenModelPosition.h"
#include "mosaro/app/QVMosHostEntries.h"
#include "mosaro/gui/board/QVMosGuiBoard.h"
#include "mosaro/model/QVMosModelBoard.h"

#define MOS_ENTRY(ret, name) extern "C" EMSCRIPTEN_KEEPALIVE ret web_MosPuzzleActivity_##name

// Writes up to `capacity` colours (0xRRGGBB) to `out`; the count of the
// palette's entries, or -1 for no array.
MOS_ENTRY(int, nativeGetColors)(int32_t* out, int capacity) {
    auto colours = qvhost::nativeGetColors();
    if (!colours) return -1;
    int n = int(colours->size());
    for (int i = 0; i < n && i < capacity; ++i) out[i] = (*colours)[size_t(i)];
    return n;
}
MOS_ENTRY(int, nativeGetCurColor)() { return qvhost::nativeGetCurColor(); }
MOS_ENTRY(void, nativeSetCurColor)(int colour) { qvhost::nativeSetCurColor(colour); }
MOS_ENTRY(int, nativeGetPanesFreeze)() { return qvhost::nativeGetPanesFreeze(); }
MOS_ENTRY(void, nativeSetPanesFreeze)(int freeze) { qvhost::nativeSetPanesFreeze(freeze != 0); }
MOS_ENTRY(int, nativeGetRulersState)() { return qvhost::nativeGetRulersState(); }
MOS_ENTRY(void, nativeSetRulersState)(int state) { qvhost::nativeSetRulersState(state); }
MOS_ENTRY(int, nativeGetAlternateBarPinned)() { return qvhost::nativeGetAlternateBarPinned(); }
MOS_ENTRY(void, nativeSetAlternateBarPinned)(int pinned) { qvhost::nativeSetAlternateBarPinned(pinned != 0); }
// Writes the colour symbol of colour `id` as `side` x `side` coverage bytes to
// `out` when `capacity` holds them; the count of bytes, or 0 for no symbol.
MOS_ENTRY(int, nativeGetColorSymbol)(int id, int side, uint8_t* out, int capacity) {
    const std::vector<uint8_t> coverage = qvhost::nativeGetColorSymbol(id, side);
    if (coverage.empty() || !out || capacity < int(coverage.size())) return 0;
    std::copy(coverage.begin(), coverage.end(), out);
    return int(coverage.size());
}
// Mouse and keyboard play: points in the canvas's pixels, y down; a tool is 0
// (the blank), a colour, or -1 for the current colour.
MOS_ENTRY(float, nativeZoomAt)(float factor, float x, float y) { return qvhost::nativeZoomAt(factor, x, y); }
MOS_ENTRY(float, nativeZoomAtCursor)(float factor) { return qvhost::nativeZoomAtCursor(factor); }
MOS_ENTRY(void, nativeZoomToFit)() { qvhost::nativeZoomToFit(); }
MOS_ENTRY(int, nativeMoveCursor)(int rows, int cols) { return qvhost::nativeMoveCursor(rows, cols); }
MOS_ENTRY(int, nativeTapCursor)(int tool) { return qvhost::nativeTapCursor(tool); }
MOS_ENTRY(int, nativeStrokeBegin)(float x, float y, int tool) { return qvhost::nativeStrokeBegin(x, y, tool); }
MOS_ENTRY(void, nativeStrokeMove)(float x, float y) { qvhost::nativeStrokeMove(x, y); }
MOS_ENTRY(void, nativeStrokeEnd)() { qvhost::nativeStrokeEnd(); }
MOS_ENTRY(void, nativeSetHover)(int on, float x, float y) { qvhost::nativeSetHover(on != 0, x, y); }

namespace {
QVMosGuiBoard* boardLayer() {
    GenericApplication* app = QVRenderer::application();
    eng::Scene* scene = app ? app->getGuiBoardScene() : nullptr;
    auto* layer = scene ? scene->getChildOfType<QVMosGuiBoard>() : nullptr;
    return layer && layer->getIsGuiInitialized() && layer->getGridPane() ? layer : nullptr;
}
QVMosModelBoard* modelBoard() {
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    return puzzle ? dynamic_cast<QVMosModelBoard*>(puzzle->getBoard()) : nullptr;
}
}  // namespace

// The window pixels (y down, the frame's pixels) of the centre of a cell, or of
// a clue for a negative index, written to out[0], out[1]; 0 when there is no
// board on screen or no such cell.
extern "C" EMSCRIPTEN_KEEPALIVE int web_Board_centerOf(int row, int col, float* out) {
    QVMosGuiBoard* b = boardLayer();
    QVMosModelBoard* m = modelBoard();
    if (!b || !m) return 0;
    bool cell = m->getCellIndex(row, col) >= 0;
    if (!cell && !((row < 0 || col < 0) && m->hintIndex(row, col) >= 0)) return 0;
    eng::RefPtr<QVGenModelPosition> p = QVGenModelPosition::create(row, col);
    eng::Point centre = cell ? b->getCellCenterByPosition(p.get()) : b->getHintCenterByPosition(p.get());
    eng::Point ui = eng::Director::getInstance()->convertToUI(b->convertToWorldSpace(centre));
    out[0] = ui.x;
    out[1] = ui.y;
    return 1;
}

// The current value of a cell (-1 empty, 0 blank, a colour), or -2 for none.
extern "C" EMSCRIPTEN_KEEPALIVE int web_Board_cellValue(int row, int col) {
    QVMosModelBoard* m = modelBoard();
    int index = m ? m->getCellIndex(row, col) : -1;
    return index >= 0 ? m->getCellCurrent(index) : -2;
}

// The open board's rows and columns (0 without one).
extern "C" EMSCRIPTEN_KEEPALIVE int web_Board_rows() {
    QVMosModelBoard* m = modelBoard();
    return m ? m->getRowsCount() : 0;
}
extern "C" EMSCRIPTEN_KEEPALIVE int web_Board_cols() {
    QVMosModelBoard* m = modelBoard();
    return m ? m->getColsCount() : 0;
}
