// `mosaro import` and `mosaro solve` on small fixtures of each format: the
// verdict lines, the "caf.xml" files they install, and those files played
// by the driver until solved. Bad input names its file and line, installs
// nothing for that puzzle, and the batch goes on.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include <pugixml.hpp>

#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "mosaro/import/ImportFormats.h"
#include "tests/support/TestEnv.h"

namespace {

using testenv::runMosaro;

// The directory level above the id is the id without its last two characters: "MOST0007" gives
// "mosaro/puzzles/MOST00/MOST0007/caf.xml" below the data root.
std::string cafPath(const testenv::TempDir& root, const std::string& id) {
    return root.file("mosaro/puzzles/" + id.substr(0, id.size() - 2) + "/" + id + "/caf.xml");
}

// The parts of an installed "caf.xml" the tests compare, kept as the strings in the file. A row
// such as "1 2 2 1" holds one number per cell; 0 is background, and any other number is an index
// into the palette, whose entry 0 is the background colour.
struct Installed {
    std::vector<std::string> rows;  // solution rows as written
    std::vector<std::string> palette;
    std::map<std::string, std::string> text;  // text properties
};

// A failed load is reported but does not stop the test, as a gtest ASSERT cannot be used in a
// function that returns a value. The pugixml lookups on the empty document then find nothing and
// the result is empty, so a caller's text.at("name") throws and fails that test too.
Installed readInstalled(const std::string& path) {
    Installed p;
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(path.c_str())) << path;
    pugi::xml_node root = doc.document_element();
    for (pugi::xml_node r : root.child("data").child("solution").children("row")) p.rows.push_back(r.text().get());
    for (pugi::xml_node c : root.child("data").child("palette").children("color")) p.palette.push_back(c.attribute("rgb").value());
    for (pugi::xml_node t : root.child("header").child("properties").children("text"))
        p.text[t.attribute("name").value()] = t.text().get();
    return p;
}

// Opens the installed puzzle in the driver, paints its solution cell by cell
// and asks whether it is solved, before the last cell and after it.
void expectSolvedByPainting(const testenv::TempDir& root, const std::string& id, const Installed& p) {
    // The newest "set" line is held back in last and joins the script only when another painted
    // cell follows. After the loops last holds the final painted cell alone, so a query can go on
    // either side of it.
    std::string script = "open " + id + "\n", last;
    for (size_t y = 0; y < p.rows.size(); ++y) {
        std::istringstream cells(p.rows[y]);
        int x = 0;
        for (std::string v; cells >> v; ++x) {
            // Background cells are never set, so the puzzle has to count as solved with them
            // untouched.
            if (v == "0") continue;
            if (!last.empty()) script += last;
            // Row first, then column: the heart's top row "0 1 0 1 0" gives "set 0 1 1" and "set 0
            // 3 1".
            last = "set " + std::to_string(y) + " " + std::to_string(x) + " " + v + "\n";
        }
    }
    script += "query IsSolved\n" + last + "query IsSolved\n";
    testenv::writeFile(root.file("paint.mos"), script);
    std::string out;
    EXPECT_EQ(0, testenv::runDriver("--data-root '" + root.path() + "' --script '" + root.file("paint.mos") + "'", &out))
        << out;
    EXPECT_NE(std::string::npos, out.find("= false\n")) << out;
    // The text from the last "= " to the end must be exactly the second answer, so the driver may
    // print nothing after it.
    EXPECT_EQ("= true\n", out.substr(out.rfind("= "))) << out;
}

