// Texture builders: number and text strips, and shape textures from the
// host's bitmaps (drawn here by the driver's in-process host).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Value.h"
#include "engine/platform/HostBridge.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Text.h"
#include "generic/gui/HostBitmapRenderer.h"
#include "generic/gui/QVGenGuiImage.h"
#include "generic/gui/QVGenGuiUtils.h"
#include "tests/engine/render_support.h"
#include "tools/mosaro/host_bitmaps.h"

namespace {

using eng::Color4B;
using eng::Color4F;
using eng::Image;
using eng::RefPtr;
using eng::Texture2D;

constexpr const char* kBoardFont = "fonts/Arial Narrow Bold.ttf";

// The pixels of a texture, as a render texture sees them (row 0 = t = 0).
RefPtr<Image> pixelsOf(Texture2D* texture) {
    // The texture is drawn at its own size into a cleared target, so one texel lands on one pixel
    // and can be read back exactly.
    RefPtr<eng::RenderTexture> rt = eng::RenderTexture::create(texture->getPixelsWide(), texture->getPixelsHigh());
    if (!rt || !rt->beginWithClear(Color4F(0, 0, 0, 0))) return nullptr;
    eng::Rect whole(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
    eng::Quad q = rendertest::texturedQuad(whole, texture, Color4B(255, 255, 255, 255));
    // Only the positions are swapped, not the texture coordinates. This turns the quad upside
    // down, so that row 0 of the image read back is the row at t = 0.
    std::swap(q.tl.v, q.bl.v);  // keep texture rows in place
    std::swap(q.tr.v, q.br.v);
    // With blending disabled the texels replace the target, alpha included; white vertices leave
    // their colour unchanged.
    rt->getRenderer()->drawQuad(texture, q, eng::BlendFunc::disabled());
    rt->end();
    return rt->newImage();
}

// Bounding box of the pixels with any alpha in columns [x0, x1).
struct Box {
    // The start values lie beyond any real coordinate on the wrong side, so the first pixel found
    // sets all four. If none is found, maxX stays -1, which is what empty() tests. The maxima are
    // inclusive.
    int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
    bool empty() const { return maxX < 0; }
};
Box inkBox(const Image& img, int x0, int x1) {
    Box b;
    for (int y = 0; y < img.getHeight(); ++y)
        for (int x = x0; x < x1; ++x)
            if (img.pixelAt(x, y).a > 0) {
                b.minX = std::min(b.minX, x);
                b.maxX = std::max(b.maxX, x);
                b.minY = std::min(b.minY, y);
                b.maxY = std::max(b.maxY, y);
            }
    return b;
}

// Compares two column ranges exactly, alpha included. Widths are not checked, so the caller must
// keep both ranges inside their images.
bool sameColumns(const Image& a, int ax, const Image& b, int bx, int width) {
    if (a.getHeight() != b.getHeight()) return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < width; ++x)
            if (a.pixelAt(ax + x, y) != b.pixelAt(bx + x, y)) return false;
    return true;
}

// The order of the items matters: an item's index is the index of its cell in the strip.
eng::Array* values(std::initializer_list<eng::Ref*> items) {
    eng::Array* a = eng::Array::create();
    for (eng::Ref* r : items) a->addObject(r);
    return a;
}

class StripTest : public rendertest::GLTest {
protected:
    StripTest() : GLTest(128, 64) {}
    eng::String* font() { return eng::String::create(kBoardFont); }
};

TEST_F(StripTest, CellsAreWholePixelsWideAndOtherKindsLeaveTheirCellEmpty) {
    // The cell is rounded up to 21 x 31 before the strip is laid out, giving 3 * 21 = 63 pixels.
    // Rounding the total instead would give 61.5, so 62, and the later cells would start between
    // pixels.
    eng::Size cell(20.5f, 30.2f);
    Texture2D* strip =
        QVGenGuiUtils::textureForValues(values({eng::Integer::create(1), eng::Float::create(2.5f), eng::String::create("3")}),
                                        cell, font(), 22);
    ASSERT_TRUE(strip);
    EXPECT_EQ(63, strip->getPixelsWide());
    EXPECT_EQ(31, strip->getPixelsHigh());
    EXPECT_TRUE(strip->hasPremultipliedAlpha());
    EXPECT_EQ(eng::TextureFilter::Linear, strip->getFilter());
    // The reference strip differs only in the middle item, an integer in place of the float.
    // Columns 21 to 41 are that cell, so the other two cells must match pixel for pixel.
    Texture2D* full = QVGenGuiUtils::textureForValues(
        values({eng::Integer::create(1), eng::Integer::create(2), eng::Integer::create(3)}), cell, font(), 22);
    ASSERT_TRUE(full);
    RefPtr<Image> a = pixelsOf(strip), b = pixelsOf(full);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(inkBox(*a, 21, 42).empty());
    EXPECT_FALSE(inkBox(*b, 21, 42).empty());
    // The cells around the empty one are where they would be without it.
    EXPECT_TRUE(sameColumns(*a, 0, *b, 0, 21));
    EXPECT_TRUE(sameColumns(*a, 42, *b, 42, 21));
    // The registered image is the strip itself, for rebuilding.
    Image* registered = strip->getRegisteredImage();
    ASSERT_TRUE(registered);
    EXPECT_EQ(63, registered->getWidth());
    // The image kept on the CPU side must equal what the texture shows, or a rebuild from it would
    // change the picture.
    EXPECT_EQ(0, rendertest::maxChannelDiff(*registered, *a));
}

TEST_F(StripTest, RangeDrawsTheIntegersLikeTheValueStrip) {
    eng::Size cell(16, 24);
    // The arguments are a first value and a count, not a last value: 1 and 5 give 1 to 5 in 5 * 16
    // = 80 pixels, and -2 and 3 further down give -2, -1, 0 in 48.
    Texture2D* range = QVGenGuiUtils::textureForValuesRange(1, 5, cell, font(), 18);
    Texture2D* listed = QVGenGuiUtils::textureForValues(
        values({eng::Integer::create(1), eng::Integer::create(2), eng::Integer::create(3), eng::Integer::create(4),
                eng::Integer::create(5)}),
        cell, font(), 18);
    ASSERT_TRUE(range && listed);
    EXPECT_EQ(80, range->getPixelsWide());
    EXPECT_EQ(24, range->getPixelsHigh());
    RefPtr<Image> a = pixelsOf(range), b = pixelsOf(listed);
    EXPECT_EQ(0, rendertest::maxChannelDiff(*a, *b));
    // Two blank strips would also compare equal, so each cell is checked for ink as well.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(inkBox(*a, i * 16, i * 16 + 16).empty()) << i;
    // Negative numbers and a wide range keep to the same cell rule.
    Texture2D* negative = QVGenGuiUtils::textureForValuesRange(-2, 3, cell, font(), 18);
    ASSERT_TRUE(negative);
    EXPECT_EQ(48, negative->getPixelsWide());
}

TEST_F(StripTest, DefaultStyleIsWhiteAndCentredAndADefinitionIsHonoured) {
    eng::Size cell(40, 40);
    Texture2D* plain = QVGenGuiUtils::textureForValues(values({eng::String::create("8")}), cell, font(), 24);
    ASSERT_TRUE(plain);
    RefPtr<Image> img = pixelsOf(plain);
    Box box = inkBox(*img, 0, 40);
    ASSERT_FALSE(box.empty());
    // The left margin is minX and the right margin is 39 - maxX. They may differ a little because
    // a glyph's ink need not sit in the middle of its advance.
    EXPECT_NEAR(40 - 1 - box.maxX, box.minX, 2);  // centred horizontally
    EXPECT_NEAR(40 - 1 - box.maxY, box.minY, 3);  // and vertically
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            Color4B p = img->pixelAt(x, y);
            // Only fully opaque pixels are compared with white. Antialiased edge pixels have lower
            // alpha, and with premultiplied alpha their colour channels are lower too.
            if (p.a == 255) {
                EXPECT_EQ(Color4B(255, 255, 255, 255), p) << x << "," << y;
            }
        }

