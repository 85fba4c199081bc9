// The robot's simulated hour of Mậu binh, as CI runs it under the sanitizers: from the game's
// launch to the Mậu binh tables, arranging every hand it plays by dragging cards as a person
// would, never showing a fouled arrangement, declaring the special hands the bar offers, with the
// books and the screen's money checked after every result, and zero faults.
#include <gtest/gtest.h>

#include <cstdio>

#include "CGameConfig.h"
#include "RobotGame.h"
#include "RobotSession.h"
#include "ServerSeed.h"

namespace {

using robot::RobotSession;

class RobotBinhHourTest : public RobotGame {};

TEST_F(RobotBinhHourTest, OneSimulatedHourOfMauBinhHasNoFault) {
    constexpr uint32_t kSeed = 20261228;
    ServerSeed::set(kSeed);
    launch();
    RobotSession session(kSeed);
    session.player().setGameKind(kGameBinh);
    session.run(3600.0);
    const RobotSession::Summary summary = session.summary();
    std::fputs(RobotSession::format(summary).c_str(), stdout);
    std::printf("mau binh: %lld arranged, %lld declared, %lld fouled marks seen\n",
                static_cast<long long>(session.player().binhHandsArranged),
                static_cast<long long>(session.player().binhSpecialsDeclared),
                static_cast<long long>(session.player().binhFouledSeen));
    EXPECT_TRUE(summary.faults.empty()) << RobotSession::format(summary);
    EXPECT_GT(summary.counts.handsSeen, 20) << "hands seen through to their hand-over";
    EXPECT_GT(session.player().binhHandsArranged + session.player().binhSpecialsDeclared, 20)
        << "hands arranged and shown from the bar";
    EXPECT_GT(summary.counts.drags, 50) << "cards dragged into their rows";
    EXPECT_EQ(session.player().binhFouledSeen, 0) << "it arranges legal hands";
    EXPECT_GT(summary.screenChecks, 100) << "the seats' money compared between hands";
    EXPECT_GE(summary.bookChecks, 59);
}

}  // namespace
