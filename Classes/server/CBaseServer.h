#pragma once
// The core of the local game server: the records of logged-in users, login,
// the dispatch of every command after login, the account-level commands
// (rewards, top-ups, store checks, friends, gift codes, statistics and the
// administrator's messages) and the game servers.
#include <pb.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CUserInfo.h"
#include "Records.pb.h"
#include "SUserLoginData.h"

namespace SERVER {
class CGameServer;
class CRoom;
class CAbstractGameLogic;
}  // namespace SERVER

// Diagnostic values of curActionId.
enum ServerAction : int32_t {
    kActionTick = 0,
    kActionLogin = 2,
    kActionLogout = 3,
    kActionDisconnect = 4,
    kActionCommand = 5,
};

// Free-chip reward types of command 40.
enum FreeChipType : int32_t {
    kFreeChipRate = 1,
    kFreeChipShare = 2,
    kFreeChipInvite = 3,
    kFreeChipLike = 4,
    kFreeChipVideo = 5,
};

// Administrator message types of command 14.
enum SystemMsgType : int32_t {
    kSysShutdown = 1,
    kSysAddMoney = 2,
    kSysReloadConfig = 3,
    kSysNothing = 4,
    kSysNewGiftCode = 5,
    kSysGiftCodeReport = 6,
    kSysGiftCodeBonus = 7,
    kSysBotGate = 8,
    kSysGameLog = 9,
};

struct SGiftCode {
    std::string code;
    int32_t value = 0;
};

struct STop10Entry {
    std::string userName;
    int64_t money = 0;
    int32_t luckyPt = 0;
};

// Login and activity counters reported by the statistics command. The daily
// series hold today first.
struct SMetric {
    static constexpr int kDays = 30;
    int32_t day = 0;            // day of the year the series were last moved to
    int32_t loginCount = 0;     // logins of returning accounts
    int32_t firstDayCount = 0;  // logins on the first day of a streak
    int32_t returnCount = 0;    // logins on a later day of a streak
    int32_t newUserCount[4] = {0, 0, 0, 0};
    int32_t newSocialUserCount = 0;
    int32_t streak7[7] = {0};  // logins by consecutive-day count, up to 7
    int32_t streak30[kDays] = {0};
    int32_t dailyLogins[kDays] = {0};
    int32_t dailyNewUsers[kDays] = {0};
    int64_t dailyTopup[kDays] = {0};
};

// What the offline world did in one game server, for the world runner's summary and the
// chip ledger of the long tests. The game servers, rooms and referees count it where it
// happens. Game server id kAccount holds what happens outside every game server.
struct SWorldStat {
    static constexpr int kAccount = -1;

    int64_t roomsOpened = 0;
    int64_t roomsClosed = 0;
    int64_t gamesStarted = 0;
    int64_t gamesEnded = 0;
    int64_t botsCreated = 0;
    int64_t chipsPaid = 0;  // to winners, after tax
    int64_t winTax = 0;
    int64_t jackpotIn = 0;   // shares added to jackpots
    int64_t jackpotOut = 0;  // jackpots paid

    // Where chips come from and where they go. Chips created:
    int64_t botChipsIn = 0;     // the wallet a bot is made with, and the one it gets at a table
    int64_t uncoveredLoss = 0;  // losses beyond the loser's table money, paid to the winner all the same
    int64_t slotWins = 0;       // slot wins paid by the house, before tax (jackpots apart)
    int64_t walletCredits = 0;  // rewards, top-ups, gift codes, purchases and grants (kAccount)
    int64_t rankPaid = 0;       // Tiến lên by rank: rank payments as they are given, before tax
    // Chips gone:
    int64_t botChipsOut = 0;     // a bot's wallet replaced at a table, and all a deleted bot held
    int64_t remainders = 0;      // lost to integer division: split pots, jackpot tenths, shared penalties
    int64_t unpaidWins = 0;      // won by poker chairs whose player had left
    int64_t heldDropped = 0;     // held by a referee whose game ended without a result or whose room closed
    int64_t jackpotDropped = 0;  // a room's jackpot when the room closes
    int64_t slotBets = 0;        // slot bets taken by the house
    int64_t walletDebits = 0;    // wallet changes below zero outside the tables (kAccount)
    int64_t rankCollected = 0;   // Tiến lên by rank: rank payments charged to the later ranks
    // Chips of human players moving between the wallet and a table of this game server:
    int64_t playerBuyIn = 0;
    int64_t playerCashOut = 0;
};

