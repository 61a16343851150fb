/*
 * Keeps one element per target, each with the list of actions running on it, and steps them once a
 * frame. Removal takes two stages: retiring an action empties its slot, and a flush later erases
 * the empty slots, drops elements with nothing left and releases their targets. While updating_ is
 * set nothing is erased, so positions in both lists hold even when an action's own code adds or
 * removes others. The map by target is only an index over the element list, and each flush that
 * has work rebuilds it.
 */
#include "platform/actions/ActionManager.h"

#include <algorithm>
#include <functional>

#include "platform/actions/Action.h"
#include "platform/scene/Node.h"

namespace engine {

struct ActionManager::Entry {
    Action* action = nullptr;  // null once removed
    // Value of frame_ when the action was added; update steps the entry only once frame_ has
    // passed it.
    unsigned long startFrame = 0;
};

struct ActionManager::Element {
    Node* target = nullptr;
    bool paused = false;
    // Set when the element is due to be erased; from then on find treats the target as having no
    // element.
    bool removed = false;
    std::vector<Entry> actions;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
    flush();
}

// A removed element counts as absent even while it waits for the flush, so an action added in that
// time gets a new element.
ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() || it->second->removed ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* element = find(target);
    if (!element) {
        auto fresh = std::make_unique<Element>();
        fresh->target = target;
        // The paused argument counts only here, for a new element. A target that already has one
        // keeps its present state.
        fresh->paused = paused;
        target->retain();
        element = fresh.get();
        elements_.push_back(std::move(fresh));
        byTarget_[target] = element;
    }
    action->retain();
    // An action added while frame_ is 7 is skipped by an update in frame 7 and first stepped in
    // frame 8.
    element->actions.push_back(Entry{action, frame_});
    // Starting comes last, when the action is already retained and listed, because it runs the
    // action's own code.
    action->startWithTarget(target);
}

void ActionManager::retire(Entry& entry) {
    Action* action = entry.action;
    entry.action = nullptr;
    dirty_ = true;
    // During a step the action may be the one whose code is running now, so its release waits for
    // the flush.
    if (updating_) {
        retiredActions_.push_back(action);
    } else {
        action->release();
    }
}

void ActionManager::removeMatching(Element* element, const std::function<bool(const Action*)>& match, bool all) {
    // The size is read again each round, so with `all` set, actions appended by a stop are matched
    // too.
    for (std::size_t i = 0; i < element->actions.size(); ++i) {
        Action* action = element->actions[i].action;
        if (!action || !match(action)) continue;
        action->stop();
        // Stopping may have started other actions on the target and moved the list.
        if (element->actions[i].action == action) retire(element->actions[i]);
        if (!all) break;
    }
    if (!updating_) flush();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    if (Element* element = find(action->getOriginalTarget())) {
        removeMatching(element, [action](const Action* a) { return a == action; }, false);
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Element* element = find(target)) {
        removeMatching(element, [tag](const Action* a) { return a->getTag() == tag; }, false);
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (Element* element = find(target)) {
        removeMatching(element, [tag](const Action* a) { return a->getTag() == tag; }, true);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    // Marked before any action is stopped, so that whatever a stop starts on this target goes into
    // a new element and survives.
    element->removed = true;
    dirty_ = true;
    const bool wasUpdating = updating_;
    updating_ = true;  // hold every release until the element is gone
    removeMatching(element, [](const Action*) { return true; }, true);
    // Restoring the old value instead of false leaves the flush to update when this call comes
    // from inside a step.
    updating_ = wasUpdating;
    if (!updating_) flush();
}

void ActionManager::removeAllActions() {
    for (std::size_t i = 0; i < elements_.size(); ++i) removeAllActionsFromTarget(elements_[i]->target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (const Element* element = find(target)) {
        for (const Entry& entry : element->actions) {
            if (entry.action && entry.action->getTag() == tag) return entry.action;
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = find(target);
    if (!element) return 0;
    return static_cast<std::size_t>(std::count_if(element->actions.begin(), element->actions.end(),
                                                  [](const Entry& e) { return e.action != nullptr; }));
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t count = 0;
    for (const auto& element : elements_) {
        // Until the flush a target can have both a removed element and a new one; without this
        // test its actions would be counted twice.
        if (!element->removed) count += getNumberOfRunningActionsInTarget(element->target);
    }
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Element* element = find(target);
    return element && element->paused;
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Elements added during the loop lie beyond this count and wait for the next update. Access is
    // by index because an addition can move the vector, while the elements themselves stay in
    // place on the heap.
    const std::size_t count = elements_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Element* element = elements_[i].get();
        const std::size_t actionCount = element->actions.size();
        for (std::size_t k = 0; k < actionCount; ++k) {
            // Tested before each action, since the previous one may have paused or removed the
            // target.
            if (element->removed || element->paused) break;
            Entry& entry = element->actions[k];
            if (!entry.action || entry.startFrame >= frame_) continue;
            Action* action = entry.action;
            action->step(dt);
            // The step may have removed the action, or added others and moved the list.
            Entry& after = element->actions[k];
            if (after.action == action && action->isDone()) {
                action->stop();
                if (after.action == action) retire(after);
            }
        }
    }
    updating_ = false;
    flush();
}

void ActionManager::flush() {
    if (!dirty_ && retiredActions_.empty()) return;
    dirty_ = false;
    std::vector<Action*> actions;
    // Emptied into a local list first, because a release below can lead to another flush, which
    // must not release the same actions again.
    actions.swap(retiredActions_);
    std::vector<Node*> targets;
    for (auto& element : elements_) {
        std::erase_if(element->actions, [](const Entry& e) { return e.action == nullptr; });
        if (element->actions.empty()) element->removed = true;
        if (element->removed) targets.push_back(element->target);
    }
    std::erase_if(elements_, [](const std::unique_ptr<Element>& e) { return e->removed; });
    // Rebuilt from the survivors. Erasing by target instead could drop the entry of a newer
    // element for the same node.
    byTarget_.clear();
    for (auto& element : elements_) byTarget_[element->target] = element.get();
    // Releasing may destroy nodes, whose destructors come back here; the lists are consistent now.
    for (Action* action : actions) action->release();
    // Targets go after the actions, so a node keeps this reference while its actions are released.
    for (Node* target : targets) target->release();
}

}  // namespace engine
