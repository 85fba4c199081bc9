/*
 * Drives an inner action with curved progress in place of linear progress. The clock inherited
 * from ActionInterval produces t, update() bends it through the subclass's ease() and hands the
 * result to the inner action's update(), so the inner action's own step() is not used here. The
 * wrapper copies the inner duration, holds a reference from construction to destruction, and
 * starts and stops the inner action along with itself.
 */
#include "actions/ActionEase.h"

#include <cmath>
#include <new>

#include "base/Log.h"
#include "base/Math.h"

namespace eng {

namespace {

bool checkAction(const ActionInterval* action, const char* owner) {
    if (action) return true;
    log("%s: the action is null", owner);
    return false;
}

float checkRate(float rate, const char* owner) {
    if (rate > 0.0f) return rate;
    log("%s: rate %g is not positive, using 1", owner, static_cast<double>(rate));
    return 1.0f;
}

}  // namespace

// ---- ActionEase

ActionEase::ActionEase(ActionInterval* action) : _inner(action) {
    _inner->retain();
    initWithDuration(_inner->getDuration());
}

ActionEase::~ActionEase() {
    _inner->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    // The base stop() comes last because this test reads _target; a wrapper without a target
    // leaves the inner action alone.
    if (_target) _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The end bypasses the curve, so rounding in pow or sin cannot leave the inner action short of
    // 1.
    _inner->update(t >= 1.0f ? 1.0f : ease(t));
}

// ---- EaseIn, EaseOut

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    if (!checkAction(action, "EaseIn")) return nullptr;
    return autoreleased(new (std::nothrow) EaseIn(action, checkRate(rate, "EaseIn")));
}

EaseIn* EaseIn::clone() const {
    // The inner action is cloned too, since it holds running state of its own.
    return create(_inner->clone(), _rate);
}

float EaseIn::ease(float t) const {
    return std::pow(t, _rate);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    if (!checkAction(action, "EaseOut")) return nullptr;
    return autoreleased(new (std::nothrow) EaseOut(action, checkRate(rate, "EaseOut")));
}

EaseOut* EaseOut::clone() const {
    return create(_inner->clone(), _rate);
}

float EaseOut::ease(float t) const {
    return std::pow(t, 1.0f / _rate);
}

// ---- EaseSineOut

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    if (!checkAction(action, "EaseSineOut")) return nullptr;
    return autoreleased(new (std::nothrow) EaseSineOut(action));
}

EaseSineOut* EaseSineOut::clone() const {
    return create(_inner->clone());
}

float EaseSineOut::ease(float t) const {
    return std::sin(t * kPi * 0.5f);
}

// ---- EaseBounceOut

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    if (!checkAction(action, "EaseBounceOut")) return nullptr;
    return autoreleased(new (std::nothrow) EaseBounceOut(action));
}

EaseBounceOut* EaseBounceOut::clone() const {
    return create(_inner->clone());
}

float EaseBounceOut::ease(float t) const {
    // Four parabolas: the fall to 1, then bounces that dip back to 3/4, 15/16 and 63/64.
    const float k = 7.5625f;
    if (t < 1.0f / 2.75f) return k * t * t;
    if (t < 2.0f / 2.75f) {
        // Measures t from this parabola's lowest point: t = 0.5 becomes about -0.045, which gives
        // 0.0156 + 0.75 = 0.766.
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

}  // namespace eng
