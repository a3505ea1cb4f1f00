/*
 * Stores its fill as the node's own colour, opacity and content size, and draws from the displayed
 * values as one rectangle through the renderer.
 */
#include "engine/render/LayerColor.h"

#include "engine/scene/Director.h"

namespace eng {

LayerColor* LayerColor::create(const Color4B& color) {
    auto* l = new LayerColor();
    if (!l->initWithColor(color)) {
        delete l;
        return nullptr;
    }
    return autoreleased(l);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* l = new LayerColor();
    if (!l->initWithColor(color, width, height)) {
        delete l;
        return nullptr;
    }
    return autoreleased(l);
}

// A plain init gives a fully transparent layer of the window's size.
bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    // The size is read once here; a later change of the design size does not resize the layer.
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer* r, const AffineTransform& nodeToWorld) {
    if (!r) return;
    const Size& s = getContentSize();
    if (s.width == 0 || s.height == 0) return;
    // The colour is not multiplied by alpha here; opacity 128 becomes about 0.502, and the blend
    // function applies it.
    Color4F c(getDisplayedColor(), getDisplayedOpacity() / 255.0f);
    const Color4F corners[4] = {c, c, c, c};
    r->drawColorRect(Rect(0, 0, s.width, s.height), corners, blend_, nodeToWorld);
}

}  // namespace eng
