// make_catalogue: turns colour pictures of the Noto Color Emoji font (Debian
// package fonts-noto-color-emoji, SIL Open Font License 1.1) into the
// bundled puzzles of puzzles/catalogue/. Run by hand (`make catalogue`); its
// output is committed.
//
//   build/make_catalogue [--font FILE] [--out DIR] [--sheet FILE.png] [--readme FILE] [--jobs N]
//
// For each picture of the table below: the glyph's colour bitmap (FreeType,
// FT_LOAD_COLOR) is cropped to what it paints, its pixels are reduced to K
// colours (k-means, then colours closer than kMinDistance to each other or to
// the white background are merged or pushed apart), and the picture is
// scaled to a grid of 10 to 40 cells a side, each cell taking the colour most
// of its painted pixels have (the background when less than half, or in a
// second try a third, of its pixels are painted). Every size and colour count
// of a short list is tried and graded (mosaro/solver/Grade.h); only fair ones
// (one solution, the grade reached within the tool's limits, so a re-grade
// with the default limits agrees) are kept. One variant per picture is then chosen so that the five grades
// are evenly filled, and the chosen puzzles are written as MOSC0001.xml ...
// ordered by grade and size, with a contact sheet of their pictures and the
// table of puzzles/README.md between its marker lines.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "mosaro/solver/Grade.h"
#include "tools/mosaro/PuzzleFiles.h"

