/*
 * Checks that settings held in memory by the shared UserDefault object reach UserDefault.xml in
 * the writable directory and come back with their types. Setters change memory, flush() writes the
 * file, and reload() forgets memory so that the next access reads the file again. A bad file
 * counts as empty, and a failed flush leaves the memory values as they were. The object and the
 * writable path outlive a test, so the fixture resets both around each one.
 */
#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "tests/support/TestEnv.h"

using eng::UserDefault;

namespace {

// Settings in a fresh writable directory.
class PlatformSettings : public ::testing::Test {
protected:
    // The path is set before the reload, so the first access reads the new empty directory and not
    // values cached by an earlier test.
    void SetUp() override {
        eng::FileUtils::setWritablePath(dir.path());
        settings()->reload();
    }
    void TearDown() override {
        settings()->reload();
        eng::FileUtils::setWritablePath("");
    }
    static UserDefault* settings() { return UserDefault::getInstance(); }
    testenv::TempDir dir;
};

}  // namespace

TEST_F(PlatformSettings, ValuesSurviveFlushAndReload) {
    EXPECT_TRUE(settings()->getBoolForKey("Settings-PrecisionCursor", true));
    EXPECT_EQ(7, settings()->getIntegerForKey("n", 7));
    settings()->setBoolForKey("CursorTipWasShown", true);
    settings()->setBoolForKey("Settings-ShowErrors", false);
    // The smallest 32-bit int is written as a subtraction because 2147483648 does not fit an int
    // before the minus applies.
    settings()->setIntegerForKey("n", -2147483647 - 1);
    settings()->setFloatForKey("f", 0.1f);
    // Quotes, angle brackets and the ampersand need escaping in XML; the last four bytes are one
    // UTF-8 character outside the 16-bit range.
    settings()->setStringForKey("s", "a \"quoted\" <text> & \xF0\x9F\x98\x80");
    settings()->setStringForKey("gone", "x");
    settings()->removeKey("gone");
    ASSERT_TRUE(settings()->flush());
    EXPECT_EQ(dir.file("UserDefault.xml"), UserDefault::filePath());

    settings()->setIntegerForKey("unflushed", 1);
    settings()->reload();
    EXPECT_FALSE(settings()->hasKey("unflushed"));
    EXPECT_FALSE(settings()->hasKey("gone"));
    EXPECT_TRUE(settings()->getBoolForKey("CursorTipWasShown", false));
    EXPECT_FALSE(settings()->getBoolForKey("Settings-ShowErrors", true));
    EXPECT_EQ(-2147483647 - 1, settings()->getIntegerForKey("n", 0));
    // An exact match, so the text form must carry enough digits to give back the same float.
    EXPECT_EQ(0.1f, settings()->getFloatForKey("f", 0));
    EXPECT_EQ("a \"quoted\" <text> & \xF0\x9F\x98\x80", settings()->getStringForKey("s"));
    // A value read as a type it cannot be gives the default.
    EXPECT_EQ(5, settings()->getIntegerForKey("s", 5));
    EXPECT_TRUE(settings()->getBoolForKey("s", true));
}

TEST_F(PlatformSettings, CorruptFileReadsAsEmptyWithAWarning) {
    const char* bad[] = {
        "<?xml version=\"1.0\"?>\n<UserDefault>\n\t<entry key=\"a\" value=\"tr",  // truncated
        "\x01\x02 not xml at all",
        "<other><entry key=\"a\" value=\"true\" /></other>",  // wrong root
    };
    for (const char* contents : bad) {
        testenv::writeFile(dir.file("UserDefault.xml"), contents);
        // reload() does not read yet. The file is parsed at the first get, which is why the
        // capture created after it still sees the one warning.
        settings()->reload();
        eng::LogCapture log;
        EXPECT_FALSE(settings()->getBoolForKey("a", false)) << contents;
        ASSERT_EQ(1u, log.entries().size()) << contents;
        EXPECT_EQ(eng::LogPriority::Warning, log.entries()[0].priority);
        // Writing over the bad file gives a good one.
        settings()->setBoolForKey("a", true);
        ASSERT_TRUE(settings()->flush());
        settings()->reload();
        EXPECT_TRUE(settings()->getBoolForKey("a", false));
    }
}

// Memory running out while the settings file is built: the flush fails and
// the file on disk stays the last whole one.
TEST_F(PlatformSettings, AFileBuiltWhileMemoryRanOutNeverReplacesTheLastOne) {
    for (int i = 0; i < 500; ++i) settings()->setIntegerForKey("key" + std::to_string(i), i);
    ASSERT_TRUE(settings()->flush());
    const std::string path = dir.file("UserDefault.xml");
    ASSERT_TRUE(eng::FileUtils::exists(path));
    size_t failing = testenv::expectFileWholeOrUntouchedWhenXmlMemoryRunsOut(path, [&] {
        settings()->setIntegerForKey("key0", 9999);
        const bool flushed = bool(settings()->flush());
        // The result and the file must agree: success with the old value on disk fails the check,
        // and so does failure with the new one.
        EXPECT_EQ(flushed, testenv::readFile(path).find("\"9999\"") != std::string::npos);
        // Puts the starting value back in memory, so the next run has a change to write.
        settings()->setIntegerForKey("key0", 0);
    });
    // At least one run must have hit the memory limit, or nothing was tested.
    EXPECT_GT(failing, 0u);
}

TEST_F(PlatformSettings, ChangedWritablePathReadsThatDirectory) {
    settings()->setIntegerForKey("k", 1);
    ASSERT_TRUE(settings()->flush());
    testenv::TempDir other;
    eng::FileUtils::setWritablePath(other.path());
    // No reload() is called here: the changed path alone makes the store drop its values and look
    // in the other directory.
    EXPECT_FALSE(settings()->hasKey("k"));
    eng::FileUtils::setWritablePath(dir.path());
    EXPECT_EQ(1, settings()->getIntegerForKey("k"));
}

TEST_F(PlatformSettings, FlushIntoAMissingDirectoryFailsAndLogs) {
    eng::FileUtils::setWritablePath(dir.file("no/such/dir"));
    settings()->setBoolForKey("k", true);
    eng::LogCapture log;
    EXPECT_FALSE(settings()->flush().ok);
    EXPECT_EQ(1u, log.entries().size());
    EXPECT_TRUE(settings()->getBoolForKey("k"));  // still in memory
}
