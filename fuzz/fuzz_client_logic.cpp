// Feeds arbitrary server messages to the client, in every state. The first byte of an input
// chooses the game kind (bits 0-2), the room's state when the player joined (bit 3), the
// player's chair (bits 4-5) and the road the messages take (bit 6): straight to the client room
// of the game, as the dispatcher hands table messages on, or through the dispatcher itself with
// the room as the current one, where account and navigation messages (login answers, game-server
// and room answers, join and leave notices, kicks, room lists, records, banners, friends) are
// handled too. The rest is a sequence of frames, each a command byte (an index into the
// commands of that road), a 16-bit little-endian length and its bytes; on the dispatcher's road
// the command id is written in front of the bytes (a command id inside them wins, as in any
// record), and the command bytes 0xe0 to 0xef set the connection state (0 to 5) first. Seats
// empty and fill between frames (0xf0 and above), and the searches the tables run on the client
// state (sends, melds, the opener, hand types) run after every frame. Anything a sanitizer sees,
// and any crash, stops the run.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "CUserInfo.h"
#include "ClientCommands.h"
#include "ClientGameLogic.h"
#include "ClientGameScenes.h"
#include "ClientMsgHandle.h"
#include "ClientRoom.h"
#include "ClientSearches.h"
#include "CommandIds.h"
#include "GlobalVar.h"
#include "NetworkManager.h"
#include "PokerRule.h"
#include "TLMNRule.h"
#include "scene/Director.h"
#include "scheduler/Scheduler.h"

namespace {

const int kCommands[] = {
    kCmdChatRoom,         kCmdNotifyUserReady,     kCmdNotifyStartGame,    kCmdNotifyGameResult,
    kCmdNotifyGameEnd,    kCmdRequestChangeMinBet, kCmdNotifyChangeMinBet, kCmdNotifyDealCard,
    kCmdNotifyChangeTurn, kCmdNotifyBet,           kCmdNotifyPublicCards,  kCmdNotifyChoosePublicCard,
    kCmdNotifyGetCard,    kCmdNotifyThrowCard,     kCmdNotifySpendCard,    kCmdNotifyU,
    kCmdNotifyShowCards,  kCmdNotifyRankTLTT};
constexpr int kNumCommands = sizeof(kCommands) / sizeof(kCommands[0]);

const int* const kServerCommands = fuzzcommands::kServerCommands;
constexpr int kNumServerCommands = fuzzcommands::kServerCommandCount;

// Field 1 (the command id, a varint) in front of the message's bytes.
std::vector<unsigned char> withCommandId(int cmdId, const uint8_t* bytes, size_t length) {
    std::vector<unsigned char> out{0x08};
    uint32_t v = static_cast<uint32_t>(cmdId);
    do {
        out.push_back(static_cast<unsigned char>((v & 0x7f) | (v > 0x7f ? 0x80 : 0)));
        v >>= 7;
    } while (v);
    out.insert(out.end(), bytes, bytes + length);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        PokerRule::initRule();
        TLMNRule::initRule();
        CLIENT::registerGameLogics();
        return true;
    }();
    (void)ready;
    if (size < 1) return 0;
    const int kind = data[0] & 7;
    const int state = (data[0] >> 3) & 1;
    const bool dispatcher = (data[0] >> 6) & 1;
    GlobalVar::resetForTest();
    // On the dispatcher's road the room is the client's current room, which a leave or a kick
    // ends and frees.
    auto* roomPtr = new CLIENT::CRoom();
    CLIENT::CRoom& room = *roomPtr;
    const int seats = kind == 3 ? 7 : kind == 4 ? 5 : kind == 2 ? 2 : kind == 5 ? 1 : 4;
    const int myChair = ((data[0] >> 4) & 3) % seats;
    room.init(0, seats, 4, 3);
    room.minBet = 1000;
    CLIENT::CAbstractGameLogic* logic = CLIENT::createGameLogic(kind);
    logic->room = &room;
    SGameLogicParam param = SGameLogicParam_init_zero;
    param.jackpotTax = 2;
    logic->init(param);
    std::vector<std::unique_ptr<CUserInfo>> players;
    for (int c = 0; c < seats; ++c) {
        SUserLoginData login;
        login.uid = 10 + c;
        players.push_back(std::make_unique<CUserInfo>(login));
        players.back()->tableMoney = 100000;
    }
    GlobalVar::myInfo = players[myChair].get();
    room.openAndJoinRoom(players[myChair].get(), logic, 0, myChair, state);
    for (int c = 0; c < seats; ++c)
        if (c != myChair) room.handleUserJoinRoom(players[c].get(), c);
    if (dispatcher) {
        GlobalVar::room = roomPtr;
        GlobalVar::curGameSvrId = kind;
        GlobalVar::gameState = state ? 5 : 4;
    }

    size_t at = 1;
    while (at + 3 <= size) {
        const uint8_t pick = data[at];
        const size_t len = data[at + 1] | (static_cast<size_t>(data[at + 2]) << 8);
        at += 3;
        const size_t take = len < size - at ? len : size - at;
        CLIENT::CRoom* current = dispatcher ? GlobalVar::room : roomPtr;
        if (pick >= 0xf0) {
            // A seat empties or fills again, while the room lasts.
            const int chair = pick % seats;
            if (current == roomPtr && chair != myChair) {
                if (pick & 8)
                    room.handleUserJoinRoom(players[chair].get(), chair);
                else
                    room.handleUserLeftRoom(chair);
            }
        } else if (dispatcher) {
            if (pick >= 0xe0) GlobalVar::gameState = pick % 6;
            const std::vector<unsigned char> bytes =
                withCommandId(kServerCommands[pick % kNumServerCommands], data + at, take);
            // As the server's seam delivers it: inside the server's call.
            CLIENT::NetworkManager::ServerCall inServer;
            CLIENT::GameMsgHandle::getInstance()->onGameMsg(bytes.data(),
                                                            static_cast<unsigned>(bytes.size()));
        } else {
            std::vector<unsigned char> bytes(data + at, data + at + take);
            room.handleServerMsg(kCommands[pick % kNumCommands], bytes.data(),
                                 static_cast<unsigned>(bytes.size()));
        }
        at += take;
        if (dispatcher ? GlobalVar::room == roomPtr : true) fuzzsearch::runSearches(logic);
    }
    if (dispatcher) {
        // The client's room (this one or none), every record the client built and the requests
        // its handlers sent, which no server here will take.
        if (GlobalVar::room != roomPtr) roomPtr = nullptr;
        GlobalVar::room = roomPtr;
        CLIENT::GameMsgHandle::resetForTest();
        roomPtr = nullptr;
        eng::Director::getInstance()->getScheduler()->unscheduleAll();
    } else {
        room.destroy();
        delete roomPtr;
    }
    GlobalVar::myInfo = nullptr;
    return 0;
}
