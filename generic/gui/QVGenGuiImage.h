// An image filled with pixels the host drew: each init asks the shared
// HostBitmapRenderer for one shape and, when the host delivered, takes its
// pixel buffer (premultiplied RGBA, 8 bits per component) and undoes the
// alpha rotation the renderer applied on delivery.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Image.h"

class QVGenGuiImage : public eng::Image {
public:
    // Each returns true when the host delivered pixels and the image holds
    // them; false (the image left empty) otherwise.
    bool initWithCircle(float radius, int32_t width, int32_t height, const eng::Color4F& fill,
                        const eng::Color4F& stroke, float strokeWidth);
    bool initWithCircleGradient(float radius, int32_t width, int32_t height, const eng::Color4F& fill,
                                const eng::Color4F& stroke, float strokeWidth);
    bool initWithRoundedRect(float cornerX, float cornerY, int32_t width, int32_t height, const eng::Color4F& fill,
                             const eng::Color4F& stroke, float strokeWidth);
    bool initWithX(float size, int32_t width, int32_t height, const eng::Color4F& color, float lineWidth);
    bool initWithStar(int32_t width, int32_t height, const eng::Color4F& color);
    bool initWithLine(int32_t width, int32_t height, const eng::Point& from, const eng::Point& to, float lineWidth,
                      const eng::Color4F& color);

    // The byte swap that undoes HostBitmapRenderer::swapAlpha: the bytes
    // (b0, b1, b2, b3) of each little-endian word become the word
    // b0 << 24 | b3 << 16 | b2 << 8 | b1. A trailing part shorter than a word
    // is left alone.
    static void undoAlphaRotation(uint8_t* bytes, size_t length);

private:
    // Takes what the renderer holds, if anything.
    bool takeHostPixels();
};
