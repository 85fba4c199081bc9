// Feeds arbitrary server messages to the client room of each game, in every room state, the way
// the dispatcher hands them on. The first byte of an input chooses the game kind (bits 0-2), the
// room's state when the player joined (bit 3) and the player's chair (bits 4-5); the rest is a
// sequence of frames, each a command byte (an index into the table messages), a 16-bit
// little-endian length and its bytes. Seats empty and fill between frames, and the searches the
// tables run on the client state (sends, melds, the opener, hand types) run after every frame.
// Anything a sanitizer sees, and any crash, stops the run.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "CUserInfo.h"
#include "ClientBinh.h"
#include "ClientGameLogic.h"
#include "ClientGameScenes.h"
#include "ClientPokerHK.h"
#include "ClientRoom.h"
#include "ClientTala.h"
#include "CommandIds.h"
#include "GlobalVar.h"
#include "PokerRule.h"
#include "TLMNRule.h"

namespace {

const int kCommands[] = {kCmdChatRoom,         kCmdNotifyUserReady,     kCmdNotifyStartGame, kCmdNotifyGameResult,
                         kCmdNotifyGameEnd,    kCmdRequestChangeMinBet, kCmdNotifyChangeMinBet,
                         kCmdNotifyDealCard,   kCmdNotifyChangeTurn,    kCmdNotifyBet,       kCmdNotifyPublicCards,
                         kCmdNotifyChoosePublicCard, kCmdNotifyGetCard, kCmdNotifyThrowCard, kCmdNotifySpendCard,
                         kCmdNotifyU,          kCmdNotifyShowCards,     kCmdNotifyRankTLTT};
constexpr int kNumCommands = sizeof(kCommands) / sizeof(kCommands[0]);

void runSearches(CLIENT::CAbstractGameLogic* logic) {
    if (auto* tala = dynamic_cast<CLIENT::CGameLogicTala*>(logic)) {
        const TaLaData d = tala->getGameData();
        for (int c = 0; c < 4; ++c) {
            tala->getSpendAblesNew(d.hands[c]);
            tala->getSpendAbles(c);
            tala->getAllPhom(d.hands[c], d.hands[c]);
        }
    } else if (auto* hk = dynamic_cast<CLIENT::GameLogicPokerHK*>(logic)) {
        hk->findStartRoundBet();
    } else if (auto* binh = dynamic_cast<CLIENT::GameLogicBinh*>(logic)) {
        BinhData d = binh->getGameData();
        for (int c = 0; c < 4; ++c) {
            binh->getBinhType(d.hands[c]);
            binh->is3Straight(d.hands[c]);
        }
    }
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
    CLIENT::CRoom room;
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

    size_t at = 1;
    while (at + 3 <= size) {
        const uint8_t pick = data[at];
        const size_t len = data[at + 1] | (static_cast<size_t>(data[at + 2]) << 8);
        at += 3;
        const size_t take = len < size - at ? len : size - at;
        if (pick >= 0xf0) {
            // A seat empties or fills again.
            const int chair = pick % seats;
            if (chair != myChair) {
                if (pick & 8) room.handleUserJoinRoom(players[chair].get(), chair);
                else room.handleUserLeftRoom(chair);
            }
        } else {
            std::vector<unsigned char> bytes(data + at, data + at + take);
            room.handleServerMsg(kCommands[pick % kNumCommands], bytes.data(), static_cast<unsigned>(bytes.size()));
        }
        at += take;
        runSearches(logic);
    }
    room.destroy();
    GlobalVar::myInfo = nullptr;
    return 0;
}
