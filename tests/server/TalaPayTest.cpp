// Who pays whom at a Tá lả table: the instant win (U) and what multiplies
// it, the normal end ranked by points, taxes and the jackpot, and players who
// leave or stand up during a game.
#include "TalaFixture.h"

namespace {

class TalaPayTest : public TalaFixture {
  protected:
    CommandNotifyUTaLa lastU() const {
        return lastAs<CommandNotifyUTaLa>(kCmdNotifyU, CommandNotifyUTaLa_fields);
    }
    CommandNotifyGameResultTaLa lastResult() const {
        return lastAs<CommandNotifyGameResultTaLa>(kCmdNotifyGameResult, CommandNotifyGameResultTaLa_fields);
    }
    // What the winner keeps of a gross: 5 % tax and 2 % for the jackpot go.
    static int64_t net(int64_t gross) { return gross * 93 / 100; }
};

// Ten cards in melds at the deal: the first player wins before anyone throws, all ten melded.
// A nine-card hand with no pair and no near cards (U khan) wins too, without that flag.
TEST_F(TalaPayTest, AHandWonAtTheDealPaysEveryOtherPlayerAUnit) {
    openTala();
    seatHumans({0, 1, 2});
    struct Case {
        std::vector<std::string> hands;
        int winner;
        bool allMelded;
    };
    const Case cases[] = {
        {{"As 2s 3s 4c 4d 4h 9h 10h Jh Qh", "5s 5c 8d 9d 2h Kc Kd 7s Jc", "6s 6c 10d Jd 3h Qs Qc 8s 3c"},
         0,
         true},
        {{"5s 5c 8d 9d 2h Kc Kd 7s Jc Qs", "As 4c 7d 10h Ks 3d 6h 9c Qd", "6s 6c 10d Jd 3h Qc 8s 3c Js"},
         1,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("winner " + std::to_string(c.winner));
        fixDeal(c.hands, "");
        const std::vector<int64_t> before = moneyOfAll();
        clearSends();
        if (table()->getRoomState() == SERVER::kRoomPlaying)
            ASSERT_TRUE(tickUntil(kCmdNotifyStartGame));
        else
            startGameNow();
        ASSERT_TRUE(tickUntil(kCmdNotifyU, 5));
        const auto u = lastU();
        EXPECT_EQ(countSends(kCmdNotifyThrowCard), 0);
        EXPECT_EQ(u.winner, c.winner);
        EXPECT_EQ(u.allMelded, c.allMelded);
        EXPECT_FALSE(u.repeatedU);
        const int64_t unit = (c.allMelded ? 2 : 1) * 5 * kBet;
        for (int chair = 0; chair < 3; ++chair) {
            const int64_t expected = chair == c.winner ? net(2 * unit) : -unit;
            EXPECT_EQ(u.moneyChange[chair], expected) << "chair " << chair;
            EXPECT_EQ(u.tableMoney[chair], before[chair] + expected) << "chair " << chair;
        }
        EXPECT_EQ(u.seconds, Tala::kResultSeconds);
        EXPECT_EQ(phase(), Tala::kPhaseNone);
        // The next game follows the base's end of game.
        tickRoom(Tala::kResultSeconds);
        EXPECT_EQ(countSends(kCmdNotifyGameEnd), 1);
    }
}

// Game 1: chair 0 wins at the deal. Game 2: chair 0 starts having thrown two cards; the others
// lay their melds (chair 1 calls its run a set), then chair 0 lays three kings and 2h 3h 4h and
// sends its last four cards onto the others' melds: a repeated U, all melded, with three kings.
TEST_F(TalaPayTest, ARepeatedUBySendingTheLastCardWithThreeKingsPaysFortyBets) {
    openTala();
    seatHumans({0, 1, 2, 3});
    fixDeal({"As 2s 3s 4c 4d 4h 9h 10h Jh Qh"}, "");
    startDealt();
    ASSERT_EQ(countSends(kCmdNotifyU), 1);
    EXPECT_EQ(lastU().winner, 0);

    fixDeal({"Ks Kc Kd 2h 3h 4h 8s 9s Qc Ah", "5s 6s 7s As 2d 4c 10h Qs Jd", "9c 10c Jc 2s 3d 7h Qh 5c Kh",
             "6d 6c 6h 3s 4d 8h Js 10d Ac"},
            "9h 8d Jh 8c", {"4s 10s", "2c 3c 7c", "Ad 5d 7d", "9d Qd 5h"});
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame));
    ASSERT_TRUE(tickUntilTurn(0, Tala::kPhaseThrow, 4)) << "chair 0, the last winner, plays first";
    expectCardsConserved();
    const std::vector<int64_t> before = moneyOfAll();
    throwCard(0, "Ah");
    tickRoom(1);
    struct Turn {
        int chair;
        const char* meld;
        const char* loose;
    };
    const Turn turns[] = {{1, "5s 6s 7s", "Qs"}, {2, "9c 10c Jc", "Kh"}, {3, "6d 6c 6h", "Js"}};
    for (const Turn& t : turns) {
        SCOPED_TRACE("chair " + std::to_string(t.chair));
        ASSERT_TRUE(tickUntilTurn(t.chair, Tala::kPhaseGetCard, 0));
        draw(t.chair);
        tickRoom(1);
        ASSERT_TRUE(tickUntilTurn(t.chair, Tala::kPhaseShow, 0))
            << "a player who has thrown three lays melds";
        lay(t.chair, {t.meld}, TalaRule::kSet);
        tickRoom(1);
        ASSERT_TRUE(tickUntilTurn(t.chair, Tala::kPhaseThrow, 0));
        throwCard(t.chair, t.loose);
        tickRoom(1);
    }
    ASSERT_TRUE(tickUntilTurn(0, Tala::kPhaseGetCard, 0));
    EXPECT_EQ(
        lastAs<CommandNotifyChangeTurnTaLa>(kCmdNotifyChangeTurn, CommandNotifyChangeTurnTaLa_fields).seconds,
        Tala::kShowTurnSeconds);
    draw(0);
    tickRoom(1);
    ASSERT_TRUE(tickUntilTurn(0, Tala::kPhaseShow, 0));
    lay(0, {"Ks Kc Kd", "2h 3h 4h"});
    tickRoom(1);
    ASSERT_TRUE(tickUntilTurn(0, Tala::kPhaseSpend, 0));
    EXPECT_EQ(handText(0), "8s 9s Qc 8c");
    expectCardsConserved();
    clearSends();
    spend(0, {});
    ASSERT_EQ(countSends(kCmdNotifyU), 1);
    const auto sent =
        lastAs<CommandNotifySpendCardTaLa>(kCmdNotifySpendCard, CommandNotifySpendCardTaLa_fields);
    EXPECT_EQ(sent.cards_count, 4);
    EXPECT_EQ(meldText(1, 0), "9s* 8s* 7s 6s 5s");
    EXPECT_EQ(meldText(2, 0), "Qc* Jc 10c 9c 8c*");
    const auto u = lastU();
    EXPECT_EQ(u.winner, 0);
    EXPECT_TRUE(u.repeatedU);
    EXPECT_TRUE(u.allMelded);
    EXPECT_TRUE(u.threeKings);
    EXPECT_EQ(u.denChair, -1);
    const int64_t perChair = 40 * kBet;
    for (int chair = 1; chair < 4; ++chair) {
        EXPECT_EQ(u.moneyChange[chair], -perChair) << "chair " << chair;
        EXPECT_EQ(money(chair), before[chair] - perChair) << "chair " << chair;
    }
    EXPECT_EQ(u.moneyChange[0], net(3 * perChair));
    EXPECT_EQ(money(0), before[0] + net(3 * perChair));
}

