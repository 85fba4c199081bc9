// The random-game harness on the test referee, whose games start on the base's
// countdown and end three seconds later: every message is checked and counted
// within its game, failures are named by message, game and seed, and a game
// that does not end is a failure.
#include <gtest/gtest-spi.h>

#include <string>
#include <vector>

#include "RandomGames.h"
#include "TestReferee.h"

namespace {

class RandomGamesTest : public RandomGames<RoomHarness> {
  protected:
    // Two players in room `roomId`; what their sitting down sent is forgotten.
    RandomGame twoPlayers(int roomId = 0) {
        RandomGame game;
        game.setUp = [this, roomId] {
            openRoom(
                kGameTLMN, 0, [] { return new TestReferee(); }, nullptr, 0, roomId);
            seatHuman(0, 100000);
            seatHuman(1, 100000);
            clearSends();
        };
        return game;
    }
};

TEST_F(RandomGamesTest, ChecksEveryMessageAndNamesItWithinItsGame) {
    RandomGame game = twoPlayers();
    std::vector<std::string> ends;  // where the run stood at each game's last message
    int checked = 0;
    int acts = 0;
    game.check = [&](const SentRecord& s) {
        ++checked;
        if (s.cmdId == kCmdNotifyGameEnd) ends.push_back(where());
    };
    game.act = [&] { ++acts; };
    play(game, 9, 3);
    EXPECT_FALSE(HasFailure());
    EXPECT_EQ(gamesEnded(), 3);
    EXPECT_EQ(checked, static_cast<int>(sends.size())) << "a message went unchecked";
    EXPECT_GT(acts, 3 * TestReferee::kGameSeconds);
    ASSERT_EQ(ends.size(), 3u);
    // The same messages each game: the start, the result and the end.
    const std::string perGame = ends[0].substr(0, ends[0].find(" of game"));
    EXPECT_EQ(ends[0], perGame + " of game 1, seed 9");
    EXPECT_EQ(ends[1], perGame + " of game 2, seed 9");
    EXPECT_EQ(ends[2], perGame + " of game 3, seed 9");
    EXPECT_EQ(perGame, "after message 3") << "start, result and end";
}

TEST_F(RandomGamesTest, AFailedCheckIsNamedByMessageGameAndSeed) {
    RandomGame game = twoPlayers();
    game.check = [&](const SentRecord& s) {
        if (s.cmdId == kCmdNotifyGameResult && gamesEnded() == 1) ADD_FAILURE() << "the money is wrong";
    };
    EXPECT_NONFATAL_FAILURE(play(game, 21, 2), "after message 2 of game 2, seed 21");
}

TEST_F(RandomGamesTest, AGameThatOutlastsItsTicksNeverEnded) {
    RandomGame game = twoPlayers();
    game.ticksPerGame = 2;  // the referee needs its countdown and three seconds more
    EXPECT_NONFATAL_FAILURE(play(game, 4, 1), "game 1 of seed 4 never ended");
}

TEST_F(RandomGamesTest, OneSeedPlaysTheSameGamesAgain) {
    std::vector<int> draws[2];
    for (int run = 0; run < 2; ++run) {
        RandomGame game = twoPlayers(run);
        game.act = [&] { draws[run].push_back(chance(1000)); };
        play(game, 33, 2);
    }
    EXPECT_EQ(draws[0], draws[1]);
    EXPECT_FALSE(draws[0].empty());
}

}  // namespace
