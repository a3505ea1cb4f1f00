#include "engine/render/GLView.h"

#include "engine/render/Image.h"
#include "engine/scene/Director.h"

namespace eng {

GLView::GLView() = default;

GLView::~GLView() {
    Director* d = Director::getInstance();
    if (d->getDrawHooks() == this) d->setDrawHooks(nullptr);
    renderer_.reset();
    context_.destroy();
}

bool GLView::init(int width, int height, std::string* error) {
    renderer_.reset();
    if (!context_.init(width, height, error)) return false;
    auto renderer = std::make_unique<Renderer>();
    if (!renderer->init()) {
        if (error) *error = "renderer initialisation failed";
        context_.destroy();
        return false;
    }
    renderer_ = std::move(renderer);
    renderer_->setFrameBuffer(context_.frameBuffer());
    renderer_->setProjection(Size(float(width), float(height)), Rect(0, 0, float(width), float(height)));
    return true;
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

bool GLView::saveFramePng(const std::string& path, std::string* error) {
    RefPtr<Image> frame = newFrameImage();
    if (!frame) {
        if (error) *error = "no frame";
        return false;
    }
    return frame->saveToPng(path, error);
}

const RenderStats& GLView::lastFrameStats() const {
    static const RenderStats none;
    return renderer_ ? renderer_->lastFrameStats() : none;
}

bool GLView::simulateContextLoss(std::string* error) {
    if (!isValid()) return false;
    if (!context_.recreate(error)) return false;
    return restoreGraphics();
}

bool GLView::restoreGraphics() {
    if (!renderer_ || gl::currentGeneration() == 0) return false;
    if (!renderer_->restoreAfterContextLoss()) return false;
    renderer_->setFrameBuffer(context_.frameBuffer());
    return true;
}

}  // namespace eng
