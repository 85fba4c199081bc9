/*
 * Animates the percentage of a ProgressTimer over time, either from its current value or between
 * two given ones. Both actions interpolate linearly in update() and write through setPercentage(),
 * which ignores other node types.
 */
#include "nodes/ActionProgressTimer.h"

#include <new>

#include "nodes/ProgressTimer.h"

namespace eng {

namespace {
// Other node types are left alone: the action then only takes its time.
void setPercentage(Node* target, float percentage) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) timer->setPercentage(percentage);
}
}  // namespace

ProgressTo::ProgressTo(float duration, float percentage) : _to(percentage) {
    initWithDuration(duration);
}

ProgressTo* ProgressTo::create(float duration, float percentage) {
    return autoreleased(new (std::nothrow) ProgressTo(duration, percentage));
}

// The clone takes no _from, because startWithTarget() reads it afresh from its own target.
ProgressTo* ProgressTo::clone() const {
    return create(_duration, _to);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    // Read at start rather than at creation, so changes made to the timer in between are
    // respected.
    _from = timer ? timer->getPercentage() : 0.0f;
}

void ProgressTo::update(float t) {
    // From 20 to 80, t = 0.25 gives 20 + 60 * 0.25 = 35.
    setPercentage(_target, _from + (_to - _from) * t);
}

ProgressFromTo::ProgressFromTo(float duration, float fromPercentage, float toPercentage)
    : _from(fromPercentage), _to(toPercentage) {
    initWithDuration(duration);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    return autoreleased(new (std::nothrow) ProgressFromTo(duration, fromPercentage, toPercentage));
}

ProgressFromTo* ProgressFromTo::clone() const {
    return create(_duration, _from, _to);
}

ProgressFromTo* ProgressFromTo::reverse() const {
    return create(_duration, _to, _from);
}

void ProgressFromTo::update(float t) {
    setPercentage(_target, _from + (_to - _from) * t);
}

}  // namespace eng
