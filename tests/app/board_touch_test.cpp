// Raw touches at window points worked out here from the board's layout
// rules (margin, bottom reserve, initial zoom, position clamp, cells
// origin), not from the board's own lookups: a tap and a painted line land
// on the cells a player aims at.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestEnv.h"

namespace {

// Number of runs (clues) of a line of palette values, background 0.
int runsOf(const std::vector<int>& line) {
    int runs = 0;
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] != 0 && (i == 0 || line[i - 1] != line[i])) ++runs;
    return runs;
}

struct Layout {
    float zoom = 0, x = 0, y = 0, ox = 0, oy = 0, winH = 0;
    // Window pixels (y down) of the centre of cell (row, col).
    std::pair<float, float> cell(int row, int col) const {
        float bx = ox + 32 * col + 16, by = oy - 32 * row - 16;
        return {x + bx * zoom, winH - (y + by * zoom)};
    }
};

// A phone window, no bottom inset set yet, a palette of three or more
// colours: the fitted board, centred across and just below the top.
Layout layoutFor(const std::string& puzzleFile, float winW, float winH) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(puzzleFile.c_str()));
    std::vector<std::vector<int>> rows;
    for (pugi::xml_node r : doc.child("puzzle").child("data").child("solution").children("row")) {
        std::istringstream in(r.text().get());
        std::vector<int> values;
        for (int v; in >> v;) values.push_back(v);
        rows.push_back(values);
    }
    const int R = static_cast<int>(rows.size()), C = static_cast<int>(rows[0].size());
    int hr = 0, hc = 0;
    for (auto& row : rows) hr = std::max(hr, runsOf(row));
    for (int c = 0; c < C; ++c) {
        std::vector<int> col;
        for (auto& row : rows) col.push_back(row[c]);
        hc = std::max(hc, runsOf(col));
    }
    const float margin = std::round(winW / 320 * 2);  // zoom factor x 2 on a phone
    const float reserve = 144;                        // the host has not set its bar yet
    const float w = 32.0f * (C + hr) + 67, h = 32.0f * (R + hc) + 67;
    Layout l;
    l.winH = winH;
    l.zoom = std::min((winW - 2 * margin) / w, (winH - reserve - 2 * margin) / h);
    const float sw = w * l.zoom, sh = h * l.zoom;
    const float a = std::max(margin, (winW - sw) / 2);
    const float b = std::min(a, std::max(margin, (winH - sh) / 2));
    l.x = std::max(winW - sw - a, std::min(a, 0.0f));
    l.y = std::max(winH - sh - b, std::min(b, 0.0f));
    l.ox = 32.0f * hr + 27;
    l.oy = 32.0f * R + 40;
    return l;
}

std::string touch(const char* phase, std::pair<float, float> p) {
    return std::string("touch ") + phase + " 1 " + std::to_string(p.first) + " " + std::to_string(p.second) + "\n";
}

TEST(BoardTouch, TapsAndLinesLandOnTheCellsTheLayoutPutsUnderTheFinger) {
    const std::string puzzle = testenv::sourceDir() + "/puzzles/MOSA0002.xml";
    Layout l = layoutFor(puzzle, 720, 1280);
    std::string script = "install " + puzzle +
                         "\nsetting Settings-PrecisionCursor false\nsetting Settings-CheckOffHints false\n"
                         "open MOSA0002\nframe\ncolor 2\n";
    // A tap on (2, 3).
    script += touch("begin", l.cell(2, 3)) + "clock +0.05\n" + touch("end", l.cell(2, 3));
    // A long press on (6, 1), then the finger along row 6 to column 4.
    script += touch("begin", l.cell(6, 1)) + "clock +0.4\n";
    for (int c = 2; c <= 4; ++c) script += touch("move", l.cell(6, c));
    script += touch("end", l.cell(6, 4)) + "print board\n";
    testenv::TempDir root;
    testenv::writeFile(root.file("touch.mos"), script);
    std::string out;
    ASSERT_EQ(0, testenv::runDriver("--data-root '" + root.path() + "' --script '" + root.file("touch.mos") + "'", &out))
        << out;
    const std::string empty = "-1 -1 -1 -1 -1 -1 -1 -1 -1 -1\n";
    const std::string board = empty + empty + "-1 -1 -1 2 -1 -1 -1 -1 -1 -1\n" + empty + empty + empty +
                              "-1 2 2 2 2 -1 -1 -1 -1 -1\n" + empty + empty + empty + "checked\n";
    EXPECT_NE(std::string::npos, out.find(board)) << out;
}

// The cursor tip comes once, on the first touch near the precision cursor,
// and never again: not in the same session, not after a restart.
TEST(BoardTouch, CursorTipIsShownOnceAcrossRestarts) {
    testenv::TempDir root;
    const std::string puzzle = testenv::sourceDir() + "/puzzles/MOSA0002.xml";
    testenv::writeFile(root.file("a.mos"), "install " + puzzle + "\nopen MOSA0002\nframe\ntap 4 4\ntap 4 4\n");
    testenv::writeFile(root.file("b.mos"), "open MOSA0002\nframe\ntap 4 4\nprint board\n");
    auto run = [&](const char* script) {
        std::string out;
        EXPECT_EQ(0, testenv::runDriver("--data-root '" + root.path() + "' --script '" + root.file(script) + "'", &out));
        return out;
    };
    auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
        return n;
    };
    const std::string first = run("a.mos");
    EXPECT_EQ(1u, count(first, "host cursor-tip")) << first;
    const std::string second = run("b.mos");
    EXPECT_EQ(0u, count(second, "host cursor-tip")) << second;
    // The tap that showed no tip acted on the cell under the cursor.
    EXPECT_NE(std::string::npos, second.find("-1 -1 -1 -1 1 -1 -1 -1 -1 -1")) << second;
}

}  // namespace
