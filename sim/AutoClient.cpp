// The automatic player's life at the front door: logging in, going from the
// lobby into a game server and a room, its requests and the checks of the
// long runs; one decision per second.
#include "AutoClient.h"

#include <algorithm>

#include "Binh.pb.h"
#include "CBaseServer.h"
#include "CGameConfig.h"
#include "CGameServer.h"
#include "CRoom.h"
#include "CRoomUser.h"
#include "CUserInfo.h"
#include "CardUtils.h"
#include "Command.pb.h"
#include "CommandIds.h"
#include "FakeServer.h"
#include "GameMsgHandle.h"
#include "PbUtil.h"
#include "Poker.pb.h"
#include "Room.pb.h"
#include "StructuredInput.h"
#include "TLMN.pb.h"

namespace {

constexpr size_t kMaxRequest = 4096;
constexpr int kMaxIdleSeconds = 60;

// Request ids a seated player may send in some game; thrown at the wrong game or the wrong moment they are
// invalid requests the server must refuse cleanly.
const int32_t kGameIds[] = {kCmdRequestBet,      kCmdRequestPublicCards,     kCmdRequestChoosePublicCard,
                            kCmdNotifyGetCard,   kCmdNotifyThrowCard,        kCmdNotifySpendCard,
                            kCmdNotifyShowCards, kCmdRequestSpinSlotMachine, kCmdRequestSlotJackpot,
                            kCmdRequestReady,    kCmdRequestChangeMinBet};

const char* const kChatLines[] = {"hi", "nice hand", "one more?", "ouch", "gg"};

}  // namespace

AutoClient::AutoClient(uint32_t seed) : rng(seed) {
    tableGroup = CardUtils::emptyGroup();
}

AutoClient::~AutoClient() {
    GameMsgHandle::getInstance()->setMsgHook(nullptr);
}

void AutoClient::attach() {
    GameMsgHandle::getInstance()->setMsgHook(
        [this](const uint8_t* bytes, size_t length) { onMsg(bytes, length); });
}

void AutoClient::playGame(int id, int seconds) {
    wantedGameSvrId = id;
    secondsLeft = seconds;
}

void AutoClient::goHome() {
    if (phase == kSeated || phase == kViewing) sendHeader(kCmdRequestLeftRoom);
    if (phase == kInGameServer) sendHeader(kCmdRequestLeftGameServer);
}

bool AutoClient::isHome() const {
    return phase == kLobby || phase == kLoggedOut;
}

bool AutoClient::takeResult() {
    const bool seen = resultSeen;
    resultSeen = false;
    return seen;
}

std::string AutoClient::checkStoredAccount() {
    return structured::storedAccountHolds(structured::player(kMe));
}

bool AutoClient::chance(int percent) {
    return pick(100) < percent;
}

int AutoClient::pick(int n) {
    return n > 0 ? static_cast<int>(rng() % static_cast<uint32_t>(n)) : 0;
}

int AutoClient::send(const void* record, const pb_msgdesc_t* fields) {
    std::vector<uint8_t> bytes;
    if (!pbutil::encode(fields, record, kMaxRequest, bytes)) return -1;
    ++counts.requests;
    const int code = FakeServer::getInstance()->handleUserMsg(kMe, bytes.data(), bytes.size());
    if (code < 0) ++counts.refused;
    return code;
}

int AutoClient::sendHeader(int32_t cmdId) {
    Command header = Command_init_zero;
    header.cmdId = cmdId;
    return send(&header, Command_fields);
}

bool AutoClient::isTLMN(int gs) {
    return gs == kGameTLMN || gs == kGameTLMNSolo || gs == kGameTLMNRank;
}

bool AutoClient::isPoker(int gs) {
    return gs == kGamePokerUS || gs == kGamePokerHK;
}

_CardGroup AutoClient::groupOf(const int32_t* cards, size_t count) {
    _CardGroup group = CardUtils::emptyGroup();
    for (size_t i = 0; i < count; ++i) CardUtils::addCard(group, cards[i]);
    return group;
}

// ---- Decisions ----------------------------------------------------------------------------------

void AutoClient::step() {
    if (secondsLeft > 0) --secondsLeft;
    if (phase != kLoggedOut && wantedGameSvrId >= 0 && getChips() < cheapestTable()) ++counts.secondsShort;
    if (phase == kSeated && gameSvrId >= 0 && gameSvrId < kGameKindCount) ++counts.secondsSeatedOf[gameSvrId];
    switch (phase) {
        case kLoggedOut: {
            CommandRequestLogin req = CommandRequestLogin_init_zero;
            req.cmdId = kCmdRequestLogin;
            CUserInfo::copyToStruct("auto", req.userName, sizeof(req.userName));
            send(&req, CommandRequestLogin_fields);
            break;
        }
        case kLobby:
            stepLobby();
            break;
        case kInGameServer:
            stepInGameServer();
            break;
        case kSeated:
            stepSeated();
            break;
        case kViewing:
            stepViewing();
            break;
    }
}

