// Texture builders: strips of rendered numbers and texts (drawn with the
// engine's text rendering into a render texture) and shapes drawn by the host.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "engine/render/Texture2D.h"
#include "generic/gui/HostBitmapRenderer.h"
#include "generic/gui/QVGenGuiImage.h"
#include "generic/gui/QVGenGuiUtils.h"

namespace {

// Largest strip side; a strip that would be larger is not made.
constexpr float kMaxStripSide = float(eng::Image::kMaxSide);

// The text style of a strip: the caller's font, size and cell box, and from
// `definition` (when given) alignment, fill, stroke and shadow.
eng::FontDefinition stripFont(const eng::Size& cellSize, eng::String* fontName, float fontSize,
                              const eng::FontDefinition* definition) {
    eng::FontDefinition font;
    font.fontName = fontName ? fontName->getString() : std::string();
    // The range test comes before the cast, since converting a NaN or a float beyond int's range
    // is undefined. Such a size becomes 0, while 14.9 is cut to 14.
    font.fontSize = std::isfinite(fontSize) && std::fabs(fontSize) < 1e6f ? int(fontSize) : 0;
    // The text box keeps the unrounded cell size although drawStrip spaces the cells by the
    // rounded-up width: a box 20.3 wide sits in a cell of 21 pixels.
    font.dimensions = cellSize;
    // The definition's own font name, size and dimensions are not used; the arguments above take
    // their place.
    if (definition) {
        font.alignment = definition->alignment;
        font.vertAlignment = definition->vertAlignment;
        font.fontFillColor = definition->fontFillColor;
        font.stroke = definition->stroke;
        font.shadow = definition->shadow;
    } else {
        font.alignment = eng::TextHAlignment::Center;
        font.vertAlignment = eng::TextVAlignment::Center;
        font.fontFillColor = eng::colors::white3B;
        font.stroke = eng::FontStroke();
        font.stroke.strokeColor = eng::colors::white3B;
        font.shadow = eng::FontShadow();
    }
    return font;
}

// Draws the texts in cells of ceil(cell width) pixels; an empty optional
// entry (nullptr) leaves its cell empty.
eng::Texture2D* drawStrip(const std::vector<const std::string*>& texts, const eng::Size& cellSize,
                          const eng::FontDefinition& font) {
    // NaN compares false with both the lower and the upper limits, so only the isfinite tests keep
    // it from reaching the int casts below.
    if (texts.empty() || !std::isfinite(cellSize.width) || !std::isfinite(cellSize.height) || cellSize.width <= 0 ||
        cellSize.height <= 0)
        return nullptr;
    // Rounding each cell up, not the total, keeps every cell's left edge on a whole pixel. Ten
    // values in cells 20.3 wide give cells of 21 and a strip of 210, so whoever cuts cell i out of
    // the strip must start at i * 21, not at i * 20.3.
    float cellWidth = std::ceil(cellSize.width);
    float height = std::ceil(cellSize.height);
    float width = cellWidth * float(texts.size());
    // Compared as floats before the casts to int, so a very large product is refused instead of
    // overflowing.
    if (width > kMaxStripSide || height > kMaxStripSide) return nullptr;

    eng::RenderTexture* target = eng::RenderTexture::create(int(width), int(height));
    // The transparent clear is what an empty cell and the space around a text show in the finished
    // strip.
    if (!target || !target->beginWithClear(eng::Color4F(0, 0, 0, 0))) return nullptr;
    eng::Renderer* renderer = target->getRenderer();
    float x = 0;
    for (const std::string* text : texts) {
        // A null entry skips the drawing but not the step of x below, so the values after it keep
        // their places.
        if (text) {
            // A text whose texture cannot be made leaves its cell empty; the rest of the strip is
            // still drawn.
            eng::RefPtr<eng::Texture2D> glyphs = eng::Texture2D::createWithString(*text, font);
            if (glyphs) {
                // Anchored at its bottom-left corner at (x, 0) and flipped
                // vertically, so that the strip's first texture row holds
                // the top of the text like any image's.
                float w = float(glyphs->getPixelsWide()), h = float(glyphs->getPixelsHigh());
                eng::TexCoords flipped;
                flipped.v0 = 1;
                flipped.v1 = 0;
                eng::Quad q;
                // Corners go in as top left, bottom left, top right, bottom right. The quad has
                // the glyph texture's own pixel size, so the text is not scaled to the cell, and a
                // texture wider than the cell would reach into the next one.
                eng::placeQuad(q, eng::Point(x, h), eng::Point(x, 0), eng::Point(x + w, h), eng::Point(x + w, 0),
                               flipped);
                renderer->drawQuad(glyphs, q, glyphs->defaultBlendFunc());
            }
        }
        x += cellWidth;
    }
    // Closes the pass that beginWithClear opened. The texture and its image are taken only
    // afterwards, when all cells are drawn.
    target->end();

    eng::Texture2D* texture = target->getTexture();
    texture->setPremultipliedAlpha(true);
    texture->setAntiAliasTexParameters();
    // The strip was drawn, not loaded, so there is no source to read it from again; this image of
    // its pixels takes that role.
    texture->registerImage(target->newImage());
    return texture;
}

// A new autoreleased texture of a filled host image, or null.
eng::Texture2D* textureOf(eng::RefPtr<QVGenGuiImage>& image, bool filled) {
    // The image may hold no usable pixels when its init call reported failure, so no texture is
    // tried.
    if (!filled) return nullptr;
    return eng::Texture2D::createWithImage(image.get());
}

// adoptRef takes over the reference that new starts with; a plain RefPtr would add a second one
// and the image would not be freed with the builder's variable.
eng::RefPtr<QVGenGuiImage> newHostImage() { return eng::adoptRef(new QVGenGuiImage()); }

}  // namespace

