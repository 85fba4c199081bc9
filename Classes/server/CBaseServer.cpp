#include "CBaseServer.h"

int32_t CBaseServer::curCmdId = 0;
int32_t CBaseServer::curGameSvrId = -1;
int32_t CBaseServer::curActionId = 0;
int32_t CBaseServer::curLogicUpdateId = 0;
int32_t CBaseServer::curLogicStep1 = 0;
int32_t CBaseServer::curLogicStep2 = 0;

namespace {
CBaseServer::GameLogicFactory& logicFactory() {
    static CBaseServer::GameLogicFactory factory;
    return factory;
}
CBaseServer::GameLogReader& logReader() {
    static CBaseServer::GameLogReader reader;
    return reader;
}
}  // namespace

CBaseServer* CBaseServer::getInstance() { return instance; }

CBaseServer::CBaseServer()
    : gameSvrStats{}, counters{}, rapeQuitTotal(0), rapeQuit{}, cardTopupTotal(0), cardTopupByGameSvr{},
      shutdownCountdown(0), peakUsers(0), peakUsersToday(0), newSocialUsers(0), smsTopupTotal(0), numGameServer(0),
      giftCodeBonus(kInitialGiftCodeBonus), updateCalls(0) {}

CBaseServer::~CBaseServer() {}

CUserInfo* CBaseServer::getUserInfo(uint32_t uid) const {
    auto it = users.find(uid);
    return it == users.end() ? nullptr : it->second.get();
}
CUserInfo* CBaseServer::getUserInfo(const std::string& userName) const {
    auto it = userNames.find(userName);
    return it == userNames.end() ? nullptr : getUserInfo(it->second);
}
int CBaseServer::getNumUser() const { return static_cast<int>(users.size()); }
std::vector<CUserInfo*> CBaseServer::getFreeUser(int, int64_t, int64_t, int64_t) const { return {}; }
SERVER::CGameServer* CBaseServer::getGameSeverById(int id) const {
    return id >= 0 && id < static_cast<int>(gameServers.size()) ? gameServers[id] : nullptr;
}
int CBaseServer::getNumGameServer() const { return numGameServer; }
void CBaseServer::handleUserLogin(const SUserLoginData&) {}
int CBaseServer::handleUserMsg(uint32_t, const uint8_t*, size_t) { return -17; }
void CBaseServer::handleUserDis(uint32_t) {}
void CBaseServer::handleUserLogout(uint32_t) {}
void CBaseServer::sendMsgTo(uint32_t, const void*, const pb_msgdesc_t*, size_t) {}
void CBaseServer::sendMultiMsgTo(std::vector<uint32_t>, const void*, const pb_msgdesc_t*, size_t) {}
void CBaseServer::sendMsgAll(const void*, const pb_msgdesc_t*, size_t) {}
void CBaseServer::sendMsgAllExcept(uint32_t, const void*, const pb_msgdesc_t*, size_t) {}
int CBaseServer::handleUserJoinGameServer(CUserInfo*, const uint8_t*, size_t) { return -3; }
int CBaseServer::handleAcceptInvitePlay(CUserInfo*, const uint8_t*, size_t) { return -1; }
int CBaseServer::handleRequestJoinRoomWithFriend(CUserInfo*, const uint8_t*, size_t) { return -6; }
int CBaseServer::handleNotifyFriendsInfo(CUserInfo*, const uint8_t*, size_t) { return -17; }
int CBaseServer::handleNotifyFriendsStatus(CUserInfo*) { return 0; }
void CBaseServer::sendMyInfo(CUserInfo*) {}
int CBaseServer::handleRequestUpdateFreeChip(CUserInfo*, const uint8_t*, size_t) { return -17; }
int CBaseServer::handleCardTopup(uint32_t, const uint8_t*, size_t) { return 0; }
void CBaseServer::handleCardTopupGold(uint32_t, int64_t, int) {}
void CBaseServer::resetLuckyPt(CUserInfo*, int64_t) {}
int CBaseServer::handleRequestCheckIAP(CUserInfo*, const uint8_t*, size_t) { return -17; }
int CBaseServer::handleRequestCheckIAB(CUserInfo*, const uint8_t*, size_t) { return -17; }
int CBaseServer::handleNotifyCheckSms(CUserInfo*) { return 0; }
void CBaseServer::handleResultIAP(CUserInfo*, const std::string&, int64_t) {}
void CBaseServer::handleResultIAB(CUserInfo*, const std::string&, int64_t) {}
void CBaseServer::handleAddedGold(CUserInfo*, int64_t) {}
void CBaseServer::updateUserMoney(CUserInfo*, int64_t) {}
int CBaseServer::handleNotifyMyGiftCode(CUserInfo*, const uint8_t*, size_t) { return -17; }
std::string CBaseServer::genGlobalGiftCode() { return {}; }
std::string CBaseServer::genDailyGiftCode() { return {}; }
std::string CBaseServer::giftCodeToString(const SGiftCode& code) { return code.code + ":" + std::to_string(code.value); }
void CBaseServer::saveGiftCode() {}
void CBaseServer::loadGiftCodeData(const std::string&) {}
void CBaseServer::doLoadGiftCode() {}
void CBaseServer::handleRequestUpdateHardMode(CUserInfo*, const uint8_t*, size_t) {}
int CBaseServer::handleNotifyCCU(CUserInfo*) { return 0; }
void CBaseServer::updateGameStat(int, int, int64_t) {}
void CBaseServer::addRapeQuit(int) {}
int CBaseServer::getGameCCU(int, int) const { return 0; }
void CBaseServer::updateTop10(const CUserInfo*) {}
void CBaseServer::resetMetric() {}
void CBaseServer::loadMetricData(const uint8_t*, size_t) {}
void CBaseServer::saveMetricData() {}
void CBaseServer::doLoadMetric() {}
void CBaseServer::handleMetricMoney(int64_t) {}
int CBaseServer::handleSystemMsg(CUserInfo*, const uint8_t*, size_t) { return -17; }
void CBaseServer::kickAllFromServer() {}
void CBaseServer::update(float) {}
bool CBaseServer::isAdmin(const CUserInfo* user) const {
    return user && !adminUserName.empty() && user->userName == adminUserName;
}
void CBaseServer::setGameLogicFactory(GameLogicFactory factory) { logicFactory() = std::move(factory); }
const CBaseServer::GameLogicFactory& CBaseServer::getGameLogicFactory() { return logicFactory(); }
void CBaseServer::setGameLogReader(GameLogReader reader) { logReader() = std::move(reader); }
void CBaseServer::countLogin(const CUserInfo*, int) {}
bool CBaseServer::decode(const uint8_t*, size_t, const pb_msgdesc_t*, void*) const { return false; }
int CBaseServer::joinRoomBuilt(CUserInfo*, int, int, int, int) { return -1; }
