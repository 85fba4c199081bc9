#pragma once
// The jackpot banner: over a dimmed screen and a meteor shower, the banner slides in from the
// right, holds, slides out to the left, and the layer closes itself 4 s after it was shown. The
// won banner for a jackpot paid, the other one before the game that pays it.
#include "scene/Layer.h"

class EffJackpot : public eng::Layer {
  public:
    static constexpr int kZOrder = 6;
    static constexpr int kTagBanner = 6;
    static constexpr float kLifeSeconds = 4.0f;

    static EffJackpot* create();
    bool init() override;

    void show(bool won);
    void close();
    // A looping side-scroll of two nodes; nothing uses it yet.
    void animate(eng::Node* a, eng::Node* b, float seconds);
    void reset(eng::Node* node, float seconds);

    bool isWon() const { return _won; }

  protected:
    EffJackpot() = default;

    bool _won = false;
};
