/*
 * Fills a player record from the login data and answers simple reads; the calls for seats, chips,
 * luck points and friends leave the record unchanged and return fixed values.
 */
#include "CUserInfo.h"

// A new record is in no room: room index, chair, room type and game server all start at -1, and
// table money at 0. The wallet comes from the login data.
CUserInfo::CUserInfo(const SUserLoginData& data)
    : roomIndex(-1), gameSvrId(-1), chair(-1), persistent(true), lastGameSvrId(-1), uid(data.uid),
      money(data.money), loginType(data.loginType), userName(data.userName), displayName(data.displayName),
      avatar(data.avatar), tableMoney(0), luckyPt(0), rewardFlags{0, 0, 0, 0}, videoRewardCount(0), rateVersion(0),
      syncedTableMoney(0), roundsBeforeQuit(0), friendsLoaded(false), botPatience(0), roomType(-1), savedLuckyPt(0) {
    for (int i = 0; i < kRewardFlagCount; ++i) rewardFlags[i] = data.rewardFlags[i];
}

void CUserInfo::onJoinRoom(int, int, int) {}
void CUserInfo::onLeftRoom() {}
void CUserInfo::standUp(int) {}
// The fixed false makes CRoom::handleUserBuyIn return kErrNotEnoughMoney before it touches its
// viewer list or seat.
bool CUserInfo::buyIn(int, int64_t) { return false; }
bool CUserInfo::updateBuyInMoney(int64_t, bool) { return true; }
void CUserInfo::addMoney(int64_t) {}
void CUserInfo::addLuckyPt(int) {}
int CUserInfo::getLuckyPt() const { return luckyPt; }
bool CUserInfo::hasLuckyNow(int) const { return false; }
void CUserInfo::setGameSvrId(int id) { gameSvrId = id; }
int CUserInfo::getGameSvrId() const { return gameSvrId; }
int CUserInfo::getRoomIndex() const { return roomIndex; }
int CUserInfo::getUserChair() const { return chair; }
void CUserInfo::addFriend(uint32_t, const std::string&) {}
void CUserInfo::removeFriend(uint32_t) {}
void CUserInfo::setLastSession(const std::string& session) { lastSession = session; }
const std::string& CUserInfo::getLastSession() const { return lastSession; }
UserInfo CUserInfo::toStruct() const { return UserInfo_init_default; }
void CUserInfo::setUserInfo(const UserInfo&) {}
void CUserInfo::copyToStruct(const std::string&, char* buffer, size_t capacity) {
    // Writes an empty string; with capacity 0 not even the terminator fits, so the buffer is left
    // alone.
    if (capacity > 0) buffer[0] = '\0';
}
size_t CUserInfo::validUtf8ByteLength(const std::string&, size_t) { return 0; }
