// One slot machine spin (five lines, the result message encoded), and one
// complete Mậu binh game of three bots from the deal through their shows and
// the result to the end of the game.
#include <string>

#include "BotTable.h"
#include "logic/GameLogicBinh.h"
#include "logic/GameLogicSlotMachine.h"

namespace {

constexpr int64_t kPlenty = BotTable::kPlenty;

CUserInfo* makePlayer(uint32_t uid) {
    SUserLoginData data;
    data.uid = uid;
    data.userName = "player";
    data.displayName = data.userName;
    data.money = kPlenty;
    CUserInfo* user = new CUserInfo(data);
    user->persistent = false;  // the referee's work, not the settings store's writes
    return user;
}

void BM_SlotSpin(benchmark::State& state) {
    TempDir data;
    WorldSession::start(data.path, BotTable::resources());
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
    BotTable table(kGameBinh, 3);
    playBotGames(state, table, 200);
}
BENCHMARK(BM_BinhBotGame)->Unit(benchmark::kMicrosecond);

}  // namespace
