// Draws the lines of a board pane (grid lines, frames) on behalf of the pane.
#pragma once

class QVMosGuiBoardDrawNode;

class QVMosGuiBoardDrawNodeDelegate {
public:
    virtual ~QVMosGuiBoardDrawNodeDelegate() = default;
    // Called while the pane draws itself; the current renderer's model
    // transform is the pane's node-to-window transform.
    virtual void drawNode(QVMosGuiBoardDrawNode* node) = 0;
};