class TalaResultTest : public TalaPayTest {
  protected:
    void SetUp() override {
        TalaPayTest::SetUp();
        openTala();
        seatHumans({0, 1, 2});
        startDealt();
    }
};

// Fewest points wins; a player who laid nothing pays four bets, the others their rank in bets.
TEST_F(TalaResultTest, TheNormalEndRanksByPointsAndPaysByRank) {
    // Chairs throw in order 0, 1, 2, so on equal points chair 0 ranks first.
    const auto firstCard = [this](int chair) { return handText(chair).substr(0, handText(chair).find(' ')); };
    throwCard(0, firstCard(0));
    tickRoom(1);
    for (int chair : {1, 2}) {
        draw(chair);
        tickRoom(1);
        throwCard(chair, firstCard(chair));
        tickRoom(1);
    }
    ASSERT_FALSE(pileText(2).empty());
    struct Case {
        std::vector<std::string> hands;
        int winner;
        std::vector<int64_t> pays;  // by chair, in bets; the winner's entry is ignored
    };
    const Case cases[] = {
        {{"2s 3c", "As 3s 5s 7s 9s Js Kd 2d 4h", "Qs"}, 0, {0, 4, 1}},  // 5, 1000 and 12
        {{"5s", "5c", "3s 2s"}, 0, {0, 1, 2}},                          // all 5: the earlier last throw
        {{"Ks", "As", "2s 3s"}, 1, {2, 0, 1}},                          // 13, 1 and 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("winner " + std::to_string(c.winner));
        for (int chair = 0; chair < 3; ++chair) setHand(chair, c.hands[chair]);
        const std::vector<int64_t> before = moneyOfAll();
        tala()->processGameResult();
        const auto result = lastResult();
        EXPECT_EQ(result.winner, c.winner);
        int64_t gross = 0;
        for (int chair = 0; chair < 3; ++chair) {
            if (chair == c.winner) continue;
            EXPECT_EQ(result.moneyChange[chair], -c.pays[chair] * kBet) << "chair " << chair;
            gross += c.pays[chair] * kBet;
        }
        EXPECT_EQ(result.moneyChange[c.winner], net(gross));
        EXPECT_EQ(result.moneyChange[3], 0);
        for (int chair = 0; chair < 3; ++chair) {
            EXPECT_EQ(result.tableMoney[chair], before[chair] + result.moneyChange[chair])
                << "chair " << chair;
        }
    }
}

