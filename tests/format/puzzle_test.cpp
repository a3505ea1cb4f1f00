// Reading the puzzle file: header, version, code, difficulty, data section.
#include <cstdlib>
#include <iterator>
#include <random>

#include "FormatTestUtil.h"
#include "generic/app/QVAppUtils.h"
#include "generic/format/QVGenFormat.h"
#include "generic/format/QVGenFormatDifficulty.h"
#include "tests/support/TestEnv.h"
#include "mosaro/format/QVMosFormatPuzzle.h"

namespace {

using formattest::errorTail;
using formattest::parse;
using formattest::tokens;
using Strings = std::vector<std::string>;

// Fixture for the whole-file test and the out-of-memory test. Its parts agree with each other: two
// rows of three cells for height 2 and width 3, and three colours with ids 0 to 2 for palette size
// 3. The first test repeats its values as literals, so an edit here needs the same edit there,
// while the memory test compares against its own full read.
const char* const kPuzzle = R"(<?xml version="1.0"?>
<zered:puzzle xmlns:zered="urn:test">
  <header>
    <guid>g-1</guid>
    <serialNumber>00042</serialNumber>
    <builderVersion>2.1</builderVersion>
    <creationDate>2020-01-02</creationDate>
    <formatVersion major="1" minor="3"/>
    <code family="fam" variant="var" model="mod"/>
    <properties>
      <numeric name="difficulty" value="4"/>
      <numeric name="moves" value="17"/>
      <text name="name">Little Boat</text>
      <text name="author">A. B.</text>
    </properties>
  </header>
  <data>
    <dimensions width="3" height="2"/>
    <palette size="3">
      <color id="0" rgb="FFFFFF"/>
      <color id="1" rgb="0x000000"/>
      <color id="2" rgb="ff8000"/>
    </palette>
    <solution>
      <row y="0">1 0 2</row>
      <row y="1">2 2 0</row>
    </solution>
  </data>
</zered:puzzle>
)";

using PuzzleTest = formattest::FormatTest;

TEST_F(PuzzleTest, ReadsAWholeFile) {
    pugi::xml_document doc;
    auto* puzzle = QVMosFormatPuzzle::create();
    eng::String* error = nullptr;
    // An ASSERT, because the lines below dereference what the getters return, and after a failed
    // read those may still be null.
    ASSERT_TRUE(puzzle->fromXML(parse(doc, kPuzzle), &error)) << errorTail(error);
    EXPECT_EQ(error, nullptr);

    QVGenFormatHeader* h = puzzle->getHeader();
    EXPECT_EQ(h->getGuid()->getString(), "g-1");
    // The serial number is kept as text: read as a number, "00042" would lose its leading zeros.
    EXPECT_EQ(h->getSerialNumber()->getString(), "00042");
    EXPECT_EQ(h->getBuilderVersion()->getString(), "2.1");
    EXPECT_EQ(h->getCreationDate()->getString(), "2020-01-02");
    EXPECT_EQ(h->getName()->getString(), "Little Boat");
    EXPECT_EQ(h->getFormatVersion()->getMajorValue(), 1);
    EXPECT_EQ(h->getFormatVersion()->getMinorValue(), 3);
    EXPECT_EQ(h->getCode()->getFamily()->getString(), "fam");
    EXPECT_EQ(h->getCode()->getVariant()->getString(), "var");
    EXPECT_EQ(h->getCode()->getModel()->getString(), "mod");
    EXPECT_EQ(h->getDifficulty(), 4);
    EXPECT_EQ(h->getDifficultyName()->getString(), "Medium");
    eng::Dictionary* props = h->getProperties();
    // Two numeric and two text items make four: difficulty and name stay in the dictionary
    // although the header also has getters for them. Numeric items come back as eng::Integer and
    // text items as eng::String.
    EXPECT_EQ(props->count(), 4u);
    EXPECT_EQ(props->objectFor<eng::Integer>("moves")->getValue(), 17);
    EXPECT_EQ(props->objectFor<eng::String>("author")->getString(), "A. B.");

    QVMosFormatData* data = puzzle->getData();
    EXPECT_EQ(data->getDimensions()->getWidth(), 3);
    EXPECT_EQ(data->getDimensions()->getHeight(), 2);
    QVGenFormatPalette* palette = data->getPalette();
    EXPECT_EQ(palette->getSize(), 3);
    ASSERT_EQ(palette->getColors()->count(), 3u);
    // Expected colours in id order. The fixture spells them in upper case, with an 0x prefix and
    // in lower case, and all three must read as plain hexadecimal.
    const uint32_t rgbs[] = {0xFFFFFF, 0x000000, 0xFF8000};
    for (int i = 0; i < 3; ++i) {
        auto* c = palette->getColors()->objectAt<QVGenFormatColor>(static_cast<size_t>(i));
        EXPECT_EQ(c->getId(), i);
        EXPECT_EQ(c->getRgb(), rgbs[i]);
    }
    eng::Array* rows = data->getSolution()->getRows();
    ASSERT_EQ(rows->count(), 2u);
    EXPECT_EQ(tokens(rows->objectAt<QVGenFormatRow>(0)->getCells()), (Strings{"1", "0", "2"}));
    EXPECT_EQ(tokens(rows->objectAt<QVGenFormatRow>(1)->getCells()), (Strings{"2", "2", "0"}));
    EXPECT_EQ(rows->objectAt<QVGenFormatRow>(1)->getY(), 1);
}

