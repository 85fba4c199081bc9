#pragma once
// A dark strip with one line of text across the top of the screen (the wait for the next game,
// a quit registered during a game, a hint, a system message). Each show makes its own strip.
#include "scene/Node.h"

class HeadbandMessage : public eng::Node {
  public:
    static constexpr int kZOrder = 901;
    static constexpr float kHeight = 100.0f;
    static constexpr float kSlideSeconds = 0.5f;

    static HeadbandMessage* create();

    // With seconds > 0 the strip slides up out of the screen after that long; else it stays
    // until hide().
    void show(const char* text, float seconds, float alpha);
    void hide();

  protected:
    HeadbandMessage() = default;
};
