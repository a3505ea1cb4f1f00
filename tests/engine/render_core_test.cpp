// Context, images, PNG, textures and the texture cache.
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/render/RenderTexture.h"
#include "tests/engine/render_support.h"

namespace {

using eng::Color4B;
using eng::Image;
using eng::RefPtr;
using rendertest::GLTest;

// Pixels with an even x + y are blue and the others red, so (0, 0) is blue. The later colour
// checks depend on this.
RefPtr<Image> checkerImage(int w, int h) {
    RefPtr<Image> img = Image::createWithSize(w, h);
    // Marks the colours as straight. All alphas are 255, so the pixel values would be the same
    // either way.
    img->setPremultipliedAlpha(false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img->setPixel(x, y, (x + y) % 2 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255));
    return img;
}

TEST(GLContextTest, InvalidSizeIsAClearErrorNotACrash) {
    eng::LogCapture log;
    eng::GLContext ctx;
    eng::Status made = ctx.init(0, 100);
    EXPECT_FALSE(made);
    EXPECT_FALSE(ctx.isValid());
    EXPECT_NE(made.error.find("invalid frame size"), std::string::npos);
    EXPECT_TRUE(log.contains("invalid frame size"));
    // After a failed init the read calls give an empty result or null, so a caller need not check
    // isValid first.
    EXPECT_TRUE(ctx.readPixels().empty());
    EXPECT_EQ(ctx.newFrameImage(), nullptr);
}

TEST(GLContextTest, ClearReadsBackTopRowFirstAndRecreateStartsANewGeneration) {
    eng::GLContext ctx;
    eng::Status made = ctx.init(8, 4);
    ASSERT_TRUE(made) << made.error;
    EXPECT_FALSE(ctx.rendererName().empty());
    // The generation tells GL objects of one context from those of another; it is kept here to
    // compare with the one after recreate().
    unsigned first = ctx.generation();
    EXPECT_EQ(eng::gl::currentGeneration(), first);
    ctx.bindFrameTarget();
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Paint the top row green with the scissor: it must come back first.
    glEnable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom, so y = 3 in a frame 4 high is the top row. The scissor also
    // limits glClear, which is why the second clear leaves the other rows red.
    glScissor(0, 3, 8, 1);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    std::vector<uint8_t> px = ctx.readPixels();
    // 8 x 4 pixels of 4 bytes each: 128 bytes.
    ASSERT_EQ(px.size(), 8u * 4 * 4);
    EXPECT_EQ(px[1], 255);              // row 0: green
    // A row takes 32 bytes, so row 3 starts at byte 96, and offset 0 there is its red channel.
    EXPECT_EQ(px[8 * 4 * 3 + 0], 255);  // row 3: red
    made = ctx.recreate();
    ASSERT_TRUE(made) << made.error;
    EXPECT_NE(ctx.generation(), first);
    // recreate() takes no size and keeps the old one.
    EXPECT_EQ(ctx.width(), 8);
    ctx.destroy();
    // Generation 0 stands for no current context.
    EXPECT_EQ(eng::gl::currentGeneration(), 0u);
}

TEST(ImageTest, RawPngRoundTripAndErrors) {
    testenv::TempDir dir;
    RefPtr<Image> img = checkerImage(5, 3);
    // One half-transparent pixel, because premultiplying changes nothing where alpha is 255.
    img->setPixel(4, 2, Color4B(10, 20, 30, 128));
    std::string path = dir.file("c.png");
    ASSERT_TRUE(img->saveToPng(path));
    RefPtr<Image> back = Image::createWithPngFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getWidth(), 5);
    EXPECT_EQ(back->getHeight(), 3);
    EXPECT_FALSE(back->isPremultipliedAlpha());
    // PNG is lossless, so straight colours must come back exactly.
    EXPECT_EQ(rendertest::maxChannelDiff(*img, *back), 0);
    // Premultiplying and writing again gives back the straight colour.
    back->premultiplyAlpha();
    // Each channel is scaled by alpha: 10 * 128 / 255 is about 5.02, so 5; likewise 20 gives 10
    // and 30 gives 15.
    EXPECT_EQ(back->pixelAt(4, 2), Color4B(5, 10, 15, 128));
    ASSERT_TRUE(back->saveToPng(dir.file("p.png")));
    RefPtr<Image> straight = Image::createWithPngFile(dir.file("p.png"));
    ASSERT_TRUE(straight);
    Color4B p = straight->pixelAt(4, 2);
    // Going back, 5 * 255 / 128 is about 9.96. Rounding on both ways can cost a step, hence the
    // tolerance of 1.
    EXPECT_NEAR(p.r, 10, 1);
    EXPECT_NEAR(p.b, 30, 1);
    EXPECT_EQ(p.a, 128);

