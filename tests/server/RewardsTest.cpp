// The economy outside the tables: free chips, top-ups and luck, store checks,
// gift codes, hard mode, statistics, the top ten and administrator messages.
#include <algorithm>

#include "ServerFixture.h"

namespace {

// Exercises the ways a player gains chips outside a game, together with the administrator messages
// and statistics around them. Each test begins on a restarted server configured with the keys
// below and a logged-in account holding 300,000 chips. The request helpers fill a record and pass
// it to the server, whose answers collect in sent, where last and count look them up. Apart from
// freeChip, these helpers empty sent before the request, so a later count covers that one request
// only. Several tests compare the live user with the stored account, because a payment has to
// reach both.
const char* const kRewardKeys = R"(gameVersion=1
rateAppReward=50000
shareReward=20000
inviteReward=30000
likeFanpageReward=40000
videoReward=5000
giftCodeBonusStep=25000
enableIAP=true
IAB_ID=vantooff_1,vantooff_3
IAB_VALUE=1500000,4600000
IAP_ID=pack_a,pack_b,pack_a
IAP_VALUE=10,20,30)";

class RewardsTest : public ServerFixture {
  protected:
    // The keys go in where the base configuration has its gameVersion line. Clearing sent
    // afterwards drops the login answers, which include a record that the reward tests count.
    void SetUp() override {
        restart(configWith({{"gameVersion=1", kRewardKeys}}).c_str());
        login("tester");
        sent.clear();
    }
    CBaseServer* core() const { return CBaseServer::getInstance(); }
    int64_t stored() const { return Exchange::getUserData().money; }

    // Does not clear sent, so a caller that counts messages must do that itself. The result is
    // that of sendRecord, and a repeated claim is best judged by the balance and by the silence.
    int freeChip(int type) {
        CommandRequestUpdateFreeChip req = CommandRequestUpdateFreeChip_init_zero;
        req.cmdId = kCmdRequestUpdateFreeChip;
        req.rewardType = type;
        return sendRecord(&req, CommandRequestUpdateFreeChip_fields);
    }
    // Expects an answer for refused codes as well: the caller reads redeemed and chips from it,
    // not a return code.
    CommandNotifyGiftCodeResult redeem(const std::string& code) {
        CommandNotifyMyGiftCode req = CommandNotifyMyGiftCode_init_zero;
        req.cmdId = kCmdNotifyMyGiftCode;
        CUserInfo::copyToStruct(code, req.code, sizeof(req.code));
        sent.clear();
        sendRecord(&req, CommandNotifyMyGiftCode_fields);
        return last<CommandNotifyGiftCodeResult>(kCmdNotifyGiftCodeResult,
                                                 CommandNotifyGiftCodeResult_fields);
    }
    // Calls the handler directly instead of going through the dispatch, so that the test sees the
    // handler's own result code. sent is cleared after encoding, just before the call, and
    // answer() then reads the reply.
    int system(int type, int number = 0, const std::string& text = "") {
        CommandNotifySytemMsg req = CommandNotifySytemMsg_init_zero;
        req.cmdId = kCmdNotifySytemMsg;
        req.msgType = type;
        req.number = number;
        CUserInfo::copyToStruct(text, req.text, sizeof(req.text));
        std::vector<uint8_t> bytes;
        // A fatal ASSERT cannot be used here because the method returns a value, so an encoding
        // failure is recorded and the call still goes on.
        EXPECT_TRUE(pbutil::encode(CommandNotifySytemMsg_fields, &req, CmdBuf::NotifySytemMsg, bytes));
        sent.clear();
        return core()->handleSystemMsg(me(), bytes.data(), bytes.size());
    }
    CommandNotifySytemMsg answer() const {
        return last<CommandNotifySytemMsg>(kCmdNotifySytemMsg, CommandNotifySytemMsg_fields);
    }
    // A zero result does not prove a payment: an unknown product also gives 0. Callers have to
    // look at the messages and the balance too.
    int checkIAB(const std::string& product, const std::string& data) {
        CommandRequestCheckIAB req = CommandRequestCheckIAB_init_zero;
        req.cmdId = kCmdRequestCheckIAB;
        CUserInfo::copyToStruct(product, req.productId, sizeof(req.productId));
        CUserInfo::copyToStruct(data, req.purchaseData, sizeof(req.purchaseData));
        sent.clear();
        return sendRecord(&req, CommandRequestCheckIAB_fields, CmdBuf::RequestCheckIAB);
    }
    int checkIAP(const std::string& product) {
        CommandRequestCheckIAP req = CommandRequestCheckIAP_init_zero;
        req.cmdId = kCmdRequestCheckIAP;
        CUserInfo::copyToStruct(product, req.productId, sizeof(req.productId));
        sent.clear();
        return sendRecord(&req, CommandRequestCheckIAP_fields);
    }
};

