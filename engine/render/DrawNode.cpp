/*
 * Records lines and polygons as items and replays them in the order they were added, so later ones
 * cover earlier ones. Adding an item reports a scene change; draw() sets the blend function and
 * transform once for all items and restores the renderer's previous ones afterwards.
 */
#include "engine/render/DrawNode.h"

namespace eng {

DrawNode* DrawNode::create() { return createWith<DrawNode>(); }

void DrawNode::addLines(const std::vector<Point>& points, const Color4F& color, float width) {
    // A segment needs two points; shorter input records nothing and reports no scene change.
    if (points.size() < 2) return;
    noteSceneChange();
    items_.push_back(Item{false, points, color, width, Color4F()});
}

void DrawNode::addPolygon(const std::vector<Point>& points, const Color4F& fill, float outlineWidth,
                          const Color4F& outline) {
    if (points.size() < 3) return;
    noteSceneChange();
    items_.push_back(Item{true, points, fill, outlineWidth, outline});
}

void DrawNode::draw(Renderer* r, const AffineTransform& nodeToWorld) {
    if (!r || items_.empty()) return;
    BlendFunc savedBlend = r->getBlendFunc();
    AffineTransform savedModel = r->getModelTransform();
    r->setBlendFunc(blend_);
    r->setModelTransform(nodeToWorld);
    float opacity = getDisplayedOpacity() / 255.0f;
    for (const Item& it : items_) {
        Color4F c = it.color;
        // Only the copy's alpha is scaled, so the recorded color survives: opacity 128 turns alpha
        // 1 into about 0.502.
        c.a *= opacity;
        if (it.polygon) {
            Color4F o = it.outline;
            o.a *= opacity;
            r->drawPolygon(it.points.data(), it.points.size(), c, it.width, o);
        } else {
            r->drawLines(it.points.data(), it.points.size(), c, it.width);
        }
    }
    r->setModelTransform(savedModel);
    r->setBlendFunc(savedBlend);
}

}  // namespace eng
