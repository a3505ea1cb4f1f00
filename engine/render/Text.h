// Text rendered with FreeType into an image or a texture: a font file and
// size, a box, horizontal and vertical alignment, fill colour, an outline
// (FT_Stroker) and a soft shadow.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace eng {

class Image;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

struct FontShadow {
    bool shadowEnabled = false;
    // Points, y up: (2, -2) puts the shadow right of and below the text.
    Size shadowOffset;
    // Radius of the blur in pixels (0: a sharp shadow).
    float shadowBlur = 0;
    // 0 to 1.
    float shadowOpacity = 0;
};

struct FontStroke {
    bool strokeEnabled = false;
    Color3B strokeColor = colors::white3B;
    // Width of the outline around each glyph, in pixels.
    float strokeSize = 0;
};

struct FontDefinition {
    // A content name ("fonts/Arial Narrow Bold.ttf") or an absolute path.
    std::string fontName;
    int fontSize = 12;
    TextHAlignment alignment = TextHAlignment::Center;
    TextVAlignment vertAlignment = TextVAlignment::Top;
    // The box the text is laid out in; a zero width or height is taken from
    // the text itself. Lines longer than a non-zero width wrap at spaces.
    Size dimensions;
    Color3B fontFillColor = colors::white3B;
    FontShadow shadow;
    FontStroke stroke;
};

// The font file used for a font name: the content file of that name when it
// exists, else the installed face its alias names, else the generic fallback
// face. Empty when no face can be found at all.
std::string resolveFontPath(const std::string& fontName);

// Renders the text into a new image, premultiplied alpha, first row at the
// top. Null, with a log message, when no
// font can be loaded or the size is out of range. An empty text gives a
// transparent image of the box (at least 1 x 1).
RefPtr<Image> renderTextImage(const std::string& text, const FontDefinition& font);

}  // namespace eng
