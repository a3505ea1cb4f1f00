// Colours: three bytes, four bytes, four floats from 0 to 1.
#pragma once

#include <cstdint>

namespace eng {

struct Color3B {
    uint8_t r = 0, g = 0, b = 0;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}
    // From 0xRRGGBB.
    static constexpr Color3B fromRGB(uint32_t rgb) {
        // Each cast keeps the low eight bits, so bits above 23 are dropped: 0x12FF8040 gives 255,
        // 128, 64.
        return Color3B(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
    }
    constexpr uint32_t toRGB() const { return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b; }
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }
};

struct Color4B {
    // The default is fully transparent black, since alpha starts at 0 too.
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr Color4B(const Color3B& c, uint8_t alpha) : r(c.r), g(c.g), b(c.b), a(alpha) {}
    // From a word with red in the top byte and alpha in the bottom (0xRRGGBBAA).
    static constexpr Color4B fromRGBA(uint32_t rgba) {
        // 0xFF804020 gives red 255, green 128, blue 64, alpha 32. A word without alpha, such as
        // 0xFF8040, would land one channel late: red 0, green 255, blue 128, alpha 64.
        return Color4B(uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba));
    }
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4B& o) const { return !(*this == o); }
};

struct Color4F {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr Color4F() = default;
    constexpr Color4F(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
    // Dividing by 255 maps 0 to 0 and 255 to exactly 1; 128 becomes about 0.502.
    constexpr explicit Color4F(const Color4B& c)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    // `alpha` is already on the 0 to 1 scale and is stored as given, unlike the byte channels.
    constexpr explicit Color4F(const Color3B& c, float alpha = 1.0f)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(alpha) {}
    // The comparison is exact, with no tolerance: colours converted from the same bytes match, but
    // values reached by different arithmetic may not.
    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4F& o) const { return !(*this == o); }
};

namespace colors {
constexpr Color3B white3B(255, 255, 255);
constexpr Color3B black3B(0, 0, 0);
}  // namespace colors

}  // namespace eng
