/*
 * Draws one ruler from a flat array of twenty corners and tests touches against the same array.
 * setFrame writes the corners, four for each of the five frames; draw and hitRect then address
 * them by index, so the corner order is shared by all three. setNumber keeps at most one label
 * child, found by its tag, and the label's visibility decides both whether the number square is
 * drawn and whether it can be touched.
 */
#include "mosaro/gui/QVMosRulerNode.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "generic/gui/QVGenGuiUtils.h"

namespace {
const char* const kNumberFont = "fonts/Arial Narrow Bold.ttf";
const float kCell = 32;

eng::Color4F toColor4F(const eng::Color3B& c) { return eng::Color4F(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1); }
uint32_t toRgb(const eng::Color3B& c) { return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b; }
}  // namespace

QVMosRulerNode* QVMosRulerNode::create() { return eng::createWith<QVMosRulerNode>(); }

QVMosRulerNode* QVMosRulerNode::create(const eng::Rect& frame1, const eng::Color3B& color, const eng::Rect& frame2,
                                       const eng::Rect& frame3, const eng::Rect& frame4, const eng::Rect& frame5) {
    return eng::createWith<QVMosRulerNode>(frame1, color, frame2, frame3, frame4, frame5);
}

bool QVMosRulerNode::init() {
    if (!QVMosCropNode::init()) return false;
    setCropNode(nullptr);
    setCropEnabled(false);
    number_ = 0;
    drawFrame_ = false;
    return true;
}

bool QVMosRulerNode::init(const eng::Rect& frame1, const eng::Color3B& color, const eng::Rect& frame2,
                          const eng::Rect& frame3, const eng::Rect& frame4, const eng::Rect& frame5) {
    if (!init()) return false;
    setColor(color);
    // The plain init called above switches the outline off, so this has to come after it.
    drawFrame_ = true;
    setFrame(frame1, frame2, frame3, frame4, frame5);
    return true;
}

void QVMosRulerNode::setFrame(const eng::Rect& f1, const eng::Rect& f2, const eng::Rect& f3, const eng::Rect& f4,
                              const eng::Rect& f5) {
    noteSceneChange();  // the drawn shape is the node's own state
    numberFrame_ = f5;
    // Sizes are compared without their signs, and a tie, such as an empty first frame, counts as
    // horizontal.
    vertical_ = std::fabs(f1.size.height) > std::fabs(f1.size.width);
    const eng::Rect* frames[5] = {&f1, &f2, &f3, &f4, &f5};
    for (int i = 0; i < 5; ++i) {
        const eng::Rect& f = *frames[i];
        // Frame i fills slots 4i to 4i + 3 going round from the minimum corner, so slots 0 and 2
        // are opposite corners of frame 1, and 16 and 18 of frame 5.
        points_[4 * i + 0] = eng::Point(f.getMinX(), f.getMinY());
        points_[4 * i + 1] = eng::Point(f.getMaxX(), f.getMinY());
        points_[4 * i + 2] = eng::Point(f.getMaxX(), f.getMaxY());
        points_[4 * i + 3] = eng::Point(f.getMinX(), f.getMaxY());
    }
    // setNumber positions a label only when it builds one, so an existing label has to be moved
    // here.
    if (eng::Node* label = getNumberLabel()) {
        float dx = vertical_ ? 0 : kCell * 0.01f;
        label->setPosition(eng::Point(f5.getMidX() + dx, f5.getMidY() + 2.5f));
    }
}

bool QVMosRulerNode::isNumberShown() const {
    eng::Node* label = getNumberLabel();
    return label && label->isVisible();
}