void AutoClient::stepLobby() {
    if (wantedGameSvrId < 0 || secondsLeft == 0) return;
    if (claimChips()) return;
    if (chance(2)) {
        refreshChips();
        return;
    }
    CommandRequestJoinGameServer req = CommandRequestJoinGameServer_init_zero;
    req.cmdId = kCmdRequestJoinGameServer;
    req.gameSvrId = wantedGameSvrId;
    send(&req, CommandRequestJoinGameServer_fields);
}

void AutoClient::stepInGameServer() {
    if (secondsLeft == 0 || gameSvrId != wantedGameSvrId) {
        goHome();
        return;
    }
    refreshChips();
    if (claimChips()) return;
    if (chance(15)) {
        CommandRequestRoomList req = CommandRequestRoomList_init_zero;
        req.cmdId = kCmdRequestRoomList;
        req.roomLevel = chance(50) ? 0 : -1;
        send(&req, CommandRequestRoomList_fields);
        return;
    }
    // Quick play mostly, which seats the player at the lowest bet its wallet allows; a listed room now
    // and then (the list names the affordable rooms first).
    CommandRequestJoinRoom req = CommandRequestJoinRoom_init_default;
    req.cmdId = kCmdRequestJoinRoom;
    req.roomLevel = -1;
    req.has_roomId = true;
    req.roomId = -1;
    req.has_chair = true;
    req.chair = -1;
    req.minBet = -1;
    if (!listedRooms.empty() && chance(20))
        req.roomId = listedRooms[pick(std::min<int>(3, listedRooms.size()))];
    send(&req, CommandRequestJoinRoom_fields);
}

void AutoClient::leaveOrDisconnect() {
    // Now and then by disconnecting instead.
    if (chance(25)) {
        FakeServer::getInstance()->close();
        ++counts.disconnects;
        phase = kLoggedOut;
        chair = -1;
        myTurn = false;
    } else {
        goHome();
    }
}

void AutoClient::stepSeated() {
    if (secondsLeft == 0 || gameSvrId != wantedGameSvrId) {
        leaveOrDisconnect();
        return;
    }
    // A table where nothing happens for a while (the others left): try another one.
    if (++idleSeconds > kMaxIdleSeconds) {
        sendHeader(kCmdRequestLeftRoom);
        return;
    }
    checkStopLoss();
    // The referee may keep a player until its game ends: the turns go on meanwhile.
    if (leaving && sendHeader(kCmdRequestLeftRoom) >= 0) return;
    if (chance(3)) chat();
    if (chance(4)) sendNoise();
    if (chance(1)) {
        sendHeader(kCmdRequestStandUp);
        return;
    }
    if (gameSvrId == kGameBinh && hand.size() == 13) {
        if (--arrangeSeconds <= 0) playBinh();
    } else if (myTurn || gameSvrId == kGameSlotMachine) {
        playTurn();
    } else if (gameSvrId == kGamePokerHK && publicCardChosen == 0 && hand.size() == 2) {
        // Hong Kong stud: the lower of the first two cards is the one shown.
        publicCardChosen = 1;
        CommandRequestChoosePublicCard req = CommandRequestChoosePublicCard_init_zero;
        req.cmdId = kCmdRequestChoosePublicCard;
        req.index = hand[0] < hand[1] ? 0 : 1;
        send(&req, CommandRequestChoosePublicCard_fields);
    } else if (!hand.empty() && chance(5)) {
        // Out of turn: a card of mine at the wrong moment.
        CommandNotifyThrowCardTLMN req = CommandNotifyThrowCardTLMN_init_zero;
        req.cmdId = kCmdNotifyThrowCard;
        req.cards_count = 1;
        req.cards[0] = hand[pick(static_cast<int>(hand.size()))];
        req.toChair = -1;
        req.fromChair = -1;
        send(&req, CommandNotifyThrowCardTLMN_fields);
    }
}

void AutoClient::chat() {
    CommandChatRoom req = CommandChatRoom_init_zero;
    req.cmdId = kCmdChatRoom;
    req.chair = chair;
    CUserInfo::copyToStruct(kChatLines[pick(sizeof(kChatLines) / sizeof(kChatLines[0]))], req.text,
                            sizeof(req.text));
    send(&req, CommandChatRoom_fields);
}

// A request of some game's id with nothing but the header, or the wrong game's record.
void AutoClient::sendNoise() {
    const int32_t id = kGameIds[pick(sizeof(kGameIds) / sizeof(kGameIds[0]))];
    if (chance(50)) {
        sendHeader(id);
        return;
    }
    CommandNotifyShowCardsBinh req = CommandNotifyShowCardsBinh_init_zero;
    req.cmdId = id;
    req.binhType = pick(7) - 1;
    req.chair = chair;
    const size_t n = std::min<size_t>(hand.size(), sizeof(req.cards.cards) / sizeof(req.cards.cards[0]));
    for (size_t i = 0; i < n; ++i) req.cards.cards[i] = hand[i];
    req.cards.cards_count = static_cast<pb_size_t>(n);
    req.cards.cardCount = static_cast<int32_t>(n);
    send(&req, CommandNotifyShowCardsBinh_fields);
}
