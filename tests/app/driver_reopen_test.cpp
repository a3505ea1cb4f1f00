// A player's view survives the process: one `mosaro` run changes settings,
// zooms and pans, freezes the panes, locks the rulers, paints, picks a
// colour and goes to the background; a second run in the same data root
// reopens the puzzle and must show the same frame, answer the same states
// and write back the same "gui.xml".
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Image.h"
#include "tests/engine/render_support.h"
#include "tests/support/TestEnv.h"

namespace {

// The line of `out` that starts with `prefix`, or "" when there is none.
std::string lineStarting(const std::string& out, const std::string& prefix) {
    for (size_t at = 0; at < out.size();) {
        size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        if (out.compare(at, prefix.size(), prefix) == 0) return out.substr(at, end - at);
        at = end + 1;
    }
    return "";
}

eng::RefPtr<eng::Image> loadPng(const std::string& path) {
    eng::RefPtr<eng::Image> image = eng::adoptRef(new eng::Image());
    if (!image->initWithPngFile(path)) return nullptr;
    return image;
}

TEST(DriverReopen, ANewProcessRestoresTheViewPanesRulersCursorAndColour) {
    testenv::TempDir root;
    const std::string gui = root.file("mosaro/puzzles/MOSA00/MOSA0002/gui.xml");
    // The answers both runs print, in this order.
    const std::string queries = "print view\nquery GetPanesFreeze\nquery GetRulersState\nquery GetCurColor\n"
                                "query GetAlternateBarPinned\nquery GetBottomInset\n";
    testenv::writeFile(root.file("first.mos"),
                       "install puzzles/MOSA0002.xml\n"
                       "open MOSA0002\n"
                       "frame\n"
                       "setting Settings-ShowCoordinates false\n"
                       "setting Settings-ShowErrors true\n"
                       "settings-changed\n"
                       "pinch 1.6\n"
                       "pan -40 30\n"
                       "call SetPanesFreeze true\n"
                       "call SetRulersState 2\n"
                       "call SetBottomInset 120\n"
                       "call SetAlternateBarPinned false\n"
                       "drag 3 1 3 4\n"
                       "tap 5 5\n"
                       "call SetCurColor 3\n"
                       "clock +1\n"  // the check-off of the last gesture has run
                       "frame\n" +
                           queries + "screenshot " + root.file("before.png") + "\nbackground\n");
    testenv::writeFile(root.file("second.mos"),
                       "open MOSA0002\nframe\n" + queries + "screenshot " + root.file("after.png") + "\nbackground\n");

    std::string first, second;
    ASSERT_EQ(0, testenv::runDriver("--data-root '" + root.path() + "' --script '" + root.file("first.mos") + "'", &first))
        << first;
    const std::string saved = testenv::readFile(gui);
    ASSERT_NE(std::string::npos, saved.find("<panesFreeze value=\"true\" />")) << saved;
    ASSERT_NE(std::string::npos, saved.find("<rulersState value=\"2\" />")) << saved;
    ASSERT_EQ(0, testenv::runDriver("--data-root '" + root.path() + "' --script '" + root.file("second.mos") + "'", &second))
        << second;

    // What the first run printed from "view ..." on is what the second prints.
    const std::string view = lineStarting(first, "view ");
    ASSERT_FALSE(view.empty()) << first;
    const std::string answers = first.substr(first.find(view), first.find("screenshot ") - first.find(view));
    EXPECT_NE(std::string::npos, answers.find("= true\n= 2\n= 3\n= false\n= 120\n")) << answers;
    EXPECT_EQ(answers, second.substr(second.find("view "), second.find("screenshot ") - second.find("view ")));

    EXPECT_EQ(saved, testenv::readFile(gui)) << "the reopened board writes back another view";

    eng::RefPtr<eng::Image> before = loadPng(root.file("before.png")), after = loadPng(root.file("after.png"));
    ASSERT_TRUE(before && after);
    int bad = 0;
    EXPECT_EQ(0, rendertest::maxChannelDiff(*before, *after, &bad)) << bad << " pixels differ";
}

}  // namespace

namespace {

// A paint drag checks its clue off 0.75 s later. Going to the background
// before then must still save the check mark, in the drag's own undo step:
// the process may end in the background and never run the delayed call.
TEST(DriverReopen, ACheckOffStillPendingAtTheBackgroundIsSaved) {
    testenv::TempDir root;
    testenv::writeFile(root.file("first.mos"),
                       "install puzzles/MOSA0002.xml\n"
                       "setting Settings-PrecisionCursor false\n"
                       "open MOSA0002\n"
                       "frame\n"
                       "color 1\n"
                       "drag 0 1 0 2\n"
                       "frame\n"
                       "background\n");
    testenv::writeFile(root.file("second.mos"), "open MOSA0002\nframe\nprint board\nundo\nprint board\n");
    std::string first, second;
    ASSERT_EQ(0, testenv::runDriver("--data-root '" + root.path() + "' --script '" + root.file("first.mos") + "'", &first))
        << first;
    ASSERT_EQ(0, testenv::runDriver("--data-root '" + root.path() + "' --script '" + root.file("second.mos") + "'", &second))
        << second;
    const std::string reopened = lineStarting(second, "checked");
    EXPECT_NE(std::string::npos, reopened.find("0,-2")) << second;
    // One undo takes back the drag and its check mark together.
    const std::string undone = lineStarting(second.substr(second.find(reopened) + reopened.size()), "checked");
    EXPECT_EQ("checked", undone) << second;
}

}  // namespace

namespace {

// With the panes frozen over part of the grid and the board panned under
// them, a tap under the left pane moves the cursor to the first column in
// view; the reopened board shows the same cursor, the same column ruler
// and the same picture.
TEST(DriverReopen, ACursorBesideAFrozenPaneComesBackWithItsRuler) {
    testenv::TempDir root;
    testenv::writeFile(root.file("first.mos"),
                       "install puzzles/MOSA0003.xml\n"
                       "setting Settings-PrecisionCursor false\n"
                       "open MOSA0003\n"
                       "frame\n"
                       "pinch 1.8\n"
                       "freeze 1\n"
                       "pan -100 -200\n"
                       "call SetRulersState 1\n"
                       "tap 5 5\n"
                       "clock +1\n"
                       "frame\n"
                       "print view\n"
                       "screenshot " + root.file("before.png") + "\nbackground\n");
    testenv::writeFile(root.file("second.mos"), "setting Settings-PrecisionCursor false\nopen MOSA0003\nframe\nprint view\n"
                                                "screenshot " + root.file("after.png") + "\n");
    std::string first, second;
    ASSERT_EQ(0, testenv::runDriver("--data-root '" + root.path() + "' --script '" + root.file("first.mos") + "'", &first))
        << first;
    ASSERT_EQ(0, testenv::runDriver("--data-root '" + root.path() + "' --script '" + root.file("second.mos") + "'", &second))
        << second;
    const std::string view = lineStarting(first, "view ");
    ASSERT_FALSE(view.empty()) << first;
    EXPECT_EQ(view, lineStarting(second, "view "));
    eng::RefPtr<eng::Image> before = loadPng(root.file("before.png")), after = loadPng(root.file("after.png"));
    ASSERT_TRUE(before && after);
    int bad = 0;
    EXPECT_EQ(0, rendertest::maxChannelDiff(*before, *after, &bad)) << bad << " pixels differ";
}

}  // namespace
