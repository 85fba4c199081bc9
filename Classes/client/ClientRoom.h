#pragma once
// The client's copy of the one room the player is in (GlobalVar::room): the seats with their
// players and statuses, the player's own seat, the room's state, owner, bet, buy-in limits and
// jackpot figures. It owns the room's client game logic and hands it every table message.
#include <cstdint>
#include <memory>

#include "CRoomUser.h"
#include "PlayerStates.h"

class CUserInfo;

namespace CLIENT {

class CAbstractGameLogic;

class CRoom {
  public:
    CRoom();
    ~CRoom();
    CRoom(const CRoom&) = delete;
    CRoom& operator=(const CRoom&) = delete;

    int init(int roomId, int maxUser, int maxViewer, int jackpotCount);
    // Opens the room with its logic and seats the player: the chair taken, 0 when watching, or a
    // negative code (-1 when the room is already open).
    int openAndJoinRoom(CUserInfo* me, CAbstractGameLogic* logic, int gameType, int myChair, int roomState);
    // The chair taken, 0 for a watching place, -1 when the seat is not free.
    int handleUserJoinRoom(CUserInfo* player, int chair);
    int handleUserLeftRoom(int chair);
    int handleUserDis(int chair);
    int handleServerMsg(int cmd, const unsigned char* data, unsigned len);
    void update(float dt);
    // Ends the room: the logic is told and deleted, the seats freed.
    int destroy();

    int getMaxUser() const { return maxUser; }
    int getRoomId() const { return roomId; }
    void setRoomState(int state) { roomState = state; }
    int getRoomState() const { return roomState; }
    int getGameType() const { return gameType; }
    int getNumUserPlaying() const;
    int getNumUserViewing() const;
    // The seat record of a chair of the table; null for any other chair.
    CRoomUser* getUserByChair(int chair) const;
    int getSeatByChair(int chair) const;
    int getChairBySeat(int seat) const;
    CAbstractGameLogic* getGameLogic() const { return gameLogic; }
    // Whether any seat, viewer place or the player's own record refers to the player record.
    bool refersTo(const CUserInfo* record) const;

    int32_t roomId = 0;
    int32_t maxUser = 0;
    std::unique_ptr<CRoomUser[]> users;
    int32_t maxViewer = 0;
    std::unique_ptr<CRoomUser[]> viewers;
    int32_t roomState = kRoomFree;            // a RoomState
    CAbstractGameLogic* gameLogic = nullptr;  // owned
    int32_t gameType = 0;
    int32_t jackpotCount = 0;
    int32_t ownerChair = 0;
    CRoomUser* myUser = nullptr;  // a seat of users while seated, else a record of the room's own
    int32_t myChair = 0;
    int64_t jackpotMoney = 0;
    int32_t jackpotCountdown = 0;
    int64_t minBet = 0;
    int64_t minBuyIn = 0;
    int64_t maxBuyIn = 0;

    // The player's record while watching; kept until the room ends, also after a buy-in.
    std::unique_ptr<CRoomUser> watcherRecord;

  private:
    bool isSeat(int chair) const { return chair >= 0 && chair < maxUser && users; }
    int seat(CUserInfo* player, int chair);
    int removeUser(int chair, bool disconnected);
};

}  // namespace CLIENT
