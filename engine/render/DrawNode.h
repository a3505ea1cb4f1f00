// A node that draws primitives recorded on it (line lists, polygons) with
// the renderer, in its own coordinates.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace eng {

class DrawNode : public Node {
public:
    static DrawNode* create();

    // Each consecutive pair of points is a segment; width in pixels.
    void addLines(const std::vector<Point>& points, const Color4F& color, float width = 1);
    // A convex polygon, filled, with an outline when outlineWidth > 0.
    void addPolygon(const std::vector<Point>& points, const Color4F& fill, float outlineWidth = 0,
                    const Color4F& outline = Color4F());
    void clear() {
        if (!items_.empty()) noteSceneChange();
        items_.clear();
    }
    size_t itemCount() const { return items_.size(); }

    // Used for every item (source alpha / one minus source alpha by default).
    const BlendFunc& getBlendFunc() const { return blend_; }
    void setBlendFunc(const BlendFunc& blend) {
        blend_ = blend;
        noteSceneChange();
    }

    void draw(Renderer* r, const AffineTransform& nodeToWorld) override;

private:
    struct Item {
        bool polygon;
        std::vector<Point> points;
        Color4F color;
        float width;
        Color4F outline;
    };
    std::vector<Item> items_;
    BlendFunc blend_ = BlendFunc::straight();
};

}  // namespace eng
