// The forms a read keeps its cells and lists in: a grid's rows split as they
// are read (the puzzle), kept as text until asked for (the save), a row read
// alone; the save's lists kept as text; the header's properties found by
// walking the elements. Every form must hand out, count, value and write the
// same cells as the others.
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "FormatTestUtil.h"
#include "generic/app/QVAppUtils.h"
#include "generic/format/QVGenFormatGrid.h"
#include "generic/format/QVGenFormatHeader.h"
#include "mosaro/format/QVMosFormatSave.h"

namespace {

using formattest::parse;
using formattest::tokens;
using formattest::written;
using Strings = std::vector<std::string>;
using ReadFormsTest = formattest::FormatTest;

// Row texts that take every path of the splitter: runs of one-digit cells of
// every length up to past two wide steps (so each way a run ends, with its
// last cells read from the bytes that end the text), broken by wider or
// signed numbers, tokens that are not plain numbers, repeated spaces.
std::vector<std::string> rowTexts() {
    std::vector<std::string> texts = {"7",
                                      "1 0 2",
                                      " 12  -1 2147483647 -2147483648 ",
                                      "0 -0 7",
                                      "007 1",
                                      "x 1",
                                      "1 2 3 4 5 6 7 8 9 10",
                                      "10 1 2 3 4 5 6 7",
                                      "1 2 3 4 5 6 7 10"};
    for (int n = 1; n <= 40; ++n) {
        std::string run;
        for (int k = 0; k < n; ++k) run += (k ? " " : "") + std::to_string((k * 7 + n) % 10);
        texts.push_back(run);
        texts.push_back("-1 " + run);
        texts.push_back(run + " 42");
        texts.push_back(run + " ");
    }
    std::mt19937 rng(9);
    const char* const breaks[] = {"10", " ", "-1", "255", "a", "07"};
    for (int round = 0; round < 40; ++round) {
        std::string text;
        for (int k = 0, n = static_cast<int>(rng() % 40); k < n; ++k) text += std::to_string(rng() % 10) + " ";
        text += breaks[rng() % std::size(breaks)];
        for (int k = 0, n = static_cast<int>(rng() % 24); k < n; ++k) text += " " + std::to_string(rng() % 10);
        texts.push_back(text);
    }
    return texts;
}

std::string rowWritten(QVGenFormatRow* row) {
    pugi::xml_document doc;
    EXPECT_TRUE(row->toXML(doc.append_child("row")));
    return written(doc);
}

// The cells of a row seen every way but the object form, as text.
std::string cellsSeen(const QVGenFormatRow* row) {
    std::string seen = std::to_string(row->getCellsCount()) + ":";
    for (size_t k = 0; k <= row->getCellsCount(); ++k)
        seen += " " + std::to_string(row->cellValue(k, -9)) + "/" + std::to_string(row->cellWideValue(k, -9));
    return seen + " largest " + std::to_string(row->largestCellValue(-9));
}

TEST_F(ReadFormsTest, GridRowsAgreeHoweverTheyAreRead) {
    const std::vector<std::string> texts = rowTexts();
    std::string xml = "<solution>";
    for (size_t i = 0; i < texts.size(); ++i) xml += "<row y='" + std::to_string(i) + "'>" + texts[i] + "</row>";
    pugi::xml_document doc;
    pugi::xml_node solution = parse(doc, xml + "</solution>");

    auto* kept = QVGenFormatGrid::create();
    ASSERT_TRUE(kept->fromXML(solution, nullptr));
    auto* split = QVGenFormatGrid::create();
    ASSERT_TRUE(split->fromXML(solution, nullptr, true));
    ASSERT_EQ(kept->getRows()->count(), texts.size());
    ASSERT_EQ(split->getRows()->count(), texts.size());

    // Kept rows written before anything splits them write what split rows do.
    pugi::xml_document keptOut, splitOut;
    ASSERT_TRUE(kept->toXML(keptOut.append_child("solution")));
    ASSERT_TRUE(split->toXML(splitOut.append_child("solution")));
    EXPECT_EQ(written(keptOut), written(splitOut));

    size_t i = 0;
    for (pugi::xml_node child = solution.first_child(); child; child = child.next_sibling(), ++i) {
        SCOPED_TRACE(texts[i]);
        const Strings expected = tokens(QVAppUtils::stringComponentsSeparatedByString(texts[i], " "));
        auto* alone = QVGenFormatRow::create();
        ASSERT_TRUE(alone->fromXML(child, nullptr));
        auto* k = kept->getRows()->objectAt<QVGenFormatRow>(i);
        auto* s = split->getRows()->objectAt<QVGenFormatRow>(i);
        EXPECT_EQ(rowWritten(k), rowWritten(alone));
        EXPECT_EQ(cellsSeen(k), cellsSeen(alone));
        EXPECT_EQ(cellsSeen(s), cellsSeen(alone));
        ASSERT_EQ(alone->getCellsCount(), expected.size());
        for (size_t c = 0; c < expected.size(); ++c) EXPECT_EQ(alone->cellValue(c, -9), std::atoi(expected[c].c_str()));
        EXPECT_EQ(tokens(k->getCells()), expected);
        EXPECT_EQ(tokens(s->getCells()), expected);
        EXPECT_EQ(rowWritten(s), rowWritten(alone));
    }
}

// Rows of numbers of every width up to four digits, signed or not, among
// tokens that only look like numbers: the integers read are the tokens'
// numbers, the row writes back exactly its tokens (so nothing that is not a
// plain number was taken for one), and the largest is the largest token.
TEST_F(ReadFormsTest, MixedShortNumbersReadAsTheirTokens) {
    const char* const pool[] = {"0",   "7",  "9",   "10",  "99",   "100",  "255",   "999", "1000",
                                "-1",  "-9", "-10", "-99", "-100", "-999", "-1000", "05",  "-0",
                                "-05", "-",  "--1", "1-2", "x",    "+1",   "",      "1 ",  "00"};
    std::mt19937 rng(21);
    for (int round = 0; round < 400; ++round) {
        // A row has text: it starts with a number.
        std::string text = "5";
        const int n = static_cast<int>(rng() % 64);
        // Mostly plain numbers, now and then one that is not.
        for (int k = 0; k < n; ++k) text += " " + std::string(pool[rng() % (round % 3 ? 15 : std::size(pool))]);
        SCOPED_TRACE(text);
        const Strings expected = tokens(QVAppUtils::stringComponentsSeparatedByString(text, " "));
        pugi::xml_document doc;
        auto* row = QVGenFormatRow::create();
        ASSERT_TRUE(row->fromXML(parse(doc, "<row>" + text + "</row>"), nullptr));
        ASSERT_EQ(row->getCellsCount(), expected.size());
        int64_t largest = -9;
        for (size_t k = 0; k < expected.size(); ++k) {
            const int64_t wide = std::strtoll(expected[k].c_str(), nullptr, 10);
            EXPECT_EQ(row->cellValue(k, -9), std::atoi(expected[k].c_str()));
            EXPECT_EQ(row->cellWideValue(k, -9), wide);
            largest = k ? std::max(largest, wide) : wide;
        }
        EXPECT_EQ(row->largestCellValue(-9), largest);
        pugi::xml_document out;
        ASSERT_TRUE(row->toXML(out.append_child("row")));
        EXPECT_EQ(tokens(QVAppUtils::stringComponentsSeparatedByString(out.first_child().text().get(), " ")), expected);
    }
}

// The rows of one read share blocks: a row kept after its grid read again,
// and after the other rows are gone, still has its cells, in either form.
TEST_F(ReadFormsTest, RowsOutliveTheirGridAndNeighbours) {
    for (bool split : {false, true}) {
        SCOPED_TRACE(split);
        std::string xml = "<solution>";
        for (int y = 0; y < 300; ++y) xml += "<row>" + std::to_string(y) + " 1 2 3 4 5 6 7 8 9 -1</row>";
        pugi::xml_document doc;
        eng::RefPtr<QVGenFormatGrid> grid = QVGenFormatGrid::create();
        ASSERT_TRUE(grid->fromXML(parse(doc, xml + "</solution>"), nullptr, split));
        eng::RefPtr<QVGenFormatRow> early = grid->getRows()->objectAt<QVGenFormatRow>(3);
        eng::RefPtr<QVGenFormatRow> late = grid->getRows()->objectAt<QVGenFormatRow>(250);
        pugi::xml_document other;
        ASSERT_TRUE(grid->fromXML(parse(other, "<solution><row>5</row></solution>"), nullptr, split));
        doc.reset();
        eng::AutoreleasePool::drain();
        EXPECT_EQ(early->cellValue(0, -9), 3);
        EXPECT_EQ(late->cellValue(10, -9), -1);
        EXPECT_EQ(tokens(late->getCells()), (Strings{"250", "1", "2", "3", "4", "5", "6", "7", "8", "9", "-1"}));
        EXPECT_EQ(grid->getRows()->objectAt<QVGenFormatRow>(0)->cellValue(0, -9), 5);
    }
}

// The save's hints and marks, read and written back without being asked
// for, are written as splitting and joining them writes them; once asked
// for, the array is the list.
TEST_F(ReadFormsTest, SaveListsWriteTheSameBeforeAndAfterTheyAreAsked) {
    const char* const lists[][2] = {{"1 -2  3 4", "  0 1 "}, {"", "5 6"}, {"   ", ""}, {"a  07 -0", "x"}};
    for (const auto& list : lists) {
        SCOPED_TRACE(std::string(list[0]) + "|" + list[1]);
        const std::string xml = std::string("<save><header><time/><flags/><code/></header><data><solution>") +
                                "<row y='0'>1 2</row></solution><hints>" + list[0] + "</hints><marks>" + list[1] +
                                "</marks></data></save>";
        auto write = [](QVMosFormatSave* save) {
            pugi::xml_document out;
            EXPECT_TRUE(save->toXML(out.append_child("save")));
            return written(out);
        };
        pugi::xml_document doc;
        auto* unasked = QVMosFormatSave::create();
        ASSERT_TRUE(unasked->fromXML(parse(doc, xml), nullptr));
        auto* asked = QVMosFormatSave::create();
        ASSERT_TRUE(asked->fromXML(doc.document_element(), nullptr));
        EXPECT_EQ(tokens(asked->getHints()), tokens(QVAppUtils::stringComponentsSeparatedByString(list[0], " ")));
        EXPECT_EQ(tokens(asked->getMarks()), tokens(QVAppUtils::stringComponentsSeparatedByString(list[1], " ")));
        EXPECT_EQ(write(unasked), write(asked));

        asked->getMarks()->addObject(eng::Integer::create(9));
        EXPECT_NE(write(asked).find("9</marks>"), std::string::npos);
        EXPECT_EQ(asked->getMarks()->count(), unasked->getMarks()->count() + 1);
    }
}

// The header's name, difficulty and properties are what the path queries
// "properties/text[@name='name']", "properties/numeric[@name='difficulty']
// /@value", "properties/numeric" and "properties/text" select, in their
// order, for headers that repeat elements and attributes.
TEST_F(ReadFormsTest, HeaderPropertiesAreWhatThePathQueriesSelect) {
    const char* const properties[] = {
        "",
        "<properties/>",
        "<properties><numeric name='difficulty' value='3'/><text name='name'>N</text></properties>",
        "<properties><numeric name='difficulty'/><numeric name='difficulty' value='6'/></properties>",
        "<properties><text name='x' name='name'>second name attr</text><text name='name'>later</text></properties>",
        "<properties><numeric name='a' value='1'/></properties><properties><numeric name='a' value='2'/>"
        "<text name='a'>t</text><numeric value='9'/></properties>",
        "<other><numeric name='difficulty' value='5'/></other><properties><!--c--><?pi x?>text"
        "<numeric name='difficulty' value='4' value='8'/></properties>",
        "<properties><text name='name'/><text name='name'>two</text><text>none</text></properties>",
    };
    for (const char* props : properties) {
        SCOPED_TRACE(props);
        pugi::xml_document doc;
        pugi::xml_node header = parse(
            doc, std::string("<header><formatVersion major='1' minor='0'/><code family='f' variant='v' model='m'/>") +
                     props + "</header>");
        auto* read = QVGenFormatHeader::create();
        ASSERT_TRUE(read->fromXML(header, nullptr));

        EXPECT_EQ(read->getName()->getString(),
                  header.select_node("properties/text[@name='name']").node().text().as_string());
        EXPECT_EQ(read->getDifficulty(),
                  header.select_node("properties/numeric[@name='difficulty']/@value").attribute().as_int());
        std::map<std::string, std::string> expected;
        for (const pugi::xpath_node& n : header.select_nodes("properties/numeric"))
            expected[n.node().attribute("name").as_string()] =
                "#" + std::to_string(n.node().attribute("value").as_int());
        for (const pugi::xpath_node& n : header.select_nodes("properties/text"))
            expected[n.node().attribute("name").as_string()] = n.node().text().as_string();
        std::map<std::string, std::string> got;
        for (const auto& [key, value] : *read->getProperties()) {
            auto* text = dynamic_cast<eng::String*>(value);
            auto* number = dynamic_cast<eng::Integer*>(value);
            got[key] = text ? text->getString() : number ? "#" + std::to_string(number->getValue()) : "?";
        }
        EXPECT_EQ(got, expected);
    }
}

}  // namespace
