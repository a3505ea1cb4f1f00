/*
 * Turns a string and a font definition into a premultiplied RGBA image, and that image into a
 * texture. renderTextImage picks a face, sets its pixel size, wraps the decoded text into lines,
 * draws the glyphs into one-byte coverage buffers and blends those with the colours and a shadow.
 * The size must be set before anything is measured, because advances and line metrics are read
 * from the face. Faces and the stroker are shared between calls, so size and stroke radius are set
 * afresh per call. Widths and pen positions stay in 26.6 fixed point (64 units to a pixel) until a
 * glyph is placed.
 */
#include "engine/render/Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace eng {

namespace {

const char* kTag = "eng";

// Installed free faces standing in for fonts the content does not carry.
struct FontAlias {
    // Compared with the requested font name as a whole string, which is why a face is listed both
    // with and without its folder and extension.
    const char* name;
    const char* path;
};
const FontAlias kAliases[] = {
    {"fonts/Arial Narrow Bold.ttf", "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf"},
    {"Arial Narrow Bold", "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf"},
    {"fonts/Arial.ttf", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"},
    {"Arial", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"},
    {"fonts/Arial Bold.ttf", "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"},
};
// Tried in order for any other name.
const char* const kGenericFallbacks[] = {
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// FreeType state for the process (one thread draws).
struct FreeType {
    // Stays null if FreeType fails to start; face() then returns null for every path and rendering
    // ends with the "no font" error.
    FT_Library library = nullptr;
    // May be null while the library works: outlines are then skipped and the fill is still drawn.
    FT_Stroker stroker = nullptr;
    // Keyed by file path. A null value records a file that failed to load.
    std::map<std::string, FT_Face> faces;
    std::set<std::string> reportedFallbacks;

    // Created on first use and never deleted, so cached faces stay valid even for code that runs
    // during process exit.
    static FreeType& get() {
        static FreeType* instance = new FreeType();
        return *instance;
    }

    FreeType() {
        if (FT_Init_FreeType(&library) != 0) {
            library = nullptr;
            logMessage(LogPriority::Error, kTag, "text: FreeType cannot start");
            return;
        }
        if (FT_Stroker_New(library, &stroker) != 0) stroker = nullptr;
    }

    // Opens the first face of the file at most once per path. A failure is cached as null too, so
    // a bad file is neither reopened nor logged again on later calls.
    FT_Face face(const std::string& path) {
        if (!library) return nullptr;
        auto it = faces.find(path);
        if (it != faces.end()) return it->second;
        FT_Face f = nullptr;
        if (FT_New_Face(library, path.c_str(), 0, &f) != 0) f = nullptr;
        if (!f) logMessage(LogPriority::Error, kTag, "text: cannot load font %s", path.c_str());
        faces[path] = f;
        return f;
    }
};

// The lead byte gives the length and the top bits; each following byte adds six more. C3 A9 gives
// 3, then (3 << 6) | 0x29 = 0xE9.
std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp;
        int extra;
        if (c < 0x80) { cp = c; extra = 0; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
        else { out.push_back(0xFFFD); ++i; continue; }
        // Checked before the loop below so that it cannot read past the end of the string.
        // Decoding stops here with one replacement character.
        if (i + size_t(extra) >= s.size()) {  // truncated sequence
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char n = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((n & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (n & 0x3F);
        }
        // Steps over the lead byte alone, so the byte that broke the sequence is decoded again as
        // a possible start of its own character.
        if (!ok) { out.push_back(0xFFFD); ++i; continue; }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

// Advance of a run of characters in 26.6 units, with kerning.
long advanceOf(FT_Face face, const std::vector<uint32_t>& chars, size_t from, size_t to) {
    long pen = 0;
    FT_UInt prev = 0;
    bool kern = FT_HAS_KERNING(face);
    for (size_t i = from; i < to; ++i) {
        FT_UInt index = FT_Get_Char_Index(face, chars[i]);
        if (kern && prev && index) {
            FT_Vector d;
            if (FT_Get_Kerning(face, prev, index, FT_KERNING_DEFAULT, &d) == 0) pen += d.x;
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0) pen += face->glyph->advance.x;
        prev = index;
    }
    return pen;
}

// One output line. Lines made by wrapping have their trailing spaces removed before width is
// measured, so those spaces do not shift centred or right-aligned text.
struct Line {
    std::vector<uint32_t> chars;
    long width = 0;  // 26.6
};

std::vector<Line> layoutLines(FT_Face face, const std::vector<uint32_t>& text, float boxWidth) {
    std::vector<Line> lines;
    std::vector<uint32_t> current;
    auto pushLine = [&](std::vector<uint32_t>&& chars) {
        Line l;
        l.chars = std::move(chars);
        l.width = advanceOf(face, l.chars, 0, l.chars.size());
        lines.push_back(std::move(l));
    };
    // Starting with one paragraph means empty text still yields one empty line, and "a\n" yields
    // two lines. Dropping '\r' makes "\r\n" a single break.
    std::vector<std::vector<uint32_t>> paragraphs(1);
    for (uint32_t c : text) {
        if (c == '\n') paragraphs.emplace_back();
        else if (c != '\r') paragraphs.back().push_back(c);
    }
    // Box width in 26.6 units: 100 pixels become 6400. Zero or less means no wrapping.
    long limit = boxWidth > 0 ? long(boxWidth * 64) : 0;
    for (auto& para : paragraphs) {
        // An empty paragraph measures 0 and takes this branch, which keeps blank lines in the
        // result.
        if (limit <= 0 || advanceOf(face, para, 0, para.size()) <= limit) {
            pushLine(std::move(para));
            continue;
        }
        // Greedy wrap at spaces; a word wider than the box stays whole.
        size_t start = 0;
        while (start < para.size()) {
            size_t end = start, lastBreak = std::string::npos;
            while (end < para.size()) {
                // Noted before the width test, so a space that itself overflows still counts as
                // the break and the full line before it is kept.
                if (para[end] == ' ') lastBreak = end;
                // The end > start condition lets at least one character through even when it is
                // wider than the box; without it the outer loop would never advance.
                if (advanceOf(face, para, start, end + 1) > limit && end > start) break;
                ++end;
            }
            // Goes back to the last space when the line overflowed. With characters 10 pixels wide
            // and a box of 35, "aa bb" overflows at the first b (40), goes back to index 2 and
            // gives "aa", then "bb". With no space after start, end stays at the character that
            // did not fit.
            if (end < para.size() && lastBreak != std::string::npos && lastBreak > start) end = lastBreak;
            std::vector<uint32_t> chars(para.begin() + long(start), para.begin() + long(end));
            while (!chars.empty() && chars.back() == ' ') chars.pop_back();
            pushLine(std::move(chars));
            start = end;
            while (start < para.size() && para[start] == ' ') ++start;
        }
    }
    return lines;
}

// Writes a rendered glyph bitmap into a coverage buffer (maximum of both).
void blit(std::vector<uint8_t>& cov, int w, int h, const FT_Bitmap& bm, int x0, int y0) {
    for (unsigned r = 0; r < bm.rows; ++r) {
        int y = y0 + int(r);
        // Rows and columns outside the buffer are dropped, so text larger than a fixed box is cut
        // at its edges.
        if (y < 0 || y >= h) continue;
        const unsigned char* src = bm.buffer + long(r) * bm.pitch;
        for (unsigned c = 0; c < bm.width; ++c) {
            int x = x0 + int(c);
            if (x < 0 || x >= w) continue;
            uint8_t& d = cov[size_t(y) * size_t(w) + size_t(x)];
            // Taking the maximum keeps overlapping neighbours from wrapping past 255, as a sum in
            // one byte could.
            d = std::max(d, src[c]);
        }
    }
}

// Renders one glyph (optionally its outer outline) into `cov` with the pen at
// (penX, baseline) in pixels.
void renderGlyph(FT_Face face, FT_Stroker stroker, bool outline, std::vector<uint8_t>& cov, int w, int h,
                 int penX, int baseline) {
    // FT_Get_Glyph makes a copy, so the face's glyph slot is left intact for the second call (fill
    // after outline) and for the advance read afterwards.
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(face->glyph, &glyph) != 0) return;
    if (outline) {
        if (!stroker || glyph->format != FT_GLYPH_FORMAT_OUTLINE ||
            FT_Glyph_StrokeBorder(&glyph, stroker, false, true) != 0) {
            FT_Done_Glyph(glyph);
            return;
        }
    }
    // The last argument replaces the outline glyph with the bitmap one and frees the former, so
    // the single FT_Done_Glyph below releases whichever is held.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, true) == 0) {
        auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
        // FreeType's top counts upward from the baseline while rows grow downward: baseline 20 and
        // top 14 put the first row at 6.
        blit(cov, w, h, bg->bitmap, penX + bg->left, baseline - bg->top);
    }
    FT_Done_Glyph(glyph);
}

// Blurs rows into tmp, then columns back into a, twice over, which turns the flat box into a
// softer slope. With radius 1, a lone 1 in a row becomes 1/3, 1/3, 1/3 and then 1/9, 2/9, 3/9,
// 2/9, 1/9 along that row.
void boxBlur(std::vector<float>& a, int w, int h, int radius) {
    if (radius <= 0) return;
    std::vector<float> tmp(a.size());
    // The divisor stays the full window even at the edges, so samples outside the image count as
    // zero and the blur fades there.
    float norm = 1.0f / float(2 * radius + 1);
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                float s = 0;
                for (int k = -radius; k <= radius; ++k) {
                    int xx = x + k;
                    if (xx >= 0 && xx < w) s += a[size_t(y) * size_t(w) + size_t(xx)];
                }
                tmp[size_t(y) * size_t(w) + size_t(x)] = s * norm;
            }
        }
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                float s = 0;
                for (int k = -radius; k <= radius; ++k) {
                    int yy = y + k;
                    if (yy >= 0 && yy < h) s += tmp[size_t(yy) * size_t(w) + size_t(x)];
                }
                a[size_t(y) * size_t(w) + size_t(x)] = s * norm;
            }
        }
    }
}

