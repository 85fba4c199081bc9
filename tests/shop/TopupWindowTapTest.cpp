// Taps on the hub's items: a spent item ignores taps, the one-time rewards are spent on the first
// tap above Android 13 only, the daily gift is claimed once, the video item is never spent, and
// the tasks whose dialogs are missing or unavailable say so instead of failing.
#include "FakeServer.h"
#include "MsgBox.h"
#include "TopupWindowFixture.h"

namespace {

class TopupWindowTapTest : public TopupWindowFixture {
  protected:
    // Each run of the invitation leaves one trace: the message box it answers with, or (while the
    // reward operations are not built) its log line.
    static int invitationRuns() {
        int n = static_cast<int>(boxTexts().size());
        for (const std::string& line : eng::LogCapture::lines())
            if (line.find("inviting friends") != std::string::npos) ++n;
        return n;
    }
};

}  // namespace

// Above Android 13 the first tap spends the invitation and runs it, and a second tap is ignored;
// at 13 and below every tap runs it again.
TEST_F(TopupWindowTapTest, ASecondTapOnASpentItemIsIgnoredOnlyAboveAndroid13) {
    enterLobby();
    struct Case {
        int os;
        int runs;
    };
    for (const Case& c : {Case{14, 1}, Case{13, 2}, Case{0, 2}}) {
        SCOPED_TRACE(c.os);
        setOsVersion(c.os);
        eng::LogCapture::clear();
        TopupWindow* hub = openHub(true);
        ASSERT_NE(hub, nullptr);
        eng::Node* invite = itemTagged(hub, TopupWindow::kTagInvite);
        ASSERT_NE(invite, nullptr);
        tapNode(invite);
        EXPECT_EQ(1, invitationRuns());
        EXPECT_EQ(c.os > 13 ? TopupWindow::kTagSpent : TopupWindow::kTagInvite, invite->getTag());
        // The second tap, as the item's callback makes it (the first answer's box may cover it).
        TopupWindow::processTag(TopupWindow::kTagInvite, invite);
        EXPECT_EQ(c.runs, invitationRuns());
        for (Dlg* dlg : DlgMgr::getInstance()->getDlgsList())
            if (dlg != hub) dlg->removeFromParent();
        hub->removeFromParent();
    }
}

// A drag across the list is a scroll, not a tap: nothing runs.
TEST_F(TopupWindowTapTest, ADragAcrossTheListRunsNoItem) {
    enterLobby();
    TopupWindow* hub = openHub(true);
    ASSERT_NE(hub, nullptr);
    eng::Node* invite = itemTagged(hub, TopupWindow::kTagInvite);
    ASSERT_NE(invite, nullptr);
    eng::LogCapture::clear();
    const eng::Vec2 from = invite->convertToWorldSpace(eng::Vec2(invite->getContentSize().width / 2, 200));
    eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
    events->injectTouchBegan(0, from);
    events->injectTouchMoved(0, from + eng::Vec2(-150, 0));
    events->injectTouchEnded(0, from + eng::Vec2(-300, 0));
    EXPECT_EQ(0, invitationRuns());
    EXPECT_EQ(TopupWindow::kTagInvite, invite->getTag());
}

