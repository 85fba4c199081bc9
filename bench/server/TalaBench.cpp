// Tá lả bots: one bot's decision (eat or draw, the card to throw, what to
// send, which melds to lay) over many positions taken from real bot games,
// with its median and 99th percentile; and one complete game of four bots from
// the deal to the end of the game, on a server brought up as the application
// brings it up.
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
#include "TalaRule.h"
#include "logic/CGameLogicTala.h"

namespace {

using Tala = SERVER::CGameLogicTala;
constexpr int64_t kPlenty = 1000000000;

// A Tá lả room of four bots on a fresh server; null when it could not be opened.
class BotTable {
  public:
    BotTable() {
        WorldSession::start(
            data.path,
            (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "Resources")
                .string());
        CBaseServer::setGameLogicFactory([](int kind, int) -> SERVER::CAbstractGameLogic* {
            return kind == kGameTala ? new Tala() : nullptr;
        });
        SERVER::CGameServer* server = CBaseServer::getInstance()->getGameSeverById(kGameTala);
        CUserInfo* owner = SERVER::CGameServer::createAutoBot(kGameTala);
        room = server && owner ? server->createRoom(0, owner, 0, 1000, false) : nullptr;
        if (!room) {
            delete owner;
            return;
        }
        for (int c = 1; c < Tala::kChairs; ++c)
            room->handleUserJoinRoom(SERVER::CGameServer::createAutoBot(kGameTala), -1);
        MTRand_int32().seed(7);
        srand48(7);
    }
    ~BotTable() {
        CBaseServer::setGameLogicFactory(nullptr);
        WorldSession::stop();
    }

    Tala* tala() const { return room ? static_cast<Tala*>(room->getGameLogic()) : nullptr; }

    void keepBotsPlaying() {
        for (int c = 0; c < room->getMaxUser(); ++c) {
            CUserInfo* bot = room->getUserByChair(c)->user;
            if (!bot) continue;
            bot->tableMoney = kPlenty / 1000;
            bot->roundsBeforeQuit = static_cast<int32_t>(kPlenty);
            bot->botPatience = static_cast<int32_t>(kPlenty);
        }
    }

    // One game from the deal to the end; calls `seen` after every second of it.
    template <typename Seen>
    void playGame(Seen seen) {
        keepBotsPlaying();
        tala()->startGame();
        for (int t = 0; t < 2000 && room->getRoomState() == SERVER::kRoomPlaying; ++t) {
            room->update(1.0f);
            seen();
        }
    }

    TempDir data;
    SERVER::CRoom* room = nullptr;
};

struct Position {
    TaLaData table;
    int chair;
};

// Every position where a bot is about to decide, from a few hundred bot games.
std::vector<Position> collectPositions(BotTable& t, int games) {
    std::vector<Position> out;
    for (int g = 0; g < games; ++g) {
        int lastChair = -1, lastPhase = -1;
        t.playGame([&] {
            const TaLaData& table = t.tala()->getTableState();
            if (table.phase < Tala::kPhaseGetCard ||
                (table.turnChair == lastChair && table.phase == lastPhase))
                return;
            lastChair = table.turnChair;
            lastPhase = table.phase;
            out.push_back(Position{table, table.turnChair});
        });
    }
    return out;
}

// The choice the bot makes in the position's phase.
int decide(Tala* tala, int chair, int phase) {
    switch (phase) {
        case Tala::kPhaseGetCard: {
            int card = -1;
            return tala->chooseEatSource(chair, card);
        }
        case Tala::kPhaseThrow:
            return tala->getCanThrowCardId(chair, tala->getThrowLevel(chair));
        case Tala::kPhaseSpend:
            return static_cast<int>(tala->getSpendAbles(tala->getTableState().hands[chair]).size());
        default:
            return TalaRule::getUserAllPhom(tala->getTableState().hands[chair], false).meldCount;
    }
}

void BM_TalaBotMove(benchmark::State& state) {
    BotTable t;
    if (!t.room) {
        state.SkipWithError("no Tá lả room");
        return;
    }
    std::vector<Position> positions = collectPositions(t, 200);
    // A throw position whose hand is all in melds would end the game instead of throwing.
    positions.erase(std::remove_if(positions.begin(), positions.end(),
                                   [](const Position& p) {
                                       const _CardGroup& hand = p.table.hands[p.chair];
                                       return p.table.phase == Tala::kPhaseThrow &&
                                              TalaRule::checkUThuong(hand, false);
                                   }),
                    positions.end());
    // The decisions read the seats of a running game.
    t.keepBotsPlaying();
    t.tala()->startGame();
    std::vector<double> micros;
    micros.reserve(positions.size());
    size_t next = 0;
    for (auto _ : state) {
        const Position& p = positions[next++ % positions.size()];
        t.tala()->getTableState() = p.table;
        const auto begin = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(decide(t.tala(), p.chair, p.table.phase));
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
BENCHMARK(BM_TalaBotMove)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_TalaBotGame(benchmark::State& state) {
    BotTable t;
    if (!t.room) {
        state.SkipWithError("no Tá lả room");
        return;
    }
    int games = 0;
    for (auto _ : state) {
        t.playGame([] {});
        ++games;
    }
    state.counters["games"] = games;
}
BENCHMARK(BM_TalaBotGame)->Unit(benchmark::kMicrosecond);

}  // namespace
