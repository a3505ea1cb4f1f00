// Clue numbers, counter glyphs and the numbering every fifth line. All three
// are cut from glyph textures rendered at a glyph scale s above the board's
// natural size (so they stay sharp when zoomed in) and shown at 1 / s.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/base/Value.h"
#include "engine/render/Text.h"
#include "generic/gui/QVGenGuiUtils.h"
#include "mosaro/gui/board/QVMosGuiBoard.h"
#include "mosaro/model/QVMosModelBoard.h"

namespace {

const char* const kBoardFont = "fonts/Arial Narrow Bold.ttf";

// The scale is rounded to three decimals, so scales that print alike share one cache entry: prefix
// "c" with 1.5 gives "c1.500". The prefix keeps counter glyph arrays and clue strips apart, as
// both live in the same cache under different types.
std::string scaleKey(const char* prefix, float s) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%.3f", prefix, static_cast<double>(s));
    return buf;
}

eng::Color3B contrastFor(const eng::Color3B& c) {
    const uint32_t rgb = (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
    return eng::Color3B::fromRGB(QVGenGuiUtils::getBetterContrastForColor(rgb, 0x000000, 0xFFFFFF));
}

}  // namespace

// Swaps in a complete new set of clue labels. Nothing on the board is touched until the strip
// exists, so a failed render leaves the old labels and hintScale_ as they were. The test is
// written !(s > 0) so that a NaN scale is turned away too.
void QVMosGuiBoard::buildHintsWithScale(float s) {
    QVMosModelBoard* m = mosBoard();
    if (!displayArraysAllocated_ || !m || !(s > 0)) return;
    const float c = static_cast<float>(getCellSize());
    const float gap = static_cast<float>(paneGap_);
    // Texture pixels, a tenth larger than the scaled cell. With a cell of 20 and s = 2 the box is
    // 44, shown as 22 once the label is scaled by 1 / s.
    const float box = s * c * 1.1f;
    const std::string key = scaleKey("", s);
    eng::Texture2D* strip = textureCache_->objectFor<eng::Texture2D>(key);
    if (!strip) {
        strip = QVGenGuiUtils::textureForValuesRange(0, m->getMaxHintsLength() + 1, eng::Size(box, box),
                                                     eng::String::create(kBoardFont), s * c / 1.1f);
        if (strip) textureCache_->setObject(strip, key);
    }
    if (!strip) return;

    // New label batches in both panes, in the place of the old ones.
    const int32_t clues = m->getHintsCount();
    // Looked up before the new batches go in, because those carry the same tag and a later lookup
    // could no longer tell the two apart.
    eng::SpriteBatchNode* oldBatches[2] = {paneBatch(leftPane_, kMosTagClueLabelBatch),
                                           paneBatch(topPane_, kMosTagClueLabelBatch)};
    eng::SpriteBatchNode* newBatches[2] = {nullptr, nullptr};
    QVMosGuiBoardDrawNode* panes[2] = {leftPane_.get(), topPane_.get()};
    for (int k = 0; k < 2; ++k) {
        if (!panes[k]) continue;
        newBatches[k] = eng::SpriteBatchNode::createWithTexture(strip, std::max<int32_t>(clues, 1));
        if (!newBatches[k]) continue;
        // The new batch takes over position, visibility and z order, so a rebuild doesn't undo
        // what was set on the old one.
        if (oldBatches[k]) {
            newBatches[k]->setPosition(oldBatches[k]->getPosition());
            newBatches[k]->setVisible(oldBatches[k]->isVisible());
        }
        panes[k]->addChild(newBatches[k], oldBatches[k] ? oldBatches[k]->getZOrder() : kMosZClueLabelBatch,
                           kMosTagClueLabelBatch);
    }

    // Glyphs sit at whole-pixel steps while the cut-out is only box wide. For a box of 38.5 the
    // step is 39, so value 2 starts at x = 78; stepping by box would drift further off with each
    // value.
    const float cellWidth = std::ceil(box);
    for (int32_t i = 0; i < clues; ++i) {
        // Cleared first, so that a clue skipped below doesn't keep a sprite of the batch that is
        // about to be removed.
        hintLabelSprites_[i] = nullptr;
        QVGenModelPosition* p = m->hintPosition(i);
        if (!p) continue;
        // Column clues lie above the grid and have negative rows. With a cell of 20 and a gap of
        // 4, row -1 gives y = 4 - 0 + 12 = 16 and row -2 gives 36, one cell further up.
        const bool column = p->getRow() < 0;
        eng::SpriteBatchNode* batch = newBatches[column ? 1 : 0];
        if (!batch) continue;
        // A negative value would put the cut-out left of the strip, so it is drawn as 0.
        const int32_t v = std::max(0, m->hintValue(i));
        eng::Sprite* label = eng::Sprite::createWithTexture(strip, eng::Rect(cellWidth * v, 0, box, box));
        if (!label) continue;
        label->setAnchorPoint(eng::Point(0.45f, 0.45f));
        label->setScale(1 / s);
        label->setPosition(column ? eng::Point(p->getCol() * c + 0.45f * c, gap - (p->getRow() + 1) * c + 0.6f * c)
                                  : eng::Point(p->getCol() * c - gap + 0.45f * c, -(p->getRow() + 1) * c + 0.6f * c));
        batch->addChild(label);
        hintLabelSprites_[i] = label;
        updateHintCell(i);
    }
    // A pane loses its old batch only if a replacement was made.
    for (int k = 0; k < 2; ++k)
        if (oldBatches[k] && newBatches[k]) oldBatches[k]->removeFromParentAndCleanup(true);
    hintScale_ = s;
}

