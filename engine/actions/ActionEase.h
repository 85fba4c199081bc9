#pragma once

#include "actions/ActionInterval.h"

namespace eng {

// Runs an inner action over the same duration with its progress reshaped by an easing curve.
class ActionEase : public ActionInterval {
  public:
    ActionEase* clone() const override = 0;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    // The curve: maps progress t in [0, 1] to the inner action's progress (0 to 0, 1 to 1).
    virtual float ease(float t) const = 0;

    ActionInterval* getInnerAction() const { return _inner; }

  protected:
    // `action` must not be null; the factories check.
    explicit ActionEase(ActionInterval* action);
    ~ActionEase() override;

    ActionInterval* _inner;
};

// Progress = t^rate. A rate below 1 starts fast (rate 0.5 gives the square root).
class EaseIn : public ActionEase {
  public:
    // A rate that is not positive is logged and taken as 1 (no easing).
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    float ease(float t) const override;

  protected:
    EaseIn(ActionInterval* action, float rate) : ActionEase(action), _rate(rate) {}

    float _rate;
};

// Progress = t^(1/rate). A rate below 1 starts slowly (rate 0.5 gives the square).
class EaseOut : public ActionEase {
  public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    float ease(float t) const override;

  protected:
    EaseOut(ActionInterval* action, float rate) : ActionEase(action), _rate(rate) {}

    float _rate;
};

// Progress = sin(t * pi / 2): fast start, gentle arrival.
class EaseSineOut : public ActionEase {
  public:
    static EaseSineOut* create(ActionInterval* action);
    EaseSineOut* clone() const override;
    float ease(float t) const override;

  protected:
    explicit EaseSineOut(ActionInterval* action) : ActionEase(action) {}
};

// Arrives, then bounces back three times with shrinking height, as a dropped ball.
class EaseBounceOut : public ActionEase {
  public:
    static EaseBounceOut* create(ActionInterval* action);
    EaseBounceOut* clone() const override;
    float ease(float t) const override;

  protected:
    explicit EaseBounceOut(ActionInterval* action) : ActionEase(action) {}
};

}  // namespace eng
