/*
 * Turns frame times into progress from 0 to 1: step() sums dt into _elapsed and passes the
 * fraction of the duration to update(), which subclasses override.
 */
#include "actions/ActionInterval.h"

#include <algorithm>
#include <new>

namespace eng {

bool ActionInterval::initWithDuration(float duration) {
    _duration = std::max(duration, 0.0f);
    _elapsed = 0.0;
    _firstTick = true;
    return true;
}

bool ActionInterval::isDone() const {
    // Even a zero duration needs its first step before it is done.
    return !_firstTick && _elapsed >= static_cast<double>(_duration) - kTimeTolerance;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0;
    _firstTick = true;
}

void ActionInterval::step(float dt) {
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0.0;
    } else {
        _elapsed += dt;
    }
    float progress = 1.0f;
    // The isDone() test also keeps a zero duration out of the division.
    if (!isDone()) progress = std::min(1.0f, std::max(0.0f, static_cast<float>(_elapsed / _duration)));
    update(progress);
}

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new (std::nothrow) DelayTime(duration));
}

DelayTime* DelayTime::clone() const {
    return create(_duration);
}

void DelayTime::update(float) {}

}  // namespace eng
