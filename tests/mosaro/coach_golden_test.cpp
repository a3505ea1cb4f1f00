// The coach on screen: the colour symbols over painted cells and clues, and
// the assistant's hint overlay, through the driver's screenshot in a
// 480 x 800 window compared with tests/golden/; and the glyphs' shapes told
// apart for every colour id the formats allow.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Image.h"
#include "mosaro/gui/QVMosColorSymbols.h"
#include "tests/engine/render_support.h"
#include "tests/support/TestEnv.h"

namespace {

struct CoachGolden : ::testing::Test {
    testenv::TempDir root;

    ::testing::AssertionResult shotMatches(const std::string& script, const std::string& golden) {
        const std::string shot = root.file(golden + ".png");
        const std::string path = root.file("s.mos");
        testenv::writeFile(path, "setting Settings-PrecisionCursor false\ninstall " + testenv::sourceDir() +
                                     "/puzzles/MOSA0002.xml\n" + script + "frame 2\nscreenshot " + shot + "\n");
        std::string out;
        if (testenv::runDriver("--data-root '" + root.path() + "' --size 480 800 --script '" + path + "'", &out) != 0)
            return ::testing::AssertionFailure() << out;
        eng::RefPtr<eng::Image> image = eng::adoptRef(new eng::Image());
        if (!image->initWithPngFile(shot)) return ::testing::AssertionFailure() << "no screenshot " << shot;
        return rendertest::matchesGolden(image, golden);
    }
};

TEST_F(CoachGolden, ColourSymbolsOnCellsAndClues) {
    EXPECT_TRUE(shotMatches("setting Settings-ColorSymbols true\nopen MOSA0002\n"
                            "set 0 2 1\nset 0 3 1\nset 1 1 1\nset 1 2 1\n"  // colour 1
                            "set 2 3 2\nset 2 4 2\nset 2 5 2\n"              // colour 2
                            "set 9 4 3\nset 8 4 3\n"                         // colour 3
                            "set 0 0 0\nset 9 0 0\n"                         // blanks: no symbol
                            "hint 0 -1\n",                                   // a checked-off clue
                            "board_color_symbols"));
}

TEST_F(CoachGolden, HintOutlinesItsLineAndMarksTheCellsItSettles) {
    // Three empty columns are blank; then the overlap of row 2's long run.
    EXPECT_TRUE(shotMatches("open MOSA0002\nframe\nhint-step\nhint-step\nhint-step\ncall ShowAssistant\n",
                            "board_hint_overlap"));
}

// Every glyph has ink, and any two differ in a good part of their pixels,
// for all 255 colour ids, at about the size a cell shows them.
TEST(ColorSymbols, EveryColourIdHasAShapeOfItsOwn) {
    const int side = 24;
    std::vector<std::vector<uint8_t>> glyphs;
    for (int id = 1; id <= QVMosColorSymbols::kMaxSymbol; ++id) {
        glyphs.push_back(QVMosColorSymbols::coverage(id, side));
        long ink = 0;
        for (uint8_t v : glyphs.back()) ink += v;
        EXPECT_GT(ink, 255L * side * side / 20) << "glyph " << id;
    }
    long closest = -1;
    for (size_t a = 0; a < glyphs.size(); ++a)
        for (size_t b = a + 1; b < glyphs.size(); ++b) {
            long d = 0;
            for (size_t i = 0; i < glyphs[a].size(); ++i) d += std::abs(int(glyphs[a][i]) - int(glyphs[b][i]));
            if (closest < 0 || d < closest) closest = d;
            // At least the area of a corner pip apart.
            ASSERT_GT(d, 255L * 8) << "glyphs " << a + 1 << " and " << b + 1;
        }
    EXPECT_EQ(QVMosColorSymbols::coverage(0, side), std::vector<uint8_t>(size_t(side) * side, 0));
    EXPECT_EQ(QVMosColorSymbols::coverage(256, side), std::vector<uint8_t>(size_t(side) * side, 0));
}

}  // namespace