TEST(Import, EachFormatRoundTripsToAPuzzleFileThatPlays) {
    testenv::TempDir root;
    std::string out;
    const std::string fx = "tests/import/fixtures/";
    // The status is 1 because two of the six puzzles are not installed, although the other four
    // are. The puzzle set takes serials 7 to 10 and the two heart files 11 and 12.
    EXPECT_EQ(1, runMosaro("import " + fx + "puzzles.xml " + fx + "heart.non " + fx + "heart-goal.non --data-root '" +
                            root.path() + "' --variant T --serial 7",
                        &out));
    // The whole output is compared, so order and wording count. An unreadable puzzle and an
    // ambiguous one each use up a serial, and the puzzles after them keep the ids they would have
    // had anyway. The unreadable one has no size to show and prints as 0×0.
    EXPECT_EQ("MOST0007 4\u00d74 3 colours: line-solvable (1 passes)\n"
              "installed MOST0007\n"
              "MOST0008 5\u00d74 1 colours: line-solvable (2 passes)\n"
              "installed MOST0008\n"
              "MOST0009 0\u00d70 0 colours: unreadable: tests/import/fixtures/puzzles.xml:41: colour \"purple\" is not defined\n"
              "MOST0010 2\u00d72 1 colours: multiple solutions\n"
              "MOST0011 5\u00d75 1 colours: line-solvable (3 passes)\n"
              "installed MOST0011\n"
              "MOST0012 5\u00d75 1 colours: line-solvable (3 passes)\n"
              "installed MOST0012\n",
              out);
    EXPECT_FALSE(std::filesystem::exists(cafPath(root, "MOST0009")));
    EXPECT_FALSE(std::filesystem::exists(cafPath(root, "MOST0010")));

    struct Expect {
        const char* id;
        std::vector<std::string> rows, palette;
        const char* name;
    };
    // Shared by two entries below, since both heart files must install the same picture and differ
    // only in name.
    const std::vector<std::string> heart = {"0 1 0 1 0", "1 1 1 1 1", "1 1 1 1 1", "0 1 1 1 0", "0 0 1 0 0"};
    const std::vector<Expect> expected = {
        // clues only, runs of different colours touching
        {"MOST0007", {"1 2 2 1", "1 2 2 1", "0 3 3 0", "2 1 1 2"}, {"FFFFFF", "E02020", "20A040", "2040E0"}, "Touching flags"},
        // a goal only, default colours
        {"MOST0008", {"0 0 1 0 0", "0 1 1 0 0", "1 1 1 1 1", "0 1 1 1 0"}, {"FFFFFF", "000000"}, "Small boat"},
        {"MOST0011", heart, {"FFFFFF", "000000"}, "Heart"},
        {"MOST0012", heart, {"FFFFFF", "000000"}, "Heart with goal"},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.id);
        // Being const, p.text has to be read with at(), which throws on a missing property where
        // operator[] would have added an empty one.
        const Installed p = readInstalled(cafPath(root, e.id));
        EXPECT_EQ(e.rows, p.rows);
        EXPECT_EQ(e.palette, p.palette);
        EXPECT_EQ(e.name, p.text.at("name"));
        expectSolvedByPainting(root, e.id, p);
    }
    const Installed flags = readInstalled(cafPath(root, "MOST0007"));
    EXPECT_EQ("Test Author", flags.text.at("author"));
    EXPECT_EQ("mosaro tests", flags.text.at("source"));
}

