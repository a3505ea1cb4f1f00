#include "engine/render/SpriteBatchNode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/platform/Log.h"

namespace eng {

namespace {
SpriteBatchNode::LatticeMode g_latticeMode = SpriteBatchNode::LatticeMode::Auto;
}  // namespace

void SpriteBatchNode::setLatticeMode(LatticeMode mode) { g_latticeMode = mode; }

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, size_t capacity) {
    auto* b = new SpriteBatchNode();
    if (!b->initWithTexture(texture, capacity)) {
        delete b;
        return nullptr;
    }
    return autoreleased(b);
}

SpriteBatchNode* SpriteBatchNode::create(const std::string& contentName, size_t capacity) {
    Texture2D* texture = TextureCache::getInstance()->addImage(contentName);
    return texture ? createWithTexture(texture, capacity) : nullptr;
}

SpriteBatchNode::SpriteBatchNode() = default;

SpriteBatchNode::~SpriteBatchNode() {
    // Children that outlive the batch must not point back at it.
    for (Node* c : getChildren()) {
        if (auto* s = dynamic_cast<Sprite*>(c)) {
            s->batch_ = nullptr;
            s->quadDirty_ = false;
        }
    }
    if (generation_ != 0 && generation_ == gl::currentGeneration()) {
        if (vbo_) glDeleteBuffers(1, &vbo_);
        if (ibo32_) glDeleteBuffers(1, &ibo32_);
        if (drawnIbo_) glDeleteBuffers(1, &drawnIbo_);
        if (latticeVbo_) glDeleteBuffers(1, &latticeVbo_);
        if (colorTexture_) glDeleteTextures(1, &colorTexture_);
    }
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, size_t capacity) {
    if (!texture || !Node::init()) return false;
    texture_ = texture;
    blend_ = texture->defaultBlendFunc();
    sprites_.reserve(capacity);
    quads_.reserve(capacity);
    return true;
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (sprite && sprite->batch_ && sprite->batch_ != this) return;  // refused by Node too: it has a parent
    size_t before = getChildrenCount();
    Node::addChild(child, zOrder, tag);
    if (getChildrenCount() == before || child->getParent() != this) return;
    if (sprite) {
        if (sprite->getTexture() && sprite->getTexture() != texture_.get()) {
            logMessage(LogPriority::Warning, "eng", "sprite batch: child sprite has another texture; drawn with the batch's");
        }
        sprite->batch_ = this;
        sprite->quadDirty_ = false;
        orderDirty_ = true;
    }
}

void SpriteBatchNode::reorderChild(Node* child, int zOrder) {
    Node::reorderChild(child, zOrder);
    if (dynamic_cast<Sprite*>(child)) orderDirty_ = true;
}

void SpriteBatchNode::detach(Node* child) {
    if (auto* s = dynamic_cast<Sprite*>(child); s && s->batch_ == this) {
        s->batch_ = nullptr;
        s->quadDirty_ = false;
        dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), s), dirty_.end());
        orderDirty_ = true;
    }
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup) {
    if (!child || child->getParent() != this) return;
    detach(child);
    Node::removeChild(child, cleanup);
}

void SpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    for (Node* c : getChildren()) detach(c);
    Node::removeAllChildrenWithCleanup(cleanup);
}

void SpriteBatchNode::markQuadDirty(Sprite* sprite) {
    sprite->quadDirty_ = true;
    dirty_.push_back(sprite);
}

// Walks the children in drawing order; from the first position whose sprite
// changed, every quad is rewritten (an append rewrites only the new tail).
void SpriteBatchNode::rebuildOrder() {
    std::vector<Sprite*> order;
    order.reserve(getChildrenCount());
    for (Node* c : getChildren()) {
        if (auto* s = dynamic_cast<Sprite*>(c); s && s->batch_ == this) order.push_back(s);
    }
    size_t same = 0;
    while (same < order.size() && same < sprites_.size() && order[same] == sprites_[same]) ++same;
    firstStale_ = std::min(firstStale_, same);
    sprites_.swap(order);
    quads_.resize(sprites_.size());
    for (size_t i = 0; i < sprites_.size(); ++i) sprites_[i]->atlasIndex_ = i;
    orderDirty_ = false;
}

