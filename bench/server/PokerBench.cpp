// One complete hold'em game and one complete Hong Kong stud game of three bots,
// from the deal through every betting round and the showdown to the end of the
// game, on a server brought up as the application brings it up.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "../../apps/world/WorldSession.h"
#include "../../tests/engine/resources/TempDir.h"
#include "CAbstractGameLogic.h"
#include "CGameConfig.h"
#include "CGameServer.h"
#include "CRoom.h"

namespace {

constexpr int64_t kPlenty = 1000000000;
constexpr int kBots = 3;

void BM_PokerBotGame(benchmark::State& state, int kind) {
    TempDir data;
    WorldSession::start(data.path,
                        (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "Resources").string());
    SERVER::CGameServer* server = CBaseServer::getInstance()->getGameSeverById(kind);
    CUserInfo* owner = SERVER::CGameServer::createAutoBot(kind);
    SERVER::CRoom* room = server && owner ? server->createRoom(0, owner, 0, 1000, false) : nullptr;
    if (!room) {
        state.SkipWithError("no poker room");
        delete owner;
        WorldSession::stop();
        return;
    }
    for (int c = 1; c < kBots; ++c) room->handleUserJoinRoom(SERVER::CGameServer::createAutoBot(kind), -1);
    SERVER::CAbstractGameLogic* logic = room->getGameLogic();
    int games = 0;
    for (auto _ : state) {
        for (int c = 0; c < room->getMaxUser(); ++c) {
            CUserInfo* bot = room->getUserByChair(c)->user;
            if (!bot) continue;
            bot->tableMoney = kPlenty / 1000;
            bot->roundsBeforeQuit = kPlenty;
            bot->botPatience = kPlenty;
        }
        logic->startGame();
        for (int t = 0; t < 400 && room->getRoomState() == SERVER::kRoomPlaying; ++t) room->update(1.0f);
        ++games;
    }
    state.counters["games"] = games;
    WorldSession::stop();
}
BENCHMARK_CAPTURE(BM_PokerBotGame, Holdem, kGamePokerUS)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PokerBotGame, HongKongStud, kGamePokerHK)->Unit(benchmark::kMicrosecond);

}  // namespace
