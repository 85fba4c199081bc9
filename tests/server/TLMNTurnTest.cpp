// Tiến lên referee: the deal, who opens, turns and rounds, time-outs, idle
// players, and every refusal of a throw or a pass.
#include <set>

#include "CGameConfig.h"
#include "TLMNFixture.h"

namespace {

using SERVER::GameLogicTLMN;

class TLMNTurnTest : public TLMNTest {
  protected:
    // Four players, nobody a bot, in a room of this kind.
    void fourHumans(int kind = kGameTLMN) {
        // Without tax the amounts stay whole bets, and the tests here can look at turns and state
        // alone.
        open(kind, noTax);
        for (int c = 0; c < 4; ++c) seatHuman(c, kChips);
    }
    int idleCount(int chair) const { return table()->getUserByChair(chair)->getIdleCount(); }
    // The parts of the game state a refused action must leave alone.
    std::string snapshot() const {
        // hasActed is left out on purpose: a refused attempt does set it, so including it would
        // make an unchanged game look changed. Add new fields here if a refusal must not touch
        // them.
        const TLMNData& d = ref()->gameData;
        std::string s = cardtext::tienlenText(d.lastGroup) + "|" + std::to_string(d.lastThrower) + "|" +
                        std::to_string(d.turnChair) + "|" + std::to_string(ref()->chopStake);
        for (int c = 0; c < ref()->numSeats; ++c) s += "|" + ref()->hand(c) + (d.canTurn[c] ? "+" : "-");
        return s;
    }
};

// Checks the dealt state as the clients receive it, then the delay up to the first turn. The set
// drops duplicates, so 52 entries from four hands of 13 prove that no card was dealt twice.
TEST_F(TLMNTurnTest, TheDealGivesThirteenDistinctCardsAndTheLowestCardOpens) {
    fourHumans();
    startGameNow();
    const auto start =
        lastAs<CommandNotifyStartGameTLMN>(kCmdNotifyStartGame, CommandNotifyStartGameTLMN_fields);
    EXPECT_EQ(start.seconds, 8);
    EXPECT_EQ(start.data.state, GameLogicTLMN::kStateDealt);
    EXPECT_EQ(start.data.turnChair, -1);
    EXPECT_EQ(start.data.bet, kBet);
    ASSERT_EQ(start.data.hands_count, 4u);
    std::set<int> cards;
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(start.data.hands[c].cardCount, 13) << "chair " << c;
        EXPECT_FALSE(start.data.hands[c].has_groupType);
        EXPECT_EQ(start.data.playerStates[c], kTLMNPlayerIn);
        EXPECT_TRUE(start.data.canTurn[c]);
        for (int i = 0; i < start.data.hands[c].cardCount; ++i) cards.insert(start.data.hands[c].cards[i]);
    }
    EXPECT_EQ(cards.size(), 52u);
    // With every card dealt, the 3 of spades opens the room's first game.
    EXPECT_EQ(start.data.firstCard, 0);
    // Has to be an assertion, because firstChair is used as an index on the next line. That line
    // then proves that the chosen opener really holds card 0, the 3 of spades.
    ASSERT_GE(start.data.firstChair, 0);
    EXPECT_GE(CardUtils::getCardIndex(start.data.hands[start.data.firstChair], 0), 0);
    EXPECT_EQ(start.data.lastGroup.groupType, -1);
    EXPECT_EQ(start.data.lastGroup.cardCount, 0);

    tickRoom(7);
    EXPECT_EQ(countSends(kCmdNotifyChangeTurn), 0) << "the first turn comes 8 seconds after the deal";
    tickRoom(1);
    const auto turn =
        lastAs<CommandNotifyChangeTurnTLMN>(kCmdNotifyChangeTurn, CommandNotifyChangeTurnTLMN_fields);
    EXPECT_EQ(turn.chair, start.data.firstChair);
    EXPECT_EQ(turn.seconds, 17);
}

