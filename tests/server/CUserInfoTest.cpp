// The player record: text cut at character boundaries for the wire, the
// UserInfo mapping, money between wallet, table and stored account, luck.
#include <cstring>
#include <functional>
#include <limits>

#include "ServerFixture.h"

namespace {

SUserLoginData player(uint32_t uid, int64_t money) {
    SUserLoginData data;
    data.uid = uid;
    data.loginType = "u";
    data.userName = "minh";
    data.displayName = "Minh Khoa";
    data.avatar = "avt_03.png";
    data.money = money;
    data.loginState = kLoginStateNew;
    return data;
}

std::string repeat(const std::string& piece, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += piece;
    return text;
}

// ---- Cutting text at a character boundary --------------------------------------------------------

struct CutCase {
    const char* what;
    std::string text;
    size_t capacity;
    std::string expected;
};

TEST(CUserInfoCut, CopyToStructKeepsWholeCharacters) {
    const std::string two = "\xC3\xA1";        // á, two bytes
    const std::string three = "\xE1\xBB\x87";  // ệ, three bytes
    const CutCase cases[] = {
        {"shorter than the buffer: whole", "Minh", 64, "Minh"},
        {"exactly capacity - 1 bytes: whole", repeat("a", 63), 64, repeat("a", 63)},
        {"one byte too long: cut", repeat("a", 64), 64, repeat("a", 63)},
        {"70 bytes of two-byte characters: 31 characters", repeat(two, 35), 64, repeat(two, 31)},
        {"a three-byte character across the end is dropped", repeat("a", 61) + three, 64, repeat("a", 61)},
        {"the walk stops at an invalid byte", "ab\xFF" + repeat("c", 70), 64, "ab"},
        {"a cut sequence stops the walk", "ab\xE1\xBB" + repeat("c", 70), 64, "ab"},
        {"capacity 1 holds only the terminator", "abc", 1, ""},
    };
    for (const CutCase& c : cases) {
        char buffer[80];
        std::memset(buffer, 'x', sizeof(buffer));
        CUserInfo::copyToStruct(c.text, buffer, c.capacity);
        EXPECT_EQ(std::string(buffer), c.expected) << c.what;
    }
}

TEST(CUserInfoCut, ValidUtf8ByteLength) {
    const std::string two = "\xC3\xA1";
    EXPECT_EQ(CUserInfo::validUtf8ByteLength("", 10), 0u);
    EXPECT_EQ(CUserInfo::validUtf8ByteLength("abc", 0), 0u);
    EXPECT_EQ(CUserInfo::validUtf8ByteLength("abc", 10), 3u);  // bounded by the text
    EXPECT_EQ(CUserInfo::validUtf8ByteLength(repeat(two, 3), 5), 4u);
    EXPECT_EQ(CUserInfo::validUtf8ByteLength("a\x80"
                                             "b",
                                             3),
              1u);
}

// ---- The wire mapping ------------------------------------------------------------------------------

TEST(CUserInfoWire, ToStructFillsEveryFieldAndOmitsAnEmptyDisplayName) {
    CUserInfo user(player(1, 12345));
    user.loginType = "f";
    user.tableMoney = 700;
    user.userName = repeat("\xC3\xA1", 35);
    UserInfo info = user.toStruct();
    EXPECT_EQ(info.uid, 1u);
    EXPECT_EQ(info.isSocial, 1u);
    EXPECT_EQ(std::string(info.userName).size(), 62u);
    EXPECT_EQ(info.money, 12345);
    EXPECT_TRUE(info.has_chair);
    EXPECT_EQ(info.chair, -1);
    EXPECT_TRUE(info.has_displayName);
    EXPECT_STREQ(info.displayName, "Minh Khoa");
    EXPECT_EQ(info.tableMoney, 700);
    EXPECT_STREQ(info.avatar, "avt_03.png");

    user.displayName.clear();
    user.loginType = "u";
    info = user.toStruct();
    EXPECT_FALSE(info.has_displayName);
    EXPECT_EQ(info.isSocial, 0u);

    // On the wire: no field 6, and the decoded record has an empty display name.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(pbutil::encode(UserInfo_fields, &info, UserInfo_size, bytes));
    UserInfo decoded = UserInfo_init_default;
    ASSERT_TRUE(pbutil::decode(UserInfo_fields, bytes.data(), bytes.size(), &decoded));
    EXPECT_FALSE(decoded.has_displayName);
    EXPECT_STREQ(decoded.displayName, "");
}

TEST(CUserInfoWire, SetUserInfoTakesOnlyItsFields) {
    CUserInfo copy(player(9, 1));
    copy.chair = 3;
    UserInfo info = UserInfo_init_default;
    info.uid = 4;
    info.isSocial = 1;
    std::strcpy(info.userName, "lan");
    info.money = 5000;
    info.chair = 2;
    info.has_chair = true;
    info.tableMoney = 800;
    std::strcpy(info.avatar, "avt_09.png");
    copy.setUserInfo(info);  // no display name: it is cleared
    EXPECT_EQ(copy.uid, 4u);
    EXPECT_EQ(copy.userName, "lan");
    EXPECT_EQ(copy.money, 5000);
    EXPECT_EQ(copy.tableMoney, 800);
    EXPECT_EQ(copy.displayName, "");
    EXPECT_EQ(copy.chair, 3);              // not taken
    EXPECT_EQ(copy.avatar, "avt_03.png");  // not taken
    EXPECT_EQ(copy.loginType, "u");        // not taken
}

TEST(CUserInfoRecord, ConstructionAndRoomFields) {
    SUserLoginData data = player(1, 300000);
    data.rewardFlags[kRewardShared] = 1;
    CUserInfo user(data);
    EXPECT_EQ(user.roomIndex, -1);
    EXPECT_EQ(user.gameSvrId, -1);
    EXPECT_EQ(user.chair, -1);
    EXPECT_EQ(user.lastGameSvrId, -1);
    EXPECT_TRUE(user.persistent);
    EXPECT_FALSE(user.friendsLoaded);
    EXPECT_EQ(user.rewardFlags[kRewardShared], 1);
    EXPECT_EQ(user.rewardFlags[kRewardRated], 0);

    user.setGameSvrId(3);
    user.setGameSvrId(-1);
    EXPECT_EQ(user.getGameSvrId(), -1);
    EXPECT_EQ(user.lastGameSvrId, 3);  // the last one entered stays

    user.addFriend(7, "a");
    user.addFriend(7, "a");
    user.addFriend(8, "b");
    EXPECT_EQ(user.friends, (std::vector<uint32_t>{7, 8}));
    user.removeFriend(7);
    user.removeFriend(99);
    EXPECT_EQ(user.friends, (std::vector<uint32_t>{8}));
}

// ---- Money and the stored account -------------------------------------------------------------------

// The local player's server record after login: every change of wallet plus table money
// reaches "uData" at once.
class CUserInfoMoney : public ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        login();
        ASSERT_NE(me(), nullptr);
    }
    int64_t stored() const { return Exchange::getUserData().money; }
    void expectInvariant(const char* when) {
        EXPECT_EQ(stored(), me()->money + me()->tableMoney) << when;
        EXPECT_EQ(me()->syncedTableMoney, me()->tableMoney) << when;
    }
};

