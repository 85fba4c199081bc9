/*
 * Supplies the behaviour subclasses override: left alone, an action changes nothing and is done at
 * once. Starting sets both target pointers, while stopping clears only the working one.
 */
#include "actions/Action.h"

#include "base/Log.h"

namespace eng {

Action* Action::reverse() const {
    log("Action::reverse: this action cannot be reversed");
    return nullptr;
}

bool Action::isDone() const {
    return true;
}

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

void Action::stop() {
    _target = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

FiniteTimeAction* FiniteTimeAction::reverse() const {
    log("FiniteTimeAction::reverse: this action cannot be reversed");
    return nullptr;
}

}  // namespace eng
