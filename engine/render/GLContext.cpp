/*
 * Sets up an EGL context for OpenGL ES 2 together with the target that frames are drawn into: a
 * texture behind a frame buffer object, or the page's canvas in the browser. init() obtains
 * display, config, context and surface in that order, then makes the context current and creates
 * the target; a failing step goes through fail(), which logs and tears everything down. A
 * generation number ties GL names to their context: makeCurrent() publishes it, destroy()
 * withdraws it, and destroyFrameTarget() checks it before deleting. readPixels() and
 * newFrameImage() take the drawn frame back out.
 */
#include "engine/render/GLContext.h"

#include <EGL/eglext.h>

#include <cstring>

#include "engine/platform/Log.h"
#include "engine/render/Image.h"

namespace eng {
namespace gl {

namespace {
unsigned g_generation = 0;
// Counts up and is not reset when a context goes, so names stored with an earlier context's number
// do not match a later context.
unsigned g_lastGeneration = 0;
}  // namespace

unsigned currentGeneration() { return g_generation; }

unsigned newGeneration() { return ++g_lastGeneration; }

void setCurrentGeneration(unsigned generation) { g_generation = generation; }

bool hasExtension(const char* name) {
    // glGetString needs a current context. An empty name would match at the same place again and
    // again, since p would not advance.
    if (g_generation == 0 || !name || !*name) return false;
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all) return false;
    size_t len = std::strlen(name);
    for (const char* p = all; (p = std::strstr(p, name)) != nullptr; p += len) {
        bool startOk = p == all || p[-1] == ' ';
        // Only a whole word counts: "GL_OES_texture_float" is also found inside
        // "GL_OES_texture_float_linear", but the next character there is '_', so the search goes
        // on.
        bool endOk = p[len] == ' ' || p[len] == '\0';
        if (startOk && endOk) return true;
    }
    return false;
}

}  // namespace gl

namespace {

const char* kTag = "eng";

// In the browser (emscripten's EGL over WebGL) the context draws straight to
// the page's canvas: the frame target is the default frame buffer, which the
// browser shows after each animation frame.
#ifdef __EMSCRIPTEN__
constexpr bool kDrawsToWindow = true;
EGLDisplay surfacelessDisplay() { return eglGetDisplay(EGL_DEFAULT_DISPLAY); }
#else
constexpr bool kDrawsToWindow = false;
EGLDisplay surfacelessDisplay() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // The entry point belongs to an EGL extension and may be absent; init() turns this answer into
    // a failure.
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}
#endif

// eglGetError also resets the error, so this has to run right after the failed call. Callers build
// the text as the argument of fail(), hence before destroy() makes EGL calls of its own.
std::string eglErrorText(const char* what) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04x)", what, static_cast<unsigned>(eglGetError()));
    return buf;
}

}  // namespace

GLContext::~GLContext() { destroy(); }

Status GLContext::fail(const std::string& message) {
    logMessage(LogPriority::Error, kTag, "GL context: %s", message.c_str());
    destroy();
    return Status::failure(message);
}

Status GLContext::init(int width, int height) {
    // A second init() starts from nothing instead of leaking the earlier context.
    destroy();
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        return fail("invalid frame size " + std::to_string(width) + " x " + std::to_string(height));
    }
    width_ = width;
    height_ = height;

    display_ = surfacelessDisplay();
    if (display_ == EGL_NO_DISPLAY) return fail("no EGL surfaceless display");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display_, &major, &minor)) {
        // Forgetting the display keeps destroy() from making calls on one that was not
        // initialised.
        display_ = EGL_NO_DISPLAY;
        return fail(eglErrorText("eglInitialize"));
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail(eglErrorText("eglBindAPI"));

    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, kDrawsToWindow ? EGL_WINDOW_BIT : EGL_PBUFFER_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                                    EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLint count = 0;
    // The call also succeeds when no config matches, with a count of 0.
    if (!eglChooseConfig(display_, configAttribs, &config_, 1, &count) || count < 1) {
        return fail("no RGBA8888 pbuffer config for OpenGL ES 2");
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, contextAttribs);
    if (context_ == EGL_NO_CONTEXT) return fail(eglErrorText("eglCreateContext"));
    // One pixel is enough: this surface only serves to make the context current, and drawing goes
    // to the frame buffer object.
    const EGLint pbufferAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    surface_ = kDrawsToWindow ? eglCreateWindowSurface(display_, config_, 0, nullptr)
                              : eglCreatePbufferSurface(display_, config_, pbufferAttribs);
    if (surface_ == EGL_NO_SURFACE) return fail(eglErrorText("eglCreatePbufferSurface"));
    // Must come before makeCurrent(), which publishes generation_ as the current number.
    generation_ = gl::newGeneration();
    if (!makeCurrent()) return fail(eglErrorText("eglMakeCurrent"));

    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    rendererName_ = renderer ? renderer : "";
    // hasExtension() answers false until a context is current, so this cannot move above
    // makeCurrent().
    elementIndexUint_ = gl::hasExtension("GL_OES_element_index_uint");
    return createFrameTarget();
}

