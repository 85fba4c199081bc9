#pragma once

#include "actions/ActionInterval.h"

namespace eng {

// Moves a ProgressTimer's percentage from its value at the start to a target.
class ProgressTo : public ActionInterval {
  public:
    static ProgressTo* create(float duration, float percentage);
    ProgressTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    ProgressTo(float duration, float percentage);

    float _to;
    float _from = 0.0f;
};

// Moves a ProgressTimer's percentage from one value to another.
class ProgressFromTo : public ActionInterval {
  public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;
    void update(float t) override;

  protected:
    ProgressFromTo(float duration, float fromPercentage, float toPercentage);

    float _from;
    float _to;
};

}  // namespace eng