namespace {

using namespace mosaro_solver;

const char* const kDefaultFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
// As 0xRRGGBB. It is entry 0 of each Variant's palette, so a grid cell of 0 means background.
constexpr uint32_t kBackground = 0xFFFFFF;
// Least distance (redmean, 0 .. about 765) between two palette colours, and
// between a colour and the background.
constexpr double kMinDistance = 110;
// Most puzzles of one grade, black-and-white ones included, so five grades give at most 70. A
// grade with too few fair variants stays short.
constexpr int kPerGrade = 14;
// Most black-and-white puzzles in total, not per grade.
constexpr int kMonoWanted = 8;

// One row of the table below. The bitmaps and variants in main() run parallel to the rows, by
// index. The order of rows matters too: choose() walks from the top and stops once a grade is
// full, so a row moved up can displace a later picture.
struct Picture {
    uint32_t codepoint;
    const char* name;  // the character's Unicode name, shortened where it is long
    bool mono;         // its outline alone is recognisable: also tried in black and white
};

// Pictures with clear shapes and few large areas of colour.
const Picture kPictures[] = {
    {0x1F34E, "Red apple", true},       {0x1F34F, "Green apple", false},   {0x1F350, "Pear", true},
    {0x1F34A, "Tangerine", false},      {0x1F34B, "Lemon", false},         {0x1F34C, "Banana", true},
    {0x1F349, "Watermelon", false},     {0x1F347, "Grapes", false},        {0x1F353, "Strawberry", false},
    {0x1F352, "Cherries", true},        {0x1F351, "Peach", false},         {0x1F34D, "Pineapple", false},
    {0x1F345, "Tomato", false},         {0x1F346, "Aubergine", false},     {0x1F955, "Carrot", true},
    {0x1F33D, "Ear of maize", false},   {0x1F344, "Mushroom", true},       {0x1F951, "Avocado", false},
    {0x1F336, "Hot pepper", false},     {0x1F9C0, "Cheese wedge", false},  {0x1F354, "Hamburger", false},
    {0x1F355, "Slice of pizza", false}, {0x1F369, "Doughnut", false},      {0x1F36A, "Cookie", false},
    {0x1F382, "Birthday cake", false},  {0x1F36D, "Lollipop", true},       {0x1F366, "Soft ice cream", false},
    {0x1F95A, "Egg", false},            {0x2615, "Hot beverage", false},   {0x1F37A, "Beer mug", false},
    {0x1F378, "Cocktail glass", true},  {0x1F431, "Cat face", false},      {0x1F436, "Dog face", false},
    {0x1F42D, "Mouse face", false},     {0x1F430, "Rabbit face", false},   {0x1F98A, "Fox face", false},
    {0x1F43B, "Bear face", false},      {0x1F43C, "Panda face", false},    {0x1F428, "Koala", false},
    {0x1F42F, "Tiger face", false},     {0x1F437, "Pig face", false},      {0x1F438, "Frog face", false},
    {0x1F435, "Monkey face", false},    {0x1F427, "Penguin", false},       {0x1F424, "Baby chick", false},
    {0x1F989, "Owl", false},            {0x1F40C, "Snail", false},         {0x1F98B, "Butterfly", false},
    {0x1F41D, "Honeybee", false},       {0x1F41E, "Lady beetle", false},   {0x1F422, "Turtle", false},
    {0x1F419, "Octopus", false},        {0x1F980, "Crab", false},          {0x1F420, "Tropical fish", false},
    {0x1F421, "Blowfish", false},       {0x1F42C, "Dolphin", true},        {0x1F433, "Spouting whale", false},
    {0x1F418, "Elephant", true},        {0x1F984, "Unicorn face", false},  {0x1F33B, "Sunflower", false},
    {0x1F337, "Tulip", false},          {0x1F339, "Rose", false},          {0x1F338, "Cherry blossom", false},
    {0x1F335, "Cactus", true},          {0x1F334, "Palm tree", true},      {0x1F332, "Evergreen tree", true},
    {0x1F340, "Four leaf clover", true}, {0x1F341, "Maple leaf", true},    {0x1F31E, "Sun with face", false},
    {0x1F319, "Crescent moon", true},   {0x2B50, "Star", true},            {0x26C4, "Snowman", false},
    {0x1F308, "Rainbow", false},        {0x26A1, "High voltage", true},    {0x1F525, "Fire", false},
    {0x1F4A7, "Droplet", true},         {0x2601, "Cloud", true},           {0x1F30B, "Volcano", false},
    {0x1F680, "Rocket", false},         {0x1F697, "Automobile", false},    {0x1F695, "Taxi", false},
    {0x1F68C, "Bus", false},            {0x2708, "Airplane", true},        {0x1F681, "Helicopter", false},
    {0x26F5, "Sailboat", true},         {0x1F6B2, "Bicycle", false},       {0x1F3E0, "House", false},
    {0x1F3F0, "Castle", false},         {0x26FA, "Tent", false},           {0x1F3B8, "Guitar", true},
    {0x1F941, "Drum", false},           {0x1F3B2, "Game die", false},      {0x26BD, "Soccer ball", false},
    {0x1F3C0, "Basketball", false},     {0x1F3AF, "Direct hit", false},    {0x1F381, "Wrapped present", false},
    {0x1F388, "Balloon", true},         {0x1F380, "Ribbon", false},        {0x1F451, "Crown", false},
    {0x1F48E, "Gem stone", false},      {0x1F514, "Bell", true},           {0x1F4A1, "Light bulb", false},
    {0x1F511, "Key", true},             {0x1F512, "Lock", false},          {0x2602, "Umbrella", true},
    {0x1F453, "Eyeglasses", false},     {0x1F455, "T-shirt", true},        {0x1F3A9, "Top hat", true},
    {0x1F4D6, "Open book", false},      {0x270F, "Pencil", false},         {0x23F0, "Alarm clock", false},
    {0x231B, "Hourglass", true},        {0x1F9F2, "Magnet", false},        {0x1F528, "Hammer", false},
    {0x2693, "Anchor", true},           {0x1F6A6, "Traffic light", false}, {0x1F4F7, "Camera", false},
    {0x1F4FA, "Television", false},     {0x1F4BE, "Floppy disk", false},   {0x1F50B, "Battery", false},
    {0x2764, "Heart", true},            {0x1F49A, "Green heart", false},   {0x1F494, "Broken heart", false},
    {0x262F, "Yin yang", true},         {0x267B, "Recycling symbol", true}, {0x1F3C1, "Chequered flag", true},
    {0x1F600, "Grinning face", false},  {0x1F60E, "Smiling face with sunglasses", false},
    {0x1F47B, "Ghost", true},           {0x1F47D, "Alien", false},         {0x1F916, "Robot face", false},
    {0x1F480, "Skull", false},          {0x1F383, "Jack-o-lantern", false}, {0x1F47E, "Alien monster", true},
    {0x1F40D, "Snake", true},
    {0x1F41F, "Fish", true},
    {0x1F988, "Shark", true},
    {0x1F40A, "Crocodile", false},
    {0x1F992, "Giraffe face", false},
    {0x1F993, "Zebra face", false},
    {0x1F40E, "Horse", true},
    {0x1F42A, "Dromedary camel", true},
    {0x1F577, "Spider", true},
    {0x1F414, "Chicken", false},
    {0x1F426, "Bird", false},
    {0x1F986, "Duck", false},
    {0x1F991, "Squid", false},
    {0x1F42E, "Cow face", false},
    {0x1F981, "Lion face", false},
    {0x1F98E, "Lizard", true},
    {0x1F994, "Hedgehog", false},
    {0x1F987, "Bat", true},
    {0x1F985, "Eagle", false},
    {0x1F99C, "Parrot", false},
    {0x1F9A9, "Flamingo", true},
    {0x1F40B, "Whale", true},
    {0x1F41A, "Spiral shell", false},
    {0x1F990, "Shrimp", false},
    {0x1F99E, "Lobster", false},
    {0x1F33A, "Hibiscus", false},
    {0x1F333, "Deciduous tree", true},
    {0x1F342, "Fallen leaf", false},
    {0x1F331, "Seedling", true},
    {0x1F330, "Chestnut", false},
    {0x1F965, "Coconut", false},
    {0x1F966, "Broccoli", false},
    {0x1F952, "Cucumber", false},
    {0x1F954, "Potato", false},
    {0x1F9C5, "Onion", false},
    {0x1F950, "Croissant", false},
    {0x1F968, "Pretzel", true},
    {0x1F32E, "Taco", false},
    {0x1F35F, "French fries", false},
    {0x1F37F, "Popcorn", false},
    {0x1F9C1, "Cupcake", false},
    {0x1F36B, "Chocolate bar", false},
    {0x1F368, "Ice cream", false},
    {0x1F95B, "Glass of milk", false},
    {0x1F37C, "Baby bottle", false},
    {0x1F377, "Wine glass", true},
    {0x1F379, "Tropical drink", false},
    {0x1F3BA, "Trumpet", false},
    {0x1F3BB, "Violin", false},
    {0x1F3A8, "Artist palette", false},
    {0x1F3AE, "Video game", false},
    {0x1F9E9, "Jigsaw puzzle piece", true},
    {0x1F3B3, "Bowling", false},
    {0x1F3D0, "Volleyball", false},
    {0x26BE, "Baseball", false},
    {0x1F94A, "Boxing glove", false},
    {0x1F6F9, "Skateboard", false},
    {0x1F682, "Steam locomotive", false},
    {0x1F69C, "Tractor", false},
    {0x1F692, "Fire engine", false},
    {0x1F691, "Ambulance", false},
    {0x1F6A2, "Ship", false},
    {0x1F6F8, "Flying saucer", false},
    {0x1F6A8, "Police car light", false},
    {0x1F3E1, "House with garden", false},
    {0x1F3ED, "Factory", false},
    {0x26EA, "Church", false},
    {0x1F5FC, "Tokyo tower", true},
    {0x1F5FD, "Statue of Liberty", true},
    {0x1F3A1, "Ferris wheel", false},
    {0x1F4EE, "Postbox", false},
    {0x1F4E6, "Package", false},
    {0x1F4DA, "Books", false},
    {0x1F4CC, "Pushpin", true},
    {0x2702, "Scissors", true},
    {0x1F58D, "Crayon", false},
    {0x1F4BC, "Briefcase", false},
    {0x1F392, "School satchel", false},
    {0x1F45F, "Running shoe", false},
    {0x1F460, "High-heeled shoe", true},
    {0x1F462, "Boot", true},
    {0x1F457, "Dress", true},
    {0x1F456, "Jeans", false},
    {0x1F9E6, "Socks", false},
    {0x1F9E3, "Scarf", false},
    {0x1F48D, "Ring", false},
    {0x1F45C, "Handbag", false},
    {0x1F9F8, "Teddy bear", false},
    {0x1F52D, "Telescope", false},
    {0x1F52C, "Microscope", false},
    {0x1F4A3, "Bomb", true},
    {0x1F6AA, "Door", false},
    {0x1F6C1, "Bathtub", false},
    {0x1F9F9, "Broom", false},
    {0x1F9FA, "Basket", false},
    {0x1F9EF, "Fire extinguisher", false},
    {0x1F6D2, "Shopping trolley", false},
    {0x1F3FA, "Amphora", true},
    {0x1F5FF, "Moai", true},
    {0x1F3AA, "Circus tent", false},
    {0x1F9ED, "Compass", false},
    {0x1F30D, "Globe showing Europe and Africa", false},
    {0x1F6F6, "Canoe", false},
    {0x1FA81, "Kite", true},
    {0x1FA80, "Yo-yo", false},
};

// The glyph's pixels, straight alpha, cropped to what it paints.
struct Bitmap {
    // A width of 0 marks a picture with no usable glyph; main() skips those.
    int width = 0, height = 0;
    // 0xRRGGBB row by row, so pixel (x, y) is at y * width + x, here and in alpha.
    std::vector<uint32_t> rgb;
    std::vector<uint8_t> alpha;
};

// Each failing return comes before `out` is touched, so a missing glyph leaves the caller's Bitmap
// at width 0. Glyph index 0 means the font lacks the character, and a nonzero result of
// FT_Load_Glyph is an error. The face must already have a bitmap size selected.
bool render(FT_Face face, uint32_t codepoint, Bitmap& out) {
    const FT_UInt index = FT_Get_Char_Index(face, codepoint);
    if (!index || FT_Load_Glyph(face, index, FT_LOAD_COLOR)) return false;
    // This refers to the face's one glyph slot, which the next load overwrites, so the pixels are
    // copied into `out`.
    const FT_Bitmap& b = face->glyph->bitmap;
    if (b.pixel_mode != FT_PIXEL_MODE_BGRA || b.width == 0 || b.rows == 0) return false;
    // The box starts inside out, its minimum at the far edge and its maximum at -1. The first
    // pixel of at least half opacity sets all four sides, and x1 still at -1 afterwards means
    // there was none.
    int x0 = int(b.width), y0 = int(b.rows), x1 = -1, y1 = -1;
    for (int y = 0; y < int(b.rows); ++y)
        for (int x = 0; x < int(b.width); ++x)
            if (b.buffer[size_t(y) * b.pitch + size_t(x) * 4 + 3] >= 128) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) return false;
    out.width = x1 - x0 + 1;
    out.height = y1 - y0 + 1;
    out.rgb.assign(size_t(out.width) * out.height, 0);
    out.alpha.assign(out.rgb.size(), 0);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // Rows are b.pitch bytes apart, which need not equal the width times 4. The four bytes
            // of a pixel are blue, green, red, alpha.
            const unsigned char* p = &b.buffer[size_t(y + y0) * b.pitch + size_t(x + x0) * 4];
            const int a = p[3];
            // FreeType's colour bitmaps are premultiplied by alpha, so an edge pixel would look
            // too dark. Dividing restores the colour: a channel of 64 at alpha 128 becomes 64 *
            // 255 / 128 = 127. Alpha 0 has no colour to restore and must not be divided by.
            auto straight = [a](int c) { return a ? std::min(255, c * 255 / a) : 0; };
            out.rgb[size_t(y) * out.width + x] = uint32_t(straight(p[2]) << 16 | straight(p[1]) << 8 | straight(p[0]));
            out.alpha[size_t(y) * out.width + x] = uint8_t(a);
        }
    return true;
}