    eng::LogCapture log;
    testenv::writeFile(dir.file("bad.png"), "not a png at all");
    EXPECT_EQ(Image::createWithPngFile(dir.file("bad.png")), nullptr);
    EXPECT_EQ(Image::createWithPngFile(dir.file("missing.png")), nullptr);
    // The create functions only return null on failure; calling the init method directly gives the
    // Status with its reason.
    eng::Status read = RefPtr<Image>(adoptRef(new Image()))->initWithPngFile(dir.file("missing.png"));
    EXPECT_FALSE(read);
    EXPECT_NE(read.error.find("cannot open"), std::string::npos);
    EXPECT_GE(log.entries().size(), 2u);
    // Sizes out of range are refused, not allocated.
    EXPECT_EQ(Image::createWithSize(0, 5), nullptr);
    EXPECT_EQ(Image::createWithSize(Image::kMaxSide + 1, 1), nullptr);
    uint8_t one[4] = {1, 2, 3, 4};
    EXPECT_EQ(Image::createWithRawData(nullptr, 1, 1, false), nullptr);
    RefPtr<Image> raw = Image::createWithRawData(one, 1, 1, false);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->pixelAt(0, 0), Color4B(1, 2, 3, 4));
    // The image is 1 pixel wide, so x = 1 is outside. Such a read gives a default colour rather
    // than memory past the buffer.
    EXPECT_EQ(raw->pixelAt(1, 0), Color4B());  // outside: transparent
}

TEST(ImageTest, TruncatedPngIsRefused) {
    testenv::TempDir dir;
    ASSERT_TRUE(checkerImage(16, 16)->saveToPng(dir.file("c.png")));
    std::string bytes = testenv::readFile(dir.file("c.png"));
    // Half of the bytes still begin with a valid PNG signature, so unlike plain text this file has
    // to be refused further on in decoding.
    testenv::writeFile(dir.file("t.png"), bytes.substr(0, bytes.size() / 2));
    eng::LogCapture log;
    EXPECT_EQ(Image::createWithPngFile(dir.file("t.png")), nullptr);
}

// Takes everything from GLTest; the class gives these tests a suite name of their own.
class TextureTest : public GLTest {};