// Recomputes both colours of one clue from the model. The background and the label are handled
// separately, as either sprite may be missing.
void QVMosGuiBoard::updateHintCell(int32_t i) {
    QVMosModelBoard* m = mosBoard();
    if (!displayArraysAllocated_ || !m) return;
    eng::Color3B back, number;
    clueColours(paletteColor(m->hintColor(i)), m->hintPositive(i), back, number);
    if (eng::Sprite* sprite = getHintBackSprite(i)) {
        sprite->setColor(back);
        sprite->setVisible(true);
    }
    if (eng::Sprite* sprite = getHintLabelSprite(i)) {
        sprite->setColor(number);
        sprite->setVisible(true);
    }
}

// Checked off: a white cell with the number in the clue's colour, darkened
// where that colour is too light to read on white (pale yellow). Not
// checked off: the cell in the clue's colour with a black or white number,
// the other one where the first choice does not reach the ratio.
void QVMosGuiBoard::clueColours(const eng::Color3B& clue, bool checkedOff, eng::Color3B& back, eng::Color3B& number) {
    const uint32_t rgb = clue.toRGB();
    if (checkedOff) {
        back = eng::Color3B(255, 255, 255);
        number = eng::Color3B::fromRGB(QVGenGuiUtils::readableOn(rgb, 0xFFFFFF, kMinClueContrast));
        return;
    }
    back = clue;
    number = contrastFor(clue);
    // If black and white both miss the minimum, the one with the higher ratio is still used; a tie
    // goes to black.
    if (QVGenGuiUtils::contrastRatio(number.toRGB(), rgb) < kMinClueContrast)
        number = QVGenGuiUtils::contrastRatio(0x000000, rgb) >= QVGenGuiUtils::contrastRatio(0xFFFFFF, rgb)
                     ? eng::Color3B(0, 0, 0)
                     : eng::Color3B(255, 255, 255);
}

void QVMosGuiBoard::buildCountersWithScale(float s) {
    QVMosModelBoard* m = mosBoard();
    if (s == counterScale_ || !m) return;
    const float a = s * getCellSize() * 0.9f;
    const eng::Size box(1.25f * a, 1.25f * a);
    const std::string key = scaleKey("c", s);
    if (!textureCache_->objectFor<eng::Array>(key)) {
        eng::Array* glyphs = eng::Array::create();
        eng::String* font = eng::String::create(kBoardFont);
        // The longer side bounds the count. A 15 by 10 board needs 0 to 15, that is 16 glyphs,
        // with the number as the index and "/" at index 0.
        const int32_t n = std::max(m->getRowsCount(), m->getColsCount());
        for (int32_t k = 0; k <= n; ++k) {
            eng::Array* text = eng::Array::create();
            text->addObject(k == 0 ? eng::String::create("/") : eng::String::createWithFormat("%d", k));
            eng::Texture2D* glyph = QVGenGuiUtils::textureForValues(text, box, font, a);
            if (!glyph) break;
            glyphs->addObject(glyph);
        }
        // A partial set (no renderer) is not cached, so a later call retries.
        if (glyphs->count() == static_cast<size_t>(n) + 1) textureCache_->setObject(glyphs, key);
    }
    counterScale_ = s;
    updateDragCounter();
}

