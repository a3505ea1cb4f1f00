/*
 * Asks the host for an assistant hint, reads the result back from the board's layer, and plays it
 * into the model. Each lookup from application to model may come up empty, which ends in the "no
 * hint shown" answer.
 */
#include "tools/mosaro/AssistantCommands.h"

#include "generic/app/GenericApplication.h"
#include "generic/app/QVHostEntries.h"
#include "generic/app/QVRenderer.h"
#include "mosaro/gui/board/QVMosGuiBoard.h"
#include "mosaro/model/QVMosModelBoard.h"

namespace mosaro_driver {
namespace assistant {

std::string hintStep() {
    qvhost::nativeShowAssistant();
    GenericApplication* app = QVRenderer::application();
    eng::Scene* scene = app ? app->getGuiBoardScene() : nullptr;
    QVMosGuiBoard* layer = scene ? scene->getChildOfType<QVMosGuiBoard>() : nullptr;
    QVMosModelBoard* model = layer ? layer->mosBoard() : nullptr;
    if (!model || !layer->getAssistantHint()) return "= no hint shown";
    // Copied, so the text and the painting below work from one fixed hint while the cells change.
    const mosaro_solver::Hint hint = *layer->getAssistantHint();
    std::string out = std::string("= ") + mosaro_solver::hintKindName(hint.kind);
    if (hint.line < 0) return out;
    out += std::string(hint.isRow ? " row " : " column ") + std::to_string(hint.line + 1);
    if (!hint.cells.empty()) out += ":";
    const int cols = model->getColsCount();
    // Indices run row by row: with 10 columns, index 23 is written as 2,3.
    for (const mosaro_solver::HintCell& c : hint.cells)
        out += " " + std::to_string(c.index / cols) + "," + std::to_string(c.index % cols) + "=" +
               std::to_string(c.value);
    // A hint without cells opens no history group.
    if (!hint.cells.empty()) {
        model->startHistoryGroup();
        for (const mosaro_solver::HintCell& c : hint.cells)
            model->setCellCurrent(model->getCellIndex(c.index / cols, c.index % cols), c.value, true, nullptr);
        model->endHistoryGroup();
    }
    return out;
}

}  // namespace assistant
}  // namespace mosaro_driver
