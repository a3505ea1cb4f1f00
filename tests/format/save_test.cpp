// Reading and writing the save file.
#include <random>

#include "FormatTestUtil.h"
#include "mosaro/format/QVMosFormatSave.h"

namespace {

using formattest::errorTail;
using formattest::parse;
using formattest::tokens;
using formattest::written;
using Strings = std::vector<std::string>;

// The expected texts below spell this address out by hand, so a change here has to be made there
// too.
const char* const kNamespace = "http://example.invalid/xsd/puzzle/save";

// The values become one engine Integer object each, in the order given, since the format classes
// hold their lists as arrays of objects and not as plain ints.
eng::Array* integers(std::initializer_list<int> values) {
    auto* a = eng::Array::create();
    for (int v : values) a->addObject(eng::Integer::create(v));
    return a;
}

// Writes `save` the way the puzzle object does: root and namespace first.
std::string writeSave(QVGenFormatSave* save, bool* ok = nullptr) {
    // Attributes come out in the order they are added and toXML only receives the finished root,
    // so the namespace has to be set before the call.
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("zered:save");
    root.append_attribute("xmlns:zered").set_value(kNamespace);
    // The text is returned whether or not toXML succeeds. A caller that leaves `ok` null therefore
    // sees a failure only through the text itself.
    bool result = save->toXML(root);
    if (ok) *ok = result;
    return written(doc);
}

using SaveTest = formattest::FormatTest;

// Comparing the whole text pins the order of elements and attributes, the tabs and the line ends,
// so a harmless looking change of layout fails here too. The member reference is left unset on
// purpose and has to appear as an empty attribute.
TEST_F(SaveTest, WritesTheFileInItsExactForm) {
    auto* save = QVMosFormatSave::create();
    save->setFirstSave(eng::String::create("2024-01-01T10:00:00Z"));
    save->setLastSave(eng::String::create("2024-01-02T11:30:00Z"));
    save->setTotal(42);
    save->setSolved(true);
    save->setFamilyRef(eng::String::create("fam"));
    save->setVariantRef(eng::String::create("var"));
    // The serial is text, not a number: its leading zeros must survive, so 00042 may not become
    // 42.
    save->setSerial(eng::String::create("00042"));
    auto* row = QVGenFormatRow::create(integers({1, 0, -1}));
    // A y that does not match the row's place: the row is first in the list and is expected as
    // y="0", so the writer numbers rows by position and ignores the stored 9.
    row->setY(9);
    save->getSolution()->getRows()->addObject(row);
    save->getSolution()->getRows()->addObject(QVGenFormatRow::create(integers({2, 2, 0})));
    save->getHints()->addObjectsFromArray(integers({0, -1, -2, 1}));
    save->getMarks()->addObjectsFromArray(integers({1, 2}));

    bool ok = false;
    EXPECT_EQ(writeSave(save, &ok),
              "<?xml version=\"1.0\"?>\n"
              "<zered:save xmlns:zered=\"http://example.invalid/xsd/puzzle/save\">\n"
              "\t<header>\n"
              "\t\t<time firstSave=\"2024-01-01T10:00:00Z\" lastSave=\"2024-01-02T11:30:00Z\" total=\"42\" />\n"
              "\t\t<flags solved=\"true\" />\n"
              "\t\t<code familyRef=\"fam\" variantRef=\"var\" memberRef=\"\" serial=\"00042\" />\n"
              "\t</header>\n"
              "\t<data>\n"
              "\t\t<solution>\n"
              "\t\t\t<row y=\"0\">1 0 -1</row>\n"
              "\t\t\t<row y=\"1\">2 2 0</row>\n"
              "\t\t</solution>\n"
              "\t\t<hints>0 -1 -2 1</hints>\n"
              "\t\t<marks>1 2</marks>\n"
              "\t</data>\n"
              "</zered:save>\n");
    EXPECT_TRUE(ok);
}

// Unset texts are null in the object but written as empty attributes. The two kinds of list
// differ: an empty solution keeps its element, because the reader refuses data without one, while
// empty hints and marks are left out altogether.
TEST_F(SaveTest, NewSaveWritesEmptyTextsAndNoLists) {
    EXPECT_EQ(writeSave(QVMosFormatSave::create()),
              "<?xml version=\"1.0\"?>\n"
              "<zered:save xmlns:zered=\"http://example.invalid/xsd/puzzle/save\">\n"
              "\t<header>\n"
              "\t\t<time firstSave=\"\" lastSave=\"\" total=\"0\" />\n"
              "\t\t<flags solved=\"false\" />\n"
              "\t\t<code familyRef=\"\" variantRef=\"\" memberRef=\"\" serial=\"\" />\n"
              "\t</header>\n"
              "\t<data>\n"
              "\t\t<solution />\n"
              "\t</data>\n"
              "</zered:save>\n");
}

// Covers the gap that leaving out an empty list makes: with hints absent, the reader must neither
// fail nor take the marks for hints.
TEST_F(SaveTest, MarksWithoutHintsRoundTrip) {
    auto* save = QVMosFormatSave::create();
    save->getSolution()->getRows()->addObject(QVGenFormatRow::create(integers({0, 0})));
    save->getMarks()->addObjectsFromArray(integers({0, 1}));
    std::string text = writeSave(save);
    // Makes sure the element really is absent, as otherwise the reading below would not test a
    // missing one.
    EXPECT_EQ(text.find("<hints"), std::string::npos);

    pugi::xml_document doc;
    auto* back = QVMosFormatSave::create();
    eng::String* error = nullptr;
    ASSERT_TRUE(back->fromXML(parse(doc, text), &error)) << errorTail(error);
    EXPECT_EQ(tokens(back->getMarks()), (Strings{"0", "1"}));
    EXPECT_TRUE(back->getHints()->empty());
    // The serial was never set, yet after the trip through serial="" it is an empty string object
    // and no longer null.
    EXPECT_EQ(back->getSerial()->getString(), "");
}

// A root without children counts as a save with nothing in it: reading succeeds and changes
// nothing. The first text has no element at all, so document_element() gives a null node, which
// must be accepted as well.
TEST_F(SaveTest, EmptyRootIsNoProgress) {
    for (const char* xml : {"", "<zered:save/>", "<zered:save xmlns:zered='urn:x'></zered:save>"}) {
        SCOPED_TRACE(xml);
        pugi::xml_document doc;
        doc.load_string(xml);
        auto* save = QVMosFormatSave::create();
        // A value other than the default, so that a reader which reset the total to 0 would be
        // noticed.
        save->setTotal(7);
        eng::String* error = nullptr;
        EXPECT_TRUE(save->fromXML(doc.document_element(), &error));
        EXPECT_EQ(error, nullptr);
        EXPECT_EQ(save->getTotal(), 7);
        // Still null, whereas reading a header with its attributes missing would have set an empty
        // string.
        EXPECT_EQ(save->getFirstSave(), nullptr);
        EXPECT_TRUE(save->getSolution()->getRows()->empty());
    }
}

TEST_F(SaveTest, HeaderValues) {
    // Each case pairs a time with a flags element. A missing or unreadable total gives 0 and a
    // negative one is kept; solved is true for "true", "yes" and "1", and false for "no", "false"
    // or no attribute.
    struct Case {
        const char* time;
        const char* flags;
        int total;
        bool solved;
    } cases[] = {
        {"<time firstSave='a' lastSave='b' total='12'/>", "<flags solved='true'/>", 12, true},
        {"<time/>", "<flags solved='yes'/>", 0, true},
        {"<time total='x'/>", "<flags solved='no'/>", 0, false},
        {"<time total='-5'/>", "<flags solved='1'/>", -5, true},
        {"<time/>", "<flags solved='false'/>", 0, false},
        {"<time/>", "<flags/>", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.time) + c.flags);
        pugi::xml_document doc;
        auto* save = QVMosFormatSave::create();
        eng::String* error = nullptr;
        // The root is called "s" here, so its name plays no part in reading. The empty code and
        // solution elements are needed, because the reader fails without them.
        ASSERT_TRUE(save->fromXML(parse(doc, std::string("<s><header>") + c.time + c.flags +
                                                 "<code/></header><data><solution/></data></s>"),
                                  &error))
            << errorTail(error);
        EXPECT_EQ(save->getTotal(), c.total);
        EXPECT_EQ(save->getSolved(), c.solved);
        // A code element without attributes still yields string objects, so callers may use the
        // result without a null check.
        EXPECT_EQ(save->getFamilyRef()->getString(), "");
    }
}

