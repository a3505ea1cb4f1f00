/*
 * Drives one frame of drawing on an offscreen context and rebuilds the graphics after a context
 * loss. init must succeed first; until then beginFrame and endFrame return at once. beginFrame
 * binds the target, hands its name and the projection to the renderer and clears, and endFrame
 * flushes what the scene queued in between.
 */
#include "engine/render/GLView.h"

#include "engine/render/Image.h"
#include "engine/scene/Director.h"

namespace eng {

GLView::GLView() = default;

GLView::~GLView() {
    Director* d = Director::getInstance();
    // Another view may have been installed since, so the hooks are cleared only when they are
    // still this one.
    if (d->getDrawHooks() == this) d->setDrawHooks(nullptr);
    // The renderer goes before the context: its destructor deletes GL names, which needs their
    // context current.
    renderer_.reset();
    context_.destroy();
}

Status GLView::init(int width, int height) {
    renderer_.reset();
    Status made = context_.init(width, height);
    if (!made) return made;
    auto renderer = std::make_unique<Renderer>();
    if (!renderer->init()) {
        context_.destroy();
        return Status::failure("renderer initialisation failed");
    }
    renderer_ = std::move(renderer);
    renderer_->setFrameBuffer(context_.frameBuffer());
    renderer_->setProjection(Size(float(width), float(height)), Rect(0, 0, float(width), float(height)));
    return Status::success();
}

bool GLView::resize(int width, int height) { return context_.resize(width, height); }

void GLView::beginFrame() {
    if (!isValid()) return;
    if (gl::currentGeneration() != context_.generation()) context_.makeCurrent();
    context_.bindFrameTarget();
    renderer_->setFrameBuffer(context_.frameBuffer());
    Director* d = Director::getInstance();
    Size frame(float(context_.width()), float(context_.height()));
    if (d->hasFrameSize()) renderer_->setProjection(d->getWinSize(), d->getViewport());
    else renderer_->setProjection(frame, Rect(0, 0, frame.width, frame.height));
    renderer_->beginFrame();
    renderer_->clear(clearColor_);
}

void GLView::endFrame() {
    if (!isValid()) return;
    renderer_->endFrame();
}

const RenderStats& GLView::lastFrameStats() const {
    // Static, so the returned reference stays valid when there is no renderer.
    static const RenderStats none;
    return renderer_ ? renderer_->lastFrameStats() : none;
}

Status GLView::simulateContextLoss() {
    if (!isValid()) return Status::failure("no context");
    Status made = context_.recreate();
    if (!made) return made;
    if (!restoreGraphics()) return Status::failure("graphics not restored");
    return Status::success();
}

bool GLView::restoreGraphics() {
    if (!renderer_ || gl::currentGeneration() == 0) return false;
    if (!renderer_->restoreAfterContextLoss()) return false;
    // The new context's frame buffer may have another name.
    renderer_->setFrameBuffer(context_.frameBuffer());
    return true;
}

}  // namespace eng
