// One ruler of the board: the outline of a row or a column (or of its clue
// row or column in a pane), a filled stub beyond the grid and, for the free
// rulers, a cell-sized square showing the length of the run of equal cells
// under the cursor.
//
// The shape is five rectangles in node coordinates: frame 1 outlines the line,
// frames 2 to 4 are filled, frame 5 holds the number. A frame may be the empty
// rectangle.
#pragma once

#include <cstdint>
#include <map>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "mosaro/gui/QVMosCropNode.h"

class QVMosRulerNode : public QVMosCropNode {
public:
    static constexpr int kNumberLabelTag = 1;

    static QVMosRulerNode* create();
    static QVMosRulerNode* create(const eng::Rect& frame1, const eng::Color3B& color, const eng::Rect& frame2,
                                  const eng::Rect& frame3, const eng::Rect& frame4, const eng::Rect& frame5);

    // Hit test with the touch area widened across the ruler's long axis to
    // the hit-area expansion (in window units), and the number square as a
    // second target while its number shows.
    bool hitTestWithWorldPos(const eng::Point& worldPos) override;

    virtual bool getDrawFrame() const { return drawFrame_; }
    virtual void setDrawFrame(bool draw) {
        if (draw != drawFrame_) noteSceneChange();
        drawFrame_ = draw;
    }
    // The ruler colour is the node's own (getColor / setColor).
    // Frames given: the outline is drawn. Clears the crop; number 0.
    virtual bool init(const eng::Rect& frame1, const eng::Color3B& color, const eng::Rect& frame2,
                      const eng::Rect& frame3, const eng::Rect& frame4, const eng::Rect& frame5);
    // No frames, no outline. Clears the crop; number 0.
    bool init() override;

    void setFrame(const eng::Rect& f1, const eng::Rect& f2, const eng::Rect& f3, const eng::Rect& f4,
                  const eng::Rect& f5);
    // Shows `number` in the number square over `color` (the cell's colour);
    // the label is rebuilt only when the number or the colour changed.
    void setNumber(int32_t number, float scale, const eng::Color3B& color, bool visible);

    int32_t getNumber() const { return number_; }
    const eng::Color3B& getNumberColor() const { return numberColor_; }
    const eng::Rect& getNumberFrame() const { return numberFrame_; }
    bool getIsVertical() const { return vertical_; }
    const eng::Point* getPoints() const { return points_; }
    // The number label (child tag 1), or null.
    eng::Node* getNumberLabel() const { return getChildByTag(kNumberLabelTag); }
    bool isNumberShown() const;

    void draw(eng::Renderer* r, const eng::AffineTransform& nodeToWorld) override;

private:
    // The rectangle with the given corners of points_ as opposite corners,
    // standardised, widened across its long axis to the hit-area expansion.
    eng::Rect hitRect(int firstCorner, int oppositeCorner) const;

    int32_t number_ = 0;
    eng::Color3B numberColor_ = eng::Color3B(255, 255, 255);
    eng::Rect numberFrame_;
    bool vertical_ = false;
    eng::Point points_[20];
    std::map<int32_t, eng::RefPtr<eng::Texture2D>> numberTextures_;
    bool drawFrame_ = false;
};
