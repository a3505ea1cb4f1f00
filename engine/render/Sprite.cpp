/*
 * Builds the textured quad of a sprite from its texel rectangle, flips, content size and displayed
 * colour. A sprite on its own submits that quad in draw; one in a batch leaves drawing to the
 * batch, which asks for the quad in its own space. Setters update the node first and then call
 * markDirty, which queues the sprite with its batch for a later recomputation. The free functions
 * for texture coordinates, corners and tint hold no state and also serve other nodes.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

#include "engine/render/SpriteBatchNode.h"

namespace eng {

TexCoords texCoordsFor(const Texture2D* texture, const Rect& texels, bool flipX, bool flipY) {
    TexCoords tc;
    // Without a usable size the default 0 to 1 coordinates are returned, before the divisions
    // below and without applying the flips.
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return tc;
    float W = float(texture->getPixelsWide()), H = float(texture->getPixelsHigh());
    float x0 = texels.getMinX(), x1 = texels.getMaxX(), y0 = texels.getMinY(), y1 = texels.getMaxY();
    bool whole = x0 <= 0 && y0 <= 0 && x1 >= W && y1 >= H;
    if (!whole && texture->getFilter() == TextureFilter::Linear) {
        // Sample half a texel inside the edges so neighbours never bleed in.
        auto inset = [](float& a, float& b) {
            // Texels 0 to 4 become 0.5 to 3.5, and 2 to 3 become 2.5 at both ends. A span under
            // one texel would cross over if inset, so it collapses to its midpoint.
            if (b - a >= 1) {
                a += 0.5f;
                b -= 0.5f;
            } else {
                a = b = (a + b) / 2;
            }
        };
        inset(x0, x1);
        inset(y0, y1);
    }
    tc.u0 = x0 / W;
    tc.u1 = x1 / W;
    tc.v0 = y0 / H;
    tc.v1 = y1 / H;
    // Flips swap only texture coordinates, after the inset, so the corners of the quad stay where
    // they are.
    if (flipX) std::swap(tc.u0, tc.u1);
    if (flipY) std::swap(tc.v0, tc.v1);
    return tc;
}

void placeQuad(Quad& q, const Point& tl, const Point& bl, const Point& tr, const Point& br, const TexCoords& tc) {
    q.tl.x = tl.x, q.tl.y = tl.y, q.tl.u = tc.u0, q.tl.v = tc.v0;
    // The bottom corners take v1 because texel rows count down from the top while node y points
    // up.
    q.bl.x = bl.x, q.bl.y = bl.y, q.bl.u = tc.u0, q.bl.v = tc.v1;
    q.tr.x = tr.x, q.tr.y = tr.y, q.tr.u = tc.u1, q.tr.v = tc.v0;
    q.br.x = br.x, q.br.y = br.y, q.br.u = tc.u1, q.br.v = tc.v1;
}

void tintVertices(Quad& q, const Color3B& color, uint8_t opacity, bool premultiplied) {
    uint8_t r = color.r, g = color.g, b = color.b;
    if (premultiplied && opacity != 255) {
        // Adding 127 rounds to nearest: 200 at opacity 128 is 25727 / 255, giving 100. Full
        // opacity would leave the colour unchanged, so it skips this.
        r = uint8_t((unsigned(r) * opacity + 127) / 255);
        g = uint8_t((unsigned(g) * opacity + 127) / 255);
        b = uint8_t((unsigned(b) * opacity + 127) / 255);
    }
    for (V2F_C4B_T2F* v : {&q.tl, &q.bl, &q.tr, &q.br}) {
        v->r = r;
        v->g = g;
        v->b = b;
        v->a = opacity;
    }
}

Sprite* Sprite::create(const std::string& contentName) {
    Texture2D* texture = TextureCache::getInstance()->addImage(contentName);
    return texture ? createWithTexture(texture) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    auto* s = new Sprite();
    if (!s->initWithTexture(texture)) {
        delete s;
        return nullptr;
    }
    return autoreleased(s);
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& texels) {
    auto* s = new Sprite();
    if (!s->initWithTexture(texture, texels)) {
        delete s;
        return nullptr;
    }
    return autoreleased(s);
}

Sprite::Sprite() = default;
Sprite::~Sprite() = default;

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    return initWithTexture(texture, Rect(Point(), texture->getContentSize()));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& texels) {
    if (!texture || !init()) return false;
    texture_ = texture;
    blend_ = texture->defaultBlendFunc();
    setTextureRect(texels);
    return true;
}

// Calls the Node version of setContentSize directly, so the change is marked once, after both the
// rectangle and the size are in place.
void Sprite::setTextureRect(const Rect& texels) {
    rect_ = texels.standardized();
    Node::setContentSize(rect_.size);
    markDirty();
}

void Sprite::setFlipX(bool flip) {
    if (flip == flipX_) return;
    flipX_ = flip;
    markDirty();
}

void Sprite::setFlipY(bool flip) {
    if (flip == flipY_) return;
    flipY_ = flip;
    markDirty();
}

// The scene change is noted even without a batch. The quadDirty_ check keeps a sprite from being
// queued again by further setters before the batch's next update, which clears the flag.
void Sprite::markDirty() {
    noteSceneChange();
    if (batch_ && !quadDirty_) batch_->markQuadDirty(this);
}

void Sprite::setPosition(const Point& p) {
    Node::setPosition(p);
    markDirty();
}
void Sprite::setAnchorPoint(const Point& a) {
    Node::setAnchorPoint(a);
    markDirty();
}
void Sprite::setContentSize(const Size& s) {
    Node::setContentSize(s);
    markDirty();
}
void Sprite::ignoreAnchorPointForPosition(bool ignore) {
    Node::ignoreAnchorPointForPosition(ignore);
    markDirty();
}
void Sprite::setScaleX(float s) {
    Node::setScaleX(s);
    markDirty();
}
void Sprite::setScaleY(float s) {
    Node::setScaleY(s);
    markDirty();
}
void Sprite::setRotation(float degrees) {
    Node::setRotation(degrees);
    markDirty();
}
void Sprite::setVisible(bool visible) {
    if (visible == isVisible()) return;
    Node::setVisible(visible);
    markDirty();
}
void Sprite::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    markDirty();
}
void Sprite::setColor(const Color3B& color) {
    Node::setColor(color);
    markDirty();
}
// The vertices carry the displayed colour, so a change to it makes the batch's stored quad stale
// even when no setter of this sprite ran.
void Sprite::onDisplayedColorChanged() { markDirty(); }

Quad Sprite::quadIn(const AffineTransform& toSpace, const Texture2D* texture) const {
    // A batch passes its own texture here, so the coordinates are scaled by the size of the
    // texture it actually binds.
    if (!texture) texture = texture_.get();
    if (!isVisible() || !texture) {
        Quad q;
        tintVertices(q, Color3B(), 0, true);
        return q;  // all corners at the origin: nothing drawn
    }
    return placedQuad(toSpace, texture);
}

Quad Sprite::placedQuad(const AffineTransform& toSpace, const Texture2D* texture) const {
    Quad q;
    if (!texture) {
        tintVertices(q, Color3B(), 0, true);
        return q;
    }
    // The corners come from the content size, not from rect_, so a later setContentSize stretches
    // the same texels. Each corner is transformed separately, which keeps rotation and skew.
    const Size& s = getContentSize();
    Point bl = toSpace.apply(Point(0, 0)), br = toSpace.apply(Point(s.width, 0));
    Point tl = toSpace.apply(Point(0, s.height)), tr = toSpace.apply(Point(s.width, s.height));
    placeQuad(q, tl, bl, tr, br, texCoordsFor(texture, rect_, flipX_, flipY_));
    tintVertices(q, getDisplayedColor(), getDisplayedOpacity(), texture->hasPremultipliedAlpha());
    return q;
}

void Sprite::draw(Renderer* r, const AffineTransform& nodeToWorld) {
    // A batched sprite returns here, since the batch draws its quad with the batch's own blend
    // function; drawing again would show it twice.
    if (!r || batch_ || !texture_) return;
    r->drawQuad(texture_.get(), quadIn(nodeToWorld), blend_);
}

}  // namespace eng
