// The run lengths under the rulers and the line states, which the board keeps
// between calls while no cell changes: after every kind of change (a move,
// undo, redo, restart, solution, a paint preview that grows or changes
// colour, its end) they agree with a plain walk over what the cells show.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "mosaro/model/QVMosModelBoard.h"
#include "tests/mosaro/BoardFixture.h"

namespace {

// A board whose paint preview the test sets as a paint drag would.
struct PreviewProbe : QVMosGuiBoard {
    void preview(int row0, int col0, int row1, int col1, int value) {
        dragStartPosition_ = QVGenModelPosition::create(row0, col0);
        dragEndPosition_ = QVGenModelPosition::create(row1, col1);
        paintValue_ = value;
        pressActive_ = true;
    }
    void endPreview() { pressActive_ = false; }
    // What a cell shows, worked out without the board's helpers.
    int shownAt(int row, int col) {
        QVGenModelBoard* m = getModelBoard();
        if (pressActive_ && dragStartPosition_ && dragEndPosition_) {
            const int r0 = std::min(dragStartPosition_->getRow(), dragEndPosition_->getRow());
            const int r1 = std::max(dragStartPosition_->getRow(), dragEndPosition_->getRow());
            const int c0 = std::min(dragStartPosition_->getCol(), dragEndPosition_->getCol());
            const int c1 = std::max(dragStartPosition_->getCol(), dragEndPosition_->getCol());
            if (row >= r0 && row <= r1 && col >= c0 && col <= c1) return paintValue_;
        }
        return m->getCellCurrent(m->getCellIndex(row, col));
    }
    int walk(int row, int col, int dRow, int dCol) {
        QVGenModelBoard* m = getModelBoard();
        const int v = shownAt(row, col);
        int count = 1;
        for (int sign = -1; sign <= 1; sign += 2)
            for (int r = row + sign * dRow, c = col + sign * dCol; m->getCellIndex(r, c) >= 0 && shownAt(r, c) == v;
                 r += sign * dRow, c += sign * dCol)
                ++count;
        return count;
    }
};

struct RunLengthTest : mostest::BoardFixture {
    static constexpr int kRows = 4, kCols = 5;
    PreviewProbe* probe = nullptr;

    void SetUp() override {
        BoardFixture::SetUp();
        std::vector<int> solution;
        for (int i = 0; i < kRows * kCols; ++i) solution.push_back(i % 3);
        ASSERT_TRUE(openBoard({kRows, kCols, solution, 3}));
        probe = eng::createWith<PreviewProbe>();
        ASSERT_TRUE(probe);
        eng::Director::getInstance()->getRunningScene()->addChild(probe);
        probe->unschedule("scheduleInitializeGui");
        probe->initializeGui();
    }
    // The line states against plain loops: rows read what the cells show,
    // columns the model; a solved model counts every line complete.
    void expectLines(const char* step) {
        QVGenModelBoard* m = probe->getModelBoard();
        for (int line = 0; line < std::max(kRows, kCols); ++line) {
            bool rowClear = true, rowComplete = true, rowCorrect = true;
            for (int c = 0; c < kCols && line < kRows; ++c) {
                const int v = probe->shownAt(line, c);
                rowClear = rowClear && v == -1;
                rowComplete = rowComplete && v != -1;
                rowCorrect = rowCorrect && v == m->getCellSolution(m->getCellIndex(line, c));
            }
            bool colClear = true, colComplete = true, colCorrect = true;
            for (int r = 0; r < kRows && line < kCols; ++r) {
                const int i = m->getCellIndex(r, line);
                colClear = colClear && m->getCellCurrent(i) == -1;
                colComplete = colComplete && m->getCellCurrent(i) != -1;
                colCorrect = colCorrect && m->getCellCurrent(i) == m->getCellSolution(i);
            }
            const bool solved = m->getIsSolved();
            if (line < kRows) {
                EXPECT_EQ(rowClear, probe->isRowClear(line)) << step << " row " << line;
                EXPECT_EQ(solved || rowComplete, probe->isRowComplete(line)) << step << " row " << line;
                EXPECT_EQ(solved || rowCorrect, probe->isRowCorrect(line)) << step << " row " << line;
            }
            if (line < kCols) {
                EXPECT_EQ(colClear, probe->isColClear(line)) << step << " column " << line;
                EXPECT_EQ(solved || colComplete, probe->isColComplete(line)) << step << " column " << line;
                EXPECT_EQ(solved || colCorrect, probe->isColCorrect(line)) << step << " column " << line;
            }
        }
    }
    // Both run lengths of a cell against the plain walk.
    void expectRuns(int row, int col, const char* step) {
        const int i = probe->getModelBoard()->getCellIndex(row, col);
        EXPECT_EQ(probe->walk(row, col, 1, 0), probe->getCellRowGroupCount(i)) << step << " at " << row << "," << col;
        EXPECT_EQ(probe->walk(row, col, 0, 1), probe->getCellColGroupCount(i)) << step << " at " << row << "," << col;
    }
};

TEST_F(RunLengthTest, KeptRunsFollowEveryChange) {
    QVMosModelBoard* m = probe->mosBoard();
    // The cell under the rulers' crossing: the changes go through it.
    int pr, pc;
    probe->cursorCellAt(probe->getRulersCrossPoint(), probe->getGridPane(), pr, pc);
    ASSERT_GE(m->getCellIndex(pr, pc), 0);
    ASSERT_TRUE(pc >= 1 && pc + 1 < kCols);
    auto paint = [m](int row, int col, int value) { m->setCellCurrent(m->getCellIndex(row, col), value, true, nullptr); };
    const struct {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"start", [] {}},
        {"a row of three", [&] { for (int c = pc - 1; c <= pc + 1; ++c) paint(pr, c, 1); }},
        {"a column through it", [&] { for (int r = 0; r < kRows; ++r) paint(r, pc, 1); }},
        {"the crossing recoloured", [&] { paint(pr, pc, 2); }},
        {"undo", [&] { m->undo(false); }},
        {"redo", [&] { m->redo(); }},
        {"a preview across the run", [&] { probe->preview(0, pc, kRows - 1, pc, 2); }},
        {"the preview grows", [&] { probe->preview(0, pc - 1, kRows - 1, pc, 2); }},
        {"the preview changes colour", [&] { probe->preview(0, pc - 1, kRows - 1, pc, 1); }},
        {"the preview ends", [&] { probe->endPreview(); }},
        {"restart", [&] { m->clear(); }},
        {"solution", [&] { m->solve(); }},
    };
    for (const auto& step : steps) {
        // The rulers asked last for the crossing, before the change.
        step.act();
        probe->updateRulersDisplay();
        EXPECT_EQ(probe->walk(pr, pc, 1, 0), probe->getColRuler()->getNumber()) << step.what;
        EXPECT_EQ(probe->walk(pr, pc, 0, 1), probe->getRowRuler()->getNumber()) << step.what;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) expectRuns(r, c, step.what);
        expectLines(step.what);
        expectRuns(pr, pc, step.what);
    }
    EXPECT_EQ(0, probe->getCellRowGroupCount(-1));
    EXPECT_EQ(0, probe->getCellColGroupCount(kRows * kCols));
}

}  // namespace
