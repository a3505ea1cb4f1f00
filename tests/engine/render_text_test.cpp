// Text images: font fallback, layout in the box, outline, shadow, and a
// golden frame of the board's font in every alignment.
#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/Text.h"
#include "tests/engine/render_support.h"

namespace {

using eng::FontDefinition;
using eng::Image;
using eng::RefPtr;
using eng::TextHAlignment;
using eng::TextVAlignment;

// The tests render strings to images and judge the result mainly by its ink, the bounding box of
// pixels whose alpha passes a threshold. They start from a definition made by boardFont, change
// alignment, stroke or shadow, and compare the ink with the box or with the ink of a plainer
// rendering. The last test takes the same definitions through textures and quads into a GL frame
// and compares that with a golden image. Ink rows count from the top, while shadow offsets and
// quad positions have y going up.
const char* kBoardFont = "fonts/Arial Narrow Bold.ttf";

// Bounds are inclusive, so a width is maxX - minX + 1. They start inside out, which lets the first
// pixel found set all four, and maxX stays at -1 if there is none.
struct Ink {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    bool empty() const { return maxX < 0; }
};

// A pixel counts when its alpha is strictly above the threshold: 0 takes in the faintest smoothed
// edge, 128 keeps only the solid part.
Ink inkOf(const Image& img, int threshold = 0) {
    Ink ink;
    for (int y = 0; y < img.getHeight(); ++y)
        for (int x = 0; x < img.getWidth(); ++x)
            if (img.pixelAt(x, y).a > threshold) {
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
            }
    return ink;
}

// A width or height of 0 leaves that side to be sized from the text; a given width also makes
// lines wrap.
FontDefinition boardFont(int size, float w = 0, float h = 0) {
    FontDefinition f;
    f.fontName = kBoardFont;
    f.fontSize = size;
    f.dimensions = eng::Size(w, h);
    return f;
}

TEST(TextTest, MissingFontsFallBackThroughAliasesThenGenerically) {
    // The content file wins when the content carries one; else the alias.
    std::string content = eng::FileUtils::fullPathForFilename(kBoardFont);
    EXPECT_EQ(eng::resolveFontPath(kBoardFont),
              content.empty() ? "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf" : content);
    eng::LogCapture log;
    // An unknown face must still resolve to some font path, and the log must name the face that
    // was asked for.
    std::string generic = eng::resolveFontPath("fonts/No Such Face.ttf");
    EXPECT_FALSE(generic.empty());
    EXPECT_TRUE(log.contains("No Such Face"));
    // The fallback face still draws.
    FontDefinition f = boardFont(20);
    f.fontName = "fonts/No Such Face.ttf";
    RefPtr<Image> img = eng::renderTextImage("Ab", f);
    ASSERT_TRUE(img);
    EXPECT_FALSE(inkOf(*img).empty());
}

TEST(TextTest, BadSizesAndEmptyTextAreHandled) {
    eng::LogCapture log;
    // A size of zero or an absurdly large one gives no image at all, unlike empty text, which
    // gives a blank image of the requested box.
    EXPECT_EQ(eng::renderTextImage("1", boardFont(0)), nullptr);
    EXPECT_EQ(eng::renderTextImage("1", boardFont(100000)), nullptr);
    RefPtr<Image> empty = eng::renderTextImage("", boardFont(20, 30, 10));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->getWidth(), 30);
    EXPECT_EQ(empty->getHeight(), 10);
    EXPECT_TRUE(inkOf(*empty).empty());
    // Broken UTF-8 is drawn with replacement glyphs, not read past the end.
    RefPtr<Image> broken = eng::renderTextImage(std::string("7\xE2\x82", 3), boardFont(20));
    // The last two bytes open a three-byte UTF-8 sequence whose third byte is absent. The explicit
    // length of 3 marks where the string ends.
    ASSERT_TRUE(broken);
}