TEST_F(CUserInfoMoney, StoredMoneyFollowsWalletAndTable) {
    CUserInfo* user = me();
    expectInvariant("after login");
    EXPECT_FALSE(user->buyIn(0, 400000));  // more than the wallet
    EXPECT_EQ(user->money, 300000);
    EXPECT_EQ(user->tableMoney, 0);
    EXPECT_EQ(user->chair, -1);

    ASSERT_TRUE(user->buyIn(2, 50000));
    EXPECT_EQ(user->chair, 2);
    expectInvariant("after a buy-in");
    user->updateBuyInMoney(-20000);
    expectInvariant("after a loss");
    user->updateBuyInMoney(+35000);
    expectInvariant("after a win");
    user->updateBuyInMoney(-1000000);  // more than the table: the table stops at 0
    EXPECT_EQ(user->tableMoney, 0);
    expectInvariant("after losing everything on the table");
    user->addMoney(-5000);  // ignored
    user->addMoney(10000);
    expectInvariant("after a credit");
    ASSERT_TRUE(user->buyIn(1, 10000));
    user->updateBuyInMoney(+2500);
    user->standUp(4);
    EXPECT_EQ(user->chair, 4);
    EXPECT_EQ(user->tableMoney, 0);
    expectInvariant("after standing up");
}

