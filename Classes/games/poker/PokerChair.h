#pragma once
// The seats panel of the hold'em table: the seats-panel base with the hold'em layout's names, the
// first-time hiding of bets, public cards and face-down slots, the flight of card backs from the
// table centre to each seat as cards are dealt, the seats' action labels (check, call, blinds,
// bet) and the move of the two top seats on tall screens.
#include "ChairUI.h"

class PokerChair : public ChairUI {
  public:
    static PokerChair* create();

    void initFirstTime() override;
    void updateCards(int seat, const int* cards, bool draw) override;
    void updatePlayerAction(int seat, int code) override;
    void shiftTop(float dy) override;
    void onDestroy() override {}

    // The text key of an action code's label (2 check .. 6 bet); null for any other code.
    static const char* actionKey(int code);
    // The face-down picture of a flying card: golden while this hand pays the jackpot.
    static const char* flyingBackFrame();

    static constexpr float kDealSeconds = 0.2f;

  protected:
    PokerChair();
};
