// The view-state file through the driver, as a host sees it: the first
// session writes "gui.xml" with the game board's fitted view, a stored view
// comes back on the next open clamped into the zoom range and the pan bounds,
// and an unreadable file is replaced by the defaults.
//
// Expected views are worked out here from the board's geometry (32-unit
// cells, clue panes, 67 units of gaps and margins per axis) for a phone
// window of 720 x 1280, not taken from the code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <pugixml.hpp>

#include "tests/support/TestEnv.h"

namespace {

struct View {
    float scale, x, y;
};

// A puzzle as the board lays it out: grid, the largest clue counts of a row
// (hr) and of a column (hc), palette entries (background included).
struct Layout {
    int rows, cols, hr, hc, palette;
    float width() const { return cols * 32.0f + hr * 32.0f + 67; }
    float height() const { return rows * 32.0f + hc * 32.0f + 67; }
    float originX() const { return hr * 32.0f + 27; }
};

constexpr float kWinW = 720, kWinH = 1280;
// Zoom factor of a 720-point phone window: 720 / 320 = 2.25; the board's
// margin is twice that, rounded half away from zero.
constexpr float kZoomFactor = 2.25f;
const float kMargin = std::round(2 * kZoomFactor);

// Fit into the window less the margins, less a 144-point bottom reserve for
// palettes of three or more entries while the host has set no inset.
float initialZoom(const Layout& l) {
    const float reserve = l.palette >= 3 ? 144 : 0;
    return std::min((kWinW - 2 * kMargin) / l.width(), (kWinH - reserve - 2 * kMargin) / l.height());
}

float maxZoom(const Layout& l) {
    const float phoneMax = std::min(3 * initialZoom(l), 1.35f) * kZoomFactor;
    return std::min(phoneMax, 0.75f * kWinW / l.originX());
}

float minZoom(const Layout& l) { return std::min(initialZoom(l), kZoomFactor * 17 / 32); }

// The game's position clamp: a board smaller than the window keeps a
// centred or margin-wide gap, a bigger one cannot leave more than the margin.
View clamped(const Layout& l, float scale, float x, float y) {
    const float w = l.width() * scale, h = l.height() * scale;
    const float a = std::max(kMargin, (kWinW - w) / 2);
    const float b = std::min(a, std::max(kMargin, (kWinH - h) / 2));
    return {scale, std::max(kWinW - w - a, std::min(a, x)), std::max(kWinH - h - b, std::min(b, y))};
}

// Paint a cell (a cleared board keeps its file as it is), draw a frame, go to
// the background (which writes the file).
std::string session(const char* id) { return std::string("open ") + id + "\nset 0 0 1\nframe\nbackground\n"; }

std::string guiPath(const testenv::TempDir& root, const char* id) {
    return root.file(std::string("mosaro/puzzles/MOSA00/") + id + "/gui.xml");
}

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

// Six significant digits in the file.
void expectView(const View& actual, const View& expected) {
    EXPECT_NEAR(actual.scale, expected.scale, 1e-5f * expected.scale);
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
}

TEST(BoardViewStateThroughDriver, FirstOpenOfATenByTenThreeColourPuzzleIsFittedAboveTheReserve) {
    // The flower: its longest row has 3 clues, its longest column 4; white
    // plus three colours.
    const Layout flower{10, 10, 3, 4, 4};
    testenv::TempDir root;
    std::string out;
    runSession(root, "install puzzles/MOSA0002.xml\nopen MOSA0002\nframe\nbackground\n", &out);
    View view{};
    ASSERT_TRUE(readView(guiPath(root, "MOSA0002"), &view)) << out;
    const float zoom = initialZoom(flower);
    EXPECT_NEAR(zoom, 710.0f / 483, 1e-6f);  // the width decides: 710 / (320 + 96 + 67)
    expectView(view, clamped(flower, zoom, 0, 0));
    // The board hangs from the top margin; the reserve stays free below it.
    EXPECT_NEAR(view.y + flower.height() * zoom, kWinH - kMargin, 0.01f);
}

TEST(BoardViewStateThroughDriver, FittedThenRestoredClampedAndReset) {
    testenv::TempDir root;
    std::string out;
    const Layout sample{20, 20, 3, 3, 3};
    const char* id = "MOSA0003";
    runSession(root, std::string("install puzzles/MOSA0003.xml\n") + session(id), &out);

    const View fitted = clamped(sample, initialZoom(sample), 0, 0);
    struct Case {
        const char* what;
        const char* scale;
        const char* x;
        const char* y;
        View expected;
    } cases[] = {
        {"a stored view inside the bounds comes back; y is pulled up to keep the top", "1.5", "-100", "200",
         clamped(sample, 1.5f, -100, 200)},
        {"a scale past the maximum and a far position are clamped", "100", "-99999", "99999",
         clamped(sample, maxZoom(sample), -99999, 99999)},
        {"a scale below the minimum takes the minimum, here the fit", "0.01", "5", "5",
         clamped(sample, minZoom(sample), 5, 5)},
        {"a scale that is not a number takes the fit", "nan", "5", "5", fitted},
    };

    View view{};
    ASSERT_TRUE(readView(guiPath(root, id), &view)) << out;
    expectView(view, fitted);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeView(guiPath(root, id), c.scale, c.x, c.y);
        out.clear();
        runSession(root, session(id), &out);
        ASSERT_TRUE(readView(guiPath(root, id), &view)) << out;
        expectView(view, c.expected);
    }

    testenv::writeFile(guiPath(root, id), "not xml");
    out.clear();
    runSession(root, session(id), &out);
    EXPECT_NE(std::string::npos, out.find("gui.xml")) << out;  // the unreadable file is logged
    ASSERT_TRUE(readView(guiPath(root, id), &view)) << out;
    expectView(view, fitted);
}

}  // namespace
