#pragma once
// What the poker action bars read from the table they sit on: each chair's bet in the current
// betting round and whether that round has just begun. The hold'em (and Hong Kong stud) table
// scenes implement it; any other scene does not, and the bars then count every round bet as 0.
#include <cstdint>

class PokerTableApi {
  public:
    virtual ~PokerTableApi() = default;
    // The chair's bet in the current betting round; 0 for a chair outside the table.
    virtual int64_t getRoundBet(int chair) const = 0;
    // Public cards were just dealt (or the hand just started) and nobody has bet since.
    virtual bool isNewBettingRound() const { return false; }
};
