// The shape bitmaps of the driver's in-process host: the six drawing methods
// of GenNativeBitmap, drawn here with anti-aliased fill and stroke and handed
// to the core through the same delivery as a Java host's
// (HostBitmapRenderer::initHostBitmap, what nativeInitHostBitmap calls).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/HostBridge.h"

namespace mosaro_driver {

// Registers the six drawing methods with `host` (replacing what was there).
void registerHostBitmaps(eng::InProcessHost& host);

// One shape as the host methods draw it: premultiplied RGBA, first row at the
// top, width * height * 4 bytes. Empty for a size that is not positive or is
// above 4096 on a side. Colours are (alpha, red, green, blue) from 0 to 1.
struct HostColor {
    float a = 0, r = 0, g = 0, b = 0;
};
std::vector<uint8_t> drawCircle(int32_t width, int32_t height, float radius, HostColor fill, HostColor stroke,
                                float strokeWidth, bool gradient);
std::vector<uint8_t> drawRoundedRect(int32_t width, int32_t height, float cornerX, float cornerY, HostColor fill,
                                     HostColor stroke, float strokeWidth);
std::vector<uint8_t> drawX(int32_t width, int32_t height, float size, HostColor color, float lineWidth);
std::vector<uint8_t> drawStar(int32_t width, int32_t height, HostColor color);
std::vector<uint8_t> drawLine(int32_t width, int32_t height, float x1, float y1, float x2, float y2, float lineWidth,
                              HostColor color);

}  // namespace mosaro_driver
