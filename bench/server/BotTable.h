#pragma once
// What the referee benchmarks share: a room of bots only, of one game kind, on
// a fresh server brought up as the application brings it up; whole games
// played on it; and single bot moves timed one by one, with their median and
// 99th percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "CAbstractGameLogic.h"
#include "CGameServer.h"
#include "CRoom.h"
#include "MTRand.h"
#include "TempDir.h"
#include "WorldSession.h"

class BotTable {
  public:
    static constexpr int64_t kPlenty = 1000000000;

    // bots: how many seats to fill (0: every seat); make: the referee to build for the room, or
    // null for the one the server builds for the kind.
    explicit BotTable(int kind, int bots = 0, std::function<SERVER::CAbstractGameLogic*()> make = nullptr) {
        WorldSession::start(data.path, resources());
        if (make) CBaseServer::setGameLogicFactory([make](int, int) { return make(); });
        SERVER::CGameServer* server = CBaseServer::getInstance()->getGameSeverById(kind);
        CUserInfo* owner = SERVER::CGameServer::createAutoBot(kind);
        room = server && owner ? server->createRoom(0, owner, 0, 1000, false) : nullptr;
        if (!room) {
            delete owner;
            return;
        }
        seats = bots > 0 ? std::min(bots, room->getMaxUser()) : room->getMaxUser();
        fillSeats();
        MTRand_int32().seed(7);
        srand48(7);
    }
    ~BotTable() {
        CBaseServer::setGameLogicFactory(nullptr);
        WorldSession::stop();
    }
    BotTable(const BotTable&) = delete;
    BotTable& operator=(const BotTable&) = delete;

    // Where the build was configured, so that every benchmark including this runs from any folder.
    static std::string resources() { return VANTO_RESOURCES; }

    SERVER::CAbstractGameLogic* referee() const { return room ? room->getGameLogic() : nullptr; }

    // Chips and patience enough that no bot leaves or stands up between games. A bot that went
    // home anyway (a poker bot left with less than two bets goes at the end of the game) is
    // replaced, so that the table stays as full as it was made.
    void keepBotsPlaying() {
        fillSeats();
        for (int c = 0; c < room->getMaxUser(); ++c) {
            CUserInfo* bot = room->getUserByChair(c)->user;
            if (!bot) continue;
            bot->tableMoney = kPlenty / 1000;
            bot->roundsBeforeQuit = static_cast<int32_t>(kPlenty);
            bot->botPatience = static_cast<int32_t>(kPlenty);
        }
    }

    // One game from the deal to its end (at most maxSeconds); calls `seen` before every second.
    template <typename Seen>
    void playGame(int maxSeconds, Seen seen) {
        keepBotsPlaying();
        referee()->startGame();
        for (int t = 0; t < maxSeconds && room->getRoomState() == SERVER::kRoomPlaying; ++t) {
            seen();
            room->update(1.0f);
        }
    }

    // New bots in the empty chairs, up to the seats the table keeps.
    void fillSeats() {
        for (int c = room->getNumUserPlaying(); c < seats; ++c) {
            CUserInfo* bot = SERVER::CGameServer::createAutoBot(room->getGameSvrId());
            if (bot && room->handleUserJoinRoom(bot, -1) < 0) SERVER::CGameServer::releaseBot(bot);
        }
    }

    TempDir data;
    SERVER::CRoom* room = nullptr;
    int seats = 0;  // the bots the table keeps
};

// Whole games of bots, one per iteration.
inline void playBotGames(benchmark::State& state, BotTable& table, int maxSeconds) {
    if (!table.room) {
        state.SkipWithError("the room did not open");
        return;
    }
    int games = 0;
    for (auto _ : state) {
        table.playGame(maxSeconds, [] {});
        ++games;
    }
    state.counters["games"] = games;
}

// Times one move per iteration, each on its own position: setUp(i) puts position i in place
// (not timed), move() makes the bot's move. Reports the median and 99th percentile in
// microseconds; register the benchmark with UseManualTime().
template <typename SetUp, typename Move>
void timeBotMoves(benchmark::State& state, size_t positions, SetUp setUp, Move move) {
    if (positions == 0) {
        state.SkipWithError("no positions");
        return;
    }
    std::vector<double> micros;
    size_t next = 0;
    for (auto _ : state) {
        setUp(next++ % positions);
        const auto begin = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(move());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
    state.counters["positions"] = static_cast<double>(positions);
}
