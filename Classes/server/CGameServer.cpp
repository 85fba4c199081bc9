/*
 * Runs one game server: a fixed set of rooms, the count of users inside, and a tick that lets bots
 * open rooms when few are busy. init() has to come first, since joins are refused and ticks
 * ignored before it. Player commands enter through handleGameMsg(), which deals with lobby
 * requests here and hands the rest to the user's room. Joining, creating and automatic rooms all
 * open a room through createRoom(), so its checks hold for players and bots alike. Levels and bets
 * are read from the shared config at each use, while gameSvrId, roomIndex and chair on the user
 * record say where a user is.
 */
#include "CGameServer.h"

#include <algorithm>
#include <cstdlib>

#include "CAbstractGameLogic.h"
#include "CBaseServer.h"
#include "CGameConfig.h"
#include "CRoom.h"
#include "CUserInfo.h"
#include "ChipMath.h"
#include "Command.pb.h"
#include "CommandIds.h"
#include "Exchange.h"
#include "ResultCodes.h"
#include "Room.pb.h"
#include "Slot.pb.h"
#include "base/Log.h"
#include "logic/GameLogicSlotMachine.h"

namespace SERVER {

// With an id of -1, getParam() gives null, so there are no levels until init() sets a real id.
CGameServer::CGameServer()
    : gameSvrId(-1), numRoom(0), initialised(false), userCount(0), autoRoomCountdown(kFirstAutoRoomDelay) {}

CGameServer::~CGameServer() = default;

void CGameServer::init(int gameSvrId, int numRoom, int roomMaxUser, int roomMaxViewer, int jackpotCount) {
    this->gameSvrId = gameSvrId;
    // A negative count becomes 0, which gives a server with no rooms rather than an error.
    this->numRoom = numRoom > 0 ? numRoom : 0;
    // Calling init() again destroys the old rooms, so no user or caller may still hold a pointer
    // to one. userCount is not reset.
    rooms.clear();
    for (int i = 0; i < this->numRoom; ++i) {
        rooms.push_back(std::make_unique<CRoom>());
        // The room's number is its position in the vector; getRoomById() depends on that, so rooms
        // must not be reordered or removed one by one.
        rooms.back()->init(i, roomMaxUser, roomMaxViewer, jackpotCount);
        rooms.back()->setGameSvrId(gameSvrId);
    }
    initialised = true;
}

bool CGameServer::isInitialised() const {
    return initialised;
}
int CGameServer::getGameSvrId() const {
    return gameSvrId;
}
int CGameServer::getNumRoom() const {
    return numRoom;
}
int CGameServer::getUserCount() const {
    return userCount;
}

const SGameSvrParam* CGameServer::getParam() const {
    return CGameConfig::getInstance()->getGameSvrParam(gameSvrId);
}

int CGameServer::getLevelCount() const {
    // Every level read counts; "numGameType" only limits how many the login result sends.
    const SGameSvrParam* block = getParam();
    // The clamp keeps a configured count inside the level array, which lets getLevel() index it
    // after a single range check.
    return block ? std::clamp<int>(block->numGameLogicParam, 0, CGameConfig::kMaxLevels) : 0;
}

const SGameLogicParam* CGameServer::getLevel(int level) const {
    // A result other than null also proves that getParam() is not null, because a missing block
    // has 0 levels. canJoinGameType() relies on this when it uses the block after testing only the
    // level.
    if (level < 0 || level >= getLevelCount()) return nullptr;
    return &getParam()->gameLogicParams[level];
}

// ---- Entering and leaving ------------------------------------------------------------------

int CGameServer::handleUserJoinGameServer(CUserInfo* user) {
    if (!initialised) return kErrGameServerDisabled;
    user->setGameSvrId(gameSvrId);
    // Goes up on each call without asking whether the user is already here, so a join has to be
    // paired with one leave or disconnect.
    ++userCount;
    CommandNotifyJoinGameServerSuccess msg = CommandNotifyJoinGameServerSuccess_init_zero;
    msg.cmdId = kCmdNotifyJoinGameServerSuccess;
    msg.gameSvrId = gameSvrId;
    CBaseServer::getInstance()->sendMsgTo(user->uid, &msg, CommandNotifyJoinGameServerSuccess_fields,
                                          CmdBuf::NotifyJoinGameServerSuccess);
    return 0;
}

int CGameServer::handleUserLeftGameServer(CUserInfo* user) {
    // The room comes first and may refuse. Its error then ends the whole request, and the user
    // stays in the game server and in the count.
    if (user->roomIndex >= 0) {
        const int result = handleUserLeftRoom(user);
        if (result < 0) return result;
    }
    // Stops userCount from being lowered for someone who is not counted here.
    if (user->gameSvrId != gameSvrId) return kErrNotInGameServer;
    --userCount;
    user->setGameSvrId(-1);
    CommandNotifyLeftGameServerSuccess msg = CommandNotifyLeftGameServerSuccess_init_zero;
    msg.cmdId = kCmdNotifyLeftGameServerSuccess;
    CBaseServer::getInstance()->sendMsgTo(user->uid, &msg, CommandNotifyLeftGameServerSuccess_fields,
                                          CmdBuf::NotifyLeftGameServerSuccess);
    return 0;
}

// Unlike a normal leave, a disconnect cannot be refused by the room and sends no message from
// here.
int CGameServer::handleUserDis(CUserInfo* user) {
    if (user->gameSvrId != gameSvrId) return kErrNotInGameServer;
    --userCount;
    // A user outside any room has a negative index, for which getRoomById() gives null. The game
    // server id is cleared only afterwards, so the room still sees where the user was.
    if (CRoom* room = getRoomById(user->roomIndex)) room->handleUserDis(user);
    user->setGameSvrId(-1);
    return 0;
}

int CGameServer::handleGameMsg(CUserInfo* user, int cmdId, const uint8_t* bytes, size_t length) {
    switch (cmdId) {
        case kCmdRequestLeftGameServer:
            return handleUserLeftGameServer(user);
        case kCmdRequestCreateRoom:
            return handleUserCreateRoom(user, bytes, length);
        case kCmdRequestJoinRoom: {
            // A failed join is also sent to the client as an error message; the other commands
            // here just return their code to the caller.
            const int result = handleUserJoinRoom(user, bytes, length);
            if (result >= 0) return 0;
            CommandNotifyError error = CommandNotifyError_init_zero;
            error.cmdId = kCmdNotifyError;
            error.code = result;
            CBaseServer::getInstance()->sendMsgTo(user->uid, &error, CommandNotifyError_fields,
                                                  CmdBuf::NotifyError);
            return result;
        }
        case kCmdRequestLeftRoom:
            return handleUserLeftRoom(user);
        case kCmdRequestRoomList:
            return handleRequestRoomList(user, bytes, length);
        case kCmdRequestSlotJackpot:
            return handleRequestSlotJackpot(user, bytes, length);
        default:
            // Commands not listed above belong to the table. From a user without a room they are
            // ignored, with 0 as the result.
            if (CRoom* room = getRoomById(user->roomIndex))
                return room->handleUserMsg(user, cmdId, bytes, length);
            return 0;
    }
}

// ---- Eligibility ---------------------------------------------------------------------------

bool CGameServer::canJoinGameType(const CUserInfo* user, int level, int64_t bet) const {
    const SGameLogicParam* lp = getLevel(level);
    const SGameSvrParam* block = getParam();
    if (!user || !lp) return false;
    const int64_t wallet = user->money;
    // The lower limit is included and the upper one is not; a negative maxMoneyReq means no upper
    // limit. Only wallet chips count, not those on a table.
    if (wallet < lp->minMoneyReq || (lp->maxMoneyReq >= 0 && wallet >= lp->maxMoneyReq)) return false;
    // A negative bet asks about the wallet limits of the level alone, as canJoinRoom() does.
    if (bet < 0) return true;
    // wallet >= ratio x bet, without multiplying a bet that may come straight from a request.
    const int64_t ratio = block->minMoneyRatio;
    // Rounding down gives the same answer as the product. With a ratio of 20 and a wallet of 1,019
    // the largest bet is 50, and 51 would indeed need 1,020. A ratio of 0 or less switches the
    // rule off and avoids dividing by zero.
    return ratio <= 0 || bet <= wallet / ratio;
}

bool CGameServer::canJoinRoom(const CUserInfo* user, int index) {
    const CRoom* room = getRoomById(index);
    if (!room) return false;
    const int state = room->getRoomState();
    // Looks at the room's state and the wallet limits, not at free seats. A room in state
    // kRoomFree does not qualify, as it has to be opened through createRoom().
    return (state == kRoomOpen || state == kRoomPlaying) && canJoinGameType(user, room->getGameType(), -1);
}

// ---- Rooms ---------------------------------------------------------------------------------

CRoom* CGameServer::getRoomById(int index) {
    return index >= 0 && index < static_cast<int>(rooms.size()) ? rooms[index].get() : nullptr;
}

CRoom* CGameServer::getFreeRoom() {
    // Takes the first free room by index, so low numbers fill up first.
    for (auto& room : rooms) {
        if (room->getRoomState() == kRoomFree) return room.get();
    }
    return nullptr;
}

CRoom* CGameServer::createRoom(int index, CUserInfo* user, int level, int64_t bet, bool allowBots) {
    // A room without a bet, at a level the block does not have, or with buy-in limits beyond the
    // range of money, would break its buy-in limits.
    const SGameSvrParam* block = getParam();
    // The larger ratio is used so that both buy-in limits fit, not just the lower one. The
    // fallback of 1 opens nothing, because without a block getLevel() fails on the next line.
    const int64_t ratio = block ? std::max(block->minMoneyRatio, block->maxMoneyRatio) : 1;
    if (bet <= 0 || !getLevel(level) || !CRoom::betFits(bet, ratio)) {
        eng::log("room not opened: level %d, bet %lld", level, static_cast<long long>(bet));
        return nullptr;
    }
    // A negative index means any free room. A given index is tried alone: if that room is in use,
    // the call fails instead of looking for another.
    CRoom* room = index < 0 ? getFreeRoom() : getRoomById(index);
    if (!room || room->getRoomState() != kRoomFree) return nullptr;
    // Set before the logic is created and the room opened, so both steps see the room with its
    // bet. If a later step fails, the values stay behind, and the next createRoom() for this room
    // overwrites them.
    room->setBet(bet);
    room->setAllowBots(allowBots);
    CAbstractGameLogic* logic = CBaseServer::getInstance()->createGameLogicForRoom(room, gameSvrId, level);
    if (!logic) return nullptr;
    // On null the user is still the caller's to deal with; createAutoRoom() frees its bot in that
    // case.
    if (room->openAndJoinRoom(user, logic, level, -1) != 0) return nullptr;
    return room;
}

// Picks at random among rooms in use that have exactly this level and bet and an empty seat, which
// spreads quick-play users over the tables.
CRoom* CGameServer::getRandomOpenRoom(int level, int64_t bet) {
    std::vector<CRoom*> open;
    for (auto& room : rooms) {
        const int state = room->getRoomState();
        if ((state == kRoomOpen || state == kRoomPlaying) && room->getGameType() == level &&
            room->getBet() == bet && room->getNumUserPlaying() < room->getMaxUser()) {
            open.push_back(room.get());
        }
    }
    // Also guards the modulus below, which would otherwise divide by zero.
    if (open.empty()) return nullptr;
    return open[rand() % open.size()];
}

int CGameServer::countRoomsWithSeats(int level, int64_t bet) const {
    int count = 0;
    for (const auto& room : rooms) {
        const int state = room->getRoomState();
        // The same conditions as in getRandomOpenRoom(). Change both together, or the bot decision
        // will count rooms that quick play would not offer.
        if ((state == kRoomOpen || state == kRoomPlaying) && room->getGameType() == level &&
            room->getBet() == bet && room->getNumUserPlaying() < room->getMaxUser()) {
            ++count;
        }
    }
    return count;
}

// Splits the rooms of a level into two groups that never overlap: those the money and the seats
// allow, and the rest. A full room falls into the second group however rich the player is. Free
// rooms are included, since a join request can name one.
std::vector<CRoom*> CGameServer::getRoomsByGameType(int64_t money, int level, bool affordable) {
    std::vector<CRoom*> result;
    if (!getLevel(level)) return result;
    for (auto& room : rooms) {
        const int state = room->getRoomState();
        if (room->getGameType() != level ||
            (state != kRoomFree && state != kRoomOpen && state != kRoomPlaying)) {
            continue;
        }
        const bool canTake = room->getMinBuyIn() <= money && room->getNumUserPlaying() < room->getMaxUser();
        if (canTake == affordable) result.push_back(room.get());
    }
    return result;
}

// Handles three requests: roomId -1 for quick play, the id of an existing room, and any other id
// for a new room. The user must not be in a room yet.
int CGameServer::handleUserJoinRoom(CUserInfo* user, const uint8_t* bytes, size_t length) {
    if (user->roomIndex >= 0) return kErrAlreadyInRoom;
    CommandRequestJoinRoom req = CommandRequestJoinRoom_init_default;
    if (!Exchange::decodePBCmd(bytes, length, CommandRequestJoinRoom_fields, &req)) return kErrBadCommand;
    const SGameLogicParam level = CGameConfig::getInstance()->getJoinAbleGameType(user, gameSvrId);
    // This applies to all three requests, so a wallet that fits no level cannot join by room
    // number either.
    if (level.id < 0) return kErrNoLevelForMoney;

    if (req.roomId == -1) {
        // Quick play: the first bet of the player's level that the wallet covers.
        int64_t bet = -1;
        // Takes the first match in configured order, not the highest. With bets of 100 and 500, a
        // ratio of 20 and a wallet of 12,000, both are covered (2,000 and 10,000) and 100 is
        // chosen, if the level's limits allow this wallet.
        for (pb_size_t i = 0; i < level.moneyBet_count; ++i) {
            if (level.moneyBet[i] > 0 && canJoinGameType(user, level.id, level.moneyBet[i])) {
                bet = level.moneyBet[i];
                break;
            }
        }
        if (bet < 0) return kErrNoLevelForMoney;
        // An open table is preferred to a new one. The join result goes back unchanged, so a
        // refusal by the room does not lead to a new room.
        if (CRoom* room = getRandomOpenRoom(level.id, bet)) return room->handleUserJoinRoom(user, req.chair);
        return createRoom(-1, user, level.id, bet, true) ? 0 : kErrRoomNotCreated;
    }

    if (CRoom* room = getRoomById(req.roomId)) {
        if (!canJoinGameType(user, room->getGameType(), -1)) return kErrLevelNotAllowed;
        // A free room has no game to join, so one is opened with the level and bet from the
        // request. The index passed is -1, so the player may land in a different room from the one
        // named.
        if (room->getRoomState() == kRoomFree) {
            if (req.minBet <= 0 || !getLevel(req.roomLevel)) return kErrLevelNotAllowed;
            return createRoom(-1, user, req.roomLevel, req.minBet, true) ? 0 : kErrRoomNotCreated;
        }
        // The level's limits were checked without a bet, so this room's own minimum buy-in needs
        // its own test.
        if (user->money < room->getMinBuyIn()) return kErrNoLevelForMoney;
        return room->handleUserJoinRoom(user, req.chair);
    }

    // A new room at the request's level and bet; it gets bots only while few such rooms have seats.
    if (req.minBet <= 0 || !canJoinGameType(user, req.roomLevel, req.minBet)) return kErrLevelNotAllowed;
    // Counted before the new room opens, so the room does not count itself.
    const bool allowBots = countRoomsWithSeats(req.roomLevel, req.minBet) < kFewRoomsForBots;
    return createRoom(-1, user, req.roomLevel, req.minBet, allowBots) ? 0 : kErrRoomNotCreated;
}

int CGameServer::handleUserCreateRoom(CUserInfo* user, const uint8_t* bytes, size_t length) {
    if (user->roomIndex >= 0) return kErrAlreadyInRoom;
    CommandRequestCreateRoom req = CommandRequestCreateRoom_init_zero;
    if (!Exchange::decodePBCmd(bytes, length, CommandRequestCreateRoom_fields, &req)) return kErrBadCommand;
    // Level and bet go on as sent; createRoom() turns down a bet of 0 or less and a level this
    // block does not have.
    return createRoom(-1, user, req.roomLevel, req.minBet, true) ? 0 : kErrRoomNotCreated;
}

int CGameServer::handleUserLeftRoom(CUserInfo* user) {
    if (user->chair < 0) return kErrNoChair;
    CRoom* room = getRoomById(user->roomIndex);
    if (!room) return kErrNoSuchRoom;
    // Anything other than 1 means the room holds the user back. The error also stops
    // handleUserLeftGameServer(), which calls this first.
    if (room->canUserLeftRoom(user) != 1) return kErrCannotLeaveNow;
    room->handleUserLeftRoom(user);
    return 0;
}

int CGameServer::handleRequestRoomList(CUserInfo* user, const uint8_t* bytes, size_t length) {
    if (user->roomIndex >= 0) return kErrAlreadyInRoom;
    CommandRequestRoomList req = CommandRequestRoomList_init_zero;
    if (!Exchange::decodePBCmd(bytes, length, CommandRequestRoomList_fields, &req)) return kErrBadCommand;
    int level = req.roomLevel;
    // A level that does not exist here is not an error: the list falls back to the level that
    // suits the wallet.
    if (!getLevel(level)) {
        level = CGameConfig::getInstance()->getJoinAbleGameType(user, gameSvrId).id;
        if (level < 0) return kErrNoLevelForMoney;
    }
    CommandNotifyRoomList list = CommandNotifyRoomList_init_zero;
    list.cmdId = kCmdNotifyRoomList;
    pb_size_t rows = 0;
    // The rooms the player can take first, then the others; each group in random order.
    for (bool affordable : {true, false}) {
        std::vector<CRoom*> group = getRoomsByGameType(user->money, level, affordable);
        // The row count runs on across both groups, so the limit is for the whole list. If
        // affordable rooms fill it, the others are left out.
        while (!group.empty() && rows < kMaxRoomListRows) {
            const size_t pick = rand() % group.size();
            const CRoom* room = group[pick];
            // Taking the picked room out of the group keeps it from being listed twice.
            group.erase(group.begin() + static_cast<std::ptrdiff_t>(pick));
            list.roomLevel[rows] = room->getGameType();
            list.minBet[rows] = room->getBet();
            list.userCount[rows] = room->getNumUserPlaying();
            list.roomState[rows] = room->getRoomState();
            list.jackpot[rows] = room->getJackpotValue();
            list.roomId[rows] = room->getRoomId();
            list.jackpotCountdown[rows] = room->getJackpotCount();
            ++rows;
        }
    }
    // Row i of all seven arrays describes the same room, so they need the same length. Nanopb
    // encodes only as many entries as these counts say; a new column needs its count here too.
    list.roomLevel_count = list.minBet_count = list.userCount_count = list.roomState_count =
        list.jackpot_count = list.roomId_count = list.jackpotCountdown_count = rows;
    CBaseServer::getInstance()->sendMsgTo(user->uid, &list, CommandNotifyRoomList_fields,
                                          CmdBuf::NotifyRoomList);
    return 0;
}

int CGameServer::handleRequestSlotJackpot(CUserInfo* user, const uint8_t* bytes, size_t length) {
    if (user->roomIndex >= 0) return kErrAlreadyInRoom;
    CommandRequestSlotJackpot req = CommandRequestSlotJackpot_init_zero;
    if (!Exchange::decodePBCmd(bytes, length, CommandRequestSlotJackpot_fields, &req)) return kErrBadCommand;
    if (!getLevel(req.level)) return kErrBadCommand;
    CommandRequestSlotJackpot answer = CommandRequestSlotJackpot_init_zero;
    answer.cmdId = kCmdRequestSlotJackpot;
    answer.level = req.level;
    // Asked by level and not by room, so the player can see the jackpot without sitting at a
    // table.
    answer.jackpot = GameLogicSlotMachine::getJackpot(req.level);
    CBaseServer::getInstance()->sendMsgTo(user->uid, &answer, CommandRequestSlotJackpot_fields,
                                          CmdBuf::RequestSlotJackpot);
    return 0;
}

// ---- Tick and automatic rooms --------------------------------------------------------------

void CGameServer::update(float seconds) {
    if (!initialised) return;
    int busy = 0;
    for (auto& room : rooms) {
        // Free rooms get no tick and do not count as busy.
        if (room->getRoomState() == kRoomFree) continue;
        room->update(seconds);
        ++busy;
    }
    const CGameConfig* config = CGameConfig::getInstance();
    // With enough rooms in use the countdown stops where it is and is not reset. For a target of 3
    // it runs while 2 rooms are busy, halts at 3, and goes on from the same value when one closes.
    if (busy >= config->numAutoRoomPerGameSvr) return;
    autoRoomCountdown -= seconds;
    if (autoRoomCountdown <= 0) {
        // Restarted before the attempt and whatever its result, so a failed one waits a full
        // interval instead of repeating at each tick.
        autoRoomCountdown = static_cast<float>(config->timeAutoCreateRoom);
        createAutoRoom();
    }
}

void CGameServer::createAutoRoom() {
    const SGameSvrParam* block = getParam();
    if (!block || !block->autoCreateRoom || numRoom <= 0) return;
    const int levels = getLevelCount();
    // A botGate equal to the number of levels or higher stops automatic rooms altogether: with 3
    // levels, 3 does and 2 does not. The starting value of -1 lets them through.
    if (levels <= 0 || CGameConfig::getInstance()->botGate >= levels) return;
    const int level = static_cast<int>(rand() % static_cast<uint32_t>(levels));
    const SGameLogicParam& lp = block->gameLogicParams[level];
    if (lp.maxAutoBot <= 0) return;
    std::vector<int64_t> bets;
    for (pb_size_t i = 0; i < lp.moneyBet_count; ++i) {
        // Bets of 0 or less are dropped first, because createRoom() would refuse them and waste
        // the attempt.
        if (lp.moneyBet[i] > 0) bets.push_back(lp.moneyBet[i]);
    }
    if (bets.empty()) return;
    const int64_t bet = bets[rand() % bets.size()];
    // One room is drawn from all of them, busy or not. If it is in use, createRoom() fails and
    // this attempt ends without a room.
    const int index = static_cast<int>(rand() % static_cast<uint32_t>(numRoom));
    CUserInfo* bot = createAutoBot(gameSvrId);
    if (!bot) return;
    // The bot was made for this room alone, so it must be freed when the room does not open;
    // otherwise nothing here would hold it any more.
    if (!createRoom(index, bot, level, bet, true)) releaseBot(bot);
}

CUserInfo* CGameServer::createAutoBot(int gameSvrId) {
    SUserLoginData data;
    data.uid = 0;
    data.money = kBotMoney;
    data.loginState = kLoginStateNew;
    const std::vector<std::string> pieces = CGameConfig::strSplit(Exchange::getRandomNameAndAvatar(), ',');
    // With fewer than two pieces the bot keeps the default name and avatar, and is still created.
    if (pieces.size() >= 2) {
        data.userName = pieces[0];
        data.displayName = pieces[0];
        data.avatar = pieces[1];
    }
    CUserInfo* bot = CBaseServer::getInstance()->createUserInfo(data);
    if (!bot) return nullptr;
    CBaseServer::getInstance()->addWorldStat(gameSvrId, &SWorldStat::botsCreated, 1);
    // Recorded from the finished record. releaseBot() books the chips going out, so the two
    // statistics together show what bots won or lost.
    CBaseServer::getInstance()->addWorldStat(gameSvrId, &SWorldStat::botChipsIn, bot->money);
    bot->setGameSvrId(gameSvrId);
    bot->botPatience = kBotPatience;
    const CGameConfig* config = CGameConfig::getInstance();
    const int minRounds = config->autobotQuitAfterMinRound;
    const int maxRounds = config->autobotQuitAfterMaxRound;
    // The upper bound is not reached: 3 and 8 give 3 to 7 rounds. When the maximum is not above
    // the minimum, the minimum is used, which also avoids a modulus of 0.
    bot->roundsBeforeQuit =
        minRounds + (maxRounds > minRounds ? static_cast<int32_t>(lrand48() % (maxRounds - minRounds)) : 0);
    return bot;
}

// Takes ownership: the pointer is dead after the call, so the bot must no longer sit in a room.
// Null is accepted.
void CGameServer::releaseBot(CUserInfo* bot) {
    if (!bot) return;
    if (CBaseServer* server = CBaseServer::getInstance()) {
        // Booked before the delete, because it reads the record. Chips on the table count along
        // with the wallet, or they would be missing from the outgoing total.
        server->addWorldStat(bot->getGameSvrId(), &SWorldStat::botChipsOut,
                             saturatingAdd(bot->money, bot->tableMoney));
    }
    delete bot;
}

}  // namespace SERVER
