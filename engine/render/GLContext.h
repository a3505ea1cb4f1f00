// An offscreen OpenGL ES 2 context with a frame buffer object of the window
// size. On this machine it comes from EGL's surfaceless platform (a 1 x 1
// pbuffer keeps the context current); drawing goes into the frame buffer
// object, which can be read back as RGBA, top row first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <EGL/egl.h>

#include "engine/base/RefPtr.h"
#include "engine/base/Status.h"
#include "engine/render/GL.h"

namespace eng {

class Image;

class GLContext {
public:
    GLContext() = default;
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    // Creates the context and the frame target and makes them current. Fails
    // (with the reason in the status and in the log) when anything fails; the
    // object is then empty and may be initialised again.
    Status init(int width, int height);
    bool isValid() const { return context_ != EGL_NO_CONTEXT && (fbo_ != 0 || windowTarget_); }
    void destroy();

    int width() const { return width_; }
    int height() const { return height_; }
    // New size of the frame target (its content is cleared).
    bool resize(int width, int height);

    bool makeCurrent();
    unsigned generation() const { return generation_; }
    // Binds the frame target and sets the viewport to all of it.
    void bindFrameTarget();
    GLuint frameBuffer() const { return fbo_; }

    // The frame target's pixels as RGBA, top row first (width * height * 4).
    std::vector<uint8_t> readPixels();
    // The same as a new image, or null without a context.
    RefPtr<Image> newFrameImage();

    // Drops the context and every GL object in it, then makes a new context
    // and frame target of the same size: what the platform does when the
    // surface is lost. Objects that hold GL names see a new generation.
    Status recreate();

    const std::string& rendererName() const { return rendererName_; }
    bool hasElementIndexUint() const { return elementIndexUint_; }

private:
    Status createFrameTarget();
    void destroyFrameTarget();
    Status fail(const std::string& message);

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
    EGLConfig config_ = nullptr;
    unsigned generation_ = 0;
    GLuint fbo_ = 0;
    GLuint colorTexture_ = 0;
    bool windowTarget_ = false;  // the frame target is the window's own frame buffer (0)
    int width_ = 0;
    int height_ = 0;
    bool elementIndexUint_ = false;
    std::string rendererName_;
};

}  // namespace eng