int red(uint32_t c) { return int(c >> 16 & 255); }
int green(uint32_t c) { return int(c >> 8 & 255); }
int blue(uint32_t c) { return int(c & 255); }
uint32_t rgbOf(double r, double g, double b) {
    // Clamping comes before the shift, so a value outside 0..255 cannot spill into the next
    // channel. The darkening in reduceColours() does produce negative values.
    auto clamp = [](double v) { return uint32_t(std::lround(std::min(255.0, std::max(0.0, v)))); };
    return clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}

// The "redmean" distance: Euclidean with weights that follow the eye's
// sensitivity, well enough to tell which colours a player can tell apart.
double distance(uint32_t a, uint32_t b) {
    // The mean red shifts weight between red and blue, while green keeps 4. For two greys the
    // weights add up to about 9, so the distance is about 3 times their difference in level, and
    // kMinDistance asks for 37 levels.
    const double rm = (red(a) + red(b)) / 2.0;
    const double dr = red(a) - red(b), dg = green(a) - green(b), db = blue(a) - blue(b);
    return std::sqrt((2 + rm / 256) * dr * dr + 4 * dg * dg + (2 + (255 - rm) / 256) * db * db);
}

// Up to k colours for the opaque pixels: k-means from farthest-point seeds,
// then merging of colours closer than kMinDistance and pushing of colours
// too near the background away from it (darker).
std::vector<uint32_t> reduceColours(const Bitmap& bm, int k) {
    // Half opacity is the limit here as in render() and gridOf(), so the pixels that shape the
    // palette are the ones that later vote with it. Faint edge pixels would add colours of their
    // own.
    std::vector<uint32_t> px;
    for (size_t i = 0; i < bm.rgb.size(); ++i)
        if (bm.alpha[i] >= 128) px.push_back(bm.rgb[i]);
    if (px.empty()) return {};
    // The first seed is the middle pixel of the list rather than a random one, so the same glyph
    // gives the same palette on each run.
    std::vector<uint32_t> centres{px[px.size() / 2]};
    while (int(centres.size()) < k) {
        // Each round looks for the pixel whose nearest centre is farthest away. That gives a small
        // but distinct patch, such as an eye, a centre of its own, where seeds spread by area
        // would miss it.
        double best = -1;
        uint32_t far = px[0];
        for (uint32_t p : px) {
            double d = 1e9;
            for (uint32_t c : centres) d = std::min(d, distance(p, c));
            if (d > best) best = d, far = p;
        }
        // The pixels all lie on a centre already, so another seed would be a duplicate. The
        // picture then has fewer than k colours.
        if (best < 1) break;
        centres.push_back(far);
    }
    std::vector<double> weight(centres.size());
    // A fixed number of rounds, with no test for convergence. The weights are cleared in each
    // round, so after the loop they hold the pixel counts of the last assignment, which the
    // merging below relies on.
    for (int iteration = 0; iteration < 12; ++iteration) {
        std::vector<double> sr(centres.size()), sg(centres.size()), sb(centres.size());
        std::fill(weight.begin(), weight.end(), 0);
        for (uint32_t p : px) {
            size_t best = 0;
            for (size_t c = 1; c < centres.size(); ++c)
                if (distance(p, centres[c]) < distance(p, centres[best])) best = c;
            sr[best] += red(p), sg[best] += green(p), sb[best] += blue(p), weight[best] += 1;
        }
        // A centre that no pixel chose keeps its colour, which avoids a division by zero. Its
        // weight of 0 keeps it out of the merging and the result.
        for (size_t c = 0; c < centres.size(); ++c)
            if (weight[c] > 0) centres[c] = rgbOf(sr[c] / weight[c], sg[c] / weight[c], sb[c] / weight[c]);
    }
    // Merge the closest pair while any two are too close (the lighter cluster
    // follows the heavier one), then drop what no pixel took.
    for (;;) {
        // Starting at the limit means only pairs closer than it can win, and `best` still at the
        // limit means none is left. Each merge sets one weight to 0, so the loop ends after at
        // most centres.size() - 1 merges.
        double best = kMinDistance;
        size_t a = 0, b = 0;
        for (size_t i = 0; i < centres.size(); ++i)
            for (size_t j = i + 1; j < centres.size(); ++j)
                if (weight[i] > 0 && weight[j] > 0 && distance(centres[i], centres[j]) < best)
                    best = distance(centres[i], centres[j]), a = i, b = j;
        if (best >= kMinDistance) break;
        // After the swap, `a` is the heavier one and keeps its colour unmixed. Weights of 900 and
        // 100 become 1000 and 0.
        if (weight[b] > weight[a]) std::swap(a, b);
        weight[a] += weight[b];
        weight[b] = 0;
    }
    // Weights are negated so that an ascending sort puts the colour with the most pixels first;
    // equal weights fall back to the colour value, which keeps the order repeatable.
    std::vector<std::pair<double, uint32_t>> kept;
    for (size_t c = 0; c < centres.size(); ++c)
        if (weight[c] > 0) kept.push_back({-weight[c], centres[c]});
    std::sort(kept.begin(), kept.end());
    std::vector<uint32_t> out;
    for (auto& [w, c] : kept) {
        // Darken along the line from white until far enough from it.
        uint32_t pushed = c;
        // Each channel's gap to white is widened by 8 and then multiplied by t. 0xF0F0F0 has a gap
        // of 15, so 23 at t = 1, and at t = 1.6 the gap is 37, which gives 0xDADADA, just far
        // enough. Without the 8, pure white would have a gap of 0 and never move. The bound on t
        // ends the loop in any case.
        for (double t = 1; distance(pushed, kBackground) < kMinDistance && t < 8; t += 0.05)
            pushed = rgbOf(255 - (255 - red(c) + 8) * t, 255 - (255 - green(c) + 8) * t, 255 - (255 - blue(c) + 8) * t);
        // Darkening can move a colour next to one already kept. The earlier one, with more pixels,
        // wins, so the result may hold fewer than k colours; variantsOf() checks for that.
        bool clash = false;
        for (uint32_t o : out) clash |= distance(o, pushed) < kMinDistance;
        if (!clash) out.push_back(pushed);
    }
    return out;
}

