/*
 * Actions that do their work in one call: step() marks the action done and calls update(), where
 * each class acts on the target or calls its function; groups call update() directly, so the work
 * must not rely on step().
 */
#include "actions/ActionInstant.h"

#include <new>

#include "scene/Node.h"

namespace eng {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    // Set before update(), so that work which restarts this action keeps the false written by
    // startWithTarget().
    _done = true;
    update(1.0f);
}

CallFunc* CallFunc::create(std::function<void()> function) {
    return autoreleased(new (std::nothrow) CallFunc(std::move(function)));
}

CallFunc* CallFunc::clone() const {
    return create(_function);
}

void CallFunc::update(float) {
    // Calling an empty std::function throws, so an empty one is skipped.
    if (_function) _function();
}

Show* Show::create() {
    return autoreleased(new (std::nothrow) Show());
}

Show* Show::clone() const {
    return create();
}

void Show::update(float) {
    if (_target) _target->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new (std::nothrow) Hide());
}

Hide* Hide::clone() const {
    return create();
}

void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

Place* Place::create(const Vec2& position) {
    return autoreleased(new (std::nothrow) Place(position));
}

Place* Place::clone() const {
    return create(_position);
}

void Place::update(float) {
    if (_target) _target->setPosition(_position);
}

RemoveSelf* RemoveSelf::create() {
    return autoreleased(new (std::nothrow) RemoveSelf());
}

RemoveSelf* RemoveSelf::clone() const {
    return create();
}

void RemoveSelf::update(float) {
    // The clean-up stops this action too, so nothing may use _target after this call.
    if (_target) _target->removeFromParentAndCleanup(true);
}

}  // namespace eng
