// Value types of the model: positions, notification payloads, integer sets,
// XML fragments and the array helpers.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "engine/base/Array.h"
#include "engine/base/Value.h"
#include "generic/model/QVGenModelIntSet.h"
#include "generic/model/QVGenModelPosition.h"
#include "generic/model/QVGenModelUpdateNotification.h"
#include "generic/model/QVGenModelUtils.h"
#include "generic/model/QVGenObjectXml.h"

namespace {

// Objects from the create() calls are held as raw pointers and left to the autorelease pool, which
// is drained after each test. A test that drains earlier must retain what it still needs, and
// whatever it makes with new, retain() or copy() it must release itself.
class ValueTypes : public ::testing::Test {
protected:
    void TearDown() override { eng::AutoreleasePool::drain(); }
};

// Repeats go to addValue unfiltered, so the set itself has to drop them.
QVGenModelIntSet* setOf(std::initializer_list<int> values) {
    QVGenModelIntSet* s = QVGenModelIntSet::create();
    for (int v : values) s->addValue(v);
    return s;
}

// Copies in iteration order, so comparing the result with a vector checks the ordering as well as
// the membership.
std::vector<int> members(const QVGenModelIntSet* s) { return std::vector<int>(s->begin(), s->end()); }

TEST_F(ValueTypes, NullPositionIsOneSharedObject) {
    QVGenModelPosition* a = QVGenModelPosition::nullPosition();
    EXPECT_EQ(a, QVGenModelPosition::nullPosition());
    EXPECT_EQ(a->getRow(), INT32_MIN);
    EXPECT_EQ(a->getCol(), INT32_MIN);
    // The pool holds no claim on the shared object, so the drain in TearDown does not release it.
    EXPECT_FALSE(eng::AutoreleasePool::contains(a));
    // Offsetting the null position wraps instead of overflowing; nothing
    // handed the shared object can change it for everyone else.
    EXPECT_TRUE(a->offset(-1, 1)->isEqualToPosition(INT32_MAX, INT32_MIN + 1));
    a->add(1, 1);
    a->setRow(0);
    a->setCol(0);
    EXPECT_TRUE(a->isEqualToPosition(INT32_MIN, INT32_MIN));
    // A position created without arguments is (-1, -1), which is distinct from the null position
    // at INT32_MIN; code testing for one does not catch the other.
    QVGenModelPosition* plain = QVGenModelPosition::create();
    EXPECT_EQ(plain->getRow(), -1);
    EXPECT_EQ(plain->getCol(), -1);
}

TEST_F(ValueTypes, PositionEqualityOffsetAndKey) {
    QVGenModelPosition* p = QVGenModelPosition::create(3, 4);
    QVGenModelPosition* q = QVGenModelPosition::create(3, 4);
    EXPECT_TRUE(QVGenModelUtils::isObjectsEqual(p, q));
    // An object of another type compares unequal, even though its value matches the row.
    EXPECT_FALSE(QVGenModelUtils::isObjectsEqual(p, eng::Integer::create(3)));
    EXPECT_FALSE(p->isEqualToPosition(nullptr));
    EXPECT_FALSE(p->isEqual(nullptr));
    EXPECT_TRUE(p->isEqualToPosition(3, 4));

    // offset() returns a new position, (3-1, 4+2) = (2, 6), and leaves p alone, whereas add()
    // below changes p in place to (4, 5).
    QVGenModelPosition* moved = p->offset(-1, 2);
    EXPECT_TRUE(moved->isEqualToPosition(2, 6));
    EXPECT_TRUE(p->isEqualToPosition(3, 4));
    p->add(1, 1);
    EXPECT_TRUE(p->isEqualToPosition(4, 5));

    // copy() hands over a reference that the caller owns, hence the explicit release.
    eng::Ref* c = q->copy();
    EXPECT_NE(c, q);
    EXPECT_TRUE(q->isEqual(c));
    c->release();

    EXPECT_EQ(QVGenModelPosition::create(2, -1)->mapKey()->getString(), "2,-1");
    // The static overload builds the same "row,col" key from bare numbers, so a lookup needs no
    // position object.
    EXPECT_EQ(QVGenModelPosition::mapKey(-3, 7)->getString(), "-3,7");
    EXPECT_EQ(QVGenModelUtils::generateMapKey(5)->getString(), "5");
    EXPECT_EQ(QVGenModelUtils::generateMapKey(1, 2, -3)->getString(), "1,2,-3");
}

TEST_F(ValueTypes, NotificationKeepsItsFieldsAlive) {
    eng::Ref* sender = new eng::Ref();
    eng::Integer* oldValue = eng::Integer::create(1);
    auto* n = QVGenModelUpdateNotification::create(eng::String::create("x"), sender, 7, oldValue, nullptr);
    n->retain();
    // Drops the pool's claims on the notification, its name and the old value. The notification
    // survives through the retain above; the other two survive only because it holds them.
    eng::AutoreleasePool::drain();
    sender->release();  // the payload still holds one
    EXPECT_EQ(n->getSender()->getReferenceCount(), 1u);
    EXPECT_EQ(n->getName()->getString(), "x");
    EXPECT_EQ(n->getCellIndex(), 7);
    EXPECT_EQ(dynamic_cast<eng::Integer*>(n->getOldValue())->getValue(), 1);
    EXPECT_EQ(n->getNewValue(), nullptr);
    // Gives up the test's own claim, the last one after the drain, so neither n nor sender may be
    // used below.
    n->release();

    auto* bare = QVGenModelUpdateNotification::create(eng::String::create("y"), nullptr);
    EXPECT_EQ(bare->getCellIndex(), -1);
    EXPECT_EQ(bare->getOldValue(), nullptr);
}

TEST_F(ValueTypes, IntSetOrderAndIndexing) {
    QVGenModelIntSet* s = setOf({7, 2, 9, 2});
    EXPECT_EQ(s->count(), 3);
    EXPECT_EQ(members(s), (std::vector<int>{2, 7, 9}));
    EXPECT_EQ(std::vector<int>(s->rbegin(), s->rend()), (std::vector<int>{9, 7, 2}));
    EXPECT_EQ(s->valueAtIndex(0), 2);
    EXPECT_EQ(s->valueAtIndex(2), 9);
    // Out-of-range indexes give -1 rather than failing. Since -1 can also be a member, as in the
    // array case below, callers must compare the index with count() to tell the two apart.
    EXPECT_EQ(s->valueAtIndex(3), -1);
    EXPECT_EQ(s->valueAtIndex(-1), -1);

    QVGenModelIntSet* c = s->copy();
    EXPECT_FALSE(eng::AutoreleasePool::contains(c));
    EXPECT_TRUE(c->isEqualToSet(s));
    EXPECT_FALSE(c->isEqual(s));  // as an object a set equals only itself
    c->removeValue(7);
    EXPECT_FALSE(c->isEqualToSet(s));
    EXPECT_FALSE(c->isEqualToSet(nullptr));
    // c is {2, 9} by now, so taking it from {2, 7, 9} leaves {7}, and adding it back restores all
    // three in order.
    s->removeValues(c);
    EXPECT_EQ(members(s), (std::vector<int>{7}));
    s->addValues(c);
    EXPECT_EQ(members(s), (std::vector<int>{2, 7, 9}));
    c->release();

    eng::Array* a = eng::Array::create();
    a->addObject(eng::String::create("4"));
    a->addObject(eng::Integer::create(-1));
    a->addObject(eng::Float::create(3));  // neither kind: skipped
    // The string "4" is parsed to a number and the integer is taken as it is; the result is
    // sorted, not in array order.
    EXPECT_EQ(members(QVGenModelIntSet::createFromArray(a)), (std::vector<int>{-1, 4}));
    EXPECT_EQ(QVGenModelIntSet::createFromArray(nullptr)->count(), 0);
}

// One set with its expected encodings: integerMask sets bit v for each member v, and
// decimalIntegerMask computes total * 10 + v over the members in ascending order.
struct MaskCase {
    std::vector<int> members;
    int integerMask;
    int decimalMask;
};

TEST_F(ValueTypes, IntSetMasks) {
    // For {1, 2, 3} the bits are 2 + 4 + 8 = 14 and the decimal steps are 1, 12, 123. A leading 0
    // vanishes from the decimal form, so {0, 3} gives 3. Bits 0 to 30 are usable; members 31 and
    // -1 turn the whole integer mask into -1.
    const MaskCase cases[] = {
        {{}, 0, 0},
        {{0, 3}, 9, 3},
        {{31}, -1, 31},
        {{-1}, -1, -1},
        {{1, 2, 3}, 14, 123},
        {{30}, 1 << 30, 30},
    };
    for (const MaskCase& c : cases) {
        QVGenModelIntSet* s = QVGenModelIntSet::create();
        for (int v : c.members) s->addValue(v);
        EXPECT_EQ(s->integerMask(), c.integerMask) << ::testing::PrintToString(c.members);
        EXPECT_EQ(s->decimalIntegerMask(), c.decimalMask) << ::testing::PrintToString(c.members);
    }
    EXPECT_EQ(members(QVGenModelIntSet::createFromIntegerMask(9)), (std::vector<int>{0, 3}));
    // The sign bit is ignored and the remaining bit 1 gives the member 1.
    EXPECT_EQ(members(QVGenModelIntSet::createFromIntegerMask(INT32_MIN | 2)), (std::vector<int>{1}));
    // Zero digits are skipped, so a member 0 does not survive a round trip through the decimal
    // mask.
    EXPECT_EQ(members(QVGenModelIntSet::createFromDecimalIntegerMask(1203)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(QVGenModelIntSet::createFromDecimalIntegerMask(-123)->count(), 0);
    // Many digits wrap like 32-bit arithmetic instead of overflowing.
    QVGenModelIntSet* big = setOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    // Members 1 to 9 give 123456789, then 10 makes 1234567900 and 11 makes 12345679011, which no
    // longer fits; its low 32 bits read as signed are -539222877.
    EXPECT_EQ(big->decimalIntegerMask(), static_cast<int32_t>(uint32_t(12345679011ULL & 0xFFFFFFFFULL)));
}

TEST_F(ValueTypes, SafeArrayPadsGapsWithThePlaceholder) {
    eng::Array* a = eng::Array::create();
    eng::Integer* x = eng::Integer::create(5);
    // Inserting at index 3 of an empty array first fills 0 to 2, so count() becomes 4. Gaps read
    // back as nullptr, just like indexes out of range.
    QVGenModelUtils::safeArrayInsertObject(a, x, 3);
    ASSERT_EQ(a->count(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(QVGenModelUtils::safeArrayObjectAtIndex(a, i), nullptr) << i;
    EXPECT_EQ(QVGenModelUtils::safeArrayObjectAtIndex(a, 3), x);
    EXPECT_EQ(QVGenModelUtils::safeArrayObjectAtIndex(a, 4), nullptr);
    EXPECT_EQ(QVGenModelUtils::safeArrayObjectAtIndex(a, -1), nullptr);
    QVGenModelUtils::safeArrayInsertObject(a, x, -1);  // ignored
    EXPECT_EQ(a->count(), 4u);

    // Index 5 lies beyond the four elements, so the array grows to six before x and the
    // placeholder trade places.
    QVGenModelUtils::safeArraySwitchObjects(a, 3, 5);
    ASSERT_EQ(a->count(), 6u);
    EXPECT_EQ(QVGenModelUtils::safeArrayObjectAtIndex(a, 5), x);
    EXPECT_EQ(QVGenModelUtils::safeArrayObjectAtIndex(a, 3), nullptr);

    eng::String* filler = eng::String::create("f");
    eng::Array* b = eng::Array::create();
    QVGenModelUtils::safeArrayInsertObject(b, x, 1, filler);
    // Read with plain objectAtIndex, the gap holds the caller's filler itself.
    EXPECT_EQ(b->objectAtIndex(0), filler);
}

// Each call makes new Integer objects, so comparing two of these arrays tests equality of values,
// not of pointers.
eng::Array* ints(std::initializer_list<int> values) {
    eng::Array* a = eng::Array::create();
    for (int v : values) a->addObject(eng::Integer::create(v));
    return a;
}

TEST_F(ValueTypes, ObjectAndArrayComparisons) {
    EXPECT_TRUE(QVGenModelUtils::isObjectsEqual(eng::Integer::create(5), eng::Integer::create(5)));
    EXPECT_FALSE(QVGenModelUtils::isObjectsEqual(eng::Integer::create(5), nullptr));
    // Two nulls are not equal as objects, yet two null arrays are equal below; the two helpers are
    // not interchangeable on null.
    EXPECT_FALSE(QVGenModelUtils::isObjectsEqual(nullptr, nullptr));

    using U = QVGenModelUtils;
    eng::Array* abc = ints({1, 2, 3});
    EXPECT_TRUE(U::isArrayEqualToArray(nullptr, nullptr));
    EXPECT_FALSE(U::isArrayEqualToArray(abc, nullptr));
    EXPECT_TRUE(U::isArrayEqualToArray(abc, ints({1, 2, 3})));
    EXPECT_FALSE(U::isArrayEqualToArray(abc, ints({1, 2})));
    EXPECT_TRUE(U::isArrayEqualToArrayReversed(abc, ints({3, 2, 1})));
    EXPECT_TRUE(U::isArrayHeadOfArray(ints({1, 2}), abc));
    EXPECT_TRUE(U::isArrayHeadOfArray(nullptr, nullptr));
    EXPECT_FALSE(U::isArrayHeadOfArray(ints({2}), abc));
    EXPECT_FALSE(U::isArrayHeadOfArray(ints({1, 2, 3, 4}), abc));
    EXPECT_TRUE(U::isArrayTailOfArray(ints({2, 3}), abc));
    // The first array is the one read backwards: {2, 1} becomes {1, 2}, the head of {1, 2, 3}. In
    // the tail form {3, 2} becomes {2, 3}.
    EXPECT_TRUE(U::isArrayHeadOfArrayReversed(ints({2, 1}), abc));
    EXPECT_TRUE(U::isArrayTailOfArrayReversed(ints({3, 2}), abc));
    EXPECT_FALSE(U::isArrayTailOfArrayReversed(ints({2, 3}), abc));
    // The last two elements, 2 and 3, match although given in the other order; {2, 2} fails
    // because nothing in it matches the 3.
    EXPECT_TRUE(U::isArrayTrailingArray(ints({3, 2}), abc));
    EXPECT_FALSE(U::isArrayTrailingArray(ints({2, 2}), abc));

    // The result is the array's own element, not the equal object passed in.
    EXPECT_EQ(U::findArrayEqualObject(abc, eng::Integer::create(2)), abc->objectAtIndex(1));
    EXPECT_EQ(U::findArrayEqualObject(abc, nullptr), nullptr);
    EXPECT_TRUE(U::isArrayOfIntsHasValue(abc, 3));
    EXPECT_FALSE(U::isArrayOfIntsHasValue(abc, 4));
    EXPECT_FALSE(U::isArrayOfIntsHasValue(nullptr, 4));

    eng::Array* rev = U::reversedArray(abc);
    EXPECT_TRUE(U::isArrayEqualToArray(rev, ints({3, 2, 1})));
    EXPECT_TRUE(U::isArrayEqualToArray(abc, ints({1, 2, 3})));  // source unchanged
    EXPECT_EQ(U::reversedArray(nullptr), nullptr);
    EXPECT_EQ(U::duplicateArray(nullptr), nullptr);
    EXPECT_TRUE(U::isArrayEqualToArray(U::duplicateArray(abc), abc));
    EXPECT_TRUE(U::isArrayEqualToArray(U::createArrayFromIndexSet(setOf({3, 1})), ints({1, 3})));
    // A null set yields an empty array, unlike reversedArray and duplicateArray, which return null
    // for null.
    EXPECT_EQ(U::createArrayFromIndexSet(nullptr)->count(), 0u);
}

TEST_F(ValueTypes, XmlFragmentCopiesEachItemOnce) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<src a='1' b='2'><child c='3'/></src>"));
    QVGenObjectXml* x = QVGenObjectXml::create(doc.first_child());
    pugi::xml_node object = x->getObjectNode();
    ASSERT_STREQ(object.name(), "object");
    // Counting matters because a lookup by name stops at the first match and would not notice an
    // item copied twice.
    EXPECT_EQ(std::distance(object.attributes_begin(), object.attributes_end()), 2);
    EXPECT_STREQ(object.first_attribute().name(), "a");
    EXPECT_EQ(std::distance(object.begin(), object.end()), 1);
    pugi::xml_node child = object.child("child");
    EXPECT_EQ(std::distance(child.attributes_begin(), child.attributes_end()), 1);
    EXPECT_STREQ(child.attribute("c").value(), "3");

    pugi::xml_document out;
    pugi::xml_node data = out.append_child("data");
    // The attributes and children go straight onto the target node, without an "object" element in
    // between.
    x->copyToXmlNode(data);
    EXPECT_STREQ(data.attribute("b").value(), "2");
    EXPECT_STREQ(data.child("child").attribute("c").value(), "3");
}

TEST_F(ValueTypes, XmlFragmentSurvivesDeepNestingAndText) {
    std::string text;
    // At this depth a copy that recursed once per level could exhaust the call stack.
    for (int i = 0; i < 200000; ++i) text += "<n>";
    text += "leaf";
    for (int i = 0; i < 200000; ++i) text += "</n>";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(text.c_str()));
    QVGenObjectXml* x = QVGenObjectXml::create(doc.first_child());
    pugi::xml_node n = x->getObjectNode();
    int depth = 0;
    // Stops at the innermost element, whose first child is text. The outermost of the 200000
    // elements became "object", so 199999 steps remain.
    while (n.first_child().type() == pugi::node_element) {
        n = n.first_child();
        ++depth;
    }
    EXPECT_EQ(depth, 199999);
    EXPECT_STREQ(n.text().get(), "leaf");
}

// Plays both roles: it writes k when encoded and reads it back when initialised, so seen shows
// whether the fragment carried the attribute across.
struct Recorder : QVGenObjectXmlInit {
    std::string seen;
    bool fail = false;
    void encodeWithXml(pugi::xml_node node) override { node.append_attribute("k") = "v"; }
    void initWithXml(pugi::xml_node node, eng::String*& error) override {
        seen = node.attribute("k").value();
        if (fail) error = eng::String::create("bad");
    }
};

TEST_F(ValueTypes, XmlFragmentWithAnInitObject) {
    Recorder r;
    // Creating the fragment from the object calls encodeWithXml, which is where k="v" comes from.
    QVGenObjectXml* x = QVGenObjectXml::create(&r);
    EXPECT_TRUE(x->copyToObject(&r));
    EXPECT_EQ(r.seen, "v");
    r.fail = true;
    // Setting error is enough to make copyToObject return false, even though the attribute was
    // read first.
    EXPECT_FALSE(x->copyToObject(&r));
}

}  // namespace
