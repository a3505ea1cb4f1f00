// Helpers of the check-off tests: a game board built from a solution and a
// current grid, and an independent enumeration of the arrangements of a
// line's clues.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "generic/format/QVGenFormatGrid.h"
#include "generic/format/QVGenFormatRow.h"
#include "generic/model/QVGenModelCellHistoryNode.h"
#include "generic/model/QVGenModelHistory.h"
#include "mosaro/format/QVMosFormatData.h"
#include "mosaro/format/QVMosFormatSave.h"
#include "mosaro/model/QVMosModelBoard.h"

namespace checkoff {

using Grid = std::vector<std::vector<int>>;

// The history's nodes from number `from` up to (not including) `to`, as
// "hint:5:0>1" / "default:12:-1>0".
inline std::vector<std::string> historyNodes(QVMosModelBoard* board, int from, int to) {
    std::vector<std::string> nodes;
    QVGenModelHistory* history = board->getHistory();
    for (int i = from; i < to; ++i) {
        QVGenModelHistoryNode* node = history->peekAfter(i - history->getPosition());
        std::string text = node->getDataType()->getString();
        if (auto* cell = dynamic_cast<QVGenModelCellHistoryNode*>(node)) {
            text += ":" + std::to_string(cell->getCellIndex()) + ":" + std::to_string(cell->getFromInt()) + ">" +
                    std::to_string(cell->getToInt());
        }
        nodes.push_back(text);
    }
    return nodes;
}

// The history nodes from position `from` up to the history's position.
inline std::vector<std::string> nodesSince(QVMosModelBoard* board, int from) {
    return historyNodes(board, from, board->getHistory()->getPosition());
}

// A board whose solution is `solution` and whose cells hold `current`
// (palette ids 0 .. colours - 1). Autoreleased.
inline QVMosModelBoard* makeBoard(const Grid& solution, const Grid& current, int colours) {
    const int height = static_cast<int>(solution.size());
    const int width = height ? static_cast<int>(solution[0].size()) : 0;
    std::string xml = "<data><dimensions width=\"" + std::to_string(width) + "\" height=\"" +
                      std::to_string(height) + "\"/><palette size=\"" + std::to_string(colours) + "\">";
    for (int c = 0; c < colours; ++c) xml += "<color id=\"" + std::to_string(c) + "\" rgb=\"" + std::to_string(c) + "\"/>";
    xml += "</palette><solution>";
    for (int r = 0; r < height; ++r) {
        xml += "<row y=\"" + std::to_string(r) + "\">";
        for (int c = 0; c < width; ++c) xml += (c ? " " : "") + std::to_string(solution[r][c]);
        xml += "</row>";
    }
    xml += "</solution></data>";

    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str()));
    QVMosFormatData* data = QVMosFormatData::create();
    eng::String* error = nullptr;
    EXPECT_TRUE(data->fromXML(doc.document_element(), &error)) << (error ? error->getString() : "");

    QVMosFormatSave* save = QVMosFormatSave::create();
    for (const std::vector<int>& row : current) {
        eng::Array* tokens = eng::Array::create();
        for (int v : row) tokens->addObject(eng::String::create(std::to_string(v)));
        save->getSolution()->getRows()->addObject(QVGenFormatRow::create(tokens));
    }
    QVMosModelBoard* board = QVMosModelBoard::create();
    EXPECT_TRUE(board->init(data, save));
    return board;
}

// The clues of a line read from its solution, in line order.
struct Clue {
    int length;
    int colour;
};

inline std::vector<Clue> cluesOfLine(const std::vector<int>& solution) {
    std::vector<Clue> clues;
    for (size_t k = 0; k < solution.size(); ++k) {
        if (solution[k] <= 0) continue;
        if (k > 0 && solution[k - 1] == solution[k]) {
            clues.back().length += 1;
        } else {
            clues.push_back({1, solution[k]});
        }
    }
    return clues;
}

// What every arrangement of the clues that agrees with the fixed cells
// (-1 anything, 0 background, above 0 that colour) has in common.
struct Certainty {
    long arrangements = 0;
    std::vector<char> runPainted;   // per clue: its run is painted in its colour in every arrangement
    std::vector<char> background;   // per cell: no run covers it in any arrangement
};

// Plain enumeration: every placement of the runs in order (runs of one
// colour need a gap, runs of different colours may touch), kept when it
// agrees with every fixed cell.
class Enumerator {
public:
    Enumerator(std::vector<Clue> clues, std::vector<int> fixed) : clues_(std::move(clues)), fixed_(std::move(fixed)) {
        result_.runPainted.assign(clues_.size(), 1);
        result_.background.assign(fixed_.size(), 1);
        starts_.assign(clues_.size(), 0);
    }

    Certainty run() {
        place(0, 0);
        return result_;
    }

private:
    int size() const { return static_cast<int>(fixed_.size()); }
    bool canBeBackground(int k) const { return fixed_[k] <= 0; }
    bool canBeColour(int k, int colour) const { return fixed_[k] == -1 || fixed_[k] == colour; }

    // Clue i may start at `from` or later; cells before `from` are settled.
    void place(size_t i, int from) {
        if (i == clues_.size()) {
            for (int k = from; k < size(); ++k) {
                if (!canBeBackground(k)) return;
            }
            record();
            return;
        }
        const Clue& clue = clues_[i];
        for (int p = from; p + clue.length <= size(); ++p) {
            // Cells from `from` to p - 1 are background.
            if (p > from && !canBeBackground(p - 1)) break;
            bool fits = true;
            for (int k = p; k < p + clue.length && fits; ++k) fits = canBeColour(k, clue.colour);
            if (!fits) continue;
            int next = p + clue.length;
            if (i + 1 < clues_.size() && clues_[i + 1].colour == clue.colour) {
                if (next >= size() || !canBeBackground(next)) continue;
                next += 1;
            }
            starts_[i] = p;
            place(i + 1, next);
        }
    }

    void record() {
        result_.arrangements += 1;
        for (size_t i = 0; i < clues_.size(); ++i) {
            for (int k = starts_[i]; k < starts_[i] + clues_[i].length; ++k) {
                result_.background[k] = 0;
                if (fixed_[k] != clues_[i].colour) result_.runPainted[i] = 0;
            }
        }
    }

    std::vector<Clue> clues_;
    std::vector<int> fixed_;
    std::vector<int> starts_;
    Certainty result_;
};

inline Certainty enumerate(const std::vector<Clue>& clues, const std::vector<int>& fixed) {
    return Enumerator(clues, fixed).run();
}

}  // namespace checkoff