// The picture on a width x height grid, centred, each cell the colour most of
// its painted pixels have (palette ids from 1), or the background when less
// than `cover` of its pixels are painted.
std::vector<int> gridOf(const Bitmap& bm, const std::vector<uint32_t>& palette, int width, int height, double cover) {
    // Labels each pixel once with its nearest colour, before any cell is looked at. 0 stays for
    // pixels less than half opaque. The palette must not be empty, since entry 0 is read for the
    // first painted pixel.
    std::vector<int> label(bm.rgb.size(), 0);
    for (size_t i = 0; i < bm.rgb.size(); ++i) {
        if (bm.alpha[i] < 128) continue;
        size_t best = 0;
        for (size_t c = 1; c < palette.size(); ++c)
            if (distance(bm.rgb[i], palette[c]) < distance(bm.rgb[i], palette[best])) best = c;
        // The palette passed in lacks the background, so ids are shifted by one. They match
        // Variant::palette, where the background is put in front.
        label[i] = int(best) + 1;
    }
    // Pixels per cell, the same both ways so the picture keeps its shape.
    const double scale = std::max(double(bm.width) / width, double(bm.height) / height);
    // Margins in bitmap pixels that centre the picture; the axis that set the scale has none. A
    // 100 x 80 bitmap on a 10 x 10 grid has scale 10, ox 0 and oy 10, so the first row of cells
    // covers bitmap rows -10 to -1 and stays background.
    const double ox = (width * scale - bm.width) / 2, oy = (height * scale - bm.height) / 2;
    std::vector<int> grid(size_t(width) * height, 0);
    std::vector<double> votes(palette.size() + 1);
    for (int gy = 0; gy < height; ++gy)
        for (int gx = 0; gx < width; ++gx) {
            std::fill(votes.begin(), votes.end(), 0);
            double total = 0;
            // Rounding outwards counts a pixel that a cell covers in part as a whole one, so
            // neighbours may share it. With scale 6.4 and no margin, cell 0 reads pixels 0 to 6
            // and cell 1 reads 6 to 12. It also gives each cell at least one pixel when the scale
            // is below 1.
            const int sx0 = int(std::floor(gx * scale - ox)), sx1 = int(std::ceil((gx + 1) * scale - ox));
            const int sy0 = int(std::floor(gy * scale - oy)), sy1 = int(std::ceil((gy + 1) * scale - oy));
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx) {
                    // Counted before the bounds test, so positions outside the bitmap weigh as
                    // unpainted. Otherwise a cell that barely touches the picture would be judged
                    // by that sliver alone.
                    total += 1;
                    if (sx < 0 || sy < 0 || sx >= bm.width || sy >= bm.height) continue;
                    votes[size_t(label[size_t(sy) * bm.width + sx])] += 1;
                }
            // votes[0] holds the unpainted pixels and is left out of the sum. With 36 pixels and a
            // cover of 0.5, 17 painted ones leave the cell background and 18 colour it.
            double painted = 0;
            for (size_t c = 1; c < votes.size(); ++c) painted += votes[c];
            if (painted < cover * total) continue;
            // Starts at 1 because background has been ruled out. On a tie the lower id stays,
            // which is the colour with more pixels in the whole picture, as reduceColours() orders
            // them.
            size_t best = 1;
            for (size_t c = 2; c < votes.size(); ++c)
                if (votes[c] > votes[best]) best = c;
            grid[size_t(gy) * width + gx] = int(best);
        }
    return grid;
}