// A 12 x 8 picture of 2 x 2 blocks in three colours on white, imported at
// 6 x 4: each cell takes its block's colour, the palette lists the colours
// commonest first.
TEST(Import, PngIsQuantisedAndScaled) {
    testenv::TempDir root;
    const std::vector<std::string> picture = {"111222", "113322", "033330", "000300"};
    // Each digit in picture is an index into this table, with 0 for the white background. These
    // indices are not the ones the importer gives out: blue is 3 here and 1 in the installed file.
    const eng::Color4B colours[] = {{255, 255, 255, 255}, {200, 30, 30, 255}, {30, 160, 60, 255}, {40, 60, 220, 255}};
    eng::RefPtr<eng::Image> image(eng::Image::createWithSize(12, 8));
    // The calls below go through this pointer, so a null image has to end the test here.
    ASSERT_TRUE(image);
    // Halving both coordinates makes each digit a 2 x 2 block: pixel x 5, y 3 reads picture[1][2],
    // a '3', and becomes blue.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) image->setPixel(x, y, colours[picture[size_t(y / 2)][size_t(x / 2)] - '0']);
    ASSERT_TRUE(image->saveToPng(root.file("tri.png")));

    std::string out;
    // The size is width, then height. With neither a variant nor a serial given, the id is
    // MOSI0001.
    EXPECT_EQ(0, runMosaro("import '" + root.file("tri.png") + "' --data-root '" + root.path() + "' --size 6 4", &out));
    EXPECT_EQ("MOSI0001 6\u00d74 3 colours: line-solvable (2 passes)\ninstalled MOSI0001\n", out);
    const Installed p = readInstalled(cafPath(root, "MOSI0001"));
    // blue (7 cells) is 1, green (5) is 2, red (4) is 3
    EXPECT_EQ((std::vector<std::string>{"3 3 3 2 2 2", "3 3 1 1 2 2", "0 1 1 1 1 0", "0 0 0 1 0 0"}), p.rows);
    // The entries are the source colours in hexadecimal, 40, 60, 220 being 283CDC, so quantising
    // must not shift them. Counted in picture, blue covers 7 cells and red and green 5 each, so
    // this order also pins how that tie comes out: green before red.
    EXPECT_EQ((std::vector<std::string>{"FFFFFF", "283CDC", "1EA03C", "C81E1E"}), p.palette);
    EXPECT_EQ("tri", p.text.at("name"));
    expectSolvedByPainting(root, "MOSI0001", p);

    // Two colours asked for: the nearest two of the three merge.
    out.clear();
    // MOSI0001 is already in this data root, so the second import starts at serial 2 and its id is
    // known beforehand.
    EXPECT_EQ(0, runMosaro("import '" + root.file("tri.png") + "' --data-root '" + root.path() +
                            "' --size 6 4 --colors 2 --serial 2",
                        &out));
    // Two colours asked for make three palette entries, because the white background is not
    // counted among them.
    EXPECT_EQ(3u, readInstalled(cafPath(root, "MOSI0002")).palette.size()) << out;
}

TEST(Import, BadInputNamesFileAndLineAndTheBatchGoesOn) {
    testenv::TempDir root;
    struct Bad {
        const char* file;
        const char* contents;
        const char* reason;
    };
    const std::vector<Bad> cases = {
        {"torn.xml", "<puzzleset>\n<puzzle>\n<clues type=\"rows\">\n", "torn.xml:3: not well-formed XML"},
        {"kind.xml", "<puzzleset>\n<puzzle>\n<clues type=\"diagonals\"/></puzzle></puzzleset>",
         "kind.xml:3: clues of type \"diagonals\""},
        {"count.xml", "<puzzle>\n<clues type=\"rows\"><line><count>1</count></line></clues>\n"
                      "<clues type=\"columns\"><line>\n<count>x</count></line></clues></puzzle>",
         "count.xml:4: count \"x\" is not a number from 1 to 1000"},
        {"mismatch.xml", "<puzzle>\n<clues type=\"rows\"><line><count>1</count></line></clues>\n"
                         "<clues type=\"columns\"><line><count>1</count></line></clues>\n"
                         "<solution><image>|.|</image></solution></puzzle>",
         "mismatch.xml:1: the solution does not match the clues"},
        {"clue.non", "width 2\nheight 1\nrows\n1\ncolumns\n1\n1,x\n", "clue.non:7: \"1,x\" is not a list of numbers"},
        {"goal.non", "width 2\nheight 1\ngoal 101\n", "goal.non:3: the goal needs 2 digits 0 or 1"},
        {"sums.non", "width 2\nheight 1\nrows\n2\ncolumns\n1\n0\n", "the row clues paint 2 cells, the column clues 1"},
        {"broken.png", "\x89PNG\r\n\x1a\nnot really", "broken.png: "},
    };
    std::string files;
    for (const Bad& b : cases) {
        testenv::writeFile(root.file(b.file), b.contents);
        // The names become part of a shell command, hence the quotes around each path.
        files += " '" + root.file(b.file) + "'";
    }
    std::string out;
    // The data root is a subdirectory of its own, apart from the input files. One good file comes
    // last, to show that nine bad ones before it do not end the batch; the status is still 1.
    EXPECT_EQ(1, runMosaro("import" + files + " '" + root.file("missing.non") + "' tests/import/fixtures/heart.non --data-root '" +
                            root.path() + "/data'",
                        &out));
    int serial = 1;
    for (const Bad& b : cases) {
        char id[16];
        std::snprintf(id, sizeof id, "MOSI%04d", serial++);
        // ASSERT, because the substr below would throw on npos.
        const size_t at = out.find(id);
        ASSERT_NE(std::string::npos, at) << out;
        // The search is narrowed to this puzzle's own line, so a reason printed for another puzzle
        // cannot satisfy the check.
        const std::string line = out.substr(at, out.find('\n', at) - at);
        EXPECT_NE(std::string::npos, line.find("unreadable: ")) << line;
        EXPECT_NE(std::string::npos, line.find(b.reason)) << line;
    }
    EXPECT_NE(std::string::npos, out.find("MOSI0009 0\u00d70 0 colours: unreadable: " + root.file("missing.non"))) << out;
    EXPECT_NE(std::string::npos, out.find("installed MOSI0010\n")) << out;
    // The directory itself must be absent, not just the file in it: a left-over directory would
    // hold on to an id.
    EXPECT_FALSE(std::filesystem::exists(root.file("data/mosaro/puzzles/MOSI00/MOSI0001")));
}

