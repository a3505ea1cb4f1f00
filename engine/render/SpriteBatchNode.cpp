#include "engine/render/SpriteBatchNode.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/Log.h"

namespace eng {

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

void SpriteBatchNode::setTexture(Texture2D* texture) {
    if (!texture || texture == texture_.get()) return;
    texture_ = texture;
    blend_ = texture->defaultBlendFunc();
    firstStale_ = 0;  // texture coordinates follow the texture's size
    orderDirty_ = true;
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

void SpriteBatchNode::removeChildAtIndex(size_t index, bool cleanup) {
    if (index < getChildrenCount()) removeChild(getChildren()[index], cleanup);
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
        generation_ = gen;
    }
    if (!vbo_) glGenBuffers(1, &vbo_);
    return vbo_ != 0;
}

void SpriteBatchNode::updateAndUpload(Renderer* r) {
    if (orderDirty_) rebuildOrder();
    const size_t n = sprites_.size();
    const size_t stride = sizeof(Quad);
    // Recompute the quads of sprites that changed, remembering which differ.
    std::vector<size_t> changed;
    for (Sprite* s : dirty_) {
        if (!s->quadDirty_ || s->batch_ != this) continue;
        s->quadDirty_ = false;
        size_t i = s->atlasIndex_;
        if (i >= n || i >= firstStale_) continue;  // rewritten below anyway
        Quad q = s->quadIn(s->getNodeToParentTransform(), texture_.get());
        if (std::memcmp(&q, &quads_[i], stride) != 0) {
            quads_[i] = q;
            changed.push_back(i);
        }
    }
    dirty_.clear();
    for (size_t i = firstStale_; i < n; ++i) {
        sprites_[i]->quadDirty_ = false;
        quads_[i] = sprites_[i]->quadIn(sprites_[i]->getNodeToParentTransform(), texture_.get());
    }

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

    r->bindArrayBuffer(vbo_);
    if (n > capacity_) {
        // Grow the buffer and upload everything.
        capacity_ = std::max(n, capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_ * stride), nullptr, GL_DYNAMIC_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(n * stride), quads_.data());
        r->countUpload(n * stride);
    } else {
        std::sort(changed.begin(), changed.end());
        size_t k = 0;
        while (k < changed.size()) {
            size_t from = changed[k], to = from + 1;
            ++k;
            while (k < changed.size() && changed[k] <= to) to = std::max(to, changed[k++] + 1);
            glBufferSubData(GL_ARRAY_BUFFER, GLintptr(from * stride), GLsizeiptr((to - from) * stride), &quads_[from]);
            r->countUpload((to - from) * stride);
        }
        if (firstStale_ < n) {
            glBufferSubData(GL_ARRAY_BUFFER, GLintptr(firstStale_ * stride), GLsizeiptr((n - firstStale_) * stride),
                            &quads_[firstStale_]);
            r->countUpload((n - firstStale_) * stride);
        }
    }
    uploaded_ = n;
    firstStale_ = n;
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
    const size_t n = uploaded_;
    for (size_t i = 0; i < n; ++i) {
        const char outside = !hidden_[i] && outsideCull(i);
        if (outside == outside_[i]) continue;
        outside_[i] = outside;
        outsideCount_ += outside ? 1 : size_t(-1);
        drawnStale_ = true;
    }
}

void SpriteBatchNode::buildDrawnIndexes(Renderer* r, bool wide) {
    const size_t n = uploaded_;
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
    const size_t n = uploaded_;
    if (n == 0) return;
    // The target's area in batch space: the bounding box of the square of
    // device coordinates taken back through the batch's transform, a little
    // wider so that rounding never drops a quad that reaches into it.
    const AffineTransform toDevice = toWorld.concat(r->projection());
    if (toDevice.a * toDevice.d - toDevice.b * toDevice.c != 0)
        cullTo(toDevice.invert().applyToRect(Rect(-1.01f, -1.01f, 2.02f, 2.02f)));
    if (hiddenCount_ + outsideCount_ >= n) return;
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

void SpriteBatchNode::visit(Renderer* r, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    AffineTransform toWorld = getNodeToParentTransform().concat(parentToWorld);
    if (r && texture_) {
        r->flush();
        if (ensureBuffers()) {
            updateAndUpload(r);
            drawQuads(r, toWorld);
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