// While firstCard is set, the opening throw must contain it: 4s alone is refused, the straight 3s
// 4s 5c is taken. An accepted opening clears both firstCard and firstChair, so later throws are
// free of the rule.
TEST_F(TLMNTurnTest, TheOpeningThrowMustHoldTheLowestCard) {
    fourHumans();
    startWith({"3s 4s 5c 9d", "4c 6c 7c 8d", "5s 6d 10s Jd", "7s 9s Qd Kd"});
    ASSERT_EQ(ref()->gameData.turnChair, 0);
    EXPECT_EQ(act(0, "4s"), kErrIllegalMove);
    EXPECT_EQ(ref()->hand(0), "3s 4s 5c 9d");
    EXPECT_TRUE(ref()->hasActed[0]) << "a refused attempt still counts as an action";
    // Nobody throws four consecutive pairs before the opening throw either.
    EXPECT_EQ(act(1, "4c 6c 7c 8d", 8), kErrNotYourTurn);
    EXPECT_EQ(act(0, "3s 4s 5c"), 0);
    EXPECT_EQ(ref()->gameData.lastGroup.groupType, TLMNRule::TYPE_STRAIGHT);
    EXPECT_EQ(ref()->gameData.firstCard, -1);
    EXPECT_EQ(ref()->gameData.firstChair, -1);
}

TEST_F(TLMNTurnTest, AnOpenerWhoLetsTheTurnRunOutThrowsTheThreeOfSpadesAlone) {
    fourHumans();
    // The 3 of spades stands second in the hand, so throwing simply the first card would give 4s
    // and fail the check.
    startWith({"4s 3s 9d", "4c 6c 7c", "5s 6d 10s", "7s 9s Qd"});
    clearSends();
    tickRoom(16);
    EXPECT_EQ(countSends(kCmdNotifyThrowCard), 0);
    tickRoom(1);
    const CommandNotifyThrowCardTLMN opening = lastThrow();
    EXPECT_EQ(opening.chair, 0);
    ASSERT_EQ(opening.cards_count, 1u);
    EXPECT_EQ(opening.cards[0], 0);
    EXPECT_EQ(idleCount(0), 0) << "the forced opening is not counted as idle";
    // The next human's time runs out on a table: he passes and is counted idle.
    tickRoom(1 + 17);
    EXPECT_EQ(lastThrow().chair, 1);
    EXPECT_LT(lastThrow().type, 0);
    EXPECT_EQ(idleCount(1), 1);
}

// On an empty table there is no passing, so running out of time leads a card instead. In contrast
// to the forced opening with the 3 of spades, this one does count as idle.
TEST_F(TLMNTurnTest, ATimedOutHumanLeadsTheFirstCardOfHisHandOnAnEmptyTable) {
    fourHumans();
    startWith({"9d 3s", "4c 6c", "5s 6d", "7s 9s"});
    actAndWait(0, "3s");
    // Three passes leave chair 0 as the last one able to act, which empties the table and gives
    // him the lead again.
    for (int c = 1; c <= 3; ++c) passAndWait(c);
    ASSERT_EQ(ref()->gameData.turnChair, 0);
    ASSERT_LT(ref()->gameData.lastGroup.groupType, 0) << "the round should have been reset";
    clearSends();
    tickRoom(17);
    ASSERT_EQ(lastThrow().cards_count, 1u);
    EXPECT_EQ(cardtext::tienlenText(CardUtils::makeGroup({lastThrow().cards[0]})), "9d");
    EXPECT_EQ(idleCount(0), 1);
}

