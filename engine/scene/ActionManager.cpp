/*
 * Starts, steps and stops the actions of nodes. Each target has one live record, shared between a
 * map for lookup and a vector that keeps the stepping order. Removal takes an action out through
 * removeEntry, then dropIfEmpty retires a record left without actions. update walks copies of the
 * lists, so call-backs can change the originals; the removed flags tell the copies what is gone,
 * and the outermost update purges retired records at its end.
 */
#include "engine/scene/ActionManager.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {
const char* const kTag = "ActionManager";
}

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Record* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second.get();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        logMessage(LogPriority::Error, kTag, "addAction: refused a null action or target");
        return;
    }
    if (action->managed_) {
        logMessage(LogPriority::Error, kTag, "addAction: refused an action that is already running");
        return;
    }
    // A target whose record was retired earlier in the same update gets a new one here, at the end
    // of order_, while the old one waits for the purge.
    std::shared_ptr<Record>& slot = byTarget_[target];
    if (!slot) {
        slot = std::make_shared<Record>();
        slot->target = target;
        slot->paused = paused;
        order_.push_back(slot);
    }
    auto entry = std::make_shared<Entry>();
    entry->action = action;
    action->managed_ = true;
    slot->actions.push_back(entry);
    action->startWithTarget(target);
}

// The entry leaves the list and gets its flag before stop() runs, so update skips it in its copy
// and the action can be added again. The local e keeps the entry alive after the erase.
void ActionManager::removeEntry(Record& rec, size_t index) {
    std::shared_ptr<Entry> e = rec.actions[index];
    rec.actions.erase(rec.actions.begin() + static_cast<std::ptrdiff_t>(index));
    e->removed = true;
    RefPtr<Action> action = e->action;  // keeps it alive through stop()
    action->managed_ = false;
    action->stop();
}

void ActionManager::dropIfEmpty(Record& rec) {
    // Without the removed test, a second call could erase a newer record of the same target, or
    // leave an empty slot in the map through operator[].
    if (!rec.actions.empty() || rec.removed) return;
    rec.removed = true;
    std::shared_ptr<Record> keep = byTarget_[rec.target];
    byTarget_.erase(rec.target);
    if (!updating_) order_.erase(std::remove(order_.begin(), order_.end(), keep), order_.end());
}

void ActionManager::removeAllActions() {
    // A copy, because outside an update dropIfEmpty erases from order_ during the loop.
    std::vector<std::shared_ptr<Record>> all = order_;
    for (const auto& rec : all) {
        if (!rec->removed) removeAllActionsFromTarget(rec->target);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Record* rec = find(target);
    if (!rec) return;
    std::shared_ptr<Record> keep = byTarget_[target];
    while (!rec->actions.empty()) removeEntry(*rec, rec->actions.size() - 1);
    dropIfEmpty(*rec);
}

void ActionManager::removeAction(Action* action) {
    // managed_ is set by addAction alone, so an action held just inside a Sequence or Spawn is not
    // removed here.
    if (!action || !action->managed_) return;
    for (const auto& rec : order_) {
        if (rec->removed) continue;
        for (size_t i = 0; i < rec->actions.size(); ++i) {
            if (rec->actions[i]->action.get() == action) {
                // rec refers to an element of order_ that dropIfEmpty may erase; for the same
                // reason the loop has to end here.
                std::shared_ptr<Record> keep = rec;
                removeEntry(*rec, i);
                dropIfEmpty(*rec);
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    // kTagNone is the default tag, so a search for it would hit the first untagged action.
    if (tag == Action::kTagNone) {
        logMessage(LogPriority::Warning, kTag, "removeActionByTag: no action carries the empty tag");
        return;
    }
    Record* rec = find(target);
    if (!rec) return;
    for (size_t i = 0; i < rec->actions.size(); ++i) {
        if (rec->actions[i]->action->getTag() == tag) {
            std::shared_ptr<Record> keep = byTarget_[target];
            removeEntry(*rec, i);
            dropIfEmpty(*rec);
            return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == Action::kTagNone) return nullptr;
    Record* rec = find(target);
    if (!rec) return nullptr;
    for (const auto& e : rec->actions)
        if (e->action->getTag() == tag) return e->action.get();
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    Record* rec = find(target);
    return rec ? rec->actions.size() : 0;
}

void ActionManager::pauseTarget(Node* target) {
    // Without a record nothing is remembered: the next addAction sets the state from its own
    // argument.
    if (Record* rec = find(target)) rec->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Record* rec = find(target)) rec->paused = false;
}

void ActionManager::update(float dt) {
    bool outer = !updating_;
    updating_ = true;
    std::vector<std::shared_ptr<Record>> records = order_;
    for (const auto& rec : records) {
        // The flag is tested before the target pointer is used, as the copy may hold a record
        // whose node is already gone.
        if (rec->removed || rec->paused) continue;
        RefPtr<Node> target = rec->target;  // the node may lose its last owner in a call-back
        std::vector<std::shared_ptr<Entry>> entries = rec->actions;
        for (const auto& e : entries) {
            if (e->removed || rec->removed || rec->paused) continue;
            RefPtr<Action> action = e->action;
            action->step(dt);
            if (e->removed || !action->isDone()) continue;
            // Finished: take it out, which also stops it.
            for (size_t i = 0; i < rec->actions.size(); ++i) {
                // Searched anew, since call-backs during the step may have shifted the indices.
                if (rec->actions[i] == e) {
                    removeEntry(*rec, i);
                    break;
                }
            }
            dropIfEmpty(*rec);
        }
    }
    if (outer) {
        updating_ = false;
        order_.erase(std::remove_if(order_.begin(), order_.end(),
                                    [](const std::shared_ptr<Record>& r) { return r->removed; }),
                     order_.end());
    }
}

}  // namespace eng

namespace eng {

// An action that asks from its own call-back still counts, because update takes it out after step
// returns.
bool ActionManager::hasRunningActions() const {
    for (const auto& rec : order_) {
        if (rec->removed || rec->paused) continue;
        for (const auto& entry : rec->actions) {
            if (!entry->removed) return true;
        }
    }
    return false;
}

}  // namespace eng