bool SpriteBatchNode::ensureBuffers() {
    unsigned gen = gl::currentGeneration();
    if (gen == 0) return false;
    if (generation_ != gen) {
        // A new context: the old names are gone; everything is uploaded again.
        vbo_ = 0;
        ibo32_ = 0;
        ibo32Quads_ = 0;
        drawnIbo_ = 0;
        drawnStale_ = true;
        capacity_ = 0;
        uploaded_ = 0;
        colorTexture_ = 0;
        latticeVbo_ = 0;
        colorsUploaded_ = false;
        latticeQuadUploaded_ = false;
        generation_ = gen;
    }
    if (!vbo_) glGenBuffers(1, &vbo_);
    return vbo_ != 0;
}

void SpriteBatchNode::updateQuads() {
    if (orderDirty_) rebuildOrder();
    const size_t n = sprites_.size();
    const size_t stride = sizeof(Quad);
    if (places_.size() != n) {
        places_.resize(n);
        latticeStale_ = true;
    }
    // Recompute the quads of sprites that changed, remembering which differ.
    std::vector<size_t> changed;
    for (Sprite* s : dirty_) {
        if (!s->quadDirty_ || s->batch_ != this) continue;
        s->quadDirty_ = false;
        size_t i = s->atlasIndex_;
        if (i >= n || i >= firstStale_) continue;  // rewritten below anyway
        const Quad placed = s->placedQuad(s->getNodeToParentTransform(), texture_.get());
        notePlacement(i, placed);
        const Quad q = s->isVisible() ? placed : s->quadIn(AffineTransform::identity(), texture_.get());
        if (std::memcmp(&q, &quads_[i], stride) != 0) {
            quads_[i] = q;
            changed.push_back(i);
            setCellColor(i, q);
        }
    }
    dirty_.clear();
    for (size_t i = firstStale_; i < n; ++i) {
        Sprite* s = sprites_[i];
        s->quadDirty_ = false;
        const Quad placed = s->placedQuad(s->getNodeToParentTransform(), texture_.get());
        places_[i] = placementOf(placed);
        quads_[i] = s->isVisible() ? placed : s->quadIn(AffineTransform::identity(), texture_.get());
    }
    if (firstStale_ < n) latticeStale_ = true;

    // Which quads cover nothing, and where each lies.
    if (hidden_.size() != n) {
        if (hidden_.size() > n) {
            hiddenCount_ -= size_t(std::count(hidden_.begin() + std::ptrdiff_t(n), hidden_.end(), 1));
            outsideCount_ -= size_t(std::count(outside_.begin() + std::ptrdiff_t(n), outside_.end(), 1));
        }
        hidden_.resize(n, 0);
        outside_.resize(n, 0);
        bounds_.resize(n);
        drawnStale_ = true;
    }
    for (size_t i : changed) drawnStale_ |= noteQuad(i);
    for (size_t i = firstStale_; i < n; ++i) drawnStale_ |= noteQuad(i);

    // What the vertex buffer lacks, for the next time quads are drawn.
    pendingFrom_ = std::min(pendingFrom_, firstStale_);
    pendingQuads_.insert(pendingQuads_.end(), changed.begin(), changed.end());
    if (pendingQuads_.size() > n) {
        pendingQuads_.clear();
        pendingFrom_ = 0;
    }
    firstStale_ = n;
}

void SpriteBatchNode::uploadQuads(Renderer* r) {
    const size_t n = quads_.size();
    const size_t stride = sizeof(Quad);
    r->bindArrayBuffer(vbo_);
    if (n > capacity_) {
        // Grow the buffer and upload everything.
        capacity_ = std::max(n, capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_ * stride), nullptr, GL_DYNAMIC_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(n * stride), quads_.data());
        r->countUpload(n * stride);
    } else {
        // The changed quads in contiguous ranges, then the tail from the
        // first position whose sprite changed (or that the buffer lacks).
        const size_t from = std::min({pendingFrom_, uploaded_, n});
        std::vector<size_t>& changed = pendingQuads_;
        std::sort(changed.begin(), changed.end());
        size_t k = 0;
        while (k < changed.size() && changed[k] < from) {
            size_t first = changed[k], to = first + 1;
            ++k;
            while (k < changed.size() && changed[k] <= to && changed[k] < from) to = std::max(to, changed[k++] + 1);
            glBufferSubData(GL_ARRAY_BUFFER, GLintptr(first * stride), GLsizeiptr((to - first) * stride), &quads_[first]);
            r->countUpload((to - first) * stride);
        }
        if (from < n) {
            glBufferSubData(GL_ARRAY_BUFFER, GLintptr(from * stride), GLsizeiptr((n - from) * stride), &quads_[from]);
            r->countUpload((n - from) * stride);
        }
    }
    pendingQuads_.clear();
    pendingFrom_ = SIZE_MAX;
    uploaded_ = n;
}

