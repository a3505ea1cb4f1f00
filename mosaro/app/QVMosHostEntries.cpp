/*
 * Carries out the host's requests on the open puzzle by two routes: the palette and the current
 * colour go through the puzzle's data and board model, while panes, rulers, zoom, cursor, strokes
 * and hover go to the board layer in the scene. These calls look their target up afresh and keep
 * no pointer between calls, so a board that is replaced or closed leaves nothing stale here. The
 * colour symbol query checks only its arguments and skips the lookup.
 */
#include "mosaro/app/QVMosHostEntries.h"

#include <algorithm>

#include "engine/scene/Layer.h"
#include "generic/app/QVGenPuzzle.h"
#include "generic/format/QVGenFormatColor.h"
#include "generic/format/QVGenFormatPalette.h"
#include "mosaro/format/QVMosFormatData.h"
#include "mosaro/gui/QVMosColorSymbols.h"
#include "mosaro/gui/board/QVMosGuiBoard.h"
#include "mosaro/model/QVMosModelBoard.h"

namespace qvhost {

namespace {

// Gives null when the guard fails, when the puzzle has no board (a dynamic_cast of null is null)
// and when the board is of another type, so callers need a single test.
QVMosModelBoard* guardedGameBoard() {
    QVGenPuzzle* puzzle = guardedPuzzle();
    return puzzle ? dynamic_cast<QVMosModelBoard*>(puzzle->getBoard()) : nullptr;
}

// The game's board layer in the board scene when the guard holds, else null.
QVMosGuiBoard* guardedGameBoardLayer() {
    eng::Scene* scene = guardedBoardScene();
    // The layer is found through the scene and the model through the puzzle, so one being there
    // does not prove that the other is.
    return scene ? scene->getChildOfType<QVMosGuiBoard>() : nullptr;
}

}  // namespace

std::optional<std::vector<int32_t>> nativeGetColors() {
    QVGenPuzzle* puzzle = guardedPuzzle();
    if (!puzzle) return std::nullopt;
    auto* data = dynamic_cast<QVMosFormatData*>(puzzle->getData());
    QVGenFormatPalette* palette = data ? data->getPalette() : nullptr;
    if (!palette) return std::nullopt;
    // A palette read from a file is bounded by the reader; a negative size
    // (never read) gives an empty array.
    int size = std::max(0, palette->getSize());
    // Sized for the whole palette and zero-filled, so entries past the tenth and missing ones stay
    // 0: a palette of 12 gives 12 elements, of which the loop visits indexes 0 to 9.
    std::vector<int32_t> colours(static_cast<size_t>(size), 0);
    eng::Array* entries = palette->getColors();
    for (int i = 0; i < std::min(size, 10); ++i) {
        auto* colour = entries ? entries->objectAt<QVGenFormatColor>(static_cast<size_t>(i)) : nullptr;
        if (colour) colours[static_cast<size_t>(i)] = static_cast<int32_t>(colour->getRgb());
    }
    return colours;
}
int32_t nativeGetCurColor() {
    QVMosModelBoard* b = guardedGameBoard();
    return b ? b->getCurColor() : 1;
}
void nativeSetCurColor(int32_t colour) {
    if (QVMosModelBoard* b = guardedGameBoard()) b->setCurColor(colour);
}

bool nativeGetPanesFreeze() {
    QVMosGuiBoard* layer = guardedGameBoardLayer();
    return layer ? layer->getPanesFreeze() : false;
}
void nativeSetPanesFreeze(bool freeze) {
    if (QVMosGuiBoard* layer = guardedGameBoardLayer()) layer->setPanesFreeze(freeze);
}
int32_t nativeGetRulersState() {
    QVMosGuiBoard* layer = guardedGameBoardLayer();
    return layer ? layer->getRulersState() : kMosRulersFollow;
}
// The rulers have three states (off, shown, locked); a host's other numbers
// are brought to the nearest, so gui.xml never holds a state that means nothing.
void nativeSetRulersState(int32_t state) {
    if (QVMosGuiBoard* layer = guardedGameBoardLayer())
        layer->setRulersState(std::clamp<int32_t>(state, kMosRulersOff, kMosRulersLocked));
}
bool nativeGetAlternateBarPinned() {
    QVMosGuiBoard* layer = guardedGameBoardLayer();
    return layer ? layer->getAlternateBarPinned() : true;
}
void nativeSetAlternateBarPinned(bool pinned) {
    if (QVMosGuiBoard* layer = guardedGameBoardLayer()) layer->setAlternateBarPinned(pinned);
}

float nativeZoomAt(float factor, float x, float y) {
    QVMosGuiBoard* layer = guardedGameBoardLayer();
    return layer ? layer->zoomAtWindowPoint(factor, eng::Point(x, y)) : 0;
}
float nativeZoomAtCursor(float factor) {
    QVMosGuiBoard* layer = guardedGameBoardLayer();
    return layer ? layer->zoomAtCursor(factor) : 0;
}
void nativeZoomToFit() {
    if (QVMosGuiBoard* layer = guardedGameBoardLayer()) layer->zoomToFit();
}
bool nativeMoveCursor(int32_t rows, int32_t cols) {
    QVMosGuiBoard* layer = guardedGameBoardLayer();
    // The layer is tested first, so without one the call is never made. A false result therefore
    // does not tell a missing board from a cursor that stayed put.
    return layer && layer->moveCursorBy(rows, cols);
}
bool nativeTapCursor(int32_t tool) {
    QVMosGuiBoard* layer = guardedGameBoardLayer();
    return layer && layer->tapAtCursor(tool);
}
bool nativeStrokeBegin(float x, float y, int32_t tool) {
    QVMosGuiBoard* layer = guardedGameBoardLayer();
    return layer && layer->beginStroke(eng::Point(x, y), tool);
}
void nativeStrokeMove(float x, float y) {
    // Goes to whichever layer is there now, not to one remembered from the stroke's beginning; if
    // the board has gone meanwhile, the remaining moves and the end are dropped.
    if (QVMosGuiBoard* layer = guardedGameBoardLayer()) layer->moveStroke(eng::Point(x, y));
}
void nativeStrokeEnd() {
    if (QVMosGuiBoard* layer = guardedGameBoardLayer()) layer->endStroke();
}
void nativeSetHover(bool on, float x, float y) {
    if (QVMosGuiBoard* layer = guardedGameBoardLayer()) layer->setHover(on, eng::Point(x, y));
}

std::vector<uint8_t> nativeGetColorSymbol(int32_t id, int32_t side) {
    // Checked before any work is done: id 0, the blank, has no symbol, and the cap on side keeps a
    // result of side x side bytes to 256 x 256 = 65,536.
    if (id < 1 || id > QVMosColorSymbols::kMaxSymbol || side < 1 || side > 256) return {};
    return QVMosColorSymbols::coverage(id, side);
}

}  // namespace qvhost