TEST_F(TLMNTurnTest, TheWinnerOfTheLastGameOpensTheNextWithAFreeThrow) {
    fourHumans();
    // Set before the start, since the deal decides the opener. With a remembered winner firstCard
    // stays -1, so the rule of the lowest card is off.
    ref()->lastWinner = 2;
    startGameNow();
    const auto start =
        lastAs<CommandNotifyStartGameTLMN>(kCmdNotifyStartGame, CommandNotifyStartGameTLMN_fields);
    EXPECT_EQ(start.data.firstChair, 2);
    EXPECT_EQ(start.data.firstCard, -1);
    // Replaces the random hands after the deal. Chair 0 gets the 3 of spades, so the throw of
    // chair 2 proves that its place no longer matters.
    ref()->setHands({"3s 4s", "5s 6s", "7c 8c", "9c 10c"});
    tickRoom(8);
    EXPECT_EQ(ref()->gameData.turnChair, 2);
    EXPECT_EQ(act(2, "8c"), 0) << "a free throw needs no 3 of spades";
    EXPECT_EQ(ref()->gameData.firstChair, 2) << "a game opened by its winner keeps its first chair";
}

// Both variants reset the round once only the last thrower may still act.
class TLMNRoundTest : public TLMNTest, public ::testing::WithParamInterface<int> {};

// After one pass chair 2 can still act, so the round goes on. The second pass reports newRound at
// once, but the table is cleared and all chairs may act again when the next turn starts a second
// later.
TEST_P(TLMNRoundTest, ARoundEndsWhenTheOthersHavePassed) {
    open(GetParam(), noTax);
    for (int c = 0; c < 3; ++c) seatHuman(c, kChips);
    startWith({"3s 8s Ks", "4c 9c Kc", "5d 10d Kd"});
    actAndWait(0, "3s");
    EXPECT_EQ(pass(1), 0);
    EXPECT_FALSE(lastThrow().newRound);
    tickRoom(1);
    EXPECT_EQ(ref()->gameData.turnChair, 2);
    EXPECT_EQ(pass(2), 0);
    EXPECT_TRUE(lastThrow().newRound) << "only the last thrower may still act";
    tickRoom(1);
    EXPECT_EQ(ref()->gameData.turnChair, 0);
    EXPECT_LT(ref()->gameData.lastGroup.groupType, 0);
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(ref()->gameData.canTurn[c]) << "chair " << c;
}

INSTANTIATE_TEST_SUITE_P(Variants, TLMNRoundTest, ::testing::Values(kGameTLMN, kGameTLMNRank));

TEST_F(TLMNTurnTest, RefusedActionsLeaveTheGameAsItWas) {
    fourHumans();
    startWith({"3s 10s Js Jh Qc", "4c 4d 5c 5d 6c 6d 7c 7d Ac", "5s 6s", "7s 8s"});
    actAndWait(0, "3s");
    // The ace of clubs leaves chair 1 with exactly four consecutive pairs and puts a single on the
    // table that neither card of chair 2 can beat.
    actAndWait(1, "Ac");
    // Chair 2 holds the turn over the ace of clubs.
    struct Case {
        const char* what;
        int chair;
        const char* cards;
        // 8 states four consecutive pairs, the one throw that is considered out of turn. If the
        // cards do not match the claim, the answer is the same as for an ordinary throw out of
        // turn; if they do, the throw is judged against the table.
        int type;
        int code;
    };
    const Case cases[] = {
        {"a card the player does not hold", 2, "2h", 0, kErrIllegalMove},
        {"a lower single", 2, "6s", 0, kErrIllegalMove},
        {"no combination", 2, "5s 6s", 0, kErrIllegalMove},
        {"a card listed twice", 2, "5s 5s", 0, kErrIllegalMove},
        {"an empty throw", 2, "", 0, kErrIllegalMove},
        {"out of turn", 3, "8s", 0, kErrNotYourTurn},
        {"out of turn, stated as four pairs but not four pairs", 0, "Js Jh", 8, kErrNotYourTurn},
        {"four pairs out of turn on a single ace", 1, "4c 4d 5c 5d 6c 6d 7c 7d", 8, kErrIllegalMove},
    };
    // All cases share one running game. That works only because each refusal leaves the state
    // alone, so a case that changed something would also spoil the ones after it.
    for (const Case& c : cases) {
        const std::string before = snapshot();
        EXPECT_EQ(act(c.chair, c.cards, c.type), c.code) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
    }
    // The earlier refusals do not use up the turn, so this pass is accepted. No tick follows, the
    // turn is still with chair 2, and his next attempts are refused as a second action.
    EXPECT_EQ(pass(2), 0);
    EXPECT_EQ(pass(2), kErrAlreadyActed) << "a second action in the same turn";
    EXPECT_EQ(act(2, "5s"), kErrAlreadyActed);
}

