/*
 * Plays the games as an automatic user: it sends encoded requests to the in-process server and
 * keeps its own picture of the table from the messages that come back. The hook set by attach
 * feeds onMsg, which updates the phase, chips, hand and bets; step then acts on that picture, one
 * call standing for one second. The phase moves mostly on the server's messages and not on the
 * requests, so attach has to come before the first step. Two further checks read the server's own
 * records and compare or inspect the chips there.
 */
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
#include "Exchange.h"
#include "FakeServer.h"
#include "GameMsgHandle.h"
#include "PbUtil.h"
#include "Poker.pb.h"
#include "PokerRule.h"
#include "Room.pb.h"
#include "Slot.pb.h"
#include "TLMN.pb.h"
#include "TLMNRule.h"
#include "Tala.pb.h"
#include "TalaRule.h"
#include "logic/GameLogicBinh.h"
#include "resources/UserDefault.h"

namespace {

// The user id the requests are sent under, and by which the player recognises itself in join and
// leave messages.
constexpr uint32_t kMe = 1;
constexpr size_t kMaxRequest = 4096;
// Counted in seated steps; a start, a turn, a result or a join sets the count back to zero.
constexpr int kMaxIdleSeconds = 60;
// Below this many cheapest tables' worth of chips the player claims what it may claim.
constexpr int64_t kShortTables = 10;
// A table is left once its chips fall below this share (in percent) of the buy-in.
constexpr int64_t kStopLossPercent = 50;
constexpr double kPokerCallStrength = 0.55;   // weaker hands fold rather than call a bet
constexpr double kPokerRaiseStrength = 0.85;  // stronger ones raise now and then
const char kPurchasePrefix[] = "auto-purchase-";
const char kGiftCode[] = "AUTO2026";

// Request ids a seated player may send in some game; thrown at the wrong game or the wrong moment they are
// invalid requests the server must refuse cleanly.
const int32_t kGameIds[] = {kCmdRequestBet,       kCmdRequestPublicCards,     kCmdRequestChoosePublicCard,
                            kCmdNotifyGetCard,    kCmdNotifyThrowCard,        kCmdNotifySpendCard,
                            kCmdNotifyShowCards,  kCmdRequestSpinSlotMachine, kCmdRequestSlotJackpot,
                            kCmdRequestReady,     kCmdRequestChangeMinBet};

const char* const kChatLines[] = {"hi", "nice hand", "one more?", "ouch", "gg"};

// The free-chip rewards paid once, by reward type 1 to 4.
const int kOnceRewards[] = {kFreeChipRate, kFreeChipShare, kFreeChipInvite, kFreeChipLike};

bool isTLMN(int gs) { return gs == kGameTLMN || gs == kGameTLMNSolo || gs == kGameTLMNRank; }
bool isPoker(int gs) { return gs == kGamePokerUS || gs == kGamePokerHK; }

// Cards go in unflagged; handGroup is the one to use when eaten cards matter.
_CardGroup groupOf(const int32_t* cards, size_t count) {
    _CardGroup group = CardUtils::emptyGroup();
    for (size_t i = 0; i < count; ++i) CardUtils::addCard(group, cards[i]);
    return group;
}

// The five-card row of the cards picked by mask, as the referee evaluates it.
_CardGroup rowOf(const std::vector<int32_t>& cards, uint32_t mask) {
    // Bit i of the mask picks cards[i], so the row keeps the order of the input.
    _CardGroup row = CardUtils::emptyGroup();
    for (size_t i = 0; i < cards.size(); ++i) {
        if (mask & (1u << i)) CardUtils::addCard(row, cards[i]);
    }
    return row;
}

// The strongest five of the cards, as a mask over them.
uint32_t strongestFive(const std::vector<int32_t>& cards) {
    // Tries each choice of five by brute force: 1287 of the 8191 masks for 13 cards, 56 of 255 for
    // eight. With fewer than five cards no mask qualifies and the result is 0. The shift needs
    // fewer than 32 cards.
    const uint32_t all = (1u << cards.size()) - 1;
    uint32_t best = 0;
    _CardGroup bestRow = CardUtils::emptyGroup();
    for (uint32_t mask = 0; mask <= all; ++mask) {
        if (__builtin_popcount(mask) != 5) continue;
        _CardGroup row = SERVER::GameLogicBinh::findBestGroup(rowOf(cards, mask));
        // The first row is taken without a comparison, since bestRow is still empty then. Equal
        // rows keep the earlier mask, which makes the result repeatable.
        if (best == 0 || PokerRule::compare2GroupBinh(&row, &bestRow, true) > 0) {
            best = mask;
            bestRow = row;
        }
    }
    return best;
}

}  // namespace

AutoClient::AutoClient(uint32_t seed) : rng(seed) { tableGroup = CardUtils::emptyGroup(); }

// The hook captures this object, so it must be dropped before the object goes, or the next message
// would call into freed memory.
AutoClient::~AutoClient() { GameMsgHandle::getInstance()->setMsgHook(nullptr); }

// Without the hook no login result is seen and the player would stay logged out, asking again at
// each step. The object must stay at its address while attached.
void AutoClient::attach() {
    GameMsgHandle::getInstance()->setMsgHook([this](const uint8_t* bytes, size_t length) { onMsg(bytes, length); });
}

// Only sets the goal; the following steps carry it out. If the player sits in another game, they
// first take it out of there. A negative id keeps it in the lobby.
void AutoClient::playGame(int id, int seconds) {
    wantedGameSvrId = id;
    secondsLeft = seconds;
}

// The phase is read again for the second request: if the answer to the first has already moved the
// player out of the room, the same call goes on to leave the game server. Otherwise another call
// is needed.
void AutoClient::goHome() {
    if (phase == kSeated || phase == kViewing) sendHeader(kCmdRequestLeftRoom);
    if (phase == kInGameServer) sendHeader(kCmdRequestLeftGameServer);
}

bool AutoClient::isHome() const { return phase == kLobby || phase == kLoggedOut; }

// Reading clears the flag. Several results between two calls still give a single true, so use the
// counts to learn how many there were.
bool AutoClient::takeResult() {
    const bool seen = resultSeen;
    resultSeen = false;
    return seen;
}

