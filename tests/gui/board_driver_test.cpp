// The view-state file through the driver, as a host sees it: the first
// session writes "gui.xml" with the fitted view, a stored view comes back on
// the next open clamped into the zoom range and the pan bounds, and an
// unreadable file is replaced by the defaults.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "tests/support/TestEnv.h"

namespace {

struct View {
    float scale, x, y;
};

// A session on the 20 x 20 sample in the default 720 x 1280 window: paint a
// cell (a cleared board keeps its file as it is), draw a frame, go to the
// background (which writes the file).
const char* kSession = "open MOSA0003\nset 0 0 1\nframe\nbackground\n";

std::string guiPath(const testenv::TempDir& root) { return root.file("mosaro/puzzles/MOSA00/MOSA0003/gui.xml"); }

void writeView(const std::string& path, const std::string& scale, const std::string& x, const std::string& y) {
    testenv::writeFile(path, "<?xml version=\"1.0\"?>\n<gui>\n\t<Scale value=\"" + scale + "\" />\n\t<Position x=\"" +
                                 x + "\" y=\"" + y + "\" />\n\t<Cursor />\n</gui>\n");
}

bool readView(const std::string& path, View* view) {
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) return false;
    pugi::xml_node gui = doc.child("gui");
    *view = {gui.child("Scale").attribute("value").as_float(-1), gui.child("Position").attribute("x").as_float(-1),
             gui.child("Position").attribute("y").as_float(-1)};
    return true;
}

void runSession(const testenv::TempDir& root, const std::string& script, std::string* out) {
    testenv::writeFile(root.file("s.mos"), script);
    ASSERT_EQ(0, testenv::runDriver("--data-root '" + root.path() + "' --script '" + root.file("s.mos") + "'", out))
        << *out;
}

TEST(BoardViewStateThroughDriver, FittedThenRestoredClampedAndReset) {
    testenv::TempDir root;
    std::string out;
    runSession(root, std::string("install puzzles/MOSA0003.xml\n") + kSession, &out);

    // Fitted: (720 - 2 x 20) / (20 cells x 32) = 1.0625; the board, 680 points
    // wide, sits at the 20-point margin and 20 below the top (1280 - 680 - 20).
    const View fitted{1.0625f, 20, 580};
    struct Case {
        const char* what;
        const char* scale;
        const char* x;
        const char* y;
        View expected;
    } cases[] = {
        {"a stored view inside the bounds comes back; y is pulled up to keep the top", "1.5", "-100", "200",
         {1.5f, -100, 300}},
        // Maximum zoom: 2.4 x the zoom factor of a 720-point window (2.25).
        {"a scale past the maximum and a far position are clamped", "100", "-99999", "99999", {5.4f, -2756, 20}},
        {"a scale below the minimum takes the minimum, here the fit", "0.01", "5", "5", fitted},
        {"a scale that is not a number takes the fit", "nan", "5", "5", fitted},
    };

    View view{};
    ASSERT_TRUE(readView(guiPath(root), &view)) << out;
    EXPECT_FLOAT_EQ(view.scale, fitted.scale);
    EXPECT_FLOAT_EQ(view.x, fitted.x);
    EXPECT_FLOAT_EQ(view.y, fitted.y);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeView(guiPath(root), c.scale, c.x, c.y);
        out.clear();
        runSession(root, kSession, &out);
        ASSERT_TRUE(readView(guiPath(root), &view)) << out;
        EXPECT_FLOAT_EQ(view.scale, c.expected.scale);
        EXPECT_FLOAT_EQ(view.x, c.expected.x);
        EXPECT_FLOAT_EQ(view.y, c.expected.y);
    }

    testenv::writeFile(guiPath(root), "not xml");
    out.clear();
    runSession(root, kSession, &out);
    EXPECT_NE(std::string::npos, out.find("gui.xml")) << out;  // the unreadable file is logged
    ASSERT_TRUE(readView(guiPath(root), &view)) << out;
    EXPECT_FLOAT_EQ(view.scale, fitted.scale);
    EXPECT_FLOAT_EQ(view.x, fitted.x);
    EXPECT_FLOAT_EQ(view.y, fitted.y);
}

}  // namespace
