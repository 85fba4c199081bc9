#pragma once
// The action bar of the poker tables: five action buttons (fold, check-or-fold, check, call, and
// bet / raise / call any), a pre-select check box beside each for choosing while others act, a
// reveal button (with its box) for after a fold, and the raise panel at the right screen edge
// (a coin-stack slider, its amount and four quick bets). It only sends requests: the bet
// (command 203) and the reveal (205); the table scene decides its states.
#include <cstdint>

#include "BaseGUI.h"
#include "ui/CheckBox.h"
#include "ui/Widget.h"

// The bar's vocabulary. Buttons "bt1".."bt6" and boxes "chbx1".."chbx6" are numbered as the
// actions they send.

// The bar's states (barState, changeState): the captions of buttons 1 to 5, or none.
enum PokerBarState : int32_t {
    kBarStateNewRound = 0,   // the player's turn, nobody has bet this round: "bet"
    kBarStateTurn = 1,       // the player's turn otherwise: "raise"
    kBarStatePreselect = 2,  // another's turn: the boxes choose what is sent at the player's turn
    kBarStateOutOfHand = 4,  // folded: only the reveal button (any state without captions)
};

// The disable states (setDisableState): which buttons are dimmed.
enum PokerBarDisable : int32_t {
    kBarDisableNotInHand = 0,      // all five actions
    kBarDisableNothingToCall = 1,  // check-or-fold and call
    kBarDisableMustCall = 2,       // check-or-fold and check
    kBarDisableCannotCover = 3,    // check-or-fold, check and raise: the call is more than the table money
    kBarDisablePreselect = 4,      // none
};

// The actions (sendMsg, preselectedAction), by the button that sends them.
enum PokerBarAction : int32_t {
    kBarActionBet = 0,  // the raise panel's amount
    kBarActionFold = 1,
    kBarActionCheckFold = 2,  // check when the betting round is new, else fold
    kBarActionCheck = 3,
    kBarActionCall = 4,  // what is due, at most the table money
    kBarActionCallAny =
        5,  // button 5: bet or raise (the raise panel) on the player's turn, call any pre-selected
    kBarActionReveal = 6,  // show the folded hand
    kBarNoButton = 7,      // the pre-select disable list names it: no button is dimmed
};

class VSlider;
namespace eng {
class Node;
namespace ui {
class Button;
}
}  // namespace eng

class PokerBar : public BaseGUI {
  public:
    // Caption keys of buttons 1 to 5 by state: 0 the player's turn in a new betting round, 1 the
    // player's turn otherwise, 2 pre-select mode.
    static const char* const STATE_0[5];
    static const char* const STATE_1[5];
    static const char* const STATE_2[5];
    // Buttons to dim, by disable state: 0 not in the hand, 1 nothing to call, 2 must call,
    // 3 cannot cover the call, 4 pre-select mode (names a button 7, which does not exist).
    static const int DISALBE_STATE_0[5];
    static const int DISALBE_STATE_1[2];
    static const int DISALBE_STATE_2[2];
    static const int DISALBE_STATE_3[3];
    static const int DISALBE_STATE_4[1];

    static constexpr int kButtons = 6;  // "bt1".."bt6", the sixth the reveal button
    static constexpr int kTagCaption = 11;
    static constexpr int kTagCheckBoxBase = 10;  // box n has tag n + 10
    static constexpr int kTagRaiseAmount = 99;
    // The raise panel's opaque backing, which also takes the touches over it.
    static constexpr const char* kNameRaiseBacking = "raiseBacking";
    static constexpr int kTagQuickBetFirst = 100;  // half pot, pot, two pots, all in
    static constexpr int kTagQuickBetAmount = 10;
    static constexpr uint8_t kDimmedOpacity = 64;
    // Largest encoded sizes of the bar's two requests.
    static constexpr int kRevealRequestMaxSize = 8;
    static constexpr int kBetRequestMaxSize = 17;

    static PokerBar* create();
    ~PokerBar() override;

    void initEventHandle() override;
    void onDestroy() override;

    virtual void onChangeBetMoney(int64_t amount);
    virtual void onTouchChBox(eng::Ref* widget, eng::ui::CheckBox::EventType event);
    virtual void onBetTouch(eng::Ref* widget, eng::ui::Widget::TouchEventType phase);
    virtual void proccessTouch(eng::ui::Button* button, const int64_t* roundBets, int64_t minBet, int myChair,
                               int seatCount, int64_t pot);
    virtual void proccessBetTouch(eng::ui::Button* button, int64_t pot);
    virtual void sendMsg(int action);
    virtual void onTouchBt(eng::Ref* widget, eng::ui::Widget::TouchEventType phase);
    virtual void changeState(int state);
    virtual void changeState(const char* const* captions);
    virtual void setDisableState(int disableState);
    void setDisableState(const int* list, int count);

    // The raise panel (attached to the current scene only while open), its slider, and the
    // widgets by name ("bt1".."bt6", "chbx1".."chbx6").
    eng::Node* getRaisePanel() const;
    bool isRaisePanelOpen() const;
    eng::ui::Button* getButton(int n) const;
    eng::ui::CheckBox* getCheckBox(int n) const;

    int32_t barState = 0;
    VSlider* betSlider = nullptr;
    int64_t betMoney = 0;
    int32_t preselectedAction = -1;
    // Bet requests sent so far: the table tells a turn the player let run out from one he played.
    int32_t betRequestsSent = 0;

  protected:
    PokerBar() = default;

    void buildRaisePanel();
    void closeRaisePanel();
    // The highest round bet over the room's chairs and 0; 0 on a table that keeps none.
    static int64_t highestRoundBet();
    // The player's round bet and table money (his seat record); 0 without a room.
    static int64_t myRoundBet();
    static int64_t myTableMoney();

    eng::Node* _raisePanel = nullptr;  // one reference of our own, from initEventHandle to destruction
};
