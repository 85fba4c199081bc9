// The hold'em bots' decisions in situations that pin them down.
#include "MTRand.h"
#include "PokerTableFixture.h"
#include "logic/GameLogicPokerUS.h"

namespace {

using SERVER::GameLogicPokerUS;
using SERVER::PokerTable;

constexpr int64_t kBet = 500;

class PokerUSBotTest : public PokerTableFixture<GameLogicPokerUS> {};

// A seed whose second draw (after the deck cut) makes the best bot sure to win.
unsigned sureWinSeed() {
    for (unsigned s = 1; s < 1000; ++s) {
        MTRand_int32 r;
        r.seed(s);
        r();
        if (r() % 100 < 20) return s;
    }
    return 0;
}

TEST_F(PokerUSBotTest, ABotSureToWinCallsUntilTheTurnThenGoesAllIn) {
    GameLogicPokerUS* us = open(kGamePokerUS);
    seatHuman(0, 50000);
    CUserInfo* bot = seatBot(1, 50000);
    // The bot's sevens come only on the turn and river; the human's aces look better until then.
    presetDeal({"As Ah", "7c 2d"}, "Kd 9s 4h 7h 7s", 2);
    const unsigned seed = sureWinSeed();
    ASSERT_NE(seed, 0u);
    reseed(seed, seed);
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    ASSERT_EQ(us->getSureWinBot(), 1);

    std::vector<int64_t> botBets;
    onSend = [&](const SentRecord& s) {
        CommandNotifyBetPokerUS notice = CommandNotifyBetPokerUS_init_zero;
        if (s.cmdId == kCmdNotifyBet && s.decode(CommandNotifyBetPokerUS_fields, notice) && notice.chair == 1)
            botBets.push_back(notice.amount);
    };
    ASSERT_TRUE(playUntilResult([&](int c) {
        const int64_t owed = due(c);
        return owed > 0 || us->getPublicCards().cardCount == 0 ? owed : 2 * kBet;  // bet on every street
    }));
    ASSERT_GE(botBets.size(), 5u);
    EXPECT_EQ(botBets[0], kBet);                         // completes the small blind
    EXPECT_EQ(botBets[1], 0);                            // flop: checks
    EXPECT_EQ(botBets[2], 2 * kBet);                     // and calls
    EXPECT_EQ(botBets[3], 0);                            // turn: checks
    EXPECT_EQ(botBets[4], 50000 - 2 * kBet - 2 * kBet);  // then everything
    // The human called it all and lost; the level takes 5 % and 1 % of the bot's profit.
    EXPECT_EQ(bot->tableMoney, 100000 - 50000 * 5 / 100 - 50000 * 1 / 100);
}

TEST_F(PokerUSBotTest, PotOddsOfAnEmptyPotAreZeroNotUndefined) {
    GameLogicPokerUS* us = open(kGamePokerUS);
    EXPECT_EQ(us->getPot(), 0);
    EXPECT_EQ(us->getPotOdd(0), 0.0);
    EXPECT_EQ(us->getPotOdd(100), 1.0);
}

}  // namespace
