#pragma once
// Seeded random games for every referee. A test says how its room is set up,
// what the random players do before each tick (legal moves, refused ones,
// time-outs, departures) and what must hold after each message the server
// sends; the harness seeds everything from one number, plays the games one
// after another, counts the messages of each game and names every failure
// "after message N of game G, seed S", so a red run is replayed by its seed.
// A game that does not end within its ticks fails; the run stops at the first
// failure, which is the one worth reading.
//
//   class TalaRandomGameTest : public RandomGames<TalaFixture> {};
//   TEST_F(TalaRandomGameTest, FourBots) {
//       RandomGame game;
//       game.setUp = [this] { openTala(); seatBot(0, kChips); seatHuman(1, kChips); };
//       game.act = [this] { if (chance(4) == 0) draw(turn()); };
//       game.check = [this](const SentRecord& s) { expectCardsConserved(); };
//       play(game, 101, 25);
//   }
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "CommandIds.h"
#include "RoomHarness.h"

// What one referee's random test gives the harness. Every part may be left empty.
struct RandomGame {
    // Opens the room and seats the players; the test's own generator is seeded already and the
    // server's generators are seeded right after (opening a room may reseed them).
    std::function<void()> setUp;
    // Before each game (numbered from 1): whatever brings the next deal, or changes the table.
    std::function<void(int game)> beforeGame;
    // Before every tick while a game runs: the random players' moves.
    std::function<void()> act;
    // After every message the server sends.
    std::function<void(const SentRecord&)> check;
    int32_t endId = kCmdNotifyGameEnd;  // the message that closes one game
    int ticksPerGame = 600;             // a game still running after these seconds never ends
};

template <typename Fixture>
class RandomGames : public Fixture {
  protected:
    // Plays `games` games from this seed; the room is whatever setUp opened.
    void play(const RandomGame& game, unsigned seed, int games) {
        runSeed = seed;
        gameNumber = 1;
        messages = 0;
        ended = 0;
        rng.seed(seed);
        {
            ::testing::ScopedTrace trace(__FILE__, __LINE__, where());
            if (game.setUp) game.setUp();
        }
        if (::testing::Test::HasFailure()) return;
        this->reseed(seed, static_cast<long>(seed));
        this->onSend = [this, &game](const SentRecord& s) {
            ++messages;
            {
                ::testing::ScopedTrace trace(__FILE__, __LINE__,
                                             where() + " (message id " + std::to_string(s.cmdId) + ")");
                if (game.check) game.check(s);
            }
            if (s.cmdId == game.endId) {
                ++ended;
                ++gameNumber;
                messages = 0;
            }
        };
        for (int g = 1; g <= games && !::testing::Test::HasFailure(); ++g) {
            if (game.beforeGame) {
                ::testing::ScopedTrace trace(__FILE__, __LINE__, where());
                game.beforeGame(g);
            }
            for (int t = 0; t < game.ticksPerGame && ended < g && !::testing::Test::HasFailure(); ++t) {
                if (game.act) {
                    ::testing::ScopedTrace trace(__FILE__, __LINE__, where());
                    game.act();
                }
                if (ended >= g || ::testing::Test::HasFailure()) break;
                this->tickRoom(1);
            }
            if (ended < g && !::testing::Test::HasFailure()) {
                ADD_FAILURE() << "game " << g << " of seed " << seed << " never ended: no message "
                              << game.endId << " within " << game.ticksPerGame << " seconds, " << messages
                              << " messages into it";
            }
        }
        this->onSend = nullptr;
    }

    // Where the run stands, for failure messages.
    std::string where() const {
        return "after message " + std::to_string(messages) + " of game " + std::to_string(gameNumber) +
               ", seed " + std::to_string(runSeed);
    }
    // A number in [0, n) from the test's own generator.
    int chance(int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); }
    unsigned seed() const { return runSeed; }
    int gamesEnded() const { return ended; }

    std::mt19937 rng;  // the random players' choices, apart from the server's generators

  private:
    unsigned runSeed = 0;
    int gameNumber = 1;
    int messages = 0;
    int ended = 0;
};