// Missing parts: the item named, and what was read before the failure.
TEST_F(SaveTest, MissingPartsNameTheirItem) {
    // A complete header, used by the cases that fail later, in the data. Its total of 30 shows
    // that the header had been read by then.
    const std::string header = "<header><time total='30'/><flags solved='1'/><code serial='s'/></header>";
    // Reading stores values as it goes and does not undo them on failure. With flags missing, the
    // time element was already taken, so the total is 30; with time itself missing it stays 0. A
    // solution may have no rows, but a row must have text.
    struct Case {
        const char* name;
        std::string root;
        const char* error;
        int total;  // total after the read
    } cases[] = {
        {"no header", "<data/>", "fromXML: header empty", 0},
        {"no time", "<header><flags/><code/></header>", "fromXML: time empty", 0},
        {"no flags", "<header><time total='30'/><code/></header>", "fromXML: flags empty", 30},
        {"no code", "<header><time total='30'/><flags/></header>", "fromXML: code empty", 30},
        {"no data", header, "fromXML: data empty", 30},
        {"cleared board", header + "<data><empty/></data>", "fromXML: solution empty", 30},
        {"row without text", header + "<data><solution><row y='0'/></solution></data>", "fromXML: text() empty", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pugi::xml_document doc;
        auto* save = QVMosFormatSave::create();
        eng::String* error = nullptr;
        EXPECT_FALSE(save->fromXML(parse(doc, "<zered:save>" + c.root + "</zered:save>"), &error));
        EXPECT_EQ(errorTail(error), c.error);
        EXPECT_EQ(save->getTotal(), c.total);
    }
}

TEST_F(SaveTest, SettersKeepTheirObjectAndAcceptNone) {
    auto* save = QVMosFormatSave::create();
    eng::String* s = eng::String::create("x");
    // Counts are compared with this starting value, so the test does not depend on how many
    // references a new string has.
    unsigned before = s->getReferenceCount();
    save->setSerial(s);
    // Setting the same object again must leave one reference held: a second retain would leak it,
    // and releasing before retaining could destroy it.
    save->setSerial(s);
    EXPECT_EQ(s->getReferenceCount(), before + 1);
    save->setSerial(nullptr);
    EXPECT_EQ(s->getReferenceCount(), before);
    // Even after being set to null, the solution reads as an empty one, so code can go on to its
    // rows without checking.
    save->setSolution(nullptr);
    ASSERT_NE(save->getSolution(), nullptr);
    EXPECT_TRUE(save->getSolution()->getRows()->empty());
}

// Random saves written and read back are equal field by field.
TEST_F(SaveTest, RandomSavesRoundTrip) {
    // The fixed seed makes a failing round come back on the next run with the same standard
    // library; SCOPED_TRACE gives its number.
    std::mt19937 rng(20240611);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Holds the characters XML must escape, and spaces that must not be trimmed. The last two
    // bytes form one UTF-8 letter but are picked singly, so a text may hold half of it and still
    // has to come back byte for byte.
    const std::string alphabet = "abcXYZ019 -_:.<>&\"'/=\xC3\xA9";
    auto text = [&]() {
        std::string s;
        for (int n = pick(0, 12); n > 0; --n) s += alphabet[static_cast<size_t>(pick(0, int(alphabet.size()) - 1))];
        return s;
    };
    auto numbers = [&](int count, int lo, int hi) {
        std::vector<int> v;
        for (int i = 0; i < count; ++i) v.push_back(pick(lo, hi));
        return v;
    };
    auto asArray = [](const std::vector<int>& v) {
        auto* a = eng::Array::create();
        for (int n : v) a->addObject(eng::Integer::create(n));
        return a;
    };
    auto asTokens = [](const std::vector<int>& v) {
        Strings s;
        for (int n : v) s.push_back(std::to_string(n));
        return s;
    };

    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        std::string strings[6];
        for (auto& s : strings) s = text();
        // About one round in three draws from the whole int range, negative totals included; the
        // others stay between 0 and 100000.
        int total = pick(-1, 1) == 0 ? pick(INT32_MIN, INT32_MAX) : pick(0, 100000);
        bool solved = pick(0, 1) != 0;
        // At least 1, because a row without cells would have no text and the reader refuses such a
        // row.
        int width = pick(1, 12);
        std::vector<std::vector<int>> rows(static_cast<size_t>(pick(0, 10)));
        for (auto& r : rows) r = numbers(width, -1, 255);
        // Lengths are even, from 0 to 12; a length of 0 also exercises the element that is left
        // out.
        std::vector<int> hints = numbers(2 * pick(0, 6), -20, 20);
        std::vector<int> marks = numbers(2 * pick(0, 6), 0, 1000);

        auto* save = QVMosFormatSave::create();
        save->setFirstSave(eng::String::create(strings[0]));
        save->setLastSave(eng::String::create(strings[1]));
        save->setFamilyRef(eng::String::create(strings[2]));
        save->setVariantRef(eng::String::create(strings[3]));
        save->setMemberRef(eng::String::create(strings[4]));
        save->setSerial(eng::String::create(strings[5]));
        save->setTotal(total);
        save->setSolved(solved);
        for (auto& r : rows) save->getSolution()->getRows()->addObject(QVGenFormatRow::create(asArray(r)));
        save->getHints()->addObjectsFromArray(asArray(hints));
        save->getMarks()->addObjectsFromArray(asArray(marks));

        bool ok = false;
        std::string file = writeSave(save, &ok);
        ASSERT_TRUE(ok);
        pugi::xml_document doc;
        auto* back = QVMosFormatSave::create();
        eng::String* error = nullptr;
        ASSERT_TRUE(back->fromXML(parse(doc, file), &error)) << errorTail(error) << "\n" << file;
        EXPECT_EQ(back->getFirstSave()->getString(), strings[0]);
        EXPECT_EQ(back->getLastSave()->getString(), strings[1]);
        EXPECT_EQ(back->getFamilyRef()->getString(), strings[2]);
        EXPECT_EQ(back->getVariantRef()->getString(), strings[3]);
        EXPECT_EQ(back->getMemberRef()->getString(), strings[4]);
        EXPECT_EQ(back->getSerial()->getString(), strings[5]);
        EXPECT_EQ(back->getTotal(), total);
        EXPECT_EQ(back->getSolved(), solved);
        // Stops the test on a wrong count, so that the loop below never asks for a row that is not
        // there.
        ASSERT_EQ(back->getSolution()->getRows()->count(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            auto* row = back->getSolution()->getRows()->objectAt<QVGenFormatRow>(i);
            // No row was given a y above, so the number read back comes from the position the
            // writer put in the file.
            EXPECT_EQ(row->getY(), static_cast<int>(i));
            EXPECT_EQ(tokens(row->getCells()), asTokens(rows[i]));
        }
        EXPECT_EQ(tokens(back->getHints()), asTokens(hints));
        EXPECT_EQ(tokens(back->getMarks()), asTokens(marks));
        // Frees the round's objects, so 200 rounds do not pile up. It has to come last, since the
        // pointers of this round may not be used after it.
        eng::AutoreleasePool::drain();
    }
}

}  // namespace
