#pragma once
// The glowing top-up button: the top-up picture with a turning, pulsing glow on it. Releasing a
// touch on it opens the top-up (util_showTopup); a touch that slides off and ends beside it does
// nothing. The owner places it and adds it to its node.
#include "ui/Button.h"

class ChargeBt : public eng::ui::Button {
  public:
    static constexpr int kTagGlow = 12;
    // The glow's pulse: in, held, out, away; one cycle lasts 9 s. It turns once every 1.5 s.
    static constexpr float kFadeInSeconds = 1.0f;
    static constexpr float kShownSeconds = 2.0f;
    static constexpr float kFadeOutSeconds = 1.0f;
    static constexpr float kHiddenSeconds = 5.0f;
    static constexpr float kTurnSeconds = 1.5f;

    static ChargeBt* create();
    bool init() override;

    void onBtTouch(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // Kept for the owners that call it; the button looks the same everywhere.
    void switch2LobbyBt() {}

  protected:
    ChargeBt() = default;
};
