// The front end: the offline login from the stored account, the social login
// that waits for the platform, the clock, the daily gift, the scratch-card
// result and the name table.
#include <limits>

#include "ServerFixture.h"
#include "SocialAccount.h"

namespace {

// Drives the front end with encoded login requests and direct calls, then compares the live user
// record, the messages collected in sent and the account in the settings store. A login either
// finishes at once, is refused, or waits until a later tick finds the platform's name. Tests that
// restart or crash the server log in again afterwards, because the stored account is what carries
// over between runs. DailyGiftTest adds a day of the year that the test sets by hand, so streaks
// and year ends need no real clock.
class FakeServerTest : public ServerFixture {
  protected:
    // The platform hooks are set through static functions and would outlive the test. One left
    // behind would give the next test a social account, and
    // SocialLoginWithoutASocialAccountIsRefused depends on there being none.
    void TearDown() override {
        SocialAccount::setIdHook(nullptr);
        SocialAccount::setNameHook(nullptr);
        ServerFixture::TearDown();
    }
    eng::UserDefault* store() const { return eng::UserDefault::getInstance(); }
    // The balance as stored, read apart from me()->money, so a test can see a credit that reached
    // only one of the two.
    int64_t stored() const { return Exchange::getUserData().money; }
    // Sends no user name or id. The account has to come from the platform hooks or from what the
    // store remembers.
    void socialLogin() {
        CommandRequestLogin req = CommandRequestLogin_init_zero;
        req.cmdId = kCmdRequestLogin;
        req.isSocial = true;
        sendRecord(&req, CommandRequestLogin_fields);
    }
    // The hooks hold copies of the strings, so they stay valid after this call returns. An empty
    // name means the platform does not know it yet.
    void platformReports(const std::string& id, const std::string& name) {
        SocialAccount::setIdHook([id] { return id; });
        SocialAccount::setNameHook([name] { return name; });
    }
    // Gives sent.size() when the message is absent, which places it after every real one. A
    // missing login result therefore fails the "login result first" check.
    size_t indexOf(int32_t cmdId) const {
        for (size_t i = 0; i < sent.size(); ++i)
            if (sent[i].cmdId == cmdId) return i;
        return sent.size();
    }
};

TEST_F(FakeServerTest, FirstLoginCreatesTheAccountAndTheNextRunLoadsIt) {
    login("tester");
    ASSERT_NE(me(), nullptr);
    EXPECT_TRUE(FakeServer::getInstance()->isLoggedIn());
    EXPECT_LT(indexOf(kCmdNotifyLoginResult), indexOf(kCmdNotifyMyInfo)) << "login result first";
    EXPECT_EQ(me()->money, 300000);
    EXPECT_EQ(me()->userName, "tester");
    EXPECT_EQ(me()->loginType, "u");
    EXPECT_NE(me()->displayName.find(' '), std::string::npos) << "a drawn first and last name";
    // rfind with position 0 can match only at the start, so this tests for the prefix "avt_".
    EXPECT_EQ(me()->avatar.rfind("avt_", 0), 0u);
    EXPECT_TRUE(store()->getBoolForKey("hasData"));
    EXPECT_EQ(store()->getStringForKey("uName"), "tester");
    EXPECT_EQ(store()->getStringForKey("displayName"), me()->displayName);
    EXPECT_EQ(store()->getStringForKey("avt"), me()->avatar);
    sOfflineData data = Exchange::getUserData();
    EXPECT_EQ(data.money, 300000);
    EXPECT_EQ(data.giftDay, -1) << "a new account has never claimed the daily gift";
    // The name is drawn at random, so it is kept here to compare with what the next run loads.
    const std::string displayName = me()->displayName;
    // Nothing saves explicitly after this credit. The 304500 seen after the restart shows that
    // addMoney stores the 4500 itself.
    me()->addMoney(4500);
    Exchange::saveFreeChipInfo(1, kFreeChipShare);

    // A new run over the same settings store: the account is loaded, not made again.
    restart(kTestServerConfig);
    login("someone else");
    ASSERT_NE(me(), nullptr);
    EXPECT_EQ(me()->money, 304500);
    EXPECT_EQ(me()->userName, "tester") << "the stored user name";
    EXPECT_EQ(me()->displayName, displayName);
    EXPECT_EQ(me()->rewardFlags[kRewardShared], 1);
    EXPECT_EQ(CBaseServer::getInstance()->getMetric().loginCount, 1) << "counted as a stored account";
}

// A record written with money below 0 (by an older build or by hand) reads as 0, and the
// next credit counts from 0 instead of vanishing into the debt.
TEST_F(FakeServerTest, StoredMoneyBelowZeroReadsAsZero) {
    // A normal login first makes a complete account, so the money is the one thing wrong with the
    // record written below.
    login("tester");
    sOfflineData record = Exchange::getUserData();
    record.money = -5000;
    Exchange::saveUserData(record);

    restart(kTestServerConfig);
    login();
    ASSERT_NE(me(), nullptr);
    EXPECT_EQ(me()->money, 0);
    // The client must be told 0 as well, not the stored -5000.
    EXPECT_EQ(last<CommandNotifyMyInfo>(kCmdNotifyMyInfo, CommandNotifyMyInfo_fields).userInfo.money, 0);
    me()->addMoney(1000);
    EXPECT_EQ(me()->money, 1000);
    // Had the debt been kept, the credit would have given -5000 + 1000 = -4000.
    EXPECT_EQ(stored(), 1000);
}

// A crash while the first login makes the account leaves the whole account on the disk or none of it.
TEST_F(FakeServerTest, ACrashWhileTheAccountIsMadeLeavesAllOfItOrNothing) {
    for (int saves = 0; saves < 3; ++saves) {
        SCOPED_TRACE("crash after " + std::to_string(saves) + " saves");
        // Each pass begins with no account. Otherwise the login would load the one left by the
        // pass before and never reach the saves under test.
        startWithoutAccount();
        crashAfterSaves(saves);
        login("tester");
        startAfterCrash();
        // The flag is the reference for the two checks below: the record and the user name must
        // both be there if it is set and both be missing if it is not.
        const bool made = store()->getBoolForKey(Exchange::kKeyHasData);
        EXPECT_EQ(made, store()->hasKey(Exchange::kKeyUserData)) << "half an account on the disk";
        EXPECT_EQ(made, store()->hasKey(Exchange::kKeyUserName));
        // Loads the account if it reached the disk and makes it anew if it did not. Both ways must
        // end at 300000, with nothing set aside as damaged.
        login("tester");
        EXPECT_EQ(me()->money, 300000);
        EXPECT_FALSE(store()->hasKey(Exchange::kKeyUserDataBad));
    }
}

TEST_F(FakeServerTest, BytesThatAreNoLoginAreDropped) {
    const uint8_t garbage[] = {0xFF, 0x01, 0x02};
    // Dropped input still returns 0, so the result does not show that it was ignored. The login
    // state, sent and the store are checked for that.
    EXPECT_EQ(FakeServer::getInstance()->handleUserMsg(1, garbage, sizeof(garbage)), 0);
    EXPECT_EQ(sendHeader(kCmdRequestMyInfo), 0);  // decodes as a command, not as a login
    EXPECT_FALSE(FakeServer::getInstance()->isLoggedIn());
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(store()->getBoolForKey("hasData"));
    // A proper login still works after the dropped bytes, and its result is the only one sent.
    login();
    EXPECT_TRUE(FakeServer::getInstance()->isLoggedIn());
    EXPECT_EQ(count(kCmdNotifyLoginResult), 1);
}

// A command of another id whose body happens to read as a login request must not log in.
TEST_F(FakeServerTest, OnlyTheLoginCommandLogsIn) {
    for (int32_t cmdId : {int32_t{kCmdRequestMyInfo}, int32_t{kCmdRequestJoinGameServer},
                          int32_t{kCmdNotifyLoginResult}, 0}) {
        CommandRequestLogin req = CommandRequestLogin_init_zero;
        req.cmdId = cmdId;
        // The body is a complete login request with a user name, so the command id is the only
        // reason left to ignore it.
        CUserInfo::copyToStruct("tester", req.userName, sizeof(req.userName));
        EXPECT_EQ(sendRecord(&req, CommandRequestLogin_fields), 0) << "command " << cmdId;
        EXPECT_FALSE(FakeServer::getInstance()->isLoggedIn()) << "command " << cmdId << " logged in";
    }
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(store()->getBoolForKey("hasData")) << "no account made";
    login();
    EXPECT_TRUE(FakeServer::getInstance()->isLoggedIn());
    ASSERT_NE(me(), nullptr);
}

TEST_F(FakeServerTest, TheFirstCommandBringsTheServerUp) {
    FakeServer::destroyInstance();
    CBaseServer::resetInstance();
    // Fetching the base server does not set it up: it has no game servers until the login below
    // brings them.
    ASSERT_EQ(CBaseServer::getInstance()->getNumGameServer(), 0);
    login();  // before any tick
    EXPECT_EQ(CBaseServer::getInstance()->getNumGameServer(), 1);
    ASSERT_NE(gameServer(0), nullptr);
    EXPECT_TRUE(gameServer(0)->isInitialised());
    EXPECT_EQ(count(kCmdNotifyLoginResult), 1);
    EXPECT_EQ(joinGameServer(0), 0);
}

TEST_F(FakeServerTest, CloseLogsOutAndTheNextCommandLogsInAgain) {
    login();
    // Joining first gives close() more to undo: the user must leave the game server's count as
    // well as lose its record.
    ASSERT_EQ(joinGameServer(0), 0);
    FakeServer::getInstance()->close();
    EXPECT_FALSE(FakeServer::getInstance()->isLoggedIn());
    EXPECT_EQ(me(), nullptr);
    EXPECT_EQ(gameServer()->getUserCount(), 0);
    // Cleared so that the one login result counted below belongs to the second login.
    sent.clear();
    login();
    EXPECT_EQ(count(kCmdNotifyLoginResult), 1);
    // The new login does not put the user back into game server 0; -1 means in none.
    EXPECT_EQ(me()->gameSvrId, -1);
}

TEST_F(FakeServerTest, SocialLoginUsesTheAccountIdAsUserName) {
    platformReports("100042", "Lan Anh");
    // The id and the name are both known, so the login finishes inside this call without a tick.
    socialLogin();
    ASSERT_NE(me(), nullptr);
    EXPECT_EQ(me()->userName, "100042");
    EXPECT_EQ(me()->displayName, "Lan Anh");
    EXPECT_EQ(me()->loginType, "f");
    // Both values are stored, which lets a later login go through while the platform reports
    // nothing, as the next test shows.
    EXPECT_EQ(store()->getStringForKey("fbUid"), "100042");
    EXPECT_EQ(store()->getStringForKey("fbName"), "Lan Anh");
    UserInfo info = last<CommandNotifyMyInfo>(kCmdNotifyMyInfo, CommandNotifyMyInfo_fields).userInfo;
    EXPECT_EQ(info.isSocial, 1u);
}

TEST_F(FakeServerTest, SocialLoginRecallsWhatThePlatformReportedBefore) {
    store()->setStringForKey("fbUid", "777");
    store()->setStringForKey("fbName", "Minh");
    socialLogin();  // the platform reports nothing yet
    ASSERT_NE(me(), nullptr);
    EXPECT_EQ(me()->userName, "777");
    EXPECT_EQ(me()->displayName, "Minh");
}

TEST_F(FakeServerTest, SocialLoginWaitsForThePlatform) {
    platformReports("100042", "");  // the account is known, its name not yet
    socialLogin();
    // While the name is awaited the front end counts as logged in, yet there is no user record, so
    // other commands are still answered with kErrNotLoggedIn.
    EXPECT_TRUE(FakeServer::getInstance()->isLoggedIn());
    EXPECT_TRUE(FakeServer::getInstance()->isWaitingForSocialName());
    EXPECT_EQ(me(), nullptr);
    EXPECT_EQ(sendHeader(kCmdRequestMyInfo), kErrNotLoggedIn) << "no record yet";
    tick(3);
    EXPECT_EQ(me(), nullptr);

    platformReports("100042", "Lan Anh");
    // The waiting login is taken up by the tick. The new name alone changes nothing until then.
    tick(1);
    ASSERT_NE(me(), nullptr);
    EXPECT_FALSE(FakeServer::getInstance()->isWaitingForSocialName());
    // The same account as on the immediate path.
    EXPECT_EQ(me()->userName, "100042");
    EXPECT_EQ(me()->displayName, "Lan Anh");
    EXPECT_EQ(store()->getStringForKey("fbUid"), "100042");
    // One result for the whole login, the wait included.
    EXPECT_EQ(count(kCmdNotifyLoginResult), 1);
}

// Neither the platform nor the store knows a social account: the login is refused with the
// social-network error, and the client's guest login that follows logs in.
TEST_F(FakeServerTest, SocialLoginWithoutASocialAccountIsRefused) {
    // With no id from either source there is nothing to wait for, so the refusal comes at once,
    // unlike the case where just the name is missing.
    socialLogin();
    EXPECT_FALSE(FakeServer::getInstance()->isLoggedIn());
    EXPECT_FALSE(FakeServer::getInstance()->isWaitingForSocialName());
    EXPECT_EQ(me(), nullptr);
    ASSERT_EQ(count(kCmdNotifyLoginResult), 1);
    CommandNotifyLoginResult result =
        last<CommandNotifyLoginResult>(kCmdNotifyLoginResult, CommandNotifyLoginResult_fields);
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.has_failCode);
    EXPECT_EQ(result.failCode, kLoginFailSocial);
    EXPECT_FALSE(store()->getBoolForKey("hasData")) << "no account made";
    // Ticks would complete a login that was still waiting, so these show that the refused one left
    // nothing pending.
    tick(2);
    EXPECT_EQ(me(), nullptr);

