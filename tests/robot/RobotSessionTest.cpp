// The robot's session as CI runs it: one simulated hour from the game's launch through every
// screen that stands, under the checks (screen money against the server, the chip ledger, the
// stored account, no error logged by any frame), with zero faults. The game and its server play
// from the robot's seed, so a failure here replays with
// `vanto --autoplay --minutes 60 --seed 20261227` over a fresh --data folder.
#include <gtest/gtest.h>

#include <cstdio>

#include "Command.pb.h"
#include "CommandIds.h"
#include "Constants.h"
#include "LobbyScene.h"
#include "NetworkManager.h"
#include "RobotGame.h"
#include "RobotSession.h"
#include "ServerSeed.h"
#include "UiScreen.h"
#include "UtilAsset.h"

namespace {

using robot::RobotPlayer;
using robot::RobotSession;

class RobotSessionTest : public RobotGame {};

TEST_F(RobotSessionTest, OneSimulatedHourThroughTheScreensHasNoFault) {
    constexpr uint32_t kSeed = 20261227;
    ServerSeed::set(kSeed);
    launch();
    RobotSession session(kSeed);
    session.run(3600.0);
    const RobotSession::Summary summary = session.summary();
    std::fputs(RobotSession::format(summary).c_str(), stdout);
    EXPECT_EQ(summary.frames, 144000);
    EXPECT_TRUE(summary.faults.empty()) << RobotSession::format(summary);
    EXPECT_GE(summary.bookChecks, 59) << "the books every minute once logged in";
    EXPECT_GE(summary.screensSeen.size(), 5u)
        << "login, terms, lobby, the hold'em room list, a table at least";
    EXPECT_GT(summary.counts.turnsPlayed, 0) << "turns played from the action bar";
    EXPECT_GT(summary.counts.handsSeen, 10) << "hands seen through to their end";
    EXPECT_GT(summary.screenChecks, 1000) << "the seats' money compared between hands";
    EXPECT_GE(summary.counts.buyIns, 1) << "a table joined through the buy-in dialog";
    EXPECT_GE(summary.counts.tablesPicked, 1) << "a table picked from the room list";
    EXPECT_GE(summary.playerChips, 0);
    // Short of chips it visits the free chips; a visit must end with chips taken (RobotFreeChipTest
    // starts it short, as the hour may never be).
    if (summary.counts.freeChipVisits > 0) {
        EXPECT_GE(summary.counts.freeChipsTaken, 1) << "free chips taken";
    }
}

}  // namespace
