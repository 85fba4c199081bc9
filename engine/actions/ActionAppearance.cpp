/*
 * Animates a node's opacity, colour and visibility. Each action reads the node's current value in
 * startWithTarget(), and update() then computes the new value from that start and the progress t,
 * so no error builds up between frames. Clones carry only the settings and read their own start
 * value when they run.
 */
#include "actions/ActionAppearance.h"

#include <cmath>
#include <new>

#include "scene/Node.h"

namespace eng {

namespace {

uint8_t mix(uint8_t from, uint8_t to, float t) {
    return static_cast<uint8_t>(std::lround(from + (static_cast<float>(to) - from) * t));
}

}  // namespace

// ---- FadeTo, FadeIn, FadeOut

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return autoreleased(new (std::nothrow) FadeTo(duration, opacity));
}

FadeTo::FadeTo(float duration, uint8_t opacity) : _toOpacity(opacity) {
    initWithDuration(duration);
}

FadeTo* FadeTo::clone() const {
    return create(_duration, _toOpacity);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _fromOpacity = target->getOpacity();
}

void FadeTo::update(float t) {
    if (_target) _target->setOpacity(mix(_fromOpacity, _toOpacity, t));
}

FadeIn* FadeIn::create(float duration) {
    return autoreleased(new (std::nothrow) FadeIn(duration));
}

FadeIn* FadeIn::clone() const {
    return create(_duration);
}

FadeOut* FadeOut::create(float duration) {
    return autoreleased(new (std::nothrow) FadeOut(duration));
}

FadeOut* FadeOut::clone() const {
    return create(_duration);
}

// ---- TintTo

TintTo* TintTo::create(float duration, const Color3B& color) {
    return autoreleased(new (std::nothrow) TintTo(duration, color));
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

TintTo::TintTo(float duration, const Color3B& color) : _to(color) {
    initWithDuration(duration);
}

TintTo* TintTo::clone() const {
    return create(_duration, _to);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _from = target->getColor();
}

void TintTo::update(float t) {
    if (!_target) return;
    _target->setColor(Color3B(mix(_from.r, _to.r, t), mix(_from.g, _to.g, t), mix(_from.b, _to.b, t)));
}

// ---- Blink

Blink* Blink::create(float duration, unsigned int times) {
    return autoreleased(new (std::nothrow) Blink(duration, times));
}

Blink::Blink(float duration, unsigned int times) : _times(times) {
    initWithDuration(duration);
}

Blink* Blink::clone() const {
    return create(_duration, _times);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _originalVisible = target->isVisible();
}

// Visibility is restored first, while _target is still set; this covers a blink stopped in its
// hidden half.
void Blink::stop() {
    if (_target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!_target || _times == 0) return;
    // The end needs its own case: with two blinks fmod(1, 0.5) is 0, which would count as hidden.
    if (t >= 1.0f) {
        _target->setVisible(_originalVisible);
        return;
    }
    const float slice = 1.0f / static_cast<float>(_times);
    // With two blinks a slice is 0.5: t = 0.2 is hidden, 0.3 is shown, and 0.6 is 0.1 into the
    // second slice, so hidden again.
    _target->setVisible(std::fmod(t, slice) >= slice * 0.5f);
}

}  // namespace eng