    sent.clear();
    login("guest");
    ASSERT_NE(me(), nullptr);
    EXPECT_EQ(me()->userName, "guest");
    EXPECT_EQ(me()->loginType, "u");
    EXPECT_TRUE(
        last<CommandNotifyLoginResult>(kCmdNotifyLoginResult, CommandNotifyLoginResult_fields).success);
}

// ---- Daily gift ------------------------------------------------------------------------------------

class DailyGiftTest : public FakeServerTest {
  protected:
    // The day source reads today at each call, so a test moves the calendar by assigning it. The
    // gift hook records the streak day of each gift and checks that the daily base is 10000.
    void SetUp() override {
        FakeServerTest::SetUp();
        FakeServer::getInstance()->setDayOfYearSource([this] { return today; });
        GameMsgHandle::getInstance()->setDailyGiftHook([this](int day, int64_t perDay) {
            told.push_back(day);
            EXPECT_EQ(perDay, 10000);
        });
    }
    // Returns the amount paid, which is 0 when the day's gift has already been taken.
    int64_t claimOn(int day) {
        today = day;
        return FakeServer::getInstance()->checkDailyGift();
    }
    int today = 100;
    std::vector<int> told;
};

TEST_F(DailyGiftTest, NothingBeforeLogin) {
    EXPECT_EQ(FakeServer::getInstance()->checkDailyGift(), 0);
    EXPECT_TRUE(told.empty());
}

