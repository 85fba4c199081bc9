// Hold'em table rules around the betting: time-outs, requests that are not
// the sender's to make, late comers, showing a hand, short stacks, and who
// keeps his seat when a game ends.
#include "CGameConfig.h"
#include "MTRand.h"
#include "PokerTableFixture.h"
#include "logic/GameLogicPokerUS.h"

namespace {

using SERVER::GameLogicPokerUS;
using SERVER::PokerTable;

constexpr int64_t kBet = 500;

class PokerUSTableTest : public PokerTableFixture<GameLogicPokerUS> {
  protected:
    // Without taxes, the stacks checked below change only by bets and winnings.
    GameLogicPokerUS* openUS() { return openNoTax(kGamePokerUS); }
    int idleCount(int chair) const { return table()->getUserByChair(chair)->getIdleCount(); }
};

TEST_F(PokerUSTableTest, AHumanWhoLetsTheTimeRunOutChecksWhenHeMayAndFoldsOtherwise) {
    GameLogicPokerUS* us = openUS();
    seatHuman(0, 20000);
    seatHuman(1, 20000);
    seatHuman(2, 20000);
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    ASSERT_TRUE(tickUntilTurn(0));
    // With three players chair 0 acts first, and 1000 just calls the big blind. A raise would
    // leave chair 2 something to pay and take away his check below.
    ASSERT_EQ(bet(0, 2 * kBet), 0);
    EXPECT_EQ(bet(0, 2 * kBet), kErrNotYourTurn) << "a second bet before the turn moved on";
    EXPECT_EQ(us->getHandBet(0), 2 * kBet);
    ASSERT_TRUE(tickUntilTurn(1));  // the small blind owes half a blind
    // Fourteen ticks are one short of the time to act, so he must still be in; the fifteenth folds
    // him.
    tickRoom(14);
    EXPECT_EQ(us->getPlayerState(1), PokerTable::kPlayerIn);
    tickRoom(1);
    EXPECT_EQ(us->getPlayerState(1), PokerTable::kPlayerFolded);
    EXPECT_EQ(lastAs<CommandNotifyBetPokerUS>(kCmdNotifyBet, CommandNotifyBetPokerUS_fields).amount, -1);
    EXPECT_EQ(idleCount(1), 1);
    ASSERT_TRUE(tickUntilTurn(2));  // the big blind has his option: nothing is due
    tickRoom(15);
    const auto check = lastAs<CommandNotifyBetPokerUS>(kCmdNotifyBet, CommandNotifyBetPokerUS_fields);
    EXPECT_EQ(check.chair, 2);
    EXPECT_EQ(check.amount, 0);
    EXPECT_EQ(us->getPlayerState(2), PokerTable::kPlayerIn);
    // Running out of time counts as idle whether it ends in a fold or a check, while chair 0, who
    // bet for himself, stays at 0.
    EXPECT_EQ(idleCount(2), 1);
    EXPECT_EQ(idleCount(0), 0);
}

TEST_F(PokerUSTableTest, GameCommandsFromViewersOrPlayersOfNoSeatHereAreRefused) {
    openUS();
    seatHuman(0, 20000);
    seatHuman(1, 20000);
    CUserInfo* viewer = addViewer();
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    // The game is waiting for a bet at this point, so the refusals below come from who is asking
    // and not from the state of the table.
    ASSERT_TRUE(tickUntilTurn(1));
    SUserLoginData data;
    data.uid = 77;
    CUserInfo stranger(data);  // in no room at all
    stranger.persistent = false;
    CommandRequestBetPokerUS req = CommandRequestBetPokerUS_init_zero;
    req.cmdId = kCmdRequestBet;
    for (CUserInfo* who : {viewer, &stranger}) {
        EXPECT_EQ(request(who, &req, CommandRequestBetPokerUS_fields), kErrNotAtTable) << who->userName;
        CommandRequestPublicCards show = CommandRequestPublicCards_init_zero;
        show.cmdId = kCmdRequestPublicCards;
        EXPECT_EQ(request(who, &show, CommandRequestPublicCards_fields), kErrNotAtTable) << who->userName;
    }
    EXPECT_EQ(countSends(kCmdNotifyBet), 0);
}

TEST_F(PokerUSTableTest, APlayerMayShowHisHandOnlyWhileTheRoomPlays) {
    GameLogicPokerUS* us = openUS();
    seatHuman(0, 20000);
    seatHuman(1, 20000);
    EXPECT_EQ(showHand(0, 1), kErrWrongState);
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    ASSERT_EQ(showHand(0, 1), 0);
    EXPECT_EQ(us->getHand(0).isShown, 1);
    const auto shown =
        lastAs<CommandNotifyPublicCards>(kCmdNotifyPublicCards, CommandNotifyPublicCards_fields);
    EXPECT_EQ(shown.chair, 0);
    EXPECT_EQ(shown.isShown, 1);
    // Showing is not final: a second request with 0 hides the hand again.
    ASSERT_EQ(showHand(0, 0), 0);
    EXPECT_EQ(us->getHand(0).isShown, 0);
}

TEST_F(PokerUSTableTest, APlayerWhoSitsDownDuringAGameSeesTheTableAndWaits) {
    GameLogicPokerUS* us = openUS();
    seatHuman(0, 20000);
    seatHuman(1, 20000);
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    tickRoom(3);
    // Drops the start message the first two players got, so the count of 1 below is the one sent
    // to the late comer.
    clearSends();
    CUserInfo* late = seatHuman(4, 20000);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(table()->getUserByChair(4)->status, kSeatWaitingNextGame);
    ASSERT_EQ(countSends(kCmdNotifyStartGame), 1);
    EXPECT_EQ(lastSend(kCmdNotifyStartGame)->uids, std::vector<uint32_t>{late->uid});  // to him alone
    EXPECT_EQ(lastSend(kCmdNotifyStartGame)->deliveries, 1);
    const auto seen =
        lastAs<CommandNotifyStartGamePokerUS>(kCmdNotifyStartGame, CommandNotifyStartGamePokerUS_fields);
    EXPECT_EQ(seen.seconds, us->getDelaySeconds());
    EXPECT_EQ(seen.data.state, us->getState());
    // Only the blinds are in, 500 + 1000: he posts nothing, and his chair is marked out of the
    // game although he sits there.
    EXPECT_EQ(seen.data.pot, 3 * kBet);
    EXPECT_EQ(seen.data.playerState[4], PokerTable::kPlayerOut);
}

TEST_F(PokerUSTableTest, AShortStackPostsWhatItHasAsItsBlind) {
    GameLogicPokerUS* us = openUS();
    seatHuman(0, 20000);
    CUserInfo* poor = seatHuman(1, 300);  // e.g. after the owner raised the bet
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    noteGameStart();
    EXPECT_EQ(us->getSmallBlindChair(), 1);
    // The blind is cut to the stack instead of being refused: 300 go in, nothing is left, and the
    // pot is 300 + 1000 = 1300.
    EXPECT_EQ(us->getHandBet(1), 300);
    EXPECT_EQ(poor->tableMoney, 0);
    EXPECT_EQ(us->getPot(), 300 + 2 * kBet);
    // No player acts here, so ticking alone has to carry the game to its result.
    ASSERT_TRUE(tickUntil(kCmdNotifyGameResult, 30));
    expectMoneyConserved("short blind");
}

TEST_F(PokerUSTableTest, WithoutBlindsTheGameCannotStartAndTheRoomCloses) {
    GameLogicPokerUS* us = openUS();
    seatHuman(0, 0);
    seatHuman(1, 0);
    clearSends();
    // Two stacks of 0 leave nothing to post as a blind, so the start is given up before any
    // message goes out.
    startGameNow();
    EXPECT_EQ(countSends(kCmdNotifyStartGame), 0);
    EXPECT_TRUE(table()->isCloseRequested());
    EXPECT_EQ(us->getDelayStep(), PokerTable::kStepNone);
    // Closing is only requested at first; the room becomes free with the next tick.
    tickRoom(1);
    EXPECT_EQ(table()->getRoomState(), SERVER::kRoomFree);
}

// After a game the small blind, who folded at once, holds what he brought less half a blind.
struct FloorCase {
    int64_t brought;
    bool keepsSeat;
};

class PokerUSFloorTest : public PokerUSTableTest, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(PokerUSFloorTest, BelowTwoBetsAHumanStandsUpAtTheEndOfTheGame) {
    openUS();
    seatHuman(0, 20000);
    CUserInfo* small = seatHuman(1, GetParam().brought);
    // An even number, so that halving it gives exactly 5.
    small->luckyPt = 10;
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    ASSERT_TRUE(tickUntilTurn(1));
    ASSERT_EQ(bet(1, -1), 0);
    ASSERT_TRUE(tickUntil(kCmdNotifyGameEnd, 30));
    // Wallet and table are added up because a player who stood up no longer has his chips at the
    // table; the sum holds in both cases.
    EXPECT_EQ(small->tableMoney + small->money, GetParam().brought - kBet);
    if (GetParam().keepsSeat) {
        EXPECT_EQ(userAt(1), small);
        EXPECT_EQ(countSends(kCmdNotifyUserLeftRoom), 0);
        EXPECT_EQ(small->luckyPt, 10);
    } else {
        EXPECT_EQ(userAt(1), nullptr);
        // He loses the chair but not the room: he stays on as a viewer.
        EXPECT_TRUE(table()->isViewer(small));
        const auto left =
            lastAs<CommandNotifyUserLeftRoom>(kCmdNotifyUserLeftRoom, CommandNotifyUserLeftRoom_fields);
        EXPECT_EQ(left.chair, 1);
        EXPECT_EQ(small->luckyPt, 5);  // little money left: his luck points are halved
    }
}

// Both sides of the limit of 1000: 1500 less the lost 500 leaves exactly 1000 and keeps the seat,
// while 1499 leaves 999 and does not.
INSTANTIATE_TEST_SUITE_P(TwoBets, PokerUSFloorTest,
                         ::testing::Values(FloorCase{2 * kBet + kBet, true},
                                           FloorCase{2 * kBet + kBet - 1, false}));

TEST_F(PokerUSTableTest, ABotBelowTwoBetsLeavesTheRoomAtTheEndOfTheGame) {
    openUS();
    seatHuman(0, 20000);
    // The bot falls below 1000 either way: folding the small blind leaves 900, and calling and
    // losing to the aces leaves 400.
    seatBot(1, 1400);
    presetDeal({"As Ah", "7c 2d"}, "Ad Kd 9s 4h 3c", 2);
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    ASSERT_TRUE(playUntilResult([this](int c) { return due(c); }));
    ASSERT_TRUE(tickUntil(kCmdNotifyGameEnd, 13));
    EXPECT_EQ(userAt(1), nullptr);
    EXPECT_EQ(table()->getUserByChair(1)->status, kSeatEmpty);
}

TEST_F(PokerUSTableTest, StandingUpAfterTheShowdownDoesNotBringTheShowdownBack) {
    GameLogicPokerUS* us = openUS();
    CUserInfo* big = seatHuman(0, 20000);
    seatHuman(1, 20000);
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    ASSERT_TRUE(tickUntilTurn(1));
    ASSERT_EQ(bet(1, kBet), 0);  // calls; the big blind then checks
    ASSERT_TRUE(tickUntilTurn(0));
    ASSERT_EQ(bet(0, 0), 0);
    // Flop, turn and river are checked through; with two players chair 1 acts first on each of
    // them.
    for (int street = 0; street < 3; ++street) {
        for (int c : {1, 0}) {
            ASSERT_TRUE(tickUntilTurn(c));
            ASSERT_EQ(bet(c, 0), 0);
        }
    }
    ASSERT_TRUE(tickUntil(kCmdNotifyGameResult, 5));
    // Noted after the payout, so that a second showdown would show as a changed stack at the end.
    const int64_t paid = big->tableMoney;
    CommandRequestStandUp up = CommandRequestStandUp_init_zero;
    up.cmdId = kCmdRequestStandUp;
    ASSERT_EQ(requestFromChair(1, &up, CommandRequestStandUp_fields), 0);
    EXPECT_EQ(us->getState(), PokerTable::kStateIdle);
    // Thirteen ticks take the room past the end of the game, so a repeated result would have been
    // counted by then.
    tickRoom(13);
    EXPECT_EQ(countSends(kCmdNotifyGameResult), 1);
    EXPECT_EQ(countSends(kCmdNotifyGameEnd), 1);
    EXPECT_EQ(big->tableMoney, paid);
}

TEST_F(PokerUSTableTest, ARichPlayersBigWinKeepsItsDealLogAmongTheLastTwenty) {
    GameLogicPokerUS* us = openUS();
    seatHuman(0, 30000000, 20000000000LL);  // more than ten billion with his wallet
    seatHuman(1, 20000000);
    // The log below writes this board as Ar Kr 9b 4c 3t, so r is diamonds, b spades, c hearts and
    // t clubs.
    presetDeal({"As Ah", "7c 2d"}, "Ad Kd 9s 4h 3c", 2);
    // The log is static and outlives a table, so it is emptied here and again at the end to keep
    // tests from seeing each other's entries.
    GameLogicPokerUS::loseRoundLog.clear();
    // Twenty entries fill the log, so the new one has to push out the oldest.
    for (int i = 0; i < 20; ++i) GameLogicPokerUS::loseRoundLog.push_back("old " + std::to_string(i));
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    EXPECT_TRUE(us->isRichDeal());
    ASSERT_TRUE(playUntilResult([this](int c) { return userAt(c)->tableMoney; }));  // all in
    ASSERT_EQ(GameLogicPokerUS::loseRoundLog.size(), 20u);
    // The board in the system's card names (suits b, t, r, c), then one line per public deal.
    EXPECT_EQ(GameLogicPokerUS::loseRoundLog.back(),
              "PUBLIC: Ar Kr 9b 4c 3t \nNEW ROUND\nNEW ROUND\nNEW ROUND\n");
    std::string oldest;
    ASSERT_TRUE(GameLogicPokerUS::popLoseRoundLog(oldest));
    EXPECT_EQ(oldest, "old 1");  // "old 0" made room
    GameLogicPokerUS::loseRoundLog.clear();
    EXPECT_FALSE(GameLogicPokerUS::popLoseRoundLog(oldest));
}

// The first draw of a game cuts the deck when it falls below the configured percentage.
struct CutCase {
    bool lowDraw;  // below 10: the low cards, else the high cards
    // Both ends belong to the cut deck, so 0 to 31 means 32 cards and 28 to 51 means 24.
    int firstId, lastId;
};

class PokerUSCutTest : public PokerUSTableTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(PokerUSCutTest, ACutDeckHoldsOnlyLowOrOnlyHighCards) {
    GameLogicPokerUS* us = openUS();
    seatHuman(0, 20000);
    seatHuman(1, 20000);
    // A draw modulo 100 is at most 99, so at 100 percent the deck is cut whatever is drawn.
    CGameConfig::getInstance()->pokerGoodCardsPercentNormal = 100;
    unsigned seed = 1;
    for (; seed < 1000; ++seed) {
        MTRand_int32 r;
        // A private generator tries each seed the way the game will use it, until its first draw
        // falls on the wanted side of 10.
        r.seed(seed);
        if ((r() % 100 < 10) == GetParam().lowDraw) break;
    }
    // This has to follow openUS, because opening a room reseeds the shared generator with the
    // time.
    reseed(seed, seed);
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    const PokerUSData d = us->getGameData();
    // 19 cards have left the deck, as many as two for each of seven chairs plus five for the
    // board: 32 - 19 = 13 remain of the low cut and 24 - 19 = 5 of the high one.
    EXPECT_EQ(d.deckCount, GetParam().lastId - GetParam().firstId + 1 - 19);
    std::vector<int> cards(d.deck, d.deck + d.deckCount);
    for (int c : {0, 1}) cards.insert(cards.end(), us->getHand(c).cards, us->getHand(c).cards + 2);
    for (int id : cards) {
        EXPECT_GE(id, GetParam().firstId);
        EXPECT_LE(id, GetParam().lastId);
    }
}

INSTANTIATE_TEST_SUITE_P(Cut, PokerUSCutTest,
                         ::testing::Values(CutCase{true, 0, 31}, CutCase{false, 28, 51}));

}  // namespace
