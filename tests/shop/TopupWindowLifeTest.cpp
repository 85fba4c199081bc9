// The hub while it is up and as it goes: the balance follows the player's chips within a frame,
// the scene beneath is not drawn while the hub covers it and is drawn again however the hub
// leaves, and the back button slides it out with a click.
#include "ClientMsgHandle.h"
#include "TopupWindowFixture.h"
#include "nodes/Sprite.h"
#include "resources/AudioEngine.h"
#include "scene/GLView.h"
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
        {"a dialog above it, then the hub",
         [](TopupWindow* hub) {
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

// On a screen wider than the background picture, the picture still covers it: the sides swallow
// touches rather than pass them to the lobby beneath.
TEST_F(TopupWindowLifeTest, OnAWideScreenTheBackgroundStillCoversEverything) {
    enterLobby();
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    view->setFrameSize(2340, 1080);
    view->setDesignResolutionSize(1920, 1440, eng::ResolutionPolicy::FIXED_HEIGHT);
    const eng::Size screen = util_getScreenSize();
    ASSERT_GT(screen.width, 2560);
    TopupWindow* hub = openHub(true);
    ASSERT_NE(hub, nullptr);
    eng::Node* background = nullptr;
    for (eng::Node* child : hub->getChildren())
        if (dynamic_cast<eng::Sprite*>(child) && child->getLocalZOrder() == 0) background = child;
    ASSERT_NE(background, nullptr);
    const eng::Rect box = background->getBoundingBox();
    EXPECT_LE(box.getMinX(), 0.5f);
    EXPECT_GE(box.getMaxX(), screen.width - 0.5f);
    EXPECT_LE(box.getMinY(), 0.5f);
    EXPECT_GE(box.getMaxY(), screen.height - 0.5f);
}