TEST_F(DailyGiftTest, ConsecutiveDaysGrowAndAGapRestarts) {
    login();
    // The gift is 10000 times the square of the streak day: day 3 pays 9 x 10000 = 90000 and day 5
    // pays 250000. After the fifth day the streak starts over, so 105 pays 10000 although no day
    // was missed. Day 107 is skipped, so 108 starts over as well.
    const struct {
        int day;
        int64_t paid;
    } claims[] = {
        {100, 10000},  {100, 0},     {101, 40000}, {102, 90000}, {103, 160000},
        {104, 250000}, {105, 10000}, {106, 40000}, {108, 10000},  // a day missed
    };
    int64_t money = 300000;
    for (const auto& c : claims) {
        today = c.day;
        // Asked before the claim and expected to match it, so looking at the offer must not use it
        // up.
        EXPECT_EQ(FakeServer::getInstance()->getDailyGiftReward(), c.paid) << "offered on day " << c.day;
        sent.clear();
        EXPECT_EQ(claimOn(c.day), c.paid) << "claimed on day " << c.day;
        money += c.paid;
        EXPECT_EQ(me()->money, money);
        EXPECT_EQ(stored(), money) << "the credit is stored with the claim";
        EXPECT_EQ(count(kCmdNotifyMyInfo), c.paid ? 1 : 0);
    }
    // Nine claims but eight entries, because the second claim on day 100 pays nothing and is not
    // announced.
    EXPECT_EQ(told, (std::vector<int>{1, 2, 3, 4, 5, 1, 2, 1}));
    EXPECT_EQ(Exchange::getUserData().giftDay, 1);
    EXPECT_EQ(Exchange::getUserData().giftDayOfYear, 108);
}

