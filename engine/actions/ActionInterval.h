#pragma once

#include "actions/Action.h"

namespace eng {

// An action spread over a duration. The first step counts zero elapsed time, so update(0) runs in
// the frame the action first steps; each later step adds dt, and the step that reaches the duration
// calls update(1) exactly. Custom actions derive from this class and override update(t).
class ActionInterval : public FiniteTimeAction {
  public:
    // Elapsed times within this of the duration count as the end, so a duration that is a whole
    // number of frames ends on that frame despite rounding in the summed frame times.
    static constexpr double kTimeTolerance = 1e-4;

    ActionInterval* clone() const override = 0;

    // A negative duration counts as 0.
    bool initWithDuration(float duration);

    float getElapsed() const { return static_cast<float>(_elapsed); }
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

  protected:
    ActionInterval() = default;

    double _elapsed = 0.0;
    bool _firstTick = true;
};

// Waits for its duration and changes nothing.
class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    void update(float t) override;

  protected:
    explicit DelayTime(float duration) { initWithDuration(duration); }
};

}  // namespace eng