// Clamping comes first because rounding error or a sum above 1 would otherwise wrap in the byte.
// 0.5 becomes 128.
uint8_t toByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// Searches the content first, then the aliases, then the generic faces, and returns an empty
// string when none exists. An alias whose file is not installed falls through to the generic
// faces.
std::string resolveFontPath(const std::string& fontName) {
    std::string path = FileUtils::fullPathForFilename(fontName);
    if (!path.empty()) return path;
    FreeType& ft = FreeType::get();
    for (const FontAlias& a : kAliases) {
        if (fontName == a.name && FileUtils::exists(a.path)) return a.path;
    }
    for (const char* p : kGenericFallbacks) {
        if (FileUtils::exists(p)) {
            // insert reports whether the name is new, so the warning appears once per font name.
            if (ft.reportedFallbacks.insert(fontName).second) {
                logMessage(LogPriority::Warning, kTag, "text: font \"%s\" not found, using %s", fontName.c_str(), p);
            }
            return p;
        }
    }
    return {};
}

RefPtr<Image> renderTextImage(const std::string& text, const FontDefinition& font) {
    if (font.fontSize <= 0 || font.fontSize > 1024) {
        logMessage(LogPriority::Error, kTag, "text: font size %d out of range", font.fontSize);
        return nullptr;
    }
    FreeType& ft = FreeType::get();
    std::string path = resolveFontPath(font.fontName);
    FT_Face face = path.empty() ? nullptr : ft.face(path);
    if (!face) {
        // resolveFontPath looks for the file without opening it, so a file FreeType cannot read
        // ends up here and gets a generic face as well.
        for (const char* p : kGenericFallbacks) {
            if ((face = FileUtils::exists(p) ? ft.face(p) : nullptr)) break;
        }
    }
    if (!face) {
        logMessage(LogPriority::Error, kTag, "text: no font for \"%s\"", font.fontName.c_str());
        return nullptr;
    }
    // Needed on every call, since the cached face keeps the size of the previous text. A width of
    // 0 means the same as the height.
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(font.fontSize)) != 0) {
        logMessage(LogPriority::Error, kTag, "text: cannot set size %d", font.fontSize);
        return nullptr;
    }

    const bool outline = font.stroke.strokeEnabled && font.stroke.strokeSize > 0;
    const float strokeSize = outline ? font.stroke.strokeSize : 0;
    const bool shadow = font.shadow.shadowEnabled && font.shadow.shadowOpacity > 0;
    const int blur = shadow ? int(std::lround(std::max(0.0f, font.shadow.shadowBlur))) : 0;
    const int shadowDx = shadow ? int(std::lround(font.shadow.shadowOffset.width)) : 0;
    // y up in the offset, rows grow downward in the image.
    const int shadowDy = shadow ? -int(std::lround(font.shadow.shadowOffset.height)) : 0;
    // Room for the outline on each side, rounded up: a stroke of 1.5 pixels reserves 2.
    const int pad = int(std::ceil(strokeSize));
    // Reserved on both sides although the shadow falls to one, which keeps the text in the middle.
    // An offset of 2 with blur 3 adds 5 pixels left and right.
    const int shadowPadX = shadow ? std::abs(shadowDx) + blur : 0;
    const int shadowPadY = shadow ? std::abs(shadowDy) + blur : 0;

    std::vector<Line> lines = layoutLines(face, decodeUtf8(text), font.dimensions.width);
    // Adding 63 before the shift rounds up to whole pixels: 900 units (14.06 pixels) become 15.
    const long ascender = (face->size->metrics.ascender + 63) >> 6;
    const long lineHeight = (face->size->metrics.height + 63) >> 6;
    long maxWidth = 0;
    for (const Line& l : lines) maxWidth = std::max(maxWidth, (l.width + 63) >> 6);
    const long blockHeight = lineHeight * long(lines.size());

    // A given width is taken as it is, with no padding added; otherwise the image grows to fit the
    // widest line plus padding.
    long w = font.dimensions.width > 0 ? long(std::ceil(font.dimensions.width)) : maxWidth + 2 * (pad + shadowPadX);
    long h = font.dimensions.height > 0 ? long(std::ceil(font.dimensions.height))
                                        : blockHeight + 2 * (pad + shadowPadY);
    // At least one pixel, so empty text still gives an image, and at most the side Image allows;
    // glyphs beyond that are clipped in blit.
    w = std::clamp(w, 1L, long(Image::kMaxSide));
    h = std::clamp(h, 1L, long(Image::kMaxSide));
    const int W = int(w), H = int(h);

    long top;
    // When the height was computed from the text and not clamped, all three cases give the same
    // top, pad + shadowPadY. They differ only in a fixed or clamped height, where top can be
    // negative if the block is taller than the image.
    switch (font.vertAlignment) {
    case TextVAlignment::Top: top = pad + shadowPadY; break;
    case TextVAlignment::Center: top = (H - blockHeight) / 2; break;
    default: top = H - blockHeight - pad - shadowPadY; break;
    }

    std::vector<uint8_t> fillCov(size_t(W) * size_t(H), 0), strokeCov;
    if (outline) {
        strokeCov.assign(fillCov.size(), 0);
        if (ft.stroker) {
            // The radius is in 26.6 units too: 1.5 pixels become 96.
            FT_Stroker_Set(ft.stroker, FT_Fixed(strokeSize * 64), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND,
                           0);
        }
    }
    bool kern = FT_HAS_KERNING(face);
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        long lw = (line.width + 63) >> 6;
        long left;
        switch (font.alignment) {
        case TextHAlignment::Left: left = pad + shadowPadX; break;
        case TextHAlignment::Center: left = (W - lw) / 2; break;
        default: left = W - lw - pad - shadowPadX; break;
        }
        // With top 2, line height 20 and ascender 15, the second line's baseline is row 37.
        int baseline = int(top + long(li) * lineHeight + ascender);
        // Kept in 26.6 so that fractions of advances add up exactly; rounding each advance would
        // let long lines drift from their measured width.
        long pen = left * 64;
        FT_UInt prev = 0;
        for (uint32_t cp : line.chars) {
            FT_UInt index = FT_Get_Char_Index(face, cp);
            if (kern && prev && index) {
                FT_Vector d;
                if (FT_Get_Kerning(face, prev, index, FT_KERNING_DEFAULT, &d) == 0) pen += d.x;
            }
            // Set before the load can fail, as in advanceOf, so the next pair is kerned the same
            // way in both.
            prev = index;
            // Embedded bitmaps are refused because they have no outline to stroke and need not
            // hold the one byte per pixel that blit reads.
            if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) continue;
            // Rounds to the nearest pixel for this glyph alone: pen 100 (1.56 pixels) gives 2.
            int penX = int((pen + 32) >> 6);
            if (outline) renderGlyph(face, ft.stroker, true, strokeCov, W, H, penX, baseline);
            renderGlyph(face, ft.stroker, false, fillCov, W, H, penX, baseline);
            pen += face->glyph->advance.x;
        }
    }

    // Composite: outline under the fill, shadow under both; premultiplied.
    const size_t n = fillCov.size();
    std::vector<float> textA(n), shadowA;
    std::vector<float> rgb(n * 3);
    const float fr = font.fontFillColor.r / 255.0f, fg = font.fontFillColor.g / 255.0f,
                fb = font.fontFillColor.b / 255.0f;
    const float sr = font.stroke.strokeColor.r / 255.0f, sg = font.stroke.strokeColor.g / 255.0f,
                sb = font.stroke.strokeColor.b / 255.0f;
    for (size_t i = 0; i < n; ++i) {
        float f = fillCov[i] / 255.0f;
        float o = outline ? strokeCov[i] / 255.0f : 0.0f;
        // The outline shows only where the fill leaves room: fill 0.25 over a full outline gives
        // under 0.75 and a total alpha of 1. Colours are weighted by the same shares, so they come
        // out premultiplied.
        float under = o * (1 - f);
        textA[i] = f + under;
        rgb[i * 3 + 0] = fr * f + sr * under;
        rgb[i * 3 + 1] = fg * f + sg * under;
        rgb[i * 3 + 2] = fb * f + sb * under;
    }
    if (shadow) {
        shadowA.assign(n, 0.0f);
        for (int y = 0; y < H; ++y) {
            // Looks back from the target pixel to its source. Pixels whose source lies outside the
            // image keep the 0 assigned above.
            int sy = y - shadowDy;
            if (sy < 0 || sy >= H) continue;
            for (int x = 0; x < W; ++x) {
                int sx = x - shadowDx;
                if (sx < 0 || sx >= W) continue;
                shadowA[size_t(y) * size_t(W) + size_t(x)] = textA[size_t(sy) * size_t(W) + size_t(sx)];
            }
        }
        boxBlur(shadowA, W, H, blur);
        float opacity = std::clamp(font.shadow.shadowOpacity, 0.0f, 1.0f);
        for (float& a : shadowA) a *= opacity;
    }
    std::vector<uint8_t> pixels(n * 4);
    // The shadow fills only the part the text leaves open: text alpha 0.5 with shadow 0.5 gives
    // 0.75.
    for (size_t i = 0; i < n; ++i) {
        float a = textA[i];
        if (shadow) a += shadowA[i] * (1 - a);  // a black shadow adds no colour
        pixels[i * 4 + 0] = toByte(rgb[i * 3 + 0]);
        pixels[i * 4 + 1] = toByte(rgb[i * 3 + 1]);
        pixels[i * 4 + 2] = toByte(rgb[i * 3 + 2]);
        pixels[i * 4 + 3] = toByte(a);
    }
    RefPtr<Image> image = adoptRef(new Image());
    if (!image->initWithPixels(std::move(pixels), W, H, true)) return nullptr;
    return image;
}

// Returns null when the text cannot be rendered. The local reference ends on return, so the raw
// pointer is passed out through keptUntilDrain.
Texture2D* Texture2D::createWithString(const std::string& text, const FontDefinition& font) {
    RefPtr<Texture2D> texture = adoptRef(new Texture2D());
    if (!texture->initWithString(text, font)) return nullptr;
    return keptUntilDrain(texture.get());
}

// Returns false, before any texture is set up, if no image could be made.
bool Texture2D::initWithString(const std::string& text, const FontDefinition& font) {
    RefPtr<Image> image = renderTextImage(text, font);
    if (!image) return false;
    return initWithImage(image.get(), TextureFilter::Linear);
}

}  // namespace eng