TEST(TextTest, AlignmentPlacesTheInkInTheBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        int wantX;  // -1 left edge, 0 centred, 1 right edge
        int wantY;  // -1 top, 0 centre, 1 bottom
    };
    const Case cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, -1, -1},
        {TextHAlignment::Center, TextVAlignment::Center, 0, 0},
        {TextHAlignment::Right, TextVAlignment::Bottom, 1, 1},
        {TextHAlignment::Left, TextVAlignment::Bottom, -1, 1},
        {TextHAlignment::Right, TextVAlignment::Top, 1, -1},
    };
    for (const Case& c : cases) {
        FontDefinition f = boardFont(24, 120, 80);
        f.alignment = c.h;
        f.vertAlignment = c.v;
        RefPtr<Image> img = eng::renderTextImage("42", f);
        ASSERT_TRUE(img);
        ASSERT_EQ(img->getWidth(), 120);
        ASSERT_EQ(img->getHeight(), 80);
        EXPECT_TRUE(img->isPremultipliedAlpha());
        Ink ink = inkOf(*img);
        ASSERT_FALSE(ink.empty());
        // Midpoint of the ink, to be compared with (60, 40), the middle of the 120 by 80 box.
        int cx = (ink.minX + ink.maxX) / 2, cy = (ink.minY + ink.maxY) / 2;
        // Adds the alignment pair to the failure messages of the checks below, which would
        // otherwise not tell which case went wrong.
        SCOPED_TRACE(testing::Message() << "h " << int(c.h) << " v " << int(c.v));
        if (c.wantX < 0) {
            EXPECT_LE(ink.minX, 4);
        }
        if (c.wantX == 0) {
            EXPECT_NEAR(cx, 60, 3);
        }
        if (c.wantX > 0) {
            // The last column is 119, so at most 5 may stay free on the right. The vertical limits
            // are looser, because digits do not fill the whole height of a line: at the bottom,
            // ink may end at row 66 of 79.
            EXPECT_GE(ink.maxX, 114);
        }
        if (c.wantY < 0) {
            EXPECT_LE(ink.minY, 10);
        }
        if (c.wantY == 0) {
            EXPECT_NEAR(cy, 40, 6);
        }
        if (c.wantY > 0) {
            EXPECT_GE(ink.maxY, 66);
        }
    }
}

TEST(TextTest, AutoSizedTextFitsItsInkAndLinesStack) {
    RefPtr<Image> one = eng::renderTextImage("88", boardFont(30));
    RefPtr<Image> two = eng::renderTextImage("88\n88", boardFont(30));
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->getWidth(), two->getWidth());
    // Only more than one and a half times the height is required: if one line took 30 rows, two
    // would need at least 46.
    EXPECT_GT(two->getHeight(), one->getHeight() * 3 / 2);
    // The automatic box is the text's own width: its ink spans it, and none
    // of the ink is cut off (in a roomy box the ink is just as wide).
    Ink ink = inkOf(*one);
    RefPtr<Image> roomy = eng::renderTextImage("88", boardFont(30, 100, 0));
    ASSERT_TRUE(roomy);
    Ink free = inkOf(*roomy);
    // Compares extents rather than positions, since alignment may shift the text within the wider
    // box. A glyph cut off by the automatic box would come out narrower.
    EXPECT_EQ(ink.maxX - ink.minX, free.maxX - free.minX);
    EXPECT_GE(ink.maxX - ink.minX + 1, one->getWidth() - 2);
    // Wrapping at spaces within a box width.
    FontDefinition f = boardFont(20, 40, 0);
    RefPtr<Image> wrapped = eng::renderTextImage("11 22 33", f);
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->getWidth(), 40);
    // The single line has font size 30 and this text only 20, so being taller than it shows that
    // the text broke into several lines.
    EXPECT_GT(wrapped->getHeight(), one->getHeight());
}

TEST(TextTest, OutlineSurroundsTheFillAndShadowFallsBelowRight) {
    FontDefinition plain = boardFont(32, 80, 60);
    plain.vertAlignment = TextVAlignment::Center;  // centred text keeps its place whatever the padding
    plain.fontFillColor = eng::Color3B(255, 255, 255);
    // Differs from the plain definition in its stroke alone and keeps the same 80 by 60 box, so
    // both images can be compared pixel by pixel.
    FontDefinition outlined = plain;
    outlined.stroke.strokeEnabled = true;
    outlined.stroke.strokeColor = eng::Color3B(0, 0, 255);
    outlined.stroke.strokeSize = 3;
    RefPtr<Image> a = eng::renderTextImage("1", plain);
    RefPtr<Image> b = eng::renderTextImage("1", outlined);
    ASSERT_TRUE(a && b);
    Ink ia = inkOf(*a, 128), ib = inkOf(*b, 128);
    // A stroke of 3 must push the ink out by 3 on the left, right and top, give or take one pixel
    // of smoothing.
    EXPECT_NEAR(ib.minX, ia.minX - 3, 1);
    EXPECT_NEAR(ib.maxX, ia.maxX + 3, 1);
    EXPECT_NEAR(ib.minY, ia.minY - 3, 1);
    // Just outside the fill the outline colour shows; inside, the fill.
    int midY = (ia.minY + ia.maxY) / 2, stem = 0;
    while (stem < a->getWidth() && a->pixelAt(stem, midY).a < 200) ++stem;
    // stem is the first nearly opaque column of the unstroked digit in its middle row. Two columns
    // to its left lies within the 3 wide outline, so the pixel must be blue; the white fill would
    // show high red.
    eng::Color4B edge = b->pixelAt(stem - 2, midY);
    EXPECT_GT(edge.b, 200);
    EXPECT_LT(edge.r, 60);

    FontDefinition shadowed = plain;
    shadowed.shadow.shadowEnabled = true;
    // A negative height means down here, so the ink's lowest row grows by 4.
    shadowed.shadow.shadowOffset = eng::Size(4, -4);
    shadowed.shadow.shadowOpacity = 1;
    RefPtr<Image> s = eng::renderTextImage("1", shadowed);
    ASSERT_TRUE(s);
    Ink is = inkOf(*s, 128);
    EXPECT_NEAR(is.maxX, ia.maxX + 4, 1);
    EXPECT_NEAR(is.maxY, ia.maxY + 4, 1);
    // Lies beyond the fill's right and bottom bounds, so only the shadow can colour it.
    eng::Color4B shade = s->pixelAt(ia.maxX + 2, ia.maxY + 2);
    EXPECT_GT(shade.a, 128);
    EXPECT_LT(shade.r, 30);  // black
    shadowed.shadow.shadowBlur = 2;
    RefPtr<Image> blurred = eng::renderTextImage("1", shadowed);
    // Threshold 0 also counts the faint rim that blurring spreads outwards.
    Ink ib2 = inkOf(*blurred, 0);
    EXPECT_GT(ib2.maxY, is.maxY);
}

