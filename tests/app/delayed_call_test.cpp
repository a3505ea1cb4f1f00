#include <gtest/gtest.h>

#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"
#include "generic/app/QVAppUtils.h"

namespace {

struct DelayedCall : ::testing::Test {
    eng::ScopedManualClock clock{1000};
    void SetUp() override { eng::Director::getInstance()->reset(); }
    void TearDown() override { eng::Director::getInstance()->reset(); }
    // One frame after `seconds` more.
    void frame(double seconds) {
        clock->advance(seconds);
        eng::Director::getInstance()->drawFrame();
    }
};

TEST_F(DelayedCall, RunsAfterItsDelayAndOnlyTaggedCallsCanBeCancelled) {
    std::vector<std::string> ran;
    eng::Ref* target = new eng::Ref();
    frame(0);  // the first frame has no elapsed time
    QVAppUtils::performSelector(target, [&] { ran.push_back("untagged"); }, 0.5f, 0);
    QVAppUtils::performSelector(target, [&] { ran.push_back("tagged"); }, 0.5f, 999);
    QVAppUtils::performSelector(target, [&](eng::Ref* o) { ran.push_back(static_cast<eng::String*>(o)->getString()); },
                                0.75f, eng::String::create("object"), 1000);
    EXPECT_EQ(target->getReferenceCount(), 4u);  // the pending calls keep it
    QVAppUtils::cancelPerformSelector(target, 0);     // tag 0: cannot be cancelled
    QVAppUtils::cancelPerformSelector(target, 2000);  // nothing pending with this tag
    QVAppUtils::cancelPerformSelector(target, 999);
    frame(0.1);  // the calls start counting on the first frame after they were made
    frame(0.45);
    EXPECT_TRUE(ran.empty());
    frame(0.1);
    EXPECT_EQ(ran, std::vector<std::string>{"untagged"});
    frame(0.25);
    EXPECT_EQ(ran, (std::vector<std::string>{"untagged", "object"}));
    eng::AutoreleasePool::drain();
    EXPECT_EQ(target->getReferenceCount(), 1u);
    target->release();
}

TEST_F(DelayedCall, StandStillWhileTheDirectorIsPausedAndCancelStopsTheFirstOfATag) {
    std::vector<int> ran;
    frame(0);
    QVAppUtils::performSelector(nullptr, [&] { ran.push_back(1); }, 0.5f, 999);
    QVAppUtils::performSelector(nullptr, [&] { ran.push_back(2); }, 0.5f, 999);
    QVAppUtils::cancelPerformSelector(nullptr, 999);  // the first one only
    frame(0.1);
    frame(0.3);  // 0.3 s of the 0.5 s gone
    eng::Director::getInstance()->pause();
    for (int i = 0; i < 5; ++i) frame(0.2);
    EXPECT_TRUE(ran.empty());
    eng::Director::getInstance()->resume();
    frame(0.1);
    EXPECT_TRUE(ran.empty());
    frame(0.15);
    EXPECT_EQ(ran, std::vector<int>{2});
}

// Tags are per target: the same tag on two targets names two calls, and a
// target's cancel, query or cancel-all never reaches the other's. Cancelling
// all of a target's calls lets go of it.
TEST_F(DelayedCall, TagsBelongToTheirTargetAndCancellingAllLetsTheTargetGo) {
    std::vector<std::string> ran;
    eng::Ref* a = new eng::Ref();
    eng::Ref* b = new eng::Ref();
    frame(0);
    QVAppUtils::performSelector(a, [&] { ran.push_back("a"); }, 0.5f, 1000);
    QVAppUtils::performSelector(b, [&] { ran.push_back("b"); }, 0.5f, 1000);
    QVAppUtils::performSelector(a, [&] { ran.push_back("a untagged"); }, 0.5f, 0);
    QVAppUtils::cancelPerformSelector(b, 1000);
    EXPECT_TRUE(QVAppUtils::hasPendingSelector(a, 1000));
    EXPECT_FALSE(QVAppUtils::hasPendingSelector(b, 1000));
    QVAppUtils::performSelector(b, [&] { ran.push_back("b again"); }, 0.5f, 1000);
    QVAppUtils::cancelAllPerformSelectors(a);
    EXPECT_FALSE(QVAppUtils::hasPendingSelector(a, 1000));
    EXPECT_TRUE(QVAppUtils::hasPendingSelector(b, 1000));
    eng::AutoreleasePool::drain();
    EXPECT_EQ(a->getReferenceCount(), 1u);  // no call holds it any more
    frame(0.1);
    frame(0.5);
    EXPECT_EQ(ran, std::vector<std::string>{"b again"});
    EXPECT_FALSE(QVAppUtils::hasPendingSelector(b, 1000));
    QVAppUtils::cancelAllPerformSelectors(a);  // nothing pending: nothing happens
    a->release();
    b->release();
}

}  // namespace
