// Tiến lên bots: the measures of a hand against the other players', the
// answer to the table, the risk check on a single 2, the lead, and the whole
// move with its regrouping and its fallback to a pass.
#include "TLMNFixture.h"

namespace {

using SERVER::GameLogicTLMN;

class TLMNBotTest : public TLMNTest {
  protected:
    // Chair 0 is the bot asked; chair 1 its only opponent. Both are seated as people so that
    // nothing moves by itself; the bots' choices do not look at who sits.
    void deal(const std::string& bot, const std::string& opponent, int kind = kGameTLMNSolo) {
        open(kind, noTax);
        seatHuman(0, kChips);
        seatHuman(1, kChips);
        startWith({bot, opponent}, false);
    }
    std::string follow(const std::string& tableCards) {
        ref()->setTable(tableCards, 1);
        return text(ref()->getFinalGreaterAutoGroup(0, ref()->gameData.lastGroup));
    }
    std::string lead() { return text(ref()->getFinalStartTurnAutoGroup(0, -1)); }
    static std::string text(const _CardGroup& g) {
        _CardGroup sorted = g;
        TLMNRule::sortGroup(&sorted, -1);
        return g.groupType < 0 ? "pass" : cardtext::tienlenText(sorted);
    }
};

// ---- Following ----------------------------------------------------------------------------

struct FollowCase {
    const char* what;
    const char* bot;
    const char* opponent;
    const char* table;
    const char* answer;  // "pass" for a pass
};
void PrintTo(const FollowCase& c, std::ostream* os) {
    *os << c.what;
}

class TLMNFollowTest : public TLMNBotTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(TLMNFollowTest, TheBotAnswersTheTable) {
    const FollowCase& c = GetParam();
    deal(c.bot, c.opponent);
    EXPECT_EQ(follow(c.table), c.answer) << c.what << ": holding " << c.bot << " on " << c.table;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, TLMNFollowTest,
    ::testing::Values(
        FollowCase{"an opponent on his last card: the highest card", "10c Ah", "3s", "9d", "Ah"},
        FollowCase{"an opponent on his last card: a 2 goes out as a single 2", "10c 2h 5s", "3s", "9d", "2h"},
        FollowCase{"an opponent on his last card: nothing lower is tried", "5s 8c", "3s", "9d", "pass"},
        FollowCase{"the lowest loose card that beats the table", "4s 6c 9d", "3s 5c 8h Jh Kc Qs", "7h", "9d"},
        FollowCase{"a bomb, not a higher 2, on a single 2", "2h 8s 8c 8d 8h 3c", "3s 5c 9h Jh Kc Qs", "2s",
                   "8s 8c 8d 8h"},
        FollowCase{"a straight of five is not cut to three while nobody is close", "5s 6c 7d 8h 9s",
                   "3s 5c 10h Jh Kc Qs 2d", "3c 4d 5h", "pass"},
        FollowCase{"a straight of five is cut to four", "5s 6c 7d 8h 9s", "3s 5c 10h Jh Kc Qs 2d",
                   "3c 4d 5h 6s", "5s 6c 7d 8h"},
        FollowCase{"nothing goes on five consecutive pairs", "2s 2h 9s 9c 9d 9h", "Jh",
                   "3s 3c 4s 4c 5s 5c 6s 6c 7s 7c", "pass"},
        FollowCase{"a pair split from a high triple", "Qs Qc Qd 4h", "3s 6c 8h 10d Ks Ac", "9s 9c",
                   "Qc Qd"}));

TEST_F(TLMNBotTest, UnitScoresCountWhatEachUnitBeatsAndWhatBeatsIt) {
    // Bot: loose 9s, a single 2h, a triple of queens, a pair of jacks.
    // Opponent: loose 10h, a single 2s, pairs of kings and fives.
    deal("9s 2h Qs Qc Qd Jc Jd", "10h 5s 5c Kc Kd 2s");
    const TLMNRule::SAutoTLMNData& d = ref()->autoData[0];
    ASSERT_EQ(d.looseCount, 1);
    ASSERT_EQ(d.groups.size(), 3u);
    ASSERT_EQ(d.groups[0].groupType, TLMNRule::TYPE_SINGLE_TWO);
    ASSERT_EQ(d.groups[1].groupType, TLMNRule::TYPE_TRIPLE);
    ASSERT_EQ(d.groups[2].groupType, TLMNRule::TYPE_PAIR);
    int wins[13], losses[13];
    ref()->getAutoDataScore(0, wins, losses);
    // 9s loses to 10h, the kings and the 2; the 2h beats the 2s (2) and the loose 10h (1);
    // the queens beat the pair of fives (1, a triple on a pair); the jacks beat the fives (2)
    // and lose to the kings.
    const int expectWins[4] = {0, 3, 1, 2};
    const int expectLosses[4] = {3, 0, 0, 1};
    for (int u = 0; u < 4; ++u) {
        EXPECT_EQ(wins[u], expectWins[u]) << "unit " << u;
        EXPECT_EQ(losses[u], expectLosses[u]) << "unit " << u;
    }
    for (int u = 4; u < 13; ++u) EXPECT_EQ(wins[u] + losses[u], 0);
    EXPECT_EQ(ref()->countAutoDataCards(0), 7);
}

// The opponent holds three consecutive pairs and the bot no bomb: its 2 may be chopped.
struct RiskCase {
    const char* bot;
    const char* table;
    int lowest, highest;  // how often in 1000 the 2 is spent
};
void PrintTo(const RiskCase& c, std::ostream* os) {
    *os << c.bot << " on " << c.table;
}

class TLMNRiskTest : public TLMNBotTest, public ::testing::WithParamInterface<RiskCase> {};

TEST_P(TLMNRiskTest, ASingleTwoFacingABombIsSpentOnlySomeOfTheTime) {
    const RiskCase& c = GetParam();
    deal(c.bot, "9s 9c 10s 10c Js Jc Kd");
    reseed(11, 11);
    int spent = 0;
    for (int i = 0; i < 1000; ++i) spent += follow(c.table) == "2h" ? 1 : 0;
    EXPECT_GE(spent, c.lowest);
    EXPECT_LE(spent, c.highest);
}

INSTANTIATE_TEST_SUITE_P(Draws, TLMNRiskTest,
                         ::testing::Values(RiskCase{"2h 3c 4d 5h 6s", "7c", 550,
                                                    670},  // 61 in 100 on a single
                                           RiskCase{"2h 3c 4d 5h 6s", "2s", 250, 370},  // 31 in 100 on a 2
                                           RiskCase{"2h 3c", "7c", 1000, 1000}));       // two cards: always

// ---- Leading -----------------------------------------------------------------------------

struct LeadCase {
    const char* what;
    const char* bot;
    const char* opponent;
    const char* lead;
};
void PrintTo(const LeadCase& c, std::ostream* os) {
    *os << c.what;
}

class TLMNLeadTest : public TLMNBotTest, public ::testing::WithParamInterface<LeadCase> {};

TEST_P(TLMNLeadTest, TheBotLeads) {
    const LeadCase& c = GetParam();
    deal(c.bot, c.opponent);
    EXPECT_EQ(lead(), c.lead) << c.what << ": holding " << c.bot << " against " << c.opponent;
}

INSTANTIATE_TEST_SUITE_P(
    Leads, TLMNLeadTest,
    ::testing::Values(
        LeadCase{"two single 2s go out as a pair of 2s", "2c 2h 9s 9c", "3s 5d 7h Jc Kd", "2c 2h"},
        LeadCase{"three single 2s go out as a triple", "2c 2d 2h 9s 9c", "3s 5d 7h Jc Kd", "2c 2d 2h"},
        LeadCase{"the one unit left", "7s 7c", "3s 3c 3d 3h 4s 4c 4d 4h", "7s 7c"},
        LeadCase{"two units against an opponent on his last card: the combination", "5s 5c Kd", "Ah",
                 "5s 5c"},
        LeadCase{"a low straight first", "3c 4d 5h 9s Kd", "6s 8c 10d Qh As", "3c 4d 5h"}));

TEST_F(TLMNBotTest, TheOpeningLeadIsTheCombinationHoldingTheRequiredCard) {
    deal("3s 4c 5d 9h Kc", "6s 8c 10d Qh As");
    EXPECT_EQ(text(ref()->getFinalStartTurnAutoGroup(0, 0)), "3s 4c 5d");
}

TEST_F(TLMNBotTest, WithNobodyElsePlayingTheBotLeadsItsLowestLooseCard) {
    deal("3c 5d 7h 9s Jc", "4s");
    ref()->gameData.playerStates[1] = 0;
    EXPECT_EQ(lead(), "3c");
}

class TLMNBombLeadTest : public TLMNBotTest, public ::testing::WithParamInterface<int> {};

TEST_P(TLMNBombLeadTest, OnlyTheCountingLeadOpensWithABombOnceNoTwoIsOutstanding) {
    deal("3s 3c 4s 4c 5s 5c 9d Kh", "6d 8h 10c Qs As 7c", GetParam());
    ref()->twosOutstanding = false;
    EXPECT_EQ(lead(), GetParam() == kGameTLMNRank ? "9d" : "3s 3c 4s 4c 5s 5c");
}

INSTANTIATE_TEST_SUITE_P(Variants, TLMNBombLeadTest, ::testing::Values(kGameTLMNSolo, kGameTLMNRank));

// The bots' leads keep track of whether a 2 may still come: a person passing on a single
// says he has none, and four thrown 2s are all of them.
TEST_F(TLMNBotTest, TwosAreNoLongerOutstandingOnceAPersonPassesOnASingleOrAllFourAreOut) {
    open(kGameTLMNSolo, noTax);
    seatHuman(0, kChips);
    seatBot(1, kChips);
    startWith({"3s 9s", "2s 2c 2d 2h 5c 6c"}, false);
    ASSERT_TRUE(ref()->botPlaying);
    ref()->giveTurn(0);
    ref()->setTable("5d", 1);
    ASSERT_EQ(pass(0), 0);
    EXPECT_FALSE(ref()->twosOutstanding);

    ref()->twosOutstanding = true;
    ref()->setTable("", 0);
    ref()->giveTurn(1);
    ASSERT_EQ(act(1, "2s 2c 2d 2h"), 0);
    EXPECT_FALSE(ref()->twosOutstanding);
    EXPECT_EQ(ref()->autoData[1].looseCount, 2) << "the thrower's partition follows his hand";
}

// ---- The whole move ------------------------------------------------------------------------

TEST_F(TLMNBotTest, ABotThatCannotFollowAPairRegroupsWhenSomeoneIsClose) {
    // With the bombs allowed the fives sit in a straight 4-5-6-7; with pairs first they pair.
    // The opponent needs four moves.
    deal("4s 5s 5c 6s 7s", "3h 8h Jh Ah");
    ref()->setTable("4c 4d", 1);
    ref()->giveTurn(0);
    EXPECT_EQ(ref()->autoThrowCard(0, -1), 1);
    const CommandNotifyThrowCardTLMN t = lastThrow();
    EXPECT_EQ(text(TLMNRule::getGroupType(
                  CardUtils::makeGroup(std::vector<int>(t.cards, t.cards + t.cards_count)))),
              "5s 5c");
}

TEST_F(TLMNBotTest, ABotThatCannotFollowAPairPassesWhileNobodyIsClose) {
    deal("4s 5s 5c 6s 7s", "3h 8h 9c Jh Ah");
    ref()->setTable("4c 4d", 1);
    ref()->giveTurn(0);
    EXPECT_EQ(ref()->autoThrowCard(0, -1), 1) << "the pass was its choice";
    EXPECT_LT(lastThrow().type, 0);
}

TEST_F(TLMNBotTest, AMoveTheRefereeRefusesBecomesAPass) {
    // The pair 8c 8d made from the straight's top and the loose 8 ranks below the 8s 8h.
    deal("6c 7c 8c 8d", "3h 5d 9c Jh Ah Kd");
    ref()->setTable("8s 8h", 1);
    ref()->giveTurn(0);
    clearSends();
    EXPECT_EQ(ref()->autoThrowCard(0, -1), 0);
    ASSERT_EQ(countSends(kCmdNotifyThrowCard), 1);
    EXPECT_LT(lastThrow().type, 0);
    EXPECT_EQ(lastThrow().chair, 0);
    EXPECT_FALSE(ref()->gameData.canTurn[0]);
    EXPECT_EQ(ref()->hand(0), "6c 7c 8c 8d");
}

TEST_F(TLMNBotTest, ABotWithoutCardsDoesNothing) {
    deal("", "3s 4s");
    ref()->gameData.hands[0] = CardUtils::emptyGroup();
    ref()->giveTurn(0);
    clearSends();
    EXPECT_EQ(ref()->autoThrowCard(0, -1), 0);
    EXPECT_EQ(countSends(kCmdNotifyThrowCard), 0);
}

}  // namespace
