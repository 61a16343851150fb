#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Runs the actions of every node, once per frame after the timers and updates. Targets run in the
// order they first got an action, each target's actions in the order they were started. An action
// started during a frame step is first stepped in the next one, so it lasts its duration from the
// moment it was started. The manager holds a reference to each action and to each target that has
// actions; removal during a step is safe (the references go at the end of the step).
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();

    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Called by the director when a frame step begins, so that actions started during the step wait
    // for the next one.
    void beginFrame() { ++frame_; }
    void update(float dt);

private:
    struct Entry;
    struct Element;

    Element* find(const Node* target) const;
    void removeMatching(Element* element, const std::function<bool(const Action*)>& match, bool all);
    void retire(Entry& entry);
    void flush();

    std::vector<std::unique_ptr<Element>> elements_;
    std::unordered_map<const Node*, Element*> byTarget_;
    std::vector<Action*> retiredActions_;
    unsigned long frame_ = 0;
    bool updating_ = false;
    bool dirty_ = false;
};

}  // namespace engine