bool SpriteBatchNode::noteQuad(size_t i) {
    const Quad& q = quads_[i];
    auto same = [](const V2F_C4B_T2F& a, const V2F_C4B_T2F& b) { return a.x == b.x && a.y == b.y; };
    // No width (left and right edges meet) or no height (top and bottom meet).
    const char hidden = (same(q.tl, q.tr) && same(q.bl, q.br)) || (same(q.tl, q.bl) && same(q.tr, q.br));
    const float x0 = std::min({q.tl.x, q.bl.x, q.tr.x, q.br.x}), x1 = std::max({q.tl.x, q.bl.x, q.tr.x, q.br.x});
    const float y0 = std::min({q.tl.y, q.bl.y, q.tr.y, q.br.y}), y1 = std::max({q.tl.y, q.bl.y, q.tr.y, q.br.y});
    bounds_[i] = Rect(x0, y0, x1 - x0, y1 - y0);
    const char outside = !hidden && cullValid_ && outsideCull(i);
    bool moved = false;
    if (hidden != hidden_[i]) {
        hidden_[i] = hidden;
        hiddenCount_ += hidden ? 1 : size_t(-1);
        moved = true;
    }
    if (outside != outside_[i]) {
        outside_[i] = outside;
        outsideCount_ += outside ? 1 : size_t(-1);
        moved = true;
    }
    return moved;
}

bool SpriteBatchNode::outsideCull(size_t i) const {
    const Rect& b = bounds_[i];
    return b.getMaxX() < cullRect_.getMinX() || b.getMinX() > cullRect_.getMaxX() || b.getMaxY() < cullRect_.getMinY() ||
           b.getMinY() > cullRect_.getMaxY();
}

void SpriteBatchNode::cullTo(const Rect& visible) {
    if (cullValid_ && visible == cullRect_) return;
    cullRect_ = visible;
    cullValid_ = true;
    const size_t n = quads_.size();
    for (size_t i = 0; i < n; ++i) {
        const char outside = !hidden_[i] && outsideCull(i);
        if (outside == outside_[i]) continue;
        outside_[i] = outside;
        outsideCount_ += outside ? 1 : size_t(-1);
        drawnStale_ = true;
    }
}

void SpriteBatchNode::buildDrawnIndexes(Renderer* r, bool wide) {
    const size_t n = quads_.size();
    drawnRuns_.clear();
    std::vector<GLuint> wideIndexes;
    std::vector<GLushort> shortIndexes;
    auto put = [&](size_t quad, size_t base) {
        const size_t b = (quad - base) * 4;
        const size_t corners[6] = {b, b + 1, b + 2, b + 2, b + 1, b + 3};
        for (size_t c : corners) {
            if (wide)
                wideIndexes.push_back(GLuint(c));
            else
                shortIndexes.push_back(GLushort(c));
        }
    };
    const size_t window = wide ? std::max<size_t>(n, 1) : Renderer::kMaxQuadsPerCall;
    size_t written = 0;
    for (size_t first = 0; first < n; first += window) {
        const size_t last = std::min(n, first + window);
        size_t count = 0;
        for (size_t q = first; q < last; ++q) {
            if (hidden_[q] || outside_[q]) continue;
            put(q, first);
            ++count;
        }
        if (count) drawnRuns_.push_back(DrawnRun{first, written * 6, count});
        written += count;
    }
    if (!drawnIbo_) glGenBuffers(1, &drawnIbo_);
    r->bindElementBuffer(drawnIbo_);
    const size_t bytes = wide ? wideIndexes.size() * sizeof(GLuint) : shortIndexes.size() * sizeof(GLushort);
    const void* data = wide ? static_cast<const void*>(wideIndexes.data()) : static_cast<const void*>(shortIndexes.data());
    if (bytes) glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(bytes), data, GL_DYNAMIC_DRAW);
    r->countIndexUpload(bytes);
    drawnWide_ = wide;
    drawnStale_ = false;
}

