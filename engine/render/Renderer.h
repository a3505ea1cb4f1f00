// The drawing side of the engine: shaders, GL state, the projection from
// design-resolution points (y up) to the viewport, the draw calls that nodes
// make (quads, coloured triangles, lines, polygons), blending, the scissor
// test, render targets and per-frame statistics.
//
// One renderer serves one GL context and must be made while that context is
// current. GL objects are tied to the context generation (GL.h): after a
// context loss `restoreAfterContextLoss` rebuilds shaders, buffers and every
// texture, and anything that still holds an old name rebuilds it when used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/GL.h"
#include "engine/render/Texture2D.h"

namespace eng {

// One vertex of a textured, tinted quad: position, colour, texture coordinate.
struct V2F_C4B_T2F {
    float x = 0, y = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};
static_assert(sizeof(V2F_C4B_T2F) == 20, "vertex layout is uploaded as it is");

// Corners of a quad: top-left, bottom-left, top-right, bottom-right.
struct Quad {
    V2F_C4B_T2F tl, bl, tr, br;
};

// A vertex of an untextured coloured shape.
struct V2F_C4F {
    float x = 0, y = 0;
    Color4F color;
};

enum class ShaderKind { PositionTextureColor, PositionColor, PositionUniformColor };

// What the lattice program (useLatticeProgram) needs: the lattice in the
// space of its vertices, the part of each cell a sprite covers, and how that
// part maps onto the texture.
struct LatticeParams {
    Point origin;           // lower-left corner of cell (0, 0)
    Size pitch;             // from one cell to the next
    Size part;              // the sprite's size over the pitch (0..1]
    int cols = 0, rows = 0;
    float u0 = 0, v0 = 0;   // texture coordinate at the sprite's lower-left corner
    float du = 0, dv = 0;   // and its change across the sprite
};

struct RenderStats {
    unsigned drawCalls = 0;
    size_t bytesUploaded = 0;
    size_t quads = 0;
    // Bytes of the index lists that batches with hidden quads draw through
    // (apart from bytesUploaded, which counts vertex data, shared buffers and
    // the cell colours of batches drawn as a lattice).
    size_t indexBytesUploaded = 0;
};

// How the design resolution is fitted into the frame.
enum class FitPolicy { ExactFit, ShowAll, NoBorder };

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the shaders and makes the buffers; needs a current context.
    bool init();
    // The renderer used by code that has none at hand (render textures made
    // by texture builders): the last one initialised, until it is destroyed.
    static Renderer* current();

    // --- projection and frame ---------------------------------------------
    // The design area (points, y up, origin bottom-left) drawn into the
    // viewport (pixels of the frame target, origin bottom-left).
    void setProjection(const Size& designSize, const Rect& viewportPixels);
    // The viewport that fits `design` into a frame of `frame` pixels.
    static Rect fitViewport(const Size& frame, const Size& design, FitPolicy policy);
    const Size& getDesignSize() const { return target_.designSize; }
    const Rect& getViewport() const { return target_.viewport; }
    // Design points to target pixels and back (for scissor boxes).
    Rect worldRectToPixels(const Rect& world) const;
    // A rectangle in a node's space, through its node-to-world transform, to
    // a whole-pixel box (floor of the origin, ceiling of the far corner).
    Rect nodeRectToPixels(const Rect& local, const AffineTransform& nodeToWorld) const;
    Point worldToPixels(const Point& world) const;

    // Starts a frame: resets the frame's statistics, binds nothing (the
    // caller binds its frame target), applies the viewport.
    void beginFrame();
    // Draws what is queued and closes the frame's statistics.
    void endFrame();
    void clear(const Color4F& color);
    // Draws what is queued (called before any state change that matters).
    void flush();