class TextGoldenTest : public rendertest::GLTest {
protected:
    // Holds two blocks of nine cells side by side; the rightmost cell ends at 8 + 116 + 188 + 56 =
    // 368.
    TextGoldenTest() : GLTest(380, 220) {}
};

TEST_F(TextGoldenTest, BoardFontInEveryAlignmentWithAndWithoutOutline) {
    const TextHAlignment hs[] = {TextHAlignment::Left, TextHAlignment::Center, TextHAlignment::Right};
    const TextVAlignment vs[] = {TextVAlignment::Top, TextVAlignment::Center, TextVAlignment::Bottom};
    // Keeps a reference to each texture until the frame has been read back, as tex goes out of
    // scope on every pass of the loop.
    std::vector<RefPtr<eng::Texture2D>> keep;
    beginFrame(eng::Color4F(0.2f, 0.3f, 0.4f, 1));
    const eng::Color4F box[4] = {{0.35f, 0.35f, 0.35f, 1}, {0.35f, 0.35f, 0.35f, 1}, {0.35f, 0.35f, 0.35f, 1},
                                 {0.35f, 0.35f, 0.35f, 1}};
    for (int outline = 0; outline < 2; ++outline) {
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                FontDefinition f = boardFont(16, 56, 44);
                f.alignment = hs[col];
                f.vertAlignment = vs[row];
                if (outline) {
                    f.fontFillColor = eng::Color3B(0, 0, 0);
                    f.stroke.strokeEnabled = true;
                    f.stroke.strokeColor = eng::Color3B(255, 255, 255);
                    f.stroke.strokeSize = 2;
                }
                RefPtr<eng::Texture2D> tex = eng::Texture2D::createWithString("17", f);
                ASSERT_TRUE(tex);
                keep.push_back(tex);
                // Cells of 56 by 44 sit 2 units apart, and the outlined block starts 188 further
                // right. Row 0 is the top one at y = 168 and row 2 is at 76, which leaves room for
                // the line below.
                eng::Rect cell(8 + float(col) * 58 + float(outline) * 188, 220 - 8 - 44 - float(row) * 46, 56, 44);
                // The grey panel goes first, so the text blends over it and the box edges show in
                // the picture.
                r().drawColorRect(cell, box, eng::BlendFunc::disabled(), eng::AffineTransform::identity());
                r().drawQuad(tex, rendertest::texturedQuad(cell, tex, eng::Color4B(255, 255, 255, 255)),
                             tex->defaultBlendFunc());
            }
        }
    }
    // A shadowed, auto-sized line underneath.
    FontDefinition f = boardFont(28);
    f.shadow.shadowEnabled = true;
    f.shadow.shadowOffset = eng::Size(3, -3);
    f.shadow.shadowBlur = 2;
    f.shadow.shadowOpacity = 0.8f;
    RefPtr<eng::Texture2D> tex = eng::Texture2D::createWithString("Mosaro 123", f);
    ASSERT_TRUE(tex);
    // The quad takes the texture's own pixel size, so the auto-sized text is drawn unscaled.
    r().drawQuad(tex,
                 rendertest::texturedQuad(eng::Rect(10, 20, float(tex->getPixelsWide()), float(tex->getPixelsHigh())),
                                          tex, eng::Color4B(255, 220, 120, 255)),
                 tex->defaultBlendFunc());
    // The image from endFrame is a temporary that lives until matchesGolden has returned, so the
    // raw pointer stays valid for the call.
    EXPECT_TRUE(rendertest::matchesGolden(endFrame().get(), "text_alignments"));
}

}  // namespace
