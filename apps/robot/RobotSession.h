#pragma once
// One robot's session on the launched game: frames of the engine's clock run back to back (no
// sleeping), the robot looking and touching after each, the checks after each, the books after
// every hand and every minute of game time, and a snapshot hook called for each new screen.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "RobotChecks.h"
#include "RobotPlayer.h"

namespace robot {

class RobotSession {
  public:
    static constexpr float kDt = 0.025f;  // the launch's frame interval
    static constexpr float kBooksEverySeconds = 60.0f;
    static constexpr float kSettleSeconds = 0.5f;  // a new screen's snapshots stop after this

    // One game's part of the run: what happened while it was the robot's game.
    struct GameFigures {
        int kind = -1;
        int64_t hands = 0;                    // hands, games or spins seen through
        int64_t chipsWon = 0, chipsLost = 0;  // the player's chips moving while at its tables
        std::set<std::string> screens;        // every screen seen in its turns
        int64_t faults = 0;
        double seconds = 0.0;  // game time in its turns
    };

    struct Summary {
        double gameSeconds = 0.0;
        int64_t frames = 0;
        RobotPlayer::Counts counts;
        int64_t playerChips = -1;  // wallet plus table money as the server has them; -1 before login
        std::vector<std::string> screensSeen;  // in the order first reached
        std::vector<std::string> faults;
        int64_t bookChecks = 0;
        int64_t screenChecks = 0;
        bool ledgerBalanced = true;  // at the last check of the books
        std::string waitingFor;      // what the robot was waiting for at the end, if anything
        uint32_t robotSeed = 0;
        bool serverSeeded = false;  // the game's generators replayed serverSeed (else the clock's)
        uint32_t serverSeed = 0;
        std::vector<GameFigures> games;  // in the order first played
        // The player's chips moving away from the tables (free chips, the daily gift).
        int64_t chipsWonElsewhere = 0, chipsLostElsewhere = 0;
    };

    // Called for a screen first reached, after each of its frames until it settles or the robot
    // is about to touch it: its name and its number in the order reached (from 1). The picture of
    // the last call is the settled one.
    using SnapshotHook = std::function<void(const std::string& screen, int number)>;

    explicit RobotSession(uint32_t seed);
    ~RobotSession();

    void setSnapshotHook(SnapshotHook hook) { snapshot = std::move(hook); }

    // Runs frames until `seconds` of game time have passed or the engine stops (the game ended);
    // may be called again to go on.
    void run(double seconds);
    // Frames until done() holds or `seconds` of game time passed; true when it held.
    bool runUntil(const std::function<bool()>& done, double seconds);

    Summary summary() const;
    // The summary as lines for a person: hands, chips, screens, faults.
    static std::string format(const Summary& summary);

    RobotPlayer& player() { return robot; }
    const RobotChecks& checks() const { return books; }

  private:
    bool frame();
    // The frame's hands, chips, screen and faults counted to the game the robot plays.
    void countForGame(const std::string& screen);

    uint32_t seed;
    RobotPlayer robot;
    RobotChecks books;
    SnapshotHook snapshot;
    std::vector<std::string> screens;
    std::set<std::string> known;
    std::string settling;  // the new screen still being drawn for its snapshot
    float settlingFor = 0.0f;
    double gameSeconds = 0.0;
    int64_t frames = 0;
    float sinceBooks = 0.0f;
    int64_t handsChecked = 0;
    std::vector<GameFigures> games;
    int64_t chipsElsewhereWon = 0, chipsElsewhereLost = 0;
    int64_t lastChips = -1, lastHands = 0;
    size_t lastFaults = 0;
};

}  // namespace robot