// One candidate puzzle for a picture. The size, palette and grid are filled first, compact() then
// settles the ids and the colour count, and the report comes last.
struct Variant {
    int width = 0, height = 0, colours = 0;  // colours besides the background
    bool mono = false;                        // black and white by design
    std::vector<uint32_t> palette;            // background first
    // Row by row, each cell an index into palette, with 0 for the background.
    std::vector<int> grid;
    GradeReport report;
};

// Drops palette entries no cell uses and numbers the rest from 1.
void compact(Variant& v) {
    // With a palette of white, A, B, C and no cell using B, `to` becomes 0, 1, 0, 2: cells of C
    // change from 3 to 2 and `colours` is 2. The background stays entry 0 even if no cell shows
    // it, so the meaning of 0 never changes.
    std::vector<int> used(v.palette.size(), 0), to(v.palette.size(), 0);
    for (int c : v.grid) used[size_t(c)] = 1;
    std::vector<uint32_t> palette{v.palette[0]};
    for (size_t c = 1; c < v.palette.size(); ++c)
        if (used[c]) to[c] = int(palette.size()), palette.push_back(v.palette[c]);
    for (int& c : v.grid) c = to[size_t(c)];
    v.palette = palette;
    v.colours = int(palette.size()) - 1;
}

// Limits of the tool's grading: smaller than the default, and a puzzle that
// reaches one is not kept, so the default grading gives the same grade.
GradeLimits toolLimits() {
    GradeLimits l;
    l.maxProbes = 60000;
    l.solver.maxNodes = 20000;
    return l;
}

