// A nine-slice sprite: a texel rectangle cut by four insets into corners,
// edges and a middle. Drawn at its content size, the corners keep their size,
// the edges stretch along their length and the middle both ways (the corners
// shrink in proportion only when the content is smaller than they are). All
// insets zero cut the rectangle into thirds.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

namespace eng {

class Scale9Sprite : public Node {
public:
    static Scale9Sprite* createWithTexture(Texture2D* texture);
    static Scale9Sprite* createWithTexture(Texture2D* texture, const Rect& texels);

    bool initWithTexture(Texture2D* texture, const Rect& texels);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getTextureRect() const { return rect_; }
    // Insets in texels.
    void setInsetLeft(float v) {
        left_ = v;
        noteSceneChange();
    }
    void setInsetRight(float v) {
        right_ = v;
        noteSceneChange();
    }
    void setInsetTop(float v) {
        top_ = v;
        noteSceneChange();
    }
    void setInsetBottom(float v) {
        bottom_ = v;
        noteSceneChange();
    }
    float getInsetLeft() const { return left_; }
    float getInsetRight() const { return right_; }
    float getInsetTop() const { return top_; }
    float getInsetBottom() const { return bottom_; }
    void setPreferredSize(const Size& size) { setContentSize(size); }

    const BlendFunc& getBlendFunc() const { return blend_; }
    void setBlendFunc(const BlendFunc& blend) {
        blend_ = blend;
        noteSceneChange();
    }

    void draw(Renderer* r, const AffineTransform& nodeToWorld) override;

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    float left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
    BlendFunc blend_ = BlendFunc::premultiplied();
};

}  // namespace eng
