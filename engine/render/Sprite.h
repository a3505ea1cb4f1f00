// A textured quad node: a texture, a rectangle of texels, flips, an anchor,
// a tint (the node's displayed colour) and opacity, and a blend function.
//
// The texel rectangle is in texture pixels measured from the texture's first
// row (the top of an image), so (2, 2, 1, 1) is the pixel at column 2, row 2.
// The content size is the rectangle's size. With linear filtering a
// sub-rectangle is sampled half a texel inside its edges, so neighbouring
// texels never bleed in (a one-texel rectangle shows exactly that texel).
//
// Inside a SpriteBatchNode the sprite is drawn by the batch (one draw call
// for all of them); a sprite's own children are not drawn then.
#pragma once

#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace eng {

class SpriteBatchNode;

class Sprite : public Node {
public:
    // A sprite of a content image (through the texture cache).
    static Sprite* create(const std::string& contentName);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& texels);

    Sprite();
    ~Sprite() override;
    bool init() override;
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& texels);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getTextureRect() const { return rect_; }
    // Also sets the content size to the rectangle's size.
    void setTextureRect(const Rect& texels);

    void setFlipX(bool flip);
    void setFlipY(bool flip);
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setFlippedX(bool flip) { setFlipX(flip); }
    void setFlippedY(bool flip) { setFlipY(flip); }

    const BlendFunc& getBlendFunc() const { return blend_; }

    SpriteBatchNode* getBatchNode() const { return batch_; }

    // The quad of the sprite in the space given by `toSpace` (its
    // node-to-world transform when drawn alone, node-to-batch in a batch).
    // An invisible sprite gives a quad of zero area. `texture` (the sprite's
    // own when null) gives the texture coordinates and the alpha form.
    Quad quadIn(const AffineTransform& toSpace, const Texture2D* texture = nullptr) const;

    // Changes that alter the quad mark it for the batch.
    using Node::setPosition;
    void setPosition(const Point& position) override;
    void setAnchorPoint(const Point& anchor) override;
    void setContentSize(const Size& size) override;
    void ignoreAnchorPointForPosition(bool ignore) override;
    void setScaleX(float s) override;
    void setScaleY(float s) override;
    using Node::setScale;
    void setRotation(float degrees) override;
    void setVisible(bool visible) override;
    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;
    void onDisplayedColorChanged() override;

    void draw(Renderer* r, const AffineTransform& nodeToWorld) override;

private:
    friend class SpriteBatchNode;
    void markDirty();
    // quadIn as if the sprite were visible (a batch keeps the place of a
    // hidden sprite in its lattice).
    Quad placedQuad(const AffineTransform& toSpace, const Texture2D* texture) const;

    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFunc blend_ = BlendFunc::premultiplied();

    // Set while the sprite is a child of a batch.
    SpriteBatchNode* batch_ = nullptr;
    size_t atlasIndex_ = 0;
    bool quadDirty_ = false;
};

// The vertex colour for a tint and opacity with or without premultiplied alpha.
void tintVertices(Quad& q, const Color3B& color, uint8_t opacity, bool premultiplied);

// Texture coordinates of a texel rectangle (see Sprite) on a texture.
struct TexCoords {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // u0/v0: left/top
};
TexCoords texCoordsFor(const Texture2D* texture, const Rect& texels, bool flipX, bool flipY);
// Sets the corners of `q` to the points and their texture coordinates from
// `tc` (u0, v0 at the top-left corner, u1, v1 at the bottom-right).
void placeQuad(Quad& q, const Point& tl, const Point& bl, const Point& tr, const Point& br, const TexCoords& tc);

}  // namespace eng