TEST_F(DailyGiftTest, AGiftAtTheLargestAmountStopsThere) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    login();
    // Assigning the field does not store it, so the record is set to the same amount below. Both
    // balances must start 3000 short of the limit.
    me()->money = kMax - 3000;
    sOfflineData record = Exchange::getUserData();
    record.money = kMax - 3000;
    Exchange::saveUserData(record);
    // The full gift is reported although just 3000 of it fits. Adding all 10000 would pass the
    // limit by 7000 and overflow.
    EXPECT_EQ(claimOn(100), 10000);
    EXPECT_EQ(me()->money, kMax);
    EXPECT_EQ(stored(), kMax);
    EXPECT_EQ(last<CommandNotifyMyInfo>(kCmdNotifyMyInfo, CommandNotifyMyInfo_fields).userInfo.money, kMax);
}

// The process dies at any save while the gift is claimed: after the next start the gift of the day
// has been paid exactly once.
TEST_F(DailyGiftTest, ACrashDuringTheClaimNeverPaysTwice) {
    for (int saves = 0; saves < 3; ++saves) {
        SCOPED_TRACE("crash after " + std::to_string(saves) + " saves");
        startWithoutAccount();
        login();
        crashAfterSaves(saves);
        // The day is set on both sides of the crash, so both claims fall on day 100 and the second
        // counts as a repeat if the first was saved.
        FakeServer::getInstance()->setDayOfYearSource([this] { return today; });
        claimOn(100);
        startAfterCrash();
        FakeServer::getInstance()->setDayOfYearSource([this] { return today; });
        login();
        // Pays only if the first claim did not reach the disk. A total of 320000 would mean the
        // gift was paid twice, and 300000 that it was marked as claimed but never paid.
        claimOn(100);
        EXPECT_EQ(me()->money, 310000);
        EXPECT_EQ(stored(), 310000);
        EXPECT_EQ(Exchange::getUserData().giftDayOfYear, 100);
    }
}

