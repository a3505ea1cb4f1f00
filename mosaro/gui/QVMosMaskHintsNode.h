// Whitens every clue of a pane except one band: the row band (rows mode, the
// left pane) or the column band (the top pane) of width 2 x margin around
// the centre. Both covered parts are clamped to the frame. Every setter of
// what it draws notes a scene change, so an idling display draws it anew.
#pragma once

#include "engine/base/Geometry.h"
#include "mosaro/gui/QVMosBaseNode.h"

class QVMosMaskHintsNode : public QVMosBaseNode {
public:
    virtual const eng::Rect& getFrame() const { return frame_; }
    // Also caches the frame's edges.
    virtual void setFrame(const eng::Rect& frame);
    virtual float getMargin() const { return margin_; }
    virtual void setMargin(float margin) {
        if (margin != margin_) noteSceneChange();
        margin_ = margin;
    }
    virtual float getCenter() const { return center_; }
    virtual void setCenter(float center) {
        if (center != center_) noteSceneChange();
        center_ = center;
    }
    virtual bool getIsRows() const { return isRows_; }
    virtual void setIsRows(bool rows) {
        if (rows != isRows_) noteSceneChange();
        isRows_ = rows;
    }

    // The two covered quadrilaterals (four corners each, in drawing order).
    void getCoverQuads(eng::Point first[4], eng::Point second[4]) const;

    void draw(eng::Renderer* r, const eng::AffineTransform& nodeToWorld) override;

private:
    eng::Rect frame_;
    float minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
    float margin_ = 0;
    float center_ = 0;
    bool isRows_ = false;
};
