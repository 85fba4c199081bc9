#pragma once
// One game server per game kind: a fixed array of rooms, and the level at
// which a user chooses a game. It lets users in and out, places them in rooms
// (quick play, a chosen room, a new room), lists its rooms, opens automatic
// rooms owned by a new bot, and answers the slot machine's jackpot list.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "GameConfig.pb.h"
#include "MTRand.h"

class CUserInfo;

namespace SERVER {

class CRoom;

class CGameServer {
  public:
    static constexpr int kBotMoney = 10000;
    static constexpr int kBotPatience = 600;  // seconds a bot waits at a table that does not start
    static constexpr float kFirstAutoRoomDelay = 2.0f;
    static constexpr int kMaxRoomListRows = 20;
    static constexpr int kFewRoomsForBots = 3;  // a created room gets bots while fewer such rooms have seats

    CGameServer();
    ~CGameServer();
    CGameServer(const CGameServer&) = delete;
    CGameServer& operator=(const CGameServer&) = delete;

    void init(int gameSvrId, int numRoom, int roomMaxUser, int roomMaxViewer, int jackpotCount);
    bool isInitialised() const;
    int getGameSvrId() const;
    int getNumRoom() const;
    int getUserCount() const;

    int handleUserJoinGameServer(CUserInfo* user);
    int handleUserLeftGameServer(CUserInfo* user);
    int handleUserDis(CUserInfo* user);

    int handleGameMsg(CUserInfo* user, int cmdId, const uint8_t* bytes, size_t length);
    int handleUserJoinRoom(CUserInfo* user, const uint8_t* bytes, size_t length);
    int handleUserCreateRoom(CUserInfo* user, const uint8_t* bytes, size_t length);
    int handleUserLeftRoom(CUserInfo* user);
    int handleRequestRoomList(CUserInfo* user, const uint8_t* bytes, size_t length);
    int handleRequestSlotJackpot(CUserInfo* user, const uint8_t* bytes, size_t length);

    // Opens room `index` (the first free one for index < 0) with the user as its first player;
    // null when no room could be opened.
    CRoom* createRoom(int index, CUserInfo* user, int level, int64_t bet, bool allowBots);
    CRoom* getFreeRoom();
    // Null outside the array.
    CRoom* getRoomById(int index);
    CRoom* getRandomOpenRoom(int level, int64_t bet);
    std::vector<CRoom*> getRoomsByGameType(int64_t money, int level, bool affordable);

    // The server's test: the level fits the wallet and the wallet covers the bet's buy-in.
    // Unlike the client's test, the bet need not be one of the level's bets.
    bool canJoinGameType(const CUserInfo* user, int level, int64_t bet) const;
    bool canJoinRoom(const CUserInfo* user, int index);

    void update(float seconds);
    void createAutoRoom();

    // A new bot record (uid 0, 10,000 chips) for that game server; the caller owns it.
    static CUserInfo* createAutoBot(int gameSvrId);
    // Deletes a bot record, counting the chips it takes away in its game server's figures.
    static void releaseBot(CUserInfo* bot);

  private:
    const SGameSvrParam* getParam() const;
    // The levels of this game server's block: the level records read.
    int getLevelCount() const;
    // The level record at that index of this game server's block; null outside its levels.
    const SGameLogicParam* getLevel(int level) const;
    int countRoomsWithSeats(int level, int64_t bet) const;

    int32_t gameSvrId;
    int32_t numRoom;
    std::vector<std::unique_ptr<CRoom>> rooms;
    bool initialised;
    int32_t userCount;
    MTRand_int32 rand;
    float autoRoomCountdown;
};

}  // namespace SERVER