void QVMosRulerNode::setNumber(int32_t number, float scale, const eng::Color3B& color, bool visible) {
    if (number == number_ && color == numberColor_) {
        if (eng::Node* label = getNumberLabel()) label->setVisible(visible);
        return;
    }
    if (getNumberLabel()) removeChildByTag(kNumberLabelTag);
    number_ = number;
    numberColor_ = color;
    // On this one grey the digits are forced to white; for other colours the contrast helper
    // chooses, given black and white.
    eng::Color3B text = color == eng::Color3B(166, 166, 166)
                            ? eng::Color3B(255, 255, 255)
                            : eng::Color3B::fromRGB(QVGenGuiUtils::getBetterContrastForColor(toRgb(color), 0x000000,
                                                                                             0xFFFFFF));
    // At scale 1 the font size is 32 / 1.1 = 29.09, cut to 29 when the font is defined, in a
    // square text box with a side of 35.2.
    float fontSize = scale * kCell / 1.1f;
    float side = scale * kCell * 1.1f;
    auto found = numberTextures_.find(number);
    eng::Texture2D* texture = found != numberTextures_.end() ? found->second.get() : nullptr;
    if (!texture) {
        eng::FontDefinition font;
        font.fontName = kNumberFont;
        font.fontSize = static_cast<int>(fontSize);
        font.alignment = eng::TextHAlignment::Center;
        font.vertAlignment = eng::TextVAlignment::Center;
        font.dimensions = eng::Size(side, side);
        texture = eng::Texture2D::createWithString(std::to_string(number), font);
        if (!texture) return;
        numberTextures_[number] = texture;
    }
    eng::Sprite* label = eng::Sprite::createWithTexture(texture);
    if (!label) return;
    label->setPosition(eng::Point(numberFrame_.getMidX() + fontSize * 0.01f, numberFrame_.getMidY() + scale * 4));
    label->setColor(text);
    label->setVisible(visible);
    addChild(label, 1, kNumberLabelTag);
}

void QVMosRulerNode::draw(eng::Renderer* r, const eng::AffineTransform& nodeToWorld) {
    if (!r) return;
    eng::AffineTransform savedModel = r->getModelTransform();
    float savedWidth = r->getLineWidth();
    r->setModelTransform(nodeToWorld);
    eng::Color4F colour = toColor4F(getColor());
    r->setLineWidth(3);
    if (isNumberShown()) {
        eng::Color4F numberColour = toColor4F(numberColor_);
        // Painted first, so that the outline and the stubs drawn later lie over the number square.
        r->drawPolygon(points_ + 16, 4, numberColour, 3, numberColour);
    }
    if (drawFrame_)
        for (int i = 0; i < 4; ++i) r->drawPoly(points_ + 4 * i, 4, true, colour);
    r->setLineWidth(1);
    // Frame 1 is left out of the filling, which would cover the line it outlines.
    for (int i = 1; i < 4; ++i) r->drawSolidPoly(points_ + 4 * i, 4, colour);
    r->setLineWidth(savedWidth);
    r->setModelTransform(savedModel);
}

eng::Rect QVMosRulerNode::hitRect(int firstCorner, int oppositeCorner) const {
    const eng::Point& a = points_[firstCorner];
    const eng::Point& b = points_[oppositeCorner];
    eng::Rect rect = eng::Rect(a.x, a.y, b.x - a.x, b.y - a.y).standardized();
    bool tall = rect.size.height > rect.size.width;
    // The expansion is in window units: undo the scale across the long axis
    // of this node and of every ancestor.
    float e = getHitAreaExpansion();
    for (const eng::Node* n = this; n; n = n->getParent()) {
        float s = tall ? n->getScaleX() : n->getScaleY();
        // A zero scale cannot be undone, so the rectangle is returned without widening.
        if (s == 0) return rect;
        e /= std::fabs(s);
    }
    float thickness = tall ? rect.size.width : rect.size.height;
    // The expansion is half of the wanted thickness. With 30 window units and a total scale of
    // 0.5, e is 60; a ruler 32 thick gets o = 60 - 16 = 44 on each side, 120 in all. A ruler
    // already thicker than 2e is left as it is.
    float o = std::max(e - thickness / 2, 0.0f);
    if (tall) {
        rect.origin.x -= o;
        rect.size.width += 2 * o;
    } else {
        rect.origin.y -= o;
        rect.size.height += 2 * o;
    }
    return rect;
}

bool QVMosRulerNode::hitTestWithWorldPos(const eng::Point& worldPos) {
    eng::Point p = convertToNodeSpace(worldPos);
    if (hitRect(0, 2).containsPoint(p)) return true;
    return isNumberShown() && hitRect(16, 18).containsPoint(p);
}
