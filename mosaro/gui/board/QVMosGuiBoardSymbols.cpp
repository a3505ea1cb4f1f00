// Colour symbols (the stored setting "Settings-ColorSymbols", off by
// default): a glyph per palette colour over every painted cell and in every
// clue cell, black or white, whichever contrasts better with what is under
// it. The glyphs are one texture (QVMosColorSymbols) drawn by three batches:
// one in the grid pane over the cells, one in each clue pane over the
// numbers. With the setting off the batches do not exist.
#include <algorithm>
#include <cmath>

#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "generic/gui/QVGenGuiUtils.h"
#include "mosaro/gui/QVMosColorSymbols.h"
#include "mosaro/gui/board/QVMosGuiBoard.h"
#include "mosaro/model/QVMosModelBoard.h"

const char* const SETTING_COLOR_SYMBOLS = "Settings-ColorSymbols";

namespace {

// Glyph pixels: sharp up to the largest zooms of the board.
const int kSymbolSide = 64;
// Glyph sizes, as parts of a cell.
const float kCellSymbol = 0.56f;
const float kClueSymbol = 0.3f;
const int kSymbolTag = 33;

float contentScale() { return eng::Director::getInstance()->getContentScaleFactor(); }

eng::Color3B contrastOn(const eng::Color3B& c) {
    const uint32_t rgb = (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
    return eng::Color3B::fromRGB(QVGenGuiUtils::getBetterContrastForColor(rgb, 0x000000, 0xFFFFFF));
}

}  // namespace

void QVMosGuiBoard::updateColorSymbols() {
    const bool on = eng::UserDefault::getInstance()->getBoolForKey(SETTING_COLOR_SYMBOLS, false);
    QVMosModelBoard* m = mosBoard();
    if (!m || !displayArraysAllocated_ || !gridPane_) {
        colorSymbols_ = on;
        return;
    }
    if (on == colorSymbols_ && (!on || cellSymbolBatch_)) return;
    colorSymbols_ = on;
    for (eng::RefPtr<eng::SpriteBatchNode>* batch : {&cellSymbolBatch_, &leftSymbolBatch_, &topSymbolBatch_}) {
        if (*batch) (*batch)->removeFromParent();
        *batch = nullptr;
    }
    cellSymbolSprites_.clear();
    hintSymbolSprites_.clear();
    eng::Node::noteSceneChange();
    if (!on) return;

    const int colours = std::min<int>(static_cast<int>(paletteColors_.size()) - 1, QVMosColorSymbols::kMaxSymbol);
    eng::Texture2D* glyphs = QVMosColorSymbols::textureForSymbols(colours, kSymbolSide);
    if (!glyphs) return;
    const float c = static_cast<float>(getCellSize());
    const float gap = static_cast<float>(paneGap_);
    const float scale = contentScale();
    const eng::Point o = getCellsOrigin();
    const bool solved = m->getIsSolved();
    auto makeBatch = [&](eng::Node* pane, int z, size_t capacity) -> eng::SpriteBatchNode* {
        eng::SpriteBatchNode* batch = pane ? eng::SpriteBatchNode::createWithTexture(glyphs, std::max<size_t>(capacity, 1))
                                           : nullptr;
        if (!batch) return nullptr;
        batch->setAnchorPoint(eng::Point(0, 0));
        batch->setPosition(o);
        batch->setVisible(!solved);
        pane->addChild(batch, z, kSymbolTag);
        return batch;
    };
    auto glyphSprite = [&](eng::SpriteBatchNode* batch, float size) -> eng::Sprite* {
        eng::Sprite* s = eng::Sprite::createWithTexture(glyphs, QVMosColorSymbols::symbolRect(1, kSymbolSide));
        if (!s) return nullptr;
        s->setScale(size / kSymbolSide * scale);
        s->setVisible(false);
        batch->addChild(s);
        return s;
    };

    // Over the cells (above the cell squares, under the blank dots).
    const int32_t cells = m->getCellsCount();
    cellSymbolBatch_ = makeBatch(gridPane_, kMosZCellBatch, static_cast<size_t>(cells));
    cellSymbolSprites_.assign(static_cast<size_t>(cells), nullptr);
    for (int32_t i = 0; cellSymbolBatch_ && i < cells; ++i) {
        int32_t row, col;
        if (!m->cellRowCol(i, row, col)) continue;
        eng::Sprite* s = glyphSprite(cellSymbolBatch_, kCellSymbol * c);
        if (!s) continue;
        s->setPosition(eng::Point((col + 0.5f) * c, -(row + 0.5f) * c));
        cellSymbolSprites_[i] = s;
        updateCellSymbol(i);
    }

    // In the clue cells' top-left corners, clear of the number.
    const int32_t clues = m->getHintsCount();
    leftSymbolBatch_ = makeBatch(leftPane_, kMosZClueLabelBatch, static_cast<size_t>(clues));
    topSymbolBatch_ = makeBatch(topPane_, kMosZClueLabelBatch, static_cast<size_t>(clues));
    hintSymbolSprites_.assign(static_cast<size_t>(clues), nullptr);
    const float inset = kClueSymbol * c / 2 + 1.0f;
    for (int32_t i = 0; i < clues; ++i) {
        QVGenModelPosition* p = m->hintPosition(i);
        if (!p) continue;
        const bool column = p->getRow() < 0;
        eng::SpriteBatchNode* batch = column ? topSymbolBatch_.get() : leftSymbolBatch_.get();
        if (!batch) continue;
        const eng::Point corner = column ? eng::Point(p->getCol() * c, gap - p->getRow() * c)
                                         : eng::Point(p->getCol() * c - gap, -p->getRow() * c);
        eng::Sprite* s = glyphSprite(batch, kClueSymbol * c);
        if (!s) continue;
        s->setPosition(corner + eng::Point(inset, -inset));
        hintSymbolSprites_[i] = s;
        updateHintSymbol(i);
    }
}

void QVMosGuiBoard::updateCellSymbol(int32_t i) {
    eng::Sprite* s = spriteAt(cellSymbolSprites_, i);
    QVMosModelBoard* m = mosBoard();
    if (!s || !m) return;
    const int32_t v = m->currentValueAt(i, m->nullValue());
    const bool shown = v >= 1 && v <= QVMosColorSymbols::kMaxSymbol && static_cast<size_t>(v) < paletteColors_.size();
    if (shown) {
        s->setTextureRect(QVMosColorSymbols::symbolRect(v, kSymbolSide));
        s->setColor(contrastOn(paletteColor(v)));
    }
    s->setVisible(shown);
}

void QVMosGuiBoard::updateHintSymbol(int32_t i) {
    eng::Sprite* s = spriteAt(hintSymbolSprites_, i);
    QVMosModelBoard* m = mosBoard();
    if (!s || !m) return;
    const int32_t k = m->hintColor(i);
    const bool shown = k >= 1 && k <= QVMosColorSymbols::kMaxSymbol && static_cast<size_t>(k) < paletteColors_.size();
    if (shown) {
        // The clue number's colour: a checked-off clue shows its colour on white.
        s->setTextureRect(QVMosColorSymbols::symbolRect(k, kSymbolSide));
        s->setColor(m->hintPositive(i) ? paletteColor(k) : contrastOn(paletteColor(k)));
    }
    s->setVisible(shown);
}
