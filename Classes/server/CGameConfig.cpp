/*
 * Keeps the single CGameConfig of the process, which is built with fixed starting values at the
 * first getInstance() and lives until destroyInstance().
 */
#include "CGameConfig.h"

#include "CUserInfo.h"

namespace {
CGameConfig* gConfig = nullptr;
}

// The config keeps ownership; callers must not delete the pointer.
CGameConfig* CGameConfig::getInstance() {
    if (!gConfig) gConfig = new CGameConfig();
    return gConfig;
}

// Pointers handed out earlier, including those from getGameSvrParam(), dangle after this. A later
// getInstance() builds a fresh object with the constructor's values.
void CGameConfig::destroyInstance() {
    delete gConfig;
    gConfig = nullptr;
}

CGameConfig::CGameConfig()
    : hardModeLevel(-1), botGate(-1), gameSvrParams{}, configLoaded(false), gameVersion(0), numGameSvr(0),
      timeAutoCreateRoom(0), numAutoRoomPerGameSvr(0), autobotQuitAfterMinRound(0), autobotQuitAfterMaxRound(0),
      rateAppReward(0), shareReward(0), inviteReward(0), likeFanpageReward(0), videoReward(0), luckyRange(0),
      unluckyInc(0), moneyResetLuck(0), luckPercentEasy(0), luckPercentNormal(0), luckPercentHard(0),
      pokerGoodCardsPercentNormal(0), pokerGoodCardPercentJackpot(0), giftCodeBonusStep(0), timeDisableAI(0),
      timeEnableAI(9), smsTopupLimit(0), enableIAP(true), batNT(true), IAP_VALUE{}, IAB_VALUE{} {}

void CGameConfig::loadConfig() {}
void CGameConfig::readGameSvrData(int, const std::string&) {}
std::vector<std::string> CGameConfig::strSplit(const std::string&, char) { return {}; }
void CGameConfig::trim(std::string&) {}
SGameLogicParam CGameConfig::getJoinAbleGameType(const CUserInfo*, int) const {
    SGameLogicParam p = SGameLogicParam_init_zero;
    p.id = -1;
    return p;
}
SGameLogicParam CGameConfig::getJoinAbleGameType(int64_t, int) const {
    SGameLogicParam p = SGameLogicParam_init_zero;
    p.id = -1;
    return p;
}
bool CGameConfig::canJoinGameType(const CUserInfo*, int, int64_t, int) const { return false; }
// An index out of range gives null, which covers a game server whose id is still -1. A valid
// result points into the config itself, so it shows later changes to the block.
const SGameSvrParam* CGameConfig::getGameSvrParam(int block) const {
    return block >= 0 && block < kMaxGameSvr ? &gameSvrParams[block] : nullptr;
}
bool CGameConfig::readGlobalKey(const std::string&, const std::string&) { return false; }
void CGameConfig::readBlockKey(int, const std::string&, const std::string&) {}
void CGameConfig::clampCounts() {}