// A different puzzle under an id already installed is not put there: it
// takes the next free serial, and the old file (and the player's save that
// goes with it) stays.
TEST(Import, NeverReplacesAnotherInstalledPuzzle) {
    testenv::TempDir root;
    std::string out;
    const std::string common = " --data-root '" + root.path() + "' --variant T";
    ASSERT_EQ(0, runMosaro("import tests/import/fixtures/heart.non" + common, &out)) << out;
    // Kept as bytes, to show later that the import of a different puzzle did not touch the file.
    const std::string before = testenv::readFile(cafPath(root, "MOST0001"));
    out.clear();
    EXPECT_EQ(0, runMosaro("import tests/import/fixtures/heart.non" + common, &out)) << "the same file again is fine";
    // The newlines on both sides pin the whole line, so the repeated import must land on the same
    // id with no "is taken" note.
    EXPECT_NE(std::string::npos, out.find("\ninstalled MOST0001\n")) << out;
    out.clear();
    EXPECT_EQ(0, runMosaro("import tests/import/fixtures/heart-goal.non" + common, &out));
    EXPECT_NE(std::string::npos, out.find("\ninstalled MOST0002 (MOST0001 is taken)\n")) << out;
    EXPECT_EQ(before, testenv::readFile(cafPath(root, "MOST0001")));
    EXPECT_EQ("Heart with goal", readInstalled(cafPath(root, "MOST0002")).text.at("name"));

    // A save left without its puzzle file is kept, and its id is passed over.
    const std::string save = root.file("mosaro/puzzles/MOST00/MOST0003/save.xml");
    // This makes a directory for MOST0003 that holds a save and no "caf.xml".
    testenv::writeFile(save, "<save/>");
    out.clear();
    EXPECT_EQ(0, runMosaro("import tests/import/fixtures/heart.non tests/import/fixtures/heart-goal.non" + common +
                            " --serial 2",
                        &out));
    // The first puzzle wants MOST0002, which holds the other heart; MOST0003 has only the save, so
    // it lands on MOST0004. Its verdict line still shows the id it asked for. The second puzzle
    // goes on from there to MOST0005, and does not go back to MOST0002 although the same puzzle is
    // installed there.
    EXPECT_EQ("MOST0002 5\u00d75 1 colours: line-solvable (3 passes)\n"
              "installed MOST0004 (MOST0002 to MOST0003 are taken)\n"
              "MOST0005 5\u00d75 1 colours: line-solvable (3 passes)\n"
              "installed MOST0005\n",
              out);
    EXPECT_FALSE(std::filesystem::exists(cafPath(root, "MOST0003")));
    EXPECT_EQ("<save/>", testenv::readFile(save));
}