TEST_F(TalaResultTest, TheJackpotGrowsByItsTaxAndPaysNineTenthsWhenDue) {
    setHand(0, "As");
    setHand(1, "Ks");
    setHand(2, "Kd");
    const int roundsLeft = table()->getJackpotCount();
    ASSERT_GT(roundsLeft, 1);
    // Every game but one before the payout has been played.
    for (int i = 0; i < roundsLeft - 1; ++i) table()->addJackpot(1000);
    const int64_t pool = table()->getJackpotValue();
    tala()->processGameResult();
    const auto result = lastResult();
    const int64_t gross = 3 * kBet;  // ranks 1 and 2
    const int64_t grown = pool + gross * 2 / 100;
    EXPECT_EQ(result.jackpotWin, 9 * (grown / 10));
    EXPECT_EQ(result.moneyChange[0], net(gross) + result.jackpotWin);
    EXPECT_EQ(result.jackpotValue, grown / 10);
    EXPECT_GE(result.jackpotCount, CGameConfig::getInstance()->getGameSvrParam(kGameTala)->jackpotCount);
    EXPECT_EQ(table()->getJackpotValue(), grown / 10);
}

// The loser's table money stops at 0; the winner is paid in full all the same.
TEST_F(TalaResultTest, ALoserWhoCannotCoverStopsAtZeroAndTheWinnerGetsTheFullAmount) {
    userAt(2)->tableMoney = 1500;
    setHand(0, "As");
    setHand(1, "2s");
    setHand(2, "As 3s 5s 7s 9s Js Kd 2d 4h");
    tala()->processGameResult();
    const auto result = lastResult();
    EXPECT_EQ(result.moneyChange[2], -4 * kBet);
    EXPECT_EQ(result.tableMoney[2], 0);
    EXPECT_EQ(result.moneyChange[0], net(5 * kBet));
}

class TalaLeaveTest : public TalaPayTest {
  protected:
    void open(const std::vector<int>& chairs) {
        openTala();
        players = seatHumans(chairs);
        startDealt();
        ASSERT_EQ(turn(), chairs.front());
        clearSends();
    }
    std::vector<CUserInfo*> players;
};

// Three players; chair 2 leaves while chair 0 is to throw. It pays five bets at once, the game
// goes on, and the winner receives the five bets at the end.
TEST_F(TalaLeaveTest, APlayerWhoLeavesPaysFiveBetsAndTheWinnerGetsThem) {
    open({0, 1, 2});
    const int64_t wallet = players[2]->money;
    leave(players[2]);
    EXPECT_EQ(players[2]->money, wallet + kChips - 5 * kBet);
    EXPECT_EQ(tala()->getLeaverPenalty(2), 5 * kBet);
    EXPECT_FALSE(tala()->isPlaying(2));
    EXPECT_EQ(turn(), 0);
    EXPECT_EQ(countSends(kCmdNotifyGameResult), 0);
    setHand(0, "As");
    setHand(1, "Ks");
    tala()->processGameResult();
    const auto result = lastResult();
    EXPECT_EQ(result.winner, 0);
    EXPECT_EQ(result.moneyChange[1], -kBet);
    EXPECT_EQ(result.moneyChange[0], net(kBet + 5 * kBet));
}

