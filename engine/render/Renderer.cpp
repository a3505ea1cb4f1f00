/*
 * Draws 2D quads, triangles, lines and polygons with OpenGL ES 2, collecting consecutive quads of
 * one texture and blend into a single draw call. Other drawing calls, and changes of projection,
 * scissor or target, flush the collected quads first, so things appear in the order they were
 * drawn. GL objects are built lazily by ensureResources, which compares the context's generation
 * with its own and starts anew when they differ. A cache of program, blend, buffer and array state
 * skips repeated GL calls and must be invalidated when GL's state may have changed behind it.
 * Projection, viewport and scissor live in a target record that is stacked for offscreen drawing.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "engine/platform/Log.h"

namespace eng {

namespace {

const char* kTag = "eng";
// The renderer whose init succeeded last; its destructor clears this.
Renderer* g_current = nullptr;

// Fixed locations, bound before linking in every program, so the attribute setup need not ask each
// program where its inputs are.
enum Attrib : GLuint { kPosition = 0, kColor = 1, kTexCoord = 2 };

const char* kSpriteVertex = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_mvp * vec4(a_position, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";
// The vertex colour tints the texture: white leaves it unchanged, and the colour's alpha scales
// the texture's.
const char* kSpriteFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";
const char* kColorVertex = R"(
attribute vec2 a_position;
attribute vec4 a_color;
uniform mat4 u_mvp;
varying lowp vec4 v_color;
void main() {
    gl_Position = u_mvp * vec4(a_position, 0.0, 1.0);
    v_color = a_color;
}
)";
const char* kColorFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";
// The point size is written for every mode because GL leaves it undefined for points otherwise;
// lines and triangles ignore it.
const char* kUniformVertex = R"(
attribute vec2 a_position;
uniform mat4 u_mvp;
uniform float u_pointSize;
void main() {
    gl_Position = u_mvp * vec4(a_position, 0.0, 1.0);
    gl_PointSize = u_pointSize;
}
)";
const char* kUniformFragment = R"(
precision mediump float;
uniform vec4 u_color;
void main() {
    gl_FragColor = u_color;
}
)";

// A lattice of equal sprites drawn from one quad over its bounds: each
// fragment finds its cell, is discarded outside the part the sprite covers
// and where the cell has no sprite (alpha 0 in the cell colours), and is the
// cell's colour times the texture at the sprite's texture coordinate, as the
// sprite's own quad would give it. Cell coordinates need more than mediump's
// ten bits of fraction on a large board, hence highp where there is one. A
// fragment that rounding puts just past the last column or row samples the
// edge texel (clamped): the cell it belongs to.
const char* kLatticeVertex = R"(
attribute vec2 a_position;
uniform mat4 u_mvp;
uniform vec2 u_origin;
uniform vec2 u_pitch;
varying highp vec2 v_cell;
void main() {
    gl_Position = u_mvp * vec4(a_position, 0.0, 1.0);
    v_cell = (a_position - u_origin) / u_pitch;
}
)";
// With u_grid.x = 0.9 and ten columns, v_cell.x = 3.45 is cell 3 with f.x = 0.5, and 3.95 gives
// 1.06 and is discarded as gap. The colour is read at (3 + 0.5) / 10 = 0.35, the centre of that
// cell's texel, so neighbouring cells do not mix.
const char* kLatticeFragment = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
varying vec2 v_cell;
uniform sampler2D u_texture;
uniform sampler2D u_colors;
uniform vec4 u_grid;  // part of a cell covered (x, y), cells (x, y)
uniform vec4 u_uv;    // texture coordinate at the lower-left corner, change across
void main() {
    vec2 cell = floor(v_cell);
    vec2 f = (v_cell - cell) / u_grid.xy;
    if (f.x >= 1.0 || f.y >= 1.0) discard;
    vec4 color = texture2D(u_colors, (cell + 0.5) / u_grid.zw);
    if (color.a == 0.0) discard;
    gl_FragColor = color * texture2D(u_texture, u_uv.xy + f * u_uv.zw);
}
)";

// Returns 0 with the driver's message in log when the source does not compile; the failed shader
// is deleted here, so the caller has nothing to release.
GLuint compile(GLenum type, const char* source, std::string* log) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[1024] = {0};
        glGetShaderInfoLog(shader, sizeof buf - 1, nullptr, buf);
        *log = buf;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint link(const char* vs, const char* fs, std::string* log) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, log);
    if (!v) return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, log);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    // Locations take effect at the next link, so they are bound before glLinkProgram.
    glBindAttribLocation(p, kPosition, "a_position");
    glBindAttribLocation(p, kColor, "a_color");
    glBindAttribLocation(p, kTexCoord, "a_texCoord");
    glLinkProgram(p);
    // An attached shader is only marked for deletion and goes away with the program, so deleting
    // both here covers the success and the failure path.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[1024] = {0};
        glGetProgramInfoLog(p, sizeof buf - 1, nullptr, buf);
        *log = buf;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// GL matrices are stored by columns: x' = a * x + c * y + tx puts a, c and tx at indices 0, 4 and
// 12. Depth passes through unchanged.
void toMatrix(const AffineTransform& t, GLfloat m[16]) {
    std::memset(m, 0, 16 * sizeof(GLfloat));
    m[0] = t.a;
    m[1] = t.b;
    m[4] = t.c;
    m[5] = t.d;
    m[10] = 1;
    m[12] = t.tx;
    m[13] = t.ty;
    m[15] = 1;
}

}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
    // Names are deleted only in the context they came from. In a newer one the same numbers may
    // belong to other objects.
    if (generation_ != 0 && generation_ == gl::currentGeneration()) {
        for (auto& p : programs_) {
            if (p.id) glDeleteProgram(p.id);
        }
        if (streamBuffer_) glDeleteBuffers(1, &streamBuffer_);
        if (quadIndices16_) glDeleteBuffers(1, &quadIndices16_);
        if (lattice_.id) glDeleteProgram(lattice_.id);
    }
    if (g_current == this) g_current = nullptr;
}

Renderer* Renderer::current() { return g_current; }

bool Renderer::init() {
    if (gl::currentGeneration() == 0) {
        logMessage(LogPriority::Error, kTag, "renderer: no current GL context");
        return false;
    }
    if (!ensureResources()) return false;
    g_current = this;
    return true;
}

// Forgets the names without deleting them, for a context that is already gone. Generation 0 makes
// the next ensureResources build everything again.
void Renderer::releaseNames() {
    for (auto& p : programs_) p = Program();
    lattice_ = LatticeProgram();
    streamBuffer_ = 0;
    quadIndices16_ = 0;
    generation_ = 0;
    invalidateStateCache();
}

bool Renderer::buildPrograms() {
    // The order must follow the values of ShaderKind, which useProgram uses as index into
    // programs_.
    const char* sources[3][2] = {{kSpriteVertex, kSpriteFragment},
                                 {kColorVertex, kColorFragment},
                                 {kUniformVertex, kUniformFragment}};
    for (int i = 0; i < 3; ++i) {
        std::string log;
        GLuint id = link(sources[i][0], sources[i][1], &log);
        if (!id) {
            logMessage(LogPriority::Error, kTag, "renderer: shader %d failed: %s", i, log.c_str());
            return false;
        }
        Program& p = programs_[i];
        p.id = id;
        // A uniform the program lacks gives location -1, which GL ignores when it is set; the test
        // on texture below relies on it too.
        p.mvp = glGetUniformLocation(id, "u_mvp");
        p.color = glGetUniformLocation(id, "u_color");
        p.pointSize = glGetUniformLocation(id, "u_pointSize");
        p.texture = glGetUniformLocation(id, "u_texture");
        if (p.texture >= 0) {
            // glUniform1i acts on the program in use, hence the switch. Samplers keep their unit,
            // so this is done once per program.
            glUseProgram(id);
            glUniform1i(p.texture, 0);
        }
    }
    glUseProgram(0);
    buildLatticeProgram();
    return true;
}

// Optional: without it batches draw their quads (or the solid form, which
// needs no program of its own). Without high precision in fragment shaders
// the cells of a large lattice would blur into each other: none then.
void Renderer::buildLatticeProgram() {
    GLint range[2] = {0, 0}, precision = 0;
    glGetShaderPrecisionFormat(GL_FRAGMENT_SHADER, GL_HIGH_FLOAT, range, &precision);
    // A driver without high precision in fragment shaders reports 0 here. Returning leaves
    // lattice_ empty, and the renderer works on without it.
    if (precision < 20) {
        logMessage(LogPriority::Info, kTag, "renderer: no high precision in fragment shaders; batches draw quads");
        return;
    }
    std::string log;
    GLuint id = link(kLatticeVertex, kLatticeFragment, &log);
    if (!id) {
        logMessage(LogPriority::Warning, kTag, "renderer: lattice shader failed (batches draw quads): %s", log.c_str());
        return;
    }
    LatticeProgram& p = lattice_;
    p.id = id;
    p.mvp = glGetUniformLocation(id, "u_mvp");
    p.origin = glGetUniformLocation(id, "u_origin");
    p.pitch = glGetUniformLocation(id, "u_pitch");
    p.grid = glGetUniformLocation(id, "u_grid");
    p.uv = glGetUniformLocation(id, "u_uv");
    glUseProgram(id);
    glUniform1i(glGetUniformLocation(id, "u_texture"), 0);
    // The cell colours are read from texture unit 1 and the sprite texture from unit 0.
    // bindTexture serves unit 0 only, so whoever draws a lattice must bind the colours itself.
    glUniform1i(glGetUniformLocation(id, "u_colors"), 1);
}

// The gate before GL work: false without a context, immediate when the resources belong to the
// current one, a full rebuild otherwise. Collected quads are dropped in a rebuild.
bool Renderer::ensureResources() {
    unsigned gen = gl::currentGeneration();
    if (gen == 0) return false;
    if (gen == generation_) return true;
    // Names of an older context died with it: forget them, build anew.
    pending_.clear();
    pendingTexture_.reset();
    releaseNames();
    if (!buildPrograms()) {
        // Unlike the names forgotten above, these were made in the current context, so they are
        // deleted. generation_ stays 0 and the next call tries again.
        for (auto& p : programs_) {
            if (p.id) glDeleteProgram(p.id);
            p = Program();
        }
        return false;
    }
    glGenBuffers(1, &streamBuffer_);
    elementIndexUint_ = gl::hasExtension("GL_OES_element_index_uint");
    GLfloat range[2] = {1, 1};
    glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, range);
    maxLineWidth_ = std::max(1.0f, range[1]);
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    maxTextureSize_ = int(maxTexture);
    // Set only once everything exists, so that a failed build is never taken for a finished one.
    generation_ = gen;
    // Building the programs changed the program in use without telling the cache.
    invalidateStateCache();
    return true;
}

bool Renderer::restoreAfterContextLoss() {
    // Clears the generation too, so the rebuild happens even if the numbers happen to match.
    releaseNames();
    if (!ensureResources()) return false;
    Texture2D::reloadAll();
    // A new context starts with its own viewport and scissor; target_ still holds the wanted ones.
    // Both calls do nothing until ensureResources has set the generation.
    applyViewport();
    applyScissor();
    return true;
}

// Picks values that no real request matches: program -1, blend source 0 and unknown arrays. The
// next draw then sets its state in GL whatever was there before.
void Renderer::invalidateStateCache() {
    currentProgram_ = -1;
    currentBlend_ = BlendFunc{0, 0};
    blendEnabled_ = false;
    currentArrayBuffer_ = 0;
    currentElementBuffer_ = 0;
    for (bool& e : attribEnabled_) e = false;
    stateKnown_ = false;
}

// --- projection -----------------------------------------------------------------

void Renderer::setProjection(const Size& designSize, const Rect& viewportPixels) {
    // Quads already collected belong to the old projection and must be drawn with it.
    flush();
    target_.designSize = designSize;
    target_.viewport = viewportPixels;
    // An empty design size counts as 1, so the scale never divides by zero.
    float w = designSize.width > 0 ? designSize.width : 1;
    float h = designSize.height > 0 ? designSize.height : 1;
    // Maps the design area to GL's -1 to 1 range: at width 480, x = 0 gives -1, 240 gives 0 and
    // 480 gives 1.
    target_.projection = AffineTransform::make(2 / w, 0, 0, 2 / h, -1, -1);
    applyViewport();
}

Rect Renderer::fitViewport(const Size& frame, const Size& design, FitPolicy policy) {
    if (design.width <= 0 || design.height <= 0 || policy == FitPolicy::ExactFit) {
        return Rect(0, 0, frame.width, frame.height);
    }
    float sx = frame.width / design.width, sy = frame.height / design.height;
    // The smaller scale shows all of the design with bars; the larger fills the frame and cuts the
    // excess. For a 1024 x 768 frame and a 480 x 320 design the scales are 2.13 and 2.4: the first
    // gives 1024 x 682.7 with y = 42.7, the second 1152 x 768 with x = -64.
    float s = policy == FitPolicy::ShowAll ? std::min(sx, sy) : std::max(sx, sy);
    float w = design.width * s, h = design.height * s;
    return Rect((frame.width - w) / 2, (frame.height - h) / 2, w, h);
}

void Renderer::applyViewport() {
    // Without resources in the current context nothing is sent to GL; the viewport stays in
    // target_, and beginFrame applies it.
    if (generation_ == 0 || generation_ != gl::currentGeneration()) return;
    const Rect& v = target_.viewport;
    glViewport(GLint(std::lround(v.origin.x)), GLint(std::lround(v.origin.y)), GLsizei(std::lround(v.size.width)),
               GLsizei(std::lround(v.size.height)));
}

// Scales by viewport over design size and adds the viewport's corner. With a 480 x 320 design in a
// 960 x 640 viewport at the origin, (100, 50) becomes (200, 100).
Point Renderer::worldToPixels(const Point& world) const {
    const Size& d = target_.designSize;
    const Rect& v = target_.viewport;
    float sx = d.width > 0 ? v.size.width / d.width : 1;
    float sy = d.height > 0 ? v.size.height / d.height : 1;
    return Point(v.origin.x + world.x * sx, v.origin.y + world.y * sy);
}

Rect Renderer::worldRectToPixels(const Rect& world) const {
    Rect r = world.standardized();
    Point a = worldToPixels(r.origin);
    Point b = worldToPixels(Point(r.getMaxX(), r.getMaxY()));
    return Rect(a, Size(b.x - a.x, b.y - a.y)).standardized();
}

Rect Renderer::nodeRectToPixels(const Rect& local, const AffineTransform& nodeToWorld) const {
    Rect px = worldRectToPixels(nodeToWorld.applyToRect(local.standardized()));
    // Rounded outwards so that no partly covered pixel is lost: edges 10.2 and 20.7 become 10 and
    // 21.
    float x0 = std::floor(px.getMinX()), y0 = std::floor(px.getMinY());
    float x1 = std::ceil(px.getMaxX()), y1 = std::ceil(px.getMaxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// --- frame ------------------------------------------------------------------------

void Renderer::beginFrame() {
    ensureResources();
    stats_ = RenderStats();
    // Other code may have used GL since the last frame, so the cached state is not relied on.
    invalidateStateCache();
    applyViewport();
    applyScissor();
}

void Renderer::endFrame() {
    // Before the statistics are copied, so the last batch is counted in them.
    flush();
    lastStats_ = stats_;
}

void Renderer::clear(const Color4F& color) {
    flush();
    if (!ensureResources()) return;
    // glClear respects the scissor box, so the test is switched off around it and the whole target
    // is cleared. The viewport does not limit glClear either: bars around the design area are
    // cleared too.
    bool scissor = target_.scissorOn;
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

// --- low-level state -------------------------------------------------------------

void Renderer::switchProgram(int index, GLuint id, GLint mvp, const AffineTransform& toWorld) {
    if (currentProgram_ != index) {
        glUseProgram(id);
        currentProgram_ = index;
    }
    // Sent on every call, even when the program stays: the projection or toWorld may have changed,
    // and each program keeps its own copy. The vertices go through toWorld first, then the
    // projection.
    GLfloat m[16];
    toMatrix(toWorld.concat(target_.projection), m);
    glUniformMatrix4fv(mvp, 1, GL_FALSE, m);
}

void Renderer::useProgram(ShaderKind kind, const AffineTransform& toWorld) {
    if (!ensureResources()) return;
    const int index = static_cast<int>(kind);
    switchProgram(index, programs_[index].id, programs_[index].mvp, toWorld);
    if (kind == ShaderKind::PositionTextureColor) setAttributesEnabled(true, true, true);
    else if (kind == ShaderKind::PositionColor) setAttributesEnabled(true, true, false);
    else setAttributesEnabled(true, false, false);
}

bool Renderer::useLatticeProgram(const AffineTransform& toWorld, const LatticeParams& l) {
    if (!ensureResources() || !hasLatticeProgram()) return false;
    // Numbered after the ShaderKind programs.
    switchProgram(static_cast<int>(std::size(programs_)), lattice_.id, lattice_.mvp, toWorld);
    glUniform2f(lattice_.origin, l.origin.x, l.origin.y);
    glUniform2f(lattice_.pitch, l.pitch.width, l.pitch.height);
    glUniform4f(lattice_.grid, l.part.width, l.part.height, float(l.cols), float(l.rows));
    glUniform4f(lattice_.uv, l.u0, l.v0, l.du, l.dv);
    setAttributesEnabled(true, false, false);
    return true;
}

// Arrays the program does not read are switched off: one left enabled still points at its earlier
// buffer and offset, which may not hold enough data for the next draw.
void Renderer::setAttributesEnabled(bool position, bool color, bool texCoord) {
    bool want[3] = {position, color, texCoord};
    for (GLuint i = 0; i < 3; ++i) {
        if (!stateKnown_ || attribEnabled_[i] != want[i]) {
            if (want[i]) glEnableVertexAttribArray(i);
            else glDisableVertexAttribArray(i);
            attribEnabled_[i] = want[i];
        }
    }
    stateKnown_ = true;
}

void Renderer::applyBlend(const BlendFunc& blend) {
    bool enable = !(blend.src == GL_ONE && blend.dst == GL_ZERO);
    // Source 0 is the mark left by invalidateStateCache: blendEnabled_ is then a guess, so the
    // switch is sent regardless.
    if (enable != blendEnabled_ || currentBlend_.src == 0) {
        if (enable) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        blendEnabled_ = enable;
    }
    // Colour follows the blend function; alpha always accumulates as
    // "over", so render targets keep a usable (premultiplied) alpha and the
    // frame stays opaque whatever colour blend a node asks for.
    if (enable && blend != currentBlend_) glBlendFuncSeparate(blend.src, blend.dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Recorded as replace when blending is off, so the next blended draw differs from it and sends
    // its function again.
    currentBlend_ = enable ? blend : BlendFunc{GL_ONE, GL_ZERO};
}

void Renderer::bindTexture(Texture2D* texture) {
    // Bound every time: getName may upload a texture, which binds it, so a
    // remembered binding cannot be trusted.
    GLuint name = texture ? texture->getName() : 0;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
}

void Renderer::bindArrayBuffer(GLuint buffer) {
    if (buffer != currentArrayBuffer_) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        currentArrayBuffer_ = buffer;
    }
}

void Renderer::bindElementBuffer(GLuint buffer) {
    if (buffer != currentElementBuffer_) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
        currentElementBuffer_ = buffer;
    }
}

// GL ties each pointer to the array buffer bound at this moment, so the vertex buffer must be
// bound first. byteOffset is where the first vertex starts in it. The colour bytes are normalised:
// 255 arrives in the shader as 1.0.
void Renderer::setSpriteAttributes(size_t byteOffset) {
    auto at = [byteOffset](size_t field) { return reinterpret_cast<const void*>(byteOffset + field); };
    const GLsizei stride = sizeof(V2F_C4B_T2F);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(V2F_C4B_T2F, x)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(V2F_C4B_T2F, r)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(V2F_C4B_T2F, u)));
}

// Built once per context, since the pattern is the same for any quads; smaller batches use the
// front of it. The 16-bit indices require kMaxQuadsPerCall * 4 to stay within 65536.
GLuint Renderer::quadIndexBuffer16() {
    if (!ensureResources()) return 0;
    if (!quadIndices16_) {
        std::vector<GLushort> idx(kMaxQuadsPerCall * 6);
        for (size_t q = 0; q < kMaxQuadsPerCall; ++q) {
            GLushort base = GLushort(q * 4);
            GLushort* o = &idx[q * 6];
            // Corners come in the order top-left, bottom-left, top-right, bottom-right. The second
            // quad has base 4 and gives 4, 5, 6 and 6, 5, 7: two triangles sharing a diagonal.
            o[0] = base;
            o[1] = GLushort(base + 1);
            o[2] = GLushort(base + 2);
            o[3] = GLushort(base + 2);
            o[4] = GLushort(base + 1);
            o[5] = GLushort(base + 3);
        }
        glGenBuffers(1, &quadIndices16_);
        bindElementBuffer(quadIndices16_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(GLushort)), idx.data(), GL_STATIC_DRAW);
    }
    return quadIndices16_;
}

// Replaces the buffer's whole storage, so the driver need not wait for earlier draws still reading
// the old data. The buffer stays bound, which the attribute pointers set after this call depend
// on.
void Renderer::uploadStream(const void* data, size_t bytes) {
    bindArrayBuffer(streamBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data, GL_STREAM_DRAW);
    countUpload(bytes);
}

// --- drawing ---------------------------------------------------------------------

void Renderer::drawQuad(Texture2D* texture, const Quad& q, const BlendFunc& blend) {
    // A batch ends when the texture or blend changes or when the index buffer has no more quads to
    // offer.
    if (!pending_.empty() && (pendingTexture_.get() != texture || pendingBlend_ != blend ||
                              pending_.size() >= kMaxQuadsPerCall * 4)) {
        flush();
    }
    if (pending_.empty()) {
        pendingTexture_ = texture;
        pendingBlend_ = blend;
    }
    // This order must match the index pattern in quadIndexBuffer16.
    pending_.push_back(q.tl);
    pending_.push_back(q.bl);
    pending_.push_back(q.tr);
    pending_.push_back(q.br);
}

void Renderer::flush() {
    if (pending_.empty()) return;
    if (ensureResources()) {
        size_t quads = pending_.size() / 4;
        GLuint indices = quadIndexBuffer16();
        // The corners are already in world space, so only the projection is applied. That lets
        // quads of different nodes share a call.
        useProgram(ShaderKind::PositionTextureColor, AffineTransform::identity());
        applyBlend(pendingBlend_);
        bindTexture(pendingTexture_.get());
        uploadStream(pending_.data(), pending_.size() * sizeof(V2F_C4B_T2F));
        setSpriteAttributes(0);
        bindElementBuffer(indices);
        glDrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_SHORT, nullptr);
        countDrawCall(quads);
    }
    // Also emptied when there is no context, so quads do not pile up while nothing can be drawn.
    pending_.clear();
    pendingTexture_.reset();
}

void Renderer::drawTriangles(const V2F_C4F* vertices, size_t count, const BlendFunc& blend,
                             const AffineTransform& toWorld) {
    flush();
    if (!vertices || count < 3 || !ensureResources()) return;
    useProgram(ShaderKind::PositionColor, toWorld);
    applyBlend(blend);
    uploadStream(vertices, count * sizeof(V2F_C4F));
    const GLsizei stride = sizeof(V2F_C4F);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V2F_C4F, x)));
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V2F_C4F, color)));
    // Left-over vertices that make no triangle are not drawn: 7 vertices draw 6.
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(count - count % 3));
    countDrawCall();
}

void Renderer::drawColorRect(const Rect& rect, const Color4F corners[4], const BlendFunc& blend,
                             const AffineTransform& toWorld) {
    float x0 = rect.getMinX(), y0 = rect.getMinY(), x1 = rect.getMaxX(), y1 = rect.getMaxY();
    // Corner colours are given as bottom-left, bottom-right, top-left, top-right, and GL blends
    // between them across the two triangles.
    V2F_C4F bl{x0, y0, corners[0]}, br{x1, y0, corners[1]}, tl{x0, y1, corners[2]}, tr{x1, y1, corners[3]};
    V2F_C4F v[6] = {bl, br, tl, tl, br, tr};
    drawTriangles(v, 6, blend, toWorld);
}

void Renderer::drawUniformColor(GLenum mode, const Point* points, size_t count, const Color4F& color,
                                const AffineTransform& toWorld) {
    flush();
    if (!ensureResources()) return;
    useProgram(ShaderKind::PositionUniformColor, toWorld);
    const Program& p = programs_[static_cast<int>(ShaderKind::PositionUniformColor)];
    glUniform4f(p.color, color.r, color.g, color.b, color.a);
    glUniform1f(p.pointSize, 1.0f);
    applyBlend(primitiveBlend_);
    uploadStream(points, count * sizeof(Point));
    // Points are read as two packed floats from the start of the stream buffer; the colour is a
    // uniform, so no other array is needed.
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Point), nullptr);
    glDrawArrays(mode, 0, GLsizei(count));
    countDrawCall();
}

void Renderer::drawLines(const Point* points, size_t count, const Color4F& color) {
    drawLines(points, count, color, lineWidth_);
}

void Renderer::drawLines(const Point* points, size_t count, const Color4F& color, float width) {
    if (!points || count < 2) return;
    // Each pair of points is a separate segment, so an odd last point is dropped: 5 points draw 2
    // segments.
    count -= count % 2;
    // maxLineWidth_ is read from the driver when the resources are built, so at generation 0 it is
    // not yet known and the GL line path is taken.
    if (width <= maxLineWidth_ || generation_ == 0) {
        flush();
        if (!ensureResources()) return;
        glLineWidth(width > 0 ? width : 1);
        drawUniformColor(GL_LINES, points, count, color, model_);
        return;
    }
    drawWideLines(points, count, color, width);
}

// Segments wider than the driver's lines: each becomes a rectangle of two
// triangles, built in world space so the width stays in pixels.
void Renderer::drawWideLines(const Point* points, size_t count, const Color4F& color, float width) {
    // Measures how many pixels one world unit covers, from the x scale. If the viewport is twice
    // the design size, a width of 8 pixels is 4 world units and half is 2.
    Point px = worldToPixels(Point(1, 1)) - worldToPixels(Point(0, 0));
    float perPixel = px.x != 0 ? 1 / std::fabs(px.x) : 1;
    float half = width * perPixel / 2;
    std::vector<Point> tris;
    tris.reserve(count * 3);
    for (size_t i = 0; i + 1 < count; i += 2) {
        Point a = model_.apply(points[i]), b = model_.apply(points[i + 1]);
        Point d = b - a;
        float len = d.length();
        // A segment without length has no direction, and dividing by len would fail.
        if (len <= 0) continue;
        // n points sideways and e along the segment. From (0, 0) to (10, 0) with half = 2, n is
        // (0, 2) and e is (2, 0), so the corners are (-2, 2), (-2, -2), (12, 2) and (12, -2).
        Point n(-d.y / len * half, d.x / len * half);
        Point e = d / len * half;  // square caps, like wide GL lines
        Point a0 = a - e + n, a1 = a - e - n, b0 = b + e + n, b1 = b + e - n;
        tris.insert(tris.end(), {a0, a1, b0, b0, a1, b1});
    }
    if (tris.empty()) return;
    // The model transform was applied to the points above, so identity is passed here; passing
    // model_ would apply it twice.
    drawUniformColor(GL_TRIANGLES, tris.data(), tris.size(), color, AffineTransform::identity());
}

void Renderer::drawPoly(const Point* points, size_t count, bool closed, const Color4F& color) {
    if (!points || count < 2) return;
    std::vector<Point> segs;
    segs.reserve(count * 2);
    for (size_t i = 0; i + 1 < count; ++i) {
        segs.push_back(points[i]);
        segs.push_back(points[i + 1]);
    }
    // With two points the closing segment would draw the same line again, which shows when the
    // colour is translucent.
    if (closed && count > 2) {
        segs.push_back(points[count - 1]);
        segs.push_back(points[0]);
    }
    drawLines(segs.data(), segs.size(), color, lineWidth_);
}

void Renderer::drawSolidPoly(const Point* points, size_t count, const Color4F& fill) {
    if (!points || count < 3) return;
    // A fan around the first point: it fills convex outlines exactly, while a concave one may be
    // covered outside its edge.
    drawUniformColor(GL_TRIANGLE_FAN, points, count, fill, model_);
}

void Renderer::drawPolygon(const Point* points, size_t count, const Color4F& fill, float outlineWidth,
                           const Color4F& outline) {
    drawSolidPoly(points, count, fill);
    if (outlineWidth > 0) {
        // drawPoly takes its width from lineWidth_, so the outline's width is put there for the
        // call and the caller's is restored after it. The outline is drawn second and lies over
        // the fill.
        float saved = lineWidth_;
        lineWidth_ = outlineWidth;
        drawPoly(points, count, true, outline);
        lineWidth_ = saved;
    }
}

// --- scissor -------------------------------------------------------------------------

void Renderer::applyScissor() {
    if (generation_ == 0 || generation_ != gl::currentGeneration()) return;
    if (!target_.scissorOn) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // The box's edges in whole pixels, held to one pixel beyond the viewport:
    // a box far outside the window (a node placed there by bad input) keeps
    // exactly its part inside, its numbers always fit GL's integers, and no
    // driver is handed coordinates far beyond its framebuffer (some clip such
    // boxes wrongly).
    const bool hasViewport = target_.viewport.size.width > 0 && target_.viewport.size.height > 0;
    const Rect v = hasViewport ? target_.viewport : Rect(0, 0, 16384, 16384);
    // NaN is the one value not equal to itself; it becomes the low edge, so a box with such
    // numbers still yields valid integers.
    auto edge = [](double e, double low, double high) { return e == e ? std::min(std::max(e, low), high) : low; };
    const double left = std::floor(double(v.getMinX())) - 1, right = std::ceil(double(v.getMaxX())) + 1;
    const double bottom = std::floor(double(v.getMinY())) - 1, top = std::ceil(double(v.getMaxY())) + 1;
    const Rect& r = target_.scissor;
    // Edges are rounded outwards, then clamped. In a viewport 0 to 960 wide the limits are -1 and
    // 961: a box from 10.5 to 30.5 becomes x = 10, width 21, and one starting at 1e9 has both
    // edges at 961 and width 0, which clips everything.
    const double x0 = edge(std::floor(double(r.origin.x)), left, right);
    const double y0 = edge(std::floor(double(r.origin.y)), bottom, top);
    const double x1 = edge(std::ceil(double(r.origin.x) + double(r.size.width)), left, right);
    const double y1 = edge(std::ceil(double(r.origin.y) + double(r.size.height)), bottom, top);
    GLint x = GLint(x0), y = GLint(y0);
    GLsizei w = GLsizei(std::max(0.0, x1 - x0)), h = GLsizei(std::max(0.0, y1 - y0));
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
}

// Replaces the current box without saving or intersecting it; pushScissor does both.
void Renderer::enableScissor(const Rect& pixels) {
    flush();
    target_.scissorOn = true;
    target_.scissor = pixels.standardized();
    applyScissor();
}

void Renderer::disableScissor() {
    flush();
    target_.scissorOn = false;
    applyScissor();
}

void Renderer::pushScissor(const Rect& pixels) {
    flush();
    // Saved even when the scissor is off, so that popScissor can return to that state as well.
    target_.scissorStack.emplace_back(target_.scissorOn, target_.scissor);
    Rect box = pixels.standardized();
    if (target_.scissorOn) {
        const Rect& cur = target_.scissor;
        float x0 = std::max(cur.getMinX(), box.getMinX()), y0 = std::max(cur.getMinY(), box.getMinY());
        float x1 = std::min(cur.getMaxX(), box.getMaxX()), y1 = std::min(cur.getMaxY(), box.getMaxY());
        // Nested boxes can only shrink: 0 to 100 with 50 to 200 leaves 50 to 100. Boxes that do
        // not meet give size 0, so nothing is drawn, rather than a negative size.
        box = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    target_.scissorOn = true;
    target_.scissor = box;
    applyScissor();
}

void Renderer::popScissor() {
    if (target_.scissorStack.empty()) return;
    // The collected quads must still be clipped by the box that is about to go.
    flush();
    target_.scissorOn = target_.scissorStack.back().first;
    target_.scissor = target_.scissorStack.back().second;
    target_.scissorStack.pop_back();
    applyScissor();
}

// --- targets --------------------------------------------------------------------------

void Renderer::pushTarget(GLuint fbo, int width, int height) {
    flush();
    if (!ensureResources()) return;
    GLint bound = 0;
    // Asks GL which frame buffer is bound, since code outside the renderer binds them too;
    // popTarget returns to exactly this one.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    target_.fbo = GLuint(bound);
    targetStack_.push_back(target_);
    // A fresh record, so the outer target's clipping and scissor stack do not reach into the new
    // one. Its coordinates are the target's own pixels.
    target_ = Target();
    target_.fbo = fbo;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    setProjection(Size(float(width), float(height)), Rect(0, 0, float(width), float(height)));
    applyScissor();
}

void Renderer::popTarget() {
    if (targetStack_.empty()) return;
    // The collected quads belong to the inner target, which is still bound here.
    flush();
    target_ = targetStack_.back();
    targetStack_.pop_back();
    // The saved record is restored even without a context, so the stack stays in step and only the
    // GL calls are left out.
    if (ensureResources()) {
        glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
        applyViewport();
        applyScissor();
    }
}

}  // namespace eng
