// The robot's simulated hour at the Tá lả tables, as CI runs it: from the game's launch through
// the lobby's Tá lả tile, its room list and its tables, playing every turn from the action bar
// and the card sprites, under the checks (screen money against the server after each game, the
// chip ledger, the stored account, no error logged by any frame), with zero faults.
#include <gtest/gtest.h>

#include <cstdio>

#include "CGameConfig.h"
#include "RobotGame.h"
#include "RobotSession.h"
#include "ServerSeed.h"

namespace {

using robot::RobotSession;

class RobotTalaHourTest : public RobotGame {};

TEST_F(RobotTalaHourTest, OneSimulatedHourOfTalaHasNoFault) {
    constexpr uint32_t kSeed = 20261229;
    ServerSeed::set(kSeed);
    launch();
    RobotSession session(kSeed);
    session.player().setGameKind(kGameTala);
    session.run(3600.0);
    const RobotSession::Summary summary = session.summary();
    std::fputs(RobotSession::format(summary).c_str(), stdout);
    std::printf("tala: %lld eats, %lld lays, %lld sends\n",
                static_cast<long long>(session.player().getTalaEats()),
                static_cast<long long>(session.player().getTalaLays()),
                static_cast<long long>(session.player().getTalaSends()));
    EXPECT_TRUE(summary.faults.empty()) << RobotSession::format(summary);
    EXPECT_GE(summary.bookChecks, 59) << "the books every minute once logged in";
    EXPECT_GT(summary.counts.turnsPlayed, 20) << "turns played from the action bar";
    EXPECT_GT(summary.counts.handsSeen, 10) << "games seen through to their end";
    EXPECT_GT(summary.screenChecks, 100) << "the seats' money compared between games";
    EXPECT_GT(session.player().getTalaLays(), 0) << "melds laid through the bar";
    EXPECT_GE(summary.playerChips, 0);
    ServerSeed::clear();
}

}  // namespace
