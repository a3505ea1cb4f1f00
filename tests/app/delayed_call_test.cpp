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
    QVAppUtils::cancelPerformSelector(0);     // tag 0: cannot be cancelled
    QVAppUtils::cancelPerformSelector(2000);  // nothing pending with this tag
    QVAppUtils::cancelPerformSelector(999);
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
    QVAppUtils::cancelPerformSelector(999);  // the first one only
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

}  // namespace
