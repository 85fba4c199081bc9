// One whole game of hold'em and one of Tiến lên with the client's player seated among the bots:
// every message the table sends him goes through the client room and its game logic as the
// dispatcher hands it on, and on his turns he plays from what his client logic holds (hold'em:
// he calls, checks or folds; Tiến lên: he leads his lowest card or beats the table with the smallest
// answer, else passes), his requests going to the referee as the client sends them. The time is
// the server's and the client's together.
#include <benchmark/benchmark.h>

#include <algorithm>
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
#include "CommandIds.h"
#include "GameMsgHandle.h"
#include "PbUtil.h"
#include "Poker.pb.h"
#include "TLMN.pb.h"
#include "TLMNPlainMove.h"
#include "TLMNRule.h"

namespace {

constexpr uint32_t kMyUid = 4242;

// The player in the server's room and his client room, fed with every send that reaches him.
class ClientSeat {
  public:
    ClientSeat(BotTable& table, int kind, CLIENT::CAbstractGameLogic* logic) : server(*table.room) {
        SUserLoginData data;
        data.uid = kMyUid;
        data.loginType = "u";
        data.userName = data.displayName = "player";
        data.loginState = kLoginStateStored;
        me = std::make_unique<CUserInfo>(data);
        me->persistent = false;
        me->setGameSvrId(kind);
        me->tableMoney = BotTable::kPlenty / 1000;
        myChair = server.handleUserJoinRoom(me.get(), -1);
        if (myChair < 0) return;
        table.seats = server.getMaxUser();
        table.keepBotsPlaying();  // bots in every other seat

        const SGameSvrParam* block = CGameConfig::getInstance()->getGameSvrParam(kind);
        room.init(0, server.getMaxUser(), block ? block->roomMaxViewer : 0, block ? block->jackpotCount : 0);
        room.minBet = server.getBet();
        logic->room = &room;
        logic->init(block ? block->gameLogicParams[0] : SGameLogicParam(SGameLogicParam_init_zero));
        this->logic = logic;
        copies.resize(server.getMaxUser());
        for (int c = 0; c < server.getMaxUser(); ++c) {
            const CUserInfo* u = server.getUserByChair(c)->user;
            if (!u) continue;
            SUserLoginData copy;
            copy.uid = u->uid;
            copy.userName = copy.displayName = u->userName;
            copies[c] = std::make_unique<CUserInfo>(copy);
            copies[c]->tableMoney = u->tableMoney;
        }
        room.openAndJoinRoom(copies[myChair].get(), logic, 0, myChair, 0);
        for (int c = 0; c < server.getMaxUser(); ++c)
            if (c != myChair && copies[c]) room.handleUserJoinRoom(copies[c].get(), c);
        ::GameMsgHandle::getInstance()->setSendHook(
            [this](const std::vector<uint32_t>& uids, const uint8_t* bytes, size_t length) {
                if (std::find(uids.begin(), uids.end(), kMyUid) == uids.end()) return;
                Command header = Command_init_zero;
                if (!pbutil::decode(Command_fields, bytes, length, &header)) return;
                room.handleServerMsg(header.cmdId, bytes, static_cast<unsigned>(length));
                turns += header.cmdId == kCmdNotifyChangeTurn;
                ++messages;
            });
    }
    ~ClientSeat() {
        ::GameMsgHandle::getInstance()->clearHooks();
        room.destroy();
        if (myChair >= 0 && server.getUserByChair(myChair)->user == me.get())
            server.handleUserLeftRoom(me.get());
    }
    bool seated() const { return myChair >= 0 && server.getUserByChair(myChair)->user == me.get(); }

    // The player's request, as the client encodes it, handed to his room on the server.
    template <typename Record>
    int send(const Record& record, const pb_msgdesc_t* fields) {
        std::vector<uint8_t> bytes;
        if (!pbutil::encode(fields, &record, 4096, bytes)) return -1;
        return server.handleUserMsg(me.get(), record.cmdId, bytes.data(), bytes.size());
    }

    SERVER::CRoom& server;
    std::unique_ptr<CUserInfo> me;
    int myChair = -1;
    CLIENT::CRoom room;
    CLIENT::CAbstractGameLogic* logic = nullptr;  // owned by the room
    std::vector<std::unique_ptr<CUserInfo>> copies;
    int64_t messages = 0;
    int64_t turns = 0;     // turn notices he has seen
    int64_t actedAt = -1;  // the turn notice he last acted on
    int64_t moves = 0;     // his requests the referee took
};

// Hold'em: on his turn he puts in what his copy says he owes (0 checks), or folds.
void holdemTurn(ClientSeat& seat) {
    const PokerUSData d = static_cast<CLIENT::GameLogicPokerUS*>(seat.logic)->getGameData();
    if (d.turnChair != seat.myChair || seat.actedAt == seat.turns) return;
    CommandRequestBetPokerUS bet = CommandRequestBetPokerUS_init_zero;
    bet.cmdId = kCmdRequestBet;
    bet.amount = std::max<int64_t>(0, d.roundBet - d.handBet[seat.myChair]);
    // Refused in the pause before the turn opens: he tries again the next second.
    // A careful player: he folds rather than call more than twenty bets.
    if (bet.amount > 20 * seat.room.minBet) bet.amount = -1;
    if (seat.send(bet, CommandRequestBetPokerUS_fields) == 0) {
        seat.actedAt = seat.turns;
        ++seat.moves;
    }
}

// Tiến lên: he leads his lowest card (the opening card when one is due), beats the table with
// the rule engine's smallest answer, or passes.
void tlmnTurn(ClientSeat& seat) {
    const TLMNData d = static_cast<CLIENT::CGameLogicTLMN*>(seat.logic)->getGameData();
    const int me = seat.myChair;
    if (d.turnChair != me || seat.actedAt == seat.turns) return;
    const _CardGroup& hand = d.hands[me];
    if (CardUtils::countOf(hand) == 0) return;
    CommandNotifyThrowCardTLMN move = testsupport::plainTLMNMove(d, me);
    seat.send(move, CommandNotifyThrowCardTLMN_fields);
    seat.actedAt = seat.turns;
    ++seat.moves;
}

template <typename Logic, typename Turn>
void playWithClient(benchmark::State& state, int kind, Turn turn) {
    BotTable table(kind, 1);
    if (!table.room) {
        state.SkipWithError("the room did not open");
        return;
    }
    ClientSeat seat(table, kind, new Logic());
    if (!seat.seated()) {
        state.SkipWithError("the player found no seat");
        return;
    }
    int games = 0;
    for (auto _ : state) {
        table.playGame(900, [&] { turn(seat); });
        ++games;
    }
    if (!seat.seated()) state.SkipWithError("the player lost his seat");
    state.counters["games"] = games;
    state.counters["messages_per_game"] = games ? static_cast<double>(seat.messages) / games : 0;
    state.counters["my_moves_per_game"] = games ? static_cast<double>(seat.moves) / games : 0;
}

void BM_HoldemGameWithClient(benchmark::State& state) {
    playWithClient<CLIENT::GameLogicPokerUS>(state, kGamePokerUS, holdemTurn);
}
void BM_TLMNGameWithClient(benchmark::State& state) {
    playWithClient<CLIENT::CGameLogicTLMN>(state, kGameTLMN, tlmnTurn);
}

BENCHMARK(BM_HoldemGameWithClient)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TLMNGameWithClient)->Unit(benchmark::kMicrosecond);

}  // namespace
