// Hostile puzzle and save files: every one is refused (or read) cleanly with
// the error that names what is wrong, and nothing sized by a bad number is
// made. The sanitizer build runs the same table for crashes and leaks.
#include <cctype>
#include <functional>

#include "FormatTestUtil.h"
#include "generic/format/QVGenFormat.h"
#include "mosaro/format/QVMosFormatPuzzle.h"
#include "mosaro/format/QVMosFormatSave.h"

namespace {

using formattest::errorTail;

// Joins n copies of piece; zero copies give an empty string. The full size is reserved first, so
// even the million-token row is built without growing the string again and again. For example,
// repeat("1 ", 3) gives "1 1 1 ".
std::string repeat(const std::string& piece, size_t n) {
    std::string out;
    out.reserve(piece.size() * n);
    for (size_t i = 0; i < n; ++i) out += piece;
    return out;
}

// A puzzle file around a `data` body.
std::string puzzle(const std::string& data) {
    // The header is fixed and complete, so the outcome of a case depends on the body alone. The
    // body is pasted in as it stands, so a caller has to write XML escapes itself, as the case
    // with &amp; does. Cases about a missing header bypass this function.
    return "<p><header><formatVersion major='1' minor='0'/><code family='f' variant='v' model='m'/></header>"
           "<data>" +
           data + "</data></p>";
}
// Takes text rather than integers, so that a case can write "abc" or a number too long for any
// integer type.
std::string dims(const std::string& w, const std::string& h) {
    return "<dimensions width='" + w + "' height='" + h + "'/>";
}
const std::string kDims = dims("2", "2");
// The declared size matches the two colours listed, since a mismatch alone makes the read fail.
// With ids 0 and 1, a cell value of 2 is the first one past the palette.
const std::string kPalette = "<palette size='2'><color id='0' rgb='FFFFFF'/><color id='1' rgb='000000'/></palette>";
// Size and palette are valid here, so only the rows decide the result. The rows need not fit the
// 2x2 board: the table expects 1000 rows, or a row of 1000 tokens, to be accepted with it.
std::string withSolution(const std::string& rows) { return puzzle(kDims + kPalette + "<solution>" + rows + "</solution>"); }
// The empty solution is accepted by the reader, which leaves the palette as the only part that can
// be refused.
std::string withPalette(const std::string& palette) { return puzzle(kDims + palette + "<solution/>"); }

// A save file around a `data` body.
std::string save(const std::string& data) {
    // The root's name has a prefix that is never declared. This still loads because pugixml does
    // not process namespaces and treats the colon as part of the name.
    return "<zered:save><header><time total='1'/><flags solved='false'/><code/></header><data>" + data +
           "</data></zered:save>";
}

enum class Reader { Puzzle, Save };

// One row of the table. The text is held as a function, so the big inputs are built only while
// their own case runs, not at start-up or when the parameters are copied.
struct Case {
    const char* name;
    Reader reader;
    std::function<std::string()> xml;
    bool ok;
    const char* error;  // error text without the source path; "<none>" for none
};

class HostileInputTest : public ::testing::TestWithParam<Case> {
protected:
    // The drain has to come after the test body, which still reads the error string through a raw
    // pointer.
    void TearDown() override { eng::AutoreleasePool::drain(); }
};

TEST_P(HostileInputTest, IsReadOrRefusedCleanly) {
    const Case& c = GetParam();
    pugi::xml_document doc;
    // Kept in a variable because the next call needs the pointer and the length of the same
    // string.
    std::string text = c.xml();
    // The parse result is deliberately not checked, as broken XML is part of the table. When the
    // text has no element at all, document_element() is a null node and the reader has to cope
    // with it: a puzzle reports an empty header, a save reads as an empty one.
    doc.load_buffer(text.data(), text.size());
    eng::String* error = nullptr;
    bool ok;
    if (c.reader == Reader::Puzzle)
        ok = QVMosFormatPuzzle::create()->fromXML(doc.document_element(), &error);
    else
        ok = QVMosFormatSave::create()->fromXML(doc.document_element(), &error);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(errorTail(error), c.error);
}

// Every token is 1, a valid colour of the two-colour palette, so only the number of tokens can be
// at fault: 1000 pass, 1001 do not. The trailing space does not count as another token.
std::string tokensRow(size_t n) { return "<row y='0'>" + repeat("1 ", n) + "</row>"; }
// The rows carry no y attribute, which the reader accepts, so the order checks stay out of the way
// and only the row count matters.
std::string rows(size_t n) { return repeat("<row>0 1</row>", n); }
// Ids run from 0 without gaps, as the reader demands, so 5000 colours are refused for their number
// and not for an id. All share one rgb value; duplicates are allowed.
std::string colors(size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += "<color id='" + std::to_string(i) + "' rgb='0'/>";
    return out;
}

// Limits are tested from both sides, such as width 1000 against 1001 and palette size 256 against
// 257. Two numbers target 32-bit wrapping: 4294967295 would become -1 and 4294967297 would become
// 1. Text that is not a number fares as 0 would: id='x' passes for the first colour, while
// width='abc' is refused just like width='0'.
const Case kCases[] = {
    // Dimensions: absurd, negative, zero and non-numeric values.
    {"width negative", Reader::Puzzle, [] { return puzzle(dims("-5", "2")); }, false, "fromXML: width out of range"},
    {"width zero", Reader::Puzzle, [] { return puzzle(dims("0", "2")); }, false, "fromXML: width out of range"},
    {"width not a number", Reader::Puzzle, [] { return puzzle(dims("abc", "2")); }, false,
     "fromXML: width out of range"},
    {"width too large", Reader::Puzzle, [] { return puzzle(dims("1001", "2")); }, false,
     "fromXML: width out of range"},
    {"width beyond 32 bits", Reader::Puzzle, [] { return puzzle(dims("99999999999999999999", "2")); }, false,
     "fromXML: width out of range"},
    {"height too large", Reader::Puzzle, [] { return puzzle(dims("2", "2000000000")); }, false,
     "fromXML: height out of range"},
    {"height wrapping to negative", Reader::Puzzle, [] { return puzzle(dims("2", "4294967295")); }, false,
     "fromXML: height out of range"},
    {"largest board", Reader::Puzzle, [] { return puzzle(dims("1000", "1000") + "<palette size='0'/><solution/>"); },
     true, "<none>"},
    // Palette: declared size, ids out of order, too many colours, rgb overflow.
    {"size negative", Reader::Puzzle, [] { return withPalette("<palette size='-1'/>"); }, false,
     "fromXML: size out of range"},
    {"size too large", Reader::Puzzle, [] { return withPalette("<palette size='257'/>"); }, false,
     "fromXML: size out of range"},
    {"size disagrees with colours", Reader::Puzzle, [] { return withPalette("<palette size='3'>" + colors(2) + "</palette>"); },
     false, "<none>"},
    {"most colours", Reader::Puzzle, [] { return withPalette("<palette size='256'>" + colors(256) + "</palette>"); }, true,
     "<none>"},
    {"too many colours", Reader::Puzzle, [] { return withPalette("<palette size='256'>" + colors(5000) + "</palette>"); },
     false, "fromXML: color out of range"},
    {"colour id negative", Reader::Puzzle, [] { return withPalette("<palette size='1'><color id='-1' rgb='0'/></palette>"); },
     false, "fromXML: id out of range"},
    {"colour ids with a gap", Reader::Puzzle,
     [] { return withPalette("<palette size='2'><color id='0' rgb='0'/><color id='2' rgb='0'/></palette>"); }, false,
     "fromXML: id out of range"},
    {"colour ids descending", Reader::Puzzle,
     [] { return withPalette("<palette size='2'><color id='1' rgb='0'/><color id='0' rgb='0'/></palette>"); }, false,
     "fromXML: id out of range"},
    {"colour id huge", Reader::Puzzle,
     [] { return withPalette("<palette size='1'><color id='2147483647' rgb='0'/></palette>"); }, false,
     "fromXML: id out of range"},
    {"colour id not a number", Reader::Puzzle,
     [] { return withPalette("<palette size='1'><color id='x' rgb='0'/></palette>"); }, true, "<none>"},
    {"rgb beyond 24 bits", Reader::Puzzle,
     [] { return withPalette("<palette size='1'><color id='0' rgb='1000000'/></palette>"); }, false,
     "fromXML: rgb out of range"},
    {"rgb of many digits", Reader::Puzzle,
     [] { return withPalette("<palette size='1'><color id='0' rgb='" + repeat("F", 100) + "'/></palette>"); }, false,
     "fromXML: rgb out of range"},
    {"rgb not hexadecimal", Reader::Puzzle,
     [] { return withPalette("<palette size='1'><color id='0' rgb='-12'/></palette>"); }, true, "<none>"},
    // Solution rows: y out of order or out of range, too many rows or tokens.
    {"row y negative", Reader::Puzzle, [] { return withSolution("<row y='-1'>0 1</row>"); }, false,
     "fromXML: y out of range"},
    {"row y with a gap", Reader::Puzzle, [] { return withSolution("<row y='0'>0 1</row><row y='2'>0 1</row>"); }, false,
     "fromXML: y out of range"},
    {"rows descending", Reader::Puzzle, [] { return withSolution("<row y='1'>0 1</row><row y='0'>0 1</row>"); }, false,
     "fromXML: y out of range"},
    {"row y huge", Reader::Puzzle, [] { return withSolution("<row y='99999999999'>0 1</row>"); }, false,
     "fromXML: y out of range"},
    {"row y not a number", Reader::Puzzle, [] { return withSolution("<row y='one'>0 1</row>"); }, true, "<none>"},
    {"non-numeric tokens", Reader::Puzzle, [] { return withSolution("<row y='0'>a &amp; -</row>"); }, true, "<none>"},
    {"most rows", Reader::Puzzle, [] { return withSolution(rows(1000)); }, true, "<none>"},
    {"too many rows", Reader::Puzzle, [] { return withSolution(rows(100000)); }, false, "fromXML: row out of range"},
    {"longest row", Reader::Puzzle, [] { return withSolution(tokensRow(1000)); }, true, "<none>"},
    {"row too long", Reader::Puzzle, [] { return withSolution(tokensRow(1001)); }, false,
     "fromXML: text() out of range"},
    {"row of a million tokens", Reader::Puzzle, [] { return withSolution(tokensRow(1000000)); }, false,
     "fromXML: text() out of range"},
    {"row without text", Reader::Puzzle, [] { return withSolution("<row y='0'/>"); }, false, "fromXML: text() empty"},
    // Solution values: every cell names a colour of the palette (two here);
    // a number that wraps to a small one at 32 bits is still refused.
    {"cell value of the last colour", Reader::Puzzle, [] { return withSolution("<row y='0'>0 1</row>"); }, true,
     "<none>"},
    {"cell value just past the palette", Reader::Puzzle, [] { return withSolution("<row y='0'>0 2</row>"); }, false,
     "fromXML: text() out of range"},
    {"cell value of 32 bits", Reader::Puzzle, [] { return withSolution("<row y='0'>1 0</row><row y='1'>0 2147483647</row>"); },
     false, "fromXML: text() out of range"},
    {"cell value wrapping to 1", Reader::Puzzle, [] { return withSolution("<row y='0'>4294967297 0</row>"); }, false,
     "fromXML: text() out of range"},
    {"cell value among junk tokens", Reader::Puzzle, [] { return withSolution("<row y='0'>x 20000000</row>"); }, false,
     "fromXML: text() out of range"},
    {"cell value above 256 colours", Reader::Puzzle,
     [] { return puzzle(kDims + "<palette size='256'>" + colors(256) + "</palette><solution><row>255 256</row></solution>"); },
     false, "fromXML: text() out of range"},
    // Saves: the same grid rules, list bounds, missing parts.
    {"save row y negative", Reader::Save, [] { return save("<solution><row y='-7'>1</row></solution>"); }, false,
     "fromXML: y out of range"},
    {"save too many rows", Reader::Save, [] { return save("<solution>" + rows(1001) + "</solution>"); }, false,
     "fromXML: row out of range"},
    {"save row too long", Reader::Save, [] { return save("<solution>" + tokensRow(5000) + "</solution>"); }, false,
     "fromXML: text() out of range"},
    {"save lists with junk", Reader::Save,
     [] { return save("<solution/><hints>1 x  -2 </hints><marks>a b c</marks>"); }, true, "<none>"},
    {"save marks too long", Reader::Save,
     [] { return save("<solution/><marks>" + repeat("1 ", QVGenFormat::MAX_MARK_TOKENS + 1) + "</marks>"); }, false,
     "fromXML: marks out of range"},
    {"save hints too long", Reader::Save,
     [] { return save("<solution/><hints>" + repeat("1 ", QVGenFormat::MAX_HINT_TOKENS + 1) + "</hints>"); }, false,
     "fromXML: hints out of range"},
    {"save cleared", Reader::Save, [] { return save("<empty/>"); }, false, "fromXML: solution empty"},
    {"save not xml", Reader::Save, [] { return std::string("\x01\x02 garbage <<"); }, true, "<none>"},
    {"puzzle not xml", Reader::Puzzle, [] { return std::string("\x01\x02 garbage <<"); }, false,
     "fromXML: header empty"},
    {"deeply nested", Reader::Puzzle, [] { return repeat("<a>", 100000) + repeat("</a>", 100000); }, false,
     "fromXML: header empty"},
};

// GoogleTest allows only letters, digits and underscores here and needs each name to be unique, so
// two case names must not differ in punctuation alone. "width too large" becomes
// "width_too_large".
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold.
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Files, HostileInputTest, ::testing::ValuesIn(kCases), caseName);

