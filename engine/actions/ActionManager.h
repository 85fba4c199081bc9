#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"

namespace eng {

class Action;
class Node;

// Runs the actions of every node, once a frame in update(dt). Targets are stepped in the order
// they first got an action, and each target's actions in the order they were added. An action
// takes its first step in the first update() after it was added (one added during update() waits
// for the next). The manager retains each action and its target while the action runs; a finished
// or removed action gets stop() and is released.
//
// Safe against changes made while it updates (a callback that removes its own node, stops other
// actions or starts new ones): a removed action is stopped at once and never stepped again.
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
    struct Slot {
        Action* action;     // null once removed; the slot is dropped after the update pass
        unsigned int pass;  // the update pass during which it was added, else 0
    };
    struct Element {
        Node* target = nullptr;  // null once the target has no actions and was released
        std::vector<Slot> actions;
        bool paused = false;
    };

    Element* findElement(const Node* target) const;
    void removeActionAt(Element* element, size_t index);
    void releaseTargetIfIdle(Element* element);
    void compact();

    std::vector<Element*> _elements;
    std::unordered_map<const Node*, Element*> _byTarget;
    unsigned int _pass = 0;
    bool _updating = false;
};

}  // namespace eng