// ---- Free chips ------------------------------------------------------------------------------------

TEST_F(RewardsTest, OneTimeRewardsPayOnce) {
    // The member pointer names the saved flag belonging to each reward, so one loop can check the
    // live flag and the stored one for all four types.
    const struct {
        int type;
        int flag;
        int64_t amount;
        bool sOfflineData::*stored;
    } cases[] = {
        {kFreeChipRate, kRewardRated, 50000, &sOfflineData::rated},
        {kFreeChipShare, kRewardShared, 20000, &sOfflineData::shared},
        {kFreeChipInvite, kRewardInvited, 30000, &sOfflineData::invited},
        {kFreeChipLike, kRewardLiked, 40000, &sOfflineData::liked},
    };
    // Running balance across the rows, since the same account claims all four: 350,000, then
    // 370,000, 400,000 and 440,000.
    int64_t money = 300000;
    for (const auto& c : cases) {
        SCOPED_TRACE("reward type " + std::to_string(c.type));
        sent.clear();
        EXPECT_EQ(freeChip(c.type), 0);
        money += c.amount;
        EXPECT_EQ(me()->money, money);
        EXPECT_EQ(stored(), money);
        EXPECT_EQ(me()->rewardFlags[c.flag], 1);
        EXPECT_TRUE(Exchange::getUserData().*c.stored);
        // The user record must be sent once per paid claim, so that the client learns its new
        // balance.
        ASSERT_EQ(count(kCmdNotifyMyInfo), 1);

        // Claimed again: nothing paid, nothing sent.
        sent.clear();
        freeChip(c.type);
        EXPECT_EQ(me()->money, money);
        EXPECT_TRUE(sent.empty());
        EXPECT_EQ(core()->handleRequestUpdateFreeChip(me(), nullptr, 0), kErrBadCommand)
            << "nothing to decode";
    }
    // The stored version is the gameVersion of the configuration at the time of the claim; the
    // rating reward depends on it when the game is updated.
    EXPECT_EQ(Exchange::getUserData().rateVersion, 1);
}

// The process dies at any save while a one-time reward is claimed: after the next start the reward
// has been paid exactly once, whether the claim reached the disk or not.
TEST_F(RewardsTest, ACrashDuringAClaimNeverPaysTwice) {
    const struct {
        int type;
        int64_t amount;
    } rewards[] = {
        {kFreeChipRate, 50000}, {kFreeChipShare, 20000}, {kFreeChipInvite, 30000}, {kFreeChipLike, 40000}};
    const std::string config = configWith({{"gameVersion=1", kRewardKeys}});
    for (const auto& r : rewards) {
        // Tries the crash before any save, after one and after two, to reach the points between
        // separate writes of one claim. If flag and chips were saved apart, one of these would
        // show a double or a lost payment.
        for (int saves = 0; saves < 3; ++saves) {
            SCOPED_TRACE("reward type " + std::to_string(r.type) + ", crash after " + std::to_string(saves) +
                         " saves");
            // Each round needs a new account, otherwise the flag from the round before would block
            // the claim.
            startWithoutAccount(config.c_str());
            login("tester");
            ASSERT_EQ(me()->money, 300000);
            crashAfterSaves(saves);
            freeChip(r.type);
            startAfterCrash(config.c_str());
            login("tester");
            // The second claim pays only if the first was lost. For the rating reward both paths
            // must end at 350,000: 400,000 would mean paid twice, and 300,000 would mean the flag
            // was kept without the chips.
            freeChip(r.type);
            EXPECT_EQ(me()->money, 300000 + r.amount);
            EXPECT_EQ(stored(), 300000 + r.amount);
        }
    }
}

