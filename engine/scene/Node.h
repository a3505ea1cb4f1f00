// The scene-graph node.
//
// A node has a position in its parent, an anchor point, a scale per axis, a
// rotation and a content size; together they make its node-to-parent
// transform:
//   parent point = position + R(rotation) · S(scaleX, scaleY) · (p − anchorInPoints)
// where anchorInPoints = anchor × content size. With
// ignoreAnchorPointForPosition the position places the node's own origin
// instead (its anchor then sits at position + anchorInPoints, as for layers
// and scenes). The rotation is in degrees, positive clockwise on the screen
// (y up). Coordinates are design points, y up, origin bottom-left.
//
// Children are kept in drawing order: z-order first, then order of
// insertion (a child re-ordered with reorderChild goes after the children
// already at its new z-order). The parent retains its children.
//
// Running: a node enters (onEnter) when it is added to a running parent or
// its scene starts to run, and exits (onExit) when removed or when its scene
// stops; both pass down to the children. A node that does not run keeps its
// scheduled call-backs and actions paused. cleanup() stops its actions and
// call-backs, and those of its children; removeChild does it by default.
//
// Opacity is 0-255; the displayed opacity is the node's own opacity times
// its parent's displayed opacity / 255 when the parent cascades its opacity
// (on by default). Colours work the same way, but cascading colour is off by
// default (a coloured parent does not tint its children unless asked).
//
// Tags are any int except kTagNone, the tag of an untagged node (so -1 and 0
// are ordinary tags).
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/scene/DrawHooks.h"
#include "engine/scene/Scheduler.h"

namespace eng {

class Action;
class ActionManager;
class Touch;

class Node : public Ref {
public:
    // Every change that can alter a drawn frame (transforms, visibility,
    // colour and opacity, the child lists, and what nodes draw) counts once
    // here, process-wide; the director compares the count with the one of
    // its last frame to tell whether a new frame would differ. A node that
    // draws from state of its own calls noteSceneChange() when it changes.
    static void noteSceneChange() { ++sceneChanges_; }
    static uint64_t sceneChangeCount() { return sceneChanges_; }

    static constexpr int kTagNone = INT_MIN;

    static Node* create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // --- children -------------------------------------------------------------
    // Keeps the child's z-order and tag.
    void addChild(Node* child);
    // Keeps the child's tag.
    void addChild(Node* child, int zOrder);
    // Refused with a log line: a null child, a child that already has a
    // parent, the node itself or one of its ancestors. The two shorter forms
    // end here; a subclass that overrides this one adds `using Node::addChild;`
    // to keep them visible.
    virtual void addChild(Node* child, int zOrder, int tag);
    // The first child (in drawing order) with the tag; null for none or kTagNone.
    Node* getChildByTag(int tag) const;
    // The first child (in drawing order) that is a T; null for none.
    template <class T>
    T* getChildOfType() const {
        for (Node* child : children_.raw())
            if (auto* found = dynamic_cast<T*>(child)) return found;
        return nullptr;
    }
    const std::vector<Node*>& getChildren() const { return children_.raw(); }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // Nothing for a node that is not a child of this one.
    virtual void reorderChild(Node* child, int zOrder);
    // Exits the child if it runs, cleans it up when `cleanup`, detaches and
    // releases it. Nothing for a node that is not a child of this one.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }

    int getZOrder() const { return zOrder_; }
    // Re-orders the node in its parent.
    virtual void setZOrder(int zOrder);
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // Retained while set.
    Ref* getUserObject() const { return userObject_.get(); }
    void setUserObject(Ref* object) { userObject_ = object; }

    // --- geometry -------------------------------------------------------------
    virtual void setPosition(const Point& position);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    const Point& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Point(x, position_.y)); }
    void setPositionY(float y) { setPosition(Point(position_.x, y)); }

    virtual void setAnchorPoint(const Point& anchor);
    const Point& getAnchorPoint() const { return anchor_; }
    Point getAnchorPointInPoints() const {
        return Point(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
    }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    virtual void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    void setScale(float s) {
        setScaleX(s);
        setScaleY(s);
    }
    void setScale(float sx, float sy) {
        setScaleX(sx);
        setScaleY(sy);
    }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The x scale (the same as y unless they were set apart).
    float getScale() const { return scaleX_; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible) {
        if (visible != visible_) noteSceneChange();
        visible_ = visible;
    }
    bool isVisible() const { return visible_; }

    // --- opacity and colour ---------------------------------------------------
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool on);
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // Called on a node whose displayed opacity or colour may have changed
    // (its own or an ancestor's value changed, or it moved to another parent),
    // for nodes that keep derived drawing data. Default: nothing.
    virtual void onDisplayedColorChanged() {}

    // --- transforms -----------------------------------------------------------
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().invert(); }
    // Up to the root of the tree the node is in (the scene).
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().invert(); }
    Point convertToNodeSpace(const Point& worldPoint) const;
    Point convertToWorldSpace(const Point& nodePoint) const;
    // The same, with node points measured from the anchor point.
    Point convertToNodeSpaceAR(const Point& worldPoint) const;
    Point convertToWorldSpaceAR(const Point& nodePoint) const;
    // The touch's location (design points) in node space.
    Point convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle in the parent's coordinates.
    Rect boundingBox() const;
    Rect getBoundingBox() const { return boundingBox(); }

    // --- running state --------------------------------------------------------
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    // Stops actions and scheduled call-backs of this node and its children.
    virtual void cleanup();

    // --- actions --------------------------------------------------------------
    // Starts the action (paused while the node does not run); returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    // Stops the first running action with the tag.
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduled call-backs (see Scheduler) ---------------------------------
    void schedule(SchedulerFunc callback, const std::string& key, float interval = 0,
                  unsigned repeat = Scheduler::kRepeatForever, float delay = 0);
    void scheduleOnce(SchedulerFunc callback, const std::string& key, float delay = 0);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllSelectors();

    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- drawing --------------------------------------------------------------
    // Nothing when invisible; otherwise visits the children with z < 0, draws
    // itself, then visits the other children. A child removed while its
    // siblings are visited is not visited.
    virtual void visit(Renderer* r, const AffineTransform& parentToWorld);
    // Default: nothing.
    virtual void draw(Renderer* r, const AffineTransform& nodeToWorld);

protected:
    Scheduler* scheduler_;
    ActionManager* actionManager_;

private:
    void insertChild(Node* child);
    void eraseChild(Node* child);
    void notifyDisplayedColor();
    void markTransformDirty() {
        transformDirty_ = true;
        noteSceneChange();
    }

    RefVector<Node> children_;  // holds one reference to each child
    Node* parent_ = nullptr;
    int zOrder_ = 0;
    int tag_ = kTagNone;
    RefPtr<Ref> userObject_;

    Point position_;
    Point anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    bool running_ = false;

    uint8_t opacity_ = 255;
    Color3B color_ = colors::white3B;
    bool cascadeOpacity_ = true;
    bool cascadeColor_ = false;

    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;

private:
    static inline uint64_t sceneChanges_ = 0;
};

}  // namespace eng
