// An offscreen target with a texture: begin, draw (nodes or renderer calls),
// end, then use the texture or read it back as an image.
//
// Inside begin/end the drawing area is the texture's size in points, y up,
// origin bottom-left. Texture row 0 (t = 0) holds the bottom row of what was
// drawn, so a sprite shows the content upside down unless it is flipped
// vertically (getSprite() is).
#pragma once

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/render/GL.h"
#include "engine/render/Texture2D.h"

namespace eng {

class Renderer;

class RenderTexture : public Ref {
public:
    static RenderTexture* create(int width, int height);
    bool init(int width, int height);
    ~RenderTexture() override;

    // Draws into the texture with `renderer` (Renderer::current() when null)
    // until end(). False when there is no renderer or the target cannot be made.
    bool begin(Renderer* renderer = nullptr);
    bool beginWithClear(const Color4F& color, Renderer* renderer = nullptr);
    void clear(const Color4F& color);
    void end();
    bool isDrawing() const { return renderer_ != nullptr; }
    Renderer* getRenderer() const { return renderer_; }

    Texture2D* getTexture() const { return texture_.get(); }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }

    // The texture's pixels as a new image, in texture row order (row 0 =
    // t = 0, the bottom of the drawing), so that a texture made from it
    // equals this one. Premultiplied. Null without a context.
    RefPtr<Image> newImage();

private:
    bool ensureFrameBuffer();

    RefPtr<Texture2D> texture_;
    GLuint fbo_ = 0;
    unsigned generation_ = 0;
    int width_ = 0;
    int height_ = 0;
    Renderer* renderer_ = nullptr;
};

}  // namespace eng
