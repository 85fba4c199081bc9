#include "CUserInfo.h"

#include <utf8.h>

#include <algorithm>
#include <cstring>

#include "CGameConfig.h"
#include "ChipMath.h"

// The world's figures count the server's own records only: the client keeps copies of the same
// players, and their money moving on the client is not money moving in the world.
void CUserInfo::countChips(int gameSvrId, CUserInfoLedger::ChipFigure figure, int64_t amount) const {
    if (amount == 0 || !persistent || !ledgerRef.ledger) return;
    ledgerRef.ledger->countChips(gameSvrId, figure, amount);
}

CUserInfo::CUserInfo(const SUserLoginData& data, CUserInfoLedger* ledger) : CUserInfo(data) {
    ledgerRef.ledger = ledger;
}

CUserInfo::CUserInfo(const SUserLoginData& data)
    : roomIndex(-1),
      gameSvrId(-1),
      chair(-1),
      persistent(true),
      lastGameSvrId(-1),
      uid(data.uid),
      money(data.money),
      loginType(data.loginType),
      userName(data.userName),
      displayName(data.displayName),
      avatar(data.avatar),
      tableMoney(0),
      luckyPt(0),
      rewardFlags{0, 0, 0, 0},
      videoRewardCount(0),
      rateVersion(0),
      syncedTableMoney(0),
      roundsBeforeQuit(0),
      friendsLoaded(false),
      botPatience(0),
      roomType(-1),
      savedLuckyPt(0) {
    std::copy(data.rewardFlags, data.rewardFlags + kRewardFlagCount, rewardFlags);
}

void CUserInfo::onJoinRoom(int roomIndex, int chair, int roomType) {
    this->roomIndex = roomIndex;
    this->chair = chair;
    this->roomType = roomType;
    syncedTableMoney = 0;
}

void CUserInfo::onLeftRoom() {
    roomIndex = -1;
    chair = -1;
    standUp(-1);
    tableMoney = 0;
    syncedTableMoney = 0;
}

void CUserInfo::standUp(int chair) {
    this->chair = chair;
    if (!isBot()) countChips(gameSvrId, CUserInfoLedger::kPlayerCashOut, tableMoney);
    money = saturatingAdd(money, tableMoney);
    int64_t unreported = tableMoney - syncedTableMoney;
    tableMoney = 0;
    syncedTableMoney = 0;
    if (!reportsToStore()) return;
    if (unreported != 0) {
        ledgerRef.ledger->storeMoney(uid, unreported);
        ledgerRef.ledger->countGameMoney(gameSvrId, unreported);
    }
    if (luckyPt != savedLuckyPt) {
        savedLuckyPt = luckyPt;
        ledgerRef.ledger->storeLuckyPt(uid, luckyPt);
    }
}

bool CUserInfo::buyIn(int chair, int64_t amount) {
    if (money < amount) return false;
    // Chips only move from the wallet to the table: the stored sum stays the same.
    this->chair = chair;
    tableMoney = saturatingAdd(tableMoney, amount);
    syncedTableMoney = saturatingAdd(syncedTableMoney, amount);
    money -= amount;
    if (!isBot()) countChips(gameSvrId, CUserInfoLedger::kPlayerBuyIn, amount);
    return true;
}

bool CUserInfo::updateBuyInMoney(int64_t delta, bool) {
    // A loss beyond the table money is not taken; the winner is paid in full all the same.
    const int64_t next = saturatingAdd(tableMoney, delta);
    if (next < 0) countChips(gameSvrId, CUserInfoLedger::kUncoveredLoss, -next);
    tableMoney = std::max<int64_t>(0, next);
    if (tableMoney != syncedTableMoney) {
        int64_t d = tableMoney - syncedTableMoney;
        syncedTableMoney = tableMoney;
        if (reportsToStore()) ledgerRef.ledger->storeMoney(uid, d);
    }
    return true;
}

void CUserInfo::addMoney(int64_t amount) {
    if (amount < 0) return;
    const int64_t before = money;
    money = saturatingAdd(money, amount);
    const int64_t credited = money - before;
    countChips(CUserInfoLedger::kAccount, CUserInfoLedger::kWalletCredit, credited);
    if (reportsToStore() && credited != 0) ledgerRef.ledger->storeMoney(uid, credited);
}