class CBaseServer {
  public:
    static constexpr int kMaxStatGameSvr = 15;
    static constexpr int kDailyGiftCodeLists = 7;
    static constexpr int kTopCount = 10;
    static constexpr int kVideoRewardLimit = 50;
    static constexpr int32_t kInitialGiftCodeBonus = 100000;
    static constexpr int32_t kShutdownSeconds = 600;

    // Makes the referee of a room for a game kind and level; the room owns it.
    using GameLogicFactory = std::function<SERVER::CAbstractGameLogic*(int kind, int level)>;
    // Takes the oldest entry of the hold'em loss log; false when it is empty.
    using GameLogReader = std::function<bool(std::string& entry)>;

    static CBaseServer* instance;
    static CBaseServer* getInstance();
    // Replaces the core by a fresh, uninitialised one (tests, world runner).
    static void resetInstance();

    // Diagnostics, written as the server works.
    static int32_t curCmdId;
    static int32_t curGameSvrId;
    static int32_t curActionId;
    static int32_t curLogicUpdateId;
    static int32_t curLogicStep1;
    static int32_t curLogicStep2;

    virtual ~CBaseServer();

    virtual int onUserLogin(CUserInfo* user) = 0;
    virtual void onUserLogout(CUserInfo* user) = 0;
    virtual void onUserDis(CUserInfo* user) = 0;
    virtual int onUserMsg(uint32_t uid, const uint8_t* bytes, size_t length) = 0;
    virtual void onUpdate(float dt) = 0;
    virtual void init() = 0;
    virtual SERVER::CAbstractGameLogic* createGameLogicForRoom(SERVER::CRoom* room, int kind, int level) = 0;
    virtual CUserInfo* createUserInfo(const SUserLoginData& data) = 0;

    // Users.
    CUserInfo* getUserInfo(uint32_t uid) const;
    CUserInfo* getUserInfo(const std::string& userName) const;
    int getNumUser() const;
    // Logged-in users without a chair, in that game server or none, whose wallet is >= minMoney
    // (minMoney < 0: no bound), <= maxMoney (maxMoney < 0: no bound) and >= floorMoney.
    std::vector<CUserInfo*> getFreeUser(int gameSvrId, int64_t minMoney, int64_t maxMoney,
                                        int64_t floorMoney) const;

    // Game servers.
    SERVER::CGameServer* getGameSeverById(int id) const;
    int getNumGameServer() const;

    int handleUserLogin(const SUserLoginData& data);
    int handleUserMsg(uint32_t uid, const uint8_t* bytes, size_t length);
    void handleUserDis(uint32_t uid);
    void handleUserLogout(uint32_t uid);

    // Sends; uid 0 marks a bot, which receives nothing.
    void sendMsgTo(uint32_t uid, const void* record, const pb_msgdesc_t* fields, size_t maxSize);
    void sendMultiMsgTo(std::vector<uint32_t> uids, const void* record, const pb_msgdesc_t* fields,
                        size_t maxSize);
    void sendMsgAll(const void* record, const pb_msgdesc_t* fields, size_t maxSize);
    void sendMsgAllExcept(uint32_t uid, const void* record, const pb_msgdesc_t* fields, size_t maxSize);

    // Account-level handlers.
    int handleUserJoinGameServer(CUserInfo* user, const uint8_t* bytes, size_t length);
    int handleAcceptInvitePlay(CUserInfo* user, const uint8_t* bytes, size_t length);
    int handleRequestJoinRoomWithFriend(CUserInfo* user, const uint8_t* bytes, size_t length);
    int handleNotifyFriendsInfo(CUserInfo* user, const uint8_t* bytes, size_t length);
    int handleNotifyFriendsStatus(CUserInfo* user);
    void sendMyInfo(CUserInfo* user);

    // Rewards, top-ups and store checks.
    int handleRequestUpdateFreeChip(CUserInfo* user, const uint8_t* bytes, size_t length);
    int handleCardTopup(uint32_t uid, const uint8_t* bytes, size_t length);
    void handleCardTopupGold(uint32_t uid, int64_t amount, int kind);
    void resetLuckyPt(CUserInfo* user, int64_t amount);
    int handleRequestCheckIAP(CUserInfo* user, const uint8_t* bytes, size_t length);
    int handleRequestCheckIAB(CUserInfo* user, const uint8_t* bytes, size_t length);
    int handleNotifyCheckSms(CUserInfo* user);
    void handleResultIAP(CUserInfo* user, const std::string& productId, int64_t amount);
    void handleResultIAB(CUserInfo* user, const std::string& productId, int64_t amount);
    void handleAddedGold(CUserInfo* user, int64_t amount);
    void updateUserMoney(CUserInfo* user, int64_t amount);

