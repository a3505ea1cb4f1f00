// The host entry of the colour symbols: the glyph of a palette colour as
// coverage bytes, for the host's palette; no puzzle needed.
#include <gtest/gtest.h>

#include "mosaro/app/QVMosHostEntries.h"

TEST(ColorSymbolEntry, GlyphsForColourIdsAndNothingOutside) {
    const std::vector<uint8_t> disc = qvhost::nativeGetColorSymbol(1, 16);
    ASSERT_EQ(disc.size(), 256u);
    EXPECT_EQ(disc[8 * 16 + 8], 255);  // the centre is inked
    EXPECT_EQ(disc[0], 0);             // the corner is clear
    EXPECT_NE(qvhost::nativeGetColorSymbol(2, 16), disc);
    EXPECT_EQ(qvhost::nativeGetColorSymbol(255, 256).size(), 256u * 256u);
    for (auto [id, side] : {std::pair{0, 16}, {256, 16}, {-1, 16}, {1, 0}, {1, 257}})
        EXPECT_TRUE(qvhost::nativeGetColorSymbol(id, side).empty()) << id << " " << side;
}