void CUserInfo::addLuckyPt(int n) {
    int64_t next = static_cast<int64_t>(luckyPt) + n;
    luckyPt = static_cast<int32_t>(std::min<int64_t>(next, kMaxLuckyPt));
    if (reportsToStore()) ledgerRef.ledger->storeLuckyPt(uid, luckyPt);
}

int CUserInfo::getLuckyPt() const {
    return luckyPt;
}

namespace {

// k * v >= a, for k, v >= 0 and a > 0, without overflow.
bool productReaches(int64_t k, int64_t v, int64_t a) {
    if (k == 0 || v == 0) return false;
    return k >= (a + v - 1) / v;
}

// k1 * r + k2 * u >= a, for non-negative terms and a > 0, without overflow.
bool sumReaches(int64_t k1, int64_t r, int64_t k2, int64_t u, int64_t a) {
    if (productReaches(k1, r, a)) return true;
    int64_t rest = a - k1 * r;  // k1 * r < a here, so it fits
    return productReaches(k2, u, rest);
}

}  // namespace

bool CUserInfo::hasLuckyNow(int points) const {
    const CGameConfig* config = CGameConfig::getInstance();
    const int64_t r = config->luckyRange;
    const int64_t u = config->unluckyInc;
    const int64_t a = points;
    if (a < 0) return false;
    // Without a positive schedule there is no lucky window (and nothing to search).
    if (r < 0 || u < 0 || (r == 0 && u == 0)) return false;
    if (a <= r + u) return a <= r;
    // The windows grow block by block: block d ends at (d + 1)R + (d + 1)(d + 2)U / 2 and is lucky up
    // to (2d + 1)R + d(d + 1)U / 2. Find the first block that reaches a (the end grows with d, and
    // d = a always reaches it since R or U is at least 1).
    int64_t lo = 1, hi = a;
    while (lo < hi) {
        int64_t d = lo + (hi - lo) / 2;
        if (sumReaches(d + 1, r, (d + 1) * (d + 2) / 2, u, a))
            hi = d;
        else
            lo = d + 1;
    }
    const int64_t d = lo;
    return sumReaches(2 * d + 1, r, d * (d + 1) / 2, u, a);
}

void CUserInfo::setGameSvrId(int id) {
    gameSvrId = id;
    if (id >= 0) lastGameSvrId = id;
}

int CUserInfo::getGameSvrId() const {
    return gameSvrId;
}
int CUserInfo::getRoomIndex() const {
    return roomIndex;
}
int CUserInfo::getUserChair() const {
    return chair;
}

void CUserInfo::addFriend(uint32_t friendUid, const std::string&) {
    if (std::find(friends.begin(), friends.end(), friendUid) == friends.end()) friends.push_back(friendUid);
}

void CUserInfo::removeFriend(uint32_t friendUid) {
    friends.erase(std::remove(friends.begin(), friends.end(), friendUid), friends.end());
}

void CUserInfo::setLastSession(const std::string& session) {
    lastSession = session;
}
const std::string& CUserInfo::getLastSession() const {
    return lastSession;
}

UserInfo CUserInfo::toStruct() const {
    UserInfo info = UserInfo_init_default;
    info.uid = uid;
    info.isSocial = loginType == "f" ? 1 : 0;
    copyToStruct(userName, info.userName, sizeof(info.userName));
    info.money = money;
    info.has_chair = true;
    info.chair = chair;
    if (!displayName.empty()) {
        info.has_displayName = true;
        copyToStruct(displayName, info.displayName, sizeof(info.displayName));
    }
    info.tableMoney = tableMoney;
    copyToStruct(avatar, info.avatar, sizeof(info.avatar));
    return info;
}

void CUserInfo::setUserInfo(const UserInfo& info) {
    uid = info.uid;
    money = info.money;
    tableMoney = info.tableMoney;
    userName = info.userName;
    displayName = info.has_displayName ? info.displayName : "";
}

void CUserInfo::copyToStruct(const std::string& text, char* buffer, size_t capacity) {
    if (capacity == 0) return;
    size_t length = text.size() < capacity ? text.size() : validUtf8ByteLength(text, capacity - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

size_t CUserInfo::validUtf8ByteLength(const std::string& text, size_t n) {
    const size_t limit = std::min(n, text.size());
    // Everything before the first invalid or cut sequence is whole, valid characters.
    auto end = utf8::find_invalid(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(limit));
    return static_cast<size_t>(end - text.begin());
}
