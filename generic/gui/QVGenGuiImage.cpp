/*
 * Fills an image with a shape drawn by the shared renderer. Each initialiser asks for its shape
 * and at once calls takeHostPixels, which takes the buffer, puts its bytes back in order and hands
 * it to the base image. The two calls belong together: the renderer is shared, so another request
 * between them could replace the pixels.
 */
#include "generic/gui/QVGenGuiImage.h"

#include <utility>
#include <vector>

#include "generic/gui/HostBitmapRenderer.h"

void QVGenGuiImage::undoAlphaRotation(uint8_t* bytes, size_t length) {
    // The word is put together in full before any byte is written, because the result goes back
    // over its own source. Bytes 11 22 33 44 (hex) form 0x11443322 and are stored as 22 33 44 11,
    // so the first byte moves to the end. A length of 10 changes 8 bytes.
    for (size_t i = 0; i + 4 <= length; i += 4) {
        uint8_t* p = bytes + i;
        uint32_t word = (uint32_t(p[0]) << 24) | (uint32_t(p[3]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[1]);
        p[0] = uint8_t(word);
        p[1] = uint8_t(word >> 8);
        p[2] = uint8_t(word >> 16);
        p[3] = uint8_t(word >> 24);
    }
}

bool QVGenGuiImage::takeHostPixels() {
    HostBitmapRenderer* renderer = HostBitmapRenderer::getInstance();
    if (!renderer->hasPixelData()) return false;
    int32_t width = renderer->getWidth(), height = renderer->getHeight();
    std::vector<uint8_t> pixels = renderer->takePixelData();
    // Works in place on the local buffer, so it has to come before the move into initWithPixels.
    undoAlphaRotation(pixels.data(), pixels.size());
    return initWithPixels(std::move(pixels), width, height, true);
}

bool QVGenGuiImage::initWithCircle(float radius, int32_t width, int32_t height, const eng::Color4F& fill,
                                   const eng::Color4F& stroke, float strokeWidth) {
    // The pixels are looked for as soon as this call returns, so a delivery that came later would
    // not be picked up and the result would be false.
    HostBitmapRenderer::getInstance()->getBitmapFromJavaCircle(radius, width, height, fill, stroke, strokeWidth);
    return takeHostPixels();
}

bool QVGenGuiImage::initWithCircleGradient(float radius, int32_t width, int32_t height, const eng::Color4F& fill,
                                           const eng::Color4F& stroke, float strokeWidth) {
    HostBitmapRenderer::getInstance()->getBitmapFromJavaCircleGradient(radius, width, height, fill, stroke,
                                                                       strokeWidth);
    return takeHostPixels();
}

bool QVGenGuiImage::initWithRoundedRect(float cornerX, float cornerY, int32_t width, int32_t height,
                                        const eng::Color4F& fill, const eng::Color4F& stroke, float strokeWidth) {
    HostBitmapRenderer::getInstance()->getBitmapFromJavaRoundedRect(cornerX, cornerY, width, height, fill, stroke,
                                                                    strokeWidth);
    return takeHostPixels();
}

bool QVGenGuiImage::initWithX(float size, int32_t width, int32_t height, const eng::Color4F& color,
                              float lineWidth) {
    HostBitmapRenderer::getInstance()->getBitmapFromJavaX(size, width, height, color, lineWidth);
    return takeHostPixels();
}

bool QVGenGuiImage::initWithStar(int32_t width, int32_t height, const eng::Color4F& color) {
    HostBitmapRenderer::getInstance()->getBitmapFromJavaStar(width, height, color);
    return takeHostPixels();
}

// As in the other initialisers, the arguments go to the renderer unchecked and unscaled.
bool QVGenGuiImage::initWithLine(int32_t width, int32_t height, const eng::Point& from, const eng::Point& to,
                                 float lineWidth, const eng::Color4F& color) {
    HostBitmapRenderer::getInstance()->getBitmapFromJavaLine(width, height, from, to, lineWidth, color);
    return takeHostPixels();
}