    // --- drawing -----------------------------------------------------------
    // A quad in world coordinates; consecutive quads with the same texture and
    // blend function go out in one draw call.
    void drawQuad(Texture2D* texture, const Quad& worldQuad, const BlendFunc& blend);
    // Triangles (three vertices each) in the space given by `toWorld`.
    void drawTriangles(const V2F_C4F* vertices, size_t count, const BlendFunc& blend,
                       const AffineTransform& toWorld);
    // A rectangle filled with one colour per corner (bl, br, tl, tr order).
    void drawColorRect(const Rect& rect, const Color4F corners[4], const BlendFunc& blend,
                       const AffineTransform& toWorld);

    // Primitives for draw() overrides. They use the primitive blend function
    // and line width below and the model transform (set it from draw()).
    void setModelTransform(const AffineTransform& nodeToWorld) { model_ = nodeToWorld; }
    const AffineTransform& getModelTransform() const { return model_; }
    void setBlendFunc(const BlendFunc& blend) { primitiveBlend_ = blend; }
    const BlendFunc& getBlendFunc() const { return primitiveBlend_; }
    // Line width in pixels (1 by default).
    void setLineWidth(float width) { lineWidth_ = width > 0 ? width : 1; }
    float getLineWidth() const { return lineWidth_; }
    // Each consecutive pair of points is one segment; one draw call.
    void drawLines(const Point* points, size_t count, const Color4F& color);
    void drawLines(const Point* points, size_t count, const Color4F& color, float width);
    // Outline through the points (closed: back to the first).
    void drawPoly(const Point* points, size_t count, bool closed, const Color4F& color);
    // A filled convex polygon.
    void drawSolidPoly(const Point* points, size_t count, const Color4F& fill);
    // Filled and, when outlineWidth > 0, outlined with the current line width.
    void drawPolygon(const Point* points, size_t count, const Color4F& fill, float outlineWidth,
                     const Color4F& outline);

    // --- scissor -------------------------------------------------------------
    // The scissor test with a box in pixels of the current target.
    void enableScissor(const Rect& pixels);
    void disableScissor();
    bool isScissorEnabled() const { return target_.scissorOn; }
    const Rect& getScissorBox() const { return target_.scissor; }
    // Nested clipping: the new box is cut to the one in force; pop restores it.
    void pushScissor(const Rect& pixels);
    void popScissor();

    // --- render targets ------------------------------------------------------
    // Draws into `fbo` (size in pixels, drawing area the same in points) until
    // popTarget. The scissor test is off inside.
    void pushTarget(GLuint fbo, int width, int height);
    // The frame buffer of the bottom target (the window's frame target).
    void setFrameBuffer(GLuint fbo) { (targetStack_.empty() ? target_ : targetStack_.front()).fbo = fbo; }
    void popTarget();

    // --- low level, for nodes that keep their own buffers (sprite batches) ---
    // Makes the program current with MVP = toWorld then the projection;
    // returns its position/colour/texcoord attribute locations as 0/1/2.
    void useProgram(ShaderKind kind, const AffineTransform& toWorld);
    // World -> normalised device coordinates of the present target.
    const AffineTransform& projection() const { return target_.projection; }
    void applyBlend(const BlendFunc& blend);
    void bindTexture(Texture2D* texture);
    void bindArrayBuffer(GLuint buffer);
    void bindElementBuffer(GLuint buffer);
    // Points the three sprite attributes at a byte offset of the bound array buffer.
    void setSpriteAttributes(size_t byteOffset);
    void countDrawCall(size_t quads = 0) {
        ++stats_.drawCalls;
        stats_.quads += quads;
    }
    void countUpload(size_t bytes) { stats_.bytesUploaded += bytes; }
    void countIndexUpload(size_t bytes) { stats_.indexBytesUploaded += bytes; }
    // True when batches may draw more than kMaxQuadsPerCall quads in one call
    // (the context has 32-bit indices and they are allowed).
    bool hasElementIndexUint() const { return elementIndexUint_ && allowIndexUint_; }
    // Off: batches keep to 16-bit indices even where 32-bit ones exist.
    void setAllowElementIndexUint(bool allow) { allowIndexUint_ = allow; }
    // The program that draws a whole lattice of sprites from one quad (see
    // SpriteBatchNode): the batch's texture on unit 0, one colour per cell
    // from a cols x rows texture on unit 1, position attribute only. False
    // (nothing changed) when the program could not be built.
    bool useLatticeProgram(const AffineTransform& toWorld, const LatticeParams& lattice);
    bool hasLatticeProgram() const { return lattice_.id != 0 && !latticeDisabled_; }
    // For tests: behave as if the lattice program had failed to build.
    void setLatticeProgramDisabled(bool disabled) { latticeDisabled_ = disabled; }
    // GL_MAX_TEXTURE_SIZE of the context.
    int maxTextureSize() const { return maxTextureSize_; }
    // A shared element buffer of 16-bit indices for kMaxQuadsPerCall quads.
    GLuint quadIndexBuffer16();
    static constexpr size_t kMaxQuadsPerCall = 16384;

