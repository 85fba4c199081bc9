// The Hong Kong stud showdown's money at the table: side pots of several
// all-ins, the taxes, the room's jackpot for the single winner, and who shares a
// pot when hands cannot tie.
#include <string>
#include <vector>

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

// Five cards as the stud showdown evaluates them.
_CardGroup studFive(_CardGroup hand) {
    return PokerRule::getGroupTypePokerHK(&hand, false);
}

struct StudShareCase {
    const char* name;
    std::vector<std::string> hands;  // by chair
    std::vector<int> ranking;        // as the showdown orders them: best first, equals by smaller bet
    std::vector<int64_t> bets;
    std::vector<int64_t> won;
    int64_t remainder;
    int jackpotSplit;
};

const StudShareCase kStudShareCases[] = {
    // Every card of the first hand is of a higher suit than its match in the second: in hold'em
    // they would split, here the first takes all.
    {"equal kinds are told apart by suit",
     {"Ah Ad Kh Kd 9h", "As Ac Ks Kc 9s"},
     {0, 1},
     {1000, 1000},
     {2000, 0},
     0,
     1},
    // The only equal hands: when the last players in the game went before the showdown, the
    // players still seated hold none.
    {"two seated players share the pot of the two who went",
     {"-", "-", "", ""},
     {0, 1, 2, 3},
     {500, 500, 3000, 3000},
     {3500, 3500, 0, 0},
     0,
     2},
    {"three seated players share and the odd chip is lost",
     {"-", "-", "-", ""},
     {0, 1, 2, 3},
     {500, 500, 500, 3001},
     {1500, 1500, 1500, 0},
     1,
     3},
    {"the side pot above the smaller bet goes to the one tied player in it",
     {"-", "-", "", ""},
     {0, 1, 2, 3},
     {500, 1500, 4000, 4000},
     {1000, 9000, 0, 0},
     0,
     1},
};

TEST(PokerHKShareTest, APotIsSharedOnlyByEqualHandsAndTheOddChipIsLost) {
    for (const StudShareCase& k : kStudShareCases) {
        SCOPED_TRACE(k.name);
        const SettledHands s =
            settleHands(k.hands, k.ranking, k.bets, 0, 0, studFive, &PokerRule::compare2GroupPokerHK);
        for (size_t c = 0; c < k.hands.size(); ++c) EXPECT_EQ(s.result.won[c], k.won[c]) << "chair " << c;
        EXPECT_EQ(s.result.remainder, k.remainder);
        EXPECT_EQ(s.result.jackpotSplit, k.jackpotSplit);
        EXPECT_EQ(s.paid + s.result.remainder, s.staked);
    }
}

// The two players still in the game go while two others, who folded, stay seated: nobody holds a
// hand, and the two seated players share the pot as equals.
TEST_F(PokerHKPotsTest, WhenTheLastPlayersInTheGameGoTheSeatedOnesShareThePot) {
    openHK(0, 0);
    CUserInfo* first = seatHuman(0, 20000);
    CUserInfo* second = seatHuman(1, 20000);
    CUserInfo* third = seatHuman(2, 20000);
    CUserInfo* fourth = seatHuman(3, 20000);
    // The first cards shown on the time-out make chair 0 open and chair 1 follow.
    presetDeal({"Ah As Ad Ac Kh", "Kc Kd Ks Qh Qd", "Jh Jd Jc 9s 9h", "10h 10d 8s 8c Qc"}, "", 5, kFirstId);
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    noteGameStart();
    ASSERT_TRUE(tickUntilTurn(0, 20));
    ASSERT_EQ(bet(0, -1), 0);
    ASSERT_TRUE(tickUntilTurn(1, 2));
    ASSERT_EQ(bet(1, -1), 0);
    ASSERT_EQ(leave(third), 0);
    ASSERT_EQ(leave(fourth), 0);
    ASSERT_TRUE(tickUntil(kCmdNotifyGameResult, 2));
    expectMoneyConserved("nobody left in the stud game");
    const PokerTable::SPotResult& r = ref()->getLastResult();
    EXPECT_EQ(r.won[0], 2 * kAnte);
    EXPECT_EQ(r.won[1], 2 * kAnte);
    EXPECT_EQ(r.remainder, 0);
    EXPECT_EQ(r.unpaid, 0);
    EXPECT_EQ(first->tableMoney, 20000 + kAnte);
    EXPECT_EQ(second->tableMoney, 20000 + kAnte);
    const auto result =
        lastAs<CommandNotifyGameResultPokerUS>(kCmdNotifyGameResult, CommandNotifyGameResultPokerUS_fields);
    EXPECT_EQ(result.winMoney[0], 2 * kAnte);
    EXPECT_EQ(result.winMoney[1], 2 * kAnte);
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
