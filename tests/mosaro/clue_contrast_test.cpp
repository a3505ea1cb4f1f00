// Every clue number reads against its cell: at least 3:1 for every palette
// colour of the bundled puzzles, checked off or not, and a checked-off clue
// keeps its look (white cell, number in the clue's colour) wherever that
// colour reads on white as it is.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <set>

#include "generic/gui/QVGenGuiUtils.h"
#include "mosaro/gui/board/QVMosGuiBoard.h"
#include "tests/support/TestEnv.h"

namespace {

std::set<uint32_t> bundledPaletteColours() {
    namespace fs = std::filesystem;
    std::set<uint32_t> colours;
    for (auto& e : fs::directory_iterator(fs::path(testenv::sourceDir()) / "puzzles")) {
        if (e.path().extension() != ".xml") continue;
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_file(e.path().c_str())) << e.path();
        for (const pugi::xpath_node& c : doc.select_nodes("/puzzle/data/palette/color"))
            colours.insert(static_cast<uint32_t>(std::stoul(c.node().attribute("rgb").value(), nullptr, 16)));
    }
    return colours;
}

TEST(ClueContrast, EveryBundledPaletteColourReadsCheckedOffOrNot) {
    const std::set<uint32_t> colours = bundledPaletteColours();
    ASSERT_GE(colours.size(), 10u);
    int darkened = 0;
    for (uint32_t rgb : colours) {
        SCOPED_TRACE(testing::Message() << std::hex << rgb);
        const eng::Color3B clue = eng::Color3B::fromRGB(rgb);
        for (bool checked : {false, true}) {
            eng::Color3B back, number;
            QVMosGuiBoard::clueColours(clue, checked, back, number);
            EXPECT_GE(QVGenGuiUtils::contrastRatio(number.toRGB(), back.toRGB()), QVMosGuiBoard::kMinClueContrast)
                << (checked ? "checked off" : "not checked off");
            if (!checked) {
                EXPECT_EQ(back.toRGB(), rgb);
                continue;
            }
            EXPECT_EQ(back.toRGB(), 0xFFFFFFu);
            if (QVGenGuiUtils::contrastRatio(rgb, 0xFFFFFF) >= QVMosGuiBoard::kMinClueContrast) {
                EXPECT_EQ(number.toRGB(), rgb) << "a colour that reads keeps its look";
            } else {
                ++darkened;
                // The same hue, darker: no channel grows.
                EXPECT_LE(number.r, clue.r);
                EXPECT_LE(number.g, clue.g);
                EXPECT_LE(number.b, clue.b);
            }
        }
    }
    EXPECT_GE(darkened, 1) << "the bundled palettes hold light colours (the sailboat's yellow)";
}

TEST(ClueContrast, RatioAndReadableColourAtTheEnds) {
    EXPECT_NEAR(QVGenGuiUtils::contrastRatio(0x000000, 0xFFFFFF), 21.0, 1e-9);
    EXPECT_NEAR(QVGenGuiUtils::contrastRatio(0x123456, 0x123456), 1.0, 1e-9);
    EXPECT_EQ(QVGenGuiUtils::contrastRatio(0xF5C400, 0xFFFFFF), QVGenGuiUtils::contrastRatio(0xFFFFFF, 0xF5C400));
    // White on white darkens to a grey; black on black lightens; both just reach the ratio.
    for (uint32_t c : {0xFFFFFFu, 0x000000u}) {
        uint32_t r = QVGenGuiUtils::readableOn(c, c, 3.0);
        EXPECT_GE(QVGenGuiUtils::contrastRatio(r, c), 3.0);
        EXPECT_LT(QVGenGuiUtils::contrastRatio(r, c), 3.1);
    }
}

}  // namespace