    // --- statistics and context loss ---------------------------------------
    const RenderStats& frameStats() const { return stats_; }
    const RenderStats& lastFrameStats() const { return lastStats_; }
    // Forgets every GL name (they died with the old context), rebuilds shaders
    // and buffers in the current context and reloads every texture.
    bool restoreAfterContextLoss();
    // Forgets cached GL state (bound program, texture, blend) without
    // rebuilding anything.
    void invalidateStateCache();
    unsigned generation() const { return generation_; }

private:
    struct Program {
        GLuint id = 0;
        GLint mvp = -1;
        GLint color = -1;
        GLint pointSize = -1;
        GLint texture = -1;
    };
    struct Target {
        GLuint fbo = 0;
        Size designSize;
        Rect viewport;
        AffineTransform projection;  // world -> normalised device coordinates
        bool scissorOn = false;
        Rect scissor;
        std::vector<std::pair<bool, Rect>> scissorStack;
    };

    bool ensureResources();
    bool buildPrograms();
    void releaseNames();
    void setAttributesEnabled(bool position, bool color, bool texCoord);
    void uploadStream(const void* data, size_t bytes);
    void drawUniformColor(GLenum mode, const Point* points, size_t count, const Color4F& color,
                          const AffineTransform& toWorld);
    void drawWideLines(const Point* points, size_t count, const Color4F& color, float width);
    void applyScissor();
    void applyViewport();

    struct LatticeProgram {
        GLuint id = 0;
        GLint mvp = -1, origin = -1, pitch = -1, grid = -1, uv = -1;
    };
    void buildLatticeProgram();
    // Makes program `index` (id) current, if it is not, and sets its matrix.
    void switchProgram(int index, GLuint id, GLint mvp, const AffineTransform& toWorld);

    Program programs_[3];
    LatticeProgram lattice_;
    bool latticeDisabled_ = false;
    int maxTextureSize_ = 0;
    unsigned generation_ = 0;
    GLuint streamBuffer_ = 0;
    GLuint quadIndices16_ = 0;
    bool elementIndexUint_ = false;
    bool allowIndexUint_ = true;
    float maxLineWidth_ = 1;

    Target target_;
    std::vector<Target> targetStack_;

    // Queued quads of one texture and blend function.
    std::vector<V2F_C4B_T2F> pending_;
    RefPtr<Texture2D> pendingTexture_;
    BlendFunc pendingBlend_;

    // Cached GL state.
    int currentProgram_ = -1;
    BlendFunc currentBlend_{0, 0};
    bool blendEnabled_ = false;
    GLuint currentArrayBuffer_ = 0;
    GLuint currentElementBuffer_ = 0;
    bool attribEnabled_[3] = {false, false, false};
    bool stateKnown_ = false;

    AffineTransform model_;
    BlendFunc primitiveBlend_ = BlendFunc::premultiplied();
    float lineWidth_ = 1;

    RenderStats stats_;
    RenderStats lastStats_;
};

}  // namespace eng
