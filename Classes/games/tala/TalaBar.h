#pragma once
// The action bar along the bottom of the Tá lả table: draw, eat the last discard of the player
// before, discard, send cards onto laid melds or decline, lay melds, and sort the hand. A press
// checks what it can on the spot (a refusal is a headband), else hides the actions and sends
// one request; the table changes when the server's notice arrives.
#include <functional>
#include <vector>

#include "BaseGUI.h"
#include "ClientTala.h"
#include "ui/Widget.h"

namespace eng::ui {
class Button;
}

class TalaBar : public BaseGUI {
  public:
    static constexpr int kTagLabel = 11;
    static constexpr int kMaxSendEntries = 9;  // what the send request holds
    static constexpr float kArrowSeconds = 2.0f;
    static constexpr float kRefusalSeconds = 1.5f;
    static constexpr float kRefusalAlpha = 0.7f;

    // Button names, and the same in the order of their label keys.
    const char* btSteal = "bt_steal";
    const char* btThrow = "bt_throw";
    const char* btObtain = "bt_obtain";
    const char* btSort = "bt_sort";
    const char* btSpend = "bt_spend";
    const char* btNotSpend = "bt_notspend";
    const char* btShow = "bt_show";
    static const char* const kButtonNames[7];
    static const char* const kLabelKeys[7];

    static TalaBar* create();
    ~TalaBar() override;

    void initEventHandle() override;
    void setState(int state, bool showSort);
    void onBtEnded(eng::Ref* button, eng::ui::Widget::TouchEventType event);

    // The chair whose last discard an eat takes now, -1 none; and whether the rule allows it.
    int findEatSource() const;
    bool canEat(int& source, int& card) const;

    eng::ui::Button* getButton(const char* name) const;
    int getState() const { return barState; }

    int eatSource = -1;
    bool hintArrow = false;
    std::vector<CLIENT::STalaSpendAble> sendables;
    int lastSelectedCard = -1;
    std::vector<int> selectedCards;
    std::function<void()> lowerAllCards;

    static constexpr const char* kName = "talaBar";

  protected:
    TalaBar() = default;
    void refuse(const char* key);
    void sendDraw(int source, int card);
    void sendThrow(int card);
    void sendSpend(bool declined);
    void sendShow(const _AllPhom& melds);
    void onSort(eng::ui::Button* button);

    int barState = -1;
};