void SpriteBatchNode::drawQuads(Renderer* r, const AffineTransform& toWorld) {
    const size_t n = quads_.size();
    if (n == 0 || hiddenCount_ + outsideCount_ >= n) return;
    uploadQuads(r);
    r->useProgram(ShaderKind::PositionTextureColor, toWorld);
    r->applyBlend(blend_);
    r->bindTexture(texture_.get());
    r->bindArrayBuffer(vbo_);
    if (hiddenCount_ + outsideCount_ > 0) {
        const bool wide = r->hasElementIndexUint() && n > Renderer::kMaxQuadsPerCall;
        if (drawnStale_ || drawnWide_ != wide || !drawnIbo_) buildDrawnIndexes(r, wide);
        r->bindElementBuffer(drawnIbo_);
        for (const DrawnRun& run : drawnRuns_) {
            r->setSpriteAttributes(run.firstQuad * sizeof(Quad));
            const size_t offset = run.firstIndex * (wide ? sizeof(GLuint) : sizeof(GLushort));
            glDrawElements(GL_TRIANGLES, GLsizei(run.quads * 6), wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(offset));
            r->countDrawCall(run.quads);
        }
        return;
    }
    if (r->hasElementIndexUint() && n > Renderer::kMaxQuadsPerCall) {
        if (ibo32Quads_ < n) {
            size_t want = std::max(n, capacity_);
            std::vector<GLuint> idx(want * 6);
            for (size_t q = 0; q < want; ++q) {
                GLuint b = GLuint(q * 4);
                GLuint* o = &idx[q * 6];
                o[0] = b;
                o[1] = b + 1;
                o[2] = b + 2;
                o[3] = b + 2;
                o[4] = b + 1;
                o[5] = b + 3;
            }
            if (!ibo32_) glGenBuffers(1, &ibo32_);
            r->bindElementBuffer(ibo32_);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(GLuint)), idx.data(), GL_STATIC_DRAW);
            r->countUpload(idx.size() * sizeof(GLuint));
            ibo32Quads_ = want;
        }
        r->bindElementBuffer(ibo32_);
        r->setSpriteAttributes(0);
        glDrawElements(GL_TRIANGLES, GLsizei(n * 6), GL_UNSIGNED_INT, nullptr);
        r->countDrawCall(n);
        return;
    }
    r->bindElementBuffer(r->quadIndexBuffer16());
    for (size_t first = 0; first < n; first += Renderer::kMaxQuadsPerCall) {
        size_t count = std::min(Renderer::kMaxQuadsPerCall, n - first);
        r->setSpriteAttributes(first * sizeof(Quad));
        glDrawElements(GL_TRIANGLES, GLsizei(count * 6), GL_UNSIGNED_SHORT, nullptr);
        r->countDrawCall(count);
    }
}

// --- lattice --------------------------------------------------------------------

bool SpriteBatchNode::Placement::operator==(const Placement& o) const {
    return kind == o.kind && x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1 && u0 == o.u0 && v0 == o.v0 &&
           u1 == o.u1 && v1 == o.v1;
}

SpriteBatchNode::Placement SpriteBatchNode::placementOf(const Quad& q) {
    Placement p;
    p.x0 = q.bl.x, p.y0 = q.bl.y, p.x1 = q.tr.x, p.y1 = q.tr.y;
    p.u0 = q.bl.u, p.v0 = q.bl.v, p.u1 = q.tr.u, p.v1 = q.tr.v;
    const bool upright = q.tl.x == q.bl.x && q.tr.x == q.br.x && q.bl.y == q.br.y && q.tl.y == q.tr.y;
    const bool finite = std::isfinite(p.x0) && std::isfinite(p.y0) && std::isfinite(p.x1) && std::isfinite(p.y1) &&
                        std::isfinite(p.x1 - p.x0) && std::isfinite(p.y1 - p.y0);
    if (!upright || !finite) p.kind = Placement::Other;  // rotated, skewed or nowhere
    else if (p.x1 == p.x0 || p.y1 == p.y0) p.kind = Placement::Empty;
    else if (p.x1 < p.x0 || p.y1 < p.y0) p.kind = Placement::Other;  // mirrored by a negative scale
    else p.kind = Placement::Upright;
    return p;
}

void SpriteBatchNode::notePlacement(size_t i, const Quad& placed) {
    const Placement p = placementOf(placed);
    if (p == places_[i]) return;
    places_[i] = p;
    latticeStale_ = true;
}