TEST_F(CUserInfoMoney, StandUpReportsOnlyTheUnreportedDifference) {
    CUserInfo* user = me();
    ASSERT_TRUE(user->buyIn(0, 20000));
    // A round that ended even: nothing to report, nothing counted.
    user->standUp(-1);
    EXPECT_EQ(stored(), 300000);
    EXPECT_EQ(CBaseServer::getInstance()->getGameStat(0).moneyTotal, 0);

    // Table money changed without a report (as a referee might leave it): the stand-up settles it.
    ASSERT_TRUE(user->buyIn(0, 20000));
    user->setGameSvrId(0);
    user->tableMoney += 3000;
    user->standUp(-1);
    EXPECT_EQ(stored(), 303000);
    EXPECT_EQ(user->money, 303000);
    EXPECT_EQ(CBaseServer::getInstance()->getGameStat(0).moneyTotal, 3000);
}

// At the largest amount a credit stops there instead of wrapping round to a huge debt, on the
// record and in the stored account alike. Each case starts from a wallet 2,000 short of it with
// 1,000 on the table.
TEST_F(CUserInfoMoney, CreditsStopAtTheLargestAmount) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    const struct {
        const char* what;
        std::function<void(CUserInfo*)> credit;
        int64_t wallet, table, counted;  // counted: the wallet credit the world figures see
    } cases[] = {
        {"a reward", [](CUserInfo* u) { u->addMoney(5000); }, kMax, 1000, 2000},
        {"a table payout", [](CUserInfo* u) { u->updateBuyInMoney(kMax); }, kMax - 2000, kMax, 0},
        {"a cash-out",
         [](CUserInfo* u) {
             u->updateBuyInMoney(kMax - 1000);
             u->standUp(-1);
         },
         kMax, 0, 0},
        {"a money change of the server",
         [](CUserInfo* u) { CBaseServer::getInstance()->updateUserMoney(u, kMax); }, kMax, 1000, 2000},
        // The top-up then weighs the player's luck by wallet plus table money, which must not wrap either.
        {"a card top-up",
         [](CUserInfo* u) { CBaseServer::getInstance()->handleCardTopupGold(u->uid, 5000, 0); }, kMax, 1000,
         2000},
    };
    for (const auto& c : cases) {
        CUserInfo* user = me();
        user->standUp(-1);
        user->money = kMax - 1000;
        sOfflineData record = Exchange::getUserData();
        record.money = kMax - 1000;
        Exchange::saveUserData(record);
        ASSERT_TRUE(user->buyIn(0, 1000)) << c.what;
        const int64_t creditsBefore =
            CBaseServer::getInstance()->getWorldStat(SWorldStat::kAccount).walletCredits;
        c.credit(user);
        EXPECT_EQ(user->money, c.wallet) << c.what;
        EXPECT_EQ(user->tableMoney, c.table) << c.what;
        EXPECT_EQ(stored(), kMax) << c.what;
        EXPECT_EQ(
            CBaseServer::getInstance()->getWorldStat(SWorldStat::kAccount).walletCredits - creditsBefore,
            c.counted)
            << c.what;
    }
}

TEST_F(CUserInfoMoney, CopiesAndBotsReportNothing) {
    CUserInfo copy(player(1, 1000));
    copy.persistent = false;  // the client's copy
    CUserInfo bot(player(0, 1000));
    for (CUserInfo* user : {&copy, &bot}) {
        ASSERT_TRUE(user->buyIn(0, 1000));
        user->updateBuyInMoney(-400);
        EXPECT_EQ(user->tableMoney, 600);
        user->addMoney(5000);
        user->addLuckyPt(3);
        user->standUp(-1);
    }
    EXPECT_EQ(stored(), 300000);
    EXPECT_EQ(Exchange::getUserData().luckyPt, 0);
}