void QVMosGuiBoard::buildNumberingWithScale(float s) {
    QVMosModelBoard* m = mosBoard();
    if (!displayArraysAllocated_ || !m || !coordinatesNode_ || !(s > 0)) return;
    coordinatesNode_->removeAllChildren();
    coordinatesNode_->setUserObject(eng::Float::create(s));
    numberingSprites_.clear();

    const int32_t rows = m->getRowsCount(), cols = m->getColsCount();
    const float c = static_cast<float>(getCellSize());
    const float w = s * c * 0.5f;
    eng::Array* values = eng::Array::create();
    // Values 5, 10, 15 and so on. For 15 rows this makes four, up to 20, while only two are used
    // as row labels, so the cut-outs below stay inside the strip.
    for (int32_t j = 0; j <= std::max(rows, cols) / 5; ++j) values->addObject(eng::Integer::create(5 * j + 5));
    eng::FontDefinition def;
    def.alignment = eng::TextHAlignment::Right;
    def.vertAlignment = eng::TextVAlignment::Bottom;
    def.fontFillColor = eng::Color3B(0, 0, 0);
    def.shadow.shadowEnabled = false;
    def.stroke.strokeEnabled = true;
    def.stroke.strokeColor = eng::Color3B(255, 255, 255);
    // Grows with s, so that the 1 / s scaling brings the outline back to one unit.
    def.stroke.strokeSize = s;
    eng::Texture2D* strip =
        QVGenGuiUtils::textureForValues(values, eng::Size(w, w), eng::String::create(kBoardFont), 0.9f * w, &def);
    if (strip) {
        const float cellWidth = std::ceil(w);
        auto addLabels = [&](int32_t count) {
            for (int32_t k = 1; k <= count; ++k) {
                eng::Sprite* label = eng::Sprite::createWithTexture(strip, eng::Rect((k - 1) * cellWidth, 0, w, w));
                if (!label) continue;
                label->setAnchorPoint(eng::Point(1, 0));
                label->setScale(1 / s);
                coordinatesNode_->addChild(label);
                numberingSprites_.push_back(label);
            }
        };
        // The outer edge gets no number: 10 rows give one label (5), 11 give two. Rows must be
        // added before columns, since updateNumbering tells them apart by their place in the list.
        addLabels((rows - 1) / 5);
        addLabels((cols - 1) / 5);
    }
    numberingScale_ = s;
    updateNumbering();
}

// Only rescales and moves the existing labels; no texture is rendered here.
void QVMosGuiBoard::updateNumbering() {
    QVMosModelBoard* m = mosBoard();
    if (numberingSprites_.empty() || !m || !coordinatesNode_ || !(numberingScale_ > 0)) return;
    const int32_t rows = m->getRowsCount(), cols = m->getColsCount();
    const int32_t rowLabels = (rows - 1) / 5;
    const float c = static_cast<float>(getCellSize());
    const float z = getScale();
    // Labels grow as the board is zoomed out, within limits: a zoom of 0.5 gives 1.5, 0.75 gives
    // about 1.33, and 1 or more gives 1.2.
    const float l = std::min(1.5f, std::max(1.2f, 1 / z));
    const eng::Size win = getWinSize();
    const bool strips = panesFreeze_ && (rulersState_ != kMosRulersOff || precisionCursorMode_);
    eng::Node* right = frozenCoverNode_ ? frozenCoverNode_->getChildByTag(kMosTagRightStrip) : nullptr;
    eng::Node* bottom = frozenCoverNode_ ? frozenCoverNode_->getChildByTag(kMosTagBottomStrip) : nullptr;
    const float rightLimit = strips && right ? right->getContentSize().width * z : 3;
    const float bottomLimit = strips && bottom ? bottom->getContentSize().height * z : getBottomInset() + 3.0f;

    for (size_t n = 0; n < numberingSprites_.size(); ++n) {
        eng::Sprite* label = numberingSprites_[n];
        if (!label) continue;
        label->setScale(l / numberingScale_);
        const bool isRow = static_cast<int32_t>(n) < rowLabels;
        const int32_t k = isRow ? static_cast<int32_t>(n) + 1 : static_cast<int32_t>(n) - rowLabels + 1;
        // Offsets count from the grid's bottom right corner. With 15 rows and a cell of 20, the
        // label 5 sits at y = 10 * 20 + 3 = 203, just above the line under the fifth row.
        eng::Point at = isRow ? eng::Point(-2, (rows - 5 * k) * c + 3) : eng::Point(-(cols - 5 * k) * c - 2, 3);
        eng::Point onWindow = coordinatesNode_->convertToWorldSpace(at);
        // The limit is in window units, so the test is made there and the result converted back.
        // Only x changes for a row label, and only y for a column label, so each stays on its own
        // line while it is held at the window's edge or beside a strip.
        if (isRow && onWindow.x > win.width - rightLimit) {
            onWindow.x = win.width - rightLimit;
            at.x = coordinatesNode_->convertToNodeSpace(onWindow).x;
        } else if (!isRow && onWindow.y < bottomLimit) {
            onWindow.y = bottomLimit;
            at.y = coordinatesNode_->convertToNodeSpace(onWindow).y;
        }
        label->setPosition(at);
    }
}
