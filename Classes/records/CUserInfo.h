#pragma once
// The live player record, on the server and (as copies) on the client.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Records.pb.h"
#include "SUserLoginData.h"

// Where a record reports its money as it moves: the stored account and the world's chip figures.
// Only the server has one, and it gives it to the records it makes; a record made without one
// (every record the client makes) reports nothing, whatever its flags say.
class CUserInfoLedger {
  public:
    // The world's figures a record moves.
    enum ChipFigure {
        kPlayerBuyIn,    // a player's chips from the wallet to a table
        kPlayerCashOut,  // a player's table money back to the wallet
        kUncoveredLoss,  // a loss beyond the table money, paid to the winner all the same
        kWalletCredit,   // a credit to the wallet outside the tables
    };
    // The game-server id of the figures that belong to the account, not to a game server.
    static constexpr int kAccount = -1;

    virtual ~CUserInfoLedger() = default;
    // The stored account's money (wallet plus table) changed by delta.
    virtual void storeMoney(uint32_t uid, int64_t delta) = 0;
    virtual void storeLuckyPt(uint32_t uid, int32_t luckyPt) = 0;
    // Table money a stand-up settled, for the game server's statistics.
    virtual void countGameMoney(int gameSvrId, int64_t amount) = 0;
    virtual void countChips(int gameSvrId, ChipFigure figure, int64_t amount) = 0;
};

class CUserInfo {
  public:
    static constexpr int32_t kMaxLuckyPt = 2000000000;
    // Capacities of the UserInfo text fields, terminator included.
    static constexpr size_t kUserNameCapacity = 64;
    static constexpr size_t kDisplayNameCapacity = 256;
    static constexpr size_t kAvatarCapacity = 1024;

    // A record that reports nothing: the client's copies, and the tests' own players.
    explicit CUserInfo(const SUserLoginData& data);
    // A record that reports to the ledger (the server's records; see CMyServer::createUserInfo).
    CUserInfo(const SUserLoginData& data, CUserInfoLedger* ledger);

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
    // Whether money moving on this record reaches the stored account: a persistent record of a
    // player (not a bot) that has a ledger.
    bool reportsToStore() const { return ledgerRef.ledger && persistent && uid != 0; }
    bool hasLedger() const { return ledgerRef.ledger != nullptr; }

    int32_t roomIndex;
    int32_t gameSvrId;
    int32_t chair;
    std::string lastSession;
    bool persistent;  // false: reports nothing even with a ledger (the server's copies, test players)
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
    // The ledger of the record, which a copy does not take: a copy reports nothing, whatever the
    // record it was made from. An assignment keeps the ledger the record had.
    struct LedgerRef {
        CUserInfoLedger* ledger = nullptr;  // not owned
        LedgerRef() = default;
        LedgerRef(const LedgerRef&) {}
        LedgerRef& operator=(const LedgerRef&) { return *this; }
    };

    void countChips(int gameSvrId, CUserInfoLedger::ChipFigure figure, int64_t amount) const;

    LedgerRef ledgerRef;  // null on every record the server did not make
};