// A refused row keeps what it had before, and the grid keeps the rows placed
// before the bad one: nothing half-made is left behind.
TEST(HostileInputStateTest, RefusedReadsLeaveNoHalfMadeObjects) {
    pugi::xml_document doc;
    // The second row has 1001 tokens, one past the limit, and follows a good row. The grid is read
    // without a palette, so the value 2 is fine here.
    doc.load_string(("<solution><row y='0'>1 2</row><row y='1'>" + repeat("1 ", 1001) + "</row></solution>").c_str());
    auto* grid = QVGenFormatGrid::create();
    // Passing null for the error also checks that a refusal works when the caller wants no
    // message.
    EXPECT_FALSE(grid->fromXML(doc.document_element(), nullptr));
    // Must stop the test on failure, since the next check takes the row at index 0.
    ASSERT_EQ(grid->getRows()->count(), 1u);
    // tokens() marks integers with a "#", so plain "1" and "2" also show that the cells are stored
    // as strings.
    EXPECT_EQ(formattest::tokens(grid->getRows()->objectAt<QVGenFormatRow>(0)->getCells()),
              (std::vector<std::string>{"1", "2"}));

    pugi::xml_document dimsDoc;
    dimsDoc.load_string("<dimensions width='5000' height='3'/>");
    auto* dimensions = QVGenFormatDimensions::create();
    // The height of 3 would be valid by itself, yet it must stay 0 as well: a refused width leaves
    // neither value set.
    EXPECT_FALSE(dimensions->fromXML(dimsDoc.document_element(), nullptr));
    EXPECT_EQ(dimensions->getWidth(), 0);
    EXPECT_EQ(dimensions->getHeight(), 0);
    // These tests have no fixture to drain the pool for them. It comes last because grid and
    // dimensions are raw pointers used up to this point.
    eng::AutoreleasePool::drain();
}

TEST(HostileInputStateTest, TokenCountStopsPastTheLimit) {
    EXPECT_EQ(QVGenFormat::countTokens("", 5), 0u);
    EXPECT_EQ(QVGenFormat::countTokens("  1  22 333 ", 5), 3u);
    // Eight tokens with a limit of 3 give 4: counting ends one past the limit, which is enough to
    // tell that a text is too long without scanning the rest. Up to the limit the count is exact,
    // and runs of spaces count as one separator.
    EXPECT_EQ(QVGenFormat::countTokens("1 2 3 4 5 6 7 8", 3), 4u);
}

}  // namespace
