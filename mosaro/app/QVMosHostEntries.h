// The entry points of the game's host class MosPuzzleActivity as plain C++
// functions, beside the generic ones of generic/app/QVHostEntries.h. The JNI
// exports (mosaro/MosPuzzleActivity_jni.cpp) convert their arguments and call
// these; a C++ host calls them directly.
//
// Like the generic entries they act only when the guard holds (the main
// puzzle is the one the host last named); otherwise queries give the fixed
// defaults noted below and commands do nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "generic/app/QVHostEntries.h"

namespace qvhost {

// --- com/vevadezuvozez/mosaro/MosPuzzleActivity ---
// The palette's colours as 0xRRGGBB, one per palette entry; only the first
// ten are filled, the rest are 0. No array (nullopt) when the guard fails or
// the puzzle has no palette.
std::optional<std::vector<int32_t>> nativeGetColors();
int32_t nativeGetCurColor();              // 1
void nativeSetCurColor(int32_t colour);
bool nativeGetPanesFreeze();              // false
void nativeSetPanesFreeze(bool freeze);
int32_t nativeGetRulersState();           // 1
void nativeSetRulersState(int32_t state);
bool nativeGetAlternateBarPinned();       // true
void nativeSetAlternateBarPinned(bool pinned);
// The colour symbol of palette colour `id` (1..255) as `side` x `side`
// coverage bytes (0..255, first row at the top), for the host's palette to
// draw as the board does; empty for an id or side (1..256) outside those.
// Needs no open puzzle.
std::vector<uint8_t> nativeGetColorSymbol(int32_t id, int32_t side);

// Mouse and keyboard play. Points are the host surface's pixels, y down, as
// touches are; a tool is a cell value to paint with (0 the blank, 1.. a
// colour) or -1 for the current colour. None of these makes a touch, so
// none can turn into a tap or a paint line elsewhere.
// Zoom by the factor about a point (a wheel notch), or about the cursor;
// the new zoom (0 when the guard fails). Never below the initial zoom.
float nativeZoomAt(float factor, float x, float y);
float nativeZoomAtCursor(float factor);
void nativeZoomToFit();                            // the zoom the board opens with
bool nativeMoveCursor(int32_t rows, int32_t cols);  // false: nothing moved
bool nativeTapCursor(int32_t tool);                 // a tap at the cursor; false: nothing applied
// A paint line held at a point (a mouse button held): one undo step.
bool nativeStrokeBegin(float x, float y, int32_t tool);  // false: no cell there
void nativeStrokeMove(float x, float y);
void nativeStrokeEnd();
// The row and column under the point are shown in a light band; off hides it.
void nativeSetHover(bool on, float x, float y);

}  // namespace qvhost