TEST_F(TextureTest, FiltersShowInTheFrame) {
    // A 2 x 1 texture (red, blue) stretched over the frame: nearest keeps two
    // flat halves, linear blends in the middle.
    uint8_t px[8] = {255, 0, 0, 255, 0, 0, 255, 255};
    RefPtr<Image> img = Image::createWithRawData(px, 2, 1, true);
    RefPtr<eng::Texture2D> tex = eng::Texture2D::createWithImage(img, eng::TextureFilter::Nearest);
    ASSERT_TRUE(tex);
    // The texture keeps the image it was made from, which is what it can be rebuilt from after a
    // context loss.
    EXPECT_EQ(tex->getRegisteredImage(), img.get());
    EXPECT_TRUE(tex->hasPremultipliedAlpha());
    beginFrame();
    r().drawQuad(tex, rendertest::texturedQuad(eng::Rect(0, 0, 64, 64), tex, Color4B(255, 255, 255, 255)),
                 tex->defaultBlendFunc());
    RefPtr<Image> nearest = endFrame();
    // Two texels over 64 pixels give 32 each, so x = 30 and x = 33 lie just on either side of the
    // edge.
    EXPECT_EQ(nearest->pixelAt(30, 10), Color4B(255, 0, 0, 255));
    EXPECT_EQ(nearest->pixelAt(33, 10), Color4B(0, 0, 255, 255));
    // The filter changes on the existing texture; the image is not loaded again.
    tex->setFilter(eng::TextureFilter::Linear);
    beginFrame();
    r().drawQuad(tex, rendertest::texturedQuad(eng::Rect(0, 0, 64, 64), tex, Color4B(255, 255, 255, 255)),
                 tex->defaultBlendFunc());
    RefPtr<Image> linear = endFrame();
    // The centre of pixel 32 is 32.5, or 1.016 in texels. That is 0.516 of the way from the red
    // centre to the blue one, so both channels are near half. The limit of 60 leaves room for
    // differences between drivers.
    Color4B mid = linear->pixelAt(32, 10);
    EXPECT_GT(mid.r, 60);
    EXPECT_GT(mid.b, 60);
    // The stats cover the last frame alone: two frames were drawn, yet the count is 1.
    EXPECT_EQ(r().lastFrameStats().drawCalls, 1u);
}

TEST_F(TextureTest, QuadsOfOneTextureShareADrawCallAndTintMultiplies) {
    // A white texel times the tint is the tint itself, so the frame shows the tint directly.
    uint8_t white[4] = {255, 255, 255, 255};
    RefPtr<eng::Texture2D> tex = eng::Texture2D::createWithImage(Image::createWithRawData(white, 1, 1, true));
    beginFrame();
    // The quads start at x = 0, 8 and so on up to 56 and fill the bottom 8 pixels of the frame.
    // Same texture and blend function let them go out in one draw call.
    for (int i = 0; i < 8; ++i) {
        r().drawQuad(tex, rendertest::texturedQuad(eng::Rect(float(i) * 8, 0, 8, 8), tex, Color4B(0, 128, 0, 255)),
                     tex->defaultBlendFunc());
    }
    RefPtr<Image> frame = endFrame();
    EXPECT_EQ(r().lastFrameStats().drawCalls, 1u);
    EXPECT_EQ(r().lastFrameStats().quads, 8u);
    // Quads have y up while the frame image has its top row first, so y 0 to 8 lands in rows 56 to
    // 63.
    EXPECT_EQ(frame->pixelAt(60, 60), Color4B(0, 128, 0, 255));  // bottom row: y up
    EXPECT_EQ(frame->pixelAt(60, 10), Color4B(0, 0, 0, 255));
}

TEST_F(TextureTest, CacheLoadsContentByPathOnceAndRefusesMissingNames) {
    testenv::TempDir dir;
    ASSERT_TRUE(checkerImage(4, 4)->saveToPng(dir.file("c.png")));
    auto* cache = eng::TextureCache::getInstance();
    // The cache hands out a plain pointer and the test takes no reference of its own.
    eng::Texture2D* t = cache->addImage(dir.file("c.png"));
    ASSERT_TRUE(t);
    // The same path gives the same object, not an equal copy.
    EXPECT_EQ(cache->addImage(dir.file("c.png")), t);
    EXPECT_EQ(t->getPixelsWide(), 4);
    // The file holds straight colours, so the image is premultiplied on its way into the cache.
    EXPECT_TRUE(t->hasPremultipliedAlpha());
    ASSERT_TRUE(t->getRegisteredImage());
    eng::LogCapture log;
    EXPECT_EQ(cache->addImage("no-such-image.png"), nullptr);
    EXPECT_TRUE(log.contains("no-such-image.png"));
    // The failed load left no entry, and the count also needs the cache to have been empty when
    // the test began.
    EXPECT_EQ(cache->count(), 1u);
    // Nobody but the cache holds the texture, so it goes now and `t` must not be used after this.
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->count(), 0u);
}

