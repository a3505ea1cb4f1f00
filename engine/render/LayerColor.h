// A layer filled with one colour (the node's displayed colour and opacity)
// over its content size, with a blend function: source alpha / one minus
// source alpha by default; (GL_ONE_MINUS_DST_COLOR, GL_ZERO) and any other
// pair are allowed.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"

namespace eng {

class LayerColor : public Layer {
public:
    // The window's size (the director's design size).
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float w) { setContentSize(Size(w, getContentSize().height)); }
    void changeHeight(float h) { setContentSize(Size(getContentSize().width, h)); }
    void changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }

    const BlendFunc& getBlendFunc() const { return blend_; }
    void setBlendFunc(const BlendFunc& blend) {
        blend_ = blend;
        noteSceneChange();
    }

    void draw(Renderer* r, const AffineTransform& nodeToWorld) override;

private:
    BlendFunc blend_ = BlendFunc::straight();
};

}  // namespace eng
