#pragma once
// The client's process-wide state: plain variables, read and written on the main thread only,
// never persisted (the Parts that own a setting copy it to and from the settings store).
// Pointers never own what they point to.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "GameConfig.pb.h"

class BaseScene;
class CUserInfo;
namespace CLIENT {
class CRoom;
}
namespace eng {
class Texture2D;
}

// Client flags and counters, in this order.
struct sMyData {
    uint8_t newUserJoined = 0;    // 1 after another user joined the player's room
    int32_t firstRunRounds = -1;  // -1 normally; counts finished rounds on a first run
    bool lastLoginSocial = false;
    bool enableAudio = false;      // true after launch unless switched off
    bool enableInvite = false;     // true after launch unless switched off
    bool enableVibration = false;  // true after launch unless switched off
    bool inRoom = false;
    int32_t roomRandom = -1;  // drawn on each room join; late avatar downloads compare it
    uint8_t checkTnValue = 0;
    bool enterGameOnJoin = false;
    bool acceptTerm = false;
    int32_t lobbyBottomToken = 0;
    bool topUpAllowed = false;
};

// One social-network friend: the app base fills the social id and the name, the server's answers
// the rest (the user id from the friends answer, the others from the friends' status).
struct sFriendInfo {
    std::string socialId;
    std::string name;
    uint32_t uid = 0;       // 0: not a player known to the local server
    int32_t roomIndex = 0;  // the room the friend is in
    int32_t gameSvrId = 0;  // game kind of the friend's game server
    int64_t money = 0;      // wallet plus table money
    int32_t gameType = 0;   // room level of the friend's room, -1 in no room
    int64_t roomBet = 0;    // bet of the friend's room, 0 in no room
};

// Where the client stands with the server: the values of GlobalVar::gameState.
enum ConnectionState : int32_t {
    kConnNone = 0,
    kConnConnected = 1,
    kConnLoggedIn = 2,
    kConnInGameServer = 3,
    kConnInRoom = 4,
    kConnPlaying = 5,
};

namespace GlobalVar {

extern int32_t gameVersion;  // 5 until the configuration's version is taken
extern bool isIPVN;
extern bool needCheckIP;
extern bool isLaunching;
extern int32_t curGameSvrId;  // game kind 0..7, -1 outside a game server
extern int32_t randomNameCount;
extern int32_t dailyGiftDay;
extern sMyData myData;
extern bool checkedDownload;
extern bool requestLoginFB;
extern bool isInBackground;
extern bool toldProgressNotSaved;  // the player was told his progress cannot be saved
extern CLIENT::CRoom* room;
extern CUserInfo* myInfo;
extern SGameSvrParam* curGameSvrConfig;
extern int32_t gameState;  // a ConnectionState
extern BaseScene* curScene;
extern bool isLaunchPoker;
extern bool isLaunchPokerHK;
extern bool isLaunchTala;
extern bool isLaunchTLMN;
extern bool isLaunchSlot;
extern bool isLaunchBinh;
extern eng::Texture2D* avaTex;
extern bool hasDailyGift;
extern int32_t goldPerDay;
extern bool needReloadImages;
extern bool inServer;
extern std::unordered_map<std::string, eng::Texture2D*> avaDB;
extern std::vector<sFriendInfo> friends;
extern int32_t fbReady;

// Tests: every member back to its value at process start.
void resetForTest();

}  // namespace GlobalVar