    // Alignment and fill colour come from the definition, but its size of 99 must lose to the 24
    // passed in. The equal ink heights below show this, as the unstyled strip was also drawn at
    // 24.
    eng::FontDefinition def;
    def.alignment = eng::TextHAlignment::Left;
    def.vertAlignment = eng::TextVAlignment::Top;
    def.fontFillColor = eng::Color3B(255, 0, 0);
    def.fontSize = 99;  // the caller's size wins
    Texture2D* styled = QVGenGuiUtils::textureForValues(values({eng::String::create("8")}), cell, font(), 24, &def);
    ASSERT_TRUE(styled);
    RefPtr<Image> s = pixelsOf(styled);
    Box sb = inkBox(*s, 0, 40);
    EXPECT_LT(sb.minX, box.minX);
    EXPECT_LT(sb.minY, box.minY);  // row 0 is the top of the text
    EXPECT_EQ(box.maxY - box.minY, sb.maxY - sb.minY);
    // One opaque pure red pixel is enough to show that the fill colour was used; edge pixels hold
    // partial values.
    bool sawRed = false;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (s->pixelAt(x, y) == Color4B(255, 0, 0, 255)) sawRed = true;
    EXPECT_TRUE(sawRed);
}

TEST_F(StripTest, NothingToDrawGivesNoStrip) {
    eng::Size cell(16, 16);
    EXPECT_EQ(nullptr, QVGenGuiUtils::textureForValues(nullptr, cell, font(), 12));
    EXPECT_EQ(nullptr, QVGenGuiUtils::textureForValues(eng::Array::create(), cell, font(), 12));
    EXPECT_EQ(nullptr, QVGenGuiUtils::textureForValuesRange(1, 0, cell, font(), 12));
    EXPECT_EQ(nullptr, QVGenGuiUtils::textureForValuesRange(1, -4, cell, font(), 12));
    EXPECT_EQ(nullptr, QVGenGuiUtils::textureForValuesRange(1, 3, eng::Size(0, 16), font(), 12));
    // NaN needs its own case because every ordered comparison with it is false, so a plain "width
    // <= 0" check would let it through.
    EXPECT_EQ(nullptr, QVGenGuiUtils::textureForValuesRange(1, 3, eng::Size(NAN, 16), font(), 12));
    // 3000 cells of 16 pixels would make a strip 48000 pixels wide. The request is refused as a
    // whole, not cut short.
    EXPECT_EQ(nullptr, QVGenGuiUtils::textureForValuesRange(1, 3000, eng::Size(16, 16), font(), 12));
}

