#pragma once
// The live player record, on the server and (as copies) on the client.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Records.pb.h"
#include "SUserLoginData.h"

class CUserInfo {
public:
    static constexpr int32_t kMaxLuckyPt = 2000000000;
    // Capacities of the UserInfo text fields, terminator included.
    static constexpr size_t kUserNameCapacity = 64;
    static constexpr size_t kDisplayNameCapacity = 256;
    static constexpr size_t kAvatarCapacity = 1024;

    explicit CUserInfo(const SUserLoginData& data);

    void onJoinRoom(int roomIndex, int chair, int roomType);
    void onLeftRoom();
    // Leaves the seat: table money returns to the wallet and the result is reported.
    void standUp(int chair);
    bool buyIn(int chair, int64_t amount);
    // A change of table money during play; the flag has no effect. Always true.
    bool updateBuyInMoney(int64_t delta, bool flag = true);
    void addMoney(int64_t amount);
    void addLuckyPt(int n);
    int getLuckyPt() const;
    bool hasLuckyNow(int points) const;

    void setGameSvrId(int id);
    int getGameSvrId() const;
    int getRoomIndex() const;
    int getUserChair() const;

    void addFriend(uint32_t uid, const std::string& name);
    void removeFriend(uint32_t uid);

    void setLastSession(const std::string& session);
    const std::string& getLastSession() const;

    UserInfo toStruct() const;
    void setUserInfo(const UserInfo& info);

    // Copies text into a fixed buffer, cut at a UTF-8 character boundary so that it fits in
    // capacity - 1 bytes plus the terminator.
    static void copyToStruct(const std::string& text, char* buffer, size_t capacity);
    // Byte length of the longest run of whole, valid UTF-8 characters within min(n, size) bytes.
    static size_t validUtf8ByteLength(const std::string& text, size_t n);

    bool isBot() const { return uid == 0; }

    int32_t roomIndex;
    int32_t gameSvrId;
    int32_t chair;
    std::string lastSession;
    bool persistent;  // set on server records; only these report to the stored account
    int32_t lastGameSvrId;
    uint32_t uid;
    int64_t money;  // the wallet: chips not on a table
    std::string loginType;
    std::string userName;
    std::string displayName;
    std::string avatar;
    int64_t tableMoney;
    int32_t luckyPt;
    std::string giftCode;  // the last global gift code redeemed
    uint8_t rewardFlags[kRewardFlagCount];
    int32_t videoRewardCount;
    int32_t rateVersion;
    int64_t syncedTableMoney;  // table money already reported to the stored account
    int32_t roundsBeforeQuit;
    bool friendsLoaded;
    int32_t botPatience;
    std::vector<uint32_t> friends;
    int32_t roomType;
    int32_t savedLuckyPt;  // luck points last written to the stored account

private:
    bool reportsToStore() const { return persistent && uid != 0; }
};
