// Mậu binh money: the sweep and its jackpot, both taxes, and the six bets a
// player pays for leaving while the others arrange.
#include <ostream>

#include "BinhFixture.h"

namespace {

using Binh = SERVER::GameLogicBinh;

const char* const kStrong = "As Ad Ks Kd 2c | Qh Qc 7s 7d 3c | 4h 4c 5s";
const char* const kWeaker = "Ah Ac 3s 3h 2d | Jh Jd 6s 6d 8c | 2h 2s 9d";
const char* const kWeakest = "Kh Kc 10s 10h 8s | Js Jc 9s 9h 8h | 3d 5h 6h";
// Beats kStrong's rows 1 and 2 but loses row 3: one bet, and no sweep.
const char* const kCloseLoser = "Ah Ac 3s 3h 2d | Jh Jd 6s 6d 8c | 9h 9d 5d";

class BinhMoneyTest : public BinhFixture {};

TEST_F(BinhMoneyTest, SweepOfThreeDoublesAgainAndWinsTheJackpot) {
    openBinh();
    CUserInfo* a = seatHuman(0, 50000);
    CUserInfo* b = seatHuman(1, 50000);
    CUserInfo* c = seatHuman(2, 50000);
    table()->addJackpot(100000);
    startWith({kStrong, kWeaker, kWeakest, nullptr});
    show(a, kStrong);
    show(b, kWeaker);
    show(c, kWeakest);
    ASSERT_TRUE(tickToResult());
    const auto result = lastResult();
    // 6 bets from each loser, doubled again by the sweep: 12,000 each. Between the two losers
    // kWeaker wins two rows of three: 1,000.
    const int64_t total = 24000;
    const int64_t jackpot = 100000 + jackpotShareOf(total);
    const int64_t paid = 9 * (jackpot / 10);
    EXPECT_EQ(result.jackpotChair, 0);
    EXPECT_EQ(result.jackpotWin, paid);
    EXPECT_EQ(result.moneyChanges[0], afterTax(total) + paid);
    EXPECT_EQ(result.moneyChanges[1], -12000 + 1000);
    EXPECT_EQ(result.moneyChanges[2], -13000);
    EXPECT_EQ(result.jackpot, jackpot - paid);
    EXPECT_EQ(table()->getJackpotValue(), jackpot - paid);
    EXPECT_EQ(a->tableMoney, 50000 + afterTax(total) + paid);
    EXPECT_EQ(result.timeLeft, 16 + 9);
}

TEST_F(BinhMoneyTest, NoSweepNoJackpot) {
    openBinh();
    table()->addJackpot(100000);
    ASSERT_TRUE(playTwo(kStrong, kCloseLoser));
    const auto result = lastResult();
    EXPECT_EQ(result.jackpotWin, 0);
    EXPECT_EQ(result.jackpotChair, -1);
    EXPECT_EQ(result.jackpot, 100000 + jackpotShareOf(1000));
}

struct TaxCase {
    int winTax;
    int jackpotTax;
    int64_t received;  // by the winner of 1,000
    int64_t jackpotGrows;
};
void PrintTo(const TaxCase& c, std::ostream* os) {
    *os << "win tax " << c.winTax << " %, jackpot tax " << c.jackpotTax << " %";
}

// Each tax is taken on its own: a win tax without a jackpot tax is still taken.
const TaxCase kTaxCases[] = {
    {5, 2, 930, 20}, {5, 0, 950, 0}, {0, 3, 970, 30}, {0, 0, 1000, 0}, {10, 10, 800, 100},
};

class BinhTaxTest : public BinhFixture, public ::testing::WithParamInterface<TaxCase> {};

TEST_P(BinhTaxTest, WinnerPaysBothTaxesAndTheLoserPaysInFull) {
    const TaxCase& c = GetParam();
    openBinh([&c](SGameLogicParam& p) {
        p.winTax = c.winTax;
        p.jackpotTax = c.jackpotTax;
    });
    ASSERT_TRUE(playTwo(kStrong, kCloseLoser));
    const auto result = lastResult();
    EXPECT_EQ(result.moneyChanges[0], c.received);
    EXPECT_EQ(result.moneyChanges[1], -1000);
    EXPECT_EQ(userAt(0)->tableMoney, 50000 + c.received);
    EXPECT_EQ(userAt(1)->tableMoney, 49000);
    EXPECT_EQ(table()->getJackpotValue(), c.jackpotGrows);
}

INSTANTIATE_TEST_SUITE_P(Levels, BinhTaxTest, ::testing::ValuesIn(kTaxCases));

// ---- Leaving during the game ---------------------------------------------------------------

enum class Departure { Leave, Disconnect };
void PrintTo(Departure d, std::ostream* os) {
    *os << (d == Departure::Leave ? "leave" : "disconnection");
}

class BinhLeaveTest : public BinhFixture, public ::testing::WithParamInterface<Departure> {
  protected:
    void depart(CUserInfo* user) {
        if (GetParam() == Departure::Leave) {
            leave(user);
        } else {
            disconnect(user);
        }
    }
};

TEST_P(BinhLeaveTest, LeaverPaysSixBetsSharedByThoseWhoShow) {
    openBinh();
    CUserInfo* a = seatHuman(0, 50000);
    CUserInfo* b = seatHuman(1, 50000);
    CUserInfo* leaver = seatHuman(2, 50000);
    startWith({kStrong, kCloseLoser, kWeakest, nullptr});
    depart(leaver);
    // Taken at once, before the seat is freed.
    EXPECT_EQ(leaver->tableMoney + leaver->money, 44000);
    EXPECT_EQ(binh()->getBinhData().seatStates[2], Binh::kSeatLeft);
    EXPECT_EQ(binh()->getPenalty(2), 6000);
    EXPECT_EQ(table()->getUserByChair(2)->status,
              GetParam() == Departure::Leave ? kSeatEmpty : kSeatLeftDuringGame);

    show(a, kStrong);
    show(b, kCloseLoser);
    ASSERT_TRUE(tickToResult());
    const auto result = lastResult();
    // Each of the two who showed gets half of the 6,000 on top of what they won between them.
    EXPECT_EQ(result.moneyChanges[0], afterTax(1000 + 3000));
    EXPECT_EQ(result.moneyChanges[1], afterTax(-1000 + 3000));
    EXPECT_EQ(result.moneyChanges[2], 0);
    EXPECT_EQ(result.binhTypes[2], Binh::kBinhNone);
    EXPECT_EQ(result.tableMoney[2], 0);
    EXPECT_EQ(table()->getJackpotValue(), jackpotShareOf(4000) + jackpotShareOf(2000));
    // Only the two who stayed count for the time to the end.
    EXPECT_EQ(result.timeLeft, 16);
}

TEST_P(BinhLeaveTest, LeaverShortOfSixBetsStopsAtZeroAndTheOthersStillReceiveTheirShare) {
    openBinh();
    CUserInfo* a = seatHuman(0, 50000);
    CUserInfo* b = seatHuman(1, 50000);
    CUserInfo* leaver = seatHuman(2, 2000, 100);
    startWith({kStrong, kCloseLoser, kWeakest, nullptr});
    depart(leaver);
    EXPECT_EQ(leaver->tableMoney + leaver->money, 100);
    show(a, kStrong);
    show(b, kCloseLoser);
    ASSERT_TRUE(tickToResult());
    EXPECT_EQ(lastResult().moneyChanges[0], afterTax(1000 + 3000));
}

TEST_P(BinhLeaveTest, PlayerLeftAloneGetsTheResultAtOnceButNoJackpot) {
    openBinh();
    CUserInfo* a = seatHuman(0, 50000);
    CUserInfo* leaver = seatHuman(1, 50000);
    table()->addJackpot(100000);
    startWith({kStrong, kWeaker, nullptr, nullptr});
    clearSends();
    depart(leaver);
    // One player still arranging and nobody shown: nothing to wait for.
    EXPECT_EQ(binh()->getDelayStep(), Binh::kStepResult);
    EXPECT_EQ(binh()->getDelaySeconds(), 1);
    tickRoom(1);
    ASSERT_EQ(countSends(kCmdNotifyGameResult), 1);
    const auto result = lastResult();
    EXPECT_EQ(result.moneyChanges[0], afterTax(6000));
    EXPECT_EQ(a->tableMoney, 50000 + afterTax(6000));
    // Winning against nobody is no sweep.
    EXPECT_EQ(result.jackpotChair, -1);
    EXPECT_EQ(result.jackpotWin, 0);
}

TEST_P(BinhLeaveTest, LeavingAfterTheResultCostsNothing) {
    openBinh();
    CUserInfo* a = seatHuman(0, 50000);
    CUserInfo* b = seatHuman(1, 50000);
    seatHuman(2, 50000);
    startWith({kStrong, kCloseLoser, kWeakest, nullptr});
    show(a, kStrong);
    show(b, kCloseLoser);
    show(userAt(2), kWeakest);
    ASSERT_TRUE(tickToResult());
    const int64_t after = b->tableMoney;
    depart(b);
    EXPECT_EQ(b->tableMoney + b->money, after);
    EXPECT_EQ(binh()->getPenalty(1), 0);
}

INSTANTIATE_TEST_SUITE_P(Departures, BinhLeaveTest,
                         ::testing::Values(Departure::Leave, Departure::Disconnect));

// Standing up while arranging would keep a losing hand's chips: the referee refuses it, so the
// chair stays in the game and its loss is settled at the result.
TEST_F(BinhMoneyTest, StandingUpDuringTheGameIsRefusedAndTheChairStillPays) {
    openBinh();
    CUserInfo* a = seatHuman(0, 50000);
    CUserInfo* b = seatHuman(1, 50000);
    CUserInfo* c = seatHuman(2, 50000);
    startWith({kStrong, kCloseLoser, kWeakest, nullptr});
    CommandRequestStandUp standUp = CommandRequestStandUp_init_zero;
    standUp.cmdId = kCmdRequestStandUp;
    request(c, &standUp, CommandRequestStandUp_fields);
    ASSERT_FALSE(table()->isViewer(c));
    EXPECT_NE(binh()->getBinhData().seatStates[2], Binh::kSeatLeft);
    show(a, kStrong);
    show(b, kCloseLoser);
    show(c, kWeakest);
    ASSERT_TRUE(tickToResult());
    const auto result = lastResult();
    EXPECT_LT(result.moneyChanges[2], 0);
    EXPECT_EQ(c->money + c->tableMoney, 50000 + result.moneyChanges[2]);
}

}  // namespace
