#pragma once
// An action that shakes its target: every frame the target sits at its resting place plus a
// fresh random offset within +/- the strength on each axis, and it goes back to rest when the
// action stops.
#include "actions/ActionInterval.h"
#include "base/Math.h"

class VShake : public eng::ActionInterval {
  public:
    static VShake* actionWithDuration(float duration, float strength);
    static VShake* actionWithDuration(float duration, float strengthX, float strengthY);

    using eng::ActionInterval::initWithDuration;
    bool initWithDuration(float duration, float strengthX, float strengthY);

    void update(float t) override;
    void stop() override;
    VShake* clone() const override;

    const eng::Vec2& getLastOffset() const { return _lastOffset; }

  protected:
    VShake() = default;

    eng::Vec2 _lastOffset;
    eng::Vec2 _strength;
};

// A uniform number in [a, b) from the C library generator.
float vgRangeRand(float a, float b);

// Shakes the current scene for 0.3 s with strength 5; a shake still running is replaced.
void util_shakeScreen();
constexpr int kShakeScreenTag = 2253;
