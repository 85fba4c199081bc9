// The rewarded-video road: the offer, starting a video on the platform, and its result claimed
// from the local server through the Android layer's native entry.
#include "CBaseServer.h"
#include "CGameConfig.h"
#include "CUserInfo.h"
#include "NativeEntryPoints.h"
#include "TopupGateFixture.h"
#include "nodes/Label.h"

namespace {

using platform::JavaBridge;

// Plays the Android side of the rewarded video by hand. The tests script what the bridge answers,
// call the game's video functions, and count the calls the bridge recorded. A video's end is
// reported by calling the native entry directly, as the Java layer would, and a finished one makes
// the local server pay. The reward therefore arrives some frames later, so those tests run the
// game until the balance moves.
class TopupGateVideoTest : public TopupGateFixture {
  protected:
    void SetUp() override {
        TopupGateFixture::SetUp();
        PlatformCall::installNativeEntryPoints();
    }
    static JavaBridge* bridge() { return JavaBridge::getInstance(); }
    static void videoReady(bool ready) {
        bridge()->setResult(JavaBridge::kUtilsClass, "hasRewardedVideo", "()Z", eng::Value(ready));
    }
    static void internet(bool on) {
        bridge()->setResult(JavaBridge::kUtilsClass, "hasInternet", "()Z", eng::Value(on));
    }
    // Counts the start requests recorded since the test began, so a later check includes earlier
    // ones.
    static size_t videosShown() { return bridge()->callsOf("showRewardedVideo").size(); }
};

TEST_F(TopupGateVideoTest, AFinishedVideoClaimsTheRewardAndTheBalanceFollows) {
    ASSERT_NE(GlobalVar::myInfo, nullptr);
    const int64_t before = GlobalVar::myInfo->money;
    const int64_t reward = CGameConfig::getInstance()->videoReward;
    // With a reward of zero the balance would not move and the wait below could only time out, so
    // this fails first with a clearer cause.
    ASSERT_GT(reward, 0);
    Java_utils_Utils_didCompleteAdMustReward(0);
    // Stops at the first change of the balance, whatever its size; the exact amount is checked
    // afterwards. The player's info is read again on every pass and may be null meanwhile.
    ASSERT_TRUE(runUntil([&] { return GlobalVar::myInfo && GlobalVar::myInfo->money != before; }, 2.0f));
    EXPECT_EQ(GlobalVar::myInfo->money, before + reward) << "the server paid \"videoReward\"";
    EXPECT_TRUE(eng::LogCapture::contains("ad bonus 0"));
    EXPECT_EQ(newDialogs(), 0u) << "the client shows nothing of its own";
}

TEST_F(TopupGateVideoTest, ASkippedVideoSaysSoAndClaimsNothing) {
    const int64_t before = GlobalVar::myInfo->money;
    // The argument carries the outcome: -1 is a skipped video, while the tests that pass 0 and 1
    // expect the reward.
    Java_utils_Utils_didCompleteAdMustReward(-1);
    frames(10);
    ASSERT_NE(topBox(), nullptr);
    EXPECT_EQ(topBox()->getText(), util_getText("videoSkip"));
    EXPECT_FALSE(topBox()->hasTwoButtons());
    EXPECT_EQ(GlobalVar::myInfo->money, before);
}

TEST_F(TopupGateVideoTest, TheOfferStartsAVideoOnlyWhenAccepted) {
    videoReady(true);
    util_showVideoAdWithConfirm();
    ASSERT_NE(topBox(), nullptr);
    // A video is ready here, so the zero count below comes from the refusal and not from a lack of
    // videos.
    topBox()->onAnswer(false);
    frames(1);
    EXPECT_EQ(videosShown(), 0u) << "close does nothing";

    util_showVideoAdWithConfirm();
    topBox()->onAnswer(true);
    EXPECT_EQ(videosShown(), 1u);
    EXPECT_TRUE(spinnerShown()) << "the spinner covers the time the platform takes";
    // The division is cut to whole frames, so four more are added to get surely past the end. No
    // result is reported in this test, which means time alone takes the spinner away.
    frames(static_cast<int>(TopupGate::kVideoSpinnerSeconds / kDt) + 4);
    EXPECT_FALSE(spinnerShown());
}

TEST_F(TopupGateVideoTest, WithoutAVideoOrWithoutInternetThePlayerIsTold) {
    videoReady(false);
    EXPECT_FALSE(util_doViewVideoReward());
    ASSERT_NE(topBox(), nullptr);
    EXPECT_EQ(topBox()->getText(),
              util_getConfig("videoNotAvailable", eng::Value("video no available")).asString());
    EXPECT_FALSE(topBox()->hasTwoButtons());
    EXPECT_EQ(videosShown(), 0u);
    topBox()->onAnswer(true);
    frames(1);

    videoReady(true);
    // A video is ready again, so only the connection can stop it now.
    internet(false);
    EXPECT_FALSE(util_doViewVideoReward());
    ASSERT_NE(topBox(), nullptr);
    EXPECT_EQ(topBox()->getText(),
              util_getConfig("errInternetRestart", eng::Value("no Internet")).asString());
    EXPECT_TRUE(topBox()->hasTwoButtons());
    EXPECT_EQ(videosShown(), 0u);
    topBox()->onAnswer(false);
    EXPECT_TRUE(bridge()->callsOf("restartGame").empty()) << "close does nothing";
    // The first box has been answered, so the question must be raised again before it can be
    // accepted.
    util_doViewVideoReward();
    topBox()->onAnswer(true);
    EXPECT_EQ(bridge()->callsOf("restartGame").size(), 1u) << "accept restarts the application";
}

TEST_F(TopupGateVideoTest, TheHubsVideoItemRunsTheWholeRoadToItsBalance) {
    videoReady(true);
    // The ad network reports a video watched through when it is shown.
    bridge()->setHandler(JavaBridge::kUtilsClass, "showRewardedVideo", "()V", [](const eng::ValueVector&) {
        // The result comes while the platform call is still running, so the game must cope with a
        // reward reported before the start of the video has returned.
        Java_utils_Utils_didCompleteAdMustReward(1);
        return eng::Value();
    });
    util_showFreeChip();
    frames(2);
    auto* hub = dynamic_cast<TopupWindow*>(DlgMgr::getInstance()->getCurrentDlg());
    ASSERT_NE(hub, nullptr);
    auto* balance = dynamic_cast<eng::Label*>(hub->getChildByTag(TopupWindow::kTagBalance));
    ASSERT_NE(balance, nullptr);
    // The hub shows the player's money together with the money at the table, so both go into the
    // expected sum.
    const int64_t before = GlobalVar::myInfo->money + GlobalVar::myInfo->tableMoney;
    EXPECT_EQ(balance->getString(), util_moneyShorten(before));
    eng::Node* video = tagged(hub, TopupWindow::kTagVideo);
    ASSERT_NE(video, nullptr);
    TopupWindow::processTag(TopupWindow::kTagVideo, video);
    EXPECT_EQ(videosShown(), 1u);
    const int64_t after = before + CGameConfig::getInstance()->videoReward;
    // The label found before the video is read again, so the open hub has to update it in place.
    EXPECT_TRUE(runUntil([&] { return balance->getString() == util_moneyShorten(after); }, 2.0f))
        << "the hub's balance shows the reward: " << balance->getString();
}

TEST_F(TopupGateVideoTest, AMissingAndroidLayerOffersNoVideo) {
    // Every Java method is now missing, the video query included, yet the internet text is
    // expected: the connection decides first.
    bridge()->setAllMissing();
    EXPECT_FALSE(util_doViewVideoReward());
    ASSERT_NE(topBox(), nullptr);
    EXPECT_EQ(topBox()->getText(), util_getConfig("errInternetRestart", eng::Value("no Internet")).asString())
        << "no Android method: no internet as far as the game can tell";
}

}  // namespace
