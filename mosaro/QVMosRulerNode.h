// A ruler: the outline of one row or column across a pane, with a stub and a
// number square beyond the grid's far edge. Five frames: the line (1), two
// filled parts (2, 3), the stub (4) and the number's square (5).
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "mosaro/QVMosCropNode.h"

class QVMosRulerNode : public QVMosCropNode {
public:
    static QVMosRulerNode* create();

    // No frames, no frame drawing; crop cleared, number 0.
    bool init() override;
    // The five frames and the ruler colour (the node's own colour); draws its frame.
    virtual bool init(const eng::Rect& f1, const eng::Color3B& color, const eng::Rect& f2, const eng::Rect& f3,
                      const eng::Rect& f4, const eng::Rect& f5);

    virtual bool getDrawFrame() const { return drawFrame_; }
    virtual void setDrawFrame(bool draw) { drawFrame_ = draw; }
    void setFrame(const eng::Rect& f1, const eng::Rect& f2, const eng::Rect& f3, const eng::Rect& f4,
                  const eng::Rect& f5);
    int getNumber() const { return number_; }

    // SEED: frames' corner points, number label, drawing and hit testing come
    // with the rulers work.

private:
    int number_ = 0;
    bool drawFrame_ = false;
    eng::Rect frames_[5];
};
