// Players leaving a hold'em game: who may leave, the turn passing on, the game
// ending when one player is left, and leaving while the showdown is due.
#include <string>

#include "Command.pb.h"
#include "PokerTableFixture.h"
#include "logic/GameLogicPokerUS.h"

namespace {

using SERVER::GameLogicPokerUS;
using SERVER::PokerTable;

constexpr int64_t kBet = 500;

class PokerUSLeaveTest : public PokerTableFixture<GameLogicPokerUS> {
  protected:
    GameLogicPokerUS* openUS() { return openNoTax(kGamePokerUS); }
    // Games left early, as the statistics count them.
    int quits() {
        CBaseServer::getInstance()->handleNotifyCCU(userAt(0));
        return static_cast<int>(lastAs<CommandNotifyCCU>(kCmdNotifyCCU, CommandNotifyCCU_fields).count25);
    }
};

TEST_F(PokerUSLeaveTest, OnlyPlayersOutOfTheGameMayLeave) {
    GameLogicPokerUS* us = openUS();
    seatHuman(0, 20000);
    seatHuman(1, 20000);
    seatHuman(2, 20000);
    EXPECT_EQ(us->canUserLeftRoom(0), 1);  // no game
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    EXPECT_EQ(us->canUserLeftRoom(0), 0);
    ASSERT_TRUE(tickUntilTurn(0));
    ASSERT_EQ(bet(0, -1), 0);
    EXPECT_EQ(us->canUserLeftRoom(0), 1);
    EXPECT_EQ(us->canUserLeftRoom(1), 0);
    EXPECT_EQ(us->canUserLeftRoom(9), 1);
    EXPECT_FALSE(us->canSuddenEnd());
}

TEST_F(PokerUSLeaveTest, APlayerLeavingOnHisTurnPassesItAtOnce) {
    GameLogicPokerUS* us = openUS();
    seatHuman(0, 20000);
    CUserInfo* leaver = seatHuman(1, 20000);
    seatHuman(2, 20000);
    const int quitsBefore = quits();
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    noteGameStart();
    ASSERT_TRUE(tickUntilTurn(0));
    ASSERT_EQ(bet(0, 2 * kBet), 0);
    ASSERT_TRUE(tickUntilTurn(1));
    clearSends();
    ASSERT_EQ(leave(leaver), 0);
    EXPECT_EQ(us->getPlayerState(1), PokerTable::kPlayerFolded);
    ASSERT_EQ(countSends(kCmdNotifyChangeTurn), 1);  // within the leave, not a tick later
    EXPECT_EQ(
        lastAs<CommandNotifyChangeTurnPokerUS>(kCmdNotifyChangeTurn, CommandNotifyChangeTurnPokerUS_fields)
            .chair,
        2);
    EXPECT_EQ(quits(), quitsBefore + 1);
    EXPECT_EQ(leaver->money, 20000 - kBet);  // his chips left with him, his blind stays in the pot
    ASSERT_TRUE(playUntilResult([this](int c) { return due(c); }));
    expectMoneyConserved("a leaver");
    EXPECT_EQ(ref()->getLastResult().unpaid, 0);
}

TEST_F(PokerUSLeaveTest, ADisconnectionLeavingOnePlayerEndsTheGameASecondLater) {
    GameLogicPokerUS* us = openUS();
    CUserInfo* stays = seatHuman(0, 20000);
    CUserInfo* gone = seatHuman(1, 20000);
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    ASSERT_TRUE(tickUntilTurn(1));
    ASSERT_EQ(bet(1, kBet), 0);  // the small blind calls
    ASSERT_TRUE(tickUntilTurn(0));
    ASSERT_EQ(disconnect(gone), 0);
    EXPECT_EQ(table()->getUserByChair(1)->status, kSeatLeftDuringGame);
    EXPECT_EQ(us->getState(), PokerTable::kStateBetween);
    EXPECT_EQ(us->getDelayStep(), PokerTable::kStepResult);
    ASSERT_TRUE(tickUntil(kCmdNotifyGameResult, 1));
    EXPECT_EQ(stays->tableMoney, 20000 + 2 * kBet);  // the pot is his
    ASSERT_TRUE(tickUntil(kCmdNotifyGameEnd, 13));
    EXPECT_EQ(table()->getUserByChair(1)->status, kSeatEmpty);  // freed when the game ended
}

TEST_F(PokerUSLeaveTest, APlayerWhoLeavesWhileTheShowdownIsDueTakesNoPartInIt) {
    GameLogicPokerUS* us = openUS();
    seatHuman(0, 20000);
    CUserInfo* leaver = seatHuman(1, 20000);
    seatHuman(2, 20000);
    presetDeal({"7c 2d", "As Ah", "Ks Kh"}, "Ad Kd 9s 4h 3c", 2);  // the leaver would have won
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    noteGameStart();
    // Everyone calls and checks until the river has been bet.
    for (int i = 0; i < 600 && us->getState() != PokerTable::kStateShowdown; ++i) {
        const int turn = us->getTurnChair();
        if (us->getState() == PokerTable::kStateWaitTurn && us->getDelayStep() == PokerTable::kStepTimeOut) {
            ASSERT_EQ(bet(turn, due(turn)), 0);
        } else {
            tickRoom(1);
        }
    }
    ASSERT_EQ(us->getState(), PokerTable::kStateShowdown);
    ASSERT_EQ(leave(leaver), 0);
    EXPECT_EQ(us->getPlayerState(1), PokerTable::kPlayerOut);
    ASSERT_TRUE(tickUntil(kCmdNotifyGameResult, 2));
    const auto result =
        lastAs<CommandNotifyGameResultPokerUS>(kCmdNotifyGameResult, CommandNotifyGameResultPokerUS_fields);
    EXPECT_EQ(result.winnerChairs[0], 2);  // the kings, not the absent aces
    EXPECT_EQ(result.winMoney[2], 3 * 2 * kBet);
    EXPECT_EQ(result.winMoney[1], 0);
    expectMoneyConserved("a leaver before the showdown");
}

TEST_F(PokerUSLeaveTest, StandingUpDuringTheGameFoldsWithoutCountingAQuit) {
    GameLogicPokerUS* us = openUS();
    CUserInfo* stays = seatHuman(0, 20000);
    seatHuman(1, 20000);
    const int quitsBefore = quits();
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    CommandRequestStandUp up = CommandRequestStandUp_init_zero;
    up.cmdId = kCmdRequestStandUp;
    ASSERT_EQ(requestFromChair(1, &up, CommandRequestStandUp_fields), 0);
    EXPECT_EQ(us->getPlayerState(1), PokerTable::kPlayerFolded);
    EXPECT_EQ(quits(), quitsBefore);
    ASSERT_TRUE(tickUntil(kCmdNotifyGameResult, 2));
    EXPECT_EQ(stays->tableMoney, 20000 + kBet);
}

// How a player goes in the middle of a game.
enum class Going { kStandsUp, kDisconnects, kLeaves };

std::string goingName(const ::testing::TestParamInfo<Going>& info) {
    const char* const names[] = {"StandsUp", "Disconnects", "Leaves"};
    return names[static_cast<int>(info.param)];
}

class PokerUSGoneRaiserTest : public PokerUSLeaveTest, public ::testing::WithParamInterface<Going> {
  protected:
    int go(int chair) {
        switch (GetParam()) {
            case Going::kStandsUp: {
                CommandRequestStandUp up = CommandRequestStandUp_init_zero;
                up.cmdId = kCmdRequestStandUp;
                return requestFromChair(chair, &up, CommandRequestStandUp_fields);
            }
            case Going::kDisconnects:
                return disconnect(userAt(chair));
            case Going::kLeaves:
                return leave(userAt(chair));
        }
        return -1;
    }
    int64_t unpaidWins() const {
        return CBaseServer::getInstance()->getWorldStat(table()->getGameSvrId()).unpaidWins;
    }
};

// Heads-up, the small blind raises and goes before the big blind answers: nobody can call the
// raise any more, and the chips go to the big blind with the pot instead of vanishing.
TEST_P(PokerUSGoneRaiserTest, AnUncalledRaiseIsDeadMoneyForThePlayerWhoStays) {
    openUS();
    CUserInfo* stays = seatHuman(0, 200000);
    seatHuman(1, 200000);
    const int64_t unpaidBefore = unpaidWins();
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    noteGameStart();
    ASSERT_TRUE(tickUntilTurn(1));
    ASSERT_EQ(bet(1, 100000), 0);
    ASSERT_EQ(go(1), 0);
    ASSERT_TRUE(tickUntil(kCmdNotifyGameResult, 2));
    expectMoneyConserved("a gone raiser");
    const PokerTable::SPotResult& r = ref()->getLastResult();
    EXPECT_EQ(r.won[0], 2 * kBet + kBet + 100000);
    EXPECT_EQ(r.won[1], 0);
    EXPECT_EQ(r.unpaid, 0);
    EXPECT_EQ(unpaidWins(), unpaidBefore);
    EXPECT_EQ(stays->tableMoney, 200000 - 2 * kBet + 2 * kBet + kBet + 100000);
}

INSTANTIATE_TEST_SUITE_P(Ways, PokerUSGoneRaiserTest,
                         ::testing::Values(Going::kStandsUp, Going::kDisconnects, Going::kLeaves), goingName);

}  // namespace
