// The assistant and fix errors, on the host's "showAssistant" and
// "fixPuzzle" actions.
//
// A hint is worked out from the model's cells by the solver's assistant and
// shown as an overlay: the line it is about outlined in the grid and in its
// clue pane, the cells it settles marked with their colour or as blank. The
// hint paints nothing; its sentence goes to the host as a toast. The next
// touch, a change of the cells, the host's action bar or a timeout clears it.
#include <algorithm>
#include <string>

#include "engine/platform/NotificationCenter.h"
#include "generic/model/QVGenEnvironment.h"
#include "generic/model/QVGenModelUpdateNotification.h"
#include "generic/model/QVGenNotifications.h"
#include "mosaro/gui/board/QVMosGuiBoard.h"
#include "mosaro/model/QVMosModelBoard.h"

namespace {

// Delayed call that clears a hint nobody acted on.
const int kAssistantTimeoutCall = 3000;
const float kAssistantTimeout = 12.0f;
// The overlay's frame colour: apart from the cursor's and the rulers'
// magenta, and from the grey of the grid.
const eng::Color3B kHintColor(255, 120, 0);
const int kHintZ = 300;  // over cells, dots, errors and markers; under the cursor
const int kHintTag = 32;

uint32_t rgbOf(const eng::Color3B& c) { return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b; }

QVMosHintNode* hintNodeIn(eng::Node* pane, eng::RefPtr<QVMosHintNode>& holder, const eng::Point& at) {
    if (!holder && pane) {
        holder = QVMosHintNode::create(kHintColor);
        if (holder) {
            holder->setAnchorPoint(eng::Point(0, 0));
            holder->setPosition(at);
            pane->addChild(holder, kHintZ, kHintTag);
        }
    }
    return holder.get();
}

}  // namespace

void QVMosGuiBoard::observeCoach() {
    eng::NotificationCenter* nc = eng::NotificationCenter::getInstance();
    auto observe = [this, nc](const char* name, void (QVMosGuiBoard::*handler)(eng::Ref*)) {
        nc->addObserver(this, [this, handler](eng::Ref* p) {
            eng::RefPtr<eng::Ref> self(this);
            (this->*handler)(p);
        }, name);
    };
    observe(NOTIFY_ACTION_SHOW_ASSISTANT, &QVMosGuiBoard::onActionShowAssistant);
    observe(NOTIFY_ACTION_FIX_PUZZLE, &QVMosGuiBoard::onActionFixPuzzle);
    // A hint is about the cells it was found on: any change makes it stale.
    // The colour symbols follow the cells and the clues.
    nc->addObserver(this, [this](eng::Ref*) { hideAssistant(); }, NOTIFY_ACTIONS_SHOWED);
    nc->addObserver(this, [this](eng::Ref*) { updateColorSymbols(); }, NOTIFY_ACTION_PREFERENCES_CHANGED);
    auto observeModel = [this, nc](const char* name, auto handler) {
        nc->addObserver(this, [this, handler](eng::Ref* p) {
            auto* n = dynamic_cast<QVGenModelUpdateNotification*>(p);
            if (!n || n->getSender() != model_.get()) return;
            handler(n);
        }, name);
    };
    observeModel(NOTIFY_CELL_CHANGED, [this](QVGenModelUpdateNotification* n) {
        hideAssistant();
        updateCellSymbol(n->getCellIndex());
    });
    observeModel(NOTIFY_HINT_CHANGED, [this](QVGenModelUpdateNotification* n) { updateHintSymbol(n->getCellIndex()); });
    for (const char* whole : {NOTIFY_SOLVED, NOTIFY_CLEARED})
        observeModel(whole, [this](QVGenModelUpdateNotification*) {
            hideAssistant();
            for (size_t i = 0; i < cellSymbolSprites_.size(); ++i) updateCellSymbol(static_cast<int32_t>(i));
            for (size_t i = 0; i < hintSymbolSprites_.size(); ++i) updateHintSymbol(static_cast<int32_t>(i));
        });
}