// An empty string means the account is in order; anything else describes the problem. The store
// keeps one total, so 700 chips in the wallet and 300 on the table must be stored as 1000.
std::string AutoClient::checkStoredAccount() {
    const CUserInfo* player = CBaseServer::getInstance()->getUserInfo(kMe);
    if (!player) return "the player is not logged in";
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // Looked at before decoding, so that an account set aside as damaged is reported as such and
    // not as a decoding error or a wrong amount.
    if (store->hasKey(Exchange::kKeyUserDataBad)) return "the stored account was set aside as damaged";
    const std::vector<unsigned char> bytes = store->getDataForKey(Exchange::kKeyUserData);
    sOfflineData stored = sOfflineData_init_zero;
    if (!pbutil::decode(sOfflineData_fields, bytes.data(), bytes.size(), &stored)) return "the stored account does not decode";
    if (stored.money == player->money + player->tableMoney) return "";
    return "stored " + std::to_string(stored.money) + " chips, wallet " + std::to_string(player->money) + " and table " +
           std::to_string(player->tableMoney);
}

// Goes through the chairs of the rooms in use and describes the first one with a negative wallet
// or table amount; an empty string means there was none. Free rooms and empty chairs are passed
// over.
std::string AutoClient::checkSeatedChips() {
    for (int gs = 0; gs < kGameKindCount; ++gs) {
        SERVER::CGameServer* server = CBaseServer::getInstance()->getGameSeverById(gs);
        // The server is tested in the loop condition, so a game without one is skipped.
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

// The result lists the back row, then the middle, then the front: 5 + 5 + 3 cards. Any other hand
// size gives an empty list, which callers must not take for an arrangement.
std::vector<int32_t> AutoClient::arrangeBinh(const std::vector<int32_t>& cards) {
    if (cards.size() != static_cast<size_t>(SERVER::GameLogicBinh::kHandSize)) return {};
    // The back row takes the strongest five, the middle the strongest five of the rest: each row is
    // then at least as strong as the one after it.
    std::vector<int32_t> arranged;
    std::vector<int32_t> rest;
    const uint32_t back = strongestFive(cards);
    // Cards keep their dealt order within each part, and the second mask counts positions in rest,
    // not in cards.
    for (size_t i = 0; i < cards.size(); ++i) ((back & (1u << i)) ? arranged : rest).push_back(cards[i]);
    const uint32_t middle = strongestFive(rest);
    std::vector<int32_t> front;
    for (size_t i = 0; i < rest.size(); ++i) ((middle & (1u << i)) ? arranged : front).push_back(rest[i]);
    arranged.insert(arranged.end(), front.begin(), front.end());
    return arranged;
}

// pick gives 0 to 99, so 0 percent never happens and 100 always does. Each call uses up a random
// number, so an added or removed call changes all later choices for the same seed.
bool AutoClient::chance(int percent) { return pick(100) < percent; }

// An n of zero or less gives 0 without drawing a number. That is no valid index into an empty
// list, so callers check for one first.
int AutoClient::pick(int n) { return n > 0 ? static_cast<int>(rng() % static_cast<uint32_t>(n)) : 0; }

// A record that does not encode returns -1 and is not counted, as it never reached the server.
// Otherwise the server's own code comes back, and a negative one counts as a refusal, which some
// callers answer with a simpler request.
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

// The Tá lả rules read the flags to keep eaten cards in melds, so a hand built without them would
// allow throws that the rules forbid.
_CardGroup AutoClient::handGroup() const {
    _CardGroup group = CardUtils::emptyGroup();
    for (int32_t card : hand) {
        const bool wasEaten = std::find(eaten.begin(), eaten.end(), card) != eaten.end();
        CardUtils::addCard(group, card, wasEaten ? 1 : 0);
    }
    return group;
}

// The card leaves both lists, so eaten holds no card that is gone from the hand. A card that is in
// neither changes nothing.
void AutoClient::removeFromHand(int32_t card) {
    hand.erase(std::remove(hand.begin(), hand.end(), card), hand.end());
    eaten.erase(std::remove(eaten.begin(), eaten.end(), card), eaten.end());
}

// ---- What the server says ---------------------------------------------------------------------

void AutoClient::onMsg(const uint8_t* bytes, size_t length) {
    // The bytes are decoded twice: first as a bare header to learn the command, then as the full
    // record for it. A record that fails to decode is dropped and the player keeps its former
    // view.
    Command header = Command_init_zero;
    if (!pbutil::decode(Command_fields, bytes, length, &header)) return;
    if (header.cmdId == kCmdNotifyStartGame || header.cmdId == kCmdNotifyChangeTurn || header.cmdId == kCmdNotifyGameResult ||
        header.cmdId == kCmdNotifyJoinRoomSuccess) {
        idleSeconds = 0;
    }
    switch (header.cmdId) {
        // After a failed login the phase stays logged out, so the next step simply tries again.
        case kCmdNotifyLoginResult: {
            CommandNotifyLoginResult msg = CommandNotifyLoginResult_init_zero;
            if (!pbutil::decode(CommandNotifyLoginResult_fields, bytes, length, &msg) || !msg.success) break;
            phase = kLobby;
            // Videos pay again with every login; the daily gift is looked at once per login.
            videosLeft = CBaseServer::kVideoRewardLimit;
            dailyGiftChecked = false;
            giftCodeTried = false;
            break;
        }
        case kCmdNotifyMyInfo: {
            CommandNotifyMyInfo msg = CommandNotifyMyInfo_init_zero;
            if (!pbutil::decode(CommandNotifyMyInfo_fields, bytes, length, &msg)) break;
            // The chip amounts are taken over only here, so they are as old as the last such
            // message.
            wallet = msg.userInfo.money;
            tableMoney = msg.userInfo.tableMoney;
            // The order matches kOnceRewards: rate, share, invite, like. claimChips walks both
            // arrays with one index.
            rewardTaken[0] = msg.rated;
            rewardTaken[1] = msg.shared;
            rewardTaken[2] = msg.invited;
            rewardTaken[3] = msg.liked;
            break;
        }
        case kCmdNotifyJoinGameServerSuccess: {
            CommandNotifyJoinGameServerSuccess msg = CommandNotifyJoinGameServerSuccess_init_zero;
            if (!pbutil::decode(CommandNotifyJoinGameServerSuccess_fields, bytes, length, &msg)) break;
            phase = kInGameServer;
            gameSvrId = msg.gameSvrId;
            // Rooms listed by the former game server must not be asked for in this one.
            listedRooms.clear();
            break;
        }
        case kCmdNotifyLeftGameServerSuccess:
            phase = kLobby;
            break;
        case kCmdNotifyRoomList: {
            CommandNotifyRoomList msg = CommandNotifyRoomList_init_zero;
            // Cleared before decoding, so a bad list leaves no rooms rather than old ones.
            listedRooms.clear();
            if (!pbutil::decode(CommandNotifyRoomList_fields, bytes, length, &msg)) break;
            listedRooms.assign(msg.roomId, msg.roomId + msg.roomId_count);
            break;
        }
        case kCmdNotifyJoinRoomSuccess: {
            CommandNotifyJoinRoomSuccess msg = CommandNotifyJoinRoomSuccess_init_zero;
            if (!pbutil::decode(CommandNotifyJoinRoomSuccess_fields, bytes, length, &msg)) break;
            // The answer names the seat count as the chair of a viewer.
            const bool seated = msg.chair >= 0 && static_cast<pb_size_t>(msg.chair) < msg.seatStatus_count;
            // At a table with five seats, chairs 0 to 4 mean seated, while 5 means watching and is
            // stored as -1.
            phase = seated ? kSeated : kViewing;
            chair = seated ? msg.chair : -1;
            bet = msg.minBet;
            myTurn = false;
            // Zero marks the buy-in as not yet known; the first seated step fills it in.
            buyInChips = 0;
            leaving = false;
            ++counts.roomsJoined;
            break;
        }
        case kCmdNotifyUserJoinRoom: {
            // A buy-in of mine took a chair.
            CommandNotifyUserJoinRoom msg = CommandNotifyUserJoinRoom_init_zero;
            if (!pbutil::decode(CommandNotifyUserJoinRoom_fields, bytes, length, &msg) || msg.userInfo.uid != kMe) break;
            // Only a viewer takes a chair this way. A notice that comes while already seated must
            // not wipe the recorded buy-in.
            if (phase != kViewing) break;
            phase = kSeated;
            chair = msg.chair;
            buyInChips = 0;
            leaving = false;
            break;
        }
        case kCmdNotifyUserLeftRoom: {
            // My stand-up: the chair is gone, I watch.
            CommandNotifyUserLeftRoom msg = CommandNotifyUserLeftRoom_init_zero;
            if (!pbutil::decode(CommandNotifyUserLeftRoom_fields, bytes, length, &msg) || msg.userInfo.uid != kMe) break;
            // A notice about a chair other than the current one is ignored.
            if (phase != kSeated || msg.chair != chair) break;
            phase = kViewing;
            chair = -1;
            myTurn = false;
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
            onStartGame(bytes, length);
            break;
        case kCmdNotifyChangeTurn: {
            // Each game has its own turn message, the chair always in field 2; Tá lả adds the phase.
            int32_t turnChair = -1;
            // The record type has to follow the game, because the command id is the same for all
            // of them.
            if (gameSvrId == kGameTala) {
                CommandNotifyChangeTurnTaLa msg = CommandNotifyChangeTurnTaLa_init_zero;
                if (!pbutil::decode(CommandNotifyChangeTurnTaLa_fields, bytes, length, &msg)) break;
                turnChair = msg.chair;
                turnPhase = msg.phase;
            } else if (isTLMN(gameSvrId)) {
                CommandNotifyChangeTurnTLMN msg = CommandNotifyChangeTurnTLMN_init_zero;
                if (!pbutil::decode(CommandNotifyChangeTurnTLMN_fields, bytes, length, &msg)) break;
                turnChair = msg.chair;
            } else {
                CommandNotifyChangeTurnPokerUS msg = CommandNotifyChangeTurnPokerUS_init_zero;
                if (!pbutil::decode(CommandNotifyChangeTurnPokerUS_fields, bytes, length, &msg)) break;
                turnChair = msg.chair;
            }
            // Both sides can be -1, for a viewer and for a message that names no chair, so the
            // chair is checked first; otherwise a viewer would think it is on turn.
            myTurn = chair >= 0 && turnChair == chair;
            break;
        }
        case kCmdNotifyGameResult:
            // Results are also sent to viewers, but count only when the player holds a chair.
            // stepSeated compares the total to notice a finished game.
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
            onGameCommand(header.cmdId, bytes, length);
            break;
    }
}

// Everything from the last game is cleared before the chair is looked at, so a viewer is not left
// with old cards or bets. A record that fails to decode then leaves an empty hand, which the turn
// code has to cope with.
void AutoClient::onStartGame(const uint8_t* bytes, size_t length) {
    hand.clear();
    eaten.clear();
    board.clear();
    tableGroup = CardUtils::emptyGroup();
    firstCard = -1;
    myTurn = false;
    std::fill(std::begin(handBet), std::end(handBet), 0);
    roundBet = 0;
    publicCardChosen = 0;
    lastThrowChair = -1;
    lastThrowCard = -1;
    if (chair < 0) return;
    auto take = [this](const CardGroup& mine) { hand.assign(mine.cards, mine.cards + mine.cards_count); };
    if (isTLMN(gameSvrId)) {
        CommandNotifyStartGameTLMN msg = CommandNotifyStartGameTLMN_init_zero;
        if (!pbutil::decode(CommandNotifyStartGameTLMN_fields, bytes, length, &msg)) return;
        // The hands are indexed by chair, and the check keeps a chair beyond the list from reading
        // past it.
        if (static_cast<pb_size_t>(chair) < msg.data.hands_count) take(msg.data.hands[chair]);
        firstCard = msg.data.firstCard;
    } else if (gameSvrId == kGameTala) {
        CommandNotifyStartGameTaLa msg = CommandNotifyStartGameTaLa_init_zero;
        if (!pbutil::decode(CommandNotifyStartGameTaLa_fields, bytes, length, &msg)) return;
        if (static_cast<pb_size_t>(chair) < msg.data.hands_count) take(msg.data.hands[chair]);
    } else if (gameSvrId == kGameBinh) {
        CommandNotifyStartBinh msg = CommandNotifyStartBinh_init_zero;
        if (!pbutil::decode(CommandNotifyStartBinh_fields, bytes, length, &msg)) return;
        if (static_cast<pb_size_t>(chair) < msg.binhData.hands_count) take(msg.binhData.hands[chair]);
        // A player takes a while to arrange, well within the time given.
        arrangeSeconds = 3 + pick(15);
    } else if (gameSvrId == kGamePokerUS) {
        CommandNotifyStartGamePokerUS msg = CommandNotifyStartGamePokerUS_init_zero;
        if (!pbutil::decode(CommandNotifyStartGamePokerUS_fields, bytes, length, &msg)) return;
        if (static_cast<pb_size_t>(chair) < msg.data.hands_count) take(msg.data.hands[chair]);
        // handBet has eight places, so the copy stops there however long the list is.
        for (pb_size_t c = 0; c < msg.data.handBet_count && c < 8; ++c) handBet[c] = msg.data.handBet[c];
        roundBet = msg.data.roundBet;
        board.assign(msg.data.publicCards.cards, msg.data.publicCards.cards + msg.data.publicCards.cards_count);
    } else if (gameSvrId == kGamePokerHK) {
        CommandNotifyStartGamePokerHK msg = CommandNotifyStartGamePokerHK_init_zero;
        if (!pbutil::decode(CommandNotifyStartGamePokerHK_fields, bytes, length, &msg)) return;
        if (static_cast<pb_size_t>(chair) < msg.data.hands_count) take(msg.data.hands[chair]);
        for (pb_size_t c = 0; c < msg.data.handBet_count && c < 8; ++c) handBet[c] = msg.data.handBet[c];
        roundBet = msg.data.roundBet;
    }
    // Cards the server hides from me are not mine to play.
    hand.erase(std::remove_if(hand.begin(), hand.end(), [](int32_t card) { return !CardUtils::isValidCard(card); }),
               hand.end());
}

void AutoClient::onThrowCard(const uint8_t* bytes, size_t length) {
    if (gameSvrId == kGameTala) {
        CommandNotifyThrowCardTaLa msg = CommandNotifyThrowCardTaLa_init_zero;
        if (!pbutil::decode(CommandNotifyThrowCardTaLa_fields, bytes, length, &msg)) return;
        // Remembered for the next turn, when playTala decides whether to eat this card.
        lastThrowChair = msg.chair;
        lastThrowCard = msg.card;
        if (msg.chair == chair) removeFromHand(msg.card);
        return;
    }
    CommandNotifyThrowCardTLMN msg = CommandNotifyThrowCardTLMN_init_zero;
    if (!pbutil::decode(CommandNotifyThrowCardTLMN_fields, bytes, length, &msg)) return;
    // A negative type is a pass: the table keeps its group and no cards leave a hand.
    if (msg.type >= 0) {
        // Once a group has been thrown, the duty to open with a given card is over for all
        // players.
        firstCard = -1;
        tableGroup = TLMNRule::getGroupType(groupOf(msg.cards, msg.cards_count));
        if (msg.chair == chair) {
            for (pb_size_t i = 0; i < msg.cards_count; ++i) removeFromHand(msg.cards[i]);
        }
    }
    // Comes after the throw is recorded, so a message that both throws and ends the round leaves a
    // free table.
    if (msg.newRound) tableGroup = CardUtils::emptyGroup();
}

void AutoClient::onGameCommand(int32_t cmdId, const uint8_t* bytes, size_t length) {
    switch (cmdId) {
        case kCmdNotifyThrowCard:
            onThrowCard(bytes, length);
            break;
        case kCmdNotifyGetCard: {
            CommandNotifyGetCardTaLa msg = CommandNotifyGetCardTaLa_init_zero;
            if (!pbutil::decode(CommandNotifyGetCardTaLa_fields, bytes, length, &msg)) break;
            // Done before the chair is checked, since a discard eaten by another player is gone
            // for this one too.
            if (msg.source >= 0) lastThrowCard = -1;  // the discard is gone
            if (msg.chair != chair || !CardUtils::isValidCard(msg.card)) break;
            hand.push_back(msg.card);
            // A source of zero or more is the chair whose discard was eaten; a card from the stock
            // has a negative source and stays unflagged.
            if (msg.source >= 0) eaten.push_back(msg.card);
            break;
        }
        case kCmdNotifySpendCard: {
            CommandNotifySpendCardTaLa msg = CommandNotifySpendCardTaLa_init_zero;
            if (!pbutil::decode(CommandNotifySpendCardTaLa_fields, bytes, length, &msg) || msg.chair != chair) break;
            for (pb_size_t i = 0; i < msg.cards_count; ++i) removeFromHand(msg.cards[i]);
            break;
        }
        case kCmdNotifyShowCards: {
            // Mậu binh uses the same command with another record, which must not be read as melds.
            if (gameSvrId != kGameTala) break;
            // Laid melds leave the hand.
            CommandNotifyShowCardsTaLa msg = CommandNotifyShowCardsTaLa_init_zero;
            if (!pbutil::decode(CommandNotifyShowCardsTaLa_fields, bytes, length, &msg) || msg.chair != chair) break;
            // The cards to remove come from the server's message and not from the request, so the
            // hand loses just what was laid.
            for (pb_size_t m = 0; m < msg.melds.melds_count; ++m) {
                const CardGroup& meld = msg.melds.melds[m];
                for (pb_size_t i = 0; i < meld.cards_count; ++i) removeFromHand(meld.cards[i]);
            }
            break;
        }
        case kCmdNotifyBet: {
            if (!isPoker(gameSvrId)) break;
            CommandNotifyBetPokerUS msg = CommandNotifyBetPokerUS_init_zero;
            if (!pbutil::decode(CommandNotifyBetPokerUS_fields, bytes, length, &msg)) break;
            if (msg.chair < 0 || msg.chair >= 8 || msg.amount <= 0) break;
            // handBet grows over the whole hand, while roundBet is the highest total reached by a
            // bet in this round. If all stand at 300 and one bets 100, both become 400 for that
            // chair and the others owe 100.
            handBet[msg.chair] += msg.amount;
            roundBet = std::max(roundBet, handBet[msg.chair]);
            break;
        }
        case kCmdNotifyDealCard:
            // A new betting round: nobody has bet in it yet.
            roundBet = 0;
            // The new cards of the one poker game are shared and go to the board; in the other
            // each chair gets its own, and a hidden one is left out of the hand.
            if (gameSvrId == kGamePokerUS) {
                CommandNotifyDealCardPokerUS msg = CommandNotifyDealCardPokerUS_init_zero;
                if (pbutil::decode(CommandNotifyDealCardPokerUS_fields, bytes, length, &msg))
                    board.insert(board.end(), msg.cards, msg.cards + msg.cards_count);
            } else if (gameSvrId == kGamePokerHK) {
                CommandNotifyDealCardPokerHK msg = CommandNotifyDealCardPokerHK_init_zero;
                if (pbutil::decode(CommandNotifyDealCardPokerHK_fields, bytes, length, &msg) && chair >= 0 &&
                    static_cast<pb_size_t>(chair) < msg.cards_count && CardUtils::isValidCard(msg.cards[chair]))
                    hand.push_back(msg.cards[chair]);
            }
            break;
        default:
            break;
    }
}

// ---- Decisions ----------------------------------------------------------------------------------

void AutoClient::step() {
    // Stops at zero, which the steps below read as time to go home.
    if (secondsLeft > 0) --secondsLeft;
    if (phase != kLoggedOut && wantedGameSvrId >= 0 && getChips() < cheapestTable()) ++counts.secondsShort;
    if (phase == kSeated && gameSvrId >= 0 && gameSvrId < kGameKindCount) ++counts.secondsSeatedOf[gameSvrId];
    switch (phase) {
        // The phase is not changed here; the login result does that.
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

// The answer sets wallet and tableMoney through onMsg. Callers use both right after this call, so
// they depend on the answer arriving before it returns.
void AutoClient::refreshChips() { sendHeader(kCmdRequestMyInfo); }

// The chips needed to sit at the lowest bet: with bets of 100 and 500 and a minimum ratio of 20
// this is 2000. Zero means no game is chosen or no bet is set, and then no one with chips of zero
// or more counts as short.
int64_t AutoClient::cheapestTable() const {
    const int gs = wantedGameSvrId >= 0 ? wantedGameSvrId : gameSvrId;
    if (gs < 0 || gs >= kGameKindCount) return 0;
    const SGameSvrParam& block = CGameConfig::getInstance()->gameSvrParams[gs];
    int64_t lowest = 0;
    for (int l = 0; l < block.numGameLogicParam && l < CGameConfig::kMaxLevels; ++l) {
        const SGameLogicParam& level = block.gameLogicParams[l];
        for (pb_size_t b = 0; b < level.moneyBet_count; ++b) {
            // Bets of zero or less are unused places and would otherwise win as the lowest.
            if (level.moneyBet[b] > 0 && (lowest == 0 || level.moneyBet[b] < lowest)) lowest = level.moneyBet[b];
        }
    }
    return lowest * block.minMoneyRatio;
}

// Makes one claim at most per call and returns true if it did, which uses up the step. Sources are
// tried from free to paid: daily gift, one-time rewards, videos, gift code, purchase.
bool AutoClient::claimChips() {
    // The daily gift is looked at once per login, whatever the money.
    if (!dailyGiftChecked) {
        // Set before asking, so a day without a gift is not asked about again until the next
        // login.
        dailyGiftChecked = true;
        if (FakeServer::getInstance()->checkDailyGift() > 0) {
            ++counts.rewardClaims;
            return true;
        }
    }
    // With a cheapest table of 2000 the player starts claiming below 20000 chips.
    if (getChips() >= kShortTables * cheapestTable()) return false;
    CommandRequestUpdateFreeChip claim = CommandRequestUpdateFreeChip_init_zero;
    claim.cmdId = kCmdRequestUpdateFreeChip;
    for (int i = 0; i < 4; ++i) {
        if (rewardTaken[i]) continue;
        claim.rewardType = kOnceRewards[i];
        ++counts.rewardClaims;
        // A refused reward is marked as taken, so the next call moves on to the next one. An
        // accepted one is marked by the server's next account message.
        if (send(&claim, CommandRequestUpdateFreeChip_fields) < 0) rewardTaken[i] = true;
        return true;
    }
    if (videosLeft > 0) {
        // Counted down whether or not the server pays, so refusals cannot keep the player in this
        // branch.
        --videosLeft;
        claim.rewardType = kFreeChipVideo;
        ++counts.rewardClaims;
        send(&claim, CommandRequestUpdateFreeChip_fields);
        return true;
    }
    if (!giftCodeTried) {
        // A code seen somewhere; the server pays it only if it knows it.
        giftCodeTried = true;
        CommandNotifyMyGiftCode code = CommandNotifyMyGiftCode_init_zero;
        code.cmdId = kCmdNotifyMyGiftCode;
        CUserInfo::copyToStruct(kGiftCode, code.code, sizeof(code.code));
        ++counts.rewardClaims;
        send(&code, CommandNotifyMyGiftCode_fields);
        refreshChips();
        return true;
    }
    // Nothing free is left: buy the smallest chip pack, when there is too little to sit at all.
    const CGameConfig* config = CGameConfig::getInstance();
    // Buying has a lower limit than claiming: it waits until the chips do not cover even one
    // cheapest table, and it needs purchases enabled and a product id.
    if (getChips() >= cheapestTable() || !config->enableIAP || config->IAB_ID[0].empty()) return false;
    CommandRequestCheckIAB purchase = CommandRequestCheckIAB_init_zero;
    purchase.cmdId = kCmdRequestCheckIAB;
    CUserInfo::copyToStruct(config->IAB_ID[0], purchase.productId, sizeof(purchase.productId));
    // The counter makes each purchase text differ from the earlier ones of this player, even if a
    // random number comes twice.
    const std::string data = kPurchasePrefix + std::to_string(rng()) + "-" + std::to_string(++purchaseCount);
    CUserInfo::copyToStruct(data, purchase.purchaseData, sizeof(purchase.purchaseData));
    ++counts.purchases;
    send(&purchase, CommandRequestCheckIAB_fields);
    refreshChips();
    return true;
}

// Without a game or time left the player rests here, which is what isHome reports. Chips are
// claimed before joining, one claim per step.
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
    // Covers both the end of the time and a change of game while here.
    if (secondsLeft == 0 || gameSvrId != wantedGameSvrId) {
        goHome();
        return;
    }
    // Comes first because claimChips and the choice of a table go by the chips held now.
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
    // -1 leaves the choice of level, room, chair and bet to the server.
    req.roomId = -1;
    req.has_chair = true;
    req.chair = -1;
    req.minBet = -1;
    // Only the first three listed rooms are considered, or fewer if the list is shorter.
    if (!listedRooms.empty() && chance(20)) req.roomId = listedRooms[pick(std::min<int>(3, listedRooms.size()))];
    send(&req, CommandRequestJoinRoom_fields);
}

void AutoClient::leaveOrDisconnect() {
    // Now and then by disconnecting instead.
    if (chance(25)) {
        FakeServer::getInstance()->close();
        ++counts.disconnects;
        // Closing the connection sets the state by hand, as no message is awaited for it; the next
        // step logs in again.
        phase = kLoggedOut;
        chair = -1;
        myTurn = false;
    } else {
        goHome();
    }
}

void AutoClient::stepViewing() {
    if (secondsLeft == 0 || gameSvrId != wantedGameSvrId) {
        leaveOrDisconnect();
        return;
    }
    // Back to a chair with a sensible buy-in when the wallet allows it, or away to another table.
    refreshChips();
    const SGameSvrParam& block = CGameConfig::getInstance()->gameSvrParams[gameSvrId];
    // With a bet of 100 and ratios of 20 and 200 the limits are 2000 and 20000. A wallet of 9000
    // buys in for a third, 3000; one of 3000 is raised from 1000 to the minimum of 2000, which it
    // can pay because smaller wallets have already left.
    const int64_t minBuy = bet * block.minMoneyRatio;
    const int64_t maxBuy = bet * block.maxMoneyRatio;
    if (wallet < minBuy || chance(30)) {
        sendHeader(kCmdRequestLeftRoom);
        return;
    }
    CommandRequestBuyIn req = CommandRequestBuyIn_init_zero;
    req.cmdId = kCmdRequestBuyIn;
    req.chair = pick(block.roomMaxUser + 1) - 1;  // -1 is no chair: refused
    req.amount = std::max(minBuy, std::min(maxBuy / 2, wallet / 3));
    send(&req, CommandRequestBuyIn_fields);
}

// The order matters: first the reasons to leave, then the stray requests, then the game itself. A
// return ends the step, so at most one of the main actions is taken per second.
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
    // Taken at the first seated step as the yardstick for the stop-loss; it stays fixed while the
    // player keeps its chair.
    if (buyInChips == 0) {
        refreshChips();
        buyInChips = tableMoney;
    }
    // Comparing with the last total seen makes each result count once, so the decision to leave is
    // not drawn again every second.
    const bool newResult = counts.results != resultsDecided;
    resultsDecided = counts.results;
    if (newResult && !leaving) {
        refreshChips();
        // Half the buy-in gone: this table is not going well. Otherwise another table of the same game
        // now and then.
        if (tableMoney * 100 < buyInChips * kStopLossPercent) {
            ++counts.tablesLeftAfterLoss;
            leaving = true;
        } else {
            leaving = chance(10);
        }
    }
    // The referee may keep a player until its game ends: the turns go on meanwhile.
    if (leaving && sendHeader(kCmdRequestLeftRoom) >= 0) return;
    // These do not end the step: a chat line or a bad request may go out just before a proper
    // move.
    if (chance(3)) chat();
    if (chance(4)) sendNoise();
    // Standing up leads to viewing, from where the player buys in again or leaves.
    if (chance(1)) {
        sendHeader(kCmdRequestStandUp);
        return;
    }
    if (gameSvrId == kGameBinh && hand.size() == 13) {
        // The wait starts at 3 to 17, so the cards are shown on that many steps after the deal.
        // playBinh empties the hand, and the size check then keeps it from showing twice.
        if (--arrangeSeconds <= 0) playBinh();
    } else if (myTurn || gameSvrId == kGameSlotMachine) {
        // The slot machine has no turns, so it is played on any seated step.
        playTurn();
    } else if (gameSvrId == kGamePokerHK && publicCardChosen == 0 && hand.size() == 2) {
        // Hong Kong stud: the lower of the first two cards is the one shown.
        publicCardChosen = 1;
        CommandRequestChoosePublicCard req = CommandRequestChoosePublicCard_init_zero;
        req.cmdId = kCmdRequestChoosePublicCard;
        // The ids are compared, so between equal kinds the suit decides.
        req.index = hand[0] < hand[1] ? 0 : 1;
        send(&req, CommandRequestChoosePublicCard_fields);
    } else if (!hand.empty() && chance(5)) {
        // Out of turn: a card of mine at the wrong moment.
        CommandNotifyThrowCardTLMN req = CommandNotifyThrowCardTLMN_init_zero;
        req.cmdId = kCmdNotifyThrowCard;
        req.cards_count = 1;
        // The hand was checked to be non-empty, which pick relies on here.
        req.cards[0] = hand[pick(static_cast<int>(hand.size()))];
        req.toChair = -1;
        req.fromChair = -1;
        send(&req, CommandNotifyThrowCardTLMN_fields);
    }
}

void AutoClient::playTurn() {
    // Cleared before the request goes out: if the answer already brings the next turn, it sets the
    // flag again and that must not be lost.
    myTurn = false;
    // Slot machine steps mostly do nothing, so that game counts a turn only when it really spins.
    if (gameSvrId != kGameSlotMachine) ++counts.turnsPlayed;
    if (isPoker(gameSvrId)) {
        playPoker();
    } else if (isTLMN(gameSvrId)) {
        playTLMN();
    } else if (gameSvrId == kGameTala) {
        playTala();
    } else if (gameSvrId == kGameSlotMachine) {
        if (!chance(30)) return;
        CommandRequestSpinSlotMachine req = CommandRequestSpinSlotMachine_init_zero;
        req.cmdId = kCmdRequestSpinSlotMachine;
        req.lines = 1 + pick(5);
        ++counts.turnsPlayed;
        send(&req, CommandRequestSpinSlotMachine_fields);
    }
}

// Check when nothing is owed; a weak hand folds to a bet, any other calls, a strong one raises now and then.
void AutoClient::playPoker() {
    // The chair is checked against the eight places of handBet. A player ahead of the round's bet
    // owes 0, not a negative amount.
    const int64_t owed = chair >= 0 && chair < 8 ? std::max<int64_t>(0, roundBet - handBet[chair]) : 0;
    const _CardGroup mine = groupOf(hand.data(), hand.size());
    double strength = 0;
    if (gameSvrId == kGamePokerUS) {
        bool boardDanger = false;
        // An empty board is round 0; three, four and five shared cards give 1, 2 and 3.
        const int round = std::max(static_cast<int>(board.size()) - 2, 0);
        strength = PokerRule::getHandStrength(mine, groupOf(board.data(), board.size()), round, boardDanger);
    } else {
        _CardGroup sorted = mine;
        CardUtils::sortGroup(&sorted, 1);
        // Two cards are round 0 and five are round 3; the limits keep any other hand size within
        // that range.
        strength = PokerRule::getGroupStrength(sorted, std::min(std::max(static_cast<int>(hand.size()) - 2, 0), 3));
    }
    CommandRequestBetPokerUS req = CommandRequestBetPokerUS_init_zero;
    req.cmdId = kCmdRequestBet;
    if (strength >= kPokerRaiseStrength && chance(30)) {
        // A raise pays what is owed and one table bet on top: owing 200 at a bet of 100, it sends
        // 300.
        req.amount = owed + bet;
    } else if (owed == 0) {
        req.amount = 0;
    } else {
        // A negative amount folds, zero checks.
        req.amount = strength >= kPokerCallStrength ? owed : -1;
    }
    if (send(&req, CommandRequestBetPokerUS_fields) < 0 && req.amount >= 0) {
        // What I counted differs from the table: fold rather than wait for the timer.
        req.amount = owed == 0 ? 0 : -1;
        // The second try checks if nothing seemed owed. When even that is refused the player does
        // owe something, and folding is what remains.
        if (send(&req, CommandRequestBetPokerUS_fields) < 0) {
            req.amount = -1;
            send(&req, CommandRequestBetPokerUS_fields);
        }
    }
}

// Lead the combination holding the lowest card (the one holding the opening card at the first throw);
// follow with the smallest group that beats the table; otherwise pass.
void AutoClient::playTLMN() {
    CommandNotifyThrowCardTLMN req = CommandNotifyThrowCardTLMN_init_zero;
    req.cmdId = kCmdNotifyThrowCard;
    req.toChair = -1;
    req.fromChair = -1;
    // The request starts out as a pass and becomes a throw only if a group is chosen below.
    req.type = -1;
    _CardGroup mine = groupOf(hand.data(), hand.size());
    // Lowest card first, which the loops and the fallback to mine.cards[0] depend on.
    CardUtils::sortGroup(&mine, -1);
    _CardGroup chosen = CardUtils::emptyGroup();
    chosen.groupType = -1;
    if (tableGroup.groupType < 0 && !hand.empty()) {
        TLMNRule::SAutoTLMNData parts = TLMNRule::getAutoGroups(mine, true, -1);
        const bool opening = std::find(hand.begin(), hand.end(), firstCard) != hand.end();
        // firstCard is -1 once the opening is over, and the hand holds only valid ids, so the
        // search then finds nothing.
        if (opening) {
            chosen = TLMNRule::getAutoGroupWithCardId(parts, firstCard, 0);
        } else {
            // The combination or loose card holding the lowest card: the low cards go first, several at once.
            for (int i = 0; i < parts.looseCount; ++i) parts.groups.push_back(TLMNRule::getGroupType(groupOf(&parts.loose[i], 1)));
            int lowest = -1;
            for (const _CardGroup& g : parts.groups) {
                _CardGroup sorted = g;
                CardUtils::sortGroup(&sorted, -1);
                // Each group is judged by its own lowest card, so a run from 3 to 5 goes before a
                // pair of fours.
                if (CardUtils::countOf(sorted) > 0 && (lowest < 0 || sorted.cards[0] < lowest)) {
                    lowest = sorted.cards[0];
                    chosen = g;
                }
            }
        }
        // If the chosen group may not lead, a single card goes instead: the opening card when it
        // is required, else the lowest.
        if (!TLMNRule::checkCanThrowGroup(chosen, CardUtils::emptyGroup()))
            chosen = TLMNRule::getGroupType(groupOf(opening ? &firstCard : &mine.cards[0], 1));
    } else if (tableGroup.groupType >= 0) {
        // Cards left at the end cost, the 2s and bombs most: anything that beats the table goes.
        for (int i = 0; i < CardUtils::countOf(mine); ++i) {
            // The cards are tried from the lowest up, and the first group that passes the throw
            // check is taken, which keeps the high cards for later.
            const _CardGroup found = TLMNRule::getGreaterGroup(mine, tableGroup, mine.cards[i]);
            if (found.groupType < 0 || !TLMNRule::checkCanThrowGroup(found, tableGroup)) continue;
            chosen = found;
            break;
        }
    }
    const int n = CardUtils::countOf(chosen);
    if (chosen.groupType >= 0 && n > 0) {
        req.type = chosen.groupType;
        for (int i = 0; i < n && i < static_cast<int>(sizeof(req.cards) / sizeof(req.cards[0])); ++i)
            req.cards[req.cards_count++] = chosen.cards[i];
    }
    // Only a follower may fall back to passing. A refused lead is not repeated, as there is
    // nothing on the table to pass on.
    if (send(&req, CommandNotifyThrowCardTLMN_fields) < 0 && req.type >= 0 && tableGroup.groupType >= 0) {
        req.type = -1;  // refused: pass instead
        req.cards_count = 0;
        send(&req, CommandNotifyThrowCardTLMN_fields);
    }
}

// Eat a discard that completes a meld, else draw; throw the loosest card (the highest outside every meld);
// lay the melds of the best partition; send what fits onto the melds on the table.
void AutoClient::playTala() {
    // Flagged, since each decision below must keep the eaten cards in melds.
    const _CardGroup mine = handGroup();
    // The server's phase selects the action: 6 takes a card, 7 throws one, 9 lays melds and 8
    // sends cards onto laid melds.
    if (turnPhase == 6) {
        CommandNotifyGetCardTaLa req = CommandNotifyGetCardTaLa_init_zero;
        req.cmdId = kCmdNotifyGetCard;
        req.source = -1;
        req.card = -1;
        req.giver = -1;
        // The player's own discard cannot be eaten. The check wants the card in a pile, so a pile
        // of just that card is built for it.
        if (CardUtils::isValidCard(lastThrowCard) && lastThrowChair >= 0 && lastThrowChair != chair &&
            TalaRule::checkEatCard(lastThrowCard, mine, groupOf(&lastThrowCard, 1))) {
            req.source = lastThrowChair;
            req.card = lastThrowCard;
        }
        // If the server refuses the eating, the player draws instead, so the turn is not left
        // hanging. A refused draw is not repeated.
        if (send(&req, CommandNotifyGetCardTaLa_fields) < 0 && req.source >= 0) {
            req.source = -1;
            req.card = -1;
            send(&req, CommandNotifyGetCardTaLa_fields);
        }
    } else if (turnPhase == 7 && !hand.empty()) {
        // Throwing from outside the best partition keeps its melds whole.
        const _CardGroup loose = TalaRule::findCardsNotInPhom(mine, TalaRule::getUserAllPhom(mine, false));
        int card = -1;
        for (int i = 0; i < CardUtils::countOf(loose); ++i) {
            const int c = loose.cards[i];
            if (!TalaRule::checkThrowCard(c, mine, CardUtils::emptyGroup())) continue;
            // Among loose 3♣ 9♦ K♠ the king goes, as it would cost the most points. Of equal kinds
            // the first one stays chosen.
            if (card < 0 || TalaRule::getCardKind(c) > TalaRule::getCardKind(card)) card = c;
        }
        // Runs only if no loose card may go, for example with 4♥ 5♥* 6♥ 7♥ all in one run, where
        // an end card can still be thrown.
        for (int i = 0; card < 0 && i < CardUtils::countOf(mine); ++i) {
            if (TalaRule::checkThrowCard(mine.cards[i], mine, CardUtils::emptyGroup())) card = mine.cards[i];
        }
        CommandNotifyThrowCardTaLa req = CommandNotifyThrowCardTaLa_init_zero;
        req.cmdId = kCmdNotifyThrowCard;
        req.chair = chair;
        // When the rules allow no card at all, a random one is still sent and the server gives its
        // verdict.
        req.card = card >= 0 ? card : hand[pick(static_cast<int>(hand.size()))];
        send(&req, CommandNotifyThrowCardTaLa_fields);
    } else if (turnPhase == 9) {
        CommandNotifyShowCardsTaLa req = CommandNotifyShowCardsTaLa_init_zero;
        req.cmdId = kCmdNotifyShowCards;
        req.chair = chair;
        req.melds = TalaRule::getUserAllPhom(mine, false);
        send(&req, CommandNotifyShowCardsTaLa_fields);
    } else if (turnPhase == 8) {
        // Empty lists send whatever fits; then nothing more.
        CommandNotifySpendCardTaLa req = CommandNotifySpendCardTaLa_init_zero;
        req.cmdId = kCmdNotifySpendCard;
        req.chair = chair;
        req.decline = false;
        if (send(&req, CommandNotifySpendCardTaLa_fields) < 0) {
            // A refusal means nothing was sent, so the player declines and the turn can move on.
            req.decline = true;
            send(&req, CommandNotifySpendCardTaLa_fields);
        }
    }
}

// Mậu binh has no turns: the dealt cards are shown arranged, now and then as they came (often fouled).
void AutoClient::playBinh() {
    ++counts.turnsPlayed;
    // The caller has made sure of 13 cards, so arrangeBinh returns a full arrangement and not its
    // empty list.
    const std::vector<int32_t> arranged = chance(5) ? hand : arrangeBinh(hand);
    CommandNotifyShowCardsBinh req = CommandNotifyShowCardsBinh_init_zero;
    req.cmdId = kCmdNotifyShowCards;
    req.binhType = 1;
    req.chair = chair;
    std::copy(arranged.begin(), arranged.end(), req.cards.cards);
    req.cards.cards_count = static_cast<pb_size_t>(arranged.size());
    req.cards.cardCount = static_cast<int32_t>(arranged.size());
    send(&req, CommandNotifyShowCardsBinh_fields);
    // Marks the cards as shown: without this, stepSeated would show them again at the next step.
    hand.clear();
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
    // Gives -1 to 5, so types outside the normal ones can come up too.
    req.binhType = pick(7) - 1;
    req.chair = chair;
    // Any hand may end up in this record, so the copy is limited to the places it has.
    const size_t n = std::min<size_t>(hand.size(), sizeof(req.cards.cards) / sizeof(req.cards.cards[0]));
    for (size_t i = 0; i < n; ++i) req.cards.cards[i] = hand[i];
    req.cards.cards_count = static_cast<pb_size_t>(n);
    req.cards.cardCount = static_cast<int32_t>(n);
    send(&req, CommandNotifyShowCardsBinh_fields);
}
