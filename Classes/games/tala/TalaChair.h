#pragma once
// The seats panel of the Tá lả table: four seats, each drawn from one counted array of 63 card
// slots as six rows (the hand, the discards, three laid melds and a fourth row for a hand shown
// apart). Every card on the table is one sprite of the card layer tagged 1000 + card id, so a
// card that changes row keeps its sprite and slides there. The local player picks hand cards
// by tapping them, with a rule of its own in each phase of his turn; the picks reach the table
// scene through two callbacks. The seat marks at the end of a game (points, no meld, instant
// win) and the small-screen and tall-screen layout are here too.
#include <functional>
#include <string>
#include <vector>

#include "CardGroup.pb.h"
#include "ChairUI.h"
#include "ClientTala.h"

namespace eng {
class Event;
class Node;
class Sprite;
class Touch;
}  // namespace eng

class TalaChair : public ChairUI {
  public:
    // Panel states: the Tá lả phases, the end of a game, and no action.
    static constexpr int kStateNone = -1;
    static constexpr int kStateDealt = 5;
    static constexpr int kStateDraw = 6;
    static constexpr int kStateThrow = 7;
    static constexpr int kStateSend = 8;
    static constexpr int kStateLay = 9;
    static constexpr int kStateEnd = 10;

    static constexpr int kSlots = 63;
    static constexpr int kHandSlots = 10;
    static constexpr int kFirstDiscardSlot = 11;
    static constexpr int kLastDiscardSlot = 14;
    static constexpr int kFirstMeldSlot = 15;
    static constexpr int kMeldRowSlots = 13;
    static constexpr int kLastRowSlot = 54;
    static constexpr int kEmpty = -3;
    static constexpr int kSeats = 4;

    static constexpr int kTagCardBase = 1000;  // + card id, the card layer's sprites
    static constexpr int kZHand = 14;
    static constexpr int kZFromCentre = 53;
    static constexpr float kRaise = 80.0f;
    static constexpr int kTapTolerance = 80;
    static constexpr float kHandScale = 1.0f;
    static constexpr float kRowScale = 0.7f;
    static constexpr float kPostPhaseDelay = 0.7f;
    static constexpr float kSmallScreenScale = 0.85f;
    static constexpr int kScoreModulus = 1000;
    static constexpr float kSmokeDy = -110.0f;
    static constexpr float kFireworkStep = 0.3f;

    // Seat action values (updatePlayerAction).
    static constexpr int kActionNoMeld = -1;
    static constexpr int kActionInstantWin = -2;
    static constexpr int kActionScoreBase = 1000;

    static TalaChair* create();
    ~TalaChair() override;

    // --- the base's operations, in its slot order
    void initEventHandle() override;
    void initFirstTime() override;
    void updateUserInfo(int seat, bool marked) override;
    using ChairUI::updateUserInfo;
    void updateCards(int seat, const int* cards, bool flag) override;
    void updatePlayerAction(int seat, int action) override;
    void endGame(int seat) override;
    void showBuyinDlg() override;
    void shiftTop(float dy) override;
    bool arrangeForSmallScreen() override;

    // --- the panel's own
    void setState(int state);
    using ChairUI::setState;
    void setInteractive(bool on);
    void pushDownAllCards();
    // Lowers the hand, then raises these cards (a counted array the panel takes and frees).
    void pushCardsForward(int* cards);
    // A dot on each listed card (the local player's eaten cards); the array stays the caller's.
    void markCardIDs(const int* cards);
    void highlightCardU(int seat);
    void highlightCardHands();
    bool cardInteractiveBegan(eng::Touch* touch, eng::Event* event);
    void cardInteractiveEnded(eng::Touch* touch, eng::Event* event);

    // The atlas picture of a Tá lả card: the card pictures are numbered by the poker card id, so
    // the Tá lả kind (ace low) is turned into the poker kind (two low) and the suit kept.
    static int getClientCardIdx(int card);
    eng::Sprite* searchCardID(int card) const;
    void unHighlightAllCards();

    // The row of a slot (0 hand .. 5 fourth row), its first slot and its anchor numbers.
    struct Row {
        int firstSlot;
        int lastSlot;
        int anchor;  // the first anchor number; the second is anchor + 1
        int zBase;
        float scale;
    };
    static const Row kRows[6];
    static int rowOfSlot(int slot);
    // "card" + (1000 + 100 seat + k).
    std::string anchorName(int seat, int k) const;
    // Where slot i (from 0) of a seat's row lies, in the card layer's space; false without anchors.
    bool slotPosition(int seat, int row, int index, eng::Vec2& at, int& step) const;
    // The rest height of a hand card (anchor 1000 in the panel's space).
    float restHeight() const;

    eng::Node* getCardLayer() const { return cardLayer; }
    int getPanelState() const { return panelState; }
    bool isInteractive() const { return handTouch; }
    // The seat's card array, or null.
    const int* cardsOf(int seat) const { return validSeat(seat) ? seatCards[seat] : nullptr; }
    const std::vector<int>& sendPicks() const { return sendPickList; }

    // The table scene's writes.
    int sendingSeat = -1;
    bool handFromState = true;
    std::function<void(int card, bool raised)> pickCallback;
    std::function<void(std::vector<CLIENT::STalaSpendAble>)> sendablesCallback;

    // Widget names the UI robot and tests look up.
    static constexpr const char* kNameCardLayer = "talaCards";

  protected:
    TalaChair();

    void tellPick(int card, bool raised);
    void tellSendables(const std::vector<CLIENT::STalaSpendAble>& list);
    // The local hand in the game state (empty without a Tá lả room).
    static _CardGroup localHand();
    static std::vector<CLIENT::STalaSpendAble> spendables(const _CardGroup& cards);
    void raiseCard(eng::Node* sprite);
    void lowerCard(eng::Node* sprite);
    void removeCardListeners();
    void startFireworks(int seat);
    // The 17 widgets of a seat that the layout operations move, those the layout holds.
    std::vector<eng::Node*> seatWidgetSet(int seat) const;

    bool handTouch = false;
    int panelState = kStateNone;
    const char* anchorPrefix = "card";
    std::vector<int> sendPickList;  // at most kHandSlots
    eng::Node* cardLayer = nullptr;
};
