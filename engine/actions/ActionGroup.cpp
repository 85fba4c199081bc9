/*
 * Combines actions into one: in order, side by side, a fixed number of times, or without end.
 * Sequence, Spawn and Repeat turn the group's progress back into seconds and give each part its
 * share through update(); RepeatForever calls step() on its inner action instead and reads that
 * action's own clock. A part that runs to its end gets startWithTarget(), update(1) and stop(), in
 * that order, and flags record which parts are still owed a stop(). An update can end the group
 * itself, so _target is tested again before a part is touched further.
 */
#include "actions/ActionGroup.h"

#include <algorithm>
#include <new>

#include "base/Log.h"

namespace eng {

namespace {

// Keeps the non-null actions, retained; null entries are a caller's mistake worth a log line.
std::vector<FiniteTimeAction*> retainActions(const std::vector<FiniteTimeAction*>& actions,
                                             const char* owner) {
    std::vector<FiniteTimeAction*> kept;
    kept.reserve(actions.size());
    for (size_t i = 0; i < actions.size(); ++i) {
        if (!actions[i]) {
            log("%s: action %zu is null, skipped", owner, i);
            continue;
        }
        actions[i]->retain();
        kept.push_back(actions[i]);
    }
    return kept;
}

void releaseActions(const std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* action : actions) action->release();
}

std::vector<FiniteTimeAction*> cloneActions(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions.size());
    for (const FiniteTimeAction* action : actions) copies.push_back(action->clone());
    return copies;
}

// Progress of a part of a group that started at `start`, at group time `now`.
float partProgress(float now, float start, float duration) {
    // A part without length counts as complete, which also keeps the division away from zero.
    if (duration <= 0.0f) return 1.0f;
    return std::min(1.0f, std::max(0.0f, (now - start) / duration));
}

bool reached(float now, float end) {
    // The tolerance absorbs rounding in t * duration: with an end of 1, a time of 0.99995 already
    // counts.
    return now >= end - static_cast<float>(ActionInterval::kTimeTolerance);
}

}  // namespace

// ---- Sequence

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new (std::nothrow) Sequence(actions));
}

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions)
    : _actions(retainActions(actions, "Sequence")) {
    float total = 0.0f;
    for (const FiniteTimeAction* action : _actions) {
        // Each step starts where the sum so far ends: durations 1, 2 and 0 give starts 0, 1 and 3,
        // and a total of 3.
        _startTimes.push_back(total);
        total += action->getDuration();
    }
    initWithDuration(total);
}

Sequence::~Sequence() {
    releaseActions(_actions);
}

Sequence* Sequence::clone() const {
    return create(cloneActions(_actions));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    // Only a started step is owed a stop(); the later ones have not been given the target.
    if (_currentStarted && _current < _actions.size()) _actions[_current]->stop();
    _currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    // At the end the clock is not consulted, so rounding in the summed times cannot leave a last
    // step unfinished.
    const bool ending = t >= 1.0f;
    const float now = t * _duration;
    // One call can finish several steps and enter the next. With durations 1 and 2, t = 0.5 gives
    // now = 1.5: the first step is completed and stopped, then the second starts and gets (1.5 -
    // 1) / 2 = 0.25.
    while (_current < _actions.size() && _target) {
        FiniteTimeAction* action = _actions[_current];
        const float start = _startTimes[_current];
        if (!_currentStarted) {
            action->startWithTarget(_target);
            _currentStarted = true;
        }
        if (!ending && !reached(now, start + action->getDuration())) {
            action->update(partProgress(now, start, action->getDuration()));
            return;
        }
        action->update(1.0f);
        // A step that removed the node has stopped this sequence (and that step) already.
        if (!_target) return;
        action->stop();
        _currentStarted = false;
        ++_current;
    }
}