// Day 0 is a real day, 1 January, so a stored day of 0 cannot also mean "never claimed". A giftDay
// of -1 says that.
TEST_F(DailyGiftTest, TheYearTurnsOver) {
    login();
    // The very first claim of a new account on 1 January pays.
    EXPECT_EQ(claimOn(0), 10000);
    EXPECT_EQ(claimOn(0), 0);
    EXPECT_EQ(claimOn(1), 40000);
    // 31 December, then 1 January: the day of the year went back, so the streak restarts.
    EXPECT_EQ(claimOn(364), 10000);
    // The claim on day 364 was streak day 1, so counting across the new year would have paid 40000
    // here.
    EXPECT_EQ(claimOn(0), 10000);
}

// ---- Scratch-card result -----------------------------------------------------------------------------

TEST_F(FakeServerTest, CardResultsUpTo100000AreFailureCodes) {
    login();
    std::vector<CommandNotifyCardTopup> failures;
    // Failures come through this hook, while a success is sent as a normal message. That is why
    // sent stays empty for the failures and this list stays at five after the success.
    GameMsgHandle::getInstance()->setCardTopupHook(
        [&](const CommandNotifyCardTopup& result) { failures.push_back(result); });
    sent.clear();
    // 100000 is the largest value still taken as a failure code. Zero and negative values are
    // failures too, even one beyond 32 bits, and none of them may touch the balance.
    for (int64_t value : {int64_t{3}, int64_t{100000}, int64_t{0}, int64_t{-5}, int64_t{-9000000000LL}}) {
        FakeServer::getInstance()->onCardResult(value);
    }
    ASSERT_EQ(failures.size(), 5u);
    for (const CommandNotifyCardTopup& f : failures) {
        EXPECT_FALSE(f.success);
        EXPECT_EQ(f.amount, 0u);
        EXPECT_TRUE(f.has_failCode);
    }
    EXPECT_EQ(failures[1].failCode, 100000);
    EXPECT_EQ(failures[3].failCode, -5);
    EXPECT_EQ(me()->money, 300000);
    EXPECT_TRUE(sent.empty());

    // Above 100,000: credited once, and told to the client once.
    FakeServer::getInstance()->onCardResult(100001);
    EXPECT_EQ(failures.size(), 5u);
    // The value itself is the amount credited: 300000 + 100001 = 400001.
    EXPECT_EQ(me()->money, 400001);
    EXPECT_EQ(stored(), 400001);
    ASSERT_EQ(count(kCmdNotifyCardTopup), 1);
    CommandNotifyCardTopup ok =
        last<CommandNotifyCardTopup>(kCmdNotifyCardTopup, CommandNotifyCardTopup_fields);
    EXPECT_TRUE(ok.success);
    EXPECT_EQ(ok.amount, 100001u);
    EXPECT_FALSE(ok.has_failCode);
}

