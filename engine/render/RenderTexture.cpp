/*
 * Redirects a renderer's drawing into a texture and reads the result back. The frame buffer object
 * is made on first use and again after a change of context, which generation_ detects. While
 * renderer_ is set, this object's target is pushed on that renderer, so each successful begin
 * needs its end. The clear and newImage calls work both inside and outside such a pair.
 */
#include "engine/render/RenderTexture.h"

#include <vector>

#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace eng {

RenderTexture* RenderTexture::create(int width, int height) { return createWith<RenderTexture>(width, height); }

bool RenderTexture::init(int width, int height) {
    RefPtr<Texture2D> texture = adoptRef(new Texture2D());
    if (!texture->initEmpty(width, height)) {
        logMessage(LogPriority::Error, "eng", "render texture: invalid size %d x %d", width, height);
        return false;
    }
    texture_ = texture;
    width_ = width;
    height_ = height;
    return true;
}

RenderTexture::~RenderTexture() {
    // Ending first takes the target off the renderer, so it does not go on drawing into a deleted
    // frame buffer.
    if (renderer_) end();
    // In a newer context the same number could belong to another object, so an old name is dropped
    // without deleting it.
    if (fbo_ && generation_ == gl::currentGeneration()) glDeleteFramebuffers(1, &fbo_);
}

bool RenderTexture::ensureFrameBuffer() {
    unsigned gen = gl::currentGeneration();
    if (gen == 0) return false;
    if (fbo_ && generation_ == gen) return true;
    fbo_ = 0;  // a name of an older context is gone with it
    // Fetched before the binding is saved, because getName may upload the texture. Without a name
    // there is nothing to attach.
    GLuint name = texture_->getName();
    if (!name) return false;
    // This can run while another target is in use, so the binding is saved and put back after the
    // check.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (!complete) {
        glDeleteFramebuffers(1, &fbo_);
        // Zeroed so the next call tries again and the destructor has nothing to delete.
        fbo_ = 0;
        logMessage(LogPriority::Error, "eng", "render texture: frame buffer incomplete");
        return false;
    }
    generation_ = gen;
    return true;
}

bool RenderTexture::begin(Renderer* renderer) {
    if (renderer_) return false;  // already drawing
    if (!renderer) renderer = Renderer::current();
    if (!renderer || !ensureFrameBuffer()) return false;
    renderer_ = renderer;
    renderer_->pushTarget(fbo_, width_, height_);
    return true;
}

bool RenderTexture::beginWithClear(const Color4F& color, Renderer* renderer) {
    if (!begin(renderer)) return false;
    clear(color);
    return true;
}

void RenderTexture::clear(const Color4F& color) {
    if (renderer_) {
        renderer_->clear(color);
        return;
    }
    // Outside begin/end the clear makes its own short pair with the current renderer; it does
    // nothing when there is none.
    if (begin()) {
        renderer_->clear(color);
        end();
    }
}

void RenderTexture::end() {
    if (!renderer_) return;
    renderer_->popTarget();
    renderer_ = nullptr;
    Node::noteSceneChange();  // what shows the texture now shows other pixels
}

RefPtr<Image> RenderTexture::newImage() {
    if (!ensureFrameBuffer()) return nullptr;
    // Quads still queued in the renderer would otherwise be missing from the pixels.
    if (renderer_) renderer_->flush();
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> pixels(size_t(width_) * size_t(height_) * 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    RefPtr<Image> image = adoptRef(new Image());
    if (!image->initWithPixels(std::move(pixels), width_, height_, true)) return nullptr;
    return image;
}

}  // namespace eng