// The lattice, if the sprites form one: every sprite with an area upright, of
// the size and texture coordinates of the first, its lower-left corner at the
// lowest corner plus whole multiples of the pitch (the smallest offsets seen,
// evened out over the whole span), at most one sprite per cell, no sprite
// wider or taller than the pitch. Positions may be off by a thousandth of the
// sprite's size (rounding in their transforms); the lattice draws them at the
// exact multiples. Sprites without an area (zero size) take no cell.
void SpriteBatchNode::findLattice(Renderer* r) {
    latticeStale_ = false;
    lattice_.valid = false;
    const Placement* first = nullptr;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const Placement& p : places_) {
        if (p.kind == Placement::Other) return;
        if (p.kind == Placement::Empty) continue;
        if (!first) {
            first = &p;
            minX = maxX = p.x0;
            minY = maxY = p.y0;
            continue;
        }
        minX = std::min(minX, p.x0), maxX = std::max(maxX, p.x0);
        minY = std::min(minY, p.y0), maxY = std::max(maxY, p.y0);
    }
    if (!first) return;
    const float w = first->x1 - first->x0, h = first->y1 - first->y0;
    const float tolX = w * 1e-3f, tolY = h * 1e-3f;
    float stepX = 0, stepY = 0;
    for (const Placement& p : places_) {
        if (p.kind != Placement::Upright) continue;
        if (std::fabs(p.x1 - p.x0 - w) > tolX || std::fabs(p.y1 - p.y0 - h) > tolY || p.u0 != first->u0 ||
            p.v0 != first->v0 || p.u1 != first->u1 || p.v1 != first->v1)
            return;
        const float dx = p.x0 - minX, dy = p.y0 - minY;
        if (dx > tolX && (stepX == 0 || dx < stepX)) stepX = dx;
        if (dy > tolY && (stepY == 0 || dy < stepY)) stepY = dy;
    }
    // Cells along each side: no more than a texture may have.
    const float maxSide = float(r->maxTextureSize());
    if (!std::isfinite(maxX - minX) || !std::isfinite(maxY - minY) ||
        (stepX > 0 && !((maxX - minX) / stepX < maxSide)) || (stepY > 0 && !((maxY - minY) / stepY < maxSide)))
        return;
    long cols = 1, rows = 1;
    float pitchX = w, pitchY = h;
    if (stepX > 0) {
        cols = std::lround((maxX - minX) / stepX) + 1;
        pitchX = (maxX - minX) / float(cols - 1);
    }
    if (stepY > 0) {
        rows = std::lround((maxY - minY) / stepY) + 1;
        pitchY = (maxY - minY) / float(rows - 1);
    }
    // No overlaps; a texture of one texel per cell that is not mostly empty.
    const size_t n = places_.size();
    if (w > pitchX + tolX || h > pitchY + tolY) return;
    if (cols > r->maxTextureSize() || rows > r->maxTextureSize()) return;
    const size_t cells = size_t(cols) * size_t(rows);
    if (cells > 4 * n + 4096) return;
    std::vector<char> taken(cells, 0);
    cellOf_.assign(n, -1);
    for (size_t i = 0; i < n; ++i) {
        const Placement& p = places_[i];
        if (p.kind != Placement::Upright) continue;
        const long c = std::lround((p.x0 - minX) / pitchX), rw = std::lround((p.y0 - minY) / pitchY);
        if (c < 0 || c >= cols || rw < 0 || rw >= rows || !(std::fabs(minX + float(c) * pitchX - p.x0) <= tolX) ||
            !(std::fabs(minY + float(rw) * pitchY - p.y0) <= tolY))
            return;
        const size_t cell = size_t(rw) * size_t(cols) + size_t(c);
        if (taken[cell]) return;
        taken[cell] = 1;
        cellOf_[i] = int32_t(cell);
    }
    cellColors_.assign(cells * 4, 0);
    for (size_t i = 0; i < n; ++i) {
        if (cellOf_[i] < 0) continue;
        const V2F_C4B_T2F& v = quads_[i].tl;
        uint8_t* t = &cellColors_[size_t(cellOf_[i]) * 4];
        t[0] = v.r, t[1] = v.g, t[2] = v.b, t[3] = v.a;
    }
    LatticeParams& l = lattice_.params;
    l.origin = Point(minX, minY);
    l.pitch = Size(pitchX, pitchY);
    l.part = Size(std::min(1.0f, w / pitchX), std::min(1.0f, h / pitchY));
    l.cols = int(cols);
    l.rows = int(rows);
    l.u0 = first->u0, l.v0 = first->v0;
    l.du = first->u1 - first->u0, l.dv = first->v1 - first->v0;
    lattice_.bounds = Rect(minX, minY, float(cols - 1) * pitchX + w, float(rows - 1) * pitchY + h);
    lattice_.solid = false;
    const Image* image = texture_->getRegisteredImage();
    const int texW = texture_->getPixelsWide(), texH = texture_->getPixelsHigh();
    if (l.du == 0 && l.dv == 0 && w >= pitchX - tolX && h >= pitchY - tolY && image && image->getWidth() == texW &&
        image->getHeight() == texH && texW > 0 && texH > 0) {
        // The registered image is what the texture holds (it is rebuilt from it).
        const float tx = l.u0 * float(texW), ty = l.v0 * float(texH);
        const int x = std::clamp(int(std::floor(tx)), 0, texW - 1), y = std::clamp(int(std::floor(ty)), 0, texH - 1);
        std::memcpy(lattice_.texel, image->getData() + (size_t(y) * size_t(texW) + size_t(x)) * 4, 4);
        lattice_.texelCentred = tx - std::floor(tx) == 0.5f && ty - std::floor(ty) == 0.5f;
        lattice_.solid = true;
        lattice_.bounds.size = Size(float(cols) * pitchX, float(rows) * pitchY);
    }
    lattice_.valid = true;
    colorsUploaded_ = false;
    latticeQuadUploaded_ = false;
    dirtyCol0_ = dirtyRow0_ = dirtyCol1_ = dirtyRow1_ = 0;
}

