#pragma once
// A toast in the middle of the screen that fades out by itself (hand names at a showdown,
// table notices, results).
#include "nodes/Sprite.h"

class AutoFadeText : public eng::Sprite {
  public:
    static constexpr int kZOrder = 49;
    static constexpr float kFadeSeconds = 0.5f;

    static AutoFadeText* create();

    // Holds seconds - 1 (0.5 when that is less than 1), then fades over 0.5 s and is removed.
    void show(const char* text, float seconds);
    void close();

    static float holdSeconds(float seconds);

  protected:
    AutoFadeText() = default;
};

// Shows nothing; nothing uses it.
class StripeMsg {
  public:
    void show(const char*, float) {}
    void close() {}
};
