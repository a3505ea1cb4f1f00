// The bubble shown next to the finger while painting: how many cells the
// drag covers and, when the painted run joins equal cells beyond the drag,
// "count / run". Outside a painting drag it shows a pencil.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/render/Scale9Sprite.h"
#include "generic/gui/QVGenGuiUtils.h"
#include "mosaro/gui/board/QVMosGuiBoard.h"
#include "mosaro/model/QVMosModelBoard.h"

namespace {

// Refreshing finds children by these tags: the bubble and the numbers are replaced, while each
// pencil is created once and then only shown or hidden.
enum CounterTag { kBubble = 100, kRun = 101, kSlash = 102, kCount = 103, kPencilBlack = 104, kPencilWhite = 105 };

eng::Color4F toColor4F(const eng::Color3B& c) { return eng::Color4F(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1); }

// Removes the child with the tag when there is one (a missing one is normal here).
void dropChild(eng::Node* parent, int tag) {
    if (eng::Node* child = parent->getChildByTag(tag)) parent->removeChild(child);
}

}  // namespace

void QVMosGuiBoard::updateDragCounter() {
    QVMosModelBoard* m = mosBoard();
    // The negated comparison also turns away a NaN scale; counterScale_ is a divisor further down,
    // so zero must not pass.
    if (!dragStartPosition_ || !dragCounterNode_ || !m || !(counterScale_ > 0)) return;
    const int32_t start = m->getCellIndex(dragStartPosition_);
    const int32_t v = getCellCurrentColor(start);
    const eng::Color3B bubble = v < 0 ? eng::Color3B(255, 255, 255) : paletteColor(v);
    const uint32_t rgb = (uint32_t(bubble.r) << 16) | (uint32_t(bubble.g) << 8) | bubble.b;
    const eng::Color3B text = v < 0 ? eng::Color3B(0, 0, 0)
                                    : eng::Color3B::fromRGB(QVGenGuiUtils::getBetterContrastForColor(rgb, 0, 0xFFFFFF));
    // Textures are made counterScale_ times larger and the sprites scaled back by its inverse:
    // cells of 40 at scale 2 give l = 96, shown 48 units wide.
    const float l = getCellSize() * counterScale_ * 1.2f;
    // Everything starts hidden, so a glyph or bubble that can't be made leaves nothing stale on
    // show.
    for (eng::Node* child : dragCounterNode_->getChildren()) child->setVisible(false);

    int32_t count = 0, run = 0;
    if (getGestureActive() && dragEndPosition_) {
        if (dragHorz_) {
            // Both end cells count, in either direction: columns 7 to 3 give 5.
            count = std::abs(dragEndPosition_->getCol() - dragStartPosition_->getCol()) + 1;
            run = getCellColGroupCount(start);
        } else {
            count = std::abs(dragEndPosition_->getRow() - dragStartPosition_->getRow()) + 1;
            run = getCellRowGroupCount(start);
        }
        char key[32];
        // Glyph sets are looked up by scale to three decimals, 1.5 becoming c1.500; without a set
        // the numbers are left out and the bubble is still drawn.
        std::snprintf(key, sizeof key, "c%.3f", static_cast<double>(counterScale_));
        eng::Array* glyphs = textureCache_->objectFor<eng::Array>(key);
        // The glyphs go up to the longer side, which bounds both numbers.
        auto glyph = [&](int32_t k) -> eng::Sprite* {
            auto* texture = glyphs ? glyphs->objectAt<eng::Texture2D>(static_cast<size_t>(std::max(0, k))) : nullptr;
            eng::Sprite* sprite = texture ? eng::Sprite::createWithTexture(texture) : nullptr;
            if (sprite) {
                sprite->setColor(text);
                sprite->setScale(1 / counterScale_);
            }
            return sprite;
        };
        if (eng::Sprite* countSprite = glyph(count)) {
            // The sprites share one position, so the anchors alone lay them out: count ends there,
            // run starts there and the slash sits centred on it. A lone count is centred.
            countSprite->setAnchorPoint(count < run ? eng::Point(1, 0.45f) : eng::Point(0.5f, 0.45f));
            dropChild(dragCounterNode_, kRun);
            dropChild(dragCounterNode_, kSlash);
            if (count < run) {
                if (eng::Sprite* runSprite = glyph(run)) {
                    runSprite->setAnchorPoint(eng::Point(0, 0.45f));
                    dragCounterNode_->addChild(runSprite, 10, kRun);
                }
                // count is at least 1 here, so slot 0 of the glyphs is free to hold the slash.
                if (eng::Sprite* slash = glyph(0)) {
                    slash->setAnchorPoint(eng::Point(0.5f, 0.45f));
                    dragCounterNode_->addChild(slash, 10, kSlash);
                }
            }
            dropChild(dragCounterNode_, kCount);
            dragCounterNode_->addChild(countSprite, 10, kCount);
        }
    } else {
        const bool black = text == eng::Color3B(0, 0, 0);
        const int tag = black ? kPencilBlack : kPencilWhite;
        eng::Node* pencil = dragCounterNode_->getChildByTag(tag);
        if (!pencil) {
            pencil = eng::Sprite::create(black ? "pencil_black.png" : "pencil_white.png");
            if (pencil) {
                pencil->setAnchorPoint(eng::Point(0.4f, 0.5f));
                pencil->setScale(0.5f);
                dragCounterNode_->addChild(pencil, black ? 19 : 18, tag);
            }
        }
        if (pencil) pencil->setVisible(true);
    }

    // The bubble widens for two numbers; its round ends keep their shape.
    eng::Texture2D* circle =
        QVGenGuiUtils::textureCircleInRect(l, l, 0.45f * l, toColor4F(bubble), toColor4F(text), 0.05f * l);
    eng::Scale9Sprite* shape = circle ? eng::Scale9Sprite::createWithTexture(circle) : nullptr;
    if (!shape) return;
    shape->setAnchorPoint(eng::Point(0.5f, 0.55f));
    shape->setScale(1 / counterScale_);
    // With the pencil both numbers are still 0, so the bubble stays round.
    shape->setContentSize(count < run ? eng::Size(2 * l, l) : eng::Size(l, l));
    // Only the 2 units between the insets stretch: for l = 96 each end keeps 47, and at width 192
    // the middle grows to 98.
    shape->setInsetLeft(l / 2 - 1);
    shape->setInsetRight(l / 2 - 1);
    dropChild(dragCounterNode_, kBubble);
    dragCounterNode_->addChild(shape, 9, kBubble);
    dragCounterNode_->setContentSize(shape->getContentSize() * (1 / counterScale_));
}

