/*
 * Draws one texture rectangle as up to nine quads. A factory call stores the texture, its default
 * blend and the texel rectangle, and takes the content size from that rectangle. Nothing is cached
 * after that: each draw derives the cut lines again from the current insets and content size, so
 * setters need only store values and note the scene change. Corner placement and tinting go
 * through the helpers shared with Sprite.
 */
#include "engine/render/Scale9Sprite.h"

#include <algorithm>

namespace eng {

Scale9Sprite* Scale9Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(Point(), texture->getContentSize()));
}

Scale9Sprite* Scale9Sprite::createWithTexture(Texture2D* texture, const Rect& texels) {
    auto* s = new Scale9Sprite();
    if (!s->initWithTexture(texture, texels)) {
        delete s;
        return nullptr;
    }
    return autoreleased(s);
}

bool Scale9Sprite::initWithTexture(Texture2D* texture, const Rect& texels) {
    if (!texture || !Node::init()) return false;
    texture_ = texture;
    rect_ = texels.standardized();
    blend_ = texture->defaultBlendFunc();
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(rect_.size);
    return true;
}

void Scale9Sprite::draw(Renderer* r, const AffineTransform& nodeToWorld) {
    if (!r || !texture_) return;
    const float tw = rect_.size.width, th = rect_.size.height;
    if (tw <= 0 || th <= 0) return;
    float l = left_, rt = right_, t = top_, b = bottom_;
    // The thirds apply only when all four insets are exactly zero; with one set, the others stay
    // zero and their columns or rows drop out.
    if (l == 0 && rt == 0 && t == 0 && b == 0) {
        l = rt = tw / 3;
        t = b = th / 3;
    }
    l = std::clamp(l, 0.0f, tw);
    // The left inset is clamped first because it bounds the right: width 30 with insets 20 and 20
    // gives 20 and 10, with no middle.
    rt = std::clamp(rt, 0.0f, tw - l);
    t = std::clamp(t, 0.0f, th);
    b = std::clamp(b, 0.0f, th - t);

    const Size& s = getContentSize();
    // Columns and rows in texels (source) and in points (destination); the
    // destination corners shrink together when the content is too small.
    float sx = (l + rt) > s.width && (l + rt) > 0 ? s.width / (l + rt) : 1;
    // Each axis shrinks on its own: insets of 10 and 10 in a height of 10 give 0.5, so both rows
    // are 5 high.
    float sy = (t + b) > s.height && (t + b) > 0 ? s.height / (t + b) : 1;
    const float srcX[4] = {0, l, tw - rt, tw};
    const float srcY[4] = {0, t, th - b, th};  // from the top row
    // With 30 texels, insets of 10 and a width of 100, the cuts fall at 0, 10, 90 and 100, so the
    // middle 10 texels cover 80.
    const float dstX[4] = {0, l * sx, s.width - rt * sx, s.width};
    const float dstY[4] = {s.height, s.height - t * sy, b * sy, 0};  // y up: top first

    Color3B color = getDisplayedColor();
    uint8_t opacity = getDisplayedOpacity();
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            float w = srcX[col + 1] - srcX[col], h = srcY[row + 1] - srcY[row];
            float dw = dstX[col + 1] - dstX[col], dh = dstY[row] - dstY[row + 1];
            // Skips pieces with no source or no destination, such as the middle once the corners
            // fill the content.
            if (w <= 0 || h <= 0 || dw <= 0 || dh <= 0) continue;
            Rect texels(rect_.getMinX() + srcX[col], rect_.getMinY() + srcY[row], w, h);
            // Pieces meet texel to texel, so no half-texel inset here.
            TexCoords tc;
            tc.u0 = texels.getMinX() / float(texture_->getPixelsWide());
            tc.u1 = texels.getMaxX() / float(texture_->getPixelsWide());
            tc.v0 = texels.getMinY() / float(texture_->getPixelsHigh());
            tc.v1 = texels.getMaxY() / float(texture_->getPixelsHigh());
            Point bl = nodeToWorld.apply(Point(dstX[col], dstY[row + 1]));
            Point br = nodeToWorld.apply(Point(dstX[col + 1], dstY[row + 1]));
            Point tl = nodeToWorld.apply(Point(dstX[col], dstY[row]));
            Point tr = nodeToWorld.apply(Point(dstX[col + 1], dstY[row]));
            Quad q;
            placeQuad(q, tl, bl, tr, br, tc);
            tintVertices(q, color, opacity, texture_->hasPremultipliedAlpha());
            r->drawQuad(texture_.get(), q, blend_);
        }
    }
}

}  // namespace eng
