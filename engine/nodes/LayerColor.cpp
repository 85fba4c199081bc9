#include "nodes/LayerColor.h"

#include <new>

#include "nodes/ColorMath.h"
#include "nodes/CreateWith.h"
#include "render/Renderer.h"
#include "scene/Director.h"

namespace eng {

LayerColor* LayerColor::create() { return create(Color4B(0, 0, 0, 0)); }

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

LayerGradient* LayerGradient::create() { return create(Color4B::BLACK, Color4B::BLACK); }

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    return create(start, end, Vec2(0.0f, -1.0f));
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& direction) {
    Size size = Director::getInstance()->getWinSize();
    return createWith(new (std::nothrow) LayerGradient(), [&](LayerGradient* l) {
        l->_start = start;
        l->_end = end;
        l->_direction = direction;
        return l->initWithColor(Color4B::WHITE, size.width, size.height);
    });
}

void LayerGradient::setStartColor(const Color3B& color) { _start = Color4B(color, _start.a); }

void LayerGradient::setEndColor(const Color3B& color) { _end = Color4B(color, _end.a); }

void LayerGradient::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    DrawRecord record = makeDrawRecord(DrawKind::Quad, "LayerGradient", transform);
    record.color = tintColor(record.color, _start);
    record.opacity = tintChannel(record.opacity, _start.a);
    renderer->addDraw(record);
}

}  // namespace eng