TEST_F(TLMNTurnTest, NoActionBeforeTheFirstTurnAndNoPassOnAnEmptyTable) {
    fourHumans();
    startWith({"3s 4s", "5s 6s", "7s 8s", "9s 10s"}, false);
    // Stopped during the deal, so even the right card from the right chair is refused by the
    // state. After 8 seconds the turn exists, but with nothing on the table the opener has to
    // throw.
    EXPECT_EQ(act(0, "3s"), kErrWrongState) << "the deal is not yet a turn";
    tickRoom(8);
    EXPECT_EQ(pass(0), kErrIllegalMove);
    EXPECT_TRUE(ref()->gameData.canTurn[0]);
}

TEST_F(TLMNTurnTest, ASeatOutOfTheGameCannotThrow) {
    open(kGameTLMN, noTax);
    seatHuman(0, kChips);
    seatHuman(1, kChips);
    startWith({"3s 4s", "5s 6s"});
    CUserInfo* late = seatHuman(2, kChips);  // sits down while the game runs
    EXPECT_EQ(table()->getUserByChair(2)->status, kSeatWaitingNextGame);
    // He was seated after the deal. Even the claim of four consecutive pairs, which may come out
    // of turn, is refused for a seat that is not in this game.
    EXPECT_EQ(act(2, "3c 3d 4c 4d 5c 5d 6c 6d", 8), kErrNotYourTurn);
    EXPECT_EQ(sendThrow(late, "3c"), 0) << "refusals are silent";
}

TEST_F(TLMNTurnTest, RequestsComeOnlyFromSeatsOfTheTable) {
    open(kGameTLMN, noTax);
    CUserInfo* me = seatHuman(0, kChips);
    seatHuman(1, kChips);
    CUserInfo* viewer = addViewer();
    startWith({"3s 4s", "5s 6s"});
    clearSends();
    // Two kinds of refusal: a sender without a valid seat gets kErrNotAtTable, while a seated
    // player's illegal throw returns 0 and sends nothing. The 4s below is refused because the
    // opening must hold the 3 of spades.
    EXPECT_EQ(sendThrow(viewer, "3s"), kErrNotAtTable);
    me->chair = 9;  // a chair outside the table
    EXPECT_EQ(sendThrow(me, "3s"), kErrNotAtTable);
    // The real chair has to be restored, or the throws below would be refused for the seat and not
    // for their cards.
    me->chair = 0;
    EXPECT_EQ(countSends(kCmdNotifyThrowCard), 0);
    // A refused request from a player is answered with nothing and changes nothing.
    EXPECT_EQ(sendThrow(me, "4s"), 0);
    EXPECT_EQ(countSends(kCmdNotifyThrowCard), 0);
    EXPECT_EQ(ref()->hand(0), "3s 4s");
    // A throw request from the turn holder clears his idle count.
    table()->getUserByChair(0)->addIdle();
    EXPECT_EQ(sendThrow(me, "3s"), 0);
    EXPECT_EQ(lastThrow().chair, 0);
    EXPECT_EQ(table()->getUserByChair(0)->getIdleCount(), 0);
}