TEST_F(RewardsTest, TheRatingRewardReturnsWithANewGameVersion) {
    ASSERT_EQ(freeChip(kFreeChipRate), 0);
    // A second claim under the same version adds nothing, so the balance stays at 350,000.
    freeChip(kFreeChipRate);
    EXPECT_EQ(me()->money, 350000);
    // Replaces the first 13 characters of the key block, exactly the text gameVersion=1. The block
    // must therefore keep that key at its very beginning.
    restart(
        configWith({{"gameVersion=1", std::string(kRewardKeys).replace(0, 13, "gameVersion=2")}}).c_str());
    login();
    // The restart keeps the account and does not pay by itself; the player has to claim again.
    EXPECT_EQ(me()->money, 350000);
    ASSERT_EQ(freeChip(kFreeChipRate), 0);
    EXPECT_EQ(me()->money, 400000);
    EXPECT_EQ(Exchange::getUserData().rateVersion, 2);
}

TEST_F(RewardsTest, FiftyVideosPerLogin) {
    // One claim more than the limit: the 51st changes neither the counter nor the balance, which
    // stops at 550,000.
    for (int i = 0; i < 51; ++i) freeChip(kFreeChipVideo);
    EXPECT_EQ(me()->videoRewardCount, 50);
    EXPECT_EQ(me()->money, 300000 + 50 * 5000);
    EXPECT_EQ(stored(), me()->money);
    freeChip(99);  // unknown: nothing
    EXPECT_EQ(me()->money, 300000 + 50 * 5000);
    // A new login counts again.
    restart(configWith({{"gameVersion=1", kRewardKeys}}).c_str());
    login();
    freeChip(kFreeChipVideo);
    // The counter starts over with the login while the chips stay, so one more video brings
    // 550,000 to 555,000.
    EXPECT_EQ(me()->money, 300000 + 51 * 5000);
}

// ---- Top-ups and luck ------------------------------------------------------------------------------

TEST_F(RewardsTest, LuckPointsAfterATopUp) {
    // Wallet and table chips are added up before the rules apply. An amount equal to that total
    // still counts as large enough, as the fourth row shows with 1,500,000 on both sides. Halving
    // rounds down, so 41 becomes 20.
    const struct {
        int64_t wallet, table, amount;
        int before, after;
    } cases[] = {
        {400000, 0, 500000, 40, 10},       // 300,000 to 1,000,000: a quarter
        {300000, 100000, 300000, 40, 40},  // less than the total held: unchanged
        {200000, 0, 500000, 40, 20},       // below 300,000: set to 20
        {1500000, 0, 1500000, 41, 20},     // 1,000,000 to 2,500,000: halved
        {1000000, 500000, 1000, 41, 41},  {3000000, 0, 500000, 40, 40},  // rich: unchanged
    };
    for (const auto& c : cases) {
        me()->money = c.wallet;
        me()->tableMoney = c.table;
        me()->luckyPt = c.before;
        // Only the luck points are adjusted here. Every row sets wallet, table and luck anew, so
        // the rows do not depend on each other.
        core()->resetLuckyPt(me(), c.amount);
        EXPECT_EQ(me()->luckyPt, c.after) << "holding " << c.wallet + c.table << ", topping up " << c.amount;
    }
}

TEST_F(RewardsTest, TopUpCreditsOnceAndCountsIt) {
    me()->setGameSvrId(0);
    me()->setGameSvrId(-1);
    // The last argument tells an SMS top-up (1) from another one (0). Both raise the general
    // total, 200,000 + 50,000 = 250,000, but only the second raises the SMS total.
    core()->handleCardTopupGold(1, 200000, 0);
    core()->handleCardTopupGold(1, 50000, 1);
    core()->handleCardTopupGold(7, 999999, 0);  // nobody: dropped
    EXPECT_EQ(me()->money, 550000);
    EXPECT_EQ(stored(), 550000);
    // Two notices for three calls: the unknown user gets no message, and the 999,999 chips appear
    // in neither total.
    EXPECT_EQ(count(kCmdNotifyCardTopup), 2);
    EXPECT_EQ(core()->getCardTopupTotal(), 250000);
    EXPECT_EQ(core()->getSmsTopupTotal(), 50000);

    // The SMS check answers whether the SMS total is still below the limit (a server setting).
    const struct {
        // The comparison is strict. With 50,000 already topped up by SMS, a limit of 50,000
        // refuses and 50,001 allows; a limit of 0 refuses too.
        int64_t limit;
        bool allowed;
    } limits[] = {{0, false}, {50000, false}, {50001, true}};
    for (const auto& l : limits) {
        CGameConfig::getInstance()->smsTopupLimit = l.limit;
        sent.clear();
        EXPECT_EQ(sendHeader(kCmdRequestCheckTN), 0);
        EXPECT_EQ(last<CommandRequestCheckTN>(kCmdRequestCheckTN, CommandRequestCheckTN_fields).smsAllowed,
                  l.allowed);
    }
}