// Tries 15 sizes with two cover limits for each colour count, so up to 150 grids, or 180 for a
// picture that is also tried in black and white. The bitmap must not be empty, since its height is
// a divisor. The result may be empty, and variants come out by colour count, then by rising size,
// an order that settles ties in choose().
std::vector<Variant> variantsOf(const Bitmap& bm, const Picture& pic) {
    std::vector<Variant> out;
    const int sides[] = {10, 12, 14, 15, 16, 18, 20, 22, 25, 28, 30, 32, 35, 38, 40};
    std::vector<int> ks{2, 3, 4, 5, 6};
    if (pic.mono) ks.insert(ks.begin(), 1);
    const GradeLimits limits = toolLimits();
    for (int k : ks) {
        std::vector<uint32_t> colours =
            k == 1 ? std::vector<uint32_t>{0x202020} : reduceColours(bm, k);
        if (colours.empty() || (k > 1 && int(colours.size()) < k)) continue;  // fewer colours: another k gives it
        for (int variant = 0; variant < 2 * int(sizeof sides / sizeof sides[0]); ++variant) {
            // Even numbers take the stricter cover and odd ones the looser: variant 7 is side 15
            // (entry 3) with cover 0.35.
            const int side = sides[variant / 2];
            const double cover = variant % 2 ? 0.35 : 0.5;
            Variant v;
            const double aspect = double(bm.width) / bm.height;
            // `side` is the longer side and the shorter follows the picture's shape, but not below
            // 10. At an aspect of 0.6, side 20 gives 12 x 20, while side 14 would give 8 and is
            // raised to 10 x 14. gridOf() fills such extra cells with margin, so nothing is
            // stretched.
            v.width = aspect >= 1 ? side : std::max(10, int(std::lround(side * aspect)));
            v.height = aspect >= 1 ? std::max(10, int(std::lround(side / aspect))) : side;
            std::vector<uint32_t> labels = colours;
            v.grid = gridOf(bm, labels, v.width, v.height, cover);
            if (k == 1)
                for (int& c : v.grid) c = c ? 1 : 0;
            v.palette = {kBackground};
            v.palette.insert(v.palette.end(), colours.begin(), colours.end());
            // A small colour can lose the vote in each cell and vanish from the grid. The ids must
            // be closed up before the puzzle is built, because the palette size is passed on as
            // its number of colours.
            compact(v);
            v.mono = k == 1;
            // A coloured variant needs two colours left and a black-and-white one needs one, which
            // also drops a blank grid.
            if (v.colours < std::min(k, 2)) continue;
            const Puzzle p = puzzleOfGrid(v.grid, v.width, v.height, int(v.palette.size()));
            if (!checkPuzzle(p).empty()) continue;
            v.report = gradePuzzle(p, limits);
            // Grade 0 has no place among the grades 1 to 5 that choose() fills. A count at the
            // limit means the grading may have been cut short, so its grade could differ under
            // larger limits.
            if (v.report.grade == 0 || v.report.probes >= limits.maxProbes) continue;
            out.push_back(std::move(v));
        }
    }
    return out;
}

// The pointer goes into the static table and stays valid; the variant is a copy, independent of
// the lists it was picked from.
struct Chosen {
    const Picture* picture;
    Variant variant;
};

// One variant per picture, the five grades filled in turn (the rarest first),
// preferring for each the colour count and size that suit its grade.
std::vector<Chosen> choose(const std::vector<std::vector<Variant>>& all) {
    // all[i] must belong to kPictures[i]. The walk follows the table and not the order in which
    // threads finished, and `taken` keeps a picture from being used in both passes or for two
    // grades.
    const int n = int(all.size());
    std::vector<int> taken(size_t(n), 0);
    std::vector<Chosen> out;
    int mono = 0;
    // Black-and-white puzzles first, a few, spread over the easier grades.
    for (int i = 0; i < n && mono < kMonoWanted; ++i) {
        // The wanted width goes 20, 25, 30 and round again, moving on when a puzzle is placed. The
        // comparison is strict, so of widths 18 and 22 for a wanted 20 the one generated first,
        // 18, stays.
        const Variant* best = nullptr;
        for (const Variant& v : all[size_t(i)])
            if (v.mono && v.report.grade <= 3 && v.width >= 15 &&
                (!best || std::abs(v.width - 20 - 5 * (mono % 3)) < std::abs(best->width - 20 - 5 * (mono % 3))))
                best = &v;
        // The picture stays free for the coloured pass below.
        if (!best) continue;
        taken[size_t(i)] = 1;
        out.push_back({&kPictures[i], *best});
        ++mono;
    }
    // The black-and-white puzzles already chosen use up places of their grade. Entry 0 is unused,
    // so a grade is its own index.
    std::vector<int> count(kGradeCount + 1, 0);
    for (const Chosen& c : out) ++count[size_t(c.variant.report.grade)];
    // A picture often has variants of several grades but is used once. Going from 5 down lets the
    // hard grades pick before the easy ones use the picture up.
    for (int g : {5, 4, 3, 2, 1}) {
        // The preferred size rises with the grade; sizes rotate a little for variety.
        int turn = 0;
        for (int i = 0; i < n && count[size_t(g)] < kPerGrade; ++i) {
            if (taken[size_t(i)]) continue;
            // The last term gives -4, 0, +4 in turn, so grade 3 asks for 24, 28, 32 and then 24
            // again. `turn` moves on only when a picture is placed, so skipped ones don't disturb
            // the rotation.
            const int wantSide = (g == 1 ? 16 : g == 2 ? 20 : g == 3 ? 28 : 30) + 4 * (turn % 3) - 4;
            const Variant* best = nullptr;
            double bestScore = 1e9;
            for (const Variant& v : all[size_t(i)]) {
                // Below 13 cells a side few pictures are recognisable.
                if (v.report.grade != g || v.mono || std::max(v.width, v.height) < 13) continue;
                // Lower is better, and one colour more or less than 4 costs as much as 4 cells of
                // size. With 28 wanted, a side of 30 in 4 colours scores 2 and beats a side of 28
                // in 3 colours, which scores 4.
                const double score = std::abs(std::max(v.width, v.height) - wantSide) + 4.0 * std::abs(v.colours - 4);
                if (score < bestScore) bestScore = score, best = &v;
            }
            if (!best) continue;
            taken[size_t(i)] = 1;
            out.push_back({&kPictures[i], *best});
            ++count[size_t(g)];
            ++turn;
        }
    }
    // The position after this sort becomes the puzzle's number in the file names, the sheet and
    // the README. Within a grade the number of cells decides, and a stable sort keeps equals in
    // the order they were chosen, so numbering is repeatable.
    std::stable_sort(out.begin(), out.end(), [](const Chosen& a, const Chosen& b) {
        if (a.variant.report.grade != b.variant.report.grade) return a.variant.report.grade < b.variant.report.grade;
        return a.variant.width * a.variant.height < b.variant.width * b.variant.height;
    });
    return out;
}

