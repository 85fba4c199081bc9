#pragma once
// What the robot reads and touches at the hold'em table, by the widget names and tags of its
// screens: the action bar ("bt1".."bt5", their pre-select boxes "chbx1".."chbx5"), the raise
// panel's slider and quick bets (tags 100..103), the seats panel's table-money labels (tag 200 +
// seat) and card pictures ("ico_card" + id), the public cards ("pCards0".."pCards4"), the buy-in
// dialog (its slider, tag 1, its amount, tag 6, and its button "btBuyin"), the empty seats' sit
// icons ("icoSit" + seat), the quit menu ("btQuitMenu", its items "itemOutLobby" and "itemStand")
// and the emoticon button ("btEmo") with its grid ("emoPicker" of "emo" + n).
#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class Node;
}

namespace robot {

class RobotTable {
  public:
    // The action bar's buttons by number.
    enum Action { kFold = 1, kCheckOrFold = 2, kCheck = 3, kCall = 4, kRaise = 5 };
    static constexpr int kSeats = 9;
    static constexpr int kPublicCards = 5;
    static constexpr int kQuickAllIn = 103;
    static constexpr int kTagSeatMoney = 200;

    struct Bar {
        bool present = false;  // the bar's buttons are on screen
        bool myTurn = false;   // they can be pressed and no pre-select box shows: the turn is ours
        bool canCheck = false, canCall = false, canRaise = false;
    };
    static Bar readBar();
    // Action button n when it is on screen, else null.
    static eng::Node* button(int n);

    // The card ids the table shows face up: the public ones, and every other face (in a hand,
    // before the showdown, those are the player's own).
    static std::vector<int> publicCards();
    static std::vector<int> faceCards();
    // No card on the table and none in the player's hand: the last hand handed over, the next
    // one not dealt.
    static bool betweenHands();
    // The strength (0..1) of the player's cards against the public ones, as the rules library
    // rates a hand; 0.5 when it sees no cards of its own.
    static double handStrength();

    // Opens the raise panel first when needed; moves the slider's thumb up by `fraction` (0..1)
    // of its track.
    static bool slideRaise(float fraction);
    // The raise panel's all-in quick bet, opening the panel first; false when it is not there.
    static bool allIn();

    // The seats panel: the node holding the seats' table-money labels (tag 200 + seat) beside the
    // layout whose first avatar is "avaNo0"; null when no table is shown.
    static eng::Node* seatsPanel();
    // The table money every seat shows, as the screen writes it, for the seats whose label is shown.
    static std::vector<std::string> seatMoneyTexts();

    // The buy-in dialog's confirming button in that dialog, when it can be pressed.
    static eng::Node* buyInButton(eng::Node* dialog);
    // Its close button ("btClose"), when shown.
    static eng::Node* buyInCloseButton(eng::Node* dialog);
    // The buy-in dialog's slider: its thumb dragged along by `fraction` (0..1) of its travel, or
    // by a tap's slop at least (a shorter move would not count as a drag). False without one.
    static bool slideBuyIn(eng::Node* dialog, float fraction);
    // The amount the buy-in dialog shows chosen ("300K"); empty without one.
    static std::string buyInAmountText(eng::Node* dialog);
    // The sit icons of the empty seats that can be touched now, by seat.
    static std::vector<eng::Node*> sitIcons();
    // The table money the player's own seat (the bottom one) shows ("$300K"); empty when none.
    static std::string myMoneyText();
    // One touch towards an emoticon: an emoticon of the open grid (pick chooses which), else the
    // button that opens the grid. False when the table offers neither (the buttons are hidden).
    static bool sendEmoticon(uint32_t pick);
    // One touch towards the lobby: the quit menu's "back to the lobby" item when the menu is
    // open, else the menu's button.
    enum Leave { kNoQuitMenu, kMenuOpened, kLeaveAsked };
    static Leave leaveToLobby();
    // The same towards standing up: the menu's stand-up item (kLeaveAsked when tapped).
    static Leave standUp();

  private:
    static Leave quitMenuItem(const char* itemName);
};

}  // namespace robot
