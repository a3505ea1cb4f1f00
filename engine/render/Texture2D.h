// A GL texture made from an RGBA image. Every texture made from an image
// keeps that image registered, so that it can be rebuilt after the context
// is lost; a texture without an image (a render target's) is rebuilt empty
// and its owner redraws or registers an image for it.
#pragma once

#include <map>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/GL.h"
#include "engine/render/Image.h"

namespace eng {

enum class TextureFilter { Linear, Nearest };

// Source and destination factors of the blend equation.
struct BlendFunc {
    GLenum src = GL_ONE;
    GLenum dst = GL_ONE_MINUS_SRC_ALPHA;
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    static constexpr BlendFunc premultiplied() { return {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendFunc straight() { return {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}; }
    // No blending: source replaces destination.
    static constexpr BlendFunc disabled() { return {GL_ONE, GL_ZERO}; }
    static constexpr BlendFunc additive() { return {GL_SRC_ALPHA, GL_ONE}; }
};

struct FontDefinition;

class Texture2D : public Ref {
public:
    static Texture2D* createWithImage(Image* image, TextureFilter filter = TextureFilter::Linear);
    // A texture of a text (see Text.h); null when the text cannot be drawn.
    static Texture2D* createWithString(const std::string& text, const FontDefinition& font);

    Texture2D();
    ~Texture2D() override;

    // Uploads the image and keeps it registered. Needs a current context for
    // the upload; without one the texture is uploaded when first bound.
    bool init(Image* image, TextureFilter filter = TextureFilter::Linear);
    bool initWithImage(Image* image, TextureFilter filter = TextureFilter::Linear);
    bool initWithString(const std::string& text, const FontDefinition& font);
    // Empty storage of the given size (a render target's colour buffer).
    bool initEmpty(int width, int height, TextureFilter filter = TextureFilter::Linear);

    // The GL name in the current context, uploading or rebuilding first when
    // the texture belongs to an older context; 0 when there is no context.
    GLuint getName();

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }

    bool hasPremultipliedAlpha() const { return premultiplied_; }
    void setPremultipliedAlpha(bool premultiplied) { premultiplied_ = premultiplied; }
    // The blend function a sprite of this texture uses by default.
    BlendFunc defaultBlendFunc() const {
        return premultiplied_ ? BlendFunc::premultiplied() : BlendFunc::straight();
    }

    TextureFilter getFilter() const { return filter_; }
    void setFilter(TextureFilter filter);
    void setAntiAliasTexParameters() { setFilter(TextureFilter::Linear); }
    void setAliasTexParameters() { setFilter(TextureFilter::Nearest); }

    // Registers the image the texture is rebuilt from after a context loss
    // (null unregisters). The texture keeps a reference to it.
    void registerImage(Image* image) { image_ = image; }
    Image* getRegisteredImage() const { return image_.get(); }

    // Makes the GL object again in the current context from the registered
    // image (or empty storage). False without a current context.
    bool reload();
    // Reloads every live texture (after a context loss).
    static void reloadAll();
    static size_t liveCount();
    // True when the texture holds a GL name of the current context.
    bool isResident() const;

private:
    bool upload(const Image* image);
    void applyFilter();
    void deleteName();

    RefPtr<Image> image_;
    GLuint name_ = 0;
    unsigned generation_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool premultiplied_ = false;
    TextureFilter filter_ = TextureFilter::Linear;
    // Live textures, for reloadAll.
    Texture2D* prev_ = nullptr;
    Texture2D* next_ = nullptr;
};

// Textures of content images by name, loaded once and kept until removed.
class TextureCache {
public:
    static TextureCache* getInstance();

    // The texture of a content image (premultiplied on load); null, with an
    // error in the log, when the file is missing or not a readable PNG.
    Texture2D* addImage(const std::string& name);
    void removeAllTextures();
    // Drops the textures nobody else holds.
    void removeUnusedTextures();
    size_t count() const;

private:
    TextureCache() = default;
    std::map<std::string, RefPtr<Texture2D>> textures_;
};

}  // namespace eng