// The daily gift is claimed by its tap (the chips arrive, the balance follows within a frame);
// a rebuilt hub then shows it spent and without an amount above Android 13, and without an
// amount (but tappable, claiming nothing) at 13 and below.
TEST_F(TopupWindowTapTest, TheDailyGiftIsClaimedOnceAndARebuiltHubShowsItWithoutAmount) {
    enterLobby();
    for (int os : {14, 13}) {
        SCOPED_TRACE(os);
        setOsVersion(os);
        TopupWindow* hub = openHub(true);
        ASSERT_NE(hub, nullptr);
        eng::Node* daily = itemTagged(hub, TopupWindow::kTagDailyGift);
        ASSERT_NE(daily, nullptr);
        const int64_t gift = FakeServer::getInstance()->getDailyGiftReward();
        const int64_t before = playerChips();
        tapNode(daily);
        if (os == 14) {
            ASSERT_GT(gift, 0);
            EXPECT_EQ(before + gift, playerChips()) << "claimed";
            EXPECT_FALSE(GlobalVar::hasDailyGift) << "the hub took the grant to show it";
            EXPECT_EQ(TopupWindow::kTagSpent, daily->getTag());
            frames(1);
            EXPECT_EQ(util_moneyShorten(before + gift), balanceText(hub));
        } else {
            EXPECT_EQ(0, gift) << "claimed in the first round";
            EXPECT_EQ(before, playerChips()) << "a second claim pays nothing";
            EXPECT_EQ(TopupWindow::kTagDailyGift, daily->getTag());
        }
        for (Dlg* dlg : DlgMgr::getInstance()->getDlgsList())
            if (dlg != hub) dlg->removeFromParent();
        hub->switchMode(true);
        eng::Node* rebuilt = itemAt(hub, 2);
        ASSERT_NE(rebuilt, nullptr);
        EXPECT_EQ(os > 13 ? TopupWindow::kTagSpent : TopupWindow::kTagDailyGift, rebuilt->getTag());
        EXPECT_EQ("", amountOf(rebuilt)->getString());
        hub->removeFromParent();
    }
}

// The video item stays as it is however often it is tapped.
TEST_F(TopupWindowTapTest, TheVideoItemIsNeverSpent) {
    enterLobby();
    setOsVersion(14);
    TopupWindow* hub = openHub(true);
    ASSERT_NE(hub, nullptr);
    eng::Node* video = itemTagged(hub, TopupWindow::kTagVideo);
    ASSERT_NE(video, nullptr);
    for (int i = 0; i < 3; ++i) {
        TopupWindow::processTag(TopupWindow::kTagVideo, video);
        EXPECT_EQ(TopupWindow::kTagVideo, video->getTag());
        EXPECT_EQ(255, video->getOpacity());
    }
}

// The store without store purchases answers with "errorInApp" above the top-up windows; the
// tasks whose windows cannot be built log it and leave the hub as it was; unknown tags do nothing.
TEST_F(TopupWindowTapTest, TasksWithoutTheirDialogsAnswerOrLogAndChangeNothing) {
    enterLobby();
    setText("errorInApp", "no store here");
    TopupWindow* hub = openHub(false);
    ASSERT_NE(hub, nullptr);
    PlatformCall::canUseIAP = false;
    TopupWindow::doTaskByTag(TopupWindow::kTagStore);
    ASSERT_EQ(std::vector<std::string>{"no store here"}, boxTexts());
    Dlg* box = DlgMgr::getInstance()->getCurrentDlg();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(kZOrderTopup, box->getLocalZOrder());
    box->removeFromParent();

    // Each card, SMS and gift-code task opens its window above the hub: the card and SMS windows
    // at z 999, the gift code at z 100; the other tags open nothing and leave the hub on top.
    struct Case {
        int tag;
        int z;
    };
    const Case cases[] = {{100, kZOrderTopup},
                          {101, kZOrderTopup},
                          {102, kZOrderTopup},
                          {103, kZOrderTopup},
                          {104, kZOrderTopup},
                          {105, kZOrderTopup},
                          {203, kZOrderDialog},
                          {0, 0},
                          {99, 0},
                          {206, 0},
                          {300, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        TopupWindow::doTaskByTag(c.tag);
        Dlg* top = DlgMgr::getInstance()->getCurrentDlg();
        ASSERT_NE(top, nullptr);
        if (c.z == 0) {
            EXPECT_EQ(hub, top) << "this tag opens nothing";
            continue;
        }
        ASSERT_NE(hub, top) << "the task's window did not open";
        EXPECT_EQ(c.z, top->getLocalZOrder());
        EXPECT_NE(nullptr, top->getChildByTag(kTagDimmingBackground)) << "modal";
        top->removeFromParent();
    }
    EXPECT_EQ(hub, DlgMgr::getInstance()->getCurrentDlg());
}