TEST_F(StripTest, StripSurvivesAContextLoss) {
    Texture2D* strip = QVGenGuiUtils::textureForValuesRange(7, 3, eng::Size(12, 20), font(), 16);
    ASSERT_TRUE(strip);
    // The strip is autoreleased, so this reference must be taken before the pool is drained, or
    // the texture would be gone before the context loss is tried.
    RefPtr<Texture2D> kept = strip;
    RefPtr<Image> before = pixelsOf(kept);
    eng::AutoreleasePool::drain();  // the render texture goes; the texture stays with its holder
    loseContext();
    RefPtr<Image> after = pixelsOf(kept);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(0, rendertest::maxChannelDiff(*before, *after));
}

TEST_F(StripTest, GoldenNumberStrip) {
    // Five cells of 24 x 32 make 120 x 32, the size of the quad below. The strip is drawn one to
    // one, so linear filtering does not blur the golden image.
    Texture2D* strip = QVGenGuiUtils::textureForValuesRange(1, 5, eng::Size(24, 32), font(), 26);
    ASSERT_TRUE(strip);
    beginFrame(Color4F(0.2f, 0.3f, 0.4f, 1));
    r().drawQuad(strip, rendertest::texturedQuad(eng::Rect(4, 16, 120, 32), strip, Color4B(255, 255, 255, 255)),
                 strip->defaultBlendFunc());
    EXPECT_TRUE(rendertest::matchesGolden(endFrame(), "number_strip"));
}

