#pragma once
// A step progress bar (content preparation screens): the bar shows the steps done plus the
// done part of the current step, refreshed every frame once setInfo has run.
#include "scene/Node.h"

namespace eng {
class ProgressTimer;
}

class ProgressBar : public eng::Node {
  public:
    static ProgressBar* create();
    bool init() override;

    // A total of 0 or less counts as one step.
    void setInfo(int current, int total, bool flag);
    // Shown from the next frame.
    void setPercentage(int current, float partial);
    void update(float dt) override;

    eng::ProgressTimer* getBar() const { return _bar; }

  protected:
    ProgressBar() = default;

    int _current = 0;
    float _stepSize = 1.0f;
    float _partial = 0.0f;
    bool _flag = false;
    eng::ProgressTimer* _bar = nullptr;
};
