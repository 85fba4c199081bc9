#include "actions/ActionManager.h"

#include <algorithm>

#include "actions/Action.h"
#include "base/Log.h"
#include "scene/Node.h"

namespace eng {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
    compact();
}

ActionManager::Element* ActionManager::findElement(const Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager::addAction: %s is null", action ? "the target" : "the action");
        return;
    }
    if (Element* running = findElement(action->getOriginalTarget())) {
        for (const Slot& slot : running->actions) {
            if (slot.action == action) {
                log("ActionManager::addAction: the action is already running");
                return;
            }
        }
    }
    Element* element = findElement(target);
    if (!element) {
        element = new Element();
        element->target = target;
        element->paused = paused;
        target->retain();
        _elements.push_back(element);
        _byTarget[target] = element;
    }
    action->retain();
    element->actions.push_back(Slot{action, _updating ? _pass : 0u});
    action->startWithTarget(target);
}

void ActionManager::removeActionAt(Element* element, size_t index) {
    Action* action = element->actions[index].action;
    if (!action) return;
    // Clear the slot first, so a stop() that removes more actions cannot reach this one again.
    element->actions[index].action = nullptr;
    action->stop();
    action->release();
}

// A target with no actions left is released; its element and empty slots are dropped by compact()
// at the end of the next update, so no loop over the lists ever sees them shrink. While an update
// runs, the pass holds its own reference to the target it is stepping, so this never deletes a node
// that a running callback still uses.
void ActionManager::releaseTargetIfIdle(Element* element) {
    if (!element->target) return;
    for (const Slot& slot : element->actions) {
        if (slot.action) return;
    }
    Node* target = element->target;
    element->target = nullptr;
    _byTarget.erase(target);
    target->release();
}

void ActionManager::compact() {
    for (Element* element : _elements) {
        auto& slots = element->actions;
        slots.erase(std::remove_if(slots.begin(), slots.end(), [](const Slot& slot) { return !slot.action; }),
                    slots.end());
    }
    auto idle = [](Element* element) {
        if (element->target) return false;
        delete element;
        return true;
    };
    _elements.erase(std::remove_if(_elements.begin(), _elements.end(), idle), _elements.end());
}

void ActionManager::removeAllActions() {
    // Stopping an action may add or remove others; the list only grows until compact().
    for (size_t e = 0; e < _elements.size(); ++e) {
        Element* element = _elements[e];
        if (element->target) removeAllActionsFromTarget(element->target);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = findElement(target);
    if (!element) return;
    // Keep the target alive until its last action has been stopped.
    target->retain();
    for (size_t i = 0; i < element->actions.size(); ++i) removeActionAt(element, i);
    releaseTargetIfIdle(element);
    target->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* element = findElement(action->getOriginalTarget());
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i].action == action) {
            Node* target = element->target;
            target->retain();
            removeActionAt(element, i);
            releaseTargetIfIdle(element);
            target->release();
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (tag == Action::INVALID_TAG) {
        log("ActionManager::removeActionByTag: invalid tag");
        return;
    }
    if (Action* action = getActionByTag(tag, target)) removeAction(action);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (tag == Action::INVALID_TAG) {
        log("ActionManager::removeAllActionsByTag: invalid tag");
        return;
    }
    Element* element = findElement(target);
    if (!element) return;
    target->retain();
    for (size_t i = 0; i < element->actions.size(); ++i) {
        Action* action = element->actions[i].action;
        if (action && action->getTag() == tag) removeActionAt(element, i);
    }
    releaseTargetIfIdle(element);
    target->release();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == Action::INVALID_TAG) {
        log("ActionManager::getActionByTag: invalid tag");
        return nullptr;
    }
    const Element* element = findElement(target);
    if (!element) return nullptr;
    for (const Slot& slot : element->actions) {
        if (slot.action && slot.action->getTag() == tag) return slot.action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = findElement(target);
    if (!element) return 0;
    return static_cast<size_t>(std::count_if(element->actions.begin(), element->actions.end(),
                                             [](const Slot& slot) { return slot.action != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = findElement(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = findElement(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Element* element = findElement(target);
    return element && element->paused;
}

void ActionManager::update(float dt) {
    if (_updating) {
        log("ActionManager::update: called from inside an update, ignored");
        return;
    }
    _updating = true;
    if (++_pass == 0) _pass = 1;  // 0 marks actions added outside a pass
    // Indices stay valid during the pass: removals only clear slots, additions only append.
    for (size_t e = 0; e < _elements.size(); ++e) {
        Element* element = _elements[e];
        Node* target = element->target;
        if (!target) continue;
        target->retain();
        for (size_t i = 0; i < element->actions.size(); ++i) {
            if (element->paused || element->target != target) break;
            Slot slot = element->actions[i];
            if (!slot.action || slot.pass == _pass) continue;
            Action* action = slot.action;
            action->retain();
            action->step(dt);
            // Still ours (not removed by its own step) and finished: stop and release it.
            if (element->actions[i].action == action && action->isDone()) removeActionAt(element, i);
            action->release();
        }
        if (element->target == target) releaseTargetIfIdle(element);
        target->release();
    }
    _updating = false;
    compact();
}

}  // namespace eng