// --- shapes drawn by the host -----------------------------------------------------

class ShapeTextureTest : public rendertest::GLTest {
protected:
    // The host methods are registered before the bridge is set, so the builders find them from
    // their first call. The base class goes first because it prepares the GL side that textures
    // need.
    void SetUp() override {
        GLTest::SetUp();
        mosaro_driver::registerHostBitmaps(host_);
        eng::setHostBridge(&host_);
    }
    // The bridge is detached while host_ still exists. The renderer is a singleton, so pixel data
    // left in it would otherwise carry over into the next test.
    void TearDown() override {
        eng::setHostBridge(nullptr);
        HostBitmapRenderer::getInstance()->clear();
        GLTest::TearDown();
    }
    eng::InProcessHost host_;
};

TEST(ShapeImage, UndoingTheRotationGivesTheHostBytesBack) {
    // Twelve bytes are three pixels of four bytes, with unlike values inside each pixel so that a
    // wrong byte order shows.
    std::vector<uint8_t> host{0x11, 0x22, 0x33, 0x44, 0xFF, 0x00, 0x80, 0x7F, 0, 0, 0, 255};
    std::vector<uint8_t> bytes = host;
    HostBitmapRenderer::rotatePixelWords(bytes.data(), bytes.size());
    // Guards against both steps doing nothing, in which case the final comparison would pass as
    // well.
    EXPECT_NE(host, bytes);
    QVGenGuiImage::undoAlphaRotation(bytes.data(), bytes.size());
    EXPECT_EQ(host, bytes);
}

TEST_F(ShapeTextureTest, CircleTextureHoldsTheHostPixelsAsRGBA) {
    // Pure red and pure blue make an exchange of the two channels visible in the pixel checks
    // below.
    Color4F fill(1, 0, 0, 1), stroke(0, 0, 1, 1);
    Texture2D* tex = QVGenGuiUtils::textureCircleInRect(20.7f, 22.2f, 9, fill, stroke, 2);
    // Sizes are cut down here, 20.7 x 22.2 to 20 x 22, unlike the strip cells, which are rounded
    // up.
    ASSERT_TRUE(tex);
    EXPECT_EQ(20, tex->getPixelsWide());
    EXPECT_EQ(22, tex->getPixelsHigh());
    EXPECT_TRUE(tex->hasPremultipliedAlpha());
    Image* img = tex->getRegisteredImage();
    ASSERT_TRUE(img);
    EXPECT_TRUE(img->isPremultipliedAlpha());
    // The pixel at (10, 11) is at the middle, in the fill. (10, 3) is 8 rows from it, close to the
    // radius of 9, and the corner (0, 0) is about 15 away, outside the circle.
    EXPECT_EQ(Color4B(255, 0, 0, 255), img->pixelAt(10, 11));
    EXPECT_EQ(Color4B(0, 0, 255, 255), img->pixelAt(10, 3));  // in the stroke band
    EXPECT_EQ(0, img->pixelAt(0, 0).a);
    EXPECT_FALSE(HostBitmapRenderer::getInstance()->hasPixelData());  // the image took the buffer
    EXPECT_EQ(1u, img->getReferenceCount()) << "only the texture keeps the image";
}

