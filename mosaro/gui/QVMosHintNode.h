// The assistant's overlay in one pane: the line a hint is about, outlined in
// the rulers' style (a 3-unit frame), and the cells the hint settles, marked
// but not painted: a cell that takes a colour shows an inset square of that
// colour inside a frame, a cell that is blank a small square dot. Nothing is
// drawn while the node holds no line and no marks.
#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class QVMosHintNode : public eng::Node {
public:
    struct Mark {
        eng::Rect cell;      // node coordinates
        bool blank;          // else `color` is the cell's colour
        eng::Color3B color;
    };

    static QVMosHintNode* create(const eng::Color3B& frameColor);
    using eng::Node::init;
    bool init(const eng::Color3B& frameColor);

    // The outlined line; a zero-size rectangle outlines nothing.
    void setLine(const eng::Rect& line);
    const eng::Rect& getLine() const { return line_; }
    void setMarks(std::vector<Mark> marks);
    const std::vector<Mark>& getMarks() const { return marks_; }
    void clear();
    bool isEmpty() const { return marks_.empty() && (line_.size.width <= 0 || line_.size.height <= 0); }

    void draw(eng::Renderer* r, const eng::AffineTransform& nodeToWorld) override;

private:
    eng::Rect line_;
    std::vector<Mark> marks_;
};
