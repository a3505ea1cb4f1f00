// The bridge to the host's bitmap drawing. Shape textures (circles, rounded
// rectangles, crosses, stars, lines) are drawn by the host into a bitmap: the
// core calls one static drawing method of the host class GenNativeBitmap, and
// the host, before that method returns, hands the pixels back through
// nativeInitHostBitmap (four bytes per pixel, red, green, blue, alpha,
// premultiplied, first row at the top).
//
// One process-wide renderer, made on first use. It keeps the last delivery
// (width, height, pixel words with the alpha rotation of swapAlpha applied)
// until an image takes it (QVGenGuiImage, which undoes the rotation). A
// delivery that no drawing call asked for never reaches an image: the pending
// pixels are dropped before every drawing call and after a failed one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/platform/HostBridge.h"

class HostBitmapRenderer {
public:
    static constexpr const char* HOST_CLASS = "com/vevadezuvozez/generic/GenNativeBitmap";
    // Largest side of a delivered bitmap; bigger deliveries are refused.
    static constexpr int32_t kMaxSide = 8192;

    static HostBitmapRenderer* getInstance();

    // Each calls one host drawing method (names and signatures below) with
    // the arguments in the host's order, colours alpha first. True when the
    // host method was found and returned normally; the pixels, when the host
    // delivered any, are then held here.
    // "createCircleBitmapFillStroke" "(FIIFFFFFFFFF)V"
    bool getBitmapFromJavaCircle(float radius, int32_t width, int32_t height, const eng::Color4F& fill,
                                 const eng::Color4F& stroke, float strokeWidth);
    // "createCircleBitmapGradient" "(FIIFFFFFFFFF)V"
    bool getBitmapFromJavaCircleGradient(float radius, int32_t width, int32_t height, const eng::Color4F& fill,
                                         const eng::Color4F& stroke, float strokeWidth);
    // "createRoundedRectBitmapFillStroke" "(FFIIFFFFFFFFF)V"
    bool getBitmapFromJavaRoundedRect(float cornerX, float cornerY, int32_t width, int32_t height,
                                      const eng::Color4F& fill, const eng::Color4F& stroke, float strokeWidth);
    // "createXBitmapStroke" "(FIIFFFFF)V"
    bool getBitmapFromJavaX(float size, int32_t width, int32_t height, const eng::Color4F& color, float lineWidth);
    // "createStarBitmapFillStroke" "(IIFFFF)V"
    bool getBitmapFromJavaStar(int32_t width, int32_t height, const eng::Color4F& color);
    // "createLineBitmapStroke" "(IIFFFFFFFFF)V"
    bool getBitmapFromJavaLine(int32_t width, int32_t height, const eng::Point& from, const eng::Point& to,
                               float lineWidth, const eng::Color4F& color);

    // The word rotated left by 8 bits: the top byte becomes the bottom byte.
    static uint32_t swapAlpha(uint32_t word);
    // Replaces every pixel word of `bytes` (read little-endian) by swapAlpha
    // of it. A trailing part shorter than a word is left alone.
    static void rotatePixelWords(uint8_t* bytes, size_t length);

    // The delivery of the host's pixels (nativeInitHostBitmap). Keeps a copy
    // of `bytes` with every word rotated. A delivery whose size is not
    // positive, is larger than kMaxSide on a side, or whose byte count is not
    // width * height * 4 is refused with an error in the log and leaves
    // nothing held.
    void initHostBitmap(int32_t width, int32_t height, const uint8_t* bytes, size_t length);

    bool hasPixelData() const { return !pixels_.empty(); }
    int32_t getWidth() const { return width_; }
    int32_t getHeight() const { return height_; }
    // The held pixels (rotated words), handed over to the caller; nothing is
    // held afterwards.
    std::vector<uint8_t> takePixelData();
    // Drops what is held.
    void clear();

private:
    HostBitmapRenderer() = default;
    // Drops what is held, calls the host method and keeps a delivery only
    // when the call succeeded.
    bool draw(const char* name, const char* signature, const eng::HostArgs& args);

    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<uint8_t> pixels_;
};

// Whole pixels from a float size, cut toward zero; 0 for NaN and for values
// below 0, kMaxSide + 1 for values above it (so that the host is never asked
// for an absurd bitmap and the delivery is refused).
int32_t hostBitmapSide(float value);
