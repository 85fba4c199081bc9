#pragma once

#include "base/Color.h"
#include "scene/Layer.h"

namespace eng {

// A layer filled with one colour: the node colour and opacity. Full screen unless given a size.
class LayerColor : public Layer {
  public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

  protected:
    LayerColor() = default;
    bool initWithColor(const Color4B& color, float width, float height);
};

// A layer shading from a start colour to an end colour along a direction ((0, -1) by default:
// start at the top). The node colour and opacity tint both ends.
class LayerGradient : public LayerColor {
  public:
    static LayerGradient* create();
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& direction);

    void setStartColor(const Color3B& color);
    void setEndColor(const Color3B& color);
    void setStartOpacity(uint8_t opacity) { _start.a = opacity; }
    void setEndOpacity(uint8_t opacity) { _end.a = opacity; }
    Color3B getStartColor() const { return Color3B(_start.r, _start.g, _start.b); }
    Color3B getEndColor() const { return Color3B(_end.r, _end.g, _end.b); }
    uint8_t getStartOpacity() const { return _start.a; }
    uint8_t getEndOpacity() const { return _end.a; }
    void setVector(const Vec2& direction) { _direction = direction; }
    const Vec2& getVector() const { return _direction; }

    // Records the start colour as the record's colour, and each corner's shade between start
    // and end along the direction.
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

  protected:
    LayerGradient() = default;

    Color4B _start = Color4B::BLACK;
    Color4B _end = Color4B::BLACK;
    Vec2 _direction = Vec2(0.0f, -1.0f);
};

}  // namespace eng