mosaro_solver::Hint QVMosGuiBoard::findAssistantHint() {
    mosaro_solver::AssistantBoard b;
    QVMosModelBoard* m = mosBoard();
    if (!m) return mosaro_solver::findHint(b);
    b.width = m->getColsCount();
    b.height = m->getRowsCount();
    const int32_t missing = m->nullValue();
    b.solution.assign(static_cast<size_t>(b.width) * b.height, 0);
    b.cells.assign(b.solution.size(), -1);
    for (int32_t r = 0; r < b.height; ++r)
        for (int32_t c = 0; c < b.width; ++c) {
            const int32_t i = m->indexAt(r, c);
            const size_t at = static_cast<size_t>(r) * b.width + c;
            if (i == QVGenModelBoard::kNullIndex) continue;
            b.solution[at] = std::max(m->solutionValueAt(i, missing), 0);
            b.cells[at] = std::max(m->currentValueAt(i, missing), -1);
        }
    std::vector<uint32_t> rgb;
    for (const eng::Color3B& c : paletteColors_) rgb.push_back(rgbOf(c));
    b.colorNames = mosaro_solver::paletteColorNames(rgb);
    return mosaro_solver::findHint(b);
}

void QVMosGuiBoard::onActionShowAssistant(eng::Ref*) {
    QVMosModelBoard* m = mosBoard();
    if (!m || !gridPane_) return;
    hideAssistant();
    mosaro_solver::Hint hint = findAssistantHint();
    QVGenEnvironment::get().toastMessage(hint.text);
    if (m->getIsSolved() || hint.line < 0) return;

    const float c = static_cast<float>(getCellSize());
    const float gap = static_cast<float>(paneGap_);
    const float gridW = m->getColsCount() * c, gridH = m->getRowsCount() * c;
    const float leftW = m->getMaxRowsHints() * c, topH = m->getMaxColsHints() * c;
    const eng::Point o = getCellsOrigin();
    const int line = hint.line;

    if (QVMosHintNode* grid = hintNodeIn(gridPane_, gridHintNode_, o)) {
        grid->setLine(hint.isRow ? eng::Rect(0, -(line + 1) * c, gridW, c) : eng::Rect(line * c, -gridH, c, gridH));
        std::vector<QVMosHintNode::Mark> marks;
        for (const mosaro_solver::HintCell& cell : hint.cells) {
            const int row = cell.index / m->getColsCount(), col = cell.index % m->getColsCount();
            marks.push_back({eng::Rect(col * c, -(row + 1) * c, c, c), cell.value == 0, paletteColor(cell.value)});
        }
        grid->setMarks(std::move(marks));
    }
    // The line's clues, outlined in their pane as the pane rulers do.
    if (hint.isRow) {
        if (QVMosHintNode* left = hintNodeIn(leftPane_, leftHintNode_, o))
            left->setLine(eng::Rect(-leftW - gap, -(line + 1) * c, leftW, c));
    } else if (QVMosHintNode* top = hintNodeIn(topPane_, topHintNode_, o)) {
        top->setLine(eng::Rect(line * c, gap, c, topH));
    }
    assistantHint_ = std::move(hint);
    QVGenEnvironment::get().cancelDelayed(this, kAssistantTimeoutCall);
    // The call that runs is not cancelled from inside itself.
    QVGenEnvironment::get().performDelayed(this, [this] {
        assistantHint_.reset();
        for (QVMosHintNode* node : {gridHintNode_.get(), leftHintNode_.get(), topHintNode_.get()})
            if (node) node->clear();
    }, kAssistantTimeout, kAssistantTimeoutCall);
}

void QVMosGuiBoard::hideAssistant() {
    if (!assistantHint_) return;
    assistantHint_.reset();
    for (QVMosHintNode* node : {gridHintNode_.get(), leftHintNode_.get(), topHintNode_.get()})
        if (node) node->clear();
    QVGenEnvironment::get().cancelDelayed(this, kAssistantTimeoutCall);
}

void QVMosGuiBoard::onActionFixPuzzle(eng::Ref*) {
    QVMosModelBoard* m = mosBoard();
    if (!m) return;
    hideAssistant();
    resetTapCycle();
    const int32_t fixed = m->fixErrors();
    QVGenEnvironment::get().toastMessage(fixed == 0 ? std::string("No mistakes")
                                         : fixed == 1 ? std::string("1 mistake taken back")
                                                      : std::to_string(fixed) + " mistakes taken back");
}
