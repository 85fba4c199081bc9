// The glowing top-up button: only a release on it opens the top-up; its glow shows for 3 s,
// then pulses on a 9 s cycle and turns once every 1.5 s for as long as the button lives. The
// shop registers it, so the lobby's bar and the hub show this button.
#include <cmath>

#include "ChargeBt.h"
#include "LobbyBottomUI.h"
#include "LobbyStandIns.h"
#include "TopupWindowFixture.h"
#include "nodes/Sprite.h"

namespace {

class ChargeBtTest : public TopupWindowFixture {
  protected:
    void SetUp() override {
        TopupWindowFixture::SetUp();
        ShopHooks::get().showTopup = [this] { ++topups; };
    }
    // A button of its own in the middle of the lobby, above everything.
    ChargeBt* placeButton() {
        ChargeBt* button = ChargeBt::create();
        if (!button) return nullptr;
        button->setPosition(1280, 720);
        GlobalVar::curScene->addChild(button, 5000);
        return button;
    }
    static float turn(eng::Node* glow) {
        const float r = std::fmod(glow->getRotation(), 360.0f);
        return r < 0 ? r + 360.0f : r;
    }
    int topups = 0;
};

}  // namespace

TEST_F(ChargeBtTest, OnlyAReleaseOnTheButtonOpensTheTopUp) {
    enterLobby();
    ChargeBt* button = placeButton();
    ASSERT_NE(button, nullptr);
    const eng::Vec2 centre = button->convertToWorldSpace(
        eng::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
    eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();

    // Pressed, slid off and released beside it: cancelled, nothing opens.
    events->injectTouchBegan(0, centre);
    events->injectTouchMoved(0, centre + eng::Vec2(300, 0));
    events->injectTouchEnded(0, centre + eng::Vec2(300, 0));
    EXPECT_EQ(0, topups);

    events->injectTap(centre, 0);
    EXPECT_EQ(1, topups);
    // Only the end of a touch counts.
    for (auto type : {eng::ui::Widget::TouchEventType::BEGAN, eng::ui::Widget::TouchEventType::MOVED,
                      eng::ui::Widget::TouchEventType::CANCELED})
        button->onBtTouch(button, type);
    EXPECT_EQ(1, topups);
}

TEST_F(ChargeBtTest, TheGlowShowsThreeSecondsThenPulsesEveryNineAndNeverStopsTurning) {
    enterLobby();
    ChargeBt* button = placeButton();
    ASSERT_NE(button, nullptr);
    auto* glow = dynamic_cast<eng::Sprite*>(button->getChildByTag(ChargeBt::kTagGlow));
    ASSERT_NE(glow, nullptr);
    const eng::Size size = button->getContentSize();
    EXPECT_EQ(eng::Vec2(size.width / 2, size.height / 2), glow->getPosition());
    EXPECT_EQ(eng::Vec2(0.5f, 0.5f), glow->getAnchorPoint());

    // Opacity at moments of the cycle (frames of 0.025 s from the start).
    struct Moment {
        float seconds;
        int low;
        int high;
    };
    const Moment moments[] = {
        {0.5f, 255, 255}, {2.9f, 255, 255},  {3.5f, 100, 160},  {4.2f, 0, 0},      {8.9f, 0, 0},
        {9.5f, 100, 160}, {10.2f, 255, 255}, {11.9f, 255, 255}, {12.5f, 100, 160}, {13.2f, 0, 0},
        {17.9f, 0, 0},    {18.5f, 100, 160}, {19.5f, 255, 255},
    };
    float now = 0.0f;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.seconds);
        const int n = static_cast<int>(std::lround((m.seconds - now) / kDt));
        frames(n);
        now += n * kDt;
        EXPECT_GE(glow->getOpacity(), m.low);
        EXPECT_LE(glow->getOpacity(), m.high);
    }
    // Turning: a quarter turn in 0.375 s, at any time of its life.
    for (int round = 0; round < 3; ++round) {
        const float start = turn(glow);
        frames(15);  // 0.375 s
        const float moved = std::fmod(turn(glow) - start + 360.0f, 360.0f);
        EXPECT_NEAR(90.0f, moved, 1.0f);
        frames(400);
    }
}

// With the shop registered, the lobby's bar carries this button (under the name the plain
// stand-in had) and so does a free-chip hub.
TEST_F(ChargeBtTest, TheShopsButtonIsTheOneTheLobbyAndTheHubShow) {
    enterLobby();
    testsupport::ScreenDriver driver;
    EXPECT_NE(nullptr, dynamic_cast<ChargeBt*>(driver.find(LobbyStandIns::kNameCharge)));
    ASSERT_TRUE(driver.tap(LobbyStandIns::kNameCharge));
    EXPECT_EQ(1, topups);
    TopupWindow* hub = openHub(true);
    ASSERT_NE(hub, nullptr);
    EXPECT_NE(nullptr, dynamic_cast<ChargeBt*>(hub->getChargeBt()));
    const eng::Size screen = util_getScreenSize();
    EXPECT_EQ(eng::Vec2(screen.width - 20, screen.height - 20), hub->getChargeBt()->getPosition());
    EXPECT_EQ(eng::Vec2(1.0f, 1.0f), hub->getChargeBt()->getAnchorPoint());
    tapNode(hub->getChargeBt());
    EXPECT_EQ(2, topups);
}
