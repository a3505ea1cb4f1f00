// The frame target of the engine on this machine: an offscreen GL context
// with a renderer, installed on the director as its DrawHooks. Each frame
// binds the frame buffer, sets the projection from the director's design
// size and viewport, clears, lets the scene draw, and flushes; the finished
// frame can be read back (RGBA, top row first) or written as PNG.
#pragma once

#include <memory>
#include <string>

#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/DrawHooks.h"

namespace eng {

class GLView : public DrawHooks {
public:
    GLView();
    ~GLView() override;

    // Makes the context (frame size in pixels) and the renderer. Fails, with
    // the reason in the status and in the log, when the context cannot be
    // made.
    Status init(int width, int height);
    bool isValid() const { return context_.isValid() && renderer_ != nullptr; }
    bool resize(int width, int height);

    void setClearColor(const Color4F& color) { clearColor_ = color; }
    const Color4F& getClearColor() const { return clearColor_; }

    void beginFrame() override;
    Renderer* renderer() override { return renderer_.get(); }
    void endFrame() override;

    // The frame target as a new image.
    RefPtr<Image> newFrameImage() { return context_.newFrameImage(); }
    const RenderStats& lastFrameStats() const;

    // What the platform does to a backgrounded app: the context and every GL
    // object in it are dropped and a new context is made; then the renderer
    // restores its shaders and state and every texture is rebuilt from its
    // registered image. Nodes keep their textures and sprites.
    Status simulateContextLoss();
    // After the platform recreated the surface itself: rebuild shaders, state
    // and textures in the context that is current now.
    bool restoreGraphics();

    GLContext& context() { return context_; }

private:
    GLContext context_;
    std::unique_ptr<Renderer> renderer_;
    Color4F clearColor_{0, 0, 0, 1};
};

}  // namespace eng
