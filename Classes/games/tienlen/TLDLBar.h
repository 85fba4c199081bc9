#pragma once
// The action bar of the Tiến lên tables: sort the hand, pass, throw the picked cards. It sends the
// throw and pass requests itself (command 221); a sort only redraws the player's hand through the
// table. The table switches its buttons with setDisables and keeps selectedCards in step with the
// cards the player picks.
#include <functional>
#include <string>
#include <vector>

#include "BaseGUI.h"
#include "CardGroup.pb.h"
#include "ui/Widget.h"

namespace eng::ui {
class Button;
}

class TLDLBar : public BaseGUI {
  public:
    // Button states of setDisables.
    static constexpr int kStateIdle = 0;     // every button off
    static constexpr int kStateWaiting = 1;  // sort only
    static constexpr int kStateMyTurn = 2;   // every button on
    static constexpr int kStateChop = 3;     // throw only
    static constexpr int kTagCaption = 11;
    static constexpr unsigned kMaxRequestSize = 206;
    static constexpr float kHeadbandSeconds = 1.5f;
    static constexpr float kHeadbandAlpha = 0.7f;
    static constexpr float kDimmed = 0.2f;

    // The buttons in set-up order.
    static std::vector<std::string> vbt;

    static TLDLBar* create();
    ~TLDLBar() override;

    void initEventHandle() override;
    void setDisables(int state);
    void onBtTouch(eng::Ref* sender, eng::ui::Widget::TouchEventType event);
    void onSort(eng::Ref* sender, eng::ui::Widget::TouchEventType event);
    void onThrow(eng::Ref* sender, eng::ui::Widget::TouchEventType event);
    void onFold(eng::Ref* sender, eng::ui::Widget::TouchEventType event);

    eng::ui::Button* getButton(const std::string& name) const;
    void clearSelected();
    // The sort mode (the sort button's tag: -1, 0, 1).
    int sortMode() const;

    const char* sortButtonName = "bt_sort";
    const char* foldButtonName = "bt_fold";
    const char* throwButtonName = "bt_throw";
    _CardGroup selectedCards = CardGroup_init_zero;
    std::function<void(int)> sortCallback;

  protected:
    TLDLBar();
    void turn(eng::ui::Button* button, bool on);
};
