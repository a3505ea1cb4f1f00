// The integer set against a plain ordered set: random operations over values
// that fall in its bitmap, next to word edges, at the edge of the bitmap, and
// outside it (negative and huge), checking every query after each step.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>
#include <vector>

#include "engine/base/Ref.h"
#include "generic/model/QVGenModelIntSet.h"

namespace {

// Applies the same operations to QVGenModelIntSet and to a std::set and compares them through both
// iteration directions, indexed access, the mask, membership and equality. The random test covers
// mixed operations; the two after it fix cases that chance would seldom hit, namely equality after
// a large member has gone and changes made during iteration. Sets from create() belong to the
// pool, which is drained after each test, while copies are released by hand.
class IntSetModel : public ::testing::Test {
protected:
    void TearDown() override { eng::AutoreleasePool::drain(); }
};

std::vector<int32_t> ascending(const QVGenModelIntSet* s) { return std::vector<int32_t>(s->begin(), s->end()); }
std::vector<int32_t> descending(const QVGenModelIntSet* s) { return std::vector<int32_t>(s->rbegin(), s->rend()); }

// Sets bit v for each member, so {0, 3} gives 1 + 8 = 9 and an empty set gives 0. One member
// outside 0 to 30 makes the whole result -1, since bit 31 would be the sign bit. With all 31
// values present the sum is INT32_MAX and does not overflow.
int32_t referenceMask(const std::set<int32_t>& r) {
    int32_t mask = 0;
    for (int32_t v : r) {
        if (v < 0 || v > 30) return -1;
        mask += int32_t(1) << v;
    }
    return mask;
}

void expectSame(const QVGenModelIntSet* s, const std::set<int32_t>& r, int step) {
    SCOPED_TRACE(step);
    const std::vector<int32_t> up(r.begin(), r.end());
    ASSERT_EQ(s->count(), static_cast<int32_t>(r.size()));
    EXPECT_EQ(s->empty(), r.empty());
    ASSERT_EQ(ascending(s), up);
    ASSERT_EQ(descending(s), std::vector<int32_t>(r.rbegin(), r.rend()));
    // Starts one before the first index and ends one past the last, where valueAtIndex() must
    // return -1. That result alone does not mean out of range, because -1 can also be a member.
    for (int32_t i = -1; i <= static_cast<int32_t>(up.size()); ++i) {
        const int32_t expected = i >= 0 && i < static_cast<int32_t>(up.size()) ? up[static_cast<size_t>(i)] : -1;
        ASSERT_EQ(s->valueAtIndex(i), expected) << "index " << i;
    }
    EXPECT_EQ(s->integerMask(), referenceMask(r));
}

TEST_F(IntSetModel, RandomOperationsMatchAnOrderedSet) {
    const int32_t dense = QVGenModelIntSet::kDenseLimit;
    // Values where the representation has edges, plus random ones.
    const std::vector<int32_t> edges = {INT32_MIN, INT32_MIN + 1, -65, -64, -1, 0, 1, 30, 31, 62, 63, 64, 65, 127,
                                        128, 1000, dense - 65, dense - 64, dense - 1, dense, dense + 1, INT32_MAX - 1,
                                        INT32_MAX};
    // The fixed seed gives the same numbers on each run, so a failing step can be reproduced.
    std::mt19937 random(20261223u);
    std::uniform_int_distribution<size_t> pickEdge(0, edges.size() - 1);
    std::uniform_int_distribution<int32_t> small(-200, 2000);
    std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX);
    std::uniform_int_distribution<int> op(0, 99);
    auto value = [&]() {
        // About 30 percent edge values, 60 percent from the small range, where repeats are likely,
        // and 10 percent from the full range.
        const int kind = op(random);
        if (kind < 30) return edges[pickEdge(random)];
        if (kind < 90) return small(random);
        return any(random);
    };

