/*
 * Checks the ownership rules of the engine's reference counted objects, then the containers and
 * value types built on them, and last the rectangle and transform arithmetic. Deletion is made
 * visible by a test object that counts its live instances, so most ownership tests end by
 * expecting that count to be 0. Objects from create() belong to the autorelease pool until it is
 * drained, while those from new belong to the caller, who releases or adopts them. The pool and
 * the counter are shared by the tests, so each has to clean up after itself.
 */
#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"

namespace {

// Counts live instances so tests can see deletion.
struct Tracked : eng::Ref {
    // One counter for all tests: an instance leaked by one would upset the numbers in the next.
    static int alive;
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
    bool init() { return true; }
    static Tracked* create() { return eng::createWith<Tracked>(); }
};
int Tracked::alive = 0;

TEST(RefTest, CreateIsAutoreleasedAndDrainDeletes) {
    // Empties the pool first, so that the later drain concerns only the object made here.
    eng::AutoreleasePool::drain();
    Tracked* t = Tracked::create();
    EXPECT_EQ(t->getReferenceCount(), 1u);
    EXPECT_TRUE(eng::AutoreleasePool::contains(t));
    t->retain();
    // The pool gives up its reference, 2 - 1 = 1, and the object lives on through the retain
    // above.
    eng::AutoreleasePool::drain();
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_EQ(t->getReferenceCount(), 1u);
    t->release();
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(RefTest, FailedInitGivesNullAndNoLeak) {
    struct Failing : eng::Ref {
        bool init() { return false; }
    };
    EXPECT_EQ(eng::createWith<Failing>(), nullptr);
    // The failed object was not left in the pool. This relies on the pool being empty when the
    // test begins.
    EXPECT_EQ(eng::AutoreleasePool::pendingCount(), 0u);
}

TEST(RefPtrTest, AssigningHeldObjectKeepsItAlive) {
    auto* t = new Tracked();
    eng::RefPtr<Tracked> p;
    // Takes over the reference that came with new, so the count stays 1 where an assignment would
    // add one.
    p.adopt(t);
    EXPECT_EQ(t->getReferenceCount(), 1u);
    p = t;  // the same object: nothing happens, in particular no release to 0
    EXPECT_EQ(t->getReferenceCount(), 1u);
    EXPECT_EQ(Tracked::alive, 1);

    eng::RefPtr<Tracked> q = p;
    EXPECT_EQ(t->getReferenceCount(), 2u);
    p = nullptr;
    q.reset();
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(RefPtrTest, ReplacingReleasesOld) {
    eng::RefPtr<Tracked> p = eng::adoptRef(new Tracked());
    p = eng::adoptRef(new Tracked());
    EXPECT_EQ(Tracked::alive, 1);
    // Raises the count to 2; adopting the same object then brings it back to 1.
    p->retain();
    p.adopt(p.get());  // adopting the held object consumes the caller's extra reference
    EXPECT_EQ(p->getReferenceCount(), 1u);
    p.reset();
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(ArrayTest, RetainsMembersAndEditsInPlace) {
    eng::RefPtr<eng::Array> a = eng::adoptRef(new eng::Array());
    auto* x = new Tracked();
    auto* y = new Tracked();
    a->addObject(x);
    a->insertObject(y, 0);
    a->addObject(nullptr);  // refused: arrays hold no empty slots
    ASSERT_EQ(a->count(), 2u);
    EXPECT_EQ(a->objectAtIndex(0), y);
    EXPECT_EQ(a->indexOfObject(x), 1u);
    EXPECT_EQ(a->objectAtIndex(7), nullptr);
    x->release();
    y->release();
    // Both objects now live only through the array.
    EXPECT_EQ(Tracked::alive, 2);
    // Frees y, whose slot held its last reference, and leaves x in both slots.
    a->replaceObjectAtIndex(0, x);
    EXPECT_EQ(Tracked::alive, 1);
    a->removeObject(x);
    a->removeObject(x);
    EXPECT_EQ(a->count(), 0u);  // both slots held x
    a->exchangeObjectsAtIndex(0, 5);  // out of range: nothing happens
    a.reset();
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(ArrayTest, AddObjectsAppendsInOrderAndSkipsNull) {
    eng::RefPtr<eng::Array> a = eng::adoptRef(new eng::Array());
    auto* x = new Tracked();
    auto* y = new Tracked();
    a->addObject(y);
    eng::Ref* batch[] = {x, x, y};
    a->addObjects(batch, 3);
    eng::Ref* withNull[] = {nullptr, y, nullptr};
    a->addObjects(withNull, 3);
    a->addObjects(nullptr, 0);
    ASSERT_EQ(a->count(), 5u);
    EXPECT_EQ(a->data(), (std::vector<eng::Ref*>{y, x, x, y, y}));
    // One reference from new and one for each slot: x fills 2 slots and y fills 3, giving 3 and 4.
    EXPECT_EQ(x->getReferenceCount(), 3u);
    EXPECT_EQ(y->getReferenceCount(), 4u);
    // An array added to itself: each member once more, in order.
    a->addObjectsFromArray(a);
    // Only the five members present at the start are added, so the array ends at ten although it
    // grows while it is being read.
    EXPECT_EQ(a->data(), (std::vector<eng::Ref*>{y, x, x, y, y, y, x, x, y, y}));
    // Two more slots: 3 + 2 = 5.
    EXPECT_EQ(x->getReferenceCount(), 5u);
    x->release();
    y->release();
    a.reset();
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(ArrayTest, EqualityIsMemberwise) {
    eng::Array* a = eng::Array::create();
    eng::Array* b = eng::Array::create();
    a->addObject(eng::Integer::create(5));
    a->addObject(eng::String::create("x"));
    b->addObject(eng::Integer::create(5));
    // A shorter array is not equal, even if all its members match.
    EXPECT_FALSE(a->isEqual(b));
    b->addObject(eng::String::create("x"));
    EXPECT_TRUE(a->isEqual(b));
    // copy() hands its reference to the caller, so it is adopted and not retained again.
    eng::RefPtr<eng::Ref> c = eng::adoptRef(a->copy());
    EXPECT_TRUE(c->isEqual(a));
    eng::AutoreleasePool::drain();
}

TEST(ValueTest, EqualityAndConversions) {
    EXPECT_TRUE(eng::Integer::create(5)->isEqual(eng::Integer::create(5)));
    // Equal numbers of different types are not equal.
    EXPECT_FALSE(eng::Integer::create(5)->isEqual(eng::Float::create(5)));
    EXPECT_FALSE(eng::String::create("5")->isEqual(eng::Integer::create(5)));
    // Leading digits are read and the rest is ignored; text without any gives 0.
    EXPECT_EQ(eng::String::create("42abc")->intValue(), 42);
    EXPECT_EQ(eng::String::create("x")->intValue(), 0);
    EXPECT_TRUE(eng::String::create("yes")->boolValue());
    EXPECT_FALSE(eng::String::create("0")->boolValue());
    EXPECT_EQ(eng::String::createWithFormat("%d,%d", 2, -1)->getString(), "2,-1");
    eng::AutoreleasePool::drain();
}

TEST(DictionaryTest, RetainsAndReplaces) {
    eng::RefPtr<eng::Dictionary> d = eng::adoptRef(new eng::Dictionary());
    auto* t = new Tracked();
    d->setObject(t, "a");
    // The dictionary is now the only owner, so replacing the value under "a" deletes the object.
    t->release();
    d->setObject(eng::Integer::create(1), "b");
    EXPECT_EQ(d->objectForKey("a"), t);
    EXPECT_EQ(d->objectFor<eng::Integer>("b")->getValue(), 1);
    d->setObject(eng::Integer::create(2), "a");
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(d->allKeys(), (std::vector<std::string>{"a", "b"}));
    // Storing null removes the key.
    d->setObject(nullptr, "a");
    EXPECT_EQ(d->count(), 1u);

    eng::RefPtr<eng::IntDictionary> n = eng::adoptRef(new eng::IntDictionary());
    n->setObject(eng::String::create("x"), -3);
    EXPECT_NE(n->objectForKey(-3), nullptr);
    EXPECT_EQ(n->objectForKey(3), nullptr);
    eng::AutoreleasePool::drain();
}

TEST(GeometryTest, RectangleHelpers) {
    eng::Rect r(10, 10, -4, -6);  // a rectangle given from its far corner
    eng::Rect s = r.standardized();
    // From (10, 10) with size -4 by -6 the rectangle spans x 6 to 10 and y 4 to 10.
    EXPECT_EQ(s, eng::Rect(6, 4, 4, 6));
    EXPECT_TRUE(r.containsPoint({6, 4}));
    // Both corners belong to the rectangle, the far edges included.
    EXPECT_TRUE(r.containsPoint({10, 10}));
    EXPECT_FALSE(r.containsPoint({10.5f, 10}));
    // The overlap runs from 5 to 10 in x and from 0 to 5 in y.
    EXPECT_EQ(eng::Rect(0, 0, 10, 10).intersection(eng::Rect(5, -5, 10, 10)), eng::Rect(5, 0, 5, 5));
    // Rectangles that do not meet give the zero rectangle, not one with negative sides.
    EXPECT_EQ(eng::Rect(0, 0, 1, 1).intersection(eng::Rect(5, 5, 1, 1)), eng::Rect());
}

TEST(GeometryTest, TransformConcatAndInvert) {
    // Scale by 2 then move by (10, 20).
    auto t = eng::AffineTransform::scaling(2, 2).concat(eng::AffineTransform::translation(10, 20));
    // The scaling comes first: (1, 1) becomes (2, 2) and then (12, 22). Moving first would give
    // (22, 42).
    EXPECT_EQ(t.apply({1, 1}), eng::Point(12, 22));
    eng::Point back = t.invert().apply({12, 22});
    EXPECT_FLOAT_EQ(back.x, 1);
    EXPECT_FLOAT_EQ(back.y, 1);
    auto r = eng::AffineTransform::identity().rotate(3.14159265f / 2);
    eng::Point p = r.apply({1, 0});
    // A quarter turn takes the x axis to the y axis. The tolerance allows for the rounded value of
    // pi.
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, 1, 1e-6);
}

}  // namespace
