// The robot's hour at the slot machine, as CI runs it: from the game's launch through the lobby's
// slot tile and the machine's room list to the machine, spinning by the handle and by automatic
// runs, changing its lines and reading the pay table, under the checks (the money shown after each
// spin against the server's, the chip ledger, the stored account, no error logged), with zero
// faults.
#include <gtest/gtest.h>

#include <cstdio>

#include "CGameConfig.h"
#include "RobotGame.h"
#include "RobotSession.h"
#include "ServerSeed.h"

namespace {

using robot::RobotSession;

class RobotSlotHourTest : public RobotGame {};

TEST_F(RobotSlotHourTest, OneSimulatedHourAtTheSlotMachineHasNoFault) {
    constexpr uint32_t kSeed = 20261228;
    ServerSeed::set(kSeed);
    launch();
    RobotSession session(kSeed);
    session.player().setGameKind(kGameSlotMachine);
    session.run(3600.0);
    const RobotSession::Summary summary = session.summary();
    std::fputs(RobotSession::format(summary).c_str(), stdout);
    const auto& slot = session.player().getSlotCounts();
    std::printf("slot: %lld pulls, %lld taps, %lld automatic runs, %lld pay tables\n",
                static_cast<long long>(slot.pulls), static_cast<long long>(slot.taps),
                static_cast<long long>(slot.runs), static_cast<long long>(slot.helps));
    EXPECT_TRUE(summary.faults.empty()) << RobotSession::format(summary);
    EXPECT_GE(summary.bookChecks, 59) << "the books every minute once logged in";
    EXPECT_GT(summary.counts.handsSeen, 200) << "spins seen through to their end";
    EXPECT_GT(slot.pulls, 0) << "spins by the handle";
    EXPECT_GT(slot.taps, 0);
    EXPECT_GT(slot.runs, 0) << "automatic runs";
    EXPECT_GT(slot.helps, 0) << "the pay table opened";
    EXPECT_GE(summary.counts.tablesLeft, 1) << "a machine left through the quit menu";
    EXPECT_GE(summary.playerChips, 0);
}

}  // namespace
