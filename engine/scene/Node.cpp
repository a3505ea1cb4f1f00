/*
 * Builds and maintains the scene tree: child links, cached transforms, cascaded colours, running
 * state and the recursive draw pass. A mutator updates its field and then reports the change
 * through noteSceneChange(), directly or by way of markTransformDirty() or notifyDisplayedColor(),
 * while world transforms and displayed colours are worked out on request by climbing parent_.
 * Timers and actions are handed to the director's scheduler and action manager with this node as
 * the target, paused unless running_ is set. Enter, exit, cleanup and visit may call back into
 * game code that edits the tree, so they loop over a ChildSnapshot, and all but cleanup re-check
 * parent_ before using a child.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/platform/Log.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Touch.h"

namespace eng {

namespace {
const char* const kTag = "Node";

// Children held for the length of a loop that may call back into the game
// (a copy of the child list holds its own references).
using ChildSnapshot = RefVector<Node>;
}  // namespace

Node* Node::create() { return createWith<Node>(); }

// Both pointers are fetched once and used again in the destructor, so the director's scheduler and
// action manager must outlive the node.
Node::Node()
    : scheduler_(Director::getInstance()->getScheduler()),
      actionManager_(Director::getInstance()->getActionManager()) {}

Node::~Node() {
    actionManager_->removeAllActionsFromTarget(this);
    scheduler_->unscheduleAllForTarget(this);
    // A child that is also referenced elsewhere survives this node, so its back pointer is cleared
    // to keep it from pointing at a destroyed parent.
    children_.clear([](Node* k) { k->parent_ = nullptr; });
}

// --- children -------------------------------------------------------------------

void Node::insertChild(Node* child) {
    noteSceneChange();
    const std::vector<Node*>& kids = children_.raw();
    // Finds the first child with a larger z-order, so equals keep insertion order: with z-orders
    // 0, 0, 5, a new child of 0 goes to index 2. The binary search needs a sorted list, so zOrder_
    // must hold its final value before this call and must not change while the child is in the
    // list.
    auto pos = std::upper_bound(kids.begin(), kids.end(), child->zOrder_,
                                [](int z, const Node* n) { return z < n->zOrder_; });
    children_.insert(static_cast<size_t>(pos - kids.begin()), child);
}

void Node::eraseChild(Node* child) {
    noteSceneChange();
    const std::vector<Node*>& kids = children_.raw();
    auto it = std::find(kids.begin(), kids.end(), child);
    if (it != kids.end()) children_.erase(static_cast<size_t>(it - kids.begin()));
}

void Node::addChild(Node* child) {
    if (!child) {
        logMessage(LogPriority::Error, kTag, "addChild: refused a null child");
        return;
    }
    // Passes the child's present values to the virtual three-argument form, so a subclass that
    // overrides only that one sees each add.
    addChild(child, child->zOrder_, child->tag_);
}

void Node::addChild(Node* child, int zOrder) {
    if (!child) {
        logMessage(LogPriority::Error, kTag, "addChild: refused a null child");
        return;
    }
    addChild(child, zOrder, child->tag_);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        logMessage(LogPriority::Error, kTag, "addChild: refused a null child");
        return;
    }
    if (child->parent_) {
        logMessage(LogPriority::Error, kTag, "addChild: refused a child that already has a parent");
        return;
    }
    // Climbs from this node to the root. A cycle would make every loop that follows parent_, such
    // as getNodeToWorldTransform(), run forever.
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child) {
            logMessage(LogPriority::Error, kTag, "addChild: refused to add a node to itself or its descendant");
            return;
        }
    }
    // Set before insertChild(), which sorts by it.
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    insertChild(child);
    // Linked before the notification, because the displayed opacity and colour are computed
    // through parent_.
    child->parent_ = this;
    child->notifyDisplayedColor();
    // Comes last, so onEnter() finds the child fully attached. Under a parent that is not running,
    // the child waits for the parent's own onEnter().
    if (running_ && !child->running_) child->onEnter();
}

Node* Node::getChildByTag(int tag) const {
    // Untagged children carry this value, so a search for it would otherwise return the first of
    // them.
    if (tag == kTagNone) return nullptr;
    for (Node* c : children_.raw())
        if (c->tag_ == tag) return c;
    return nullptr;
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) return;
    // eraseChild() drops the list's reference, which may be the last one, so this one keeps the
    // child alive until it is inserted again.
    RefPtr<Node> keep(child);
    eraseChild(child);
    child->zOrder_ = zOrder;
    insertChild(child);
}

void Node::setZOrder(int zOrder) {
    if (parent_) {
        parent_->reorderChild(this, zOrder);
    } else {
        zOrder_ = zOrder;
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    // Holds the child through its call-backs and past eraseChild(), since the lines after it still
    // write to the child.
    RefPtr<Node> keep(child);
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    if (child->parent_ != this) return;  // a call-back already removed it
    eraseChild(child);
    child->parent_ = nullptr;
    // With parent_ now null, the displayed values fall back to the child's own.
    child->notifyDisplayedColor();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (!child) {
        logMessage(LogPriority::Warning, kTag, "removeChildByTag: no child with tag %d", tag);
        return;
    }
    removeChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    if (children_.empty()) return;
    ChildSnapshot kids(children_);
    for (Node* k : kids.raw()) {
        // A call-back of an earlier sibling may have detached this one already.
        if (k->parent_ != this) continue;
        if (k->running_) k->onExit();
        // Asked again because onExit() itself may have removed the child.
        if (cleanup && k->parent_ == this) k->cleanup();
    }
    // Detach, in one pass, the old children still attached; children added
    // by the call-backs above stay. The snapshot still holds the detached.
    std::unordered_set<Node*> old(kids.raw().begin(), kids.raw().end());
    children_.removeIf([&old](Node* c) { return old.count(c) != 0; },
                       [](Node* c) {
                           c->parent_ = nullptr;
                           c->notifyDisplayedColor();
                       });
}

// --- geometry -------------------------------------------------------------------

void Node::setPosition(const Point& position) {
    // Only marks the matrix stale; several setters in a row cost one rebuild, at the next
    // getNodeToParentTransform().
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Point& anchor) {
    anchor_ = anchor;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    markTransformDirty();
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

void Node::setScaleX(float s) {
    scaleX_ = s;
    markTransformDirty();
}

void Node::setScaleY(float s) {
    scaleY_ = s;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

// Rebuilds the cached matrix only when one of its inputs changed. It is relative to the parent, so
// moving an ancestor leaves it valid.
const AffineTransform& Node::getNodeToParentTransform() const {
    if (transformDirty_) {
        float c = 1, s = 0;
        if (rotation_ != 0) {
            double rad = double(rotation_) * 3.14159265358979323846 / 180.0;
            c = float(std::cos(rad));
            s = float(std::sin(rad));
        }
        // Clockwise rotation with y up: x' = x cos + y sin, y' = -x sin + y cos.
        float a = c * scaleX_, b = -s * scaleX_, cc = s * scaleY_, d = c * scaleY_;
        Point anchor = getAnchorPointInPoints();
        Point pos = ignoreAnchor_ ? position_ + anchor : position_;
        // The translation makes the anchor land on pos. With size 100x50, anchor (0.5, 0.5), scale
        // 2 and position (200, 100), the anchor is (50, 25) and the translation (100, 50), so the
        // anchor maps to (200, 100). If the anchor is ignored, pos becomes (250, 125) and the
        // translation (150, 75).
        transform_ = AffineTransform::make(a, b, cc, d, pos.x - (a * anchor.x + cc * anchor.y),
                                           pos.y - (b * anchor.x + d * anchor.y));
        transformDirty_ = false;
    }
    return transform_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Appends each ancestor's matrix from the nearest outward. The result is not cached, so each
    // call costs one step per level of depth.
    for (const Node* p = parent_; p; p = p->parent_) t = t.concat(p->getNodeToParentTransform());
    return t;
}

Point Node::convertToNodeSpace(const Point& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Point Node::convertToWorldSpace(const Point& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Point Node::convertToNodeSpaceAR(const Point& worldPoint) const {
    // Node space starts at the content's lower-left corner; subtracting the anchor moves the zero
    // point there.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Point Node::convertToWorldSpaceAR(const Point& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Point Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Point();
}

Rect Node::boundingBox() const {
    // Covers this node's content size only; children that reach beyond it are not counted.
    return getNodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- opacity and colour ---------------------------------------------------------

void Node::notifyDisplayedColor() {
    noteSceneChange();
    onDisplayedColorChanged();
    // When neither value cascades, the children's displayed values do not depend on this node, so
    // the walk stops here.
    if (!cascadeOpacity_ && !cascadeColor_) return;
    // Walks the live list, not a snapshot, so an onDisplayedColorChanged() override must not add,
    // remove or reorder nodes.
    for (Node* c : children_.raw()) c->notifyDisplayedColor();
}

void Node::setOpacity(uint8_t opacity) {
    if (opacity == opacity_) return;
    opacity_ = opacity;
    notifyDisplayedColor();
}

uint8_t Node::getDisplayedOpacity() const {
    if (!parent_ || !parent_->cascadeOpacity_) return opacity_;
    unsigned p = parent_->getDisplayedOpacity();
    // Adding 127 rounds to nearest: 100 under a parent of 50 gives 5127 / 255 = 20, where plain
    // division gives 19. A parent at 255 leaves the value unchanged.
    return static_cast<uint8_t>((opacity_ * p + 127) / 255);
}

void Node::setCascadeOpacityEnabled(bool on) {
    if (on == cascadeOpacity_) return;
    cascadeOpacity_ = on;
    // The flag affects the children's displayed values, not this node's own. They are notified
    // directly because notifyDisplayedColor() on this node would stop early once both flags are
    // off.
    for (Node* c : children_.raw()) c->notifyDisplayedColor();
}

void Node::setColor(const Color3B& color) {
    if (color == color_) return;
    color_ = color;
    notifyDisplayedColor();
}

Color3B Node::getDisplayedColor() const {
    if (!parent_ || !parent_->cascadeColor_) return color_;
    Color3B p = parent_->getDisplayedColor();
    auto mul = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((unsigned(a) * b + 127) / 255); };
    return Color3B(mul(color_.r, p.r), mul(color_.g, p.g), mul(color_.b, p.b));
}

void Node::setCascadeColorEnabled(bool on) {
    if (on == cascadeColor_) return;
    cascadeColor_ = on;
    for (Node* c : children_.raw()) c->notifyDisplayedColor();
}

// --- running state --------------------------------------------------------------

void Node::onEnter() {
    // Set before anything else, so that actions and timers started by the children's onEnter() on
    // this node are not paused, and children added meanwhile enter at once through addChild().
    running_ = true;
    resumeSchedulerAndActions();
    if (children_.empty()) return;
    ChildSnapshot kids(children_);
    for (Node* k : kids.raw()) {
        if (!running_) break;  // a call-back took this node out of the scene
        // The running_ test skips a child that addChild() or another call-back has already
        // entered.
        if (k->parent_ == this && !k->running_) k->onEnter();
    }
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Cleared before the children exit, so a child added by their call-backs does not enter.
    running_ = false;
    if (children_.empty()) return;
    ChildSnapshot kids(children_);
    for (Node* k : kids.raw()) {
        if (k->parent_ == this && k->running_) k->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    if (children_.empty()) return;
    ChildSnapshot kids(children_);
    for (Node* k : kids.raw()) k->cleanup();
}

// --- actions --------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        logMessage(LogPriority::Error, kTag, "runAction: refused a null action");
        return nullptr;
    }
    // An action started on a node outside a running scene is added paused; onEnter() resumes it.
    actionManager_->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actionManager_->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    // An action that targets another node is left alone.
    if (action && action->getTarget() == this) actionManager_->removeAction(action);
}

void Node::stopActionByTag(int tag) { actionManager_->removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actionManager_->getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const { return actionManager_->numberOfRunningActionsInTarget(this); }

// --- scheduled call-backs -------------------------------------------------------

void Node::schedule(SchedulerFunc callback, const std::string& key, float interval, unsigned repeat, float delay) {
    scheduler_->schedule(std::move(callback), this, key, interval, repeat, delay, !running_);
}

void Node::scheduleOnce(SchedulerFunc callback, const std::string& key, float delay) {
    // Interval 0 and repeat 0 ask for a single call after the delay, unlike schedule(), which
    // repeats forever by default.
    scheduler_->schedule(std::move(callback), this, key, 0, 0, delay, !running_);
}

void Node::unschedule(const std::string& key) { scheduler_->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return scheduler_->isScheduled(key, this); }

void Node::unscheduleAllSelectors() { scheduler_->unscheduleAllForTarget(this); }

void Node::pauseSchedulerAndActions() {
    scheduler_->pauseTarget(this);
    actionManager_->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler_->resumeTarget(this);
    actionManager_->resumeTarget(this);
}

// --- drawing ---------------------------------------------------------------------

void Node::visit(Renderer* r, const AffineTransform& parentToWorld) {
    // Returning here hides the whole subtree, since children are reached only through their
    // parent's visit.
    if (!visible_) return;
    // The parent's world matrix comes down with the recursion, which spares each node the climb
    // made by getNodeToWorldTransform().
    AffineTransform toWorld = getNodeToParentTransform().concat(parentToWorld);
    if (children_.empty()) {
        draw(r, toWorld);
        return;
    }
    // Game code run by a child's visit may drop the last outside reference to this node, which is
    // still needed for the rest of the loop.
    RefPtr<Node> self(this);
    ChildSnapshot kids(children_);
    const std::vector<Node*>& list = kids.raw();
    size_t i = 0;
    // The list is sorted, so the children behind this node come first. With z-orders -2, -1, 0, 3
    // this loop visits two, the node draws itself, and the second loop continues from the same
    // index with 0 and 3.
    for (; i < list.size() && list[i]->zOrder_ < 0; ++i) {
        if (list[i]->parent_ == this) list[i]->visit(r, toWorld);
    }
    draw(r, toWorld);
    for (; i < list.size(); ++i) {
        if (list[i]->parent_ == this) list[i]->visit(r, toWorld);
    }
}

void Node::draw(Renderer* r, const AffineTransform& nodeToWorld) {
    (void)r;
    (void)nodeToWorld;
}

}  // namespace eng