// Two imports into one data root at the same moment: each puzzle gets an id
// of its own (the directory is made before anything is written), and each
// installed file holds the puzzle its import named.
TEST(Import, ImportsAtOnceTakeIdsOfTheirOwn) {
    // How the two processes interleave differs from run to run, so one round could pass by luck.
    // Each round has a fresh data root, so both imports start out wanting the same first id.
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        testenv::TempDir root;
        const std::string common = " --data-root '" + root.path() + "'";
        std::string out;
        // The first import runs in the background, the second in the foreground of the same shell,
        // and "wait" holds the shell until the first has ended too. A plain "wait" returns 0
        // whatever the imports returned, so a failed import shows up only in the output files read
        // below.
        ASSERT_EQ(0, runMosaro("import tests/import/fixtures/heart.non" + common + " > '" + root.file("a.out") +
                                "' & '" + MOSARO_DRIVER + "' import tests/import/fixtures/heart-goal.non" + common +
                                " > '" + root.file("b.out") + "'; wait",
                            &out))
            << out;
        std::map<std::string, std::string> nameOfId;
        for (const char* run : {"a.out", "b.out"}) {
            const std::string text = testenv::readFile(root.file(run));
            const size_t at = text.find("installed ");
            ASSERT_NE(std::string::npos, at) << text;
            // The offset 10 is the length of "installed " and 8 that of an id such as MOSI0002; a
            // note about taken ids after it is cut off.
            const std::string id = text.substr(at + 10, 8);
            nameOfId[id] = readInstalled(cafPath(root, id)).text.at("name");
        }
        // The map is keyed by id, so two imports that reported the same id would leave one entry.
        EXPECT_EQ(2u, nameOfId.size());
        std::set<std::string> names;
        for (auto& e : nameOfId) names.insert(e.second);
        // Which import gets the lower id is not fixed, so the names are compared as a set.
        EXPECT_EQ((std::set<std::string>{"Heart", "Heart with goal"}), names);
    }
}

// Titles and file names that hold control characters or Latin-1 bytes are
// written as UTF-8 text of XML 1.0 characters, which any XML reader takes.
TEST(Import, TextsOfAnyBytesInstallAsXmlText) {
    testenv::TempDir root;
    const std::string heartClues = "width 5\nheight 5\nrows\n1,1\n5\n5\n3\n1\ncolumns\n2\n4\n4\n4\n2\n";
    // The byte E9 alone is not valid UTF-8 and must be read as Latin-1, giving U+00E9. The control
    // character in the author is dropped, which leaves "Author".
    testenv::writeFile(root.file("latin.non"), "title \"Tul\xe9p\"\nby \"A\x01uthor\"\n" + heartClues);
    // There is no title here, so the name comes from the file name without its extension, and the
    // control character in it is dropped too.
    testenv::writeFile(root.file("ctl\x02name.non"), heartClues);
    // The title is proper UTF-8 already and must not be converted a second time. Its control
    // characters come as character references, which reach the importer only once the XML is
    // parsed.
    testenv::writeFile(root.file("set.xml"), "<puzzle><title>Caf\xc3\xa9 &#1;&#x1F;bar</title>"
                                             "<solution><image>|X.|\n|.X|\n|XX|</image></solution></puzzle>");
    std::string out;
    EXPECT_EQ(0, runMosaro("import '" + root.file("latin.non") + "' '" + root.file("ctl\x02name.non") + "' '" +
                            root.file("set.xml") + "' --data-root '" + root.path() + "'",
                        &out))
        << out;
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"MOSI0001", "Tul\u00e9p"}, {"MOSI0002", "ctlname"}, {"MOSI0003", "Caf\u00e9 bar"}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.first);
        const std::string bytes = testenv::readFile(cafPath(root, e.first));
        // The raw bytes are checked because pugixml loads control characters without complaint, so
        // reading the file back would not show them.
        EXPECT_EQ("", mosaro_import::xmlCharacterProblem(bytes));
        EXPECT_EQ(e.second, readInstalled(cafPath(root, e.first)).text.at("name"));
    }
    EXPECT_EQ("Author", readInstalled(cafPath(root, "MOSI0001")).text.at("author"));
}

