#include "AutoClient.h"

#include <algorithm>

#include "Binh.pb.h"
#include "CBaseServer.h"
#include "CGameConfig.h"
#include "CGameServer.h"
#include "CRoom.h"
#include "CRoomUser.h"
#include "CUserInfo.h"
#include "Exchange.h"
#include "Command.pb.h"
#include "CommandIds.h"
#include "FakeServer.h"
#include "GameMsgHandle.h"
#include "PbUtil.h"
#include "Poker.pb.h"
#include "Room.pb.h"
#include "Slot.pb.h"
#include "TLMN.pb.h"
#include "Tala.pb.h"
#include "resources/UserDefault.h"

namespace {

constexpr uint32_t kMe = 1;
constexpr size_t kMaxRequest = 4096;
constexpr int kMaxIdleSeconds = 60;

// Request ids a seated player may send in some game; thrown at the wrong game or the wrong moment they are
// invalid requests the server must refuse cleanly.
const int32_t kGameIds[] = {kCmdRequestBet,       kCmdRequestPublicCards,     kCmdRequestChoosePublicCard,
                            kCmdNotifyGetCard,    kCmdNotifyThrowCard,        kCmdNotifySpendCard,
                            kCmdNotifyShowCards,  kCmdRequestSpinSlotMachine, kCmdRequestSlotJackpot,
                            kCmdRequestReady,     kCmdRequestChangeMinBet};

const char* const kChatLines[] = {"hi", "nice hand", "one more?", "ouch", "gg"};

}  // namespace

AutoClient::AutoClient(uint32_t seed) : rng(seed) {}

AutoClient::~AutoClient() { GameMsgHandle::getInstance()->setMsgHook(nullptr); }

void AutoClient::attach() {
    GameMsgHandle::getInstance()->setMsgHook([this](const uint8_t* bytes, size_t length) { onMsg(bytes, length); });
}

void AutoClient::playGame(int id, int seconds) {
    wantedGameSvrId = id;
    secondsLeft = seconds;
}

void AutoClient::goHome() {
    if (phase == kSeated || phase == kViewing) sendHeader(kCmdRequestLeftRoom);
    if (phase == kInGameServer) sendHeader(kCmdRequestLeftGameServer);
}

bool AutoClient::isHome() const { return phase == kLobby || phase == kLoggedOut; }

bool AutoClient::takeResult() {
    const bool seen = resultSeen;
    resultSeen = false;
    return seen;
}

std::string AutoClient::checkStoredAccount() {
    const CUserInfo* player = CBaseServer::getInstance()->getUserInfo(kMe);
    if (!player) return "the player is not logged in";
    eng::UserDefault* store = eng::UserDefault::getInstance();
    if (store->hasKey(Exchange::kKeyUserDataBad)) return "the stored account was set aside as damaged";
    const std::vector<unsigned char> bytes = store->getDataForKey(Exchange::kKeyUserData);
    sOfflineData stored = sOfflineData_init_zero;
    if (!pbutil::decode(sOfflineData_fields, bytes.data(), bytes.size(), &stored)) return "the stored account does not decode";
    if (stored.money == player->money + player->tableMoney) return "";
    return "stored " + std::to_string(stored.money) + " chips, wallet " + std::to_string(player->money) + " and table " +
           std::to_string(player->tableMoney);
}

std::string AutoClient::checkSeatedChips() {
    for (int gs = 0; gs < kGameKindCount; ++gs) {
        SERVER::CGameServer* server = CBaseServer::getInstance()->getGameSeverById(gs);
        for (int r = 0; server && r < server->getNumRoom(); ++r) {
            SERVER::CRoom* room = server->getRoomById(r);
            if (!room || room->getRoomState() == SERVER::kRoomFree) continue;
            for (int c = 0; c < room->getMaxUser(); ++c) {
                const CRoomUser* seat = room->getUserByChair(c);
                if (!seat || !seat->user || (seat->user->money >= 0 && seat->user->tableMoney >= 0)) continue;
                return "game " + std::to_string(gs) + " room " + std::to_string(r) + " chair " + std::to_string(c) +
                       ": wallet " + std::to_string(seat->user->money) + ", table " +
                       std::to_string(seat->user->tableMoney);
            }
        }
    }
    return "";
}

bool AutoClient::chance(int percent) { return pick(100) < percent; }

int AutoClient::pick(int n) { return n > 0 ? static_cast<int>(rng() % static_cast<uint32_t>(n)) : 0; }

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

// ---- What the server says ---------------------------------------------------------------------