// The turn holder leaves and one player is left: the game ends once, with one payment and one
// jackpot count, whichever way it would end.
class TalaLeaveEndsTest : public TalaLeaveTest {
  protected:
    void leaveAndExpectOneEnd(const std::vector<int>& chairs, bool nextFinished, bool disconnected) {
        open(chairs);
        if (nextFinished) setPile(1, "As 2s 3s 4s");
        const int rounds = table()->getJackpotCount();
        const int64_t jackpot = table()->getJackpotValue();
        const int64_t stays = money(1);
        if (disconnected) {
            disconnect(players[0]);
        } else {
            leave(players[0]);
        }
        ASSERT_EQ(countSends(kCmdNotifyGameResult), 1);
        const auto result = lastResult();
        EXPECT_EQ(phase(), Tala::kPhaseNone);
        EXPECT_EQ(table()->getJackpotCount(), rounds - 1);
        EXPECT_EQ(result.winner, 1);
        int64_t gross = 5 * kBet;
        // A third player (nine cards, none laid) ranks second and pays four bets.
        if (chairs.size() == 3) gross += 4 * kBet;
        EXPECT_EQ(result.moneyChange[1], net(gross));
        EXPECT_EQ(money(1), stays + net(gross));
        EXPECT_EQ(table()->getJackpotValue(), jackpot + gross * 2 / 100);
        tickRoom(Tala::kResultSeconds);
        EXPECT_EQ(countSends(kCmdNotifyGameResult), 1);
        EXPECT_EQ(countSends(kCmdNotifyGameEnd), 1);
    }
};

TEST_F(TalaLeaveEndsTest, TwoPlayers) {
    leaveAndExpectOneEnd({0, 1}, false, false);
}
TEST_F(TalaLeaveEndsTest, TwoPlayersAndTheNextHasThrownFour) {
    leaveAndExpectOneEnd({0, 1}, true, false);
}
TEST_F(TalaLeaveEndsTest, ThreePlayersAndPassingTheTurnEndsTheGame) {
    leaveAndExpectOneEnd({0, 1, 2}, true, false);
}
TEST_F(TalaLeaveEndsTest, ADisconnectionIsALeave) {
    leaveAndExpectOneEnd({0, 1}, false, true);
}

TEST_F(TalaLeaveTest, LeavingWhileTheResultIsShownCostsNothing) {
    open({0, 1, 2});
    tala()->handleNotifyU(1, false);
    const int64_t wallet = players[2]->money;
    const int64_t chips = money(2);
    leave(players[2]);
    EXPECT_EQ(players[2]->money, wallet + chips);
    EXPECT_EQ(tala()->getLeaverPenalty(2), 0);
}

// A player stands up during the game: the five bets come out of the chips it takes back (no
// more than it had on the table), it stops playing, and the turn moves on when it was his.
TEST_F(TalaLeaveTest, AStandUpDuringTheGameCostsFiveBetsAndPassesTheTurn) {
    openTala();
    players = {seatHuman(0, kChips), seatHuman(1, 3000), seatHuman(2, kChips)};
    startDealt();
    ASSERT_EQ(turn(), 0);
    CommandRequestStandUp standUp = CommandRequestStandUp_init_zero;
    standUp.cmdId = kCmdRequestStandUp;
    struct Case {
        int chair;
        int64_t charged;
    };
    for (const Case& c : {Case{0, 5 * kBet}, Case{1, 3000}}) {
        SCOPED_TRACE("chair " + std::to_string(c.chair));
        CUserInfo* player = players[c.chair];
        ASSERT_EQ(turn(), c.chair);
        const int64_t wallet = player->money;
        const int64_t chips = player->tableMoney;
        clearSends();
        request(player, &standUp, CommandRequestStandUp_fields);
        ASSERT_TRUE(table()->isViewer(player));
        EXPECT_EQ(player->money, wallet + chips - c.charged);
        EXPECT_EQ(player->tableMoney, 0);
        EXPECT_FALSE(tala()->isPlaying(c.chair));
        EXPECT_EQ(tala()->getLeaverPenalty(c.chair), 5 * kBet);
        if (c.chair == 0) {
            ASSERT_EQ(countSends(kCmdNotifyGameResult), 0);
            const auto next =
                lastAs<CommandNotifyChangeTurnTaLa>(kCmdNotifyChangeTurn, CommandNotifyChangeTurnTaLa_fields);
            EXPECT_EQ(next.chair, 1);
            EXPECT_EQ(next.phase, Tala::kPhaseGetCard);
        }
    }
    // One player is left: it wins both penalties, in full.
    ASSERT_EQ(countSends(kCmdNotifyGameResult), 1);
    const auto result = lastResult();
    EXPECT_EQ(result.winner, 2);
    EXPECT_EQ(result.moneyChange[2], net(10 * kBet));
}

}  // namespace
