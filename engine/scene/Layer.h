// Layers and scenes.
//
// A layer is a node of the window's size (the director's design size when it
// is made) that can take part in the one-by-one touch dispatch: with
// setTouchEnabled(true) it is registered with the director's touch
// dispatcher while it runs (from onEnter to onExit), at its touch priority,
// and receives the virtual onTouchBegan (return true to claim) /
// onTouchMoved / onTouchEnded / onTouchCancelled. Layers that enter later are
// asked first among equal priorities, so the one drawn on top wins.
//
// Layers and scenes place their own origin at their position
// (ignoreAnchorPointForPosition) with the anchor in the middle, so scaling
// them scales about their centre.
#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Touch.h"

namespace eng {

enum class TouchMode { OneByOne };

class Layer : public Node, public TouchDelegate {
public:
    static Layer* create();
    Layer();
    ~Layer() override;
    bool init() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Lower numbers are asked first; 0 by default.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    // Only one-by-one dispatch exists; kept for callers that ask for it.
    void setTouchMode(TouchMode mode) { (void)mode; }
    TouchMode getTouchMode() const { return TouchMode::OneByOne; }

    void onEnter() override;
    void onExit() override;

    Ref* touchDelegateObject() override { return this; }

private:
    bool touchEnabled_ = false;
    int touchPriority_ = 0;
    bool registered_ = false;
};

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace eng