TEST_F(TextureTest, TexturesComeBackFromTheirImagesAfterContextLoss) {
    // The test keeps no reference to the checker image, so the texture itself must keep it alive
    // for the rebuild.
    RefPtr<eng::Texture2D> tex = eng::Texture2D::createWithImage(checkerImage(2, 2), eng::TextureFilter::Nearest);
    GLuint before = tex->getName();
    ASSERT_NE(before, 0u);
    // Resident means that the GL object exists in the current context.
    EXPECT_TRUE(tex->isResident());
    loseContext();
    EXPECT_TRUE(tex->isResident());  // rebuilt by the restore
    beginFrame();
    r().drawQuad(tex, rendertest::texturedQuad(eng::Rect(0, 0, 64, 64), tex, Color4B(255, 255, 255, 255)),
                 tex->defaultBlendFunc());
    RefPtr<Image> frame = endFrame();
    // Each texel covers 32 x 32 pixels: (10, 10) falls in texel (0, 0), blue, and (40, 10) in
    // texel (1, 0), red.
    EXPECT_EQ(frame->pixelAt(10, 10), Color4B(0, 0, 255, 255));
    EXPECT_EQ(frame->pixelAt(40, 10), Color4B(255, 0, 0, 255));
}

TEST_F(TextureTest, RenderTextureDrawsAndReadsBackInTextureOrder) {
    RefPtr<eng::RenderTexture> rt = eng::RenderTexture::create(16, 8);
    ASSERT_TRUE(rt);
    // Drawing until end() goes to the render texture; no beginFrame is needed around it.
    ASSERT_TRUE(rt->beginWithClear(eng::Color4F(0, 0, 0, 0)));
    uint8_t white[4] = {255, 255, 255, 255};
    RefPtr<eng::Texture2D> tex = eng::Texture2D::createWithImage(Image::createWithRawData(white, 1, 1, true));
    // Bottom half of the render texture green.
    r().drawQuad(tex, rendertest::texturedQuad(eng::Rect(0, 0, 16, 4), tex, Color4B(0, 255, 0, 255)),
                 tex->defaultBlendFunc());
    // Drawing has to be closed before the pixels are read back.
    rt->end();
    RefPtr<Image> img = rt->newImage();
    ASSERT_TRUE(img);
    EXPECT_TRUE(img->isPremultipliedAlpha());
    // The green quad covers y 0 to 4, which is rows 0 to 3 here. Frame images from endFrame have
    // the opposite order, with the top row first.
    EXPECT_EQ(img->pixelAt(3, 1), Color4B(0, 255, 0, 255));  // row 0 = bottom of the drawing
    EXPECT_EQ(img->pixelAt(3, 6), Color4B(0, 0, 0, 0));
    // A texture made from the read-back equals the render texture.
    RefPtr<eng::Texture2D> copy = eng::Texture2D::createWithImage(img);
    // A second target of the same size, so that the copy is drawn one texel to a pixel and rows
    // compare directly.
    RefPtr<eng::RenderTexture> rt2 = eng::RenderTexture::create(16, 8);
    ASSERT_TRUE(rt2->beginWithClear(eng::Color4F(0, 0, 0, 0)));
    // Rows 0 to 3 of the copy are green and row 0 goes to the top of the quad, so green covers y 4
    // to 8. The read-back counts from the bottom, which puts it in rows 4 to 7.
    r().drawQuad(copy, rendertest::texturedQuad(eng::Rect(0, 0, 16, 8), copy, Color4B(255, 255, 255, 255)),
                 copy->defaultBlendFunc());
    rt2->end();
    RefPtr<Image> img2 = rt2->newImage();
    // Drawn as a plain quad (t = 0 at the top) it comes out flipped.
    EXPECT_EQ(img2->pixelAt(3, 6), Color4B(0, 255, 0, 255));
    EXPECT_EQ(img2->pixelAt(3, 1), Color4B(0, 0, 0, 0));
    // As with images, a zero side gives null.
    EXPECT_EQ(eng::RenderTexture::create(0, 8), nullptr);
}

