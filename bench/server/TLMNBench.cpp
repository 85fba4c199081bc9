// Tiến lên bots: one bot's move (the analysis of its hand, its choice and the
// referee's handling of it) over many positions taken from bot games, with its
// median and 99th percentile; and one complete game of bots only for each
// kind (four seats by cards left, two seats, four seats by rank), on a server
// brought up as the application brings it up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "../../apps/world/WorldSession.h"
#include "../../tests/engine/resources/TempDir.h"
#include "CGameServer.h"
#include "CRoom.h"
#include "MTRand.h"
#include "logic/GameLogicTLMN.h"

namespace {

constexpr int64_t kPlenty = 1000000000;

// The referee with the part of its state that one move changes, saved and put back.
class BenchTLMN : public SERVER::GameLogicTLMN {
public:
    struct Position {
        TLMNData data;
        TLMNRule::SAutoTLMNData parts[kMaxSeats];
        bool twos;
        int32_t stake, chopped;
        bool chain;
    };
    Position save() const {
        Position p{gameData, {}, twosOutstanding, chopStake, choppedChair, chopChain};
        for (int c = 0; c < kMaxSeats; ++c) p.parts[c] = autoData[c];
        return p;
    }
    void restore(const Position& p) {
        gameData = p.data;
        for (int c = 0; c < kMaxSeats; ++c) autoData[c] = p.parts[c];
        twosOutstanding = p.twos;
        chopStake = p.stake;
        choppedChair = p.chopped;
        chopChain = p.chain;
        turnUsed = false;
    }
    // The bot holding the turn is about to act.
    bool botToMove() const {
        return gameData.state == kStatePlaying && !turnUsed && validChair(gameData.turnChair) &&
               isBot[gameData.turnChair] && delayed.step == kStepThrowCard && delayed.seconds == 1;
    }
    int move() {
        const int t = gameData.turnChair;
        const bool opening = t == gameData.firstChair && gameData.firstCard >= 0;
        return autoThrowCard(t, opening ? gameData.firstCard : -1);
    }
};

// A room of bots only of one Tiến lên kind on a fresh server; room is null when it could not open.
class BotTable {
public:
    explicit BotTable(int kind) {
        WorldSession::start(data.path,
                            (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "Resources")
                                .string());
        CBaseServer::setGameLogicFactory([](int, int) -> SERVER::CAbstractGameLogic* { return new BenchTLMN(); });
        SERVER::CGameServer* server = CBaseServer::getInstance()->getGameSeverById(kind);
        CUserInfo* owner = SERVER::CGameServer::createAutoBot(kind);
        room = server && owner ? server->createRoom(0, owner, 0, 1000, false) : nullptr;
        if (!room) {
            delete owner;
            return;
        }
        for (int c = 1; c < room->getMaxUser(); ++c) room->handleUserJoinRoom(SERVER::CGameServer::createAutoBot(kind), -1);
        MTRand_int32().seed(7);
        srand48(7);
    }
    ~BotTable() {
        CBaseServer::setGameLogicFactory(nullptr);
        WorldSession::stop();
    }
    BotTable(const BotTable&) = delete;
    BotTable& operator=(const BotTable&) = delete;

    BenchTLMN* referee() const { return room ? static_cast<BenchTLMN*>(room->getGameLogic()) : nullptr; }

    void keepBotsPlaying() {
        for (int c = 0; c < room->getMaxUser(); ++c) {
            CUserInfo* bot = room->getUserByChair(c)->user;
            if (!bot) continue;
            bot->tableMoney = kPlenty / 1000;
            bot->roundsBeforeQuit = static_cast<int32_t>(kPlenty);
            bot->botPatience = static_cast<int32_t>(kPlenty);
        }
    }

    // One game from the deal to its end; calls `seen` before every second of it.
    template <typename Seen>
    void playGame(Seen seen) {
        keepBotsPlaying();
        referee()->startGame();
        for (int t = 0; t < 3000 && room->getRoomState() == SERVER::kRoomPlaying; ++t) {
            seen();
            room->update(1.0f);
        }
    }

    TempDir data;
    SERVER::CRoom* room = nullptr;
};

void BM_TLMNBotMove(benchmark::State& state, int kind) {
    BotTable t(kind);
    if (!t.room) {
        state.SkipWithError("no Tiến lên room");
        return;
    }
    std::vector<BenchTLMN::Position> positions;
    for (int g = 0; g < 100; ++g)
        t.playGame([&] {
            if (t.referee()->botToMove()) positions.push_back(t.referee()->save());
        });
    // The moves read the seats of a running game.
    t.keepBotsPlaying();
    t.referee()->startGame();
    std::vector<double> micros;
    micros.reserve(positions.size());
    size_t next = 0;
    for (auto _ : state) {
        t.referee()->restore(positions[next++ % positions.size()]);
        const auto begin = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(t.referee()->move());
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - begin).count();
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
    state.counters["positions"] = static_cast<double>(positions.size());
}
BENCHMARK_CAPTURE(BM_TLMNBotMove, FourSeats, kGameTLMN)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TLMNBotMove, ByRank, kGameTLMNRank)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_TLMNBotGame(benchmark::State& state, int kind) {
    BotTable t(kind);
    if (!t.room) {
        state.SkipWithError("no Tiến lên room");
        return;
    }
    int games = 0;
    for (auto _ : state) {
        t.playGame([] {});
        ++games;
    }
    state.counters["games"] = games;
}
BENCHMARK_CAPTURE(BM_TLMNBotGame, FourSeats, kGameTLMN)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TLMNBotGame, TwoSeats, kGameTLMNSolo)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TLMNBotGame, ByRank, kGameTLMNRank)->Unit(benchmark::kMicrosecond);

}  // namespace
