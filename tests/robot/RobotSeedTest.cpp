// The robot's session replays from its seed: the same seed over a fresh account plays the same
// game through the screens (the same hands, the same chips, the same touches), and the summary
// names the seeds so a failing run can be played again.
#include <gtest/gtest.h>

#include <string>

#include "RobotGame.h"
#include "RobotSession.h"
#include "ServerSeed.h"
#include "TempDir.h"

namespace {

using robot::RobotSession;

class RobotSeedTest : public RobotGame {
  protected:
    void TearDown() override {
        RobotGame::TearDown();
        ServerSeed::clear();
    }

    // A few minutes of game time from the launch over an account of its own, seeded as
    // `vanto --autoplay --seed N` seeds it.
    RobotSession::Summary play(uint32_t seed, const TempDir& folder) {
        resetAll();
        options.dataDir = folder.path.substr(0, folder.path.size() - 1);
        ServerSeed::set(seed);
        launch();
        RobotSession session(seed);
        session.run(kSeconds);
        return session.summary();
    }

    static constexpr double kSeconds = 240.0;
};

TEST_F(RobotSeedTest, TheSameSeedPlaysTheSameSessionAgain) {
    TempDir first, again, other;
    const RobotSession::Summary a = play(42, first);
    const RobotSession::Summary b = play(42, again);
    const RobotSession::Summary c = play(43, other);
    const std::string text = RobotSession::format(a);
    EXPECT_TRUE(a.faults.empty()) << text;
    EXPECT_GT(a.counts.handsSeen, 0) << "the robot reached a table and saw hands end\n" << text;
    EXPECT_NE(text.find("seed: the robot's 42, the game's and its server's 42\n"), std::string::npos) << text;

    EXPECT_EQ(RobotSession::format(b), text);
    EXPECT_EQ(b.counts.handsSeen, a.counts.handsSeen);
    EXPECT_EQ(b.counts.taps, a.counts.taps);
    EXPECT_EQ(b.playerChips, a.playerChips);
    EXPECT_EQ(b.screensSeen, a.screensSeen);

    EXPECT_NE(RobotSession::format(c), text) << "another seed, another session";
}

TEST_F(RobotSeedTest, WithoutASeedTheSummarySaysTheClockSeededTheGame) {
    launch();
    RobotSession session(7);
    session.run(1.0);
    EXPECT_NE(RobotSession::format(session.summary())
                  .find("seed: the robot's 7, the game and its server from the clock\n"),
              std::string::npos);
}

}  // namespace
