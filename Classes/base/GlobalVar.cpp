/*
 * Gives the client's shared state its start values and can put all of them back. Each start value
 * stands twice, in the definition and in the reset, so a changed value or a new variable has to be
 * entered in both places.
 */
#include "GlobalVar.h"

namespace GlobalVar {

int32_t gameVersion = 5;
bool isIPVN = true;
bool needCheckIP = true;
bool isLaunching = true;
int32_t curGameSvrId = -1;
int32_t randomNameCount = -1;
int32_t dailyGiftDay = 1;
sMyData myData;
bool checkedDownload = false;
bool requestLoginFB = false;
bool isInBackground = false;
CLIENT::CRoom* room = nullptr;
CUserInfo* myInfo = nullptr;
SGameSvrParam* curGameSvrConfig = nullptr;
int32_t gameState = kConnNone;
BaseScene* curScene = nullptr;
bool isLaunchPoker = false;
bool isLaunchPokerHK = false;
bool isLaunchTala = false;
bool isLaunchTLMN = false;
bool isLaunchSlot = false;
bool isLaunchBinh = false;
eng::Texture2D* avaTex = nullptr;
bool hasDailyGift = false;
int32_t goldPerDay = 0;
bool needReloadImages = false;
bool inServer = false;
std::unordered_map<std::string, eng::Texture2D*> avaDB;
std::vector<sFriendInfo> friends;
int32_t fbReady = 0;

bool toldProgressNotSaved = false;

void resetForTest() {
    toldProgressNotSaved = false;
    gameVersion = 5;
    isIPVN = true;
    needCheckIP = true;
    isLaunching = true;
    curGameSvrId = -1;
    randomNameCount = -1;
    dailyGiftDay = 1;
    // A fresh struct brings back its member defaults, such as -1 for firstRunRounds and
    // roomRandom, so a member added to it needs no line of its own here.
    myData = sMyData();
    checkedDownload = false;
    requestLoginFB = false;
    isInBackground = false;
    room = nullptr;
    myInfo = nullptr;
    curGameSvrConfig = nullptr;
    gameState = kConnNone;
    curScene = nullptr;
    isLaunchPoker = isLaunchPokerHK = isLaunchTala = isLaunchTLMN = isLaunchSlot = isLaunchBinh = false;
    avaTex = nullptr;
    hasDailyGift = false;
    goldPerDay = 0;
    needReloadImages = false;
    inServer = false;
    // Drops only the pointers; the textures they name are not released here.
    avaDB.clear();
    friends.clear();
    fbReady = 0;
}

}  // namespace GlobalVar
