#pragma once
// The choose-card dialog of the Hong Kong stud table: the player's two hidden cards side by side,
// a tap picks the one everybody will see (white, the other grey), the accept button reports the
// pick once through the callback and closes the dialog. The scene keeps one for its whole life
// and shows it again at every hand.
#include <functional>

#include "Dlg.h"
#include "ui/Widget.h"

class UISelectCardPokerHK : public Dlg {
  public:
    static constexpr int kTagAccept = 1;
    static constexpr int kTagTitle = 2;
    static constexpr int kTagBackground = 3;
    static constexpr int kTagFirstCard = 10;
    static constexpr int kTagSecondCard = 11;
    static constexpr float kBackgroundScale = 0.8f;
    static constexpr float kCardGap = 50;
    // Widget names the UI robot looks up.
    static constexpr const char* kNameFirstCard = "chooseCard0";
    static constexpr const char* kNameSecondCard = "chooseCard1";
    static constexpr const char* kNameAccept = "chooseAccept";

    static UISelectCardPokerHK* create();
    ~UISelectCardPokerHK() override;

    void show(int card0, int card1);
    void onBtTouch(eng::Ref* sender, eng::ui::Widget::TouchEventType event);
    void close();
    bool isShown() const { return getParent() != nullptr; }

    int32_t selection = -1;
    std::function<void(int)> callback;

  protected:
    UISelectCardPokerHK() = default;
};