TEST_F(CUserInfoMoney, LuckPointsAreCappedAndStored) {
    CUserInfo* user = me();
    user->addLuckyPt(5);
    EXPECT_EQ(Exchange::getUserData().luckyPt, 5);
    user->addLuckyPt(CUserInfo::kMaxLuckyPt);
    EXPECT_EQ(user->getLuckyPt(), CUserInfo::kMaxLuckyPt);
    user->addLuckyPt(CUserInfo::kMaxLuckyPt);
    EXPECT_EQ(user->getLuckyPt(), CUserInfo::kMaxLuckyPt);
    EXPECT_EQ(Exchange::getUserData().luckyPt, CUserInfo::kMaxLuckyPt);

    // Changed behind the record's back (a referee's bookkeeping): the next stand-up stores it.
    user->luckyPt = 42;
    user->standUp(-1);
    EXPECT_EQ(user->savedLuckyPt, 42);
    EXPECT_EQ(Exchange::getUserData().luckyPt, 42);
}

// ---- The lucky window -----------------------------------------------------------------------------

class CUserInfoLuck : public ServerFixture {
  protected:
    bool lucky(int range, int inc, int points) {
        CGameConfig::getInstance()->luckyRange = range;
        CGameConfig::getInstance()->unluckyInc = inc;
        return CUserInfo(player(1, 0)).hasLuckyNow(points);
    }
};

TEST_F(CUserInfoLuck, WindowsWithRange100AndStep10) {
    EXPECT_FALSE(lucky(100, 10, -1));
    EXPECT_TRUE(lucky(100, 10, 0));
    EXPECT_TRUE(lucky(100, 10, 100));
    for (int a = 101; a <= 110; ++a) EXPECT_FALSE(lucky(100, 10, a)) << a << " points";
    // Every window bound lies beyond the end of its block, so every count from 111 on is lucky.
    for (int a = 111; a <= 3000; ++a) ASSERT_TRUE(lucky(100, 10, a)) << a << " points";
    EXPECT_TRUE(lucky(100, 10, CUserInfo::kMaxLuckyPt));
}

TEST_F(CUserInfoLuck, WindowsThatLeaveGaps) {
    // R = 10, U = 100: block 1 ends at 2R + 3U = 320 and is lucky up to 3R + U = 130.
    EXPECT_TRUE(lucky(10, 100, 10));
    EXPECT_FALSE(lucky(10, 100, 11));
    EXPECT_TRUE(lucky(10, 100, 130));
    EXPECT_FALSE(lucky(10, 100, 131));
    EXPECT_FALSE(lucky(10, 100, 320));
    // Block 2 (321..630) is lucky up to 5R + 3U = 350.
    EXPECT_TRUE(lucky(10, 100, 321));
    EXPECT_TRUE(lucky(10, 100, 350));
    EXPECT_FALSE(lucky(10, 100, 351));
}

TEST_F(CUserInfoLuck, MissingOrExtremeSettingsEndAndNeverOverflow) {
    // Without settings there is no window (and no endless search).
    EXPECT_FALSE(lucky(0, 0, 1));
    EXPECT_FALSE(lucky(0, 0, CUserInfo::kMaxLuckyPt));
    EXPECT_FALSE(lucky(0, 0, 0));
    EXPECT_FALSE(lucky(-5, 10, 500));
    EXPECT_FALSE(lucky(100, -5, 500));
    // Huge settings or counts: 64-bit arithmetic, a bounded search.
    EXPECT_TRUE(lucky(1, 0, CUserInfo::kMaxLuckyPt));
    EXPECT_TRUE(lucky(2000000000, 2000000000, CUserInfo::kMaxLuckyPt));
    EXPECT_FALSE(lucky(0, 1, 2));  // block 1 ends at 3, lucky up to 1
}

}  // namespace
