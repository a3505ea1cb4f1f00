/*
 * Checks how a puzzle id and the host's family name are turned into a data directory under the
 * writable path. The fixture sets a fixed path and supplies the family name through an in-process
 * host, and an empty result means the id or family was refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/Log.h"
#include "generic/app/QVAppUtils.h"

namespace {

struct DataDirTest : ::testing::Test {
    eng::InProcessHost host;
    void SetUp() override {
        eng::setHostBridge(&host);
        QVAppUtils::resetCachedFacts();
        eng::FileUtils::setWritablePath("/data/w");
    }
    void TearDown() override {
        eng::setHostBridge(nullptr);
        QVAppUtils::resetCachedFacts();
        eng::FileUtils::setWritablePath("");
    }
    void family(const std::string& name) {
        host.registerMethod(QVAppUtils::HOST_CLASS, "getFamilyName", "()Ljava/lang/String;",
                            [name](const eng::HostArgs&) { return eng::HostValue::ofString(name); });
    }
    std::string dir(const std::string& id) {
        const std::string dir = QVAppUtils::getDataDir(id);
        // Gives a refusal a visible form in failure messages.
        return dir.empty() ? "(none)" : dir;
    }
};

TEST_F(DataDirTest, PlainIdsMapIntoTheFamilyDirectory) {
    family("mosaro");
    // The group directory is the id without its last two characters: ABC0117 gives ABC01. A
    // one-character id is its own group, and a two-character id leaves the group empty, hence the
    // double slash.
    EXPECT_EQ(dir("ABC0117"), "/data/w/mosaro/puzzles/ABC01/ABC0117");
    EXPECT_EQ(dir("A"), "/data/w/mosaro/puzzles/A/A");
    EXPECT_EQ(dir("AB"), "/data/w/mosaro/puzzles//AB");
}

TEST_F(DataDirTest, IdsAndFamiliesThatCouldLeaveTheDirectoryAreRefused) {
    family("mosaro");
    eng::LogCapture log;
    for (const std::string& id : std::vector<std::string>{"", "..", "../etc", "a/b", "ab\\cd", "a b", "x\n", std::string(101, 'a')})
        EXPECT_EQ(dir(id), "(none)") << id;
    EXPECT_EQ(log.entries().size(), 8u);
    EXPECT_EQ(log.entries()[0].priority, eng::LogPriority::Error);
    // 100 characters is the longest id accepted: a group of 98, a slash and the id itself.
    EXPECT_EQ(dir(std::string(100, 'a')).size(), std::string("/data/w/mosaro/puzzles/").size() + 98 + 1 + 100);

    // The family name is cached, so without this reset the new one would not be read.
    QVAppUtils::resetCachedFacts();
    family("../up");
    EXPECT_EQ(dir("ABC0117"), "(none)");
    QVAppUtils::resetCachedFacts();
    host.clear();  // no family name at all
    EXPECT_EQ(dir("ABC0117"), "(none)");
}

}  // namespace
