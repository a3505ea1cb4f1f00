// The driver as a host: its window size, screenshots of what the shell
// draws, stored settings, and the size option's checks.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "tests/support/TestEnv.h"

namespace {

// Returns null when the file cannot be read as a PNG. adoptRef takes over the reference from new,
// so the image is freed on that path too.
eng::RefPtr<eng::Image> readPng(const std::string& path) {
    eng::RefPtr<eng::Image> img = eng::adoptRef(new eng::Image());
    if (!img->initWithPngFile(path)) return nullptr;
    return img;
}

TEST(ShellDriver, ScreenshotsFollowTheWindowAndSettingsAreStored) {
    testenv::TempDir root;
    std::string shot = root.file("shot.png"), turned = root.file("turned.png");
    // The settings come before the puzzle is opened, and each screenshot follows at least one
    // drawn frame. The rotation swaps to a landscape size between the two pictures.
    testenv::writeFile(root.file("s.mos"), "install puzzles/MOSA0002.xml\n"
                                           "setting RulersState 2\n"
                                           "setting Theme dark\n"
                                           "open MOSA0002\n"
                                           "frame\n"
                                           "screenshot " + shot + "\n"
                                           "rotate 300 200\n"
                                           "frame 2\n"
                                           "screenshot " + turned + "\n");
    std::string out;
    ASSERT_EQ(0, testenv::runDriver("--data-root '" + root.path() + "' --size 200 300 --script '" + root.file("s.mos") + "'",
                           &out))
        << out;
    EXPECT_NE(std::string::npos, out.find("screenshot " + shot)) << out;
    eng::RefPtr<eng::Image> a = readPng(shot), b = readPng(turned);
    ASSERT_TRUE(a && b) << out;
    EXPECT_EQ(200, a->getWidth());
    EXPECT_EQ(300, a->getHeight());
    EXPECT_EQ(300, b->getWidth());
    EXPECT_EQ(200, b->getHeight());
    // The board scene's backdrop, in the family mid colour, fills the window.
    EXPECT_EQ(eng::Color4B(218, 228, 229, 255), a->pixelAt(5, 5));
    // The point lies 5 pixels in from the corner opposite to the one read above, 300 - 5 and 200 -
    // 5, so the backdrop must cover the new shape and not just the old 200 wide area.
    EXPECT_EQ(eng::Color4B(218, 228, 229, 255), b->pixelAt(295, 195));
    // Read after the driver has exited, so the values must have reached the disk.
    std::string settings = testenv::readFile(root.file("UserDefault.xml"));
    EXPECT_NE(std::string::npos, settings.find("key=\"RulersState\" value=\"2\"")) << settings;
    EXPECT_NE(std::string::npos, settings.find("key=\"Theme\" value=\"dark\"")) << settings;
}

TEST(ShellDriver, SizeOptionIsChecked) {
    testenv::TempDir root;
    // A zero side, a missing height, a height that is not a number and a width that is too large
    // each end the run with code 2.
    for (const char* size : {"--size 0 300", "--size 200", "--size 200 x", "--size 9000 10"}) {
        std::string out;
        // The redirection belongs to the shell, so "--size 200" really ends without a height.
        // Standard input is at its end from the start, which leaves the driver no commands to
        // read.
        EXPECT_EQ(2, testenv::runDriver("--data-root '" + root.path() + "' " + size + " < /dev/null", &out)) << size;
        EXPECT_NE(std::string::npos, out.find("--size")) << out;
    }
}

TEST(ShellDriver, ScreenshotThatCannotBeWrittenIsReportedNotFatal) {
    testenv::TempDir root;
    // The query after the failing screenshot shows that the script goes on: its "= false" is the
    // answer for a puzzle nothing has been painted in.
    testenv::writeFile(root.file("s.mos"), "install puzzles/MOSA0001.xml\nopen MOSA0001\n"
                                           "screenshot " + root.file("no/such/dir/x.png") + "\nquery HasUndo\n");
    std::string out;
    EXPECT_EQ(0, testenv::runDriver("--data-root '" + root.path() + "' --size 64 64 --script '" + root.file("s.mos") + "'",
                           &out));
    EXPECT_NE(std::string::npos, out.find("screenshot failed")) << out;
    EXPECT_NE(std::string::npos, out.find("= false")) << out;
}

}  // namespace
