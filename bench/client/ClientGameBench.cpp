// One whole game of hold'em and one of Tiến lên with the client seated: the referee and its bots
// play, and every message the table sends goes through the client room and its game logic as
// the dispatcher hands it on, so the time is the server's and the client's together.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "../server/BotTable.h"
#include "CGameConfig.h"
#include "CUserInfo.h"
#include "ClientGameLogic.h"
#include "ClientPokerUS.h"
#include "ClientRoom.h"
#include "ClientTLMN.h"
#include "Command.pb.h"
#include "GameMsgHandle.h"
#include "PbUtil.h"

namespace {

// The client's room of the table, the player at chair 0, fed with every send of the server.
class ClientSeat {
public:
    ClientSeat(SERVER::CRoom& server, int kind, CLIENT::CAbstractGameLogic* logic) {
        const SGameSvrParam* block = CGameConfig::getInstance()->getGameSvrParam(kind);
        room.init(0, server.getMaxUser(), block ? block->roomMaxViewer : 0, block ? block->jackpotCount : 0);
        room.minBet = server.getBet();
        logic->room = &room;
        logic->init(block ? block->gameLogicParams[0] : SGameLogicParam(SGameLogicParam_init_zero));
        for (int c = 0; c < server.getMaxUser(); ++c) {
            SUserLoginData data;
            data.uid = 100 + c;
            copies.push_back(std::make_unique<CUserInfo>(data));
            copies.back()->tableMoney = BotTable::kPlenty;
        }
        room.openAndJoinRoom(copies[0].get(), logic, 0, 0, 0);
        for (int c = 1; c < server.getMaxUser(); ++c) room.handleUserJoinRoom(copies[c].get(), c);
        ::GameMsgHandle::getInstance()->setSendHook(
            [this](const std::vector<uint32_t>&, const uint8_t* bytes, size_t length) {
                Command header = Command_init_zero;
                if (!pbutil::decode(Command_fields, bytes, length, &header)) return;
                room.handleServerMsg(header.cmdId, bytes, static_cast<unsigned>(length));
                ++messages;
            });
    }
    ~ClientSeat() {
        ::GameMsgHandle::getInstance()->clearHooks();
        room.destroy();
    }
    CLIENT::CRoom room;
    std::vector<std::unique_ptr<CUserInfo>> copies;
    int64_t messages = 0;
};

template <typename Logic>
void playWithClient(benchmark::State& state, int kind) {
    BotTable table(kind);
    if (!table.room) {
        state.SkipWithError("the room did not open");
        return;
    }
    ClientSeat seat(*table.room, kind, new Logic());
    int games = 0;
    for (auto _ : state) {
        table.playGame(900, [] {});
        ++games;
    }
    state.counters["games"] = games;
    state.counters["messages_per_game"] = games ? static_cast<double>(seat.messages) / games : 0;
}

void BM_HoldemGameWithClient(benchmark::State& state) {
    playWithClient<CLIENT::GameLogicPokerUS>(state, kGamePokerUS);
}
void BM_TLMNGameWithClient(benchmark::State& state) { playWithClient<CLIENT::CGameLogicTLMN>(state, kGameTLMN); }

BENCHMARK(BM_HoldemGameWithClient)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TLMNGameWithClient)->Unit(benchmark::kMicrosecond);

}  // namespace
