// Shared pieces of the render tests: an offscreen context with a renderer,
// frame read-back and the comparison with golden images in tests/golden/.
//
// MOSARO_REFRESH_GOLDEN=1 rewrites the golden images instead of comparing
// (tests/golden/refresh.sh); a mismatch leaves the rendered frame in
// $TMPDIR/mosaro-golden-actual/ for a look.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/GLContext.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TestEnv.h"

namespace rendertest {

inline std::string goldenPath(const std::string& name) {
    return testenv::sourceDir() + "/tests/golden/" + name + ".png";
}

inline bool refreshingGolden() {
    const char* v = std::getenv("MOSARO_REFRESH_GOLDEN");
    return v && *v && std::string(v) != "0";
}

// Largest per-channel difference, or -1 when the sizes differ.
inline int maxChannelDiff(const eng::Image& a, const eng::Image& b, int* badPixels = nullptr, int tolerance = 0) {
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) return -1;
    int worst = 0, bad = 0;
    const uint8_t* pa = a.getData();
    const uint8_t* pb = b.getData();
    for (size_t i = 0; i < a.getDataLength(); i += 4) {
        int px = 0;
        for (int k = 0; k < 4; ++k) px = std::max(px, std::abs(int(pa[i + k]) - int(pb[i + k])));
        worst = std::max(worst, px);
        if (px > tolerance) ++bad;
    }
    if (badPixels) *badPixels = bad;
    return worst;
}

inline ::testing::AssertionResult matchesGolden(const eng::Image* frame, const std::string& name, int tolerance = 3) {
    if (!frame) return ::testing::AssertionFailure() << "no frame";
    std::string path = goldenPath(name);
    if (refreshingGolden()) {
        eng::Status saved = frame->saveToPng(path);
        if (!saved) return ::testing::AssertionFailure() << saved.error;
        return ::testing::AssertionSuccess();
    }
    eng::RefPtr<eng::Image> golden = eng::adoptRef(new eng::Image());
    bool loaded = static_cast<bool>(golden->initWithPngFile(path));
    int bad = 0;
    int diff = loaded ? maxChannelDiff(*frame, *golden, &bad, tolerance) : -1;
    if (loaded && diff >= 0 && diff <= tolerance) return ::testing::AssertionSuccess();
    std::string dir = (std::filesystem::temp_directory_path() / "mosaro-golden-actual").string();
    std::filesystem::create_directories(dir);
    std::string actual = dir + "/" + name + ".png";
    frame->saveToPng(actual);
    auto failure = ::testing::AssertionFailure();
    if (!loaded) failure << "golden image " << path << " missing or unreadable";
    else if (diff < 0) failure << "size differs from " << path;
    else failure << bad << " pixels differ by up to " << diff << " (tolerance " << tolerance << ") from " << path;
    return failure << "; rendered frame written to " << actual;
}

// An offscreen context of a fixed size with a renderer whose design size is
// the frame size. GL tests fail (not skip) when the context cannot be made.
class GLTest : public ::testing::Test {
protected:
    explicit GLTest(int width = 64, int height = 64) : width_(width), height_(height) {}

    void SetUp() override {
        eng::Status made = context_.init(width_, height_);
        ASSERT_TRUE(made) << "offscreen GL context: " << made.error;
        renderer_ = std::make_unique<eng::Renderer>();
        ASSERT_TRUE(renderer_->init());
        renderer_->setProjection(eng::Size(float(width_), float(height_)),
                                 eng::Rect(0, 0, float(width_), float(height_)));
    }

    void TearDown() override {
        eng::TextureCache::getInstance()->removeAllTextures();
        eng::AutoreleasePool::drain();
        renderer_.reset();
        context_.destroy();
    }

    void beginFrame(const eng::Color4F& clear = eng::Color4F(0, 0, 0, 1)) {
        context_.bindFrameTarget();
        renderer_->setFrameBuffer(context_.frameBuffer());
        renderer_->beginFrame();
        renderer_->clear(clear);
    }

    // Ends the frame and reads it back (top row first).
    eng::RefPtr<eng::Image> endFrame() {
        renderer_->endFrame();
        return context_.newFrameImage();
    }

    // Simulates the loss of the context: a new context, then the renderer's restore.
    void loseContext() {
        eng::Status made = context_.recreate();
        ASSERT_TRUE(made) << made.error;
        ASSERT_TRUE(renderer_->restoreAfterContextLoss());
    }

    eng::Renderer& r() { return *renderer_; }

    int width_, height_;
    eng::GLContext context_;
    std::unique_ptr<eng::Renderer> renderer_;
};

// A quad of a whole texture (or a texel rectangle) placed at `rect` in world
// coordinates, tinted with `color`.
inline eng::Quad texturedQuad(const eng::Rect& rect, eng::Texture2D* texture, const eng::Color4B& color,
                              eng::Rect texels = eng::Rect()) {
    float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
    if (texels.size.width <= 0) texels = eng::Rect(0, 0, tw, th);
    float u0 = texels.getMinX() / tw, u1 = texels.getMaxX() / tw;
    float v0 = texels.getMinY() / th, v1 = texels.getMaxY() / th;
    eng::Quad q;
    auto set = [&](eng::V2F_C4B_T2F& v, float x, float y, float u, float t) {
        v.x = x;
        v.y = y;
        v.r = color.r;
        v.g = color.g;
        v.b = color.b;
        v.a = color.a;
        v.u = u;
        v.v = t;
    };
    set(q.tl, rect.getMinX(), rect.getMaxY(), u0, v0);
    set(q.bl, rect.getMinX(), rect.getMinY(), u0, v1);
    set(q.tr, rect.getMaxX(), rect.getMaxY(), u1, v0);
    set(q.br, rect.getMaxX(), rect.getMinY(), u1, v1);
    return q;
}

}  // namespace rendertest