// Plays twelve short openings and measures how many ticks the bot takes to answer. The fixed seed
// makes the delays repeatable, and the set keeps the distinct ones for the three checks at the
// end.
TEST_F(TLMNTurnTest, ABotActsOneToSixSecondsIntoItsTurn) {
    open(kGameTLMNSolo, noTax);
    seatHuman(0, kChips);
    seatBot(1, kChips);
    reseed(31, 31);
    std::set<int> waits;
    for (int game = 0; game < 12; ++game) {
        startWith({"3s 5s 7s 9s Js Ks", "4c 6c 8c 10c Qc Ac"});
        actAndWait(0, "3s");
        ASSERT_EQ(ref()->gameData.turnChair, 1);
        clearSends();
        int waited = 0;
        // The limit of 20 lies beyond the 17 seconds of a turn, so a bot that does nothing ends
        // the loop and then fails the upper bound of 6.
        while (countSends(kCmdNotifyThrowCard) == 0 && waited < 20) {
            tickRoom(1);
            ++waited;
        }
        waits.insert(waited);
        // The game is broken off by hand, since nobody has gone out. Clearing the state and ending
        // the game lets the next startWith begin from a finished one.
        ref()->gameData.state = GameLogicTLMN::kStateNone;
        ref()->endGame();
    }
    EXPECT_GE(*waits.begin(), 1);
    EXPECT_LE(*waits.rbegin(), 6);
    EXPECT_GE(waits.size(), 2u) << "the think delay varies";
}

TEST_F(TLMNTurnTest, PlayersIdleTwiceAreStoodUpAfterTheGame) {
    open(kGameTLMNSolo, noTax);
    seatHuman(0, kChips);
    CUserInfo* idler = seatHuman(1, kChips);
    startWith({"3s 5s 7s", "4c 6c 8c"});
    // In each round chair 0 leads, chair 1 lets 17 seconds pass, and one more second brings the
    // next turn. With two players that single pass ends the round, so chair 0 leads again and
    // chair 1 is idle twice.
    for (const char* card : {"3s", "5s"}) {
        actAndWait(0, card);
        tickRoom(17);  // chair 1 lets its time run out and passes
        tickRoom(1);
    }
    EXPECT_EQ(table()->getUserByChair(1)->getIdleCount(), 2);
    actAndWait(0, "7s");
    EXPECT_EQ(lastResult().winner, 0);
    tickRoom(7);
    EXPECT_TRUE(table()->isViewer(idler));
    EXPECT_EQ(table()->getUserByChair(1)->status, kSeatEmpty);
}

TEST_F(TLMNTurnTest, ALateViewerGetsTheWholeStateAndTheSecondsLeft) {
    open(kGameTLMN, noTax);
    seatHuman(0, kChips);
    seatHuman(1, kChips);
    startGameNow();
    // Three of the 8 seconds of the deal are used up, so the late viewer must be told 5 and not
    // the full time. The message goes to him alone.
    tickRoom(3);
    clearSends();
    CUserInfo* viewer = addViewer();
    const SentRecord* start = lastSend(kCmdNotifyStartGame);
    ASSERT_NE(start, nullptr);
    ASSERT_EQ(start->uids.size(), 1u);
    EXPECT_EQ(start->uids[0], viewer->uid);
    CommandNotifyStartGameTLMN msg = CommandNotifyStartGameTLMN_init_zero;
    ASSERT_TRUE(start->decode(CommandNotifyStartGameTLMN_fields, msg));
    EXPECT_EQ(msg.seconds, 5);
    EXPECT_EQ(msg.data.hands[0].cardCount, 13);
}

TEST_F(TLMNTurnTest, APlayerCannotLeaveHisRunningGame) {
    open(kGameTLMN, noTax);
    seatHuman(0, kChips);
    seatHuman(1, kChips);
    // Before a game starts a seated player may go. The answer turns to 0 while he holds cards in a
    // running game and back to 1 once the result has been sent, even before the game has formally
    // ended.
    EXPECT_EQ(ref()->canUserLeftRoom(0), 1);
    startWith({"3s 4s", "5s 6s"});
    EXPECT_EQ(ref()->canUserLeftRoom(0), 0);
    EXPECT_EQ(ref()->canUserLeftRoom(2), 1) << "an empty seat";
    actAndWait(0, "3s");
    passAndWait(1);
    actAndWait(0, "4s");  // goes out
    EXPECT_EQ(ref()->canUserLeftRoom(1), 1) << "the result is out";
}

