// The player's first turn of a hand can be announced while the deal's deferred steps still run
// (the first turn comes at once when the big blind leaves in the pause before it). The deferred
// post of the player's own blind is not an answer of his: it must not end his turn on the screen,
// which would leave him a dark bar until the server's time-out folds him.
#include <gtest/gtest.h>

#include <vector>

#include "HoldemTableFixture.h"
#include "ui/Button.h"

namespace {

class HoldemFirstTurnTest : public HoldemTableFixture {
  protected:
    void SetUp() override {
        HoldemTableFixture::SetUp();
        openTable();
    }
    // Runs until a hand starts in which the player posts the small blind; he checks or calls on
    // the turns of the hands before it.
    bool untilHandWithMySmallBlind() {
        double answered = gameTime();
        size_t seen = table->of("start").size();
        return runUntil(
            [&] {
                const PokerUSData d = state();
                if (table->of("start").size() > seen) {
                    seen = table->of("start").size();
                    if (playingThisHand() && myChair() == d.smallBlindChair) return true;
                }
                const std::vector<TableEvent> turns = table->of("turn");
                if (!turns.empty() && turns.back().chair == myChair() && turns.back().t > answered) {
                    answered = turns.back().t;
                    table->actionBar->betMoney = d.roundBet - d.handBet[myChair()];
                    table->actionBar->sendMsg(table->actionBar->betMoney > 0 ? kBarActionCall
                                                                             : kBarActionCheck);
                }
                return false;
            },
            600);
    }
};

}  // namespace

TEST_F(HoldemFirstTurnTest, AnEarlyFirstTurnStaysLitAndOwesTheBlindsBeforeTheyReachTheScreen) {
    ASSERT_NE(nullptr, table);
    ASSERT_TRUE(untilHandWithMySmallBlind());
    const double start = gameTime();
    const int posted = static_cast<int>(table->of("bet").size());
    // The turn heard before the deal's deferred steps have posted the blinds.
    table->handleChangeTurn(myChair(), 15);
    ASSERT_EQ(kBarStateTurn, table->actionBar->barState);
    // What he owes is what the server asks: the big blind less his own bet, not the nothing
    // the screen shows before the blinds land.
    const PokerUSData d = state();
    EXPECT_EQ(d.roundBet - d.handBet[myChair()],
              table->getRoundBet(d.bigBlindChair) - table->getRoundBet(myChair()));
    // Until the blinds are on the screen (half a second per seat, then a second each), and
    // before the server's own first turn.
    ASSERT_TRUE(runUntil([&] { return static_cast<int>(table->of("bet").size()) >= posted + 2; }, 6));
    ASSERT_LT(gameTime() - start, 8.0) << "the server's first turn came in between";
    EXPECT_NE(kBarStatePreselect, table->actionBar->barState) << "the player's own blind ended his turn";
    EXPECT_TRUE(table->actionBar->getButton(kBarActionFold)->isEnabled()) << "the bar went dark on his turn";
}