void SpriteBatchNode::setCellColor(size_t i, const Quad& q) {
    if (!lattice_.valid || latticeStale_ || i >= cellOf_.size() || cellOf_[i] < 0) return;
    const V2F_C4B_T2F& v = q.tl;
    uint8_t* t = &cellColors_[size_t(cellOf_[i]) * 4];
    if (t[0] == v.r && t[1] == v.g && t[2] == v.b && t[3] == v.a) return;
    t[0] = v.r, t[1] = v.g, t[2] = v.b, t[3] = v.a;
    const int cols = lattice_.params.cols;
    const int col = cellOf_[i] % cols, row = cellOf_[i] / cols;
    if (dirtyCol0_ >= dirtyCol1_) {
        dirtyCol0_ = col, dirtyRow0_ = row, dirtyCol1_ = col + 1, dirtyRow1_ = row + 1;
        return;
    }
    dirtyCol0_ = std::min(dirtyCol0_, col), dirtyCol1_ = std::max(dirtyCol1_, col + 1);
    dirtyRow0_ = std::min(dirtyRow0_, row), dirtyRow1_ = std::max(dirtyRow1_, row + 1);
}

// The lattice leaves out (discards) the fragments of empty cells and of
// sprites with alpha 0, which the quads draw: the same picture only where
// such a source leaves the target as it is.
bool SpriteBatchNode::blendAllowsLattice() const {
    if (blend_ == BlendFunc::premultiplied()) return texture_->hasPremultipliedAlpha();  // colour is 0 with alpha
    return blend_.src == GL_SRC_ALPHA && (blend_.dst == GL_ONE_MINUS_SRC_ALPHA || blend_.dst == GL_ONE);
}

