// The robot's two ways to a seat besides quick play, on the real game from its launch: a row of
// the hold'em room list it can afford, and, at a table between hands, standing up through the
// quit menu and sitting again at an empty seat through the buy-in dialog, with an amount chosen by
// dragging the slider that the seat then shows and the server holds.
#include <gtest/gtest.h>

#include <string>

#include "ClientRoom.h"
#include "GlobalVar.h"
#include "RobotGame.h"
#include "RobotPlayer.h"
#include "RobotRooms.h"
#include "RobotSession.h"
#include "UtilText.h"
#include "WorldSession.h"

namespace {

using robot::RobotPlayer;
using robot::RobotRooms;
using robot::RobotSession;

class RobotBuyInTest : public RobotGame {};

TEST_F(RobotBuyInTest, PicksARowItCanAffordFromTheListInsteadOfQuickPlay) {
    launch();
    RobotSession session(5);
    session.player().setHabits({100, 0});
    ASSERT_TRUE(session.runUntil([] { return !RobotRooms::shownRows().empty(); }, 120.0))
        << RobotSession::format(session.summary());
    const int64_t wallet = WorldSession::player()->money;
    ASSERT_TRUE(
        session.runUntil([] { return RobotPlayer::currentScreen() == RobotPlayer::Screen::kTable; }, 60.0))
        << RobotSession::format(session.summary());
    session.run(1.0);  // the robot's next look at the table counts it
    const RobotSession::Summary summary = session.summary();
    EXPECT_EQ(summary.counts.tablesPicked, 1) << "the table came from a tapped row, not quick play";
    ASSERT_NE(GlobalVar::room, nullptr);
    EXPECT_LE(GlobalVar::room->minBuyIn, wallet) << "the row's buy-in was within the wallet";
    EXPECT_TRUE(summary.faults.empty()) << RobotSession::format(summary);
}

TEST_F(RobotBuyInTest, StandsUpBetweenHandsAndSitsAgainWithTheAmountChosenOnTheSlider) {
    launch();
    RobotSession session(11);
    session.player().setHabits({0, 100});
    ASSERT_TRUE(session.runUntil([&] { return session.player().getCounts().buyIns >= 1; }, 900.0))
        << RobotSession::format(session.summary());
    const RobotSession::Summary summary = session.summary();
    EXPECT_GE(summary.counts.standUps, 1);
    EXPECT_GE(summary.counts.drags, 1) << "the amount was set with the slider";
    // The seat shows what the server seated the player with, the moment it sits.
    ASSERT_NE(GlobalVar::room, nullptr);
    const int64_t tableMoney = WorldSession::player()->tableMoney;
    EXPECT_EQ(session.player().getLastBuyIn(), "$" + util_moneyShorten(tableMoney));
    EXPECT_GT(tableMoney, GlobalVar::room->minBuyIn) << "the drag moved the slider off its minimum";
    EXPECT_LE(tableMoney, GlobalVar::room->maxBuyIn);
    EXPECT_TRUE(summary.faults.empty()) << RobotSession::format(summary);
}

}  // namespace