// ---- Store checks ----------------------------------------------------------------------------------

TEST_F(RewardsTest, AndroidStorePurchaseIsCreditedOncePerPurchase) {
    // Ids and values are paired by position: vantooff_3 is the second id and takes the second
    // value, 4,600,000, which gives 4,900,000.
    EXPECT_EQ(checkIAB("vantooff_3", "{\"orderId\":\"A-1\",\"purchaseToken\":\"t1\"}"), 0);
    CommandNotifyCheckIAB ok = last<CommandNotifyCheckIAB>(kCmdNotifyCheckIAB, CommandNotifyCheckIAB_fields);
    EXPECT_STREQ(ok.productId, "vantooff_3");
    EXPECT_TRUE(ok.purchased);
    EXPECT_FALSE(ok.consumed);
    EXPECT_EQ(me()->money, 4900000);
    EXPECT_EQ(stored(), 4900000);

    // The result and the error message are listed separately because an unknown or empty product
    // returns 0 and stays silent, while a repeated or empty purchase is answered with an error.
    const struct {
        const char* product;
        const char* data;
        int result;
        int error;  // 0: no error message
    } refused[] = {
        // the same purchase again
        {"vantooff_3", "{\"orderId\":\"A-1\",\"purchaseToken\":\"t1\"}", kErrAlreadyClaimed,
         kErrAlreadyClaimed},
        {"vantooff_1", "", kErrBadCommand, kErrBadCommand},  // no purchase data
        {"unknown", "{\"orderId\":\"A-2\"}", 0, 0},          // no such product: no answer
        {"", "{\"orderId\":\"A-3\"}", 0, 0},                 // unset entries match nothing
    };
    for (const auto& r : refused) {
        EXPECT_EQ(checkIAB(r.product, r.data), r.result) << r.product << " " << r.data;
        EXPECT_EQ(count(kCmdNotifyCheckIAB), 0);
        EXPECT_EQ(count(kCmdNotifyError), r.error ? 1 : 0);
        EXPECT_EQ(me()->money, 4900000);
    }
    // A new purchase of the same product pays.
    EXPECT_EQ(checkIAB("vantooff_3", "{\"orderId\":\"A-4\",\"purchaseToken\":\"t4\"}"), 0);
    // The block is on the purchase, not on the product: 4,900,000 + 4,600,000 = 9,500,000.
    EXPECT_EQ(me()->money, 9500000);
}

// The switch covers both stores. It is changed after login, so the checks must read it at each
// request.
TEST_F(RewardsTest, StoreChecksNeedStorePurchasesEnabled) {
    CGameConfig::getInstance()->enableIAP = false;
    EXPECT_EQ(checkIAB("vantooff_1", "{\"orderId\":\"B-1\"}"), kErrNotAllowed);
    EXPECT_EQ(last<CommandNotifyError>(kCmdNotifyError, CommandNotifyError_fields).code, kErrNotAllowed);
    EXPECT_EQ(checkIAP("pack_a"), kErrNotAllowed);
    // checkIAP has emptied sent, so this single error is its own and not the one from checkIAB.
    EXPECT_EQ(count(kCmdNotifyError), 1);
    EXPECT_EQ(me()->money, 300000);
}

// pack_a stands in the list twice, with 10 and 30. Both entries pay and each sends its own notice,
// hence 300,040. An empty id matches no entry.
TEST_F(RewardsTest, ProductCheckPaysEveryMatchingEntry) {
    EXPECT_EQ(checkIAP("pack_a"), 0);
    EXPECT_EQ(count(kCmdNotifyCheckIAP), 2);
    EXPECT_EQ(me()->money, 300040);
    EXPECT_EQ(checkIAP(""), 0);
    EXPECT_EQ(count(kCmdNotifyCheckIAP), 0);
}

// ---- Gift codes ------------------------------------------------------------------------------------