// Every chosen picture solved, in a grid of tiles of `tile` pixels.
bool writeSheet(const std::vector<Chosen>& chosen, const std::string& path) {
    const int tile = 132, pad = 6, columns = 10;
    // Rounded up, so 12 puzzles take 2 rows. With none chosen this is 0, and the height below is
    // raised to one row.
    const int rows = int((chosen.size() + columns - 1) / columns);
    eng::RefPtr<eng::Image> sheet = eng::adoptRef(new eng::Image());
    if (!sheet->initWithSize(columns * tile, std::max(1, rows) * tile)) return false;
    for (int y = 0; y < sheet->getHeight(); ++y)
        for (int x = 0; x < sheet->getWidth(); ++x) sheet->setPixel(x, y, eng::Color4B(200, 200, 200, 255));
    for (size_t i = 0; i < chosen.size(); ++i) {
        const Variant& v = chosen[i].variant;
        // Whole pixels per cell, so cells are equal squares. 120 pixels are usable: a side of 25
        // gets 4 pixels a cell, 100 in all, and the 32 left over are split into margins of 16. The
        // largest side, 40, still gets 3.
        const int cell = std::max(1, (tile - 2 * pad) / std::max(v.width, v.height));
        const int x0 = int(i % columns) * tile + (tile - cell * v.width) / 2;
        const int y0 = int(i / columns) * tile + (tile - cell * v.height) / 2;
        for (int y = 0; y < v.height * cell; ++y)
            for (int x = 0; x < v.width * cell; ++x) {
                // Dividing by the cell size maps a drawn pixel back to its grid cell, whose id
                // then picks the colour.
                const uint32_t c = v.palette[size_t(v.grid[size_t(y / cell) * v.width + x / cell])];
                sheet->setPixel(x0 + x, y0 + y, eng::Color4B(uint8_t(red(c)), uint8_t(green(c)), uint8_t(blue(c)), 255));
            }
    }
    return bool(sheet->saveToPng(path));
}

// Takes a position counted from 0, so 0 gives MOSC0001. main() cuts the four letters off again for
// the serial.
std::string idOf(size_t i) {
    char s[16];
    std::snprintf(s, sizeof s, "MOSC%04zu", i + 1);
    return s;
}

// The table of puzzles between the README's marker lines.
bool writeReadme(const std::vector<Chosen>& chosen, const std::string& path) {
    // The whole file is read before it is written, since the same path is replaced. A missing file
    // and missing or reversed markers all give false and leave the file alone.
    std::ifstream in(path);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    // The opening marker includes its newline, so the table starts on a line of its own.
    const std::string s = text.str(), begin = "<!-- catalogue -->\n", end = "<!-- /catalogue -->";
    const size_t a = s.find(begin), b = s.find(end);
    if (a == std::string::npos || b == std::string::npos || b < a) return false;
    std::string table = "| id | name | size | colours | grade | picture |\n|---|---|---|---|---|---|\n";
    for (size_t i = 0; i < chosen.size(); ++i) {
        const Variant& v = chosen[i].variant;
        char row[256];
        std::snprintf(row, sizeof row, "| %s | %s | %d x %d | %d | %d %s | U+%04X |\n", idOf(i).c_str(),
                      chosen[i].picture->name, v.width, v.height, v.colours, v.report.grade,
                      gradeName(v.report.grade), unsigned(chosen[i].picture->codepoint));
        table += row;
    }
    // Both markers are kept and what stood between them is dropped, so a second run replaces the
    // table instead of adding another.
    return bool(eng::FileUtils::writeFileAtomically(path, s.substr(0, a + begin.size()) + table + s.substr(b)));
}

