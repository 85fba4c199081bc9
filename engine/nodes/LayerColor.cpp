/*
 * Draws a rectangle in one colour, or in a gradient given as four corner colours. The plain layer
 * keeps its fill in the node's own colour and opacity, so its draw record needs nothing more. The
 * gradient keeps its two ends apart and multiplies them by the record's colour and opacity on each
 * draw, so a change to either end shows at the next draw.
 */
#include "nodes/LayerColor.h"

#include <cmath>
#include <new>

#include "nodes/ColorMath.h"
#include "nodes/CreateWith.h"
#include "render/Renderer.h"
#include "scene/Director.h"

namespace eng {

LayerColor* LayerColor::create() {
    return create(Color4B(0, 0, 0, 0));
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size size = Director::getInstance()->getWinSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createWith(new (std::nothrow) LayerColor(),
                      [&](LayerColor* l) { return l->initWithColor(color, width, height); });
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    _color = Color3B(color.r, color.g, color.b);
    _opacity = color.a;
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    renderer->addDraw(makeDrawRecord(DrawKind::Quad, "LayerColor", transform));
}

LayerGradient* LayerGradient::create() {
    return create(Color4B::BLACK, Color4B::BLACK);
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    return create(start, end, Vec2(0.0f, -1.0f));
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& direction) {
    Size size = Director::getInstance()->getWinSize();
    return createWith(new (std::nothrow) LayerGradient(), [&](LayerGradient* l) {
        l->_start = start;
        l->_end = end;
        l->_direction = direction;
        // White at full opacity is neutral when tinting (255 * a / 255 = a), so both ends show as
        // given.
        return l->initWithColor(Color4B::WHITE, size.width, size.height);
    });
}

void LayerGradient::setStartColor(const Color3B& color) {
    _start = Color4B(color, _start.a);
}

void LayerGradient::setEndColor(const Color3B& color) {
    _end = Color4B(color, _end.a);
}

void LayerGradient::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    DrawRecord record = makeDrawRecord(DrawKind::Quad, "LayerGradient", transform);
    Color4B start(tintColor(record.color, _start), tintChannel(record.opacity, _start.a));
    Color4B end(tintColor(record.color, _end), tintChannel(record.opacity, _end.a));
    record.color = Color3B(start);
    record.opacity = start.a;
    // Each corner takes the shade of where it lies along the direction, from start to end.
    Vec2 dir = _direction;
    // A zero vector cannot be normalised; it falls back to straight down, the default direction.
    float len = dir.length();
    dir = len > 0.0f ? dir / len : Vec2(0.0f, -1.0f);
    const Vec2 cornerAt[4] = {Vec2(-1, -1), Vec2(1, -1), Vec2(-1, 1), Vec2(1, 1)};
    // The corner that lies furthest against the direction is the start (t = 0).
    float reach = std::fabs(dir.x) + std::fabs(dir.y);
    // For (0, -1) reach is 1: the top corners get t = 0, the start, and the bottom ones t = 1, the
    // end. On an even diagonal the two corners off the axis get 0.5.
    for (int i = 0; i < 4; ++i) {
        float along = cornerAt[i].x * dir.x + cornerAt[i].y * dir.y;  // -reach .. reach
        float t = reach > 0.0f ? (along + reach) / (2.0f * reach) : 0.0f;
        // The difference is taken as int, so it may be negative; adding 0.5 rounds to the nearest:
        // 0 to 255 at t = 0.5 gives 128.
        auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * t + 0.5f); };
        record.corners[i] =
            Color4B(mix(start.r, end.r), mix(start.g, end.g), mix(start.b, end.b), mix(start.a, end.a));
    }
    renderer->addDraw(record);
}

}  // namespace eng
