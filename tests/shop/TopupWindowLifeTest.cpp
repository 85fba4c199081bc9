// The hub while it is up and as it goes: the balance follows the player's chips within a frame,
// the scene beneath is not drawn while the hub covers it and is drawn again however the hub
// leaves, and the back button slides it out with a click.
#include "ClientMsgHandle.h"
#include "TopupWindowFixture.h"
#include "resources/AudioEngine.h"
#include "ui/Button.h"

namespace {

class TopupWindowLifeTest : public TopupWindowFixture {
protected:
    static int clicks() {
        int n = 0;
        for (const auto& r : eng::AudioEngine::getInstance()->getRecords())
            if (r.call == eng::AudioEngine::Call::PLAY_EFFECT && r.file == Constants::ASS_SND_CLICK) ++n;
        return n;
    }
};

}  // namespace

// The player's record as the bar shows it, then a rewarded-video claim answered by the local
// server: the new balance is on the label no later than the frame after the record arrives.
TEST_F(TopupWindowLifeTest, ARewardArrivingRewritesTheBalanceWithinAFrame) {
    enterLobby();
    TopupWindow* hub = openHub(true);
    ASSERT_NE(hub, nullptr);
    const int64_t before = playerChips();
    EXPECT_EQ(util_moneyShorten(before), balanceText(hub));
    handle()->doRequestUpdateFreeChip(5);
    ASSERT_TRUE(runUntil([&] { return playerChips() != before; }));
    frames(1);
    EXPECT_GT(playerChips(), before);
    EXPECT_EQ(util_moneyShorten(playerChips()), balanceText(hub));

    // Table money counts too, at once, without counting up.
    GlobalVar::myInfo->tableMoney += 1234567;
    frames(1);
    EXPECT_EQ(util_moneyShorten(playerChips()), balanceText(hub));
}

// The back button: the hub slides out (still there during the slide), a click plays, the scene is
// drawn again, and a second tap during the slide does nothing more.
TEST_F(TopupWindowLifeTest, TheBackButtonSlidesTheHubOutWithOneClick) {
    enterLobby();
    GlobalVar::myData.enableAudio = true;
    TopupWindow* hub = openHub(false);
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(sceneDrawingPaused());
    hub->retain();
    auto* back = dynamic_cast<eng::ui::Button*>(hub->getChildByTag(TopupWindow::kTagBack));
    ASSERT_NE(back, nullptr);
    const int before = clicks();
    tapNode(back);
    EXPECT_EQ(before + 1, clicks());
    EXPECT_FALSE(sceneDrawingPaused());
    frames(4);
    EXPECT_NE(nullptr, hub->getParent()) << "sliding";
    hub->onBtTouch(back, eng::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(before + 1, clicks()) << "the second tap is ignored";
    frames(15);
    EXPECT_EQ(nullptr, hub->getParent());
    EXPECT_EQ(nullptr, DlgMgr::getInstance()->getCurrentDlg());
    hub->release();
}

// Whichever way the hub leaves, the scene beneath is drawn again.
TEST_F(TopupWindowLifeTest, TheSceneBeneathIsDrawnAgainWhicheverWayTheHubGoes) {
    enterLobby();
    struct Way {
        const char* name;
        std::function<void(TopupWindow*)> leave;
    };
    const Way ways[] = {
        {"back key", [](TopupWindow*) { testsupport::ScreenDriver().back(); }},
        {"closed without the slide", [](TopupWindow* hub) { DlgMgr::getInstance()->closeDlg(hub, false); }},
        {"removed by its parent", [](TopupWindow* hub) { hub->getParent()->removeChild(hub, true); }},
        {"closed with the slide", [](TopupWindow* hub) { DlgMgr::getInstance()->closeDlg(hub, true); }},
        {"a dialog above it, then the hub", [](TopupWindow* hub) {
             Dlg* above = Dlg::create();
             DlgMgr::getInstance()->showDlg(above, kZOrderTopup, false, true);
             above->removeFromParent();
             hub->removeFromParent();
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        TopupWindow* hub = openHub(true);
        ASSERT_NE(hub, nullptr);
        ASSERT_TRUE(sceneDrawingPaused());
        way.leave(hub);
        frames(15);
        EXPECT_FALSE(sceneDrawingPaused());
        EXPECT_EQ(nullptr, DlgMgr::getInstance()->getCurrentDlg());
    }
}
