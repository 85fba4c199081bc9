#pragma once
// The bankruptcy-support window: tells the player that support was granted and how much. It grants
// nothing itself (the money is credited where the support notice arrives). Touches never reach
// what lies beneath it; only its accept button closes it.
#include "Dlg.h"
#include "ui/Widget.h"

class SupportGoldWindow : public Dlg {
  public:
    static constexpr int kTagTitle = 10;
    static constexpr int kTagMessage = 11;
    static constexpr int kTagAmount = 12;
    static constexpr int kTagCoin = 13;
    static constexpr const char* kNameAccept = "btAcceptSupport";
    static const eng::Color3B kAmountColour;

    // Built and initialised for the amount granted, or null (with a log line).
    static SupportGoldWindow* create(int amount);

    void onBtTouch(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

  protected:
    SupportGoldWindow() = default;
    bool initWithAmount(int amount);
};
