// Fix errors: every cell whose value the solution contradicts goes back to
// empty, all of them in one undo step.
#include "mosaro/model/QVMosModelBoard.h"

int32_t QVMosModelBoard::fixErrors() {
    if (getIsSolved()) return 0;
    const int32_t cells = getCellsCount();
    const int32_t missing = nullValue();
    std::vector<int32_t> wrong;
    for (int32_t i = 0; i < cells; ++i) {
        const int32_t v = currentValueAt(i, missing);
        if (v >= 0 && v != solutionValueAt(i, missing)) wrong.push_back(i);
    }
    if (wrong.empty()) return 0;
    startHistoryGroup();
    for (int32_t i : wrong) setCellCurrent(i, emptyValue(), true, nullptr);
    endHistoryGroup();
    return static_cast<int32_t>(wrong.size());
}
