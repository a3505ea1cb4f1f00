// A node that clips its subtree to the window rectangle of another node.
//
// The rectangle is that of the crop node (retained), or, when none is set,
// of the node's last child. Its position and content size go through its
// parent's node-to-window transform and become a scissor box in pixels; a
// crop node inside another one draws only where both boxes overlap.
#pragma once

#include "engine/base/RefPtr.h"
#include "mosaro/gui/QVMosBaseNode.h"

class QVMosCropNode : public QVMosBaseNode {
public:
    static QVMosCropNode* create();

    // Content size = the window size; no crop node; cropping off.
    bool init() override;

    virtual bool getCropEnabled() const { return cropEnabled_; }
    virtual void setCropEnabled(bool enabled) {
        if (enabled != cropEnabled_) noteSceneChange();
        cropEnabled_ = enabled;
    }
    virtual eng::Node* getCropNode() const { return cropNode_.get(); }
    virtual void setCropNode(eng::Node* node) {
        if (node != cropNode_.get()) noteSceneChange();
        cropNode_ = node;
    }

    // The window rectangle the subtree is clipped to, in pixels; false when
    // nothing clips (cropping off, or no rectangle node).
    bool getCropPixels(eng::Renderer* r, eng::Rect& pixels) const;

    void visit(eng::Renderer* r, const eng::AffineTransform& parentToWorld) override;

private:
    eng::RefPtr<eng::Node> cropNode_;
    bool cropEnabled_ = false;
};
