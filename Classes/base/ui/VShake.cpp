#include "VShake.h"

#include <cstdlib>
#include <new>

#include "BaseScene.h"
#include "GlobalVar.h"
#include "scene/Node.h"

namespace {

// lrand48() is uniform over [0, 2^31).
float unitRand() {
    return static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0);
}

}  // namespace

VShake* VShake::actionWithDuration(float duration, float strength) {
    return actionWithDuration(duration, strength, strength);
}

VShake* VShake::actionWithDuration(float duration, float strengthX, float strengthY) {
    VShake* shake = new (std::nothrow) VShake();
    if (shake && shake->initWithDuration(duration, strengthX, strengthY)) return eng::autoreleased(shake);
    delete shake;
    return nullptr;
}

bool VShake::initWithDuration(float duration, float strengthX, float strengthY) {
    if (!eng::ActionInterval::initWithDuration(duration)) return false;
    _strength = eng::Vec2(strengthX, strengthY);
    return true;
}

void VShake::update(float) {
    if (!_target) return;
    const float dx = _strength.x * 2 * unitRand() - _strength.x;
    const float dy = _strength.y * 2 * unitRand() - _strength.y;
    const eng::Vec2 p = _target->getPosition();
    _target->setPosition(p.x - _lastOffset.x + dx, p.y - _lastOffset.y + dy);
    _lastOffset = eng::Vec2(dx, dy);
}

void VShake::stop() {
    if (_target) {
        _target->setPosition(_target->getPosition() - _lastOffset);
        _lastOffset = eng::Vec2::ZERO;
    }
    eng::ActionInterval::stop();
}

VShake* VShake::clone() const {
    return actionWithDuration(_duration, _strength.x, _strength.y);
}

float vgRangeRand(float a, float b) {
    return (b - a) * unitRand() + a;
}

void util_shakeScreen() {
    BaseScene* scene = GlobalVar::curScene;
    if (!scene) return;
    scene->stopActionByTag(kShakeScreenTag);
    VShake* shake = VShake::actionWithDuration(0.3f, 5.0f);
    shake->setTag(kShakeScreenTag);
    scene->runAction(shake);
}