TEST_F(ShapeTextureTest, EveryShapeBuilderMakesATextureOfItsSize) {
    Color4F c(0.2f, 0.6f, 0.4f, 1), s(1, 1, 1, 1);
    // All six textures are built before the loop starts, so one builder's result must not be
    // disturbed by the next call, although they share one renderer. The fractional width 18.9
    // again becomes 18.
    struct Case {
        const char* name;
        Texture2D* tex;
        int w, h;
    } cases[] = {
        {"circle", QVGenGuiUtils::textureCircleInRect(16, 16, 7, c, s, 1), 16, 16},
        {"gradient", QVGenGuiUtils::textureCircleGradientInRect(18.9f, 12, 5, c, s, 1), 18, 12},
        {"rounded", QVGenGuiUtils::textureRoundedRect(30, 20, 5, 5, c, s, 2), 30, 20},
        {"x", QVGenGuiUtils::textureXInRect(14, 14, 10, c, 2), 14, 14},
        {"star", QVGenGuiUtils::textureStarInRect(21, 21, c), 21, 21},
        {"line", QVGenGuiUtils::textureLineInRect(eng::Size(25, 9), {1, 1}, {24, 8}, 2, c), 25, 9},
    };
    for (const auto& k : cases) {
        ASSERT_TRUE(k.tex) << k.name;
        EXPECT_EQ(k.w, k.tex->getPixelsWide()) << k.name;
        EXPECT_EQ(k.h, k.tex->getPixelsHigh()) << k.name;
        EXPECT_TRUE(k.tex->getRegisteredImage()) << k.name;
        // The single reference belongs to the autorelease pool, so a caller that wants to keep the
        // texture must retain it before the pool is drained.
        EXPECT_EQ(1u, k.tex->getReferenceCount()) << k.name << " is autoreleased";
    }
}

TEST_F(ShapeTextureTest, NoHostDrawingGivesNoTextureAndLeavesNothingBehind) {
    // Taken before the failing calls and compared at the end, so a texture created and then
    // abandoned on a failure path would be noticed.
    size_t textures = Texture2D::liveCount();
    Color4F c(1, 1, 1, 1);
    // A host method is identified by class, name and signature together, so this string has to
    // match the registered one. Only the circle drawing is removed; the host itself stays in
    // place.
    host_.unregisterMethod(HostBitmapRenderer::HOST_CLASS, "createCircleBitmapFillStroke", "(FIIFFFFFFFFF)V");
    EXPECT_EQ(nullptr, QVGenGuiUtils::textureCircleInRect(16, 16, 7, c, c, 1));
    eng::setHostBridge(nullptr);  // no host class at all
    EXPECT_EQ(nullptr, QVGenGuiUtils::textureStarInRect(16, 16, c));
    // The host must be back before the size cases, or they would return null for want of a host
    // and say nothing about sizes.
    eng::setHostBridge(&host_);
    // A size the host refuses to draw.
    EXPECT_EQ(nullptr, QVGenGuiUtils::textureXInRect(0, 16, 4, c, 1));
    EXPECT_EQ(nullptr, QVGenGuiUtils::textureLineInRect(eng::Size(NAN, 5), {}, {}, 1, c));
    EXPECT_EQ(textures, Texture2D::liveCount());
}

TEST_F(ShapeTextureTest, CircleSurvivesAContextLoss) {
    RefPtr<Texture2D> tex = QVGenGuiUtils::textureCircleInRect(24, 24, 11, Color4F(0, 1, 0, 1), Color4F(1, 1, 0, 1), 3);
    ASSERT_TRUE(tex);
    // The reference pixels have to be read while the first context is alive. After the loss the
    // texture must show the same content again without the circle being requested a second time.
    RefPtr<Image> before = pixelsOf(tex);
    loseContext();
    RefPtr<Image> after = pixelsOf(tex);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(0, rendertest::maxChannelDiff(*before, *after));
}

TEST_F(ShapeTextureTest, GoldenHostDrawnCircle) {
    // The stroke has alpha 0.8, so the background shows through the ring and the golden image also
    // covers blending of premultiplied pixels. The 48 x 48 quad matches the texture size, so
    // nothing is scaled.
    Texture2D* tex = QVGenGuiUtils::textureCircleInRect(48, 48, 22, Color4F(0.85f, 0.3f, 0.2f, 1),
                                                        Color4F(1, 1, 1, 0.8f), 4);
    ASSERT_TRUE(tex);
    beginFrame(Color4F(0.1f, 0.1f, 0.15f, 1));
    r().drawQuad(tex, rendertest::texturedQuad(eng::Rect(8, 8, 48, 48), tex, Color4B(255, 255, 255, 255)),
                 tex->defaultBlendFunc());
    EXPECT_TRUE(rendertest::matchesGolden(endFrame(), "host_circle"));
}

}  // namespace
