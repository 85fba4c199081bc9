// The robot's session as CI runs it: one simulated hour from the game's launch through every
// screen that stands, under the checks (screen money against the server, the chip ledger, the
// stored account, no error logged by any frame), with zero faults.
#include <gtest/gtest.h>

#include "RobotGame.h"
#include "RobotSession.h"

namespace {

using robot::RobotSession;

class RobotSessionTest : public RobotGame {};

TEST_F(RobotSessionTest, OneSimulatedHourThroughTheScreensHasNoFault) {
    launch();
    RobotSession session(20261227);
    session.run(3600.0);
    const RobotSession::Summary summary = session.summary();
    std::fputs(RobotSession::format(summary).c_str(), stdout);
    EXPECT_EQ(summary.frames, 144000);
    EXPECT_TRUE(summary.faults.empty()) << RobotSession::format(summary);
    EXPECT_GE(summary.bookChecks, 59) << "the books every minute once logged in";
    EXPECT_GE(summary.screensSeen.size(), 3u) << "login, terms, lobby at least";
    EXPECT_GE(summary.playerChips, 0);
}

}  // namespace
