// Tiến lên payments: what a losing hand costs, the results of the variants
// paid by cards left and by rank, instant wins, taxes and the jackpot,
// deserters, and the seats after a game.
#include "TLMNFixture.h"

namespace {

using SERVER::GameLogicTLMN;

// ---- A losing hand's penalty ----------------------------------------------------------------

struct PenaltyCase {
    // Picks the tariff: the same hand "7s 9s Js 2h 3s 3c 4s 4c 5s 5c" costs 23 bets in the
    // counting variant and 3 in the rank variant.
    int kind;
    const char* hand;
    // Expected cost in bets, multiplied by kBet in the test. Sums such as 15 + 26 keep the price
    // of the 2s and bombs apart from the surcharge of an unplayed hand.
    int64_t bets;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PenaltyCase. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const PenaltyCase& c, std::ostream* os) {
    *os << c.hand;
}

class TLMNPenaltyTest : public TLMNTest, public ::testing::WithParamInterface<PenaltyCase> {};

// Asks the referee directly for the penalty of chair 0, with no throw and no result in between, so
// a wrong price shows up apart from taxes and payment.
TEST_P(TLMNPenaltyTest, ALosingHandCostsItsTwosBombsAndCards) {
    const PenaltyCase& c = GetParam();
    open(c.kind, noTax);
    seatHuman(0, kChips);
    seatHuman(1, kChips);
    // With false the game stays in the deal and no turn starts, so the hand is priced exactly as
    // listed. A hand of thirteen cards therefore counts as never played.
    startWith({c.hand, "Ac"}, false);
    EXPECT_EQ(ref()->getNormalLoseMoney(0), c.bets * kBet) << c.hand;
}

// In the counting variant the 26 bets replace the price of the single cards. The second hand costs
// 5 + 10 for its 2s plus 26, which is 41, and its other eleven cards add nothing. A lone 3 of
// spades costs 13 instead of 1, but inside three consecutive pairs it is covered by the bomb's 10.
// In the first hand the red 2 is 10, the three pairs are 10 and 7s 9s Js are 3, which gives 23.
INSTANTIATE_TEST_SUITE_P(
    Hands, TLMNPenaltyTest,
    ::testing::Values(
        // Counting: 2s 5 or 10, bombs 10, every other card 1; 26 more for a hand never played.
        PenaltyCase{kGameTLMN, "7s 9s Js 2h 3s 3c 4s 4c 5s 5c", 23},
        PenaltyCase{kGameTLMN, "3s 3c 5d 6h 7s 8c 9d 10h Js Qc Kd 2s 2h", 15 + 26},
        PenaltyCase{kGameTLMN, "3s 3c 3d 3h 5d 7h 9s Jc Kd Ah 2s 2c 6c", 10 + 10 + 26},
        PenaltyCase{kGameTLMN, "3s", 13}, PenaltyCase{kGameTLMN, "2h", 10},
        PenaltyCase{kGameTLMN, "9s 10d", 2}, PenaltyCase{kGameTLMN, "2s 2c 9h", 11},
        PenaltyCase{kGameTLMN, "3s 3c 4s 4c 5s 5c", 10},
        // Rank: 2s 1 or 2, three pairs 1, four of a kind or four pairs 2, 4 for a hand never played.
        PenaltyCase{kGameTLMNRank, "7s 9s Js 2h 3s 3c 4s 4c 5s 5c", 3},
        PenaltyCase{kGameTLMNRank, "7s 7c 7d 7h 2s 9d", 3}, PenaltyCase{kGameTLMNRank, "3s", 2},
        PenaltyCase{kGameTLMNRank, "3s 3c 5d 6h 7s 8c 9d 10h Js Qc Kd 2s 2h", 7},
        PenaltyCase{kGameTLMNRank, "3s 3c 4s 4c 5s 5c 6s 6c", 2}, PenaltyCase{kGameTLMNRank, "9s 10d", 0}));

// ---- Counting variant ----------------------------------------------------------------------

class TLMNResultTest : public TLMNTest {
  protected:
    // Three humans in a four-seat counting room with the level's taxes (5 % and 2 %).
    void threeHumans(int64_t chips1 = kChips) {
        // No tax argument here, unlike the tests with noTax, so the level's own rates apply. The
        // fourth seat stays empty, and the results still carry an entry for it.
        open(kGameTLMN);
        seatHuman(0, kChips);
        seatHuman(1, chips1);
        seatHuman(2, kChips);
    }
    // Chair 0 goes out on his second card; chair 1 is left with 12 bets of cards, chair 2 with 1.
    void playShortGame() {
        // Chairs 1 and 2 throw nothing either, yet pay no 26 bets, because they hold fewer than
        // thirteen cards. Chair 1 costs 1 + 1 + 10 = 12.
        startWith({"3s 4s", "9s 10d 2h", "Kc"});
        // The two passes end the round, so 4s leads on an empty table. One second runs after the
        // last throw, which the timing checks of the callers have to count in.
        playMoves({"3s", "pass", "pass", "4s"});
    }
};

// Follows one payment through the result message, the players' money, the jackpot and the delay
// before the game ends. The starting values are read before the game, since the checks compare
// differences.
TEST_F(TLMNResultTest, TheFirstOutIsPaidEveryLosersPenaltyLessTaxes) {
    threeHumans();
    const int64_t jackpot = table()->getJackpotValue();
    const int countdown = table()->getJackpotCount();
    const int64_t start0 = money(0), start1 = money(1), start2 = money(2);
    playShortGame();
    const CommandNotifyGameResultTLMN r = lastResult();
    EXPECT_EQ(r.winner, 0);
    // 12 bets (a red 2 and two cards) and 1 bet: 13,000 less 7 %.
    ASSERT_EQ(r.moneyChanges_count, 4u);
    // The winnings are 12,000 + 1,000 = 13,000. The 5 % tax takes 650 and the 2 % jackpot share
    // 260, which leaves 12,090. The losers' entries below are the full penalties, because the
    // taxes come out of the winner's side alone.
    EXPECT_EQ(r.moneyChanges[0], 12090);
    EXPECT_EQ(r.moneyChanges[1], -12000);
    EXPECT_EQ(r.moneyChanges[2], -1000);
    EXPECT_EQ(r.moneyChanges[3], 0);
    EXPECT_EQ(money(0) - start0, 12090);
    EXPECT_EQ(start1 - money(1), 12000);
    EXPECT_EQ(start2 - money(2), 1000);
    EXPECT_EQ(r.tableMoney[1], money(1));
    EXPECT_EQ(r.tableMoney[3], 0) << "an empty seat";
    EXPECT_EQ(r.jackpotWin, 0);
    // Just the 2 % share reaches the jackpot: 13,000 * 2 / 100 = 260. The message already carries
    // the value after this game's share.
    EXPECT_EQ(r.jackpotValue, jackpot + 260);
    EXPECT_EQ(table()->getJackpotValue(), jackpot + 260);
    EXPECT_EQ(r.jackpotCountdown, countdown - 1);
    EXPECT_EQ(r.seconds, 7);
    EXPECT_EQ(ref()->lastWinner, 0);
    clearSends();
    // The result announces 7 seconds. One ran inside playMoves and five run here, so the end must
    // still be outstanding; the next tick is the seventh.
    tickRoom(5);  // the last throw's second has passed already
    EXPECT_EQ(countSends(kCmdNotifyGameEnd), 0);
    tickRoom(1);
    EXPECT_EQ(countSends(kCmdNotifyGameEnd), 1);
}

// The 13 extra bets come on top of the normal penalty of each loser: chair 1 pays 12 + 13 = 25
// bets and chair 2 pays 1 + 13 = 14.
TEST_F(TLMNResultTest, GoingOutOnTheThreeOfSpadesCostsEveryLoserThirteenBetsMore) {
    threeHumans();
    startWith({"3s", "9s 10d 2h", "Kc"});
    actAndWait(0, "3s");
    const CommandNotifyGameResultTLMN r = lastResult();
    EXPECT_EQ(r.winner, 0);
    EXPECT_EQ(r.moneyChanges[1], -(12 + 13) * kBet);
    EXPECT_EQ(r.moneyChanges[2], -(1 + 13) * kBet);
}

TEST_F(TLMNResultTest, ALoserLeftWithTheThreeOfSpadesPaysThirteenBets) {
    threeHumans();
    // Must be set before startWith, because the opener is chosen when the game starts. Otherwise
    // the 3 of spades would make chair 1 the opener and chair 0 could not go out first.
    ref()->lastWinner = 0;  // a free opening throw
    startWith({"5s", "3s", "Kc"});
    actAndWait(0, "5s");
    const CommandNotifyGameResultTLMN r = lastResult();
    // The 3 of spades costs 13 bets in place of the usual 1, not in addition to it. Chair 2 shows
    // the plain price, and going out on the 5 of spades adds nothing.
    EXPECT_EQ(r.moneyChanges[1], -13 * kBet);
    EXPECT_EQ(r.moneyChanges[2], -1 * kBet);
}

// Chair 1 has 5,000 against a penalty of 12,000. The message still reports the whole 12,000 while
// his money stops at 0, so moneyChanges is not a measure of what a poor loser really handed over.
// The winner's 12,090 is worked out from the full 13,000.
TEST_F(TLMNResultTest, ALoserWhoCannotCoverStopsAtZeroAndTheWinnerIsPaidInFull) {
    threeHumans(5000);
    playShortGame();
    const CommandNotifyGameResultTLMN r = lastResult();
    EXPECT_EQ(r.moneyChanges[1], -12000);
    EXPECT_EQ(money(1), 0);
    EXPECT_EQ(r.moneyChanges[0], 12090);
}

TEST_F(TLMNResultTest, TheJackpotPaysNineTenthsWhenItsGamesRunOut) {
    threeHumans();
    table()->addJackpot(100000);
    while (table()->getJackpotCount() > 1) table()->addJackpot(0);
    const int64_t start0 = money(0);
    playShortGame();
    const CommandNotifyGameResultTLMN r = lastResult();
    // This game's share is added before the payout is worked out: 100,260 / 10 = 10,026 stays in
    // the jackpot and 9 * 10,026 = 90,234 is won.
    const int64_t before = 100000 + 260;
    EXPECT_EQ(r.jackpotWin, 9 * (before / 10));
    EXPECT_EQ(r.jackpotValue, before / 10);
    // After a payout the countdown starts again with at least 25 games, so the check gives a lower
    // bound instead of an exact number.
    EXPECT_GE(r.jackpotCountdown, 25);
    // The jackpot is reported in jackpotWin alone and left out of moneyChanges, while the player's
    // money below grows by both amounts.
    EXPECT_EQ(r.moneyChanges[0], 12090);
    EXPECT_EQ(money(0) - start0, 12090 + r.jackpotWin);
}

// ---- Instant wins --------------------------------------------------------------------------

class TLMNInstantWinTest : public TLMNTest, public ::testing::WithParamInterface<int> {};

// Deals all 52 cards so that one hand alone wins at once, then lets the first turn come due. Chair
// 3 comes closest of the others: 8s, 10s, queens and four aces counted as two pairs make five
// pairs, one short.
TEST_P(TLMNInstantWinTest, SixPairsWinAtTheFirstTurn) {
    const bool rank = GetParam() == kGameTLMNRank;
    open(GetParam(), noTax);
    for (int c = 0; c < 4; ++c) seatHuman(c, kChips);
    // Chair 1 holds six pairs; no other hand wins at once.
    startWith({"3d 4s 4c 5d 6s 7d 8s 9d 10s Jd Qs Kd 2s", "3s 3c 5s 5c 7s 7c 9s 9c Js Jc Ks Kc 2d",
               "3h 4d 5h 6c 6d 7h 8c 9h 10c Jh Qc Kh 2c", "4h 6h 8d 8h 10d 10h Qd Qh As Ac Ad Ah 2h"},
              false);
    // A negative group type from checkU means no instant win. This guards the hand-made deal: a
    // second winning hand would leave it open who is paid.
    for (int c : {0, 2, 3})
        ASSERT_LT(TLMNRule::checkU(ref()->gameData.hands[c]).groupType, 0) << ref()->hand(c);
    clearSends();
    // The deal lasts 8 seconds and the instant win is checked when the first turn would begin, so
    // no player has to act.
    tickRoom(8);
    EXPECT_EQ(countSends(kCmdNotifyChangeTurn), 0) << "an instant win takes no turn";
    const auto u = lastAs<CommandNotifyUTLMN>(kCmdNotifyU, CommandNotifyUTLMN_fields);
    EXPECT_EQ(u.winner, 1);
    // The price is flat. Chairs 0 and 3 hold 2s, which would cost extra in a normal loss, but each
    // pays the same 13 bets, or 2 in the rank variant. Without tax the winner gets 39 or 6 bets.
    const int64_t each = (rank ? 2 : 13) * kBet;
    for (int c : {0, 2, 3}) EXPECT_EQ(u.moneyChanges[c], -each) << "chair " << c;
    EXPECT_EQ(u.moneyChanges[1], 3 * each);
    EXPECT_EQ(money(1), kChips + 3 * each);
    EXPECT_EQ(u.cards.groupType, TLMNRule::TYPE_SIX_PAIRS);
    // The message shows just the twelve cards of the six pairs; the odd 2 of diamonds is left out.
    EXPECT_EQ(u.cards.cardCount, 12);
    EXPECT_EQ(u.seconds, 7);
    EXPECT_EQ(ref()->gameData.state, GameLogicTLMN::kStateNone);
    EXPECT_EQ(ref()->lastWinner, 1);
}

INSTANTIATE_TEST_SUITE_P(Variants, TLMNInstantWinTest, ::testing::Values(kGameTLMN, kGameTLMNRank));

// ---- Rank variant --------------------------------------------------------------------------

struct RankCase {
    const char* what;
    std::vector<std::string> hands;
    std::vector<std::string> moves;  // in turn order from chair 0; each is a throw
    // The base payment and the 2s are written as separate terms: -2 - 2 is the last of four's rank
    // plus his red 2.
    std::vector<int64_t> paid;       // rank payment of each chair, in bets, in finishing order
};
void PrintTo(const RankCase& c, std::ostream* os) {
    *os << c.what;
}

class TLMNRankTest : public TLMNTest, public ::testing::WithParamInterface<RankCase> {};

// In the rank variant money moves as each player goes out, not at the result. The hands are built
// so that chair 0 finishes first, chair 1 second and so on, which lets one index stand for chair,
// rank and expected payment. A new case has to keep that order.
TEST_P(TLMNRankTest, EachPlayerIsPaidByHisRankAsHeGoesOut) {
    const RankCase& c = GetParam();
    open(kGameTLMNRank, noTax);
    for (size_t s = 0; s < c.hands.size(); ++s) seatHuman(static_cast<int>(s), kChips);
    startWith(c.hands);
    playMoves(c.moves);
    const std::vector<CommandNotifyRankTLTT> ranks = ranksSent();
    // The player left at the end is ranked too although he still holds cards, so there are as many
    // rank messages as players. The assertion also protects the indexing of paid below.
    ASSERT_EQ(ranks.size(), c.paid.size());
    for (size_t i = 0; i < ranks.size(); ++i) {
        EXPECT_EQ(ranks[i].chair, static_cast<int>(i));
        EXPECT_EQ(ranks[i].rank, static_cast<int>(i));
        EXPECT_EQ(ranks[i].money, c.paid[i] * kBet) << "chair " << i;
        EXPECT_EQ(money(static_cast<int>(i)), kChips + c.paid[i] * kBet) << "chair " << i;
    }
    EXPECT_EQ(countSends(kCmdNotifyGameResult), 0) << "the result waits three seconds";
    tickRoom(3);
    EXPECT_EQ(lastResult().winner, 0);
}

// In the case of four, 10s, Js and Qs take chairs 0 to 2 out and leave chair 3 with 7s 2h. The
// base payments are 2, 1, -1 and -2; after the red 2 has moved from last to third they are 2, 1, 1
// and -4, which add up to zero. Three players start from 3, -1, -2 and two from 1, -1.
INSTANTIATE_TEST_SUITE_P(
    Players, TLMNRankTest,
    ::testing::Values(
        // The third collects the last one's red 2 (2 bets), which the last pays on top of his rank.
        RankCase{"four",
                 {"3s 10s", "4s Js", "5s Qs", "6s 7s 2h"},
                 {"3s", "4s", "5s", "6s", "10s", "Js", "Qs"},
                 {2, 1, -1 + 2, -2 - 2}},
        RankCase{
            "three", {"3s 10s", "4s Js", "5s 6s 2h"}, {"3s", "4s", "5s", "10s", "Js"}, {3, -1 + 2, -2 - 2}},
        RankCase{"two", {"3s 10s", "4s 5s 2h"}, {"3s", "4s", "10s"}, {1 + 2, -1 - 2}}));

// Chair 0 goes out with his opening straight while both others still hold thirteen cards. That
// ends the game through the instant win message, so no rank is sent and no cards are shown. The
// price is the flat 2 bets even though the losers hold 2c and 2d.
TEST_F(TLMNTest, RankVariantFirstOutWhileEveryoneElseHoldsThirteenCardsIsAnInstantWin) {
    open(kGameTLMNRank, noTax);
    for (int c = 0; c < 3; ++c) seatHuman(c, kChips);
    startWith(
        {"3s 4s 5s", "3c 4c 5c 6c 7c 8c 9c 10c Jc Qc Kc 2c 6s", "3d 4d 5d 6d 7d 8d 9d 10d Jd Qd Kd 2d 7s"});
    ASSERT_EQ(act(0, "3s 4s 5s"), 0);
    const auto u = lastAs<CommandNotifyUTLMN>(kCmdNotifyU, CommandNotifyUTLMN_fields);
    EXPECT_EQ(u.winner, 0);
    EXPECT_EQ(u.moneyChanges[1], -2 * kBet);
    EXPECT_EQ(u.moneyChanges[2], -2 * kBet);
    EXPECT_EQ(u.cards.cardCount, 0);
    EXPECT_EQ(countSends(kCmdNotifyRankTLTT), 0);
}

TEST_F(TLMNTest, RankVariantPlayersWhoNeverPlayedPayTheFirstOutAndTheLastIsNotRanked) {
    open(kGameTLMNRank, noTax);
    for (int c = 0; c < 4; ++c) seatHuman(c, kChips);
    // Chairs 2 and 3 only pass; each hand of 13 costs its 2s and 4 bets: 7 bets.
    startWith({"3s Ks", "4c 7c", "3c 3d 5d 6h 7s 8c 9d 10h Js Qc Kd 2s 2h",
               "4s 4d 5c 6c 7d 8d 9c 10c Jc Qd Kc 2c 2d"});
    // Chairs 2 and 3 still hold thirteen cards when Ks takes chair 0 out, which counts as never
    // having played. Both leave the game at that moment and chair 1 remains alone.
    playMoves({"3s", "4c", "pass", "pass", "Ks"});
    const std::vector<CommandNotifyRankTLTT> ranks = ranksSent();
    ASSERT_EQ(ranks.size(), 3u);
    EXPECT_EQ(ranks[0].chair, 0);
    // The 2 bets are the base payment for first of four. Each unplayed hand adds 1 for a black 2,
    // 2 for a red 2 and 4 for not playing, so the winner gets 2 + 7 + 7 = 16 bets.
    EXPECT_EQ(ranks[0].money, (2 + 7 + 7) * kBet);
    for (int i : {1, 2}) {
        EXPECT_EQ(ranks[i].chair, i + 1);
        EXPECT_EQ(ranks[i].rank, kTLMNRankNeverPlayed);
        EXPECT_EQ(ranks[i].money, -7 * kBet);
    }
    EXPECT_EQ(ref()->gameData.playerStates[2], kTLMNPlayerOut);
    EXPECT_EQ(money(1), kChips) << "the one player left is not ranked";
    // The game now waits in a delay step for the result, which is why a throw from chair 1 below
    // is refused by the state and not by the turn.
    EXPECT_EQ(ref()->getDelayStep(), GameLogicTLMN::kStepRankResult);
    EXPECT_EQ(act(1, "7c", 8), kErrWrongState) << "a decided game takes no more throws";
    tickRoom(3);
    EXPECT_EQ(lastResult().winner, 0);
}

// Separates the two meanings of being last. Chair 2 is out early with the special rank, so the
// real last player, chair 3, has rank 2 and not 3, and must still be charged for the 2 left in his
// hand.
TEST_F(TLMNTest, RankVariantTheLastOneLeftPaysHisOwnPenaltyWhateverHisRank) {
    open(kGameTLMNRank, noTax);
    for (int c = 0; c < 4; ++c) seatHuman(c, kChips);
    // Chair 2 never plays and gets rank 4; chair 3 is left last with rank 2 and a red 2.
    startWith({"3s Ks", "4c 7c", "3c 3d 5c 6d 7s 8c 9d 10h Js Qc Kd 2s 4s", "5d 6h 2h"});
    playMoves({"3s", "4c", "pass", "5d", "Ks"});
    ASSERT_EQ(ref()->gameData.playerStates[2], kTLMNPlayerOut);
    // Chair 0 threw last but is out of the game, so nobody can win this round by staying in. Once
    // chairs 1 and 3 have passed, the lead goes to chair 1, the next one still playing.
    playMoves({"pass", "pass"});
    ASSERT_EQ(ref()->gameData.turnChair, 1);
    playMoves({"7c"});
    const std::vector<CommandNotifyRankTLTT> ranks = ranksSent();
    ASSERT_EQ(ranks.size(), 4u);
    // The messages come in the order chair 0, chair 2, chair 1, chair 3, so index 2 is the player
    // who finished second.
    EXPECT_EQ(ranks[2].chair, 1);
    EXPECT_EQ(ranks[2].money, (1 + 2) * kBet) << "the second collects the last one's red 2";
    EXPECT_EQ(ranks[3].chair, 3);
    EXPECT_EQ(ranks[3].rank, 2);
    // Rank 2 at a table of four has the base payment -1, and the red 2 adds -2. The player is
    // charged by his rank, not the -2 of a fourth place.
    EXPECT_EQ(ranks[3].money, (-1 - 2) * kBet) << "and the last one pays it";
}

TEST_F(TLMNTest, RankVariantTaxesEachPositiveRankAndFeedsTheJackpotOnceAtTheResult) {
    open(kGameTLMNRank);  // 5 % and 2 %
    seatHuman(0, kChips);
    seatHuman(1, kChips);
    startWith({"3s 10s", "4s 5s 2h"});
    const int64_t jackpot = table()->getJackpotValue();
    const int countdown = table()->getJackpotCount();
    actAndWait(0, "3s");
    actAndWait(1, "4s");
    actAndWait(0, "10s");
    const std::vector<CommandNotifyRankTLTT> ranks = ranksSent();
    ASSERT_EQ(ranks.size(), 2u);
    // Chair 0 wins 1 bet for his rank and 2 for the red 2 left with chair 1: 3,000 less 210 is
    // 2,790. The jackpot share of 60 is held back until the result.
    EXPECT_EQ(ranks[0].money, 2790) << "3 bets less 7 %";
    EXPECT_EQ(ranks[1].money, -3000) << "a loss is not taxed";
    EXPECT_EQ(table()->getJackpotValue(), jackpot) << "the shares wait for the result";
    tickRoom(3);
    EXPECT_EQ(table()->getJackpotValue(), jackpot + 60);
    EXPECT_EQ(table()->getJackpotCount(), countdown - 1);
    // In this variant the result carries what deserters paid. The rank money was already sent and
    // booked, so repeating it here would count it twice.
    EXPECT_EQ(lastResult().moneyChanges[0], 0) << "nobody deserted";
}

// A win of 2,000 at the level's 5 % + 2 % keeps 1,860 and feeds the jackpot 40, as every
// other game pays it (a double would make it 1,859).
struct TwoThousandCase {
    const char* what;
    int kind;
    std::vector<std::string> hands;
    std::vector<std::string> moves;
};
void PrintTo(const TwoThousandCase& c, std::ostream* os) {
    *os << c.what;
}

class TLMNTaxTest : public TLMNTest, public ::testing::WithParamInterface<TwoThousandCase> {};

// Runs the same win of 2,000 through both ways of paying. In the counting game it is 9s and 10d at
// a bet each; in the rank game it is 1 bet for the rank and 1 for the black 2.
TEST_P(TLMNTaxTest, TwoThousandWonAtSevenPercentPayOneThousandEightHundredSixty) {
    const TwoThousandCase& c = GetParam();
    open(c.kind);  // 5 % and 2 %
    seatHuman(0, kChips);
    seatHuman(1, kChips);
    const int64_t jackpot = table()->getJackpotValue();
    startWith(c.hands);
    playMoves(c.moves);
    // The rank variant pays at the rank message and sends its result three seconds later, so that
    // wait has to pass before the common checks. The counting variant has its result at once.
    if (c.kind == kGameTLMNRank) {
        ASSERT_FALSE(ranksSent().empty());
        EXPECT_EQ(ranksSent()[0].money, 1860);
        tickRoom(3);
    } else {
        EXPECT_EQ(lastResult().moneyChanges[0], 1860);
    }
    EXPECT_EQ(lastResult().winner, 0);
    EXPECT_EQ(money(0), kChips + 1860);
    EXPECT_EQ(table()->getJackpotValue(), jackpot + 40);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, TLMNTaxTest,
    ::testing::Values(
        // Chair 1 is left with two cards, a bet each.
        TwoThousandCase{"by cards left", kGameTLMN, {"3s 4s", "9s 10d"}, {"3s", "pass", "4s"}},
        // The first of two ranks collects a bet and the last one's black 2.
        TwoThousandCase{"by rank", kGameTLMNRank, {"3s 10s", "4s 5s 2s"}, {"3s", "4s", "10s"}}));

// This instant win does not need the others to hold thirteen cards. Unlike the one with six pairs
// it also charges the 2s: chair 1 pays 2 + 2 bets, chair 2 just the 2.
TEST_F(TLMNTest, RankVariantGoingOutFirstOnTheThreeOfSpadesIsAnInstantWinWithPenalties) {
    open(kGameTLMNRank, noTax);
    for (int c = 0; c < 3; ++c) seatHuman(c, kChips);
    // Chair 0 opens on his last card, the 3 of spades; the others have already lost cards.
    startWith({"3s", "4s 2h", "5s"});
    ASSERT_EQ(act(0, "3s"), 0);
    const auto u = lastAs<CommandNotifyUTLMN>(kCmdNotifyU, CommandNotifyUTLMN_fields);
    EXPECT_EQ(u.winner, 0);
    EXPECT_EQ(u.moneyChanges[1], -(2 + 2) * kBet) << "2 bets and a red 2";
    EXPECT_EQ(u.moneyChanges[2], -2 * kBet);
}

class TLMNNoWinnerTest : public TLMNTest, public ::testing::WithParamInterface<int> {};

TEST_P(TLMNNoWinnerTest, AResultWithoutAWinnerEndsTheGameWithoutPaying) {
    open(GetParam(), noTax);
    seatHuman(0, kChips);
    seatHuman(1, kChips);
    startWith({"3s 4s", "5s 6s"});
    // Called directly with -1 as the winner. The game must then end in the same call, without the
    // seven seconds that follow a normal result, and no chips may move.
    ref()->processGameResult(-1);
    EXPECT_EQ(countSends(kCmdNotifyGameResult), 0);
    EXPECT_EQ(countSends(kCmdNotifyGameEnd), 1);
    EXPECT_EQ(money(0), kChips);
    EXPECT_EQ(money(1), kChips);
}

INSTANTIATE_TEST_SUITE_P(Variants, TLMNNoWinnerTest, ::testing::Values(kGameTLMN, kGameTLMNRank));

// ---- Departures ----------------------------------------------------------------------------

TEST_F(TLMNTest, ADeserterBeforeHisFirstActionPaysFourBetsAndTheOtherWins) {
    open(kGameTLMNSolo, noTax);
    seatHuman(0, kChips);
    CUserInfo* deserter = seatHuman(1, kChips);
    startWith({"3s 4s", "5s 6s"}, false);
    // He leaves during the deal, before any turn. One player remains, so the result comes at once
    // without a tick. The price is a flat 4 bets, where his two cards would have cost 2.
    disconnect(deserter);
    const CommandNotifyGameResultTLMN r = lastResult();
    EXPECT_EQ(r.winner, 0);
    EXPECT_EQ(r.moneyChanges[1], -4 * kBet);
    EXPECT_EQ(r.moneyChanges[0], 4 * kBet);
    EXPECT_EQ(money(0), kChips + 4 * kBet);
    // His chips return from the table to his account when he goes, so the charge shows as kChips
    // less 4 bets there. A second charge at the result would lower it further.
    EXPECT_EQ(deserter->money, kChips - 4 * kBet) << "charged once, the rest back in his wallet";
}

// A deserter is charged when he leaves, but the winner is not yet known then. The amount is kept
// until the result, while the ranks are still paid as usual on the way.
TEST_F(TLMNTest, ARankDeserterAfterHisFirstActionPaysHisHandAndTheWinnerCollectsIt) {
    open(kGameTLMNRank, noTax);
    seatHuman(0, kChips);
    CUserInfo* deserter = seatHuman(1, kChips);
    seatHuman(2, kChips);
    startWith({"3s 10s", "4s 2h 9d", "5s 6s"});
    actAndWait(0, "3s");
    actAndWait(1, "4s");
    disconnect(deserter);
    EXPECT_EQ(deserter->money, kChips - 2 * kBet) << "a red 2 in the rank variant";
    EXPECT_EQ(ref()->gameData.playerStates[1], kTLMNPlayerOut);
    actAndWait(2, "5s");
    actAndWait(0, "10s");
    tickRoom(3);
    const CommandNotifyGameResultTLMN r = lastResult();
    EXPECT_EQ(r.winner, 0);
    // These 2 bets are the deserter's red 2 alone; chair 0's rank payment went out in its own
    // message. The deserter's entry is 0 because he paid when he left.
    EXPECT_EQ(r.moneyChanges[0], 2 * kBet);
    EXPECT_EQ(r.moneyChanges[1], 0);
}

// Chair 1 already paid 1 bet for his rank and 2 for his red 2. Leaving in the three seconds before
// the result must not count as desertion, so the sum stays at 3 bets and the winner collects
// nothing more.
TEST_F(TLMNTest, ALastPlayerRankedAndPaidIsNotChargedAgainWhenHeLeavesBeforeTheResult) {
    open(kGameTLMNRank, noTax);
    seatHuman(0, kChips);
    CUserInfo* last = seatHuman(1, kChips);
    startWith({"3s 10s", "4s 5s 2h"});
    actAndWait(0, "3s");
    actAndWait(1, "4s");
    actAndWait(0, "10s");
    ASSERT_EQ(ranksSent().size(), 2u);
    EXPECT_EQ(ref()->canUserLeftRoom(1), 1) << "his result is settled";
    disconnect(last);
    EXPECT_EQ(last->money, kChips - 3 * kBet);
    tickRoom(3);
    EXPECT_EQ(countSends(kCmdNotifyGameResult), 1);
    EXPECT_EQ(lastResult().moneyChanges[0], 0);
    EXPECT_EQ(money(0), kChips + 3 * kBet);
}

// A winner who leaves the room lets the lowest card open the next game; one who only
// disconnected still opens it.
class TLMNWinnerGoneTest : public TLMNTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TLMNWinnerGoneTest, TheLastWinnerIsForgottenOnlyWhenHeLeaves) {
    const bool leaves = GetParam();
    open(kGameTLMN, noTax);
    CUserInfo* winner = seatHuman(0, kChips);
    seatHuman(1, kChips);
    seatHuman(2, kChips);
    startWith({"3s", "4s", "5s"});
    actAndWait(0, "3s");
    ASSERT_EQ(ref()->lastWinner, 0);
    // Together with the second in actAndWait this makes the seven seconds after the result, so the
    // game has ended before the winner goes.
    tickRoom(6);
    if (leaves) {
        leave(winner);
    } else {
        disconnect(winner);
    }
    EXPECT_EQ(ref()->lastWinner, leaves ? -1 : 0);
}

