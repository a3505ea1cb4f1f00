/*
 * Sends drawing requests to the host and holds the one bitmap that comes back. Each drawing method
 * packs its arguments in the order of its signature string and goes through draw, during whose
 * host call initHostBitmap receives the pixels. The caller then reads the size and takes the
 * pixels before it asks for another shape, since the next request discards whatever was not taken.
 */
#include "generic/gui/HostBitmapRenderer.h"

#include "generic/model/QVGenEnvironment.h"

namespace {

using eng::HostValue;

// Alpha first, the order the host's drawing methods take.
void pushColor(eng::HostArgs& args, const eng::Color4F& c) {
    args.push_back(HostValue::ofFloat(c.a));
    args.push_back(HostValue::ofFloat(c.r));
    args.push_back(HostValue::ofFloat(c.g));
    args.push_back(HostValue::ofFloat(c.b));
}

// Put together byte by byte, so the result depends neither on the processor's byte order nor on
// alignment: the bytes 11 22 33 44 (hex) give 0x44332211.
uint32_t loadWord(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void storeWord(uint8_t* p, uint32_t w) {
    p[0] = uint8_t(w);
    p[1] = uint8_t(w >> 8);
    p[2] = uint8_t(w >> 16);
    p[3] = uint8_t(w >> 24);
}

}  // namespace

int32_t hostBitmapSide(float value) {
    if (!(value > 0)) return 0;  // also NaN
    // Compared before the cast, as converting a float outside the integer's range is undefined.
    // 8192.5 gives 8193, while 0.9 is cut to 0; initHostBitmap refuses both sizes.
    if (value > float(HostBitmapRenderer::kMaxSide)) return HostBitmapRenderer::kMaxSide + 1;
    return int32_t(value);
}

HostBitmapRenderer* HostBitmapRenderer::getInstance() {
    static HostBitmapRenderer instance;
    return &instance;
}

// With red in the lowest byte, 0xAABBGGRR becomes 0xBBGGRRAA. Stored low byte first again, the
// bytes R, G, B, A have become A, R, G, B.
uint32_t HostBitmapRenderer::swapAlpha(uint32_t word) { return (word << 8) | (word >> 24); }

void HostBitmapRenderer::rotatePixelWords(uint8_t* bytes, size_t length) {
    // The bound is a sum because `length - 4` would wrap around for a length below 4.
    for (size_t i = 0; i + 4 <= length; i += 4) storeWord(bytes + i, swapAlpha(loadWord(bytes + i)));
}

void HostBitmapRenderer::initHostBitmap(int32_t width, int32_t height, const uint8_t* bytes, size_t length) {
    clear();
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        QV_LOGE("HostBitmapRenderer::initHostBitmap: bitmap size %d x %d refused", width, height);
        return;
    }
    // Both sides are at most 8192 here, so the product is at most 268435456 and cannot overflow
    // even a 32-bit size_t.
    size_t expected = size_t(width) * size_t(height) * 4;
    if (!bytes || length != expected) {
        QV_LOGE("HostBitmapRenderer::initHostBitmap: %zu bytes for a %d x %d bitmap, %zu expected", bytes ? length : 0,
                width, height, expected);
        return;
    }
    // The rotation works on a copy, so the caller's bytes stay as they are, and the members are
    // set only once the copy is complete.
    std::vector<uint8_t> pixels(bytes, bytes + length);
    rotatePixelWords(pixels.data(), pixels.size());
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
}

std::vector<uint8_t> HostBitmapRenderer::takePixelData() {
    std::vector<uint8_t> out;
    // The swap leaves width_ and height_ as they were, so the size can still be read after the
    // pixels are taken; hasPixelData goes by the pixels alone.
    out.swap(pixels_);
    return out;
}

void HostBitmapRenderer::clear() {
    pixels_.clear();
    // clear() on a vector keeps its capacity, which can be large for a bitmap, so the memory is
    // asked back separately.
    pixels_.shrink_to_fit();
    width_ = 0;
    height_ = 0;
}

