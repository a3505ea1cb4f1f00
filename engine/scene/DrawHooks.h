// The drawing seam between the scene graph and the graphics side. The scene
// graph knows no graphics API: the graphics side installs a DrawHooks object
// on the director, which brackets every frame with it and hands its renderer
// to Node::visit / Node::draw.
#pragma once

namespace eng {

class Renderer;  // defined by engine/render/Renderer.h

// Installed on the director by the graphics side; without it frames are not drawn.
class DrawHooks {
public:
    virtual ~DrawHooks() = default;
    virtual void beginFrame() = 0;     // bind the frame target, clear
    virtual Renderer* renderer() = 0;  // handed to Node::visit / Node::draw
    virtual void endFrame() = 0;       // flush
};

}  // namespace eng