INSTANTIATE_TEST_SUITE_P(LeaveOrDisconnect, TLMNWinnerGoneTest, ::testing::Bool());

// ---- After the game ------------------------------------------------------------------------

TEST_F(TLMNTest, PlayersBelowTheMinimumBuyInLeaveTheTableAfterTheGame) {
    open(kGameTLMN, noTax);
    seatHuman(0, kChips);
    seatBot(1, 10500);
    CUserInfo* poor = seatHuman(2, 10500);
    keepBots = false;
    // Going out on the 3 of spades costs each loser 2 cards plus 13 bets. That is 15,000 against
    // 10,500 chips, so both fall to zero and below the minimum buy-in.
    startWith({"3s", "4s 9d", "5s 9c"});
    ASSERT_EQ(act(0, "3s"), 0);  // out on the 3 of spades
    ASSERT_LT(money(1), table()->getMinBuyIn());
    ASSERT_LT(money(2), table()->getMinBuyIn());
    clearSends();
    tickRoom(7);
    EXPECT_EQ(table()->getUserByChair(1)->status, kSeatEmpty) << "the bot left";
    EXPECT_TRUE(table()->isViewer(poor)) << "the human became a viewer";
    bool standUpSent = false;
    // The bot's departure can send the same kind of message, so looking at the last one alone
    // could miss chair 2. The loop accepts it anywhere among them.
    for (const auto& m :
         allAs<CommandNotifyUserLeftRoom>(kCmdNotifyUserLeftRoom, CommandNotifyUserLeftRoom_fields))
        standUpSent = standUpSent || m.chair == 2;
    EXPECT_TRUE(standUpSent);
}

TEST_F(TLMNTest, TwoPeopleAtTheTableKeepBotsAwayAndSendTheOthersHome) {
    open(kGameTLMN, noTax);
    seatHuman(0, kChips);
    seatHuman(1, kChips);
    CUserInfo* bot = seatBot(2, kChips);
    keepBots = false;
    table()->setAllowBots(true);
    startWith({"3s", "4s", "5s"});
    actAndWait(0, "3s");
    tickRoom(5);
    // Set one second before the game ends, so a small value afterwards can only come from the
    // clean-up at the end and not from an earlier step.
    bot->roundsBeforeQuit = 100;
    tickRoom(1);
    EXPECT_FALSE(table()->getAllowBots());
    EXPECT_LT(bot->roundsBeforeQuit, 3);
}

}  // namespace
