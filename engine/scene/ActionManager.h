// Runs actions on nodes, once per frame.
//
// Targets are not retained: a node removes its actions when it is cleaned up
// or destroyed. While the manager steps the actions of a node it retains the
// node and the action, so a call-back may remove the node from its parent,
// stop any action (its own included) or start new ones. An action started
// during a frame is first stepped on the next frame; a stopped action is not
// stepped again, even later in the same frame. Targets are stepped in the
// order in which they first received an action, and the actions of a target
// in the order they were added.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/scene/Actions.h"

namespace eng {

class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target` (retains the action). `paused` applies when
    // the target has no action yet; otherwise the target keeps its state.
    // Refused with a log line: a null action or target, or an action that is
    // already running.
    void addAction(Action* action, Node* target, bool paused);

    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    // Removes the first action with the tag on the target.
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t numberOfRunningActionsInTarget(const Node* target) const;
    // Some target that is not paused has an action.
    bool hasRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Entry {
        RefPtr<Action> action;
        bool removed = false;
    };
    struct Record {
        Node* target;
        bool paused = false;
        bool removed = false;
        std::vector<std::shared_ptr<Entry>> actions;
    };

    Record* find(const Node* target) const;
    void removeEntry(Record& rec, size_t index);
    void dropIfEmpty(Record& rec);

    std::unordered_map<const Node*, std::shared_ptr<Record>> byTarget_;
    std::vector<std::shared_ptr<Record>> order_;
    bool updating_ = false;
};

}  // namespace eng
