#pragma once

#include "actions/ActionInterval.h"
#include "base/Math.h"

namespace eng {

// Moves the node from where it is at the start to a fixed position.
class MoveTo : public ActionInterval {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    MoveTo(float duration, const Vec2& position);

    Vec2 _endPosition;
    Vec2 _startPosition;
};

// Moves the node by an offset. Relative: a position change made by anyone else while it runs
// (another move, a shake) is kept and added to, not undone.
class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    MoveBy(float duration, const Vec2& delta);

    Vec2 _delta;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

// Scales the node from its scale at the start to a fixed scale, per axis.
class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    ScaleTo(float duration, float scaleX, float scaleY);

    float _endScaleX, _endScaleY;
    float _startScaleX = 1.0f, _startScaleY = 1.0f;
};

// Turns the node by an angle in degrees (clockwise, as the node's rotation).
class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float deltaAngle);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    RotateBy(float duration, float deltaAngle);

    float _deltaAngle;
    float _startAngle = 0.0f;
};

}  // namespace eng
