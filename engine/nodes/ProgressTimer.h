#pragma once

#include "scene/Node.h"

namespace eng {

class Sprite;

// Shows part of a sprite by a percentage (0 to 100). A bar grows from its midpoint along the
// axes whose change rate is 1 (rate 0 keeps that axis whole, values between mix); a radial timer
// sweeps clockwise from twelve o'clock (counter-clockwise when reversed). Anchor: middle.
class ProgressTimer : public Node {
  public:
    enum class Type { RADIAL, BAR };

    // nullptr for a null sprite.
    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite; }
    void setType(Type type) { _type = type; }
    Type getType() const { return _type; }

    // Clamped to [0, 100].
    void setPercentage(float percentage);
    float getPercentage() const { return _percentage; }
    // Components clamped to [0, 1]. Default (0.5, 0.5).
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return _midpoint; }
    // Components clamped to [0, 1]. Default (1, 1).
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return _barChangeRate; }
    void setReverseDirection(bool reverse) { _reverseDirection = reverse; }
    bool isReverseDirection() const { return _reverseDirection; }

    // The part of the sprite a bar shows, in this node's space (the whole sprite for radial).
    Rect getVisibleRect() const;

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

  protected:
    ProgressTimer();

    Sprite* _sprite = nullptr;
    Type _type = Type::RADIAL;
    float _percentage = 0.0f;
    Vec2 _midpoint = Vec2(0.5f, 0.5f);
    Vec2 _barChangeRate = Vec2(1.0f, 1.0f);
    bool _reverseDirection = false;
};

}  // namespace eng