TEST(RendererTest, FitViewportPolicies) {
    using eng::FitPolicy;
    using eng::Rect;
    using eng::Renderer;
    using eng::Size;
    // ExactFit fills the frame and stretches each axis on its own, here x by 2 and y by 1.
    EXPECT_EQ(Renderer::fitViewport(Size(200, 100), Size(100, 100), FitPolicy::ExactFit), Rect(0, 0, 200, 100));
    // ShowAll uses the smaller of the scales 2 and 1, giving 100 x 100, and centres it: (200 -
    // 100) / 2 = 50 at the left.
    EXPECT_EQ(Renderer::fitViewport(Size(200, 100), Size(100, 100), FitPolicy::ShowAll), Rect(50, 0, 100, 100));
    // NoBorder uses the larger scale, giving 200 x 200. The surplus height is split evenly, so y =
    // (100 - 200) / 2 = -50 lies outside the frame.
    EXPECT_EQ(Renderer::fitViewport(Size(200, 100), Size(100, 100), FitPolicy::NoBorder), Rect(0, -50, 200, 200));
}

class ProjectionTest : public GLTest {};

TEST_F(ProjectionTest, DesignPointsMapToTheViewportAndToPixelBoxes) {
    // Design 32 x 32 shown in the right half of a 64 x 64 frame, doubled.
    r().setProjection(eng::Size(32, 32), eng::Rect(32, 16, 32, 32));
    // 32 design units cover 32 pixels, so a unit is one pixel and only the viewport's offset (32,
    // 16) is added.
    eng::Rect px = r().worldRectToPixels(eng::Rect(0, 0, 16, 16));
    EXPECT_EQ(px, eng::Rect(32, 16, 16, 16));
    // The transform gives x 0.25 to 10.75 and y 1 to 11; the viewport offset makes that 32.25 to
    // 42.75 and 17 to 27. The box is rounded outwards to whole pixels, 32 to 43 and 17 to 27,
    // hence 11 x 10.
    eng::Rect box = r().nodeRectToPixels(eng::Rect(0, 0, 10.5f, 10),
                                         eng::AffineTransform::translation(0.25f, 1));
    EXPECT_EQ(box, eng::Rect(32, 17, 11, 10));
    uint8_t white[4] = {255, 255, 255, 255};
    RefPtr<eng::Texture2D> tex = eng::Texture2D::createWithImage(Image::createWithRawData(white, 1, 1, true));
    // The projection set above stays in force through beginFrame and endFrame.
    beginFrame();
    r().drawQuad(tex, rendertest::texturedQuad(eng::Rect(0, 0, 32, 32), tex, Color4B(255, 255, 255, 255)),
                 tex->defaultBlendFunc());
    RefPtr<Image> frame = endFrame();
    // The viewport starts 16 px up from the bottom: rows 16..47 from the top.
    EXPECT_EQ(frame->pixelAt(31, 30).r, 0);
    // The samples come in pairs on both sides of an edge, so a shift of one pixel fails: x 31 and
    // 32, rows 15 and 16, rows 47 and 48.
    EXPECT_EQ(frame->pixelAt(32, 30).r, 255);
    EXPECT_EQ(frame->pixelAt(40, 15).r, 0);
    EXPECT_EQ(frame->pixelAt(40, 16).r, 255);
    EXPECT_EQ(frame->pixelAt(40, 47).r, 255);
    EXPECT_EQ(frame->pixelAt(40, 48).r, 0);
}

}  // namespace