    // Gift codes.
    int handleNotifyMyGiftCode(CUserInfo* user, const uint8_t* bytes, size_t length);
    std::string genGlobalGiftCode();
    std::string genDailyGiftCode();
    static std::string giftCodeToString(const SGiftCode& code);
    void saveGiftCode();
    void loadGiftCodeData(const std::string& text);
    void doLoadGiftCode();

    // Hard mode, statistics, administrator messages.
    void handleRequestUpdateHardMode(CUserInfo* user, const uint8_t* bytes, size_t length);
    int handleNotifyCCU(CUserInfo* user);
    void updateGameStat(int gameSvrId, int games, int64_t money);
    void addRapeQuit(int gameSvrId);
    int getGameCCU(int gameSvrId, int i) const;
    void updateTop10(const CUserInfo* user);
    void resetMetric();
    void loadMetricData(const uint8_t* bytes, size_t length);
    void saveMetricData();
    void doLoadMetric();
    void handleMetricMoney(int64_t amount);
    int handleSystemMsg(CUserInfo* user, const uint8_t* bytes, size_t length);
    void kickAllFromServer();
    void update(float dt);

    // Server settings outside the configuration file. The administrator account name is
    // empty by default, and while it is empty nobody is the administrator.
    void setAdminUserName(const std::string& name) { adminUserName = name; }
    bool isAdmin(const CUserInfo* user) const;

    static void setGameLogicFactory(GameLogicFactory factory);
    static const GameLogicFactory& getGameLogicFactory();
    static void setGameLogReader(GameLogReader reader);

    // The world's figures per game server, and at SWorldStat::kAccount those outside every game
    // server: zeros for other ids, and counts for them are dropped.
    const SWorldStat& getWorldStat(int gameSvrId) const;
    void addWorldStat(int gameSvrId, int64_t SWorldStat::*figure, int64_t amount);

    // Read-only views for the statistics and tests.
    const GameServerStat& getGameStat(int gameSvrId) const { return gameSvrStats[gameSvrId]; }
    const STop10Entry* getTop10() const { return top10; }
    const SGiftCode& getGlobalGiftCode() const { return globalGiftCode; }
    const std::vector<SGiftCode>& getDailyGiftCodes(int list) const { return dailyGiftCodes[list]; }
    int32_t getGiftCodeBonus() const { return giftCodeBonus; }
    int32_t getShutdownCountdown() const { return shutdownCountdown; }
    int64_t getCardTopupTotal() const { return cardTopupTotal; }
    int64_t getSmsTopupTotal() const { return smsTopupTotal; }
    const SMetric& getMetric() const { return metric; }

  protected:
    CBaseServer();

    void countLogin(const CUserInfo* user, int loginState);
    void sendError(uint32_t uid, int code);
    // The game server the user is in; null outside every game server.
    SERVER::CGameServer* userGameServer(const CUserInfo* user) const;
    // Builds the join request that an invitation or a friend move makes and hands it to the game server.
    int joinRoomFor(CUserInfo* user, SERVER::CGameServer* gameServer, int roomId, int chair,
                    int encodeFailure);
    int dispatch(CUserInfo* user, int cmdId, const uint8_t* bytes, size_t length);
    int callExtensionHook(uint32_t uid, const uint8_t* bytes, size_t length);

    // Statistics.
    GameServerStat gameSvrStats[kMaxStatGameSvr];
    int32_t counters[24];
    int32_t rapeQuitTotal;
    int32_t rapeQuit[kMaxStatGameSvr];
    int64_t cardTopupTotal;
    int64_t cardTopupByGameSvr[kMaxStatGameSvr];

    // Gift codes.
    SGiftCode globalGiftCode;
    std::vector<SGiftCode> dailyGiftCodes[kDailyGiftCodeLists];

    // Users, owned, and their names.
    std::map<uint32_t, std::unique_ptr<CUserInfo>> users;
    std::map<std::string, uint32_t> userNames;

    int32_t shutdownCountdown;
    int32_t peakUsers;
    int32_t peakUsersToday;
    int32_t newSocialUsers;
    SMetric metric;
    STop10Entry top10[kTopCount];
    int64_t smsTopupTotal;
    int numGameServer;
    int32_t giftCodeBonus;
    std::vector<SERVER::CGameServer*> gameServers;  // owned, indexed by game server id

    SWorldStat worldStats[kMaxStatGameSvr + 1];  // the last: SWorldStat::kAccount
    std::string adminUserName;
    std::vector<std::string> creditedPurchases;  // store purchases already paid this run
    int32_t updateCalls;
};
