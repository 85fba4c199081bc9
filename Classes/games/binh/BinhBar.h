#pragma once
// The action bar of the Mậu binh table: "bt_ready" shows the arrangement, "bt_bao" declares it a
// special hand, "bt_resort" takes a shown arrangement back. Every press sends command 224 with
// the arrangement and then hides the buttons for a second. The table scene says which buttons
// are offered (setState); the bar decides nothing by itself.
#include <functional>
#include <vector>

#include "BaseGUI.h"
#include "CardGroup.pb.h"
#include "ui/Widget.h"

namespace eng::ui {
class Button;
}

class BinhBar : public BaseGUI {
  public:
    static constexpr int kTagCaption = 11;
    static constexpr int kActionLock = 33;
    static constexpr float kLockSeconds = 1.0f;
    static constexpr float kArrowSeconds = 2.0f;
    static constexpr unsigned kMaxEncodedSize = 315;
    // States.
    static constexpr int kStateShown = 0;
    static constexpr int kStateArranging = 1;
    static constexpr int kStateSpecial = 2;
    static constexpr int kStateNone = -1;
    // The claims sent with command 224.
    static constexpr int kClaimWithdraw = -1;
    static constexpr int kClaimOrdinary = 1;

    static BinhBar* create();
    ~BinhBar() override;

    void initEventHandle() override;
    void clickHandler(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void setState(int state);
    void remindBinh();
    void disableBtsFor1Sec();
    eng::ui::Button* button(const char* name) const;

    const char* resortButtonName = "bt_resort";
    const char* readyButtonName = "bt_ready";
    const char* baoButtonName = "bt_bao";
    std::vector<const char*> buttonNames;
    _CardGroup arrangement = CardGroup_init_zero;
    std::function<void(bool, int)> onOrderCard;
    int barState = kStateNone;

  protected:
    BinhBar();
    void send(const _CardGroup& cards, int claim);
};