// Imported puzzles carry the grade's difficulty, the scale of the bundled
// ones: a bundled puzzle of each grade imports with the difficulty it has.
TEST(Import, DifficultyIsTheGradeOfTheBundledPuzzles) {
    testenv::TempDir root;
    const std::vector<std::string> ids = {"MOSC0001", "MOSC0015", "MOSC0029", "MOSC0043", "MOSC0057"};
    std::string files, out;
    for (const std::string& id : ids) files += "puzzles/catalogue/" + id + ".xml ";
    ASSERT_EQ(0, runMosaro("import " + files + "--allow-guessing --data-root '" + root.path() + "'", &out)) << out;
    std::set<int> seen;
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(ids[i]);
        // as_int gives 0 when the property is missing, so two files without it would compare
        // equal; the set of seen values at the end catches that, as 0 is not in it.
        auto difficulty = [](const std::string& path) {
            pugi::xml_document doc;
            EXPECT_TRUE(doc.load_file(path.c_str())) << path;
            return doc.document_element().child("header").child("properties")
                .find_child_by_attribute("numeric", "name", "difficulty").attribute("value").as_int();
        };
        const int bundled = difficulty(testenv::sourceDir() + "/puzzles/catalogue/" + ids[i] + ".xml");
        // The ids follow the order of the files on the command line. The fixed "MOSI000" leaves
        // room for one digit, so this holds for up to nine puzzles.
        EXPECT_EQ(bundled, difficulty(cafPath(root, "MOSI000" + std::to_string(i + 1))));
        seen.insert(bundled);
    }
    EXPECT_EQ((std::set<int>{2, 3, 4, 6, 7}), seen) << "one puzzle of each grade";
}

TEST(Solve, PrintsVerdictStatisticsAndSolutions) {
    testenv::TempDir root;
    std::string out;
    ASSERT_EQ(0, runMosaro("import tests/import/fixtures/heart.non --data-root '" + root.path() + "'", &out));
    out.clear();
    EXPECT_EQ(0, runMosaro("solve MOSI0001 --data-root '" + root.path() + "'", &out));
    // Position 0 means the verdict must be the very first thing printed.
    EXPECT_EQ(0u, out.find("MOSI0001 5\u00d75 1 colours: line-solvable (3 passes)\nstatistics: ")) << out;
    // One number per pass: 19 + 3 + 3 = 25, all cells of the 5 x 5 grid, so nothing was left for
    // probing.
    EXPECT_NE(std::string::npos, out.find(" 3 passes, cells fixed per pass [19 3 3], 0 probes, ")) << out;
    EXPECT_NE(std::string::npos, out.find("solution:\n.1.1.\n11111\n11111\n.111.\n..1..\n")) << out;

    // A file holding several puzzles: each is solved; the ambiguous one
    // shows two solutions.
    out.clear();
    // The status is 1 because the set holds an unreadable puzzle and an ambiguous one. Puzzles
    // read from a file are named by the file's stem and their place in it, from 1.
    EXPECT_EQ(1, runMosaro("solve tests/import/fixtures/puzzles.xml", &out));
    EXPECT_NE(std::string::npos, out.find("puzzles#4 2\u00d72 1 colours: multiple solutions\n")) << out;
    // Each row and column holds one cell, which either diagonal satisfies, so both must be
    // printed.
    EXPECT_NE(std::string::npos, out.find("solution 1:\n.1\n1.\nsolution 2:\n1.\n.1\n")) << out;
    EXPECT_NE(std::string::npos, out.find("puzzles#3 0\u00d70 0 colours: unreadable: ")) << out;

    out.clear();
    // The argument is looked up as an id below the data root, by the same directory rule as in
    // cafPath: NOSUCH1 loses two characters and gives NOSUC. An id with no file is reported like
    // any unreadable puzzle.
    EXPECT_EQ(1, runMosaro("solve NOSUCH1 --data-root '" + root.path() + "'", &out));
    EXPECT_NE(std::string::npos, out.find("NOSUCH1 0\u00d70 0 colours: unreadable: " + root.path() +
                                          "/mosaro/puzzles/NOSUC/NOSUCH1/caf.xml: open failed")) << out;
}

}  // namespace
