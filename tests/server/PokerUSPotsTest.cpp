// The showdown's money: side pots over a ranking, split pots and their lost
// remainder, the win and jackpot taxes, and the room's jackpot paid at a table.
#include <string>
#include <vector>

#include "PokerTableFixture.h"
#include "logic/GameLogicPokerUS.h"

namespace {

using SERVER::GameLogicPokerUS;
using SERVER::PokerTable;

// The small blind posts 500 and the big blind twice that, so two players who only call and check
// play for a pot of 2000, half of it the winner's own chips.
constexpr int64_t kBet = 500;

// Five cards as the hold'em showdown evaluates them (no board).
_CardGroup holdemFive(_CardGroup hand) {
    // With an empty board there are just the five cards of the hand, so a case's cards alone
    // decide how it compares.
    _CardGroup board = CardUtils::emptyGroup();
    return PokerRule::findBestGroup(hand, board);
}

struct PotCase {
    const char* name;
    std::vector<std::string> hands;  // by chair
    // The order cannot express a tie: the tied cases list chairs 0, 1, 2 just like the others, and
    // equality comes from the compare function handed to settleHands.
    std::vector<int> ranking;        // best first
    std::vector<int64_t> bets;
    // Percentages of a winner's profit, not of the pot. They work as a pair: if either rate is 0,
    // or a cut truncates to 0, neither tax is taken. A profit of 40 at 5 and 2 percent gives cuts
    // of 2 and 0, so the whole 80 is paid.
    int winTax, jackpotTax;
    // Chips handed to each chair, its own stake included. The test reads one entry per hand, so
    // this list must be at least as long as hands.
    std::vector<int64_t> won;
    // The win tax is what the two truncated shares leave over. For a profit of 1999 at 5 and 2
    // percent the winner keeps 1999 * 93 / 100 = 1859, the jackpot gets 39, and the win tax is
    // 1999 - 1859 - 39 = 101, not 99.
    int64_t remainder, winTaxTaken, jackpotTaxTaken;
    // How many chairs share the top pot. Equal hands with bets of 100 and 300 give 1, because only
    // the second reaches the last layer; equal hands with equal bets give 2. It stays 1 when
    // nobody is in the game.
    int jackpotSplit;
};

// The next hand has the same ranks in other suits, and suits do not break ties in hold'em.
const char* const kAces = "As Ad Kc Qh 9s";
const char* const kAcesToo = "Ah Ac Kd Qs 9h";  // ties with kAces in hold'em
const char* const kKings = "Ks Kd 7c 5h 3s";
const char* const kQueens = "Qs Qd 7h 5c 3d";

// Bets are cut into layers at the totals of the chairs still in the game, and the best hand that
// reached a layer takes it. Bets of 100, 300, 500 and a folded 50 make 350 for the aces, 400 for
// the kings and 200 back to the queens. Dead money joins the top layer: with 500, 2000 and a gone
// 5000, the first pot is 1500 and the second 3000 + 3000.
const PotCase kPotCases[] = {
    {"the best hand takes every bet",
     {kAces, kKings, "", ""},
     {0, 1, 2, 3},
     {1000, 1000, 500, 0},
     0,
     0,
     {2500, 0, 0, 0},
     0,
     0,
     0,
     1},
    {"several all-ins make side pots",
     {kAces, kKings, kQueens, ""},
     {0, 1, 2, 3},
     {100, 300, 500, 50},
     0,
     0,
     {350, 400, 200, 0},
     0,
     0,
     0,
     1},
    {"tied winners with different totals",
     {kAces, kAcesToo, kKings, ""},
     {0, 1, 2, 3},
     {100, 300, 300, 0},
     0,
     0,
     {150, 550, 0, 0},
     0,
     0,
     0,
     1},
    {"a three-way split loses its remainder",
     {kAces, kAcesToo, "As Ac Kh Qd 9c", kKings},
     {0, 1, 2, 3},
     {100, 100, 100, 100},
     0,
     0,
     {133, 133, 133, 0},
     1,
     0,
     0,
     3},
    {"both taxes on the profit",
     {kAces, kKings, "", ""},
     {0, 1, 2, 3},
     {1000, 1000, 0, 0},
     5,
     2,
     {1930, 0, 0, 0},
     0,
     50,
     20,
     1},
    {"no jackpot tax, no tax at all",
     {kAces, kKings, "", ""},
     {0, 1, 2, 3},
     {1000, 1000, 0, 0},
     5,
     0,
     {2000, 0, 0, 0},
     0,
     0,
     0,
     1},
    {"no win tax, no tax at all",
     {kAces, kKings, "", ""},
     {0, 1, 2, 3},
     {1000, 1000, 0, 0},
     0,
     2,
     {2000, 0, 0, 0},
     0,
     0,
     0,
     1},
    {"a cut that truncates to 0 spares the winner",
     {kAces, kKings, "", ""},
     {0, 1, 2, 3},
     {40, 40, 0, 0},
     5,
     2,
     {80, 0, 0, 0},
     0,
     0,
     0,
     1},
    {"tied winners are taxed each",
     {kAces, kAcesToo, kKings, ""},
     {0, 1, 2, 3},
     {1000, 1000, 1000, 0},
     5,
     2,
     {1465, 1465, 0, 0},
     0,
     50,
     20,
     2},
    {"money nobody matched comes back untaxed",
     {kAces, kKings, "", ""},
     {0, 1, 2, 3},
     {1000, 3000, 0, 0},
     5,
     2,
     {1930, 2000, 0, 0},
     0,
     50,
     20,
     1},
    {"the winner keeps the truncated rest of his profit",
     {kAces, kKings, "", ""},
     {0, 1, 2, 3},
     {1999, 1999, 0, 0},
     5,
     2,
     {3858, 0, 0, 0},
     0,
     101,
     39,
     1},
    // Chairs out of the game (folded, stood up, gone) win nothing: what they put in above every
    // bet of a chair still in it is dead money of the top pot.
    {"a gone raiser's uncalled chips are dead money",
     {kKings, ""},
     {0, 1},
     {1000, 100500},
     0,
     0,
     {101500, 0},
     0,
     0,
     0,
     1},
    {"dead money is taxed as profit",
     {kKings, ""},
     {0, 1},
     {1000, 100500},
     5,
     2,
     {94465, 0},
     0,
     5025,
     2010,
     1},
    {"dead money goes to who contested the most",
     {kAces, kKings, "", ""},
     {0, 1, 2, 3},
     {500, 2000, 5000, 0},
     0,
     0,
     {1500, 6000, 0, 0},
     0,
     0,
     0,
     1},
    {"the best of those who contested the most",
     {kAces, kAcesToo, kKings, ""},
     {0, 1, 2, 3},
     {500, 1000, 1000, 4000},
     0,
     0,
     {1000, 5500, 0, 0},
     0,
     0,
     0,
     1},
    {"tied at the top, they share the dead money",
     {kAces, kAcesToo, ""},
     {0, 1, 2},
     {1000, 1000, 3001},
     0,
     0,
     {2500, 2500, 0},
     1,
     0,
     0,
     2},
    {"layers of several chairs out of the game",
     {kKings, "", ""},
     {0, 1, 2},
     {500, 1000, 3000},
     0,
     0,
     {4500, 0, 0},
     0,
     0,
     0,
     1},
    {"the last player in wins the blinds he never matched",
     {"-", "", ""},
     {0, 1, 2},
     {0, 500, 1000},
     0,
     0,
     {1500, 0, 0},
     0,
     0,
     0,
     1},
    {"with nobody in the game every chair gets its chips back",
     {"", ""},
     {0, 1},
     {500, 1000},
     5,
     2,
     {500, 1000},
     0,
     0,
     0,
     1},
};

// The checks are expectations, not assertions, so one wrong row does not keep the later ones from
// running.
TEST(PokerUSPotsTest, SidePotsSplitsAndTaxesFollowTheRanking) {
    for (const PotCase& k : kPotCases) {
        SCOPED_TRACE(k.name);
        const SettledHands s = settleHands(k.hands, k.ranking, k.bets, k.winTax, k.jackpotTax, holdemFive,
                                           &PokerRule::compare2GroupPokerUS);
        const PokerTable::SPotResult& r = s.result;
        for (size_t c = 0; c < k.hands.size(); ++c)
            EXPECT_EQ(r.won[c], k.won[c])
                << "chair " << c << " with " << (k.hands[c].empty() ? "nothing" : k.hands[c]);
        EXPECT_EQ(r.remainder, k.remainder);
        EXPECT_EQ(r.winTax, k.winTaxTaken);
        EXPECT_EQ(r.jackpotTax, k.jackpotTaxTaken);
        EXPECT_EQ(r.jackpotSplit, k.jackpotSplit);
        // No chip may appear or vanish: the three-way split pays 399 and loses 1 of the 400
        // staked, and the profit of 1999 gives 3858 + 101 + 39 = 3998.
        EXPECT_EQ(s.paid + r.remainder + r.winTax + r.jackpotTax, s.staked);
    }
}

class PokerUSJackpotTest : public PokerTableFixture<GameLogicPokerUS> {
  protected:
    // Both taxes default to 0, so the tests of the payout see only the bets and the jackpot
    // itself.
    GameLogicPokerUS* openUS(int winTax = 0, int jackpotTax = 0) {
        return open(kGamePokerUS, 0, [=](SGameLogicParam& p) {
            p.winTax = winTax;
            p.jackpotTax = jackpotTax;
        });
    }
    // The jackpot holds value and pays with the next game.
    void jackpotDueNextGame(int64_t value) {
        while (table()->getJackpotCount() > 2) table()->addJackpot(0);
        // Each addJackpot call takes one off the count. The calls with 0 use up games without
        // adding money until 2 are left, and this one brings in the value and leaves 1. A failed
        // ASSERT in a void helper ends only the helper, not the test that called it.
        table()->addJackpot(value);
        ASSERT_EQ(table()->getJackpotCount(), 1);
    }
    // Every human calls or checks to the end.
    bool callDown() {
        // A bet of 0 is a check, so betting just what is due never raises or folds, and the hands
        // get to the showdown.
        return playUntilResult([this](int c) { return due(c); });
    }
};

TEST_F(PokerUSJackpotTest, ADueJackpotPaysNineTenthsOfItsTensToTheWinner) {
    openUS();
    CUserInfo* winner = seatHuman(0, 20000);
    seatHuman(1, 20000);
    jackpotDueNextGame(1005);
    // The ace on the board gives chair 0 three aces against a hand that pairs nothing, so the
    // winner is known beforehand.
    presetDeal({"As Ah", "7c 2d"}, "Ad Kd 9s 4h 3c", 2);
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    noteGameStart();
    ASSERT_TRUE(callDown());
    expectMoneyConserved("jackpot");
    const auto result =
        lastAs<CommandNotifyGameResultPokerUS>(kCmdNotifyGameResult, CommandNotifyGameResultPokerUS_fields);
    // 1005 holds 100 whole tens: nine tenths of that thousand, 900, go out and 100 stays. The odd
    // 5 shows up in neither figure.
    EXPECT_EQ(result.jackpotWin, 900);
    EXPECT_EQ(result.jackpotValue, 100);
    EXPECT_EQ(table()->getJackpotValue(), 100);
    EXPECT_GE(result.jackpotRoundsLeft, 20);  // the level's count again, plus 0 to 4 games
    EXPECT_LE(result.jackpotRoundsLeft, 24);
    // The message counts the whole pot of 2000 plus the jackpot, while the stack grows only by the
    // loser's 1000 and the 900, to 21900.
    EXPECT_EQ(result.winMoney[0], 2 * 2 * kBet + 900);
    EXPECT_EQ(winner->tableMoney, 20000 + 2 * kBet + 900);
}

TEST_F(PokerUSJackpotTest, TiedWinnersShareTheJackpot) {
    openUS();
    seatHuman(0, 20000);
    seatHuman(1, 20000);
    jackpotDueNextGame(2000);
    presetDeal({"2c 3d", "2h 3s"}, "As Ks Qs Js 10s", 2);  // the board plays for both
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    noteGameStart();
    ASSERT_TRUE(callDown());
    expectMoneyConserved("shared jackpot");
    const auto result =
        lastAs<CommandNotifyGameResultPokerUS>(kCmdNotifyGameResult, CommandNotifyGameResultPokerUS_fields);
    ASSERT_EQ(result.winnerChairs_count, 2);
    // Nine tenths of 2000 are 1800, so this field is one winner's share and not the whole payout.
    EXPECT_EQ(result.jackpotWin, 900);
    EXPECT_EQ(result.winMoney[0], 2 * kBet + 900);
    EXPECT_EQ(result.winMoney[1], 2 * kBet + 900);
}

// The two players still in the game both go within the second before the showdown: nobody holds
// a hand, the player who had folded and is still seated takes their chips rather than letting them
// vanish, and the jackpot waits for a game somebody wins.
TEST_F(PokerUSJackpotTest, WhenTheLastPlayersInTheGameGoTheSeatedOneTakesThePotAndTheJackpotWaits) {
    openUS();
    CUserInfo* folded = seatHuman(0, 20000);
    CUserInfo* smallBlind = seatHuman(1, 20000);
    CUserInfo* bigBlind = seatHuman(2, 20000);
    jackpotDueNextGame(2000);
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    noteGameStart();
    ASSERT_TRUE(tickUntilTurn(0));
    // An amount of -1 folds. Chair 0 acts first with three players and posted no blind, so the
    // fold costs him nothing.
    ASSERT_EQ(bet(0, -1), 0);
    ASSERT_EQ(leave(smallBlind), 0);
    ASSERT_EQ(leave(bigBlind), 0);
    ASSERT_TRUE(tickUntil(kCmdNotifyGameResult, 2));
    expectMoneyConserved("nobody left in the game");
    const PokerTable::SPotResult& r = ref()->getLastResult();
    EXPECT_EQ(r.jackpotPaid, 0);
    // These are the blinds of the two who left, 500 + 1000, and all of it is gain for a player
    // without a stake.
    EXPECT_EQ(r.won[0], kBet + 2 * kBet);
    EXPECT_EQ(r.unpaid, 0);
    EXPECT_EQ(folded->tableMoney, 20000 + kBet + 2 * kBet);
    EXPECT_EQ(table()->getJackpotValue(), 2000);
    EXPECT_TRUE(table()->canUseJackpot());
}

TEST_F(PokerUSJackpotTest, TheJackpotTaxFeedsTheRoomsJackpotEveryGame) {
    openUS(5, 2);
    seatHuman(0, 20000);
    seatHuman(1, 20000);
    presetDeal({"As Ah", "7c 2d"}, "Ad Kd 9s 4h 3c", 2);
    // Read before the game, because feeding the jackpot also takes one game off its count.
    const int roundsBefore = table()->getJackpotCount();
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    noteGameStart();
    ASSERT_TRUE(callDown());
    expectMoneyConserved("taxed");
    // The winner's profit is the loser's big blind: 5 % and 2 % of it.
    EXPECT_EQ(ref()->getLastResult().winTax, 2 * kBet * 5 / 100);
    EXPECT_EQ(ref()->getLastResult().jackpotTax, 2 * kBet * 2 / 100);
    // The 20 chips of this one game are the whole jackpot, since the room began with none.
    EXPECT_EQ(table()->getJackpotValue(), 2 * kBet * 2 / 100);
    EXPECT_EQ(table()->getJackpotCount(), roundsBefore - 1);
}

TEST_F(PokerUSJackpotTest, AllInsOfThreeStacksMakeTwoSidePots) {
    openUS();
    seatHuman(0, 2000);
    seatHuman(2, 5000);
    seatHuman(4, 10000);
    // The shortest stack holds the best hand, the biggest the worst.
    presetDeal({"As Ah", "", "Ks Kh", "", "7c 2d"}, "Ad Kd 9s 4h 3c", 2);
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    noteGameStart();
    // Offering the whole stack at each turn puts every player all in.
    ASSERT_TRUE(playUntilResult([this](int c) { return userAt(c)->tableMoney; }));
    expectMoneyConserved("three all-ins");
    const auto result =
        lastAs<CommandNotifyGameResultPokerUS>(kCmdNotifyGameResult, CommandNotifyGameResultPokerUS_fields);
    // The aces reach only the first layer, 2000 from each of three stacks; the kings win the
    // second, 3000 from each of the two larger ones.
    EXPECT_EQ(result.winMoney[0], 3 * 2000);
    EXPECT_EQ(result.winMoney[2], 2 * 3000);
    EXPECT_EQ(result.winMoney[4], 5000);  // nobody matched the rest
    // Every stack went in whole, so each now equals its payout, and 6000 + 6000 + 5000 is the
    // 17000 brought.
    EXPECT_EQ(result.tableMoney[0], 6000);
    EXPECT_EQ(result.tableMoney[2], 6000);
    EXPECT_EQ(result.tableMoney[4], 5000);
}

}  // namespace
