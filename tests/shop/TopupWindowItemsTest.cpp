// What each mode of the shop hub lists, and which items it builds spent: the platform's Android
// version, the player's one-time reward flags, the published version for the rating, today's gift.
#include "CGameConfig.h"
#include "FakeServer.h"
#include "TopupWindowFixture.h"

namespace {

class TopupWindowItemsTest : public TopupWindowFixture {};

std::string titleOf(eng::Node* item) {
    for (eng::Node* child : item->getChildren())
        if (auto* label = dynamic_cast<eng::Label*>(child)) return label->getString();
    return "<no label>";
}

}  // namespace

// The scratch cards always; the SMS carriers only where SMS top-up is on. The top-up button is
// hidden on a top-up hub.
TEST_F(TopupWindowItemsTest, TopUpModeListsTheCardsAndTheSmsCarriersOnlyWithSms) {
    enterLobby();
    struct Case {
        bool sms;
        std::vector<int> tags;
    };
    for (const Case& c : {Case{false, {100, 101, 102}}, Case{true, {100, 101, 102, 103, 104, 105}}}) {
        SCOPED_TRACE(c.sms);
        CGameConfig::getInstance()->batNT = c.sms;
        TopupWindow* hub = openHub(false);
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(c.tags, itemTags(hub));
        for (size_t j = 0; j < c.tags.size(); ++j)
            EXPECT_EQ(util_getText("playType" + std::to_string(j)), titleOf(itemAt(hub, j))) << j;
        ASSERT_NE(hub->getChargeBt(), nullptr);
        EXPECT_FALSE(hub->getChargeBt()->isVisible());
        EXPECT_EQ(kZOrderTopup, hub->getLocalZOrder());
        hub->removeFromParent();
    }
}

// The rating is offered only where top-up is; the top-up button shows on a free-chip hub.
TEST_F(TopupWindowItemsTest, FreeChipModeOffersTheRatingOnlyWhereTopUpIs) {
    enterLobby();
    struct Case {
        bool topUpAllowed;
        std::vector<int> tags;
    };
    for (const Case& c : {Case{false, {200, 201, 205, 204}}, Case{true, {200, 201, 202, 205, 204}}}) {
        SCOPED_TRACE(c.topUpAllowed);
        GlobalVar::myData.topUpAllowed = c.topUpAllowed;
        TopupWindow* hub = openHub(true);
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(c.tags, itemTags(hub));
        ASSERT_NE(hub->getChargeBt(), nullptr);
        EXPECT_TRUE(hub->getChargeBt()->isVisible());
        EXPECT_EQ(kZOrderDialog, hub->getLocalZOrder());
        // Switching the same hub to top-up empties the list and hides the button.
        hub->switchMode(false);
        EXPECT_EQ(100, itemTags(hub).front());
        EXPECT_FALSE(hub->getChargeBt()->isVisible());
        hub->removeFromParent();
    }
}

// A claimed invitation or share is built spent (faint, labels a step above, tag 300) only above
// Android 13; below, nothing is ever spent. The amounts are the configured rewards.
TEST_F(TopupWindowItemsTest, ClaimedRewardsAreBuiltSpentOnlyAboveAndroid13) {
    enterLobby();
    GlobalVar::myInfo->rewardFlags[kRewardInvited] = 1;
    for (int os : {13, 14}) {
        SCOPED_TRACE(os);
        setOsVersion(os);
        TopupWindow* hub = openHub(true);
        ASSERT_NE(hub, nullptr);
        eng::Node* invite = itemAt(hub, 0);
        eng::Node* share = itemAt(hub, 1);
        ASSERT_NE(invite, nullptr);
        ASSERT_NE(share, nullptr);
        EXPECT_EQ(201, share->getTag());
        EXPECT_EQ(255, share->getOpacity());
        EXPECT_EQ("+" + util_moneyShorten(CGameConfig::getInstance()->shareReward),
                  amountOf(share)->getString());
        EXPECT_EQ("+" + util_moneyShorten(CGameConfig::getInstance()->inviteReward),
                  amountOf(invite)->getString());
        if (os > 13) {
            EXPECT_EQ(TopupWindow::kTagSpent, invite->getTag());
            EXPECT_EQ(TopupWindow::kSpentOpacity, invite->getOpacity());
            EXPECT_EQ(TopupWindow::kSpentOpacity, amountOf(invite)->getOpacity());
            EXPECT_EQ(TopupWindow::kSpentLabelOpacity,
                      invite->getChildByTag(TopupWindow::kTagItemTitle)->getOpacity());
        } else {
            EXPECT_EQ(200, invite->getTag());
            EXPECT_EQ(255, invite->getOpacity());
        }
        hub->removeFromParent();
    }
}

