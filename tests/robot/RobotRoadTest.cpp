// The robot's road through the screens that stand today, from the game's own launch: the login,
// the terms dialog it accepts with one touch, and the lobby, where it waits for the game list.
// Every new screen reaches the snapshot hook once, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "AutoplayHost.h"
#include "LobbyScene.h"
#include "RobotGame.h"
#include "RobotSession.h"
#include "Command.pb.h"
#include "Constants.h"
#include "UtilAsset.h"
#include "CommandIds.h"
#include "NetworkManager.h"
#include "resources/UserDefault.h"

namespace {

using robot::RobotPlayer;
using robot::RobotSession;

class RobotRoadTest : public RobotGame {};

TEST_F(RobotRoadTest, ANewPlayerLogsInAcceptsTheTermsByTouchAndReachesTheLobby) {
    launch();
    RobotSession session(7);
    std::vector<std::pair<int, std::string>> snapshots;
    int snapshotFrames = 0;
    session.setSnapshotHook([&](const std::string& screen, int number) {
        if (snapshots.empty() || snapshots.back().first != number) snapshots.emplace_back(number, screen);
        ++snapshotFrames;
    });

    ASSERT_TRUE(session.runUntil(
        [] { return RobotPlayer::screenName() == "lobby" && eng::UserDefault::getInstance()->getBoolForKey("acceptTerm"); },
        60.0))
        << "stuck on " << RobotPlayer::screenName();
    session.run(10.0);

    const RobotSession::Summary summary = session.summary();
    EXPECT_EQ(summary.screensSeen, (std::vector<std::string>{"login", "lobby + terms", "lobby"}));
    EXPECT_EQ(snapshots, (std::vector<std::pair<int, std::string>>{{1, "login"}, {2, "lobby + terms"}, {3, "lobby"}}));
    // Each screen is drawn until it settles or the robot touches it, never more than half a second.
    EXPECT_GT(snapshotFrames, 3);
    EXPECT_LE(snapshotFrames, 3 * 20);
    EXPECT_EQ(summary.counts.termsAccepted, 1);
    EXPECT_EQ(summary.counts.taps, 1) << "one touch: the terms' accept button";
    EXPECT_EQ(summary.counts.backs, 0) << "nothing to close, and the lobby's back key would ask to quit";
    EXPECT_EQ(summary.playerChips, LobbyScene::kNewAccountMoney);
    EXPECT_TRUE(summary.faults.empty()) << RobotSession::format(summary);
    EXPECT_GE(summary.bookChecks, 1) << "the books are read once the lobby is up";
    // Until the lobby shows its game list the robot can go no further, and says so.
    EXPECT_NE(summary.waitingFor.find("game list"), std::string::npos) << summary.waitingFor;
}

TEST_F(RobotRoadTest, AReturningPlayerSeesNoTerms) {
    launch();
    {
        RobotSession first(7);
        ASSERT_TRUE(first.runUntil([] { return RobotPlayer::screenName() == "lobby" &&
                                               eng::UserDefault::getInstance()->getBoolForKey("acceptTerm"); },
                                   60.0));
    }
    resetAll();
    launch();
    RobotSession again(7);
    ASSERT_TRUE(again.runUntil([] { return RobotPlayer::currentScreen() == RobotPlayer::Screen::kLobby; }, 60.0));
    again.run(5.0);
    EXPECT_EQ(again.summary().screensSeen, (std::vector<std::string>{"login", "lobby"}));
    EXPECT_EQ(again.summary().counts.taps, 0);
    EXPECT_TRUE(again.summary().faults.empty()) << RobotSession::format(again.summary());
}

TEST(RobotSnapshotNames, AScreensNameBecomesAFileName) {
    EXPECT_EQ(snapshotFileName(1, "login"), "01-login.png");
    EXPECT_EQ(snapshotFileName(2, "lobby + terms"), "02-lobby-terms.png");
    EXPECT_EQ(snapshotFileName(12, "room list 3"), "12-room-list-3.png");
    EXPECT_EQ(snapshotFileName(3, "../x"), "03-x.png") << "no path can come out of a screen's name";
}

}  // namespace

namespace {

// Until the lobby has its game list, the test opens the hold'em game server as its button
// would; from there the robot goes on by itself: the room list, its quick play, the table.
TEST_F(RobotRoadTest, FromTheHoldemRoomListItQuickPlaysToATable) {
    launch();
    RobotSession session(11);
    ASSERT_TRUE(session.runUntil([] { return RobotPlayer::screenName() == "lobby"; }, 60.0));
    // The lobby's preparation of a game loads the table's art; until it stands, the test does.
    for (const char* atlas : {Constants::ASS_TEX_CARDGAME, Constants::ASS_TEX_TABLE, Constants::ASS_TEX_EMO})
        ASSERT_TRUE(util_loadTexAtl(atlas, false)) << atlas;
    CommandRequestJoinGameServer request = CommandRequestJoinGameServer_init_zero;
    request.cmdId = kCmdRequestJoinGameServer;
    request.gameSvrId = RobotPlayer::kHoldemKind;
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&request, CommandRequestJoinGameServer_fields, 17);

    ASSERT_TRUE(session.runUntil([] { return RobotPlayer::currentScreen() == RobotPlayer::Screen::kTable; }, 60.0))
        << RobotSession::format(session.summary());
    session.run(5.0);
    const RobotSession::Summary summary = session.summary();
    const std::vector<std::string>& seen = summary.screensSeen;
    EXPECT_NE(std::find(seen.begin(), seen.end(), "room list 3"), seen.end()) << RobotSession::format(summary);
    EXPECT_TRUE(summary.faults.empty()) << RobotSession::format(summary);
    std::fputs(RobotSession::format(summary).c_str(), stdout);
}

}  // namespace
