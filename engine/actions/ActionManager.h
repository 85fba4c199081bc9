#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"

namespace eng {

class Action;
class Node;

// Runs the actions of every node. Targets are stepped in the order they first got an action,
// and each target's actions in the order they were added. The manager retains each action and
// its target while the action runs. Adding or removing actions and targets from inside update()
// (a callback that removes its own node, stops other actions or starts new ones) is safe:
// removed actions are stopped at once and never stepped again; actions added during update()
// take their first step in the same pass when their target is still to come, else next frame.
class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // A paused action waits until resumeTarget(target); a node adds its actions paused while it
    // is not running and resumes them when it enters.
    void addAction(Action* action, Node* target, bool paused);

    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);

    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Element {
        Node* target = nullptr;
        // A removed action leaves a null slot while the manager is updating; slots are
        // compacted once the pass is over.
        std::vector<Action*> actions;
        bool paused = false;
        bool removed = false;
    };

    Element* findElement(const Node* target) const;
    void removeActionAt(Element* element, size_t index);
    void removeElement(Element* element);
    void compact();

    std::vector<Element*> _elements;
    std::unordered_map<const Node*, Element*> _byTarget;
    bool _updating = false;
    bool _dirty = false;
};

}  // namespace eng