// The rating counts as claimed only while the configured version is not behind the
// application's; the rate item shows no amount either way.
TEST_F(TopupWindowItemsTest, TheRateItemIsSpentByTheFlagOnlyWhileTheConfiguredVersionIsNotBehind) {
    enterLobby();
    setOsVersion(14);
    GlobalVar::myData.topUpAllowed = true;
    struct Case {
        int configured;
        int application;
        bool rated;
        bool spent;
    };
    const Case cases[] = {
        {5, 5, true, true},   {6, 5, true, true},   {4, 5, true, false},
        {5, 5, false, false}, {4, 5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.configured) + " vs " + std::to_string(c.application) +
                     (c.rated ? " rated" : ""));
        CGameConfig::getInstance()->gameVersion = c.configured;
        GlobalVar::gameVersion = c.application;
        GlobalVar::myInfo->rewardFlags[kRewardRated] = c.rated ? 1 : 0;
        TopupWindow* hub = openHub(true);
        ASSERT_NE(hub, nullptr);
        eng::Node* rate = itemAt(hub, 2);
        ASSERT_NE(rate, nullptr);
        EXPECT_EQ(c.spent ? TopupWindow::kTagSpent : TopupWindow::kTagRate, rate->getTag());
        ASSERT_NE(amountOf(rate), nullptr);
        EXPECT_FALSE(amountOf(rate)->isVisible());
        hub->removeFromParent();
    }
}

// Without a player record: no name, a balance of 0, and the invitation, share and rating spent.
TEST_F(TopupWindowItemsTest, WithoutAPlayerRecordTheOneTimeItemsAreSpentAndTheBalanceIsZero) {
    enterLobby();
    setOsVersion(14);
    GlobalVar::myData.topUpAllowed = true;
    CUserInfo* me = GlobalVar::myInfo;
    GlobalVar::myInfo = nullptr;
    TopupWindow* hub = openHub(true);
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(util_moneyShorten(0), balanceText(hub));
    const std::vector<int> tags = itemTags(hub);
    EXPECT_EQ((std::vector<int>{300, 300, 300, 205, 204}), tags);
    frames(2);
    EXPECT_EQ(util_moneyShorten(0), balanceText(hub)) << "never refreshed without a record";
    GlobalVar::myInfo = me;
    hub->removeFromParent();
}

// Today's gift shows as "+" and its amount until claimed; the video item never has an amount.
TEST_F(TopupWindowItemsTest, TheDailyGiftShowsTodaysAmountAndTheVideoNone) {
    enterLobby();
    const int64_t gift = FakeServer::getInstance()->getDailyGiftReward();
    ASSERT_GT(gift, 0);
    TopupWindow* hub = openHub(true);
    ASSERT_NE(hub, nullptr);
    eng::Node* daily = itemTagged(hub, TopupWindow::kTagDailyGift);
    eng::Node* video = itemTagged(hub, TopupWindow::kTagVideo);
    ASSERT_NE(daily, nullptr);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ("+" + util_moneyShorten(gift), amountOf(daily)->getString());
    EXPECT_EQ(eng::Vec2(0.5f, 0.0f), amountOf(daily)->getAnchorPoint()) << "centred on the item";
    EXPECT_EQ("", amountOf(video)->getString());
    EXPECT_EQ(util_getText("strFreeChip5"),
              daily->getChildByTag(TopupWindow::kTagItemTitle)
                  ? dynamic_cast<eng::Label*>(daily->getChildByTag(TopupWindow::kTagItemTitle))->getString()
                  : "");
    hub->removeFromParent();
}
