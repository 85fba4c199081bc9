/*
 * Runs one table from its opening by a first player to its closing, and passes joins, departures,
 * messages and time to the referee it owns. openAndJoinRoom takes a free room and a referee; when
 * the last player and viewer have left, the room is only marked for closing, and the next update
 * does the work. A person is either in a seat or in the viewer list, and buying in or standing up
 * moves them between the two. Bot records are deleted when they leave or when the room is
 * destroyed, while other players' records are left to their owner.
 */
#include "CRoom.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <limits>
#include <memory>

#include "CAbstractGameLogic.h"
#include "CBaseServer.h"
#include "CGameServer.h"
#include "CUserInfo.h"
#include "CommandIds.h"
#include "Exchange.h"
#include "ResultCodes.h"
#include "Room.pb.h"

namespace SERVER {

namespace {

// Stands in both buy-in limits until setMinBuyIn and setMaxBuyIn replace it.
constexpr int64_t kInitialBuyIn = 1000;

}  // namespace

CRoom::CRoom()
    : closeRequested(false),
      roomId(0),
      maxUser(0),
      roomState(kRoomFree),
      gameLogic(nullptr),
      gameType(-1),
      jackpotCount(0),
      jackpotValue(0),
      gameSvrId(-1),
      jackpotRoundsLeft(0),
      bet(0),
      minBuyIn(kInitialBuyIn),
      maxBuyIn(kInitialBuyIn),
      allowBots(true) {}

CRoom::~CRoom() {
    // The referee goes first, while the seats and the records in them still exist.
    delete gameLogic;
    // Bots belong to the room that seats them.
    for (CRoomUser& seat : seats) {
        if (seat.isOccupied()) releaseIfBot(seat.user);
    }
    for (CUserInfo* viewer : viewers) releaseIfBot(viewer);
}

void CRoom::init(int roomId, int maxUser, int /*maxViewer*/, int jackpotCount) {
    this->roomId = roomId;
    // A negative seat count becomes 0, which gives a table where every chair lookup returns null.
    this->maxUser = std::max(0, maxUser);
    seats.assign(this->maxUser, CRoomUser());
    for (int i = 0; i < this->maxUser; ++i) {
        seats[i].setChair(i);
        seats[i].setUserStatus(kSeatEmpty);
    }
    this->jackpotCount = jackpotCount;
    // The countdown starts full, so the jackpot cannot pay before jackpotCount calls of
    // addJackpot.
    jackpotRoundsLeft = jackpotCount;
}

void CRoom::setGameSvrId(int id) {
    gameSvrId = id;
}
int CRoom::getGameSvrId() const {
    return gameSvrId;
}
int CRoom::getMaxUser() const {
    return maxUser;
}
int CRoom::getRoomId() const {
    return roomId;
}
int CRoom::getRoomState() const {
    return roomState;
}
void CRoom::setRoomState(int state) {
    roomState = state;
}
int CRoom::getGameType() const {
    return gameType;
}

CRoomUser* CRoom::getUserByChair(int chair) {
    return chair >= 0 && chair < maxUser ? &seats[chair] : nullptr;
}

const CRoomUser* CRoom::getUserByChair(int chair) const {
    return chair >= 0 && chair < maxUser ? &seats[chair] : nullptr;
}

int CRoom::getNumUserPlaying() const {
    return static_cast<int>(
        std::count_if(seats.begin(), seats.end(), [](const CRoomUser& s) { return s.isOccupied(); }));
}

int CRoom::getNumUserReady() const {
    return static_cast<int>(
        std::count_if(seats.begin(), seats.end(), [](const CRoomUser& s) { return s.status == kSeatReady; }));
}

int CRoom::getNumRealUser() const {
    return static_cast<int>(std::count_if(seats.begin(), seats.end(), [](const CRoomUser& s) {
        return s.isOccupied() && s.user && !s.user->isBot();
    }));
}

int CRoom::getNumAutoBot() const {
    return static_cast<int>(std::count_if(seats.begin(), seats.end(), [](const CRoomUser& s) {
        return s.isOccupied() && s.user && s.user->isBot();
    }));
}

int CRoom::getNumUserViewing() const {
    return static_cast<int>(viewers.size());
}
int CRoom::canUserJoinRoom() const {
    return 1;
}
const std::vector<CUserInfo*>& CRoom::getViewers() const {
    return viewers;
}

bool CRoom::isViewer(const CUserInfo* user) const {
    return std::find(viewers.begin(), viewers.end(), user) != viewers.end();
}

bool CRoom::hasFreeSeat() const {
    // Tests the status, not isOccupied: a seat in state kSeatLeftDuringGame has no player but is
    // not free either.
    return std::any_of(seats.begin(), seats.end(), [](const CRoomUser& s) { return s.status == kSeatEmpty; });
}

bool CRoom::betFits(int64_t bet, int64_t ratio) {
    // Divides the limit instead of multiplying the bet, so the test itself cannot overflow. A
    // ratio below 1 counts as 1. With ratio 10 the largest bet that fits is the int64 maximum /
    // 60, or 153,722,867,280,912,930.
    return bet <= std::numeric_limits<int64_t>::max() / (6 * std::max<int64_t>(1, ratio));
}

int64_t CRoom::getBet() const {
    return bet;
}
void CRoom::setBet(int64_t bet) {
    this->bet = bet;
}
int64_t CRoom::getMinBuyIn() const {
    return minBuyIn;
}
int64_t CRoom::getMaxBuyIn() const {
    return maxBuyIn;
}
void CRoom::setMinBuyIn(int64_t amount) {
    minBuyIn = amount;
}
void CRoom::setMaxBuyIn(int64_t amount) {
    maxBuyIn = amount;
}
bool CRoom::getAllowBots() const {
    return allowBots;
}
void CRoom::setAllowBots(bool allow) {
    allowBots = allow;
}
CAbstractGameLogic* CRoom::getGameLogic() const {
    return gameLogic;
}
bool CRoom::isCloseRequested() const {
    return closeRequested;
}

int64_t CRoom::getJackpotValue() const {
    return jackpotValue;
}
int CRoom::getJackpotCount() const {
    return jackpotRoundsLeft;
}

void CRoom::addJackpot(int64_t amount) {
    jackpotValue += amount;
    // One call counts as one game. The countdown may run below zero if nobody collects, which is
    // why canUseJackpot tests for less than 1.
    --jackpotRoundsLeft;
    CBaseServer::getInstance()->addWorldStat(gameSvrId, &SWorldStat::jackpotIn, amount);
}

bool CRoom::canUseJackpot() const {
    return jackpotRoundsLeft < 1;
}

// Pays nine tenths and keeps one tenth as the start of the next jackpot. From 1,005 chips, tenth
// is 100: 900 are paid, 100 stay, and the 5 lost to rounding are counted as remainders, so the
// world's figures still add up. The countdown restarts at jackpotCount plus 0 to 4.
int64_t CRoom::useJackpot() {
    // The next payout comes a few games later than the configured count, so players cannot time it.
    jackpotRoundsLeft = jackpotCount + static_cast<int32_t>(lrand48() % 5);
    const int64_t tenth = jackpotValue / 10;
    CBaseServer::getInstance()->addWorldStat(gameSvrId, &SWorldStat::remainders, jackpotValue - 10 * tenth);
    jackpotValue = tenth;
    CBaseServer::getInstance()->addWorldStat(gameSvrId, &SWorldStat::jackpotOut, 9 * tenth);
    return 9 * tenth;
}

// Takes ownership of the referee at once, even on failure, so the caller must not use or delete it
// after an error. Returns 0 on success, not the chair.
int CRoom::openAndJoinRoom(CUserInfo* user, CAbstractGameLogic* logic, int level, int chair) {
    if (roomState != kRoomFree) {
        delete logic;
        return kErrRoomAlreadyOpen;
    }
    closeRequested = false;
    roomState = kRoomOpen;
    gameLogic = logic;
    gameType = level;
    // The referee must be in place before the join, because handleUserJoinRoom refuses everyone
    // while gameLogic is null.
    if (gameLogic) gameLogic->setRoom(this);
    const int result = handleUserJoinRoom(user, chair);
    if (result < 0) {
        delete gameLogic;
        gameLogic = nullptr;
        roomState = kRoomFree;
        return result;
    }
    CBaseServer::getInstance()->addWorldStat(gameSvrId, &SWorldStat::roomsOpened, 1);
    return 0;
}

void CRoom::checkCloseRoom() {
    if (roomState == kRoomFree) return;
    // Seats left during a game do not count as playing, so they do not keep an abandoned room
    // open.
    if (getNumUserPlaying() == 0 && viewers.empty()) setRoomClose();
}

// Only marks the room. It can be reached from inside a referee's own call, for example through a
// kick, and deleting the referee there would pull it away while it is still running; update closes
// the room later.
void CRoom::setRoomClose() {
    roomState = kRoomClosing;
    closeRequested = true;
}

void CRoom::closeRoom() {
    // Players are kicked while the referee still exists, so it can send the notice and settle
    // their departure.
    for (int chair = 0; chair < maxUser; ++chair) {
        if (seats[chair].isOccupied() && seats[chair].user)
            kickUserFromRoom(seats[chair].user, kKickRoomClosed);
    }
    // Also clears seats marked kSeatLeftDuringGame, which the loop above passes over.
    for (CRoomUser& seat : seats) {
        seat.setUserInfo(nullptr);
        seat.setUserStatus(kSeatEmpty);
    }
    // Works on a copy, because each kick erases from viewers.
    const std::vector<CUserInfo*> leaving = viewers;
    for (CUserInfo* viewer : leaving) kickUserFromRoom(viewer, kKickRoomClosed);

    // Reset only after the kicks: the last departure calls checkCloseRoom, which marks the room as
    // closing again.
    closeRequested = false;
    roomState = kRoomFree;
    // Released even if its last words throw.
    std::unique_ptr<CAbstractGameLogic> logic(gameLogic);
    gameLogic = nullptr;
    jackpotRoundsLeft = jackpotCount;
    CBaseServer* server = CBaseServer::getInstance();
    server->addWorldStat(gameSvrId, &SWorldStat::jackpotDropped, jackpotValue);
    jackpotValue = 0;
    server->addWorldStat(gameSvrId, &SWorldStat::roomsClosed, 1);
    if (logic) {
        // A game abandoned by the closing takes the chips its referee held with it.
        server->addWorldStat(gameSvrId, &SWorldStat::heldDropped, logic->getChipsHeld());
        logic->onDestroy();
    }
}

bool CRoom::isSeatedHere(const CUserInfo* user) const {
    const CRoomUser* seat = user ? getUserByChair(user->chair) : nullptr;
    // The chair number alone proves nothing, since it may belong to another room; the seat must
    // hold this very record.
    return seat && seat->isOccupied() && seat->user == user;
}

void CRoom::removeViewer(const CUserInfo* user) {
    viewers.erase(std::remove(viewers.begin(), viewers.end(), user), viewers.end());
}

void CRoom::releaseIfBot(CUserInfo* user) {
    if (user && user->isBot()) CGameServer::releaseBot(user);
}

// Returns the chair taken or a negative error. A negative chair means the first empty seat, and
// only then is the referee asked whether the user may join; a chair named by the caller just has
// to exist and be unoccupied.
int CRoom::handleUserJoinRoom(CUserInfo* user, int chair) {
    if (!user || !gameLogic) return kErrJoinRefused;
    if (chair < 0) {
        const auto free = std::find_if(seats.begin(), seats.end(),
                                       [](const CRoomUser& s) { return s.status == kSeatEmpty; });
        if (free == seats.end()) return kErrJoinRefused;
        chair = static_cast<int>(free - seats.begin());
        if (gameLogic->canUserJoinRoom(user, chair) != 1) return kErrJoinRefused;
    } else if (chair >= maxUser || seats[chair].isOccupied()) {
        return kErrJoinRefused;
    }
    CRoomUser& seat = seats[chair];
    // A newcomer during a game waits for the next one and is not dealt into this one.
    seat.setUserStatus(roomState == kRoomPlaying ? kSeatWaitingNextGame : kSeatSeated);
    seat.setUserInfo(user);
    user->onJoinRoom(roomId, chair, gameType);
    gameLogic->handleUserJoinRoom(user);
    return chair;
}

// The order matters: the referee is told while the seat still holds the user, then the seat and
// the record are cleared, then the room is checked for closing. The bot is released last, since
// its record is deleted there and the pointer is dead afterwards.
int CRoom::leaveOrDisconnect(CUserInfo* user, bool disconnected) {
    if (!user) return 0;
    const int chair = user->chair;
    if (chair >= 0 && chair < maxUser) {
        CRoomUser& seat = seats[chair];
        if (!seat.isOccupied() || seat.user != user) return kErrNotSeated;
        if (gameLogic) {
            if (disconnected) {
                gameLogic->handleUserDis(user);
            } else {
                gameLogic->handleUserLeftRoom(user);
            }
        }
        // A seat left during a game stays taken until the game ends.
        seat.setUserStatus(disconnected && roomState == kRoomPlaying ? kSeatLeftDuringGame : kSeatEmpty);
        user->onLeftRoom();
        seat.setUserInfo(nullptr);
    } else {
        // Viewers are matched by record, not uid: every bot has uid 0.
        if (!isViewer(user)) return 0;
        if (gameLogic) gameLogic->handleUserLeftRoom(user);
        user->onLeftRoom();
        removeViewer(user);
    }
    checkCloseRoom();
    releaseIfBot(user);
    return 0;
}

int CRoom::handleUserLeftRoom(CUserInfo* user) {
    return leaveOrDisconnect(user, false);
}
int CRoom::handleUserDis(CUserInfo* user) {
    return leaveOrDisconnect(user, true);
}

// A user passed in may be a bot, whose record is gone on return. The notice is sent before the
// departure, while the record still holds its chair; viewers are removed without one.
void CRoom::kickUserFromRoom(CUserInfo* user, int reason) {
    if (!user) return;
    if (user->chair >= 0 && user->chair < maxUser) {
        if (gameLogic) {
            CommandNotifyKickFromRoom kick = CommandNotifyKickFromRoom_init_zero;
            kick.cmdId = kCmdNotifyKickFromRoom;
            kick.chair = user->chair;
            kick.reason = reason;
            gameLogic->sendRoomMsg(&kick, CommandNotifyKickFromRoom_fields, CmdBuf::NotifyKickFromRoom);
        }
        handleUserLeftRoom(user);
    } else if (isViewer(user)) {
        removeViewer(user);
        user->onLeftRoom();
        releaseIfBot(user);
    }
}

int CRoom::handleUserBuyIn(CUserInfo* user, int chair, int64_t amount) {
    if (!user || chair < 0 || chair >= maxUser || seats[chair].isOccupied()) return kErrBadChair;
    if (!isViewer(user)) return kErrNoSeat;
    // Comes after the chair and viewer checks because it moves chips; the viewer list and the seat
    // change only once it has succeeded.
    if (!user->buyIn(chair, amount)) return kErrNotEnoughMoney;
    removeViewer(user);
    seats[chair].setUserInfo(user);
    seats[chair].setUserStatus(kSeatSeated);
    return 0;
}

int CRoom::handleUserStandUp(int chair) {
    CRoomUser* seat = getUserByChair(chair);
    if (!seat || !seat->isOccupied() || !seat->user) return kErrBadChair;
    CUserInfo* user = seat->user;
    seat->setUserStatus(kSeatEmpty);
    // maxUser is one past the last chair. The leave and kick paths treat a chair outside the table
    // as a viewer's.
    user->standUp(maxUser);
    seat->setUserInfo(nullptr);
    viewers.push_back(user);
    return 0;
}

// Only a seated player can be held back, by the referee; everybody else gets 1.
int CRoom::canUserLeftRoom(CUserInfo* user) const {
    if (gameLogic && isSeatedHere(user)) return gameLogic->canUserLeftRoom(user->chair);
    return 1;
}

int CRoom::handleUserMsg(CUserInfo* user, int cmdId, const uint8_t* bytes, size_t length) {
    // Refused even though the referee still exists, as the next update will delete it.
    if (closeRequested) return kErrRoomClosing;
    if (!gameLogic) return 0;
    try {
        return gameLogic->handleUserMsg(user, cmdId, bytes, length);
    } catch (const std::exception& e) {
        std::cout << e.what() << std::endl;
        return kErrRefereeFailed;
    }
}

void CRoom::update(float seconds) {
    try {
        // Closing takes the place of the referee's turn, at a moment when no referee call of this
        // room is under way from here.
        if (closeRequested) {
            closeRoom();
        } else if (gameLogic) {
            gameLogic->update(seconds);
        }
    } catch (const std::exception& e) {
        std::cout << e.what() << std::endl;
    }
}

}  // namespace SERVER