// The cost of a frame's drawing on the software rasteriser the tests and
// benches run on, measured with bench_render at 1080 x 1920: a quad costs
// about 0.35 us (small ones) to 0.65 us (cells of 36 pixels) of vertex
// shading, triangle setup and binning on the calling thread, before any
// pixel; a pixel of a plain textured quad (the quads' and the solid
// lattice's) about 1.1 ns of raster time, a pixel of the lattice shader about
// 1.6 ns, whether kept or discarded. So a full 200 x 200 board (40,000
// quads, or 1.2 M lattice pixels) is far cheaper as a lattice, while the
// few hundred visible dots of a board zoomed in (about 500 quads of 80
// pixels against a lattice over the whole window) are cheaper as quads.
// GPUs are cheap per quad and per pixel alike; either choice is fine there.
bool SpriteBatchNode::latticeIsCheaper(Renderer* r, const AffineTransform& toWorld) const {
    constexpr double kNsPerQuad = 450, kNsPerQuadPixel = 1.1, kNsPerLatticePixel = 1.6;
    // The lattice's bounds on the target, in pixels, cut to the viewport and the scissor box.
    const AffineTransform toDevice = toWorld.concat(r->projection());
    const Rect& vp = r->getViewport();
    const double sx = vp.size.width / 2, sy = vp.size.height / 2;
    const Rect dev = toDevice.applyToRect(lattice_.bounds);
    double x0 = std::max(double(vp.getMinX()), vp.getMinX() + (dev.getMinX() + 1) * sx);
    double x1 = std::min(double(vp.getMaxX()), vp.getMinX() + (dev.getMaxX() + 1) * sx);
    double y0 = std::max(double(vp.getMinY()), vp.getMinY() + (dev.getMinY() + 1) * sy);
    double y1 = std::min(double(vp.getMaxY()), vp.getMinY() + (dev.getMaxY() + 1) * sy);
    if (r->isScissorEnabled()) {
        const Rect& box = r->getScissorBox();
        x0 = std::max(x0, double(box.getMinX())), x1 = std::min(x1, double(box.getMaxX()));
        y0 = std::max(y0, double(box.getMinY())), y1 = std::min(y1, double(box.getMaxY()));
    }
    const double latticePixels = std::max(0.0, x1 - x0) * std::max(0.0, y1 - y0);
    // The quads that would be drawn and their pixels (no more than the lattice's).
    const LatticeParams& l = lattice_.params;
    const double quads = double(quads_.size() - hiddenCount_ - outsideCount_);
    const double pixelsPerUnit = std::fabs(double(toDevice.a) * toDevice.d - double(toDevice.b) * toDevice.c) * sx * sy;
    const double quadArea = double(l.part.width) * l.pitch.width * l.part.height * l.pitch.height;
    const double quadPixels = std::min(latticePixels, quads * quadArea * pixelsPerUnit);
    const double perLatticePixel = lattice_.solid ? kNsPerQuadPixel : kNsPerLatticePixel;
    return latticePixels * perLatticePixel < quads * kNsPerQuad + quadPixels * kNsPerQuadPixel;
}

void SpriteBatchNode::uploadCellColors(Renderer* r) {
    const LatticeParams& l = lattice_.params;
    if (!colorsUploaded_) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, l.cols, l.rows, 0, GL_RGBA, GL_UNSIGNED_BYTE, cellColors_.data());
        r->countUpload(cellColors_.size());
        colorsUploaded_ = true;
    } else if (dirtyCol0_ < dirtyCol1_) {
        // The box of changed cells; whole rows go straight from the array.
        const int w = dirtyCol1_ - dirtyCol0_, h = dirtyRow1_ - dirtyRow0_;
        const size_t rowBytes = size_t(l.cols) * 4;
        const uint8_t* data = &cellColors_[size_t(dirtyRow0_) * rowBytes];
        std::vector<uint8_t> box;
        if (w != l.cols) {
            box.resize(size_t(w) * size_t(h) * 4);
            for (int y = 0; y < h; ++y)
                std::memcpy(&box[size_t(y) * size_t(w) * 4],
                            &cellColors_[size_t(dirtyRow0_ + y) * rowBytes + size_t(dirtyCol0_) * 4], size_t(w) * 4);
            data = box.data();
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, dirtyCol0_, dirtyRow0_, w, h, GL_RGBA, GL_UNSIGNED_BYTE, data);
        r->countUpload(size_t(w) * size_t(h) * 4);
    }
    dirtyCol0_ = dirtyRow0_ = dirtyCol1_ = dirtyRow1_ = 0;
}

// A pixel whose centre lies exactly on the edge between two quads is drawn
// by the one to its right or above (in target pixels: the rasteriser snaps
// corners to 1/256 pixel and keeps left and bottom edges). The lattice finds
// cells a little right and up of the centre, by far less than that snap, so
// that such pixels take the same cell while rounding cannot tip them.
Point SpriteBatchNode::latticeNudge(Renderer* r, const AffineTransform& toWorld) const {
    const AffineTransform toDevice = toWorld.concat(r->projection());
    if (toDevice.b != 0 || toDevice.c != 0 || toDevice.a == 0 || toDevice.d == 0) return Point();
    constexpr float kPixels = 1.0f / 1024;
    const Rect& vp = r->getViewport();
    return Point(kPixels / (toDevice.a * vp.size.width / 2), kPixels / (toDevice.d * vp.size.height / 2));
}