TEST_F(RewardsTest, GiftCodes) {
    EXPECT_FALSE(redeem("").redeemed);
    EXPECT_FALSE(redeem("1234").redeemed) << "no code exists before an administrator makes one";

    const std::string global = core()->genGlobalGiftCode();
    // Fatal on purpose: an empty code would make the stoi below throw.
    ASSERT_EQ(global.size(), 4u);
    // Together with the length this means four digits without a leading zero.
    EXPECT_GE(std::stoi(global), 1000);
    CommandNotifyGiftCodeResult first = redeem(global);
    EXPECT_TRUE(first.redeemed);
    EXPECT_EQ(first.chips, 100000);
    EXPECT_FALSE(redeem(global).redeemed) << "once per login";
    EXPECT_EQ(me()->money, 400000);
    EXPECT_EQ(stored(), 400000);

    const std::string daily = core()->genDailyGiftCode();
    ASSERT_EQ(daily.size(), 6u);
    EXPECT_TRUE(
        std::all_of(daily.begin(), daily.end(), [](char c) { return std::isdigit(c) || std::isupper(c); }));
    // New daily codes go into list 0 of the seven. Redeeming one removes it from there, whereas
    // the global code is only marked as used for this login.
    EXPECT_EQ(core()->getDailyGiftCodes(0).size(), 1u);
    EXPECT_EQ(redeem(daily).chips, 100000);
    EXPECT_TRUE(core()->getDailyGiftCodes(0).empty()) << "a daily code is used up";
    EXPECT_FALSE(redeem(daily).redeemed);
    EXPECT_EQ(me()->money, 500000);
}

TEST_F(RewardsTest, GiftCodeTextRoundTrip) {
    core()->genGlobalGiftCode();
    core()->genDailyGiftCode();
    core()->genDailyGiftCode();
    // Builds the saved form by hand: the global code, then seven daily lists, each part closed by
    // an underscore and codes within a list separated by commas. Empty lists still write their
    // underscore, which keeps the later ones in position.
    std::string text = CBaseServer::giftCodeToString(core()->getGlobalGiftCode()) + "_";
    for (int i = 0; i < 7; ++i) {
        const auto& list = core()->getDailyGiftCodes(i);
        for (size_t k = 0; k < list.size(); ++k)
            text += (k ? "," : "") + CBaseServer::giftCodeToString(list[k]);
        text += "_";
    }
    // A copy, because the next load wipes the code held by the server.
    const std::string global = core()->getGlobalGiftCode().code;
    // Unreadable text leaves no codes behind. It also empties the server, so the checks after the
    // second load can only pass on what was read from the text.
    core()->loadGiftCodeData("garbage");
    EXPECT_EQ(core()->getGlobalGiftCode().code, "");
    EXPECT_TRUE(core()->getDailyGiftCodes(0).empty());
    core()->loadGiftCodeData(text);
    EXPECT_EQ(core()->getGlobalGiftCode().code, global);
    EXPECT_EQ(core()->getGlobalGiftCode().value, 100000);
    EXPECT_EQ(core()->getDailyGiftCodes(0).size(), 2u);
}

// ---- Administrator messages ------------------------------------------------------------------------

TEST_F(RewardsTest, NobodyIsTheAdministratorByDefault) {
    EXPECT_EQ(system(kSysAddMoney, 1000000, "tester"), kErrNotAllowed);
    // Through the dispatch too: refused silently, nothing changes.
    CommandNotifySytemMsg req = CommandNotifySytemMsg_init_zero;
    req.cmdId = kCmdNotifySytemMsg;
    req.msgType = kSysAddMoney;
    req.number = 1000000;
    CUserInfo::copyToStruct("tester", req.text, sizeof(req.text));
    sendRecord(&req, CommandNotifySytemMsg_fields);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(me()->money, 300000);

    // An empty account name never matches, even a user without a name.
    restart(kTestServerConfig);
    login("");
    EXPECT_EQ(system(kSysShutdown), kErrNotAllowed);
    core()->setAdminUserName("boss");
    EXPECT_EQ(system(kSysShutdown), kErrNotAllowed);
}