// Also reports failures at run time, not just bad options. It returns the exit status, so callers
// can write `return usage(...)`; a null problem prints the usage text alone.
int usage(const char* problem) {
    if (problem) std::fprintf(stderr, "make_catalogue: %s\n", problem);
    std::fprintf(stderr,
                 "usage: make_catalogue [--font FILE] [--out DIR] [--sheet FILE.png] [--readme FILE] [--jobs N]\n"
                 "  FILE: default %s (Debian package fonts-noto-color-emoji)\n"
                 "  DIR: default puzzles/catalogue; the sheet and the README table are written when named\n",
                 kDefaultFont);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string font = kDefaultFont, out = "puzzles/catalogue", sheet, readme;
    // Worker threads. A --jobs value that is zero, negative or not a number becomes 1.
    int jobs = 4;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Each option takes a value, so the loop uses up two arguments at a time and a lone last
        // one is an error.
        if (i + 1 >= argc) return usage(("missing value after " + a).c_str());
        const std::string v = argv[++i];
        if (a == "--font") font = v;
        else if (a == "--out") out = v;
        else if (a == "--sheet") sheet = v;
        else if (a == "--readme") readme = v;
        else if (a == "--jobs") jobs = std::max(1, std::atoi(v.c_str()));
        else return usage(("unknown option " + a).c_str());
    }
    FT_Library ft;
    if (FT_Init_FreeType(&ft)) return usage("FreeType does not start");
    FT_Face face;
    if (FT_New_Face(ft, font.c_str(), 0, &face))
        return usage(("cannot open the font " + font + " (apt-get install fonts-noto-color-emoji)").c_str());
    // The glyphs are stored as bitmaps at fixed sizes, and one must be selected before render()
    // can load any. Entry 0 is the first size the font offers.
    if (!FT_HAS_COLOR(face) || face->num_fixed_sizes < 1 || FT_Select_Size(face, 0))
        return usage("the font has no colour bitmaps");

    const size_t n = sizeof kPictures / sizeof kPictures[0];
    std::vector<Bitmap> bitmaps(n);
    // Rendering is done here and not in the workers, because a FreeType face may not be used by
    // several threads at once. The bitmaps own their pixels, so the face can be closed before the
    // workers start.
    for (size_t i = 0; i < n; ++i)
        if (!render(face, kPictures[i].codepoint, bitmaps[i]))
            std::fprintf(stderr, "make_catalogue: U+%04X %s: no colour glyph, skipped\n",
                         unsigned(kPictures[i].codepoint), kPictures[i].name);
    FT_Done_Face(face);
    FT_Done_FreeType(ft);

    // Sized before the threads start and never resized while they run. Each worker writes only the
    // entry whose index it drew, so the entries need no lock.
    std::vector<std::vector<Variant>> variants(n);
    // Hands out each picture index once. Pictures differ much in grading time, so workers draw the
    // next one when free instead of getting fixed shares.
    std::atomic<size_t> next{0};
    std::mutex printing;
    std::vector<std::thread> workers;
    for (int j = 0; j < jobs; ++j)
        workers.emplace_back([&] {
            for (size_t i; (i = next++) < n;) {
                if (bitmaps[i].width == 0) continue;
                variants[i] = variantsOf(bitmaps[i], kPictures[i]);
                // Taken after the grading, so workers wait for each other only while printing. It
                // lasts to the end of the loop body and keeps the several writes of one line
                // together.
                std::lock_guard<std::mutex> lock(printing);
                std::fprintf(stderr, "%-30s %2zu fair:", kPictures[i].name, variants[i].size());
                for (const Variant& v : variants[i]) std::fprintf(stderr, " %dx%d/%d:%d", v.width, v.height, v.colours, v.report.grade);
                std::fprintf(stderr, "\n");
            }
        });
    // choose() reads all the lists, so each worker must have finished first.
    for (std::thread& t : workers) t.join();

    const std::vector<Chosen> chosen = choose(variants);
    std::filesystem::create_directories(out);
    // Removes each .xml file directly in the output directory, whoever made it, so --out should
    // name a directory kept for this tool. Without this, a run that picks fewer puzzles would
    // leave old ones with higher numbers behind. It comes after the grading, so a bad option or
    // font leaves the old catalogue in place.
    for (const auto& e : std::filesystem::directory_iterator(out))
        if (e.path().extension() == ".xml") std::filesystem::remove(e.path());
    std::vector<int> perGrade(kGradeCount + 1, 0);
    for (size_t i = 0; i < chosen.size(); ++i) {
        const Variant& v = chosen[i].variant;
        mosaro_driver::PuzzleFile c;
        c.variant = "C";
        c.serial = idOf(i).substr(4);
        c.name = chosen[i].picture->name;
        c.builder = "make_catalogue 1";
        // A constant instead of the current date, so that running the tool again doesn't change
        // files whose puzzle stayed the same.
        c.creationDate = "2027-01-01";
        c.difficulty = difficultyOfGrade(v.report.grade);
        char source[64];
        std::snprintf(source, sizeof source, "Noto Color Emoji, U+%04X", unsigned(chosen[i].picture->codepoint));
        c.texts = {{"source", source}, {"license", "SIL Open Font License 1.1"}};
        c.width = v.width;
        c.height = v.height;
        // The ids in the solution index this palette, background first, so the two must come from
        // the same variant.
        c.palette = v.palette;
        c.solution = v.grid;
        const std::string path = out + "/" + idOf(i) + ".xml";
        // An empty string means success. On a problem the run stops with status 1, and the old
        // catalogue is already gone, with the files written so far left in its place.
        const std::string problem = mosaro_driver::writePuzzleFile(path, c);
        if (!problem.empty()) {
            std::fprintf(stderr, "make_catalogue: cannot write %s: %s\n", path.c_str(), problem.c_str());
            return 1;
        }
        ++perGrade[size_t(v.report.grade)];
        // The list of results goes to standard output while progress and errors go to standard
        // error, so the list can be redirected on its own.
        std::printf("%s %-30s %2dx%-2d %d colours  grade %d %-9s sweeps %2d probing %d\n", idOf(i).c_str(),
                    c.name.c_str(), v.width, v.height, v.colours, v.report.grade, gradeName(v.report.grade),
                    v.report.lineSweeps, v.report.probeSteps);
    }
    std::printf("%zu puzzles:", chosen.size());
    for (int g = 1; g <= kGradeCount; ++g) std::printf(" %s %d%s", gradeName(g), perGrade[size_t(g)], g < kGradeCount ? "," : "\n");
    // The sheet and the README come last and use the same order as the files, so their numbers
    // agree. A failure here ends with status 2 but leaves the puzzle files written.
    if (!sheet.empty() && !writeSheet(chosen, sheet)) return usage(("cannot write " + sheet).c_str());
    if (!readme.empty() && !writeReadme(chosen, readme)) return usage(("no table markers in " + readme).c_str());
    return 0;
}
