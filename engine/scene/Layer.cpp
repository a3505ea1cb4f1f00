#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

namespace eng {

namespace {
// What layers and scenes share: their own origin at their position, the
// anchor in the middle, the window's size.
void coverWindow(Node* node) {
    node->ignoreAnchorPointForPosition(true);
    node->setAnchorPoint(Point(0.5f, 0.5f));
    node->setContentSize(Director::getInstance()->getWinSize());
}
}  // namespace

Layer* Layer::create() { return createWith<Layer>(); }

Layer::Layer() = default;

Layer::~Layer() {
    if (registered_) Director::getInstance()->getTouchDispatcher()->removeHandler(this);
}

bool Layer::init() {
    if (!Node::init()) return false;
    coverWindow(this);
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (!isRunning()) return;
    TouchDispatcher* d = Director::getInstance()->getTouchDispatcher();
    if (enabled) {
        d->addHandler(this, touchPriority_);
        registered_ = true;
    } else {
        d->removeHandler(this);
        registered_ = false;
    }
}

void Layer::setTouchPriority(int priority) {
    if (priority == touchPriority_) return;
    touchPriority_ = priority;
    if (registered_) Director::getInstance()->getTouchDispatcher()->setPriority(priority, this);
}

void Layer::onEnter() {
    // Registered before the children enter, so a child layer (entering later)
    // is asked first.
    if (touchEnabled_ && !registered_) {
        Director::getInstance()->getTouchDispatcher()->addHandler(this, touchPriority_);
        registered_ = true;
    }
    Node::onEnter();
}

void Layer::onExit() {
    if (registered_) {
        Director::getInstance()->getTouchDispatcher()->removeHandler(this);
        registered_ = false;
    }
    Node::onExit();
}

Scene* Scene::create() { return createWith<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    coverWindow(this);
    return true;
}

}  // namespace eng
