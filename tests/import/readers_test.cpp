// The importer's readers in-process: one table of fixtures per format (what
// each puzzle reads as), one table of bad input (the error names the file
// and the line), the text cleaning every title goes through, and our own
// puzzle file through the game's format classes.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "mosaro/import/ImportFormats.h"
#include "tests/support/TestEnv.h"
#include "tools/mosaro/PuzzleFiles.h"

namespace {

using mosaro_import::ImportedPuzzle;

// Feeds puzzle files as byte strings to the readers and compares the outcome with expected text.
// Good input is flattened by summary into one line, so a whole puzzle is checked with a single
// string comparison; bad input is checked by the start of its error. Most tests go through read,
// which applies the same bounds as our own puzzle files, while the last one calls readPuzzleFile
// directly. PNG input is drawn on the fly by pngOf, and longer text input comes from fixture. The
// tests share no state, so they can run in any order.
std::string hexOf(uint32_t rgb) {
    // Six digits and the terminator fit; snprintf cuts a wider value short instead of writing past
    // the array.
    char s[8];
    std::snprintf(s, sizeof s, "%06X", unsigned(rgb));
    return s;
}

// "NAME | W x H | PALETTE | GOAL ROWS | ROW CLUES", clues as "n" (colour 1)
// or "n.c", a line's runs joined by ',' ("-" for none).
std::string summary(const ImportedPuzzle& p) {
    std::string s = p.name + " | " + std::to_string(p.puzzle.width) + "x" + std::to_string(p.puzzle.height) + " |";
    for (uint32_t c : p.palette) s += " " + hexOf(c);
    s += " |";
    // A space goes before the first cell of each row. A puzzle with clues only has an empty goal,
    // so the loop never divides by the width and the summary shows "| |". Colours from 10 on
    // become letters: 10 is 'a', 11 is 'b'.
    for (size_t i = 0; i < p.goal.size(); ++i) {
        if (i % size_t(p.puzzle.width) == 0) s += " ";
        s += char(p.goal[i] < 10 ? '0' + p.goal[i] : 'a' + p.goal[i] - 10);
    }
    s += " |";
    // Only row clues are written, so a wrong column clue does not show in a summary. A run of 1 in
    // colour 1, then 2 in colour 2, then 1 in colour 1 reads "1,2.2,1".
    for (const auto& line : p.puzzle.rows) {
        std::string l;
        for (const auto& clue : line)
            l += (l.empty() ? "" : ",") + std::to_string(clue.length) + (clue.color == 1 ? "" : "." + std::to_string(clue.color));
        s += " " + (l.empty() ? std::string("-") : l);
    }
    return s;
}

// Leaving out the options gives the importer's defaults; the bounds are the same for each call.
std::vector<ImportedPuzzle> read(const std::string& name, const std::string& bytes,
                                 const mosaro_import::ImportOptions& options = {}) {
    return mosaro_import::readPuzzleBytes(name, bytes, options, mosaro_driver::puzzleFileBounds());
}

// The path starts at the source directory, so the result does not depend on where the test is run
// from.
std::string fixture(const std::string& name) { return testenv::readFile(testenv::sourceDir() + "/tests/import/fixtures/" + name); }

// A picture of `rows` (one character per pixel, a digit naming `colours`),
// each pixel drawn as a `scale` x `scale` block, as PNG bytes.
std::string pngOf(const std::vector<std::string>& rows, const std::vector<eng::Color4B>& colours, int scale) {
    // The first row sets the width, so rows must not be empty and the others must be at least as
    // long. Six characters by four rows at scale 2 give a picture of 12 x 8 pixels.
    const int w = int(rows[0].size()) * scale, h = int(rows.size()) * scale;
    eng::RefPtr<eng::Image> image(eng::Image::createWithSize(w, h));
    // Integer division maps a block of pixels to one character: at scale 2, x 4 and 5 both take
    // character 2. The digit indexes colours directly, so it must be below their count.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image->setPixel(x, y, colours[size_t(rows[size_t(y / scale)][size_t(x / scale)] - '0')]);
    // saveToPng writes to a path, so the bytes take a detour through a file; they are read back
    // before dir goes out of scope.
    testenv::TempDir dir;
    EXPECT_TRUE(image->saveToPng(dir.file("p.png")));
    return testenv::readFile(dir.file("p.png"));
}

// These clues are the runs of kHeartGoal row by row: 01010 gives 1,1 and 11111 gives 5. Change
// both together.
const char* const kHeartRows = "1,1 5 5 3 1";
const char* const kHeartGoal = "01010 11111 11111 01110 00100";

TEST(ImportReaders, EachFormatReadsItsFixtures) {
    // Index 0 is the white background; 1, 2 and 3 are red C81E1E, green 1EA03C and blue 283CDC,
    // the hex forms the summaries below show.
    const std::vector<eng::Color4B> tri = {{255, 255, 255, 255}, {200, 30, 30, 255}, {30, 160, 60, 255}, {40, 60, 220, 255}};
    struct Case {
        const char* what;
        std::string name, bytes;
        std::vector<std::string> expected;  // summary() of each puzzle, "" for one that fails
        mosaro_import::ImportOptions options;
    };
    // In the PNG picture blue covers 7 cells, red and green 5 each, so blue becomes colour 1 and
    // the digits 1 and 3 trade places in the expected goal. With two colours asked for, white
    // stays apart as background. Blue is the widest channel of the rest (30 to 220), so the split
    // parts the blue cells from red and green, whose average (115, 95, 45) is 735F2D. In the
    // webpbn set the third puzzle fails, yet the fourth is still read.
    const std::vector<Case> cases = {
        {"webpbn set: clues of touching colours, a goal only, an undefined colour, two solutions",
         "puzzles.xml",
         fixture("puzzles.xml"),
         {"Touching flags | 4x4 | FFFFFF E02020 20A040 2040E0 | | 1,2.2,1 1,2.2,1 2.3 1.2,2,1.2",
          "Small boat | 5x4 | FFFFFF 000000 | 00100 01100 11111 01110 | 1 2 5 3",
          "",
          "Two diagonals | 2x2 | FFFFFF 000000 | | 1 1"},
         {}},
        {"webpbn texts: references to control characters dropped, Latin-1 bytes decoded",
         "t.xml",
         "<puzzle><title> A&#1;B\xe9 </title><author>x&#x7f;\xc3\xa9</author>"
         "<solution><image>|X|</image></solution></puzzle>",
         {"AB\u00e9 | 1x1 | FFFFFF 000000 | 1 | 1"},
         {}},
        {"webpbn: the image's characters name colours by their char; no title takes the stem",
         "dir/stem.xml",
         "<puzzle backgroundcolor=\"paper\"><color name=\"paper\" char=\"-\">eee</color>"
         "<color name=\"ink\" char=\"#\">123456</color><solution><image>\n|-#|\n|##|\n</image></solution></puzzle>",
         {"stem | 2x2 | EEEEEE 123456 | 01 11 | 1 2"},
         {}},
        {".non clues", "heart.non", fixture("heart.non"), {std::string("Heart | 5x5 | FFFFFF 000000 | | ") + kHeartRows}, {}},
        {".non clues and goal", "heart-goal.non", fixture("heart-goal.non"),
         {std::string("Heart with goal | 5x5 | FFFFFF 000000 | ") + kHeartGoal + " | " + kHeartRows}, {}},
        {".non goal only, Latin-1 title", "g.non", "title \"Tul\xe9p\"\nwidth 2\nheight 1\ngoal 10\n",
         {"Tul\u00e9p | 2x1 | FFFFFF 000000 | 10 | 1"},
         {}},
        {"PNG at its own size: colours commonest first", "tri.png",
         pngOf({"111222", "113322", "033330", "000300"}, tri, 1),
         {"tri | 6x4 | FFFFFF 283CDC 1EA03C C81E1E | 333222 331122 011110 000100 | 3.3,3.2 2.3,2,2.2 4 1"},
         {}},
        {"PNG scaled down by --size", "big.png", pngOf({"111222", "113322", "033330", "000300"}, tri, 2),
         {"big | 6x4 | FFFFFF 283CDC 1EA03C C81E1E | 333222 331122 011110 000100 | 3.3,3.2 2.3,2,2.2 4 1"},
         {8, 6, 4}},
        {"PNG with two colours asked for: median cut splits the widest channel once", "two.png",
         pngOf({"111222", "113322", "033330", "000300"}, tri, 1),
         {"two | 6x4 | FFFFFF 735F2D 283CDC | 111111 112211 022220 000200 | 6 2,2.2,2 4.2 1.2"},
         {2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<ImportedPuzzle> puzzles = read(c.name, c.bytes, c.options);
        // The loop below indexes expected by puzzle, so a differing count has to end the test
        // here.
        ASSERT_EQ(c.expected.size(), puzzles.size());
        for (size_t i = 0; i < puzzles.size(); ++i) {
            // An empty expectation only asks that there is an error; the wording is left to the
            // table of bad input.
            if (c.expected[i].empty()) {
                EXPECT_NE("", puzzles[i].error);
                continue;
            }
            EXPECT_EQ("", puzzles[i].error);
            EXPECT_EQ(c.expected[i], summary(puzzles[i]));
        }
    }
}

TEST(ImportReaders, BadInputNamesFileLineAndReason) {
    std::string manyColours = "<puzzle>\n";
    for (int i = 0; i < 300; ++i) manyColours += "<color name=\"c" + std::to_string(i) + "\">123</color>\n";
    manyColours += "<solution><image>|X|</image></solution></puzzle>";
    std::string manyRows = "<puzzle>\n<clues type=\"rows\">\n";
    for (int i = 0; i < 1001; ++i) manyRows += "<line/>\n";
    manyRows += "</clues></puzzle>";
    std::string longLine = "<puzzle>\n<clues type=\"rows\"><line>\n";
    for (int i = 0; i < 1001; ++i) longLine += "<count>1</count>\n";
    longLine += "</line></clues></puzzle>";
    // One colour throughout, and not white: the reader still takes it as background and finds no
    // picture. The bytes also serve as the base of claims.png, which puts its chunk in at byte 33,
    // after the signature (8 bytes) and the header chunk (25).
    const std::string blankPng = pngOf({"00", "00"}, {{9, 9, 9, 255}}, 1);
    struct Case {
        const char* name;
        std::string bytes, error;
    };
    const std::vector<Case> cases = {
        // webpbn
        {"torn.xml", "<puzzleset>\n<puzzle>\n<clues type=\"rows\">\n", "torn.xml:3: not well-formed XML (Start-end tags mismatch)"},
        {"root.xml", "<?xml version=\"1.0\"?>\n<grid/>", "root.xml:2: <grid> is neither a puzzle set nor a puzzle"},
        {"kind.xml", "<puzzleset>\n<puzzle>\n<clues type=\"diagonals\"/></puzzle></puzzleset>",
         "kind.xml:3: clues of type \"diagonals\""},
        {"count.xml",
         "<puzzle>\n<clues type=\"rows\"><line><count>1</count></line></clues>\n"
         "<clues type=\"columns\"><line>\n<count>x</count></line></clues></puzzle>",
         "count.xml:4: count \"x\" is not a number from 1 to 1000"},
        {"undefined.xml", "<puzzle>\n<clues type=\"rows\"><line>\n<count color=\"puce\">1</count></line></clues></puzzle>",
         "undefined.xml:3: colour \"puce\" is not defined"},
        {"rgb.xml", "<puzzle>\n<color name=\"red\">#ff00</color></puzzle>", "rgb.xml:2: colour \"red\" is not a hex RGB value"},
        {"mismatch.xml",
         "<puzzle>\n<clues type=\"rows\"><line><count>1</count></line></clues>\n"
         "<clues type=\"columns\"><line><count>1</count></line></clues>\n"
         "<solution><image>|.|</image></solution></puzzle>",
         "mismatch.xml:1: the solution does not match the clues"},
        // More colour names than a palette holds: refused at the first name
        // too many (white and black come first), before the rest is read.
        {"colours.xml", manyColours, "colours.xml:256: more than 256 colours defined, the most a puzzle holds"},
        {"rows.xml", manyRows, "rows.xml:1003: more than 1000 lines"},
        {"line.xml", longLine, "line.xml:1003: more than 1000 counts in a line"},
        {"image.xml", "<puzzle>\n<solution><image>\n|X.|\n|X|\n</image></solution></puzzle>",
         "image.xml:2: solution rows of different lengths"},
        // .non
        {"clue.non", "width 2\nheight 1\nrows\n1\ncolumns\n1\n1,x\n", "clue.non:7: \"1,x\" is not a list of numbers"},
        {"goal.non", "width 2\nheight 1\ngoal 101\n", "goal.non:3: the goal needs 2 digits 0 or 1"},
        {"wide.non", "width 1001\n", "wide.non:1: width needs a number from 1 to 1000"},
        {"order.non", "rows\n1\n", "order.non:1: rows before height"},
        {"short.non", "width 1\nheight 2\nrows\n1\n", "short.non:4: 2 rows expected, found 1"},
        {"sums.non", "width 2\nheight 1\nrows\n2\ncolumns\n1\n0\n", "sums.non: the row clues paint 2 cells, the column clues 1"},
        // PNG
        {"broken.png", "\x89PNG\r\n\x1a\nnot really", "broken.png: not a readable PNG ("},
        {"blank.png", blankPng, "blank.png: the picture holds nothing but background"},
        // A chunk that claims 2.6 GB of a file of 100 bytes (the PNG library
        // took 1.4 s and 1.8 GB to find the end).
        {"claims.png", blankPng.substr(0, 33) + std::string("\x9a\xda\xbe\x71mark", 8) + blankPng.substr(33),
         "claims.png: not a readable PNG (a chunk at byte 33 runs past the end)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ImportedPuzzle> puzzles = read(c.name, c.bytes);
        // Input that is refused still yields one entry, which carries the error.
        ASSERT_EQ(1u, puzzles.size());
        // Only the start is compared, so a table entry may stop before details such as the PNG
        // library's own message.
        EXPECT_EQ(c.error, puzzles[0].error.substr(0, c.error.size()));
    }
}

// A webpbn file of 200,000 colour definitions (7 MB) is refused at its
// 255th; one of 250 colours and 100,000 counts looks each name up at once.
TEST(ImportReaders, ManyColoursAndCountsReadInLinearTime) {
    std::string defs = "<puzzle>\n";
    for (int i = 0; i < 200000; ++i) defs += "<color name=\"c" + std::to_string(i) + "\">123</color>\n";
    defs += "</puzzle>";
    std::string counts = "<puzzle>\n";
    // 250 names plus white and black make 252, under the limit of 256, so this file gets past its
    // colours and on to the clues.
    for (int i = 0; i < 250; ++i) counts += "<color name=\"c" + std::to_string(i) + "\">123</color>\n";
    counts += "<clues type=\"rows\">";
    for (int i = 0; i < 1000; ++i) {
        counts += "<line>";
        // The names run on from line to line: the first takes c0 to c99, the second c100 to c199,
        // the third c200 to c249 and then c0 to c49. Thus all 250 are looked up, not just the
        // early ones.
        for (int k = 0; k < 100; ++k) counts += "<count color=\"c" + std::to_string((i * 100 + k) % 250) + "\">1</count>";
        counts += "</line>";
    }
    counts += "</clues></puzzle>";
    // The clock starts once both inputs are built, so only the reading counts against the limit.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ("defs.xml:256: more than 256 colours defined, the most a puzzle holds", read("defs.xml", defs)[0].error);
    EXPECT_EQ("counts.xml:1: clues for rows only", read("counts.xml", counts)[0].error);
    // Generous for the sanitizer build; the quadratic lookup took minutes.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 20.0);
}

TEST(ImportReaders, TextIsCleanedToXmlCharactersOfUtf8) {
    // The control character row is split into several literals because a hex escape takes in every
    // hex digit after it: "\x01B" would be the single character 0x1B. The decision between UTF-8
    // and Latin-1 falls for the whole text, so one stray byte turns a valid pair before it into
    // two characters as well.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Tulip", "Tulip"},
        {"Tul\xe9p", "Tul\u00e9p"},                         // Latin-1
        {"Caf\xc3\xa9", "Caf\u00e9"},                       // UTF-8 as it is
        {"\xc3\xa9\xe9", "\u00c3\u00a9\u00e9"},             // not all UTF-8: every byte Latin-1
        {"A\x01" "B\x1f" "C\x7f", "ABC\x7f"},               // C0 controls go (DEL is an XML character)
        {"a\tb\nc\r", "a b c"},                             // white space made spaces, ends trimmed
        {"x\xef\xbf\xbey\xef\xbf\xbf", "xy"},               // U+FFFE and U+FFFF are not characters
        {"\xed\xa0\x80", "\u00ed\u00a0\u0080"},             // an encoded surrogate is not UTF-8
        {"\xc0\xaf", "\u00c0\u00af"},                       // nor an overlong form
        {"\xf0\x9f\x8e\xa8 art", "\U0001F3A8 art"},         // beyond the basic plane
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.second, mosaro_import::cleanText(c.first)) << c.first;
        // Whatever cleanText returns must pass the check that is made on a written file.
        EXPECT_EQ("", mosaro_import::xmlCharacterProblem(mosaro_import::cleanText(c.first))) << c.first;
    }
    // Offsets count bytes from 0: in the second entry "<a>" and "Tul" fill bytes 0 to 5, so the
    // bad one is byte 6. A reference is reported at its ampersand. The last number does not fit in
    // 32 bits and must be refused, not wrapped round to some allowed character.
    const std::vector<std::pair<std::string, std::string>> problems = {
        {"<a>&#233;&amp;&#x10FFFF;</a>", ""},
        {"<a>Tul\xe9p</a>", "byte 6: not UTF-8"},
        {"<a>\x01</a>", "byte 3: character U+0001 is not allowed in XML"},
        {"<a>&#01;</a>", "byte 3: a reference to a character XML does not allow"},
        {"<a>&#x1F;</a>", "byte 3: a reference to a character XML does not allow"},
        {"<a>&#99999999999;</a>", "byte 3: a reference to a character XML does not allow"},
    };
    for (const auto& c : problems) EXPECT_EQ(c.second, mosaro_import::xmlCharacterProblem(c.first)) << c.first;
}

// Our own puzzle file, read by the game's format classes: what the game
// opens reads, what it refuses is refused with the file, line and reason.
TEST(ImportReaders, OurOwnPuzzleFileReadsThroughTheGamesReader) {
    auto caf = [](const std::string& palette, const std::string& rows) {
        return "<?xml version=\"1.0\"?>\n<puzzle>\n<header><serialNumber>0001</serialNumber>"
               "<formatVersion major=\"1\" minor=\"0\"/><code family=\"MOS\" variant=\"T\" model=\"mono\"/>\n"
               "<properties><text name=\"name\">Bar</text><text name=\"author\">Me</text></properties></header>\n"
               "<data><dimensions width=\"3\" height=\"2\"/>\n<palette size=\"2\">" +
               palette + "</palette>\n<solution>\n" + rows + "</solution></data></puzzle>";
    };
    const std::string palette = "<color id=\"0\" rgb=\"FFFFFF\"/><color id=\"1\" rgb=\"000000\"/>";
    const ImportedPuzzle good =
        mosaro_driver::readPuzzleFile("caf.xml", caf(palette, "<row y=\"0\">1 0 1</row>\n<row y=\"1\">1 1 1</row>\n"));
    EXPECT_EQ("", good.error);
    // The file holds no clues, so the 1,1 and 3 come from its solution rows 101 and 111.
    EXPECT_EQ("Bar | 3x2 | FFFFFF 000000 | 101 111 | 1,1 3", summary(good));
    EXPECT_EQ("Me", good.author);

    struct Case {
        const char* what;
        std::string bytes, error;
    };
    const std::vector<Case> cases = {
        {"torn", "<puzzle>\n<header>", "caf.xml:2: not well-formed XML"},
        {"no data", "<puzzle>\n<header><formatVersion major=\"1\" minor=\"0\"/><code family=\"a\" variant=\"b\" model=\"c\"/>"
                    "</header></puzzle>",
         "caf.xml:1: the game does not read this puzzle file ("},
        {"palette short of its size", caf("<color id=\"0\" rgb=\"FFFFFF\"/>", ""),
         "caf.xml:2: the game does not read this puzzle file (the palette's size and colours differ)"},
        {"short row", caf(palette, "<row y=\"0\">1 0 1</row>\n<row y=\"1\">1 1</row>\n"),
         "caf.xml:9: a row of 2 cells, expected 3"},
        {"cell past the palette", caf(palette, "<row y=\"0\">1 0 1</row>\n<row y=\"1\">1 2 1</row>\n"),
         "caf.xml:2: the game does not read this puzzle file ("},
        {"missing row", caf(palette, "<row y=\"0\">1 0 1</row>\n"), "caf.xml:7: the solution has 1 rows, expected 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = mosaro_driver::readPuzzleFile("caf.xml", c.bytes).error;
        EXPECT_EQ(c.error, error.substr(0, c.error.size())) << error;
    }
}

}  // namespace
