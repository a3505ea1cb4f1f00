// The board as a player sees it, through the driver's screenshot in a
// 480 x 800 window, compared with the golden images of tests/golden/
// (tests/golden/refresh.sh rewrites them; look at them before committing).
// The precision cursor is off, so no cursor shows.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "engine/render/Image.h"
#include "tests/engine/render_support.h"
#include "tests/support/TestEnv.h"

namespace {

struct BoardGolden : ::testing::Test {
    testenv::TempDir root;

    // Plays `script` in a new driver session on the data root.
    void play(const std::string& script) {
        const std::string path = root.file("s.mos");
        testenv::writeFile(path, "setting Settings-PrecisionCursor false\n" + script);
        std::string out;
        ASSERT_EQ(0, testenv::runDriver("--data-root '" + root.path() + "' --size 480 800 --script '" + path + "'",
                                        &out))
            << out;
    }
    std::string install(const std::string& file) { return "install " + testenv::sourceDir() + "/" + file + "\n"; }

    ::testing::AssertionResult shotMatches(const std::string& openScript, const std::string& golden) {
        const std::string shot = root.file(golden + ".png");
        play(openScript + "frame 2\nscreenshot " + shot + "\n");
        eng::RefPtr<eng::Image> image = eng::adoptRef(new eng::Image());
        if (!image->initWithPngFile(shot)) return ::testing::AssertionFailure() << "no screenshot " << shot;
        return rendertest::matchesGolden(image, golden);
    }
};

TEST_F(BoardGolden, TenByTenThreeColourPuzzleFreshlyOpened) {
    EXPECT_TRUE(shotMatches(install("puzzles/MOSA0002.xml") + "open MOSA0002\n", "board_fresh"));
}

TEST_F(BoardGolden, OpenedFromASaveWithPaintedCellsBlanksAndCheckedOffClues) {
    play(install("puzzles/MOSA0002.xml") +
         "open MOSA0002\n"
         "set 0 2 1\nset 0 3 1\nset 1 1 1\nset 1 2 1\n"  // petals
         "set 2 3 2\nset 2 4 2\nset 2 5 2\n"              // the flower's centre
         "set 0 0 0\nset 0 1 0\nset 9 0 0\n"              // blanks
         "set 9 4 3\n"                                     // the stem's foot
         "clock +1\nframe\n"                               // the check-off of those cells runs
         "hint 0 -1\nhint -1 4\n"                          // two clues checked off by hand
         "frame\nbackground\n");
    EXPECT_TRUE(shotMatches("open MOSA0002\n", "board_from_save"));
}

TEST_F(BoardGolden, ThirtyByThirtyZoomedInWithFrozenPanes) {
    play(install("tests/mosaro/puzzles/MOSA0030.xml") + "open MOSA0030\nset 10 10 1\nset 11 10 1\nset 12 10 2\n" +
         "set 14 14 0\nframe\nbackground\n");
    // The player zoomed in, scrolled to the middle and froze the panes.
    const std::string gui = root.file("mosaro/puzzles/MOSA00/MOSA0030/gui.xml");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(gui.c_str()));
    pugi::xml_node node = doc.child("gui");
    node.child("Scale").attribute("value").set_value("1.4");
    node.child("Position").attribute("x").set_value("-420");
    node.child("Position").attribute("y").set_value("-700");
    node.child("panesFreeze").attribute("value").set_value(true);
    ASSERT_TRUE(doc.save_file(gui.c_str()));
    EXPECT_TRUE(shotMatches("open MOSA0030\n", "board_frozen_panes"));
}

TEST_F(BoardGolden, SolvedPuzzleShowsThePictureAloneInItsFrame) {
    play(install("puzzles/MOSA0002.xml") + "open MOSA0002\nsolve\nframe\nbackground\n");
    EXPECT_TRUE(shotMatches("open MOSA0002\nframe 28\n", "board_solved"));
}

}  // namespace
