// The Hong Kong stud showdown's money at the table: side pots of several
// all-ins, the taxes, and the room's jackpot for the single winner.
#include "Command.pb.h"
#include "PokerTableFixture.h"
#include "logic/GameLogicPokerHK.h"

namespace {

using SERVER::GameLogicPokerHK;
using SERVER::PokerTable;

constexpr int64_t kAnte = 500;
constexpr int kFirstId = 24;

class PokerHKPotsTest : public PokerTableFixture<GameLogicPokerHK> {
  protected:
    GameLogicPokerHK* openHK(int winTax, int jackpotTax) {
        return open(kGamePokerHK, 0, [=](SGameLogicParam& p) {
            p.winTax = winTax;
            p.jackpotTax = jackpotTax;
        });
    }
    // Three players: the shortest stack holds the best hand, the biggest the worst.
    void seatThreeStacks() {
        seatHuman(0, 2000);
        seatHuman(1, 5000);
        seatHuman(2, 10000);
        presetDeal({"Ah As Ad Ac Kh", "Kc Kd Ks Qh Qd", "8c 9d Jh 10s 8h"}, "", 5, kFirstId);
    }
    bool allIn() {
        return playUntilResult([this](int c) { return userAt(c)->tableMoney; });
    }
};

TEST_F(PokerHKPotsTest, AllInsOfThreeStacksMakeTwoSidePotsAndTheJackpotGoesToTheWinner) {
    openHK(0, 0);
    seatThreeStacks();
    while (table()->getJackpotCount() > 2) table()->addJackpot(0);
    table()->addJackpot(5009);
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    noteGameStart();
    ASSERT_TRUE(allIn());
    expectMoneyConserved("stud all-ins");
    const auto result =
        lastAs<CommandNotifyGameResultPokerUS>(kCmdNotifyGameResult, CommandNotifyGameResultPokerUS_fields);
    ASSERT_EQ(result.winnerChairs_count, 1);
    EXPECT_EQ(result.winnerChairs[0], 0);
    EXPECT_EQ(result.jackpotWin, 9 * (5009 / 10));
    EXPECT_EQ(result.winMoney[0], 3 * 2000 + 9 * (5009 / 10));
    EXPECT_EQ(result.winMoney[1], 2 * 3000);
    EXPECT_EQ(result.winMoney[2], 5000);
    EXPECT_EQ(table()->getJackpotValue(), 5009 / 10);
}

TEST_F(PokerHKPotsTest, ABetNobodyCalledOfAPlayerWhoStandsUpGoesToThePlayerWhoStays) {
    openHK(0, 0);
    seatHuman(0, 40000);
    seatHuman(1, 40000);
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    noteGameStart();
    ASSERT_TRUE(tickUntil(kCmdNotifyChangeTurn, 16));  // both show their first card on the time-out
    const int bettor = ref()->getTurnChair();
    const int stays = 1 - bettor;
    ASSERT_TRUE(tickUntilTurn(bettor, 2));
    ASSERT_EQ(bet(bettor, 10000), 0);
    CommandRequestStandUp up = CommandRequestStandUp_init_zero;
    up.cmdId = kCmdRequestStandUp;
    ASSERT_EQ(requestFromChair(bettor, &up, CommandRequestStandUp_fields), 0);
    ASSERT_TRUE(tickUntil(kCmdNotifyGameResult, 2));
    expectMoneyConserved("a stud bettor stood up");
    const PokerTable::SPotResult& r = ref()->getLastResult();
    EXPECT_EQ(r.won[stays], 2 * kAnte + 10000);
    EXPECT_EQ(r.won[bettor], 0);
    EXPECT_EQ(r.unpaid, 0);
    EXPECT_EQ(userAt(stays)->tableMoney, 40000 + kAnte + 10000);
}

struct TaxCase {
    int winTax, jackpotTax;
    bool taxed;
};

class PokerHKTaxTest : public PokerHKPotsTest, public ::testing::WithParamInterface<TaxCase> {};

TEST_P(PokerHKTaxTest, TaxIsTakenOnlyWhenBothRatesGiveSomething) {
    openHK(GetParam().winTax, GetParam().jackpotTax);
    seatThreeStacks();
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    noteGameStart();
    ASSERT_TRUE(allIn());
    expectMoneyConserved("stud taxes");
    const PokerTable::SPotResult& r = ref()->getLastResult();
    // The first pot's profit is 4000, the second's 3000.
    const int64_t winTax = GetParam().taxed ? (4000 + 3000) * GetParam().winTax / 100 : 0;
    const int64_t jackpotTax = GetParam().taxed ? (4000 + 3000) * GetParam().jackpotTax / 100 : 0;
    EXPECT_EQ(r.winTax, winTax);
    EXPECT_EQ(r.jackpotTax, jackpotTax);
    EXPECT_EQ(r.won[0],
              6000 - 4000 * (GetParam().taxed ? GetParam().winTax + GetParam().jackpotTax : 0) / 100);
}

INSTANTIATE_TEST_SUITE_P(Rates, PokerHKTaxTest,
                         ::testing::Values(TaxCase{5, 1, true}, TaxCase{5, 0, false}, TaxCase{0, 1, false},
                                           TaxCase{0, 0, false}));

}  // namespace
