/*
 * Checks the helpers that split and join token lists and those that ask the Java host for device
 * facts. Host tests register canned answers on an in-process host, call the helper and compare the
 * value, the number of host calls or the logged errors. Answers are cached in static state shared
 * by all tests, so the fixture clears the cache both before and after each one. An answer that was
 * found is kept, while a failed lookup is tried again on the next call.
 */
#include <gtest/gtest.h>

#include "engine/platform/HostBridge.h"
#include "engine/platform/Log.h"
#include "generic/app/QVAppUtils.h"

namespace {

using eng::HostValue;

// Installs an in-process host for one test and forgets every cached fact.
struct HostFixture : ::testing::Test {
    eng::InProcessHost host;
    void SetUp() override {
        eng::setHostBridge(&host);
        QVAppUtils::resetCachedFacts();
    }
    // Draining comes last and frees the autoreleased strings the helpers returned during the test.
    void TearDown() override {
        eng::setHostBridge(nullptr);
        QVAppUtils::resetCachedFacts();
        eng::AutoreleasePool::drain();
    }
    // Name and signature must both match what the helper looks up. The value is copied into the
    // handler, but calls is kept as a pointer, so the counter must live as long as the handler can
    // be called.
    void answer(const char* name, const char* sig, HostValue v, int* calls = nullptr) {
        host.registerMethod(QVAppUtils::HOST_CLASS, name, sig, [v, calls](const eng::HostArgs&) {
            if (calls) ++*calls;
            return v;
        });
    }
};

TEST(TokenListTest, SplitDropsEmptyPiecesAndJoinWritesIntegers) {
    struct Case {
        std::string text, separator;
        std::vector<std::string> pieces;
    } cases[] = {
        {" 1  2 ", " ", {"1", "2"}},
        {"", " ", {}},
        {"   ", " ", {}},
        {"12 3 0", " ", {"12", "3", "0"}},
        {"abc", " ", {"abc"}},
        // The search resumes one character after a separator's start.
        {"a--b", "--", {"a", "-b"}},
        {"a b", "", {"a b"}},
    };
    // For "a--b" the separator is found at index 1 and the search goes on from index 2, where "-b"
    // holds no further "--" and becomes the last piece. An empty separator gives the whole text as
    // one piece, while empty text gives no pieces at all.
    for (const Case& c : cases) {
        eng::Array* a = QVAppUtils::stringComponentsSeparatedByString(c.text, c.separator);
        std::vector<std::string> got;
        for (eng::Ref* r : *a) got.push_back(static_cast<eng::String*>(r)->getString());
        EXPECT_EQ(got, c.pieces) << "text '" << c.text << "'";
    }
    // Integers and strings may be mixed in one list. A null list and an empty one both join to an
    // empty string object, not to null.
    eng::Array* items = eng::Array::create();
    items->addObject(eng::Integer::create(3));
    items->addObject(eng::Integer::create(0));
    items->addObject(eng::String::create("12"));
    EXPECT_EQ(QVAppUtils::arrayComponentsJoinedByString(items, " ")->getString(), "3 0 12");
    EXPECT_EQ(QVAppUtils::arrayComponentsJoinedByString(nullptr, " ")->getString(), "");
    EXPECT_EQ(QVAppUtils::arrayComponentsJoinedByString(eng::Array::create(), " ")->getString(), "");
    eng::AutoreleasePool::drain();
}

TEST_F(HostFixture, FactsAreCachedAfterTheFirstAnswer) {
    int familyCalls = 0, tabletCalls = 0, densityCalls = 0;
    answer("getFamilyName", "()Ljava/lang/String;", HostValue::ofString("mosaro"), &familyCalls);
    answer("isDeviceTablet", "()Z", HostValue::ofBool(true), &tabletCalls);
    answer("getDeviceDensity", "()F", HostValue::ofFloat(3), &densityCalls);
    // The host reports a landscape point, 1920 by 1080, and the helper is expected to give the
    // portrait size, 1080 by 1920.
    answer("getDeviceSize", "()Landroid/graphics/Point;", HostValue::ofPoint(1920, 1080));
    // The second round must be answered from the cache, which the counters prove by staying at 1.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(QVAppUtils::getFamilyName()->getString(), "mosaro");
        EXPECT_TRUE(QVAppUtils::isDeviceTablet());
        EXPECT_EQ(QVAppUtils::getDeviceDensity(), 3);
        EXPECT_EQ(QVAppUtils::getDeviceSize(), eng::Size(1080, 1920));
    }
    EXPECT_EQ(familyCalls, 1);
    EXPECT_EQ(tabletCalls, 1);
    EXPECT_EQ(densityCalls, 1);
}

TEST_F(HostFixture, MissingMethodsLogEachCallAndFallBack) {
    // The family name is the one fact registered here, because it becomes the tag of the logged
    // errors, checked at the end.
    answer("getFamilyName", "()Ljava/lang/String;", HostValue::ofString("fam"));
    eng::LogCapture log;
    EXPECT_EQ(QVAppUtils::getDeviceDensity(), 2);
    // The fallback of 2 is not cached: this repeated call looks the method up again, hence the two
    // log entries expected below.
    EXPECT_EQ(QVAppUtils::getDeviceDensity(), 2);
    EXPECT_FALSE(QVAppUtils::isDeviceTablet());
    EXPECT_EQ(QVAppUtils::getDeviceSize(), eng::Size());
    QVAppUtils::toastMessage(eng::String::create("hi"));
    QVAppUtils::toastMessage(eng::String::create(""));  // nothing to show: no lookup
    const std::string cls = QVAppUtils::HOST_CLASS;
    EXPECT_EQ(log.count(eng::LogPriority::Error, cls + "/getDeviceDensity() not found"), 2u);
    EXPECT_EQ(log.count(cls + "/isDeviceTablet() not found"), 1u);
    EXPECT_EQ(log.count(cls + "/getDeviceSize() not found"), 1u);
    EXPECT_EQ(log.count(cls + "/toastMessage() not found"), 1u);
    // Stops the test here if nothing was logged, since indexing an empty list would be undefined.
    ASSERT_FALSE(log.entries().empty());
    EXPECT_EQ(log.entries()[0].tag, "fam");
}

TEST_F(HostFixture, MissingFamilyNameGivesNoneAndIsRetried) {
    eng::LogCapture log;
    EXPECT_EQ(QVAppUtils::getFamilyName(), nullptr);
    EXPECT_EQ(log.count(std::string(QVAppUtils::HOST_CLASS) + "/getFamilyName() not found"), 1u);
    // No cache reset is needed before this answer is seen, because the earlier null was not kept.
    answer("getFamilyName", "()Ljava/lang/String;", HostValue::ofString("late"));
    EXPECT_EQ(QVAppUtils::getFamilyName()->getString(), "late");
}

TEST_F(HostFixture, ToastPassesTheText) {
    std::string shown;
    host.registerMethod(QVAppUtils::HOST_CLASS, "toastMessage", "(Ljava/lang/String;)V",
                        [&](const eng::HostArgs& args) {
                            // The handler runs inside toastMessage, so the text can be compared
                            // right after the call returns.
                            shown = args.at(0).s;
                            return HostValue::none();
                        });
    QVAppUtils::toastMessage(eng::String::create("Well done"));
    EXPECT_EQ(shown, "Well done");
}

}  // namespace
