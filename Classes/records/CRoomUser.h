#pragma once
// One seat of a room.
#include <cstdint>

#include "PlayerStates.h"

class CUserInfo;

class CRoomUser {
  public:
    CRoomUser();

    void setUserStatus(int status);
    int getUserStatus() const;
    void setUserInfo(CUserInfo* user);
    CUserInfo* getUserInfo() const;
    void setChair(int chair);
    int getChair() const;

    // Idle count: zeroed at each game start, raised on a time-out, cleared when the player acts.
    void resetIdle();
    void addIdle();
    int getIdleCount() const;

    // True when the seat holds a player: neither empty nor left during a game.
    bool isOccupied() const;

    int32_t status;
    CUserInfo* user;  // not owned
    int32_t chair;
    int32_t idleCount;
};