void AutoClient::onMsg(const uint8_t* bytes, size_t length) {
    Command header = Command_init_zero;
    if (!pbutil::decode(Command_fields, bytes, length, &header)) return;
    if (header.cmdId == kCmdNotifyStartGame || header.cmdId == kCmdNotifyChangeTurn || header.cmdId == kCmdNotifyGameResult ||
        header.cmdId == kCmdNotifyJoinRoomSuccess) {
        idleSeconds = 0;
    }
    switch (header.cmdId) {
        case kCmdNotifyLoginResult: {
            CommandNotifyLoginResult msg = CommandNotifyLoginResult_init_zero;
            if (pbutil::decode(CommandNotifyLoginResult_fields, bytes, length, &msg) && msg.success) phase = kLobby;
            break;
        }
        case kCmdNotifyJoinGameServerSuccess: {
            CommandNotifyJoinGameServerSuccess msg = CommandNotifyJoinGameServerSuccess_init_zero;
            if (!pbutil::decode(CommandNotifyJoinGameServerSuccess_fields, bytes, length, &msg)) break;
            phase = kInGameServer;
            gameSvrId = msg.gameSvrId;
            listedRooms.clear();
            break;
        }
        case kCmdNotifyLeftGameServerSuccess:
            phase = kLobby;
            break;
        case kCmdNotifyRoomList: {
            CommandNotifyRoomList msg = CommandNotifyRoomList_init_zero;
            listedRooms.clear();
            if (!pbutil::decode(CommandNotifyRoomList_fields, bytes, length, &msg)) break;
            listedRooms.assign(msg.roomId, msg.roomId + msg.roomId_count);
            break;
        }
        case kCmdNotifyJoinRoomSuccess: {
            CommandNotifyJoinRoomSuccess msg = CommandNotifyJoinRoomSuccess_init_zero;
            if (!pbutil::decode(CommandNotifyJoinRoomSuccess_fields, bytes, length, &msg)) break;
            phase = msg.chair >= 0 ? kSeated : kViewing;
            chair = msg.chair;
            bet = msg.minBet;
            myTurn = false;
            ++counts.roomsJoined;
            break;
        }
        case kCmdNotifyLeftRoomSuccess:
            phase = kInGameServer;
            chair = -1;
            myTurn = false;
            break;
        case kCmdNotifyKickFromRoom: {
            CommandNotifyKickFromRoom msg = CommandNotifyKickFromRoom_init_zero;
            if (!pbutil::decode(CommandNotifyKickFromRoom_fields, bytes, length, &msg) || msg.chair != chair) break;
            // A stand-up kick leaves a viewer; a closed room sends everyone back to the game server.
            phase = msg.reason == 0 ? kInGameServer : kViewing;
            chair = -1;
            myTurn = false;
            break;
        }
        case kCmdNotifyStartGame:
            hand.clear();
            tableEmpty = true;
            firstCard = -1;
            myTurn = false;
            if (chair < 0) break;
            if (gameSvrId == kGameTLMN || gameSvrId == kGameTLMNSolo || gameSvrId == kGameTLMNRank) {
                CommandNotifyStartGameTLMN msg = CommandNotifyStartGameTLMN_init_zero;
                if (!pbutil::decode(CommandNotifyStartGameTLMN_fields, bytes, length, &msg)) break;
                if (static_cast<pb_size_t>(chair) < msg.data.hands_count) {
                    const CardGroup& mine = msg.data.hands[chair];
                    hand.assign(mine.cards, mine.cards + mine.cards_count);
                }
                firstCard = msg.data.firstCard;
            } else if (gameSvrId == kGameTala) {
                CommandNotifyStartGameTaLa msg = CommandNotifyStartGameTaLa_init_zero;
                if (!pbutil::decode(CommandNotifyStartGameTaLa_fields, bytes, length, &msg)) break;
                if (static_cast<pb_size_t>(chair) < msg.data.hands_count) {
                    const CardGroup& mine = msg.data.hands[chair];
                    hand.assign(mine.cards, mine.cards + mine.cards_count);
                }
            } else if (gameSvrId == kGameBinh) {
                CommandNotifyStartBinh msg = CommandNotifyStartBinh_init_zero;
                if (!pbutil::decode(CommandNotifyStartBinh_fields, bytes, length, &msg)) break;
                if (static_cast<pb_size_t>(chair) < msg.binhData.hands_count) {
                    const CardGroup& mine = msg.binhData.hands[chair];
                    hand.assign(mine.cards, mine.cards + mine.cards_count);
                }
            }
            break;
        case kCmdNotifyChangeTurn: {
            // Every game's turn message has the chair in field 2; Tá lả adds the phase.
            CommandNotifyChangeTurnTaLa msg = CommandNotifyChangeTurnTaLa_init_zero;
            if (!pbutil::decode(CommandNotifyChangeTurnTaLa_fields, bytes, length, &msg)) break;
            myTurn = chair >= 0 && msg.chair == chair;
            turnPhase = msg.phase;
            break;
        }
        case kCmdNotifyThrowCard:
            if (gameSvrId == kGameTala) {
                CommandNotifyThrowCardTaLa msg = CommandNotifyThrowCardTaLa_init_zero;
                if (!pbutil::decode(CommandNotifyThrowCardTaLa_fields, bytes, length, &msg) || msg.chair != chair) break;
                hand.erase(std::remove(hand.begin(), hand.end(), msg.card), hand.end());
            } else {
                CommandNotifyThrowCardTLMN msg = CommandNotifyThrowCardTLMN_init_zero;
                if (!pbutil::decode(CommandNotifyThrowCardTLMN_fields, bytes, length, &msg)) break;
                tableEmpty = msg.newRound;
                if (msg.type >= 0) firstCard = -1;
                if (msg.chair != chair || msg.type < 0) break;
                for (pb_size_t i = 0; i < msg.cards_count; ++i) {
                    hand.erase(std::remove(hand.begin(), hand.end(), msg.cards[i]), hand.end());
                }
            }
            break;
        case kCmdNotifyGetCard: {
            CommandNotifyGetCardTaLa msg = CommandNotifyGetCardTaLa_init_zero;
            if (pbutil::decode(CommandNotifyGetCardTaLa_fields, bytes, length, &msg) && msg.chair == chair && msg.card >= 0) {
                hand.push_back(msg.card);
            }
            break;
        }
        case kCmdNotifyGameResult:
            if (chair >= 0) {
                ++counts.results;
                if (gameSvrId >= 0 && gameSvrId < kGameKindCount) ++counts.resultsOf[gameSvrId];
                resultSeen = true;
            }
            break;
        case kCmdNotifyGameEnd:
            myTurn = false;
            break;
        default:
            break;
    }
}