// Converts the objects to texts and marks those of another type with null. The values 7, "a" and
// some other object give "7", "a" and null: a strip three cells wide whose last cell is empty.
eng::Texture2D* QVGenGuiUtils::textureForValues(eng::Array* values, const eng::Size& cellSize,
                                                eng::String* fontName, float fontSize,
                                                const eng::FontDefinition* definition) {
    if (!values) return nullptr;
    // Sized once and not grown afterwards, because texts holds the addresses of these elements and
    // a reallocation would leave them dangling.
    std::vector<std::string> storage(values->count());
    std::vector<const std::string*> texts(values->count(), nullptr);
    for (size_t i = 0; i < values->count(); ++i) {
        eng::Ref* value = values->objectAtIndex(i);
        if (auto* s = dynamic_cast<eng::String*>(value)) {
            storage[i] = s->getString();
            texts[i] = &storage[i];
        } else if (auto* n = dynamic_cast<eng::Integer*>(value)) {
            storage[i] = std::to_string(n->getValue());
            texts[i] = &storage[i];
        }
    }
    return drawStrip(texts, cellSize, stripFont(cellSize, fontName, fontSize, definition));
}

eng::Texture2D* QVGenGuiUtils::textureForValuesRange(int32_t first, int32_t count, const eng::Size& cellSize,
                                                     eng::String* fontName, float fontSize,
                                                     const eng::FontDefinition* definition) {
    // A cell is at least one pixel wide, so a larger count could not fit. Refusing it here avoids
    // building strings for a strip that drawStrip would turn down.
    if (count <= 0 || count > int32_t(kMaxStripSide)) return nullptr;
    std::vector<std::string> storage(static_cast<size_t>(count));
    std::vector<const std::string*> texts(static_cast<size_t>(count), nullptr);
    for (int32_t i = 0; i < count; ++i) {
        // Summed in 64 bits: first = 2147483647 with a count of 2 gives 2147483648 in the second
        // cell, where a 32-bit sum would overflow.
        storage[size_t(i)] = std::to_string(int64_t(first) + i);
        texts[size_t(i)] = &storage[size_t(i)];
    }
    return drawStrip(texts, cellSize, stripFont(cellSize, fontName, fontSize, definition));
}

eng::Texture2D* QVGenGuiUtils::textureCircleInRect(float width, float height, float radius,
                                                   const eng::Color4F& fill, const eng::Color4F& stroke,
                                                   float strokeWidth) {
    auto image = newHostImage();
    // The init call takes the radius before the bitmap sides, unlike this method's own parameters.
    // All are plain numbers, so a swap would still compile.
    bool filled = image->initWithCircle(radius, hostBitmapSide(width), hostBitmapSide(height), fill, stroke,
                                        strokeWidth);
    return textureOf(image, filled);
}

eng::Texture2D* QVGenGuiUtils::textureCircleGradientInRect(float width, float height, float radius,
                                                           const eng::Color4F& fill, const eng::Color4F& stroke,
                                                           float strokeWidth) {
    auto image = newHostImage();
    bool filled = image->initWithCircleGradient(radius, hostBitmapSide(width), hostBitmapSide(height), fill, stroke,
                                                strokeWidth);
    return textureOf(image, filled);
}

eng::Texture2D* QVGenGuiUtils::textureRoundedRect(float width, float height, float cornerX, float cornerY,
                                                  const eng::Color4F& fill, const eng::Color4F& stroke,
                                                  float strokeWidth) {
    auto image = newHostImage();
    // Only the bitmap sides go through hostBitmapSide; the corner sizes and the stroke width are
    // handed on with their fractions.
    bool filled = image->initWithRoundedRect(cornerX, cornerY, hostBitmapSide(width), hostBitmapSide(height), fill,
                                             stroke, strokeWidth);
    return textureOf(image, filled);
}

eng::Texture2D* QVGenGuiUtils::textureXInRect(float width, float height, float size, const eng::Color4F& color,
                                              float lineWidth) {
    auto image = newHostImage();
    bool filled = image->initWithX(size, hostBitmapSide(width), hostBitmapSide(height), color, lineWidth);
    return textureOf(image, filled);
}

eng::Texture2D* QVGenGuiUtils::textureStarInRect(float width, float height, const eng::Color4F& color) {
    auto image = newHostImage();
    bool filled = image->initWithStar(hostBitmapSide(width), hostBitmapSide(height), color);
    return textureOf(image, filled);
}

eng::Texture2D* QVGenGuiUtils::textureLineInRect(const eng::Size& size, const eng::Point& from,
                                                 const eng::Point& to, float lineWidth, const eng::Color4F& color) {
    auto image = newHostImage();
    // Here the bitmap sides come first, and both end points are passed on without being clamped to
    // the bitmap.
    bool filled = image->initWithLine(hostBitmapSide(size.width), hostBitmapSide(size.height), from, to, lineWidth,
                                      color);
    return textureOf(image, filled);
}
