/*
 * Runs the part of a table that does not depend on the game being played: seating, room ownership,
 * ready and bet commands, invitations, countdowns, and the passage from open room to running game
 * and back. Commands enter through handleUserMsg, which hands those it does not know to onUserMsg.
 * update counts down towards startGame, which marks seats as playing, and endGame turns them back;
 * hooks such as onGameStart and onGameEnd do the game's own part. roomOwnerChair is shared by the
 * join, leave and bet code. setRoom has to come first, because methods such as startGame use room
 * without a null test.
 */
#include "CAbstractGameLogic.h"

#include <algorithm>
#include <cstdlib>

#include "CBaseServer.h"
#include "CGameConfig.h"
#include "CRoom.h"
#include "CUserInfo.h"
#include "ChipMath.h"
#include "CommandIds.h"
#include "Exchange.h"
#include "ResultCodes.h"
#include "Room.pb.h"
#include "base/Log.h"

namespace SERVER {

// -1 stands for no chair and for a countdown that is not running; update only lowers values above
// 0, so nothing fires until something arms it.
CAbstractGameLogic::CAbstractGameLogic()
    : param(SGameLogicParam_init_default),
      room(nullptr),
      startCountdown(-1),
      addBotCountdown(-1),
      roomOwnerChair(-1),
      winChair(-1),
      luckyChair(-1),
      autoChatCountdown(-1),
      autoChatChair(-1),
      autoChatKind(0) {}

CAbstractGameLogic::~CAbstractGameLogic() = default;

void CAbstractGameLogic::init(const SGameLogicParam& p) {
    param = p;
    onInit();
}

void CAbstractGameLogic::setRoom(CRoom* r) {
    room = r;
}
CRoom* CAbstractGameLogic::getRoom() const {
    return room;
}
const SGameLogicParam& CAbstractGameLogic::getParam() const {
    return param;
}

// user->chair alone does not prove a seat, so the seat must also be occupied and point back to the
// same user. The result is -1 for a null user, a missing room, a viewer or an outdated chair
// number, which lets callers test one value.
int CAbstractGameLogic::seatedChair(const CUserInfo* user) const {
    if (!user || !room) return -1;
    const CRoomUser* seat = room->getUserByChair(user->chair);
    return seat && seat->isOccupied() && seat->user == user ? user->chair : -1;
}

// Without the chair >= 0 test a viewer would pass as owner while the table has none, because both
// values are then -1.
bool CAbstractGameLogic::isOwnerChair(const CUserInfo* user) const {
    const int chair = seatedChair(user);
    return chair >= 0 && chair == roomOwnerChair;
}

int CAbstractGameLogic::handleUserMsg(CUserInfo* user, int cmdId, const uint8_t* bytes, size_t length) {
    // Ready and the game's own commands pass their result code back to the caller; the other cases
    // drop theirs and return 0.
    switch (cmdId) {
        case kCmdChatRoom: {
            CommandChatRoom chat = CommandChatRoom_init_zero;
            if (decodePBCmd(bytes, length, CommandChatRoom_fields, &chat)) {
                sendRoomMsg(&chat, CommandChatRoom_fields, CmdBuf::ChatRoom);
                rndAutoReplyEmo();
            }
            return 0;
        }
        case kCmdRequestReady:
            return handleUserReady(user);
        case kCmdRequestBuyIn:
            handleUserBuyIn(user, bytes, length);
            return 0;
        case kCmdRequestStandUp:
            handleUserStandUp(user);
            return 0;
        case kCmdRequestInvitePlay:
            handleRequestInvitePlay(user, bytes, length);
            return 0;
        case kCmdRequestChangeMinBet:
            handleRequestChangeMinBet(user, bytes, length);
            return 0;
        case kCmdNotifyChangeMinBet:
            handleNotifyChangeMinBet(user, bytes, length);
            return 0;
        default:
            // Game commands come only from a player seated at this table.
            if (seatedChair(user) < 0) return kErrNotAtTable;
            return onUserMsg(user, cmdId, bytes, length);
    }
}

// ---- Join, leave, disconnection ------------------------------------------------------------

void CAbstractGameLogic::buyInOnJoin(CUserInfo* user, int chair) {
    const int64_t minBuy = room->getMinBuyIn();
    const int64_t maxBuy = room->getMaxBuyIn();
    int64_t amount;
    if (user->isBot()) {
        // The bot's wallet is replaced by one that suits the table.
        countFigure(&SWorldStat::botChipsOut, user->money);
        // The old wallet is booked as chips out and the new one as chips in, so the two
        // countFigure calls must stay on either side of this assignment.
        user->money = makeBotWallet();
        countFigure(&SWorldStat::botChipsIn, user->money);
        amount = user->money;
    } else if (minBuy == maxBuy) {
        amount = user->money;
    } else {
        // Half the maximum, or the middle of the range when that half is under the minimum: limits
        // 100 and 1000 give 500, limits 600 and 1000 give 600 + 200 = 800. The next line caps it
        // at what the user owns.
        amount = maxBuy / 2 < minBuy ? minBuy + (maxBuy - minBuy) / 2 : maxBuy / 2;
        amount = std::min(amount, user->money);
    }
    user->buyIn(chair, amount);
}

void CAbstractGameLogic::handleUserJoinRoom(CUserInfo* user) {
    if (!user || !room) return;
    const int chair = seatedChair(user);
    if (chair >= 0) {
        buyInOnJoin(user, chair);
        // A human at the table sends the extra bots home within a few rounds.
        const int bots = getCurNumAutoBot();
        if (!user->isBot() && bots > param.minAutoBot) {
            const int k = bots - param.minAutoBot;
            for (int c = 0; c < k && c < room->getMaxUser(); ++c) {
                CRoomUser* seat = room->getUserByChair(c);
                if (seat->isOccupied() && seat->user && seat->user->isBot()) {
                    seat->user->roundsBeforeQuit = static_cast<int32_t>(lrand48() % 3 + 1);
                }
            }
        }
        // Set before the messages below go out, since both carry ownerChair.
        if (roomOwnerChair < 0) roomOwnerChair = chair;
        onUserJoinRoom(user, chair);
        sendUserJoinRoom(user, chair, true);
    }
    sendJoinRoomSuccess(user);
    if (chair < 0 || room->getRoomState() == kRoomPlaying) onViewerJoinRoom(user);
    armStartCountdown();
    armBotCountdown();
}

void CAbstractGameLogic::sendJoinRoomSuccess(CUserInfo* user) {
    const int chair = seatedChair(user);
    // Both counts and the loop use this cap, so a larger room never writes past entry 15 of the
    // seat arrays.
    const int seatsCount = std::min<int>(room->getMaxUser(), 16);
    CommandNotifyJoinRoomSuccess msg = CommandNotifyJoinRoomSuccess_init_zero;
    msg.cmdId = kCmdNotifyJoinRoomSuccess;
    msg.roomLevel = room->getGameType();
    msg.roomId = room->getRoomId();
    msg.roomState = room->getRoomState();
    // A viewer gets the number of seats, one past the last valid chair.
    msg.chair = chair >= 0 ? chair : room->getMaxUser();
    msg.users_count = seatsCount;
    msg.seatStatus_count = seatsCount;
    for (int c = 0; c < seatsCount; ++c) {
        const CRoomUser* seat = room->getUserByChair(c);
        msg.seatStatus[c] = seat->status;
        if (seat->isOccupied() && seat->user) msg.users[c] = seat->user->toStruct();
    }
    msg.jackpot = room->getJackpotValue();
    msg.jackpotCountdown = room->getJackpotCount();
    msg.minBet = room->getBet();
    msg.userStatus = chair >= 0 ? room->getUserByChair(chair)->status : kSeatEmpty;
    msg.ownerChair = roomOwnerChair;
    sendMsgTo(user->uid, &msg, CommandNotifyJoinRoomSuccess_fields, CmdBuf::NotifyJoinRoomSuccess);
}

void CAbstractGameLogic::sendUserJoinRoom(CUserInfo* user, int chair, bool exceptJoiner) {
    CommandNotifyUserJoinRoom msg = CommandNotifyUserJoinRoom_init_zero;
    msg.cmdId = kCmdNotifyUserJoinRoom;
    msg.userInfo = user->toStruct();
    msg.seatStatus = room->getUserByChair(chair)->status;
    msg.chair = chair;
    msg.ownerChair = roomOwnerChair;
    sendToRoom(exceptJoiner ? &user->uid : nullptr, &msg, CommandNotifyUserJoinRoom_fields,
               CmdBuf::NotifyUserJoinRoom);
}

void CAbstractGameLogic::sendUserLeftRoom(CUserInfo* user, int chair, bool exceptLeaver) {
    CommandNotifyUserLeftRoom msg = CommandNotifyUserLeftRoom_init_zero;
    msg.cmdId = kCmdNotifyUserLeftRoom;
    msg.chair = chair;
    msg.userInfo = user->toStruct();
    msg.ownerChair = roomOwnerChair;
    sendToRoom(exceptLeaver ? &user->uid : nullptr, &msg, CommandNotifyUserLeftRoom_fields,
               CmdBuf::NotifyUserLeftRoom);
}

void CAbstractGameLogic::armStartCountdown() {
    if (!param.canAutoStart || room->getNumUserPlaying() < param.minUserReq) return;
    // A countdown already between the two limits runs on untouched. An idle one at -1, or one that
    // has dropped under kStartDelay, is set to kStartDelay, so a late join gives the table that
    // delay afresh.
    if (startCountdown < kStartDelay || startCountdown > kStartDelayMax) startCountdown = kStartDelay;
}

void CAbstractGameLogic::armBotCountdown() {
    if (canAddAutoBot() && room->getNumUserPlaying() < param.minUserReq) {
        addBotCountdown = static_cast<int32_t>(lrand48() % 5 + 1);
    }
}

// Common path for leaving and for losing the connection. A viewer has no seat to give up and gets
// the hook and the answer in both cases. For a seated user who disconnected, no answer is sent and
// no bot countdown is armed here.
void CAbstractGameLogic::leaveSeat(CUserInfo* user, bool disconnected) {
    if (!user || !room) return;
    const int chair = seatedChair(user);
    CommandNotifyLeftRoomSuccess left = CommandNotifyLeftRoomSuccess_init_zero;
    left.cmdId = kCmdNotifyLeftRoomSuccess;
    if (chair < 0) {
        onViewerLeftRoom(user);
        sendMsgTo(user->uid, &left, CommandNotifyLeftRoomSuccess_fields, CmdBuf::NotifyLeftRoomSuccess);
        return;
    }
    if (disconnected) {
        onUserDis(user, chair);
    } else {
        onUserLeftRoom(user, chair);
        sendMsgTo(user->uid, &left, CommandNotifyLeftRoomSuccess_fields, CmdBuf::NotifyLeftRoomSuccess);
    }
    // Ownership moves first because the notice below carries roomOwnerChair. The seat may still
    // hold the leaver at this point, which is why changeRoomOwner is told to skip that chair.
    if (chair == roomOwnerChair) changeRoomOwner(chair);
    sendUserLeftRoom(user, chair, true);
    if (!disconnected && canAddAutoBot() && room->getNumUserPlaying() < room->getMaxUser() - 1) {
        addBotCountdown = static_cast<int32_t>(lrand48() % 5 + 1);
    }
}

void CAbstractGameLogic::handleUserLeftRoom(CUserInfo* user) {
    leaveSeat(user, false);
}
void CAbstractGameLogic::handleUserDis(CUserInfo* user) {
    leaveSeat(user, true);
}

// Chairs are walked upwards and bots keep overwriting roomOwnerChair until a human ends the loop:
// bots on 0 and 1 with a human on 2 give 2, the two bots alone give 1. With nobody seated it stays
// -1, and the next user to join a seat or buy in becomes owner.
int CAbstractGameLogic::changeRoomOwner(int leavingChair) {
    roomOwnerChair = -1;
    for (int c = 0; c < room->getMaxUser(); ++c) {
        if (c == leavingChair) continue;
        const CRoomUser* seat = room->getUserByChair(c);
        const int status = seat->status;
        if ((status == kSeatSeated || status == kSeatReady || status == kSeatPlaying) && seat->user) {
            roomOwnerChair = c;
            // The first seated human owns the table; without one, the last seated bot.
            if (!seat->user->isBot()) break;
        }
    }
    return roomOwnerChair;
}

// ---- Table-level commands ------------------------------------------------------------------

int CAbstractGameLogic::handleUserReady(CUserInfo* user) {
    if (!user || user->chair < 0) return kErrNoSeat;
    const int chair = seatedChair(user);
    if (chair < 0) return kErrBadChair;
    CRoomUser* seat = room->getUserByChair(chair);
    if (seat->status != kSeatSeated) return kErrNotSeated;
    if (onUserReady(user, chair) != 1) return kErrReadyRefused;
    seat->setUserStatus(kSeatReady);
    CommandNotifyUserReady ready = CommandNotifyUserReady_init_zero;
    ready.cmdId = kCmdNotifyUserReady;
    ready.chair = chair;
    sendRoomMsg(&ready, CommandNotifyUserReady_fields, CmdBuf::NotifyUserReady);
    const int readyCount = room->getNumUserReady();
    if (readyCount == room->getNumUserPlaying() && readyCount >= param.minUserReq) startGame();
    return 0;
}

int CAbstractGameLogic::handleUserBuyIn(CUserInfo* user, const uint8_t* bytes, size_t length) {
    if (!user || !room) return kErrBadCommand;
    CommandRequestBuyIn req = CommandRequestBuyIn_init_zero;
    if (!decodePBCmd(bytes, length, CommandRequestBuyIn_fields, &req)) return kErrBadCommand;
    // The amount always lies within the room's limits, even when they are equal, and is never
    // zero or negative: a bad amount would create chips at the next table change.
    if (req.amount <= 0 || req.amount < room->getMinBuyIn() || req.amount > room->getMaxBuyIn())
        return kErrMoneyOutOfRange;
    if (seatedChair(user) >= 0) return kErrAlreadySeated;
    if (req.chair < 0 || req.chair >= room->getMaxUser()) return kErrBadChair;
    // The owner, the notice and the countdowns follow only once the room has accepted the buy-in,
    // so a refusal leaves them untouched.
    const int result = room->handleUserBuyIn(user, req.chair, req.amount);
    if (result != 0) return result;
    if (roomOwnerChair == -1) roomOwnerChair = req.chair;
    sendUserJoinRoom(user, req.chair, false);
    onUserBuyIn(user, req.chair, req.amount);
    armStartCountdown();
    armBotCountdown();
    return 0;
}

int CAbstractGameLogic::handleUserStandUp(CUserInfo* user) {
    const int chair = user ? user->chair : -1;
    if (chair < 0 || chair >= room->getMaxUser()) return kErrBadChair;
    if (seatedChair(user) == chair && !canUserStandUp(chair)) return kErrCannotLeaveNow;
    // A user whose chair number does not match the seat, or whom the room will not stand up, is
    // removed from the room instead, and the command still counts as handled.
    if (seatedChair(user) != chair || room->handleUserStandUp(chair) != 0) {
        room->kickUserFromRoom(user, kKickNoSeat);
        return 0;
    }
    if (chair == roomOwnerChair) changeRoomOwner(chair);
    onUserStandUp(user, chair);
    sendUserLeftRoom(user, chair, false);
    armBotCountdown();
    return 0;
}

// Default answer: standing up is allowed at any time. A false answer makes handleUserStandUp
// refuse, but standUpPlayer does not ask.
bool CAbstractGameLogic::canUserStandUp(int) {
    return true;
}

// Changes no bet. It only sets the start countdown to kBetChangeDelay and echoes the requested
// value to the owner; handleNotifyChangeMinBet is the one that applies a bet.
int CAbstractGameLogic::handleRequestChangeMinBet(CUserInfo* user, const uint8_t* bytes, size_t length) {
    CommandRequestChangeMinBet req = CommandRequestChangeMinBet_init_zero;
    if (!decodePBCmd(bytes, length, CommandRequestChangeMinBet_fields, &req)) return kErrBadCommand;
    if (room->getRoomState() == kRoomPlaying) return kErrWrongState;
    if (!isOwnerChair(user)) return kErrNotOwner;
    startCountdown = kBetChangeDelay;
    CommandRequestChangeMinBet answer = CommandRequestChangeMinBet_init_zero;
    answer.cmdId = kCmdRequestChangeMinBet;
    answer.minBet = req.minBet;
    answer.seconds = kBetChangeDelay;
    sendMsgTo(user->uid, &answer, CommandRequestChangeMinBet_fields, CmdBuf::ChangeMinBet);
    return 0;
}

int CAbstractGameLogic::handleNotifyChangeMinBet(CUserInfo* user, const uint8_t* bytes, size_t length) {
    CommandNotifyChangeMinBet req = CommandNotifyChangeMinBet_init_zero;
    if (!decodePBCmd(bytes, length, CommandNotifyChangeMinBet_fields, &req)) return kErrBadCommand;
    if (room->getRoomState() == kRoomPlaying) return kErrWrongState;
    if (!isOwnerChair(user)) return kErrNotOwner;
    const int64_t newBet = req.minBet;
    if (newBet <= 0) return kErrBadCommand;
    const int64_t oldBet = room->getBet();
    if (oldBet <= 0) {
        eng::log("bet change refused: room %d has no bet", room->getRoomId());
        return kErrBadCommand;
    }
    // The buy-in limits keep their ratio to the bet. With bet 100 and limits 2000 and 20000 the
    // ratios are 20 and 200, so a new bet of 500 gives 10000 and 100000. Division rounds down, so
    // a limit that is no multiple of the old bet loses its remainder: 2050 also gives ratio 20.
    const int64_t rmin = room->getMinBuyIn() / oldBet;
    const int64_t rmax = room->getMaxBuyIn() / oldBet;
    // betFits comes first with the larger ratio, so rmin * newBet is computed only for a bet it
    // accepted. The owner must also hold the new minimum on the table.
    if (!CRoom::betFits(newBet, std::max(rmin, rmax)) || user->tableMoney < rmin * newBet)
        return kErrMoneyOutOfRange;
    room->setBet(newBet);
    room->setMinBuyIn(newBet * rmin);
    room->setMaxBuyIn(newBet * rmax);
    startCountdown = kBetChangeDelay;
    CommandNotifyChangeMinBet answer = CommandNotifyChangeMinBet_init_zero;
    answer.cmdId = kCmdNotifyChangeMinBet;
    answer.minBet = req.minBet;
    answer.seconds = kBetChangeDelay;
    sendRoomMsg(&answer, CommandNotifyChangeMinBet_fields, CmdBuf::ChangeMinBet);
    return 0;
}

int CAbstractGameLogic::handleRequestInvitePlay(CUserInfo* user, const uint8_t* bytes, size_t length) {
    CommandRequestInvitePlay req = CommandRequestInvitePlay_init_zero;
    if (!user || !decodePBCmd(bytes, length, CommandRequestInvitePlay_fields, &req)) return kErrBadCommand;
    if (req.gameSvrId != room->getGameSvrId()) return kErrWrongRoom;
    const CRoomUser* offered = room->getUserByChair(req.chair);
    if (!offered || offered->status != kSeatEmpty) return kErrChairTaken;

    CBaseServer* server = CBaseServer::getInstance();
    std::vector<CUserInfo*> invitees;
    if (req.uid != 0) {
        CUserInfo* invitee = server->getUserInfo(req.uid);
        if (!invitee) return kErrNoInvitee;
        if (invitee->chair >= 0) return kErrInviteeBusy;
        invitees.push_back(invitee);
    } else {
        // A negative limit means no limit: with -1 and 5000, a friend holding 5000 fits and one
        // holding 5001 does not.
        const auto fits = [this](const CUserInfo* u) {
            return (param.minMoneyReq < 0 || u->money >= param.minMoneyReq) &&
                   (param.maxMoneyReq < 0 || u->money <= param.maxMoneyReq);
        };
        for (uint32_t uid : user->friends) {
            CUserInfo* f = server->getUserInfo(uid);
            if (f && f->chair < 0 && fits(f)) invitees.push_back(f);
        }
        std::vector<CUserInfo*> free = server->getFreeUser(room->getGameSvrId(), param.minMoneyReq,
                                                           param.maxMoneyReq, room->getMinBuyIn());
        // Friends go in first and are not capped; random free users only fill the list up to
        // kMaxInvitees. pick limits the draws, and a draw that hits someone already invited still
        // uses one up, so the list may end short. Erasing the drawn entry keeps it from coming up
        // twice.
        for (int pick = 0; pick < kMaxInvitees && invitees.size() < kMaxInvitees && !free.empty(); ++pick) {
            const size_t i = static_cast<size_t>(lrand48()) % free.size();
            CUserInfo* candidate = free[i];
            free.erase(free.begin() + static_cast<std::ptrdiff_t>(i));
            if (std::find(invitees.begin(), invitees.end(), candidate) == invitees.end()) {
                invitees.push_back(candidate);
            }
        }
    }
    if (invitees.empty()) return kErrNoInvitee;

    CommandRequestInvitePlay forward = CommandRequestInvitePlay_init_zero;
    forward.cmdId = kCmdRequestInvitePlay;
    forward.gameSvrId = room->getGameSvrId();
    forward.roomId = room->getRoomId();
    forward.chair = req.chair;
    forward.uid = user->uid;
    forward.inviter = user->toStruct();
    std::vector<uint32_t> uids;
    for (const CUserInfo* invitee : invitees) uids.push_back(invitee->uid);
    server->sendMultiMsgTo(uids, &forward, CommandRequestInvitePlay_fields, CmdBuf::RequestInvitePlay);
    return 0;
}

// ---- Tick, start and end -------------------------------------------------------------------

void CAbstractGameLogic::update(float seconds) {
    if (!room) return;
    // The countdowns fall by one per call, whatever seconds says. Reaching 0 with too few players
    // starts nothing, and the value then stays at 0 until armStartCountdown or another setter
    // raises it.
    if (room->getRoomState() == kRoomOpen && param.canAutoStart && startCountdown > 0) {
        if (--startCountdown == 0 && room->getNumUserPlaying() >= param.minUserReq) startGame();
    }
    // Read again because startGame may just have changed the state.
    const int state = room->getRoomState();
    if ((state == kRoomOpen || state == kRoomPlaying) && addBotCountdown > 0) {
        // canAddAutoBot is asked again because its answer may have changed since the countdown was
        // armed. One addAutoBot call is made per countdown, and a new one is armed while more may
        // be added.
        if (--addBotCountdown == 0 && canAddAutoBot()) {
            addAutoBot();
            if (canAddAutoBot()) {
                addBotCountdown = room->getRoomState() == kRoomPlaying
                                      ? kBotDelayPlaying
                                      : static_cast<int32_t>(lrand48() % 5 + 1);
            }
        }
    }
    if (autoChatCountdown > 0 && --autoChatCountdown == 0) doAutoChat(autoChatChair, autoChatKind);
    tickBotPatience();
    onUpdate(seconds);
}

void CAbstractGameLogic::runDelayedStep() {
    const int due = delay.tick();
    if (due == DelayedStep::kNone) return;
    // Recorded before the hook runs, so curLogicUpdateId names the step while onDelayCall is at
    // work.
    setCurLogicUpdateId(due);
    onDelayCall(due);
}

void CAbstractGameLogic::startGame() {
    winChair = -1;
    luckyChair = -1;
    const int state = room->getRoomState();
    if (state != kRoomOpen && state != kRoomClosing) return;
    room->setRoomState(kRoomPlaying);
    bool humanPlays = false;
    for (int c = 0; c < room->getMaxUser(); ++c) {
        CRoomUser* seat = room->getUserByChair(c);
        seat->resetIdle();
        if (seat->status == kSeatSeated || seat->status == kSeatReady) {
            seat->setUserStatus(kSeatPlaying);
            if (seat->user && !seat->user->isBot()) humanPlays = true;
        }
    }
    CBaseServer* server = CBaseServer::getInstance();
    if (humanPlays) server->updateGameStat(room->getGameSvrId(), 1, 0);
    server->addWorldStat(room->getGameSvrId(), &SWorldStat::gamesStarted, 1);
    // Comes last, so the game finds the room and its seats already marked as playing.
    onGameStart();
}

void CAbstractGameLogic::endGame() {
    const int state = room->getRoomState();
    if (state != kRoomPlaying && state != kRoomClosing) return;
    room->setRoomState(kRoomOpen);
    CBaseServer::getInstance()->addWorldStat(room->getGameSvrId(), &SWorldStat::gamesEnded, 1);
    for (int c = 0; c < room->getMaxUser(); ++c) {
        CRoomUser* seat = room->getUserByChair(c);
        if (seat->status == kSeatPlaying || seat->status == kSeatWaitingNextGame) {
            seat->setUserStatus(kSeatSeated);
            CUserInfo* user = seat->user;
            // The old value is compared and then lowered: a bot starting at 3 is tested with 3, 2
            // and 1 and so leaves after its third game. Its seat is already back to kSeatSeated
            // when the room removes it.
            if (user && user->isBot() && user->roundsBeforeQuit-- <= 1) room->handleUserLeftRoom(user);
        } else if (seat->status == kSeatLeftDuringGame) {
            seat->setUserStatus(kSeatEmpty);
        }
    }
    onGameEnd();
    CommandNotifyGameEnd end = CommandNotifyGameEnd_init_zero;
    end.cmdId = kCmdNotifyGameEnd;
    sendRoomMsg(&end, CommandNotifyGameEnd_fields, CmdBuf::NotifyGameEnd);
    // Needs the loop above to have run, because only seats in kSeatSeated are looked at.
    standUpIdlePlayers();
    // With too few players a bot countdown of 1 to 5 calls is armed. Otherwise the start countdown
    // follows the rule of armStartCountdown, without its canAutoStart test, which update makes
    // anyway.
    if (room->getNumUserPlaying() < param.minUserReq) {
        addBotCountdown = static_cast<int32_t>(lrand48() % 5 + 1);
    } else if (startCountdown < kStartDelay || startCountdown > kStartDelayMax) {
        startCountdown = kStartDelay;
    }
}

void CAbstractGameLogic::standUpIdlePlayers() {
    for (int c = 0; c < room->getMaxUser(); ++c) {
        const CRoomUser* seat = room->getUserByChair(c);
        if (seat->status == kSeatSeated && seat->user && seat->getIdleCount() >= kIdleStandUp)
            standUpPlayer(c);
    }
}

bool CAbstractGameLogic::standUpPlayer(int chair) {
    const CRoomUser* seat = room ? room->getUserByChair(chair) : nullptr;
    // Taken before handleUserStandUp, since the seat may no longer point to the user afterwards,
    // while the notice and the hook still need one.
    CUserInfo* user = seat ? seat->user : nullptr;
    if (!user || room->handleUserStandUp(chair) != 0) return false;
    if (chair == roomOwnerChair) changeRoomOwner(chair);
    sendUserLeftRoom(user, chair, false);
    onUserStandUp(user, chair);
    return true;
}

void CAbstractGameLogic::countPayout(int64_t paid, int64_t tax) {
    countFigure(&SWorldStat::chipsPaid, paid);
    countFigure(&SWorldStat::winTax, tax);
}

STaxSplit CAbstractGameLogic::splitTax(int64_t amount, int winTaxPercent, int jackpotTaxPercent) {
    if (amount <= 0) return STaxSplit{amount, 0, 0};
    // The jackpot share is limited first and the win tax gets at most the rest, so net cannot turn
    // negative: a win tax of 90 with a jackpot tax of 30 becomes 70 and 30, net 0.
    const int64_t jackpotPercent = std::clamp<int64_t>(jackpotTaxPercent, 0, 100);
    const int64_t winPercent = std::clamp<int64_t>(winTaxPercent, 0, 100 - jackpotPercent);
    // 128-bit products: a percentage of an amount near the int64 limit must not overflow.
    const __int128 whole = amount;
    // Both divisions round down and the win tax is whatever remains, so the three parts add up to
    // the amount: 999 with 5 and 2 percent gives net 929, jackpot 19 and win tax 51.
    const int64_t net = static_cast<int64_t>(whole * (100 - winPercent - jackpotPercent) / 100);
    const int64_t jackpot = static_cast<int64_t>(whole * jackpotPercent / 100);
    return STaxSplit{net, amount - net - jackpot, jackpot};
}

void CAbstractGameLogic::countFigure(int64_t SWorldStat::*figure, int64_t amount) {
    CBaseServer::getInstance()->addWorldStat(room->getGameSvrId(), figure, amount);
}

// ---- Luck ----------------------------------------------------------------------------------

int CAbstractGameLogic::getLuckyChair() {
    if (CGameConfig::getInstance()->hardModeLevel < 0) return -1;
    int best = -1;
    for (int c = 0; c < room->getMaxUser(); ++c) {
        CUserInfo* user = room->getUserByChair(c)->user;
        if (!user || user->isBot() || !room->getUserByChair(c)->isOccupied()) continue;
        // A player without luck now earns a point and is passed over. Among the others the lowest
        // luckyPt wins, and the strict comparison keeps the lower chair on a tie: 7, 4 and 4
        // points on chairs 0, 2 and 3 give chair 2.
        if (!user->hasLuckyNow(user->luckyPt)) {
            user->addLuckyPt(1);
        } else if (best < 0 || user->luckyPt < room->getUserByChair(best)->user->luckyPt) {
            best = c;
        }
    }
    return best;
}

void CAbstractGameLogic::setWinChair(int chair) {
    if (CGameConfig::getInstance()->hardModeLevel < 0) return;
    winChair = chair;
    const CRoomUser* seat = room->getUserByChair(chair);
    // A human who wins on the lucky chair gains a point, and since getLuckyChair prefers low
    // points, this ranks them further back for later picks.
    if (chair == luckyChair && seat && seat->isOccupied() && seat->user && !seat->user->isBot()) {
        seat->user->addLuckyPt(1);
    }
}

// Halves the points rather than clearing them, 7 becoming 3, when wallet and table money together
// are at or under moneyResetLuck.
void CAbstractGameLogic::checkResetLuck(CUserInfo* user) {
    if (user && saturatingAdd(user->money, user->tableMoney) <= CGameConfig::getInstance()->moneyResetLuck)
        user->luckyPt /= 2;
}

// ---- Sends and small helpers ---------------------------------------------------------------

void CAbstractGameLogic::sendMsgTo(uint32_t uid, const void* record, const pb_msgdesc_t* fields,
                                   size_t size) {
    CBaseServer::getInstance()->sendMsgTo(uid, record, fields, size);
}

// except points to a uid to leave out, or is null for nobody; it is compared with seated players
// and viewers alike.
void CAbstractGameLogic::sendToRoom(const uint32_t* except, const void* record, const pb_msgdesc_t* fields,
                                    size_t size) {
    // Seated players first, then the viewers.
    std::vector<uint32_t> uids;
    for (int c = 0; c < room->getMaxUser(); ++c) {
        const CRoomUser* seat = room->getUserByChair(c);
        if (seat->isOccupied() && seat->user && !(except && seat->user->uid == *except))
            uids.push_back(seat->user->uid);
    }
    for (const CUserInfo* viewer : room->getViewers()) {
        if (!(except && viewer->uid == *except)) uids.push_back(viewer->uid);
    }
    if (!uids.empty()) CBaseServer::getInstance()->sendMultiMsgTo(uids, record, fields, size);
}

void CAbstractGameLogic::sendRoomMsg(const void* record, const pb_msgdesc_t* fields, size_t size) {
    sendToRoom(nullptr, record, fields, size);
}

void CAbstractGameLogic::sendRoomMsgExcept(uint32_t uid, const void* record, const pb_msgdesc_t* fields,
                                           size_t size) {
    sendToRoom(&uid, record, fields, size);
}

bool CAbstractGameLogic::decodePBCmd(const uint8_t* bytes, size_t length, const pb_msgdesc_t* fields,
                                     void* record) {
    return Exchange::decodePBCmd(bytes, length, fields, record);
}

// Idle counts raised here are read by standUpIdlePlayers when a game ends, and startGame resets
// them, so they do not build up from one game to the next.
void CAbstractGameLogic::addIdle(int chair) {
    if (CRoomUser* seat = room->getUserByChair(chair)) seat->addIdle();
}

void CAbstractGameLogic::resetIdle(int chair) {
    if (CRoomUser* seat = room->getUserByChair(chair)) seat->resetIdle();
}

void CAbstractGameLogic::addRapeQuit() {
    CBaseServer::getInstance()->addRapeQuit(room->getGameSvrId());
}
void CAbstractGameLogic::setCurLogicUpdateId(int id) {
    CBaseServer::curLogicUpdateId = id;
}

void CAbstractGameLogic::setCurLogicStep(int a, int b) {
    CBaseServer::curLogicStep1 = a;
    CBaseServer::curLogicStep2 = b;
}

}  // namespace SERVER