void QVMosGuiBoard::refreshDragCounterLocation(const eng::Point& point) {
    if (!dragCounterNode_) return;
    const float c = static_cast<float>(getCellSize());
    const float h = std::sqrt(2 * (c / 2) * (c / 2));
    const float scale = getScale() > 0 ? getScale() : 1;
    // Dividing by the zoom keeps this part of the distance constant on screen: 45 units at scale
    // 1, 30 at 1.5. h, half the cell's diagonal, still grows with the zoom.
    const float d = (precisionCursorMode_ ? 10 : 45 / scale) + h;
    const float angle = 135.0f * 3.14159265358979f / 180;
    // 135 degrees points up and left. With cells of 40 at scale 1, d is about 73.3 and the offset
    // about (-51.8, 91.8).
    const eng::Point target = point + eng::Point(d * std::cos(angle), c + d * std::sin(angle));
    if (getGestureActive() && dragCounterNode_->getPosition() == target) return;
    dragCounterNode_->setAnchorPoint(eng::Point(0.5f, 0.5f));
    dragCounterNode_->setPosition(target);
    // completeGesture clears pressActive_ before the drag handler's last call here, which keeps
    // the counter hidden once the gesture has ended.
    if (!dragCounterNode_->isVisible()) dragCounterNode_->setVisible(showBlockCounter_ && pressActive_);
    updateDragCounter();
}
