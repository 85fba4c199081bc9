// The robot's simulated hour at Hong Kong stud, as CI runs it under the sanitizers: from the
// launch through the lobby's stud tile, its room list and its tables, choosing the shown card in
// the dialog, betting from the bar (pre-selections included), buying in and leaving through the
// quit menu, under the checks (the seats' money against the server after every hand, the chip
// ledger, the stored account, no error logged by any frame), with zero faults.
#include <gtest/gtest.h>

#include <cstdio>

#include "CGameConfig.h"
#include "RobotGame.h"
#include "RobotSession.h"
#include "ServerSeed.h"

namespace {

using robot::RobotSession;

class RobotPokerHKHourTest : public RobotGame {};

TEST_F(RobotPokerHKHourTest, OneSimulatedHourOfHongKongStudHasNoFault) {
    constexpr uint32_t kSeed = 20261228;
    ServerSeed::set(kSeed);
    launch();
    RobotSession session(kSeed);
    session.player().setGameKind(kGamePokerHK);
    session.run(3600.0);
    const RobotSession::Summary summary = session.summary();
    std::fputs(RobotSession::format(summary).c_str(), stdout);
    EXPECT_TRUE(summary.faults.empty()) << RobotSession::format(summary);
    EXPECT_GE(summary.bookChecks, 59) << "the books every minute once logged in";
    bool studList = false, studTable = false;
    for (const std::string& screen : summary.screensSeen) {
        studList = studList || screen == "room list " + std::to_string(kGamePokerHK);
        studTable = studTable || screen.rfind("table", 0) == 0;
    }
    EXPECT_TRUE(studList) << "the stud room list";
    EXPECT_TRUE(studTable) << "a stud table";
    EXPECT_GT(summary.counts.turnsPlayed, 0) << "turns played from the action bar";
    EXPECT_GT(summary.counts.handsSeen, 10) << "hands seen through to their end";
    EXPECT_GT(summary.screenChecks, 1000) << "the seats' money compared between hands";
    EXPECT_GE(summary.counts.tablesLeft, 1) << "a table left through the quit menu";
    EXPECT_GE(summary.counts.buyIns, 1) << "a table joined through the buy-in dialog";
    EXPECT_GT(session.player().getStudChoices(), 10) << "shown cards chosen in the dialog";
    EXPECT_GT(session.player().getStudPreselections(), 0) << "actions pre-selected while others acted";
    std::printf("stud: %lld cards chosen, %lld pre-selections\n",
                static_cast<long long>(session.player().getStudChoices()),
                static_cast<long long>(session.player().getStudPreselections()));
}

}  // namespace
