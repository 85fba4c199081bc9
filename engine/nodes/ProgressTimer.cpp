/*
 * Shows a sprite's picture by percentage, as a bar or a radial sweep, while holding the sprite
 * outside the node tree. The setters clamp and store their values; draw() packs them into one draw
 * record, takes the picture from the sprite's fillPicture() and leaves the cutting to the backend.
 */
#include "nodes/ProgressTimer.h"

#include <algorithm>
#include <new>

#include "nodes/Sprite.h"
#include "render/Renderer.h"

namespace eng {

namespace {
float clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

// The shown interval [start, start + length] of an axis of the given extent.
void barAxis(float extent, float midpoint, float rate, float fraction, float* start, float* length) {
    // Extent 200, midpoint 0.5, rate 1 and fraction 0.25 give a length of 50 starting at 75; rate
    // 0.5 shows 0.625 of the axis, 125 starting at 37.5.
    float shown = rate * fraction + (1.0f - rate);  // rate 0 keeps the axis whole
    *length = extent * shown;
    *start = midpoint * (extent - *length);  // grows out of the midpoint
}
}  // namespace

ProgressTimer::ProgressTimer() {
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
}

ProgressTimer::~ProgressTimer() {
    setRetained(_sprite, static_cast<Sprite*>(nullptr));
}

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) return nullptr;
    ProgressTimer* timer = initAndAutorelease(new (std::nothrow) ProgressTimer());
    if (timer) timer->setSprite(sprite);
    return timer;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    setRetained(_sprite, sprite);
    // The size is copied at this moment, so a later change of the sprite's size needs another
    // setSprite().
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setPercentage(float percentage) {
    // With 0 as the first argument of std::max, a NaN compares false and ends as 0.
    _percentage = std::min(100.0f, std::max(0.0f, percentage));
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    _midpoint = Vec2(clamp01(midpoint.x), clamp01(midpoint.y));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    _barChangeRate = Vec2(clamp01(rate.x), clamp01(rate.y));
}

Rect ProgressTimer::getVisibleRect() const {
    if (_type == Type::RADIAL) return Rect(Vec2::ZERO, _contentSize);
    float fraction = _percentage / 100.0f;
    Rect r;
    barAxis(_contentSize.width, _midpoint.x, _barChangeRate.x, fraction, &r.origin.x, &r.size.width);
    barAxis(_contentSize.height, _midpoint.y, _barChangeRate.y, fraction, &r.origin.y, &r.size.height);
    return r;
}

void ProgressTimer::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    // A bar with both change rates at 0.5 would still show a quarter of the picture at 0 percent,
    // so zero is stopped here.
    if (!_sprite || _percentage <= 0.0f) return;
    DrawRecord record = makeDrawRecord(DrawKind::Sprite, "ProgressTimer", transform);
    record.frameName = _sprite->getSpriteFrameName();
    record.textureName = _sprite->getTextureName();
    record.size = getVisibleRect().size;
    // The sprite's picture over the timer's whole size; the backend cuts the shown part.
    _sprite->fillPicture(&record);
    record.progress = _type == Type::BAR ? ProgressKind::Bar : ProgressKind::Radial;
    record.percentage = _percentage;
    record.midpoint = _midpoint;
    record.barChangeRate = _barChangeRate;
    record.reverse = _reverseDirection;
    renderer->addDraw(record);
}

}  // namespace eng
