// One slot machine spin (five lines, the result message encoded), and one
// complete Mậu binh game of three bots from the deal through their shows and
// the result to the end of the game, on a server brought up as the
// application brings it up.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "../../apps/world/WorldSession.h"
#include "../../tests/engine/resources/TempDir.h"
#include "CGameServer.h"
#include "CRoom.h"
#include "logic/GameLogicBinh.h"
#include "logic/GameLogicSlotMachine.h"

namespace {

constexpr int64_t kPlenty = 1000000000;

std::string packagedResources() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "Resources").string();
}

CUserInfo* makePlayer(uint32_t uid) {
    SUserLoginData data;
    data.uid = uid;
    data.userName = uid == 0 ? "bot" : "player";
    data.displayName = data.userName;
    data.money = kPlenty;
    CUserInfo* user = new CUserInfo(data);
    user->persistent = false;  // the referee's work, not the settings store's writes
    return user;
}

void BM_SlotSpin(benchmark::State& state) {
    TempDir data;
    WorldSession::start(data.path, packagedResources());
    SERVER::CGameServer* server = CBaseServer::getInstance()->getGameSeverById(kGameSlotMachine);
    CUserInfo* player = makePlayer(2);
    player->setGameSvrId(kGameSlotMachine);
    SERVER::CRoom* room = server ? server->createRoom(0, player, 0, 100, false) : nullptr;
    if (!room) {
        state.SkipWithError("no slot room");
        delete player;
        WorldSession::stop();
        return;
    }
    room->update(1.0f);  // the game starts a second after the player sits
    auto* slot = static_cast<SERVER::GameLogicSlotMachine*>(room->getGameLogic());
    CommandRequestSpinSlotMachine spin = CommandRequestSpinSlotMachine_init_zero;
    spin.cmdId = kCmdRequestSpinSlotMachine;
    spin.lines = SERVER::GameLogicSlotMachine::kMaxLines;
    for (auto _ : state) {
        player->tableMoney = kPlenty;
        benchmark::DoNotOptimize(slot->handleUserSpinEx(player, spin));
    }
    room->handleUserLeftRoom(player);
    delete player;
    WorldSession::stop();
}
BENCHMARK(BM_SlotSpin)->Unit(benchmark::kMicrosecond);

void BM_BinhBotGame(benchmark::State& state) {
    TempDir data;
    WorldSession::start(data.path, packagedResources());
    SERVER::CGameServer* server = CBaseServer::getInstance()->getGameSeverById(kGameBinh);
    CUserInfo* owner = makePlayer(0);
    SERVER::CRoom* room = server ? server->createRoom(0, owner, 0, 1000, false) : nullptr;
    if (!room) {
        state.SkipWithError("no Mậu binh room");
        delete owner;
        WorldSession::stop();
        return;
    }
    for (int c = 1; c < 3; ++c) room->handleUserJoinRoom(makePlayer(0), -1);
    SERVER::CAbstractGameLogic* logic = room->getGameLogic();
    int games = 0;
    for (auto _ : state) {
        for (int c = 0; c < room->getMaxUser(); ++c) {
            CUserInfo* bot = room->getUserByChair(c)->user;
            if (!bot) continue;
            bot->tableMoney = kPlenty;
            bot->roundsBeforeQuit = kPlenty;
            bot->botPatience = kPlenty;
        }
        logic->startGame();
        for (int t = 0; t < 200 && room->getRoomState() == SERVER::kRoomPlaying; ++t) room->update(1.0f);
        ++games;
    }
    state.counters["games"] = games;
    WorldSession::stop();
}
BENCHMARK(BM_BinhBotGame)->Unit(benchmark::kMicrosecond);

}  // namespace