// ---- Spawn

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new (std::nothrow) Spawn(actions));
}

Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions) : _actions(retainActions(actions, "Spawn")) {
    float longest = 0.0f;
    for (const FiniteTimeAction* action : _actions) longest = std::max(longest, action->getDuration());
    // No part runs before the start, so a stop() at that point must find them all marked finished.
    _finished.assign(_actions.size(), true);
    initWithDuration(longest);
}

Spawn::~Spawn() {
    releaseActions(_actions);
}

Spawn* Spawn::clone() const {
    return create(cloneActions(_actions));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _finished.assign(_actions.size(), false);
    for (FiniteTimeAction* action : _actions) action->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (!_finished[i]) _actions[i]->stop();
        _finished[i] = true;
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const bool ending = t >= 1.0f;
    const float now = t * _duration;
    for (size_t i = 0; i < _actions.size() && _target; ++i) {
        if (_finished[i]) continue;
        FiniteTimeAction* action = _actions[i];
        // With durations 1 and 2, t = 0.75 gives now = 1.5: the first part ends and the second
        // gets 0.75.
        if (!ending && !reached(now, action->getDuration())) {
            action->update(partProgress(now, 0.0f, action->getDuration()));
            continue;
        }
        action->update(1.0f);
        // The group's stop() has by then stopped the parts not marked finished, this one included,
        // so it must not be stopped twice.
        if (!_target) return;
        action->stop();
        _finished[i] = true;
    }
}

// ---- Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    if (!action) {
        log("Repeat: the action is null");
        return nullptr;
    }
    return autoreleased(new (std::nothrow) Repeat(action, times));
}

Repeat::Repeat(FiniteTimeAction* action, unsigned int times) : _inner(action), _times(times) {
    _inner->retain();
    // Zero times gives a duration of 0, and update() then never enters its loop.
    initWithDuration(_inner->getDuration() * static_cast<float>(times));
}

Repeat::~Repeat() {
    _inner->release();
}

Repeat* Repeat::clone() const {
    return create(_inner->clone(), _times);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _runsDone = 0;
    _innerRunning = false;
}

void Repeat::stop() {
    if (_innerRunning) _inner->stop();
    _innerRunning = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    const bool ending = t >= 1.0f;
    const float now = t * _duration;
    const float runDuration = _inner->getDuration();
    // With an inner duration of 2 and 3 times, t = 0.5 gives now = 3: the first run is completed,
    // and the second, which starts at 2, gets 0.5.
    while (_runsDone < _times && _target) {
        const float start = runDuration * static_cast<float>(_runsDone);
        if (!_innerRunning) {
            _inner->startWithTarget(_target);
            _innerRunning = true;
        }
        if (!ending && !reached(now, start + runDuration)) {
            _inner->update(partProgress(now, start, runDuration));
            return;
        }
        _inner->update(1.0f);
        if (!_target) return;
        _inner->stop();
        _innerRunning = false;
        ++_runsDone;
    }
}

// ---- RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        log("RepeatForever: the action is null");
        return nullptr;
    }
    return autoreleased(new (std::nothrow) RepeatForever(action));
}

RepeatForever::RepeatForever(ActionInterval* action) : _inner(action) {
    _inner->retain();
}

RepeatForever::~RepeatForever() {
    _inner->release();
}

RepeatForever* RepeatForever::clone() const {
    return create(_inner->clone());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (_target) _inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    if (!_target) return;
    _inner->step(dt);
    if (!_target || !_inner->isDone()) return;
    // Read before the restart, which sets the elapsed time back to 0. A duration of 1 with 1.03
    // elapsed leaves 0.03.
    const float leftover = _inner->getElapsed() - _inner->getDuration();
    _inner->stop();
    _inner->startWithTarget(_target);
    if (_inner->getDuration() <= 0.0f) return;  // runs again next frame, not twice in this one
    // The first step after a start ignores its dt, so this call uses that step up and lets the
    // leftover count in the next one.
    _inner->step(0.0f);
    // The leftover can be slightly negative, because isDone() accepts an end up to the tolerance
    // early.
    if (leftover > 0.0f && _target) _inner->step(leftover);
}

}  // namespace eng
