/*
 * Interval actions that write a node's position, scale or rotation from a progress value t.
 * Starting an action records the node's current state and update() computes the property from that
 * record, so startWithTarget() has to come first. MoveTo and ScaleTo keep a destination, MoveBy
 * and RotateBy an amount of change. Clones are built from the duration and those settings alone,
 * so a clone records its own start when it is run.
 */
#include "actions/ActionMotion.h"

#include <new>

#include "scene/Node.h"

namespace eng {

// ---- MoveTo

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return autoreleased(new (std::nothrow) MoveTo(duration, position));
}

MoveTo::MoveTo(float duration, const Vec2& position) : _endPosition(position) {
    initWithDuration(duration);
}

MoveTo* MoveTo::clone() const {
    return create(_duration, _endPosition);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _startPosition = target->getPosition();
}

void MoveTo::update(float t) {
    if (!_target) return;
    // From x = 10 to x = 30, t = 0.25 gives 10 + 20 * 0.25 = 15. From t = 1 on the stored
    // destination is used as it is, because the sum could miss it by a rounding error.
    _target->setPosition(t >= 1.0f ? _endPosition : _startPosition + (_endPosition - _startPosition) * t);
}

// ---- MoveBy

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return autoreleased(new (std::nothrow) MoveBy(duration, delta));
}

MoveBy::MoveBy(float duration, const Vec2& delta) : _delta(delta) {
    initWithDuration(duration);
}

MoveBy* MoveBy::clone() const {
    return create(_duration, _delta);
}

MoveBy* MoveBy::reverse() const {
    // The recorded start is not passed on: the reversed move sets out from wherever the node is
    // when it starts.
    return create(_duration, -_delta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _startPosition = target->getPosition();
    // Equal at first, so the first update sees a shift only if something moved the node after the
    // start.
    _previousPosition = _startPosition;
}

void MoveBy::update(float t) {
    if (!_target) return;
    // Whatever moved the node since our last step moves our path along with it.
    _startPosition += _target->getPosition() - _previousPosition;
    // With start 0 and delta 100, t = 0.5 puts the node at 50. If something else then moves it to
    // 60, the start becomes 10 and t = 0.6 gives 10 + 60 = 70.
    const Vec2 position = _startPosition + _delta * t;
    _target->setPosition(position);
    // Without this, the next update would take our own step for an outside move and add it twice.
    _previousPosition = position;
}

// ---- ScaleTo

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new (std::nothrow) ScaleTo(duration, scaleX, scaleY));
}

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY) : _endScaleX(scaleX), _endScaleY(scaleY) {
    initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const {
    return create(_duration, _endScaleX, _endScaleY);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _startScaleX = target->getScaleX();
    _startScaleY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!_target) return;
    // Sets the exact end scale, free of interpolation rounding.
    if (t >= 1.0f) {
        _target->setScaleX(_endScaleX);
        _target->setScaleY(_endScaleY);
        return;
    }
    _target->setScaleX(_startScaleX + (_endScaleX - _startScaleX) * t);
    _target->setScaleY(_startScaleY + (_endScaleY - _startScaleY) * t);
}

// ---- RotateBy

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    return autoreleased(new (std::nothrow) RotateBy(duration, deltaAngle));
}

RotateBy::RotateBy(float duration, float deltaAngle) : _deltaAngle(deltaAngle) {
    initWithDuration(duration);
}

RotateBy* RotateBy::clone() const {
    return create(_duration, _deltaAngle);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _startAngle = target->getRotation();
}

void RotateBy::update(float t) {
    // Computed from the start angle each time, so rounding does not build up over many updates; a
    // rotation set elsewhere meanwhile is overwritten.
    if (_target) _target->setRotation(_startAngle + _deltaAngle * t);
}

}  // namespace eng