bool HostBitmapRenderer::draw(const char* name, const char* signature, const eng::HostArgs& args) {
    // Has to come before the call: the host delivers from inside it, and clearing after a success
    // would throw the new pixels away.
    clear();
    bool called = eng::callHostStatic(HOST_CLASS, name, signature, args, nullptr);
    if (!called) clear();
    // True even when initHostBitmap refused the delivery or none came, so a caller also has to
    // look at hasPixelData.
    return called;
}

namespace {
// The arguments both circle methods take: radius, width, height, fill and
// stroke (alpha first), stroke width.
eng::HostArgs circleArgs(float radius, int32_t width, int32_t height, const eng::Color4F& fill,
                         const eng::Color4F& stroke, float strokeWidth) {
    // After FII the signature has nine F: four for the fill, four for the stroke and one for the
    // stroke width. Types, count and order here must agree with that string.
    eng::HostArgs args{HostValue::ofFloat(radius), HostValue::ofInt(width), HostValue::ofInt(height)};
    pushColor(args, fill);
    pushColor(args, stroke);
    args.push_back(HostValue::ofFloat(strokeWidth));
    return args;
}
}  // namespace

bool HostBitmapRenderer::getBitmapFromJavaCircle(float radius, int32_t width, int32_t height,
                                                 const eng::Color4F& fill, const eng::Color4F& stroke,
                                                 float strokeWidth) {
    return draw("createCircleBitmapFillStroke", "(FIIFFFFFFFFF)V",
                circleArgs(radius, width, height, fill, stroke, strokeWidth));
}

bool HostBitmapRenderer::getBitmapFromJavaCircleGradient(float radius, int32_t width, int32_t height,
                                                         const eng::Color4F& fill, const eng::Color4F& stroke,
                                                         float strokeWidth) {
    return draw("createCircleBitmapGradient", "(FIIFFFFFFFFF)V",
                circleArgs(radius, width, height, fill, stroke, strokeWidth));
}

bool HostBitmapRenderer::getBitmapFromJavaRoundedRect(float cornerX, float cornerY, int32_t width, int32_t height,
                                                      const eng::Color4F& fill, const eng::Color4F& stroke,
                                                      float strokeWidth) {
    eng::HostArgs args{HostValue::ofFloat(cornerX), HostValue::ofFloat(cornerY), HostValue::ofInt(width),
                       HostValue::ofInt(height)};
    pushColor(args, fill);
    pushColor(args, stroke);
    args.push_back(HostValue::ofFloat(strokeWidth));
    return draw("createRoundedRectBitmapFillStroke", "(FFIIFFFFFFFFF)V", args);
}

bool HostBitmapRenderer::getBitmapFromJavaX(float size, int32_t width, int32_t height, const eng::Color4F& color,
                                            float lineWidth) {
    eng::HostArgs args{HostValue::ofFloat(size), HostValue::ofInt(width), HostValue::ofInt(height)};
    pushColor(args, color);
    args.push_back(HostValue::ofFloat(lineWidth));
    return draw("createXBitmapStroke", "(FIIFFFFF)V", args);
}

bool HostBitmapRenderer::getBitmapFromJavaStar(int32_t width, int32_t height, const eng::Color4F& color) {
    eng::HostArgs args{HostValue::ofInt(width), HostValue::ofInt(height)};
    pushColor(args, color);
    return draw("createStarBitmapFillStroke", "(IIFFFF)V", args);
}

bool HostBitmapRenderer::getBitmapFromJavaLine(int32_t width, int32_t height, const eng::Point& from,
                                               const eng::Point& to, float lineWidth, const eng::Color4F& color) {
    // Here the line width precedes the colour, unlike in the other shapes: the nine F are four
    // coordinates, the width and four colour parts.
    eng::HostArgs args{HostValue::ofInt(width),   HostValue::ofInt(height),  HostValue::ofFloat(from.x),
                       HostValue::ofFloat(from.y), HostValue::ofFloat(to.x),  HostValue::ofFloat(to.y),
                       HostValue::ofFloat(lineWidth)};
    pushColor(args, color);
    return draw("createLineBitmapStroke", "(IIFFFFFFFFF)V", args);
}
