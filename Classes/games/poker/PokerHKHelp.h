#pragma once
// The hand-ranking help of the Hong Kong stud table: the poker help with nine rows and the stud
// names of the lower classes; the yellow row is the class of all the player's cards.
#include "PokerHelp.h"

class PokerHKHelp : public PokerHelp {
  public:
    static constexpr int kHKRows = 9;

    static PokerHKHelp* create();
    bool init() override;
    int32_t processPlayerCardGroup() override;

    // The row a hand type is drawn in: the top row, named for the royal flush, holds both flushes
    // of a run; -1 for no type.
    static int32_t rowOfType(int type);

  protected:
    PokerHKHelp() = default;
};
