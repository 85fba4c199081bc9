// The robot's simulated hour at each Tiến lên table (four seats, two seats, paid by rank) from the
// game's launch, under the session's checks (screen money against the server after every result,
// the chip ledger, the stored account, no error logged by any frame), with zero faults.
#include <gtest/gtest.h>

#include <cstdio>

#include "CGameConfig.h"
#include "RobotGame.h"
#include "RobotSession.h"
#include "ServerSeed.h"

namespace {

using robot::RobotSession;

class RobotTienLenHourTest : public RobotGame, public ::testing::WithParamInterface<int> {};

TEST_P(RobotTienLenHourTest, OneSimulatedHourAtTheTableHasNoFault) {
    const int kind = GetParam();
    const uint32_t seed = 20261228 + static_cast<uint32_t>(kind);
    ServerSeed::set(seed);
    launch();
    RobotSession session(seed);
    session.player().setGameKind(kind);
    session.run(3600.0);
    const RobotSession::Summary summary = session.summary();
    std::fputs(RobotSession::format(summary).c_str(), stdout);
    std::printf("tien len: %lld throws, %lld passes, %lld drags, %lld sorts\n",
                static_cast<long long>(session.player().tienLenThrows()),
                static_cast<long long>(session.player().tienLenPasses()),
                static_cast<long long>(session.player().tienLenDrags()),
                static_cast<long long>(session.player().tienLenSorts()));
    EXPECT_TRUE(summary.faults.empty()) << RobotSession::format(summary);
    EXPECT_GE(summary.bookChecks, 59) << "the books every minute once logged in";
    EXPECT_GT(summary.counts.handsSeen, 20) << "games seen through to their result";
    EXPECT_GT(summary.counts.turnsPlayed, 20) << "turns played from the bar";
    EXPECT_GT(session.player().tienLenThrows(), 20) << "throws sent";
    EXPECT_GT(session.player().tienLenPasses(), 0) << "passes sent";
    EXPECT_GT(session.player().tienLenDrags(), 0) << "picks by a drag across the hand";
    EXPECT_GT(summary.screenChecks, 100) << "the seats' money compared between games";
    EXPECT_GE(summary.playerChips, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RobotTienLenHourTest,
                         ::testing::Values(kGameTLMN, kGameTLMNSolo, kGameTLMNRank),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "kind" + std::to_string(info.param);
                         });

}  // namespace