// Before a read, the header's parts are null but its difficulty is already 0. The data section's
// dimensions, palette and colour array exist from the start, so they can be used without a null
// check.
TEST_F(PuzzleTest, NewObjectsHoldTheirDefaults) {
    auto* puzzle = QVMosFormatPuzzle::create();
    QVGenFormatHeader* h = puzzle->getHeader();
    EXPECT_EQ(h->getGuid(), nullptr);
    EXPECT_EQ(h->getCode(), nullptr);
    EXPECT_EQ(h->getProperties(), nullptr);
    EXPECT_EQ(h->getDifficulty(), 0);
    EXPECT_EQ(puzzle->getData()->getDimensions()->getWidth(), 0);
    EXPECT_EQ(puzzle->getData()->getPalette()->getColors()->count(), 0u);
    // The generic puzzle has no data section of its own, whereas the QVMosFormatPuzzle above
    // already holds one when created.
    EXPECT_EQ(QVGenFormatPuzzle::create()->getData(), nullptr);
    // An id or y that was not set is -1, which keeps it apart from 0, a valid id and row number.
    EXPECT_EQ(QVGenFormatColor::create()->getId(), -1);
    EXPECT_EQ(QVGenFormatRow::create()->getY(), -1);
}

// Header variants: what reads, and which item a failure names.
TEST_F(PuzzleTest, HeaderCases) {
    // Reading stops at the first missing item, and the message names the attribute even when its
    // whole element is absent: no code element gives "family empty", and a code with only a family
    // gives "variant empty", not model. The properties element is optional.
    struct Case {
        const char* name;
        const char* header;  // inner xml of <header>
        bool ok;
        const char* error;   // error text without the source path
    } cases[] = {
        {"no properties", R"(<formatVersion major="1" minor="0"/><code family="f" variant="v" model="m"/>)", true,
         "<none>"},
        {"no minor", R"(<formatVersion major="1"/><code family="f" variant="v" model="m"/>)", false,
         "fromXML: minor empty"},
        {"no formatVersion", R"(<code family="f" variant="v" model="m"/>)", false, "fromXML: major empty"},
        {"code without variant and model", R"(<formatVersion major="1" minor="0"/><code family="f"/>)", false,
         "fromXML: variant empty"},
        {"no code", R"(<formatVersion major="1" minor="0"/>)", false, "fromXML: family empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pugi::xml_document doc;
        auto* header = QVGenFormatHeader::create();
        eng::String* error = nullptr;
        EXPECT_EQ(header->fromXML(parse(doc, std::string("<header>") + c.header + "</header>"), &error), c.ok);
        EXPECT_EQ(errorTail(error), c.error);
        // A successful read replaces the nulls of a new header with empty values, so callers get
        // an empty string or an empty dictionary for items the file leaves out.
        if (c.ok) {
            EXPECT_EQ(header->getName()->getString(), "");
            EXPECT_EQ(header->getGuid()->getString(), "");
            EXPECT_EQ(header->getDifficulty(), 0);
            EXPECT_EQ(header->getProperties()->count(), 0u);
        }
    }
}

TEST_F(PuzzleTest, ErrorTextNamesTheReaderSourceAndItem) {
    pugi::xml_document doc;
    eng::String* error = nullptr;
    EXPECT_FALSE(QVGenFormatCode::create()->fromXML(parse(doc, R"(<code family="f"/>)"), &error));
    ASSERT_NE(error, nullptr);
    const std::string& text = error->getString();
    // Searches for the part from the source name on instead of comparing the whole text, so
    // whatever stands before the file name does not matter.
    EXPECT_NE(text.find("QVGenFormatCode.cpp::fromXML: variant empty"), std::string::npos) << text;
    // A reader given no error out-parameter still fails cleanly.
    EXPECT_FALSE(QVGenFormatCode::create()->fromXML(doc.document_element(), nullptr));
}

// Both properties called note share one key, so the second replaces the first. The key level
// changes from an integer to a string in the same way, which is why it is fetched as eng::String.
TEST_F(PuzzleTest, LaterPropertyWinsAndTextBeatsNumeric) {
    pugi::xml_document doc;
    auto* header = QVGenFormatHeader::create();
    ASSERT_TRUE(header->fromXML(parse(doc, R"(<header>
        <formatVersion major="1" minor="0"/><code family="f" variant="v" model="m"/>
        <properties>
          <text name="note">first</text>
          <numeric name="level" value="3"/>
          <text name="note">second</text>
          <text name="level">three</text>
          <numeric name="difficulty" value="7"/>
        </properties></header>)"),
                                nullptr));
    EXPECT_EQ(header->getProperties()->objectFor<eng::String>("note")->getString(), "second");
    EXPECT_EQ(header->getProperties()->objectFor<eng::String>("level")->getString(), "three");
    EXPECT_EQ(header->getDifficulty(), 7);
    EXPECT_EQ(header->getName()->getString(), "");
}

TEST_F(PuzzleTest, DifficultyNames) {
    ASSERT_EQ(QVGenFormatDifficulty::getNames()->count(), 8u);
    EXPECT_EQ(QVGenFormatDifficulty::getNames()->objectAt<eng::String>(0)->getString(), "Not available");
    // Compares pointers: both calls must return the same array, not two equal ones.
    EXPECT_EQ(QVGenFormatDifficulty::getNames(), QVGenFormatDifficulty::getNames());
    struct Case {
        const char* value;
        // Only 1 to 7 give a name. 0 gives an empty string although entry 0 of the table is "Not
        // available", and 8 is one past the last of the eight entries, so it and negative values
        // must not be used as an index.
        const char* name;
    } cases[] = {{"0", ""}, {"1", "Ultra easy"}, {"5", "Medium plus"}, {"7", "Very hard"}, {"8", ""}, {"-3", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        pugi::xml_document doc;
        auto* header = QVGenFormatHeader::create();
        // The read succeeds for out-of-range difficulties too; only the name looked up afterwards
        // is empty.
        ASSERT_TRUE(header->fromXML(parse(doc, std::string(R"(<header><formatVersion major="1" minor="0"/>)"
                                                           R"(<code family="f" variant="v" model="m"/>)"
                                                           R"(<properties><numeric name="difficulty" value=")") +
                                                   c.value + R"("/></properties></header>)"),
                                    nullptr));
        EXPECT_EQ(header->getDifficultyName()->getString(), c.name);
    }
}

// The header is read before the data, so the second case needs a complete header: with an
// incomplete one the error would name a header item instead.
TEST_F(PuzzleTest, MissingSectionsNameTheirItem) {
    struct Case {
        const char* name;
        const char* xml;
        const char* error;
    } cases[] = {
        {"no header", "<p><data/></p>", "fromXML: header empty"},
        {"no data", R"(<p><header><formatVersion major="1" minor="0"/><code family="f" variant="v" model="m"/>)"
                    "</header></p>",
         "fromXML: data empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pugi::xml_document doc;
        eng::String* error = nullptr;
        EXPECT_FALSE(QVMosFormatPuzzle::create()->fromXML(parse(doc, c.xml), &error));
        EXPECT_EQ(errorTail(error), c.error);
    }
    // A document without elements has no root.
    pugi::xml_document doc;
    doc.load_string("<!-- nothing -->");
    eng::String* error = nullptr;
    // With no element in the document, pugixml hands back an empty node, and looking up a child of
    // an empty node gives another empty node. The reader therefore reports the first item it
    // needs, the header, without a separate check for the root.
    EXPECT_FALSE(QVMosFormatPuzzle::create()->fromXML(doc.document_element(), &error));
    EXPECT_EQ(errorTail(error), "fromXML: header empty");
}

// The data section's readers, each on a small `data` element.
TEST_F(PuzzleTest, DataSectionCases) {
    struct Case {
        const char* name;
        const char* data;
        // False does not imply an error text. A palette size that differs from the number of
        // colours, such as 4 with three colours or 1 with two, fails the read and leaves the error
        // unset. An empty solution is accepted even with height 1, so the row count is not checked
        // against the height at this level.
        bool ok;
        const char* error;
    } cases[] = {
        {"no dimensions", "<palette size='0'/><solution/>", false, "fromXML: dimensions empty"},
        {"no width", "<dimensions height='1'/>", false, "fromXML: width empty"},
        {"no height", "<dimensions width='1'/>", false, "fromXML: height empty"},
        {"no palette", "<dimensions width='1' height='1'/><solution/>", false, "fromXML: palette empty"},
        {"no size", "<dimensions width='1' height='1'/><palette/>", false, "fromXML: size empty"},
        {"colour without id", "<dimensions width='1' height='1'/><palette size='1'><color rgb='0'/></palette>", false,
         "fromXML: id empty"},
        {"colour without rgb", "<dimensions width='1' height='1'/><palette size='1'><color id='0'/></palette>", false,
         "fromXML: rgb empty"},
        {"size above colours", "<dimensions width='1' height='1'/><palette size='4'><color id='0' rgb='0'/>"
                               "<color id='1' rgb='0'/><color id='2' rgb='0'/></palette><solution/>",
         false, "<none>"},
        {"size below colours", "<dimensions width='1' height='1'/><palette size='1'><color id='0' rgb='0'/>"
                               "<color id='1' rgb='0'/></palette><solution/>",
         false, "<none>"},
        {"no solution", "<dimensions width='1' height='1'/><palette size='0'/>", false, "fromXML: solution empty"},
        {"empty solution", "<dimensions width='1' height='1'/><palette size='0'/><solution/>", true, "<none>"},
        {"row without text", "<dimensions width='1' height='1'/><palette size='0'/><solution><row y='0'/></solution>",
         false, "fromXML: text() empty"},
        {"row of blanks", "<dimensions width='1' height='1'/><palette size='0'/><solution><row y='0'>  </row>"
                          "</solution>",
         false, "fromXML: text() empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pugi::xml_document doc;
        auto* data = QVMosFormatData::create();
        eng::String* error = nullptr;
        EXPECT_EQ(data->fromXML(parse(doc, std::string("<data>") + c.data + "</data>"), &error), c.ok);
        EXPECT_EQ(errorTail(error), c.error);
    }
}

TEST_F(PuzzleTest, PaletteKeepsColoursAtTheirIds) {
    pugi::xml_document doc;
    auto* palette = QVGenFormatPalette::create();
    ASSERT_TRUE(palette->fromXML(
        parse(doc, "<palette size='3'><color id='0' rgb='1'/><color id='1' rgb='2'/><color id='2' rgb='3'/></palette>"),
        nullptr));
    EXPECT_EQ(palette->getColors()->objectAt<QVGenFormatColor>(2)->getId(), 2);
    EXPECT_EQ(palette->getColors()->objectAt<QVGenFormatColor>(2)->getRgb(), 3u);
    // Reading again replaces the colours.
    ASSERT_TRUE(palette->fromXML(parse(doc, "<palette size='1'><color id='0' rgb='9'/></palette>"), nullptr));
    // One colour, not four: the second read into the same palette must drop the three from the
    // first instead of appending to them.
    ASSERT_EQ(palette->getColors()->count(), 1u);
    EXPECT_EQ(palette->getColors()->objectAt<QVGenFormatColor>(0)->getRgb(), 9u);
}

// The text is read as hexadecimal up to the first character that is not a digit, after an optional
// 0x or 0X. So "12zz" gives 0x12, and "zz" or an empty text gives 0 without failing, unlike a
// missing rgb attribute. Short texts are not widened: "80" is 0x80. Leading zeros beyond six
// digits do no harm.
TEST_F(PuzzleTest, RgbTexts) {
    struct Case {
        const char* text;
        uint32_t rgb;
    } cases[] = {{"FF8000", 0xFF8000}, {"ff8000", 0xFF8000}, {"0xFF8000", 0xFF8000}, {"0XfF8000", 0xFF8000},
                 {"80", 0x80},         {"12zz", 0x12},       {"zz", 0},            {"", 0},
                 {"000000FF", 0xFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        pugi::xml_document doc;
        auto* color = QVGenFormatColor::create();
        ASSERT_TRUE(color->fromXML(parse(doc, std::string("<color id='1' rgb='") + c.text + "'/>"), nullptr));
        EXPECT_EQ(color->getRgb(), c.rgb);
        EXPECT_EQ(color->getId(), 1);
    }
}

// A missing y leaves the default -1, while a y that is not a number reads as 0. Neither fails the
// read. Repeated, leading and trailing spaces add no cells, and tokens that are not numbers are
// kept as written.
TEST_F(PuzzleTest, RowRead) {
    struct Case {
        const char* xml;
        int y;
        Strings cells;
    } cases[] = {
        {"<row y='3'>1 2 3</row>", 3, {"1", "2", "3"}},
        {"<row>1  2 </row>", -1, {"1", "2"}},
        {"<row y='x'> 7</row>", 0, {"7"}},
        {"<row y='2'>a -1 0x</row>", 2, {"a", "-1", "0x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        pugi::xml_document doc;
        auto* row = QVGenFormatRow::create();
        ASSERT_TRUE(row->fromXML(parse(doc, c.xml), nullptr));
        EXPECT_EQ(row->getY(), c.y);
        EXPECT_EQ(tokens(row->getCells()), c.cells);
    }
}

// The cell splitter gives the same pieces as the application's token split,
// whatever the mix of short repeated tokens, long ones and spaces; repeated
// short tokens share one object.
// Texts at the edges of the shared number objects: only the canonical
// decimal texts of -1024..1023 are shared, every other text stays as written.
const char* const kNumberLike[] = {"0",     "-0",    "00",   "01",   "-01", "1023", "1024", "-1024", "-1025",
                                   "10000", "-",     "--1",  "1-",   "0x",  "9a",   "-9",   "999",   "+1",
                                   "2147483648", "-2147483649", "1\t2", "\xC3\xA9"};

TEST_F(PuzzleTest, CellSplitMatchesTheTokenSplit) {
    std::mt19937 rng(99);
    // Both ends are included, which is why the pick from kNumberLike below subtracts one from the
    // size.
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 300; ++round) {
        std::string text;
        int distinct = pick(1, 120);  // beyond what the sharing table holds, sometimes
        for (int n = pick(0, 400); n > 0; --n) {
            // Of eleven equally likely kinds, three add spaces, five a number, two a run of six to
            // nine equal letters and one an edge text. Only the first kind separates tokens, so
            // neighbouring pieces often fuse: "12" followed by "aaaaaa" becomes the single token
            // "12aaaaaa".
            int kind = pick(0, 10);
            if (kind < 3)
                text += std::string(static_cast<size_t>(pick(1, 3)), ' ');
            else if (kind < 8)
                text += std::to_string(pick(-1, distinct));
            else if (kind < 10)
                text += std::string(static_cast<size_t>(pick(6, 9)), static_cast<char>('a' + pick(0, 2)));
            else
                text += kNumberLike[static_cast<size_t>(pick(0, int(std::size(kNumberLike)) - 1))];
        }
        SCOPED_TRACE(text);
        // The counting limit of 100000 is out of reach, since at most 400 pieces are appended and
        // each adds at most one token. The exact count then serves as the limit of the split, so
        // the split must accept a text that just fills it.
        eng::Array* split = QVGenFormat::splitTokens(text.c_str(), QVGenFormat::countTokens(text.c_str(), 100000));
        ASSERT_EQ(tokens(split), tokens(QVAppUtils::stringComponentsSeparatedByString(text, " ")));
        // Keeps the objects of 300 rounds from piling up. Nothing made in this round, split
        // included, is used after this point.
        eng::AutoreleasePool::drain();
    }
    // These checks compare object addresses, not values: the two cells "3" must be one object,
    // while the two eight-character tokens must be separate ones.
    eng::Array* cells = QVGenFormat::splitTokens("3 3 12345678 12345678", 4);
    EXPECT_EQ(cells->objectAtIndex(0), cells->objectAtIndex(1));
    EXPECT_NE(cells->objectAtIndex(2), cells->objectAtIndex(3));
    // Numbers are shared across texts too; short other tokens only within one.
    eng::Array* again = QVGenFormat::splitTokens("ab 3 -1 ab", 4);
    EXPECT_EQ(again->objectAtIndex(1), cells->objectAtIndex(0));
    EXPECT_EQ(again->objectAtIndex(0), again->objectAtIndex(3));
    EXPECT_EQ(QVGenFormat::splitTokens("-1", 1)->objectAtIndex(0), again->objectAtIndex(2));
    // More tokens than the limit give none, however the text is spaced.
    EXPECT_EQ(QVGenFormat::splitTokens("1 2 3", 2), nullptr);
    EXPECT_EQ(QVGenFormat::splitTokens("1 2 3                 ", 2), nullptr);
    EXPECT_EQ(tokens(QVGenFormat::splitTokens("1                  2", 2)), (Strings{"1", "2"}));
    // An empty text with limit 0 gives an empty array. Null is kept for texts with more tokens
    // than the limit allows.
    EXPECT_EQ(tokens(QVGenFormat::splitTokens("", 0)), Strings{});
}

// A row of plain numbers holds them as integers and one of other tokens as
// objects; either way it hands out the same cells, reads the same values as
// the tokens' leading numbers, writes its tokens back exactly, and a change
// made through the object form is what it writes next.
TEST_F(PuzzleTest, RowCellsAgreeInEveryForm) {
    // 2147483647 and -2147483648 are the ends of the 32-bit range, and 2147483648 and -2147483649
    // lie just outside it. "-0", "007" and "+1" have a numeric value, but storing only that value
    // would write them back as "0", "7" and "1". Every text needs at least one token, because a
    // row without text fails to read and cell 0 is replaced below.
    std::vector<std::string> texts = {"1 0 2", " 12  -1 2147483647 -2147483648 ", "0 -0 7", "007 1", "+1 2",
                                      "2147483648 1", "-2147483649", "x 1", "1 2 3 4 5 6 7 8 9 10"};
    // Long runs of one-digit cells (read many at a time) broken at every
    // offset by a wider token, a double space, a bad byte or the end.
    std::mt19937 rng(5);
    // "/" and ":" are the characters just before '0' and just after '9' in ASCII, so a digit test
    // that is off by one at either end takes them for digits.
    const char* const breaks[] = {"10", "", " ", "/", ":", "-1", "07"};
    for (int round = 0; round < 60; ++round) {
        std::string text;
        // Uses the generator's output directly instead of a distribution, whose results may differ
        // between standard libraries, so the texts are the same everywhere.
        for (int k = 0, n = static_cast<int>(rng() % 40); k < n; ++k) text += std::to_string(rng() % 10) + " ";
        text += breaks[rng() % std::size(breaks)];
        for (int k = 0, n = static_cast<int>(rng() % 20); k < n; ++k) text += " " + std::to_string(rng() % 10);
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const Strings expected = tokens(QVAppUtils::stringComponentsSeparatedByString(text, " "));
        pugi::xml_document doc;
        auto* row = QVGenFormatRow::create();
        ASSERT_TRUE(row->fromXML(parse(doc, ("<row y='0'>" + std::string(text) + "</row>").c_str()), nullptr));
        ASSERT_EQ(row->getCellsCount(), expected.size());
        for (size_t k = 0; k < expected.size(); ++k) {
            // The second argument is returned only for an index past the end, as checked after the
            // loop. A token without a leading number, such as "x", still counts as a cell and has
            // the value 0.
            EXPECT_EQ(row->cellValue(k, -9), std::atoi(expected[k].c_str()));
            EXPECT_EQ(row->cellWideValue(k, -9), std::strtoll(expected[k].c_str(), nullptr, 10));
        }
        EXPECT_EQ(row->cellValue(expected.size(), -9), -9);

        pugi::xml_document out;
        // Values and output are checked before getCells() is first called, so they come from the
        // form the read left behind. Moving the getCells() checks up would leave that form
        // untested.
        ASSERT_TRUE(row->toXML(out.append_child("row")));
        EXPECT_EQ(tokens(QVAppUtils::stringComponentsSeparatedByString(out.first_child().text().get(), " ")), expected);

        EXPECT_EQ(tokens(row->getCells()), expected);
        // getCells() returns the row's live array, not a copy: after this replacement both
        // cellValue and toXML must give 42.
        row->getCells()->replaceObjectAtIndex(0, eng::Integer::create(42));
        EXPECT_EQ(row->cellValue(0, -9), 42);
        pugi::xml_document changed;
        ASSERT_TRUE(row->toXML(changed.append_child("row")));
        EXPECT_EQ(tokens(QVAppUtils::stringComponentsSeparatedByString(changed.first_child().text().get(), " "))[0],
                  "42");
    }
    auto* made = QVGenFormatRow::createWithValues({3, -1, 0});
    EXPECT_EQ(made->getCellsCount(), 3u);
    EXPECT_EQ(tokens(made->getCells()), (Strings{"3", "-1", "0"}));
    // A new row hands out an empty array, not null.
    EXPECT_EQ(QVGenFormatRow::create()->getCells()->count(), 0u);
}

// A row with a y is inserted at that index and pushes later rows back; a row without one goes to
// the end. In "insert before placed", a is at 0 and b at 1; then c with y 1 takes index 1 and b
// moves to 2, giving a, c, b.
TEST_F(PuzzleTest, GridPlacesRowsByY) {
    struct Case {
        const char* name;
        const char* rows;
        Strings firstCells;  // first token of each row, in array order
    } cases[] = {
        {"in order", "<row y='0'>a</row><row y='1'>b</row><row y='2'>c</row>", {"a", "b", "c"}},
        {"without y", "<row>a</row><row>b</row>", {"a", "b"}},
        {"insert before placed", "<row y='0'>a</row><row y='1'>b</row><row y='1'>c</row>", {"a", "c", "b"}},
        // y after another attribute, other elements and names that start like "row" skipped
        {"y not first", "<row id='x' y='0'>a</row><rows>z</rows><row id='y' y='0'>b</row><ro>z</ro>", {"b", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pugi::xml_document doc;
        auto* grid = QVGenFormatGrid::create();
        ASSERT_TRUE(grid->fromXML(parse(doc, std::string("<solution>") + c.rows + "</solution>"), nullptr));
        Strings first;
        for (eng::Ref* r : *grid->getRows()) first.push_back(tokens(static_cast<QVGenFormatRow*>(r)->getCells())[0]);
        EXPECT_EQ(first, c.firstCells);
    }
}

TEST_F(PuzzleTest, GridWriteRenumbersAndReadsBack) {
    auto* grid = QVGenFormatGrid::create();
    auto* cells = eng::Array::create();
    cells->addObject(eng::Integer::create(1));
    cells->addObject(eng::Integer::create(-1));
    cells->addObject(eng::String::create("x"));
    // The three rows are built from the same array on purpose, to show below that each holds its
    // own copy. The first two keep the default y of -1 and the third gets 17, so none of them
    // starts with the number it is written with.
    grid->getRows()->addObject(QVGenFormatRow::create(cells));
    grid->getRows()->addObject(QVGenFormatRow::create(cells));
    auto* third = QVGenFormatRow::create(cells);
    third->setY(17);
    grid->getRows()->addObject(third);
    // The row's cells are its own array.
    cells->addObject(eng::Integer::create(5));
    EXPECT_EQ(third->getCells()->count(), 3u);

    pugi::xml_document doc;
    pugi::xml_node solution = doc.append_child("solution");
    ASSERT_TRUE(grid->toXML(solution));
    EXPECT_EQ(formattest::written(doc),
              "<?xml version=\"1.0\"?>\n<solution>\n"
              "\t<row y=\"0\">1 -1 x</row>\n\t<row y=\"1\">1 -1 x</row>\n\t<row y=\"2\">1 -1 x</row>\n"
              "</solution>\n");
    // Writing also changes the rows: each y becomes its index in the array, here 17 becomes 2.
    // That lets the rows land in the same order when the text is read again.
    EXPECT_EQ(third->getY(), 2);

    pugi::xml_document reread;
    auto* back = QVGenFormatGrid::create();
    ASSERT_TRUE(back->fromXML(parse(reread, formattest::written(doc)), nullptr));
    ASSERT_EQ(back->getRows()->count(), 3u);
    for (eng::Ref* r : *back->getRows()) EXPECT_EQ(tokens(static_cast<QVGenFormatRow*>(r)->getCells()), (Strings{"1", "-1", "x"}));
}

// Memory running out at any allocation of the XML library, from the parse
// through the reading of the header: nothing throws or crashes, and a read that
// reports success read everything (the same as with memory to spare).
TEST_F(PuzzleTest, SurvivesTheXmlLibraryRunningOutOfMemoryAnywhere) {
    pugi::xml_document fullDoc;
    auto* full = QVMosFormatPuzzle::create();
    // The reference read, done before any allocation is made to fail.
    ASSERT_TRUE(full->fromXML(parse(fullDoc, kPuzzle), nullptr));
    bool reachedTheEnd = false;
    // Each round lets one more allocation succeed before they start to fail, so every point of
    // failure is visited once. The loop ends with the first round in which none failed; the cap of
    // 10000 only prevents an endless loop, and the check after the loop fails if it is reached.
    for (size_t failFrom = 0; failFrom < 10000 && !reachedTheEnd; ++failFrom) {
        SCOPED_TRACE(failFrom);
        pugi::xml_document doc;
        auto* puzzle = QVMosFormatPuzzle::create();
        eng::String* error = nullptr;
        bool read = false;
        {
            // The inner scope limits the failures to the parse and the read, so the comparisons
            // below run with normal allocation. failed() has to be asked before the scope ends.
            testenv::FailingXmlAllocations failing(failFrom);
            pugi::xml_parse_result parsed = doc.load_string(kPuzzle);
            if (!parsed) {
                EXPECT_EQ(parsed.status, pugi::status_out_of_memory);
            }
            // The puzzle is read only if the parse succeeded. A parse may fail only for lack of
            // memory, as checked above.
            read = parsed && puzzle->fromXML(doc.document_element(), &error);
            reachedTheEnd = !failing.failed();
        }
        // A reported failure is an acceptable outcome here. What must not happen is a read that
        // returns true with a name, difficulty or property missing because an allocation failed
        // unnoticed.
        if (!read) continue;
        QVGenFormatHeader* h = puzzle->getHeader();
        EXPECT_EQ(h->getName()->getString(), full->getHeader()->getName()->getString());
        EXPECT_EQ(h->getDifficulty(), full->getHeader()->getDifficulty());
        EXPECT_EQ(h->getProperties()->count(), full->getHeader()->getProperties()->count());
    }
    EXPECT_TRUE(reachedTheEnd);
}

}  // namespace
