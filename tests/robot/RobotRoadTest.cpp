// The robot's road through the screens, from the game's own launch: the login, the terms dialog it
// accepts with one touch, the lobby's hold'em tile, the room list's quick play and the table. Every
// new screen reaches the snapshot hook, in order.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "AutoplayHost.h"
#include "LobbyScene.h"
#include "RobotGame.h"
#include "RobotSession.h"
#include "resources/UserDefault.h"

namespace {

using robot::RobotPlayer;
using robot::RobotSession;

// Drives a robot session over a launched game and compares what it recorded with the exact screens
// and counts expected. The first test runs in stages, each ending at a condition or after 60
// simulated seconds, so counters can be read in between. The second goes through the login twice
// and relies on the stored acceptTerm flag outliving resetAll. The last needs no game and checks
// only how snapshot names are built.
class RobotRoadTest : public RobotGame {};

TEST_F(RobotRoadTest, ANewPlayerAcceptsTheTermsAndGoesByTheHoldemTileAndQuickPlayToATable) {
    launch();
    RobotSession session(7);
    std::vector<std::pair<int, std::string>> snapshots;
    int snapshotFrames = 0;
    // The hook can fire for several frames of one screen, all with the same number, so only a
    // change of number adds an entry while snapshotFrames counts each call.
    session.setSnapshotHook([&](const std::string& screen, int number) {
        if (snapshots.empty() || snapshots.back().first != number) snapshots.emplace_back(number, screen);
        ++snapshotFrames;
    });

    // While the dialog is up the name is "lobby + terms", so the plain name means it has closed,
    // and the flag that the acceptance was stored.
    ASSERT_TRUE(session.runUntil(
        [] {
            return RobotPlayer::screenName() == "lobby" &&
                   eng::UserDefault::getInstance()->getBoolForKey("acceptTerm");
        },
        60.0))
        << "stuck on " << RobotPlayer::screenName();
    // Read before the session runs on, because the touches on the way to the table raise this
    // count.
    EXPECT_EQ(session.summary().counts.taps, 1) << "one touch so far: the terms' accept button";
    ASSERT_TRUE(
        session.runUntil([] { return RobotPlayer::currentScreen() == RobotPlayer::Screen::kTable; }, 60.0))
        << RobotSession::format(session.summary());
    // The wait above ends as soon as the table is current; these seconds let its snapshots arrive
    // too.
    session.run(5.0);

    const RobotSession::Summary summary = session.summary();
    EXPECT_EQ(summary.screensSeen,
              (std::vector<std::string>{"login", "lobby + terms", "lobby", "room list 3", "table 3"}));
    EXPECT_EQ(snapshots,
              (std::vector<std::pair<int, std::string>>{
                  {1, "login"}, {2, "lobby + terms"}, {3, "lobby"}, {4, "room list 3"}, {5, "table 3"}}));
    // Each screen is drawn until it settles or the robot touches it, never more than half a second.
    EXPECT_GT(snapshotFrames, 3);
    // Five screens at 20 frames each: half a second is 20 frames at 40 a second.
    EXPECT_LE(snapshotFrames, 5 * 20);
    EXPECT_EQ(summary.counts.termsAccepted, 1);
    EXPECT_GE(summary.counts.taps, 3) << "the terms' accept button, the hold'em tile, quick play";
    EXPECT_EQ(summary.counts.backs, 0) << "nothing to close, and the lobby's back key would ask to quit";
    EXPECT_GT(summary.playerChips, 0);
    EXPECT_LE(summary.playerChips, 2 * LobbyScene::kNewAccountMoney);
    EXPECT_TRUE(summary.faults.empty()) << RobotSession::format(summary);
    EXPECT_GE(summary.bookChecks, 1) << "the books are read once the lobby is up";
}

TEST_F(RobotRoadTest, AReturningPlayerSeesNoTerms) {
    launch();
    {
        // The block ends the first session before resetAll runs.
        RobotSession first(7);
        ASSERT_TRUE(first.runUntil(
            [] {
                return RobotPlayer::screenName() == "lobby" &&
                       eng::UserDefault::getInstance()->getBoolForKey("acceptTerm");
            },
            60.0));
    }
    resetAll();
    launch();
    RobotSession again(7);
    ASSERT_TRUE(
        again.runUntil([] { return RobotPlayer::currentScreen() == RobotPlayer::Screen::kLobby; }, 60.0));
    EXPECT_EQ(again.summary().screensSeen, (std::vector<std::string>{"login", "lobby"}));
    EXPECT_EQ(again.summary().counts.taps, 0);
    EXPECT_EQ(again.summary().counts.termsAccepted, 0);
    EXPECT_TRUE(again.summary().faults.empty()) << RobotSession::format(again.summary());
}

TEST(RobotSnapshotNames, AScreensNameBecomesAFileName) {
    EXPECT_EQ(snapshotFileName(1, "login"), "01-login.png");
    // The three characters " + " shrink to a single dash.
    EXPECT_EQ(snapshotFileName(2, "lobby + terms"), "02-lobby-terms.png");
    EXPECT_EQ(snapshotFileName(12, "room list 3"), "12-room-list-3.png");
    // A leading "../" leaves no dash behind, so the name is 03-x and not 03--x.
    EXPECT_EQ(snapshotFileName(3, "../x"), "03-x.png") << "no path can come out of a screen's name";
}

}  // namespace