// ---- Names -----------------------------------------------------------------------------------------

TEST_F(FakeServerTest, NamesComeFromThePackagedTable) {
    // The draw is random, so it is repeated to reach many rows of the table.
    for (int i = 0; i < 50; ++i) {
        // The format is "first last,avatar". Exactly one comma and one space are expected, so a
        // table entry with a space inside a name would fail here.
        std::vector<std::string> parts = CGameConfig::strSplit(Exchange::getRandomNameAndAvatar(), ',');
        ASSERT_EQ(parts.size(), 2u);
        std::vector<std::string> names = CGameConfig::strSplit(parts[0], ' ');
        ASSERT_EQ(names.size(), 2u) << parts[0];
        EXPECT_FALSE(names[0].empty());
        EXPECT_FALSE(names[1].empty());
        EXPECT_EQ(parts[1].rfind("avt_", 0), 0u) << parts[1];
    }
}

TEST_F(FakeServerTest, WithoutANameTableNamesAreEmpty) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    const std::string savedRoot = files->getDefaultResourceRootPath();
    files->setDefaultResourceRootPath(dir.path);
    files->setSearchPaths({dir.path});  // the configuration, no names
    // Both servers are made anew after the paths change, so that nothing read from the packaged
    // files is still in use.
    FakeServer::destroyInstance();
    CBaseServer::resetInstance();
    // Two empty names around their space, then the comma and an empty avatar. The account made
    // below gets an empty display name, not that lone space.
    EXPECT_EQ(FakeServer::getInstance()->getRandomNameAndAvt(false), " ,");
    login();
    // Put back before the ASSERT below, which leaves the test at once when it fails and would
    // otherwise leave later tests with the wrong resource root.
    files->setDefaultResourceRootPath(savedRoot);
    ASSERT_NE(me(), nullptr);
    EXPECT_EQ(me()->displayName, "");
    EXPECT_EQ(me()->avatar, "");
}

}  // namespace
