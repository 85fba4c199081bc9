#pragma once
// The seats panel of the Hong Kong stud table: five seats, up to five cards a seat in one row
// across the avatar, new cards flying in from the table centre and face-up ones turning over,
// the poker seats' action labels, and the greying of a folded seat's cards or of one card (the
// player's own kept card).
#include "ChairUI.h"

class PokerHKChair : public ChairUI {
  public:
    static constexpr int kCardSlots = 5;
    static constexpr float kCardStep = 100;
    static constexpr float kCardScale = 0.9f;
    static constexpr float kFlightSeconds = 0.2f;
    static constexpr float kFlipSeconds = 0.1f;
    static constexpr int kZCard = 10;

    static PokerHKChair* create();

    void initFirstTime() override;
    void updateCards(int seat, const int* cards, bool draw) override;
    void updatePlayerAction(int seat, int code) override;
    void fold(int seat) override;
    void shiftTop(float dy) override;
    void onDestroy() override {}

    // Greys one card of a seat and keeps its index as the seat's fold mark.
    void foldCard(int seat, int card);
    // The sprite of a seat's i-th card (from 0), or null.
    eng::Node* cardAt(int seat, int i) const;

  protected:
    PokerHKChair();
};