TEST_F(RewardsTest, AdministratorMessages) {
    core()->setAdminUserName("tester");
    // The countdown is 600 although the message carries 5, and the answer reports the countdown,
    // not the number sent.
    EXPECT_EQ(system(kSysShutdown, 5), 0);
    EXPECT_EQ(core()->getShutdownCountdown(), 600);
    EXPECT_EQ(answer().number, 600);
    EXPECT_EQ(answer().msgType, kSysShutdown);

    EXPECT_EQ(system(kSysAddMoney, 70000, "tester"), 0);
    EXPECT_EQ(me()->money, 370000);
    EXPECT_EQ(stored(), 370000);
    EXPECT_EQ(answer().number, 0);
    system(kSysAddMoney, -500000, "tester");  // no taking away
    system(kSysAddMoney, 5000, "nobody");
    EXPECT_EQ(me()->money, 370000);

    // The report is the global entry, an underscore and the daily entries, each written as
    // code:value. Without codes the global part is an empty code worth 0 and the daily part is
    // NaN. The number field holds the value that the next code will get.
    EXPECT_EQ(system(kSysGiftCodeReport), 0);
    EXPECT_STREQ(answer().text, ":0_NaN") << "no codes yet";
    EXPECT_EQ(answer().number, 100000);
    // Number 1 makes a global code and 0 a daily one; both answer with the report.
    system(kSysNewGiftCode, 1);
    const std::string global = core()->getGlobalGiftCode().code;
    EXPECT_EQ(std::string(answer().text), global + ":100000_NaN");
    // Raises the value by giftCodeBonusStep, 100,000 + 25,000. Codes made earlier keep theirs: the
    // later report shows the global code at 100,000 beside a daily one at 125,000.
    system(kSysGiftCodeBonus, 1);
    EXPECT_EQ(core()->getGiftCodeBonus(), 125000);
    system(kSysNewGiftCode, 0);
    const std::string daily = core()->getDailyGiftCodes(0).back().code;
    EXPECT_EQ(std::string(answer().text), global + ":100000_" + daily + ":125000");
    EXPECT_EQ(answer().msgType, kSysGiftCodeReport);
    system(kSysGiftCodeBonus, 0);
    EXPECT_EQ(core()->getGiftCodeBonus(), 100000);
    EXPECT_EQ(answer().number, 100000);

    EXPECT_EQ(system(kSysNothing, 9), 0);
    EXPECT_EQ(answer().number, 0);
}

TEST_F(RewardsTest, AdministratorReloadsTheConfiguration) {
    core()->setAdminUserName("tester");
    // The file must be in place before the message, as the reload reads it from disk. The new text
    // changes both plain keys and numRoom to show which of them take effect.
    eng::FileUtils::getInstance()->writeStringToFile(
        configWith({{"gameVersion=1", "gameVersion=4\nvideoReward=777"}, {"numRoom=10", "numRoom=3"}}),
        dir.path + CGameConfig::kFileName);
    EXPECT_EQ(system(kSysReloadConfig), 0);
    EXPECT_EQ(CGameConfig::getInstance()->gameVersion, 4);
    EXPECT_EQ(CGameConfig::getInstance()->videoReward, 777);
    EXPECT_EQ(CGameConfig::getInstance()->gameSvrParams[0].numRoom, 10) << "blocks stay as first read";
}

TEST_F(RewardsTest, BotGateAndStatistics) {
    core()->setAdminUserName("tester");
    // Each message moves the gate one step and wraps from 2 to -1, so the first step to 0 starts
    // from -1.
    const int expected[] = {0, 1, 2, -1, 0};
    for (int gate : expected) {
        EXPECT_EQ(system(kSysBotGate), 0);
        EXPECT_EQ(CGameConfig::getInstance()->botGate, gate);
        ASSERT_EQ(count(kCmdNotifyCCU), 1);
        CommandNotifyCCU ccu = last<CommandNotifyCCU>(kCmdNotifyCCU, CommandNotifyCCU_fields);
        EXPECT_EQ(ccu.botGate, gate);
        EXPECT_EQ(ccu.ccu, 1);
        EXPECT_EQ(ccu.peakCcu, 1);
        EXPECT_EQ(ccu.gameSvrStats_count, 15u);
        EXPECT_EQ(ccu.top10Money[0], 300000u);
        EXPECT_EQ(count(kCmdNotifySytemMsg), 1);
    }

    // Game server ids run from 0 to 14 here; 15 and -1 below must leave the statistics untouched.
    core()->updateGameStat(2, 3, 1500);
    core()->updateGameStat(15, 1, 1);  // ignored
    core()->updateGameStat(-1, 1, 1);
    core()->addRapeQuit(2);
    core()->addRapeQuit(40);  // counted in the total only
    EXPECT_EQ(core()->getGameStat(2).gameCount, 3);
    EXPECT_EQ(core()->getGameStat(2).moneyTotal, 1500);
    EXPECT_EQ(core()->getGameCCU(2, 0), 0);
    EXPECT_EQ(core()->getGameCCU(2, 3), 0);
    EXPECT_EQ(core()->getGameCCU(99, 0), 0);
    // A new summary is needed to see the quits, and asking for it also moves the gate on. Of the
    // two quits, only the one with id 2 has a slot of its own, while count25 holds both.
    system(kSysBotGate);
    CommandNotifyCCU ccu = last<CommandNotifyCCU>(kCmdNotifyCCU, CommandNotifyCCU_fields);
    EXPECT_EQ(ccu.gameSvrQuits[2], 1);
    EXPECT_EQ(ccu.count25, 2);
}