bool GLContext::makeCurrent() {
    if (context_ == EGL_NO_CONTEXT) return false;
    if (!eglMakeCurrent(display_, surface_, surface_, context_)) return false;
    gl::setCurrentGeneration(generation_);
    return true;
}

Status GLContext::createFrameTarget() {
    if (kDrawsToWindow) {
        windowTarget_ = true;
        bindFrameTarget();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        return Status::success();
    }
    glGenTextures(1, &colorTexture_);
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    // ES 2 samples a texture whose sides are not powers of two only without mipmaps and with
    // clamped edges; the default filter and wrap modes would make such a frame texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "frame buffer incomplete (0x%04x)", status);
        // During a resize() as well, this gives up the whole context and not just the target.
        return fail(buf);
    }
    bindFrameTarget();
    // The texture was allocated without data, so its contents are undefined until this clear.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return Status::success();
}

void GLContext::destroyFrameTarget() {
    // Names are only meaningful in their own context: with another one current, the same numbers
    // could delete that context's objects. When destroy() finds this context not current, the
    // objects go with the context.
    if (context_ != EGL_NO_CONTEXT && gl::currentGeneration() == generation_) {
        if (fbo_) glDeleteFramebuffers(1, &fbo_);
        if (colorTexture_) glDeleteTextures(1, &colorTexture_);
    }
    fbo_ = 0;
    colorTexture_ = 0;
    windowTarget_ = false;
}

void GLContext::destroy() {
    // Comes first, while the context may still be current and its objects can be deleted by name.
    destroyFrameTarget();
    if (display_ != EGL_NO_DISPLAY) {
        // EGL puts off destroying a context or surface that is still current, so it is released
        // first. Another context that is current is left alone.
        if (context_ != EGL_NO_CONTEXT && eglGetCurrentContext() == context_) {
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
        if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
        if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
        // The display stays initialised: other contexts of the process may use
        // it, and EGL hands the same display to every caller.
    }
    // Withdraws the number only if it is this context's own. width_ and height_ are kept, which
    // recreate() relies on.
    if (context_ != EGL_NO_CONTEXT && gl::currentGeneration() == generation_) gl::setCurrentGeneration(0);
    generation_ = 0;
    surface_ = EGL_NO_SURFACE;
    context_ = EGL_NO_CONTEXT;
    display_ = EGL_NO_DISPLAY;
    config_ = nullptr;
}

// An unchanged size keeps the frame as it is; a new size replaces the target and starts from
// opaque black. When the new target cannot be made, the context is destroyed too, and false then
// means that init() or recreate() is needed.
bool GLContext::resize(int width, int height) {
    if (!isValid() || width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
    if (width == width_ && height == height_) return true;
    destroyFrameTarget();
    width_ = width;
    height_ = height;
    return static_cast<bool>(createFrameTarget());
}

void GLContext::bindFrameTarget() {
    // For the canvas fbo_ is 0, which is the default frame buffer, so windowTarget_ is what tells
    // it from having no target.
    if (!fbo_ && !windowTarget_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
}

std::vector<uint8_t> GLContext::readPixels() {
    std::vector<uint8_t> pixels;
    if (!isValid()) return pixels;
    GLint previous = 0;
    // The caller's frame buffer binding is remembered and put back after the read.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // Rows must be packed without gaps to fit the buffer: with an alignment of 8, a width of 3
    // would stretch each 12-byte row to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    size_t row = size_t(width_) * 4;
    std::vector<uint8_t> bottomUp(row * size_t(height_));
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    pixels.resize(bottomUp.size());
    for (int y = 0; y < height_; ++y) {
        // GL delivers the bottom row first and the result starts at the top: with a height of 3,
        // row 0 is copied from row 2 and row 2 from row 0.
        std::memcpy(&pixels[size_t(y) * row], &bottomUp[size_t(height_ - 1 - y) * row], row);
    }
    return pixels;
}

// Gives null without a valid context. The pixels come from readPixels(), so the first row of the
// image is the top of the frame.
RefPtr<Image> GLContext::newFrameImage() {
    if (!isValid()) return nullptr;
    std::vector<uint8_t> pixels = readPixels();
    RefPtr<Image> image = adoptRef(new Image());
    image->initWithPixels(std::move(pixels), width_, height_, false);
    return image;
}

// The new context has a new generation and a cleared frame, so GL objects made in the former one
// have to be created again. After a failure the size is still known and the call can be repeated.
Status GLContext::recreate() {
    int w = width_, h = height_;
    destroy();
    return init(w, h);
}

}  // namespace eng