TEST_F(TLMNTurnTest, AStrengthenedHandHoldsOnlyTheHigherKindsAndTheRestIsDealtOut) {
    // Hard mode with a sure chance, and humans whose luck is spent: the bot always gets it.
    open(kGameTLMN, noTax);
    CGameConfig::getInstance()->hardModeLevel = 0;
    CGameConfig::getInstance()->luckPercentEasy = 100;
    seatHuman(0, kChips)->luckyPt = 60;
    seatBot(1, kChips);
    seatHuman(2, kChips)->luckyPt = 60;
    startGameNow();
    for (int deal = 0; deal < 50; ++deal) {
        // Deals again directly, without playing a game in between, so fifty strengthened deals can
        // be checked quickly.
        ref()->initNewGame();
        std::set<int> cards;
        for (int c = 0; c < 3; ++c) {
            const _CardGroup& h = ref()->gameData.hands[c];
            ASSERT_EQ(CardUtils::countOf(h), 13);
            for (int i = 0; i < 13; ++i) cards.insert(h.cards[i]);
        }
        EXPECT_EQ(cards.size(), 39u);
        const _CardGroup& strong = ref()->gameData.hands[1];
        // Kind 0 is the 3, so a strong hand holds no 3 at all. The 39 distinct cards above show
        // that the other hands are dealt from what is left.
        for (int i = 0; i < 13; ++i)
            EXPECT_GE(TLMNRule::getCardKind(strong.cards[i]), 1) << "deal " << deal << ": " << ref()->hand(1);
    }
}

// The expected share is 30.4 % of random hands plus 5 % of the remaining 69.6 %, about 33.9 % or
// 1,016 of 3,000 deals. No strengthening would give about 912 and one deal in ten about 1,121,
// both outside the limits. The seed keeps the count the same from run to run.
TEST_F(TLMNTurnTest, ARichHumanMakesAboutOneDealInTwentyStrongForTheBot) {
    open(kGameTLMN, noTax);
    seatHuman(0, GameLogicTLMN::kRichHuman);
    seatBot(1, kChips);
    reseed(5, 5);
    startGameNow();
    // A random hand lacks every 3 in 30.4 % of deals; the strong hand always does.
    int withoutThrees = 0;
    const int deals = 3000;
    for (int deal = 0; deal < deals; ++deal) {
        ref()->initNewGame();
        const _CardGroup& h = ref()->gameData.hands[1];
        bool three = false;
        for (int i = 0; i < 13; ++i) three = three || TLMNRule::getCardKind(h.cards[i]) == 0;
        withoutThrees += three ? 0 : 1;
    }
    EXPECT_GT(withoutThrees, 960) << "expected about 33.9 % of " << deals;
    EXPECT_LT(withoutThrees, 1080);
}

TEST_F(TLMNTurnTest, TheTestModeDealsItsFixedHandsToTwoBotsAndTheFirstPlayer) {
    open(kGameTLMN, noTax);
    // Must come before the first player sits down: seating him brings two bots and starts the game
    // at once, with no start call in the test.
    ref()->testId = 0;
    seatHuman(0, kChips);
    ASSERT_EQ(table()->getNumAutoBot(), 2);
    ASSERT_EQ(table()->getRoomState(), SERVER::kRoomPlaying);
    std::set<int> cards;
    for (int c = 0; c < 3; ++c) {
        const _CardGroup& h = ref()->gameData.hands[c];
        EXPECT_EQ(CardUtils::countOf(h), 13);
        for (int i = 0; i < CardUtils::countOf(h); ++i) cards.insert(h.cards[i]);
        // A fixed hand that won at once would end the game before anyone could play it, so every
        // hand of the test deal is checked.
        EXPECT_LT(TLMNRule::checkU(h).groupType, 0) << "chair " << c << " would win at once";
    }
    EXPECT_EQ(cards.size(), 39u);
    EXPECT_EQ(ref()->gameData.firstCard, 0);
    EXPECT_EQ(ref()->gameData.firstChair, 0);
}

}  // namespace
