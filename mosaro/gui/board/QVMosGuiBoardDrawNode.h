// A board pane: a crop node whose own drawing is done by a delegate (the
// board draws the grid lines and frames of its three panes). The delegate is
// not retained; its owner clears it before it goes away.
#pragma once

#include "mosaro/gui/QVMosCropNode.h"
#include "mosaro/gui/board/QVMosGuiBoardDrawNodeDelegate.h"

class QVMosGuiBoardDrawNode : public QVMosCropNode {
public:
    static QVMosGuiBoardDrawNode* create();

    bool init() override;

    QVMosGuiBoardDrawNodeDelegate* getWeakDelegate() const { return delegate_; }
    void setWeakDelegate(QVMosGuiBoardDrawNodeDelegate* delegate) {
        if (delegate != delegate_) noteSceneChange();
        delegate_ = delegate;
    }

    void draw(eng::Renderer* r, const eng::AffineTransform& nodeToWorld) override;

private:
    QVMosGuiBoardDrawNodeDelegate* delegate_ = nullptr;
};