bool SpriteBatchNode::drawLattice(Renderer* r, const AffineTransform& toWorld) {
    const bool solid = lattice_.solid && (lattice_.texelCentred || texture_->getFilter() == TextureFilter::Nearest);
    const Point nudge = latticeNudge(r, toWorld);
    if (solid) {
        r->useProgram(ShaderKind::PositionTextureColor, toWorld);
    } else {
        LatticeParams l = lattice_.params;
        l.origin = l.origin - nudge;
        if (!r->useLatticeProgram(toWorld, l)) return false;
    }
    r->applyBlend(blend_);
    if (!colorTexture_) {
        glGenTextures(1, &colorTexture_);
        colorsUploaded_ = false;
    }
    if (solid) {
        // The cell colours are the texture; the texel is the vertex colour.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, colorTexture_);
        uploadCellColors(r);
    } else {
        r->bindTexture(texture_.get());
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, colorTexture_);
        uploadCellColors(r);
        glActiveTexture(GL_TEXTURE0);
    }

    if (!latticeVbo_) {
        glGenBuffers(1, &latticeVbo_);
        latticeQuadUploaded_ = false;
    }
    r->bindArrayBuffer(latticeVbo_);
    // The solid form's texture coordinates carry the nudge.
    const Point shift = solid ? nudge : Point();
    if (!latticeQuadUploaded_ || shift != latticeShift_) {
        // Corners in strip order; texture coordinates over the cell colours
        // (row 0 at the bottom) for the solid form.
        const Rect& b = lattice_.bounds;
        const float du = shift.x / b.size.width, dv = shift.y / b.size.height;
        Quad q;
        placeQuad(q, Point(b.getMinX(), b.getMaxY()), Point(b.getMinX(), b.getMinY()), Point(b.getMaxX(), b.getMaxY()),
                  Point(b.getMaxX(), b.getMinY()), TexCoords{du, 1 + dv, 1 + du, dv});
        for (V2F_C4B_T2F* v : {&q.tl, &q.bl, &q.tr, &q.br}) {
            v->r = lattice_.texel[0], v->g = lattice_.texel[1], v->b = lattice_.texel[2], v->a = lattice_.texel[3];
        }
        glBufferData(GL_ARRAY_BUFFER, sizeof q, &q, GL_DYNAMIC_DRAW);
        r->countUpload(sizeof q);
        latticeQuadUploaded_ = true;
        latticeShift_ = shift;
    }
    r->setSpriteAttributes(0);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    r->countDrawCall(1);
    return true;
}

void SpriteBatchNode::visit(Renderer* r, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    AffineTransform toWorld = getNodeToParentTransform().concat(parentToWorld);
    drewLattice_ = false;
    if (r && texture_) {
        r->flush();
        if (ensureBuffers()) {
            updateQuads();
            const size_t n = quads_.size();
            // The target's area in batch space: the bounding box of the square
            // of device coordinates taken back through the batch's transform, a
            // little wider so that rounding never drops a quad that reaches into it.
            const AffineTransform toDevice = toWorld.concat(r->projection());
            if (toDevice.a * toDevice.d - toDevice.b * toDevice.c != 0)
                cullTo(toDevice.invert().applyToRect(Rect(-1.01f, -1.01f, 2.02f, 2.02f)));
            if (latticeStale_) {
                // Searched again only when allowed; until then no lattice.
                if (g_latticeMode == LatticeMode::Always || (g_latticeMode == LatticeMode::Auto && n >= kLatticeMinSprites))
                    findLattice(r);
                else
                    lattice_.valid = false;
            }
            if (n > 0 && hiddenCount_ + outsideCount_ < n) {
                // drawLattice declines (quads then) where the shader it needs is missing.
                if (lattice_.valid && g_latticeMode != LatticeMode::Never && blendAllowsLattice() &&
                    (g_latticeMode == LatticeMode::Always || latticeIsCheaper(r, toWorld)))
                    drewLattice_ = drawLattice(r, toWorld);
                if (!drewLattice_) drawQuads(r, toWorld);
            }
        }
    }
    // Children that are not sprites of this batch draw themselves.
    if (!orderDirty_ && sprites_.size() == getChildrenCount()) {
        draw(r, toWorld);
        return;
    }
    RefPtr<Node> self(this);
    std::vector<RefPtr<Node>> others;
    for (Node* c : getChildren()) {
        auto* s = dynamic_cast<Sprite*>(c);
        if (!s || s->batch_ != this) others.emplace_back(c);
    }
    for (auto& c : others) {
        if (c->getParent() == this) c->visit(r, toWorld);
    }
    draw(r, toWorld);
}

}  // namespace eng