    for (int round = 0; round < 4; ++round) {
        QVGenModelIntSet* s = QVGenModelIntSet::create();
        QVGenModelIntSet* other = QVGenModelIntSet::create();
        std::set<int32_t> r;
        std::set<int32_t> ro;
        for (int step = 0; step < 300; ++step) {
            // Out of 100: 45 add, 30 remove, 10 add to the other set, 5 merge it in, 4 subtract
            // it, 2 clear and 4 copy. Adding outweighs removing, so the set tends to grow between
            // clears.
            const int what = op(random);
            if (what < 45) {
                const int32_t v = value();
                s->addValue(v);
                r.insert(v);
            } else if (what < 75) {
                // Mostly members, so that removal hits.
                const int32_t v = !r.empty() && op(random) < 70 ? *std::next(r.begin(), op(random) % r.size()) : value();
                s->removeValue(v);
                r.erase(v);
            } else if (what < 85) {
                const int32_t v = value();
                other->addValue(v);
                ro.insert(v);
            } else if (what < 90) {
                s->addValues(other);
                r.insert(ro.begin(), ro.end());
            } else if (what < 94) {
                s->removeValues(other);
                for (int32_t v : ro) r.erase(v);
            } else if (what < 96) {
                s->removeAllValues();
                r.clear();
            } else {
                QVGenModelIntSet* c = s->copy();
                EXPECT_TRUE(c->isEqualToSet(s));
                EXPECT_TRUE(s->isEqualToSet(c));
                expectSame(c, r, step);
                // copy() hands its reference to the caller, unlike create(), so it is released
                // here and not by the pool.
                c->release();
            }
            const int32_t probe = value();
            EXPECT_EQ(s->containsValue(probe), r.count(probe) != 0) << probe;
            for (int32_t v : r) ASSERT_TRUE(s->containsValue(v)) << v;
            EXPECT_EQ(s->isEqualToSet(other), r == ro);
            expectSame(s, r, step);
        }
    }
}

TEST_F(IntSetModel, EqualityIgnoresWhereTheBitmapOnceReached) {
    QVGenModelIntSet* a = QVGenModelIntSet::create();
    QVGenModelIntSet* b = QVGenModelIntSet::create();
    a->addValue(5);
    a->addValue(100000);
    a->removeValue(100000);  // a's bitmap stays long, with an empty tail
    b->addValue(5);
    EXPECT_TRUE(a->isEqualToSet(b));
    EXPECT_TRUE(b->isEqualToSet(a));
    b->addValue(99999);
    EXPECT_FALSE(a->isEqualToSet(b));
    EXPECT_FALSE(b->isEqualToSet(a));
    EXPECT_TRUE(a->isEqualToSet(a));

    // Removing a set from itself empties it; adding it to itself changes nothing.
    b->addValues(b);
    EXPECT_EQ(ascending(b), (std::vector<int32_t>{5, 99999}));
    // The argument shrinks while it is being read, so the removal must not skip members because of
    // its own changes.
    b->removeValues(b);
    EXPECT_EQ(b->count(), 0);
    EXPECT_EQ(b->begin(), b->end());
    EXPECT_EQ(b->rbegin(), b->rend());
}

TEST_F(IntSetModel, IteratorsSurviveChangesToOtherMembers) {
    QVGenModelIntSet* s = QVGenModelIntSet::create();
    // One negative member, two in different 64-bit words of the bitmap, and one beyond its limit,
    // so the iterator has to cross each boundary.
    for (int32_t v : {-7, 3, 70, QVGenModelIntSet::kDenseLimit + 3}) s->addValue(v);
    std::vector<int32_t> seen;
    for (auto it = s->begin(); it != s->end(); ++it) {
        seen.push_back(*it);
        s->removeValue(*it);  // erasing the member an iterator is at
        // The iterator still yields 3 after that member was removed. The new 71 lies ahead of it
        // and must be visited in order, after 70.
        if (*it == 3) s->addValue(71);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{-7, 3, 70, 71, QVGenModelIntSet::kDenseLimit + 3}));
    // Zero because 71, added on the way, was visited and removed as well.
    EXPECT_EQ(s->count(), 0);
}

}  // namespace