// ---- Decisions ----------------------------------------------------------------------------------

void AutoClient::step() {
    if (secondsLeft > 0) --secondsLeft;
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
        case kViewing:
            stepSeated();
            break;
    }
}

void AutoClient::stepLobby() {
    if (wantedGameSvrId < 0 || secondsLeft == 0) return;
    if (chance(2)) {
        sendHeader(kCmdRequestMyInfo);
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
    if (chance(20)) {
        CommandRequestRoomList req = CommandRequestRoomList_init_zero;
        req.cmdId = kCmdRequestRoomList;
        req.roomLevel = chance(50) ? 0 : -1;
        send(&req, CommandRequestRoomList_fields);
        return;
    }
    // Quick play mostly; a listed room now and then.
    CommandRequestJoinRoom req = CommandRequestJoinRoom_init_default;
    req.cmdId = kCmdRequestJoinRoom;
    req.roomLevel = -1;
    req.has_roomId = true;
    req.roomId = -1;
    req.has_chair = true;
    req.chair = -1;
    req.minBet = -1;
    if (!listedRooms.empty() && chance(30)) req.roomId = listedRooms[pick(static_cast<int>(listedRooms.size()))];
    if (send(&req, CommandRequestJoinRoom_fields) < 0) {
        // Short of chips, most likely: claim a free-chip reward (each kind pays a limited number of times).
        CommandRequestUpdateFreeChip claim = CommandRequestUpdateFreeChip_init_zero;
        claim.cmdId = kCmdRequestUpdateFreeChip;
        claim.rewardType = 1 + pick(5);
        send(&claim, CommandRequestUpdateFreeChip_fields);
    }
}

void AutoClient::stepSeated() {
    if (secondsLeft == 0 || gameSvrId != wantedGameSvrId) {
        // Time to move on: leave, now and then by disconnecting instead.
        if (chance(25)) {
            FakeServer::getInstance()->close();
            ++counts.disconnects;
            phase = kLoggedOut;
            chair = -1;
            myTurn = false;
        } else {
            goHome();
        }
        return;
    }
    if (phase == kViewing) {
        // Back to a chair with a buy-in of a few bets, or away.
        if (chance(10)) {
            sendHeader(kCmdRequestLeftRoom);
            return;
        }
        CommandRequestBuyIn req = CommandRequestBuyIn_init_zero;
        req.cmdId = kCmdRequestBuyIn;
        req.chair = pick(5) - 1;
        req.amount = bet * (10 + pick(40));
        if (send(&req, CommandRequestBuyIn_fields) >= 0 && req.chair >= 0) {
            chair = req.chair;
            phase = kSeated;
        }
        return;
    }
    // A table where nothing happens for a while (the others left): try another one.
    if (++idleSeconds > kMaxIdleSeconds) {
        sendHeader(kCmdRequestLeftRoom);
        return;
    }
    const bool newResult = counts.results != resultsDecided;
    resultsDecided = counts.results;
    if (newResult && chance(15)) {
        // Another table of the same game.
        sendHeader(kCmdRequestLeftRoom);
        return;
    }
    if (chance(3)) chat();
    if (chance(4)) sendNoise();
    if (chance(1)) {
        sendHeader(kCmdRequestStandUp);
        return;
    }
    if (gameSvrId == kGameBinh && hand.size() == 13 && chance(25)) {
        // Mậu binh has no turns: the dealt cards are shown as they came, an ordinary hand or a fouled one.
        CommandNotifyShowCardsBinh req = CommandNotifyShowCardsBinh_init_zero;
        req.cmdId = kCmdNotifyShowCards;
        req.binhType = 1;
        req.chair = chair;
        std::copy(hand.begin(), hand.end(), req.cards.cards);
        req.cards.cards_count = 13;
        req.cards.cardCount = 13;
        send(&req, CommandNotifyShowCardsBinh_fields);
        hand.clear();
        ++counts.turnsPlayed;
    } else if (myTurn || gameSvrId == kGameSlotMachine) {
        playTurn();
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

void AutoClient::playTurn() {
    myTurn = false;
    ++counts.turnsPlayed;
    switch (gameSvrId) {
        case kGamePokerUS:
        case kGamePokerHK: {
            // Check or call mostly, a raise of a bet now and then, rarely a fold.
            CommandRequestBetPokerUS req = CommandRequestBetPokerUS_init_zero;
            req.cmdId = kCmdRequestBet;
            const int draw = pick(10);
            req.amount = draw == 0 ? -1 : draw < 3 ? bet : 0;
            if (send(&req, CommandRequestBetPokerUS_fields) < 0) {
                req.amount = bet;  // a check refused: call instead
                send(&req, CommandRequestBetPokerUS_fields);
            }
            break;
        }
        case kGameTLMN:
        case kGameTLMNSolo:
        case kGameTLMNRank: {
            // Lead with one card (the opening card when there is one), otherwise pass.
            CommandNotifyThrowCardTLMN req = CommandNotifyThrowCardTLMN_init_zero;
            req.cmdId = kCmdNotifyThrowCard;
            req.toChair = -1;
            req.fromChair = -1;
            if (tableEmpty && !hand.empty()) {
                const bool opening = std::find(hand.begin(), hand.end(), firstCard) != hand.end();
                req.cards_count = 1;
                req.cards[0] = opening ? firstCard : hand[pick(static_cast<int>(hand.size()))];
                req.type = 0;
            } else {
                req.type = -1;
            }
            send(&req, CommandNotifyThrowCardTLMN_fields);
            break;
        }
        case kGameTala: {
            if (turnPhase == 6) {
                CommandNotifyGetCardTaLa req = CommandNotifyGetCardTaLa_init_zero;
                req.cmdId = kCmdNotifyGetCard;
                req.source = -1;
                req.card = -1;
                req.giver = -1;
                send(&req, CommandNotifyGetCardTaLa_fields);
            } else if (turnPhase == 7 && !hand.empty()) {
                CommandNotifyThrowCardTaLa req = CommandNotifyThrowCardTaLa_init_zero;
                req.cmdId = kCmdNotifyThrowCard;
                req.chair = chair;
                req.card = hand[pick(static_cast<int>(hand.size()))];
                send(&req, CommandNotifyThrowCardTaLa_fields);
            } else if (turnPhase == 8) {
                CommandNotifySpendCardTaLa req = CommandNotifySpendCardTaLa_init_zero;
                req.cmdId = kCmdNotifySpendCard;
                req.chair = chair;
                req.decline = true;
                send(&req, CommandNotifySpendCardTaLa_fields);
            }
            // Laying melds is left to the referee's timer.
            break;
        }
        case kGameSlotMachine: {
            if (!chance(30)) break;
            CommandRequestSpinSlotMachine req = CommandRequestSpinSlotMachine_init_zero;
            req.cmdId = kCmdRequestSpinSlotMachine;
            req.lines = 1 + pick(5);
            send(&req, CommandRequestSpinSlotMachine_fields);
            break;
        }
        default:
            break;
    }
}

void AutoClient::chat() {
    CommandChatRoom req = CommandChatRoom_init_zero;
    req.cmdId = kCmdChatRoom;
    req.chair = chair;
    CUserInfo::copyToStruct(kChatLines[pick(sizeof(kChatLines) / sizeof(kChatLines[0]))], req.text, sizeof(req.text));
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
