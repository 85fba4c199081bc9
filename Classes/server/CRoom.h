#pragma once
// One table of a game server: seats, viewers, a state, a bet with its buy-in
// limits, a jackpot that grows game by game, and the referee that runs the
// games while the room is open. The room is the one place that guards the
// server against a referee that throws.
#include <pb.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "CRoomUser.h"
#include "PlayerStates.h"
#include "ResultCodes.h"

class CUserInfo;

namespace SERVER {

class CAbstractGameLogic;

// Room states, shared with the client (PlayerStates.h).
using ::kRoomClosing;
using ::kRoomFree;
using ::kRoomOpen;
using ::kRoomPlaying;
using ::RoomState;

class CRoom {
  public:
    CRoom();
    ~CRoom();
    CRoom(const CRoom&) = delete;
    CRoom& operator=(const CRoom&) = delete;

    // The viewer limit is not kept: viewers are unlimited.
    void init(int roomId, int maxUser, int maxViewer, int jackpotCount);
    void setGameSvrId(int id);
    int getGameSvrId() const;

    int getMaxUser() const;
    int getRoomId() const;
    int getRoomState() const;
    void setRoomState(int state);
    int getGameType() const;  // the room level; kept after the room closes
    // The seat at that chair; null for a chair outside the table.
    CRoomUser* getUserByChair(int chair);
    const CRoomUser* getUserByChair(int chair) const;
    int getNumUserPlaying() const;  // players: seats neither empty nor left during a game
    int getNumUserReady() const;
    int getNumRealUser() const;
    int getNumAutoBot() const;
    int getNumUserViewing() const;
    int canUserJoinRoom() const;
    const std::vector<CUserInfo*>& getViewers() const;
    bool isViewer(const CUserInfo* user) const;
    bool hasFreeSeat() const;

    // True when a bet with that buy-in ratio keeps the room's limits, and the bots' wallets drawn
    // from them (less than six times the minimum), within the range of money.
    static bool betFits(int64_t bet, int64_t ratio);

    int64_t getBet() const;
    void setBet(int64_t bet);
    int64_t getMinBuyIn() const;
    int64_t getMaxBuyIn() const;
    void setMinBuyIn(int64_t amount);
    void setMaxBuyIn(int64_t amount);
    bool getAllowBots() const;
    void setAllowBots(bool allow);
    CAbstractGameLogic* getGameLogic() const;
    bool isCloseRequested() const;

    // Jackpot: value grows by the referees' shares; it pays once the rounds run out.
    int64_t getJackpotValue() const;
    int getJackpotCount() const;  // games left before the jackpot pays
    void addJackpot(int64_t amount);
    bool canUseJackpot() const;
    int64_t useJackpot();

    // Life.
    int openAndJoinRoom(CUserInfo* user, CAbstractGameLogic* gameLogic, int level, int chair);
    void closeRoom();
    void checkCloseRoom();
    void setRoomClose();

    // Players.
    int handleUserJoinRoom(CUserInfo* user, int chair);
    int handleUserLeftRoom(CUserInfo* user);
    int handleUserDis(CUserInfo* user);
    int handleUserBuyIn(CUserInfo* user, int chair, int64_t amount);
    int handleUserStandUp(int chair);
    void kickUserFromRoom(CUserInfo* user, int reason);
    int canUserLeftRoom(CUserInfo* user) const;

    // From the game server; both are guarded against a throwing referee.
    int handleUserMsg(CUserInfo* user, int cmdId, const uint8_t* bytes, size_t length);
    void update(float seconds);

  private:
    bool isSeatedHere(const CUserInfo* user) const;
    void removeViewer(const CUserInfo* user);
    int leaveOrDisconnect(CUserInfo* user, bool disconnected);
    static void releaseIfBot(CUserInfo* user);

    bool closeRequested;
    int32_t roomId;
    int32_t maxUser;
    std::vector<CRoomUser> seats;
    int32_t roomState;
    CAbstractGameLogic* gameLogic;  // owned
    int32_t gameType;
    int32_t jackpotCount;
    int64_t jackpotValue;
    int32_t gameSvrId;
    int32_t jackpotRoundsLeft;
    int64_t bet;
    int64_t minBuyIn;
    int64_t maxBuyIn;
    std::vector<CUserInfo*> viewers;  // not owned, in arrival order
    bool allowBots;
};

}  // namespace SERVER
