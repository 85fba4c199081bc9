/*
 * Keeps the seats and viewer places of one room and passes joins, leaves and table messages on to
 * the game logic it owns. init() builds the places, then openAndJoinRoom() attaches the logic and
 * seats the player. Seats are chairs 0 to maxUser - 1, and a leave counts viewer places on from
 * maxUser. myUser points either into users or at watcherRecord, so it has to be moved before the
 * seats are freed.
 */
#include "ClientRoom.h"

#include "CUserInfo.h"
#include "ClientGameLogic.h"

namespace CLIENT {

CRoom::CRoom() = default;

CRoom::~CRoom() {
    if (gameLogic) destroy();
}

int CRoom::init(int id, int seats, int viewerPlaces, int jackpots) {
    roomId = id;
    maxUser = seats > 0 ? seats : 0;
    maxViewer = viewerPlaces > 0 ? viewerPlaces : 0;
    jackpotCount = jackpots;
    users.reset(maxUser > 0 ? new CRoomUser[maxUser] : nullptr);
    viewers.reset(maxViewer > 0 ? new CRoomUser[maxViewer] : nullptr);
    for (int i = 0; i < maxUser; ++i) {
        users[i].setChair(i);
        users[i].setUserStatus(kSeatEmpty);
    }
    for (int i = 0; i < maxViewer; ++i) {
        viewers[i].setChair(i);
        viewers[i].setUserStatus(kSeatEmpty);
    }
    myUser = nullptr;
    return 0;
}

// The logic is attached before seating so that it hears the player's own join. If seating fails it
// is detached again and remains the caller's to delete.
int CRoom::openAndJoinRoom(CUserInfo* me, CAbstractGameLogic* logic, int level, int chair, int state) {
    if (roomState != kRoomFree || !logic) return -1;
    gameType = level;
    roomState = state;
    gameLogic = logic;
    myChair = chair;
    logic->room = this;
    const int taken = handleUserJoinRoom(me, chair);
    if (taken < 0) {
        gameLogic = nullptr;
        logic->room = nullptr;
        roomState = kRoomFree;
        return taken;
    }
    if (isSeat(chair)) {
        myUser = &users[chair];
    } else {
        watcherRecord.reset(new CRoomUser());
        watcherRecord->setUserInfo(me);
        myUser = watcherRecord.get();
    }
    return taken;
}

int CRoom::seat(CUserInfo* player, int chair) {
    CRoomUser& place = users[chair];
    place.setUserStatus(kSeatSeated);
    place.setUserInfo(player);
    if (player) player->onJoinRoom(roomId, chair, -1);
    if (gameLogic) gameLogic->handleUserJoinRoom(player, chair);
    return chair;
}

int CRoom::handleUserJoinRoom(CUserInfo* player, int chair) {
    if (chair >= maxUser) return 0;
    if (chair >= 0) {
        const int status = users[chair].getUserStatus();
        if (status != kSeatEmpty && status != kSeatLeftDuringGame) return -1;
        return seat(player, chair);
    }
    // A negative chair asks for the first empty seat. A seat left during a game is passed over
    // here, though a join that names it can take it.
    for (int i = 0; i < maxUser; ++i) {
        if (users[i].getUserStatus() == kSeatEmpty) return seat(player, i);
    }
    return -1;
}

int CRoom::handleUserLeftRoom(int chair) {
    return removeUser(chair, false);
}

int CRoom::handleUserDis(int chair) {
    return removeUser(chair, true);
}

// A leave and a disconnect free the place alike; only the game logic hears which it was.
int CRoom::removeUser(int chair, bool disconnected) {
    CRoomUser* place = nullptr;
    int freed = kSeatEmpty;
    if (isSeat(chair)) {
        place = &users[chair];
        const int status = place->getUserStatus();
        if (status == kSeatEmpty || status == kSeatLeftDuringGame) return -1;
        // While a game runs the seat is marked as left and not as empty, so getNumUserPlaying()
        // still counts it.
        freed = roomState == kRoomPlaying ? kSeatLeftDuringGame : kSeatEmpty;
    } else {
        const int viewer = chair - maxUser;
        if (chair < maxUser || viewer >= maxViewer) return -1;
        place = &viewers[viewer];
        if (place->getUserStatus() != kSeatWaitingNextGame) return -1;
    }
    CUserInfo* player = place->getUserInfo();
    // The logic is told while the place still has its old status and before the player's record
    // hears of the leave.
    if (gameLogic) {
        if (disconnected) {
            gameLogic->handleUserDis(player, chair);
        } else {
            gameLogic->handleUserLeftRoom(player, chair);
        }
    }
    place->setUserStatus(freed);
    if (player) player->onLeftRoom();
    return -1;
}

int CRoom::handleServerMsg(int cmd, const unsigned char* data, unsigned len) {
    if (!gameLogic) return 0;
    return gameLogic->handleServerMsg(cmd, data, len);
}

void CRoom::update(float dt) {
    if (gameLogic) gameLogic->update(dt);
}

int CRoom::destroy() {
    if (gameLogic) {
        // The logic still has its room during onDestroy(). The member is cleared before the
        // delete, so a second destroy() finds no logic to end.
        CAbstractGameLogic* logic = gameLogic;
        logic->onDestroy();
        gameLogic = nullptr;
        delete logic;
    }
    // The seats go; a record of the player's own outlives them until the room is deleted.
    myUser = watcherRecord.get();
    users.reset();
    return 0;
}

int CRoom::getNumUserPlaying() const {
    int count = 0;
    for (int i = 0; i < maxUser && users; ++i) count += users[i].getUserStatus() != kSeatEmpty;
    return count;
}

int CRoom::getNumUserViewing() const {
    int count = 0;
    for (int i = 0; i < maxViewer; ++i) {
        const int status = viewers[i].getUserStatus();
        count += status != kSeatEmpty && status != kSeatLeftDuringGame;
    }
    return count;
}

CRoomUser* CRoom::getUserByChair(int chair) const {
    return isSeat(chair) ? &users[chair] : nullptr;
}

// Turns the table so that the player's own chair is seat 0. With 9 chairs and myChair 5, chair 2
// gives (2 + 9 - 5) % 9 = 6, and getChairBySeat(6) leads back: (6 + 5) % 9 = 2.
int CRoom::getSeatByChair(int chair) const {
    if (chair < 0 || chair >= maxUser) return 0;
    return ((chair + maxUser - myChair) % maxUser + maxUser) % maxUser;
}

int CRoom::getChairBySeat(int seat) const {
    if (maxUser <= 0) return 0;
    return ((seat + myChair) % maxUser + maxUser) % maxUser;
}

// The arrays are tested as well as the counts, because destroy() frees users but leaves maxUser
// unchanged.
bool CRoom::refersTo(const CUserInfo* record) const {
    for (int i = 0; i < maxUser && users; ++i)
        if (users[i].getUserInfo() == record) return true;
    for (int i = 0; i < maxViewer && viewers; ++i)
        if (viewers[i].getUserInfo() == record) return true;
    if (myUser && myUser->getUserInfo() == record) return true;
    return watcherRecord && watcherRecord->getUserInfo() == record;
}

}  // namespace CLIENT