TEST_F(RewardsTest, GameLogIsReadOldestFirst) {
    core()->setAdminUserName("tester");
    EXPECT_EQ(system(kSysGameLog), 0);
    EXPECT_STREQ(last<CommandNotifyGameLog>(kCmdNotifyGameLog, CommandNotifyGameLog_fields).entry, "NaN");
    EXPECT_EQ(count(kCmdNotifySytemMsg), 0) << "no system answer for the game log";

    std::vector<std::string> log = {"deal 1", "deal 2"};
    // The reader keeps a reference to the local log and outlives this scope, so it has to be taken
    // out again before the test returns.
    CBaseServer::setGameLogReader([&log](std::string& entry) {
        if (log.empty()) return false;
        entry = log.front();
        log.erase(log.begin());
        return true;
    });
    // Each request consumes one entry, and NaN marks the end of the log.
    const char* expected[] = {"deal 1", "deal 2", "NaN"};
    for (const char* entry : expected) {
        system(kSysGameLog);
        EXPECT_STREQ(last<CommandNotifyGameLog>(kCmdNotifyGameLog, CommandNotifyGameLog_fields).entry, entry);
    }
    CBaseServer::setGameLogReader(nullptr);
}

TEST_F(RewardsTest, HardModeCycles) {
    CommandRequestUpdateHardMode req = CommandRequestUpdateHardMode_init_zero;
    req.cmdId = kCmdRequestUpdateHardMode;
    // A request with level 0 advances the setting, which wraps from 4 to -1 before it reaches 0
    // again.
    const int expected[] = {0, 1, 2, 3, 4, -1, 0};
    for (int level : expected) {
        sent.clear();
        sendRecord(&req, CommandRequestUpdateHardMode_fields);
        EXPECT_EQ(
            last<CommandRequestUpdateHardMode>(kCmdRequestUpdateHardMode, CommandRequestUpdateHardMode_fields)
                .level,
            level);
    }
    req.level = -1;  // asks without advancing
    sent.clear();
    sendRecord(&req, CommandRequestUpdateHardMode_fields);
    // Still the last level from the loop; had the question advanced it, this would be 1.
    EXPECT_EQ(CGameConfig::getInstance()->hardModeLevel, 0);
    EXPECT_EQ(count(kCmdRequestUpdateHardMode), 1);
    sent.clear();
    sendHeader(kCmdRequestUpdateHardMode);  // does not decode: no answer
    EXPECT_TRUE(sent.empty());
}

// ---- Top ten ---------------------------------------------------------------------------------------

TEST_F(RewardsTest, TopTenKeepsTheRichestFirst) {
    // Eleven more users, 1,000 to 11,000 chips, arriving poorest first (the local player has 300,000).
    for (uint32_t i = 1; i <= 11; ++i) {
        SUserLoginData data;
        data.uid = 100 + i;
        data.userName = "u" + std::to_string(i);
        data.money = 1000 * i;
        core()->handleUserLogin(data);
    }
    // Fetched once and read again after the later update, so the pointer must keep showing the
    // live list.
    const STop10Entry* top = core()->getTop10();
    EXPECT_EQ(top[0].userName, "tester");
    for (int i = 1; i < 10; ++i) {
        // Place 1 is u11 and place 9 is u3; u2 and u1 no longer fit in.
        EXPECT_EQ(top[i].userName, "u" + std::to_string(12 - i)) << "place " << i;
        EXPECT_GE(top[i - 1].money, top[i].money);
    }
    // A listed user who lost money moves down at the next update.
    core()->getUserInfo(111)->money = 500;
    // The logout triggers the update. Only the listed entries are sorted again: u11 drops to the
    // last place with 500, and u2 with 2,000 does not come back in.
    core()->handleUserDis(111);
    EXPECT_EQ(top[9].userName, "u11");
    EXPECT_EQ(top[9].money, 500);
}

}  // namespace
