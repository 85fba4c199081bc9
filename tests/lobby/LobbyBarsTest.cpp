// The lobby's two bars with the real local server in the process: what the bottom bar holds
// and where, the player's avatar, the settings and top-up buttons, and the top bar's button
// for a guest and for a player logged in through the social network.
#include <string>
#include <vector>

#include "Constants.h"
#include "Dlg.h"
#include "LobbyBottomUI.h"
#include "LobbyFixture.h"
#include "LobbyStandIns.h"
#include "LobbyTopUI.h"
#include "MsgBox.h"
#include "ScreenDriver.h"
#include "ShopHooks.h"
#include "SocialPlugin.h"
#include "UtilNode.h"
#include "nodes/Scale9Sprite.h"
#include "nodes/Sprite.h"
#include "resources/AudioEngine.h"
#include "resources/TextureCache.h"
#include "ui/Button.h"
#include "ui/TextBMFont.h"

namespace {

class LobbyBarsTest : public LobbyFixture {
  protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        GlobalVar::myData.acceptTerm = true;
        GlobalVar::myData.enableAudio = true;
    }
    void TearDown() override {
        ShopHooks::clear();
        GlobalVar::avaTex = nullptr;
        LobbyFixture::TearDown();
    }
    LobbyScene* lobby() { return current<LobbyScene>(); }
    static std::string text(eng::Node* inner, int tag) {
        auto* label = dynamic_cast<eng::ui::TextBMFont*>(inner->getChildByTag(tag));
        return label ? label->getString() : "<no label>";
    }
    static int clicks() {
        int n = 0;
        for (const auto& r : eng::AudioEngine::getInstance()->getRecords())
            if (r.call == eng::AudioEngine::Call::PLAY_EFFECT && r.file == Constants::ASS_SND_CLICK) ++n;
        return n;
    }
};

}  // namespace

// The bar the lobby builds: its parts by tag, the player's texts, and the two buttons placed
// from the right edge: top-up 40 units in, settings 30 units to its left.
TEST_F(LobbyBarsTest, TheBottomBarShowsThePlayerAndTwoButtonsFromTheRightEdge) {
    reachLobby();
    ASSERT_NE(lobby(), nullptr);
    LobbyBottomUI* bar = lobby()->getBottomBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(LobbyScene::kTagBottomBar, bar->getTag());
    EXPECT_EQ(eng::Vec2::ZERO, bar->getPosition());
    eng::Node* inner = bar->getChildByTag(LobbyBottomUI::kTagInner);
    ASSERT_EQ(bar->getInner(), inner);
    EXPECT_EQ(GlobalVar::myData.lobbyBottomToken, bar->getToken());
    EXPECT_EQ(util_moneyShorten(GlobalVar::myInfo->money), text(inner, LobbyBottomUI::kTagMoney));
    EXPECT_EQ(lobby()->getShownName(), text(inner, LobbyBottomUI::kTagName));
    EXPECT_FALSE(text(inner, LobbyBottomUI::kTagName).empty());

    eng::Node* frame = inner->getChildByTag(LobbyBottomUI::kTagAvatarFrame);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(eng::Vec2(40, 40), frame->getPosition());

    const float w = util_getScreenSize().width;
    eng::Node* charge = inner->getChildByTag(LobbyBottomUI::kTagCharge);
    eng::Node* setting = inner->getChildByTag(LobbyBottomUI::kTagSetting);
    ASSERT_NE(charge, nullptr);
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(eng::Vec2(1, 0), charge->getAnchorPoint());
    EXPECT_EQ(eng::Vec2(w - 40, 40), charge->getPosition());
    EXPECT_EQ(eng::Vec2(w - 40 - charge->getContentSize().width - 30, 40), setting->getPosition());
    EXPECT_EQ(nullptr, inner->getChildByTag(LobbyBottomUI::kTagFriend)) << "no friends button";
    EXPECT_EQ(nullptr, inner->getChildByTag(LobbyBottomUI::kTagMail)) << "no mail button";

    // A later bar draws its own token.
    LobbyBottomUI* second = LobbyBottomUI::create();
    EXPECT_EQ(second->getToken(), GlobalVar::myData.lobbyBottomToken);
}

TEST_F(LobbyBarsTest, TheAvatarFrameHoldsOnlyTheNewestPicture) {
    reachLobby();
    LobbyBottomUI* bar = lobby()->getBottomBar();
    ASSERT_NE(bar, nullptr);
    eng::Node* frame = bar->getInner()->getChildByTag(LobbyBottomUI::kTagAvatarFrame);
    ASSERT_NE(frame, nullptr);

    // Without the player's own picture only the texts change.
    bar->updateInfo("1,2K", "first");
    EXPECT_EQ(nullptr, frame->getChildByTag(LobbyBottomUI::kTagAvatar));
    EXPECT_EQ("1,2K", text(bar->getInner(), LobbyBottomUI::kTagMoney));

    eng::TextureCache* textures = eng::Director::getInstance()->getTextureCache();
    const std::string avatars = std::string(VANTO_ASSETS_DIR) + "/avt/";
    GlobalVar::avaTex = textures->addImage(avatars + "avt_01.png");
    ASSERT_NE(GlobalVar::avaTex, nullptr);
    bar->updateInfo("1,2K", "first");
    GlobalVar::avaTex = textures->addImage(avatars + "avt_02.png");
    ASSERT_NE(GlobalVar::avaTex, nullptr);
    bar->updateInfo("3K", "second");
    int pictures = 0;
    for (eng::Node* child : frame->getChildren())
        if (child->getTag() == LobbyBottomUI::kTagAvatar) ++pictures;
    EXPECT_EQ(1, pictures);
    auto* avatar = dynamic_cast<eng::Sprite*>(frame->getChildByTag(LobbyBottomUI::kTagAvatar));
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(GlobalVar::avaTex, avatar->getTexture()) << "the newer picture";
    EXPECT_FLOAT_EQ(frame->getContentSize().height, avatar->getContentSize().height * avatar->getScaleY())
        << "as tall as the frame";
    EXPECT_EQ("second", text(bar->getInner(), LobbyBottomUI::kTagName));
}

// Settings opens a modal dialog at z 100 (the plain one until the shop registers its own),
// which its close button and the back key both close; top-up asks the shop.
TEST_F(LobbyBarsTest, TheButtonsOpenSettingsAndTheTopUp) {
    int topups = 0;
    ShopHooks::get().showTopup = [&] { ++topups; };
    reachLobby();
    testsupport::ScreenDriver driver;
    const int before = clicks();
    ASSERT_TRUE(driver.tap(LobbyBottomUI::kNameSetting));
    Dlg* dialog = DlgMgr::getInstance()->getCurrentDlg();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(LobbyBottomUI::kZOrderSetting, dialog->getLocalZOrder());
    EXPECT_NE(nullptr, dialog->getChildByTag(kTagDimmingBackground)) << "modal";
    EXPECT_EQ(before + 1, clicks());
    EXPECT_EQ(0, topups);
    ASSERT_TRUE(driver.tap(LobbyStandIns::kNameSettingClose));
    EXPECT_EQ(nullptr, DlgMgr::getInstance()->getCurrentDlg());

    ASSERT_TRUE(driver.tap(LobbyBottomUI::kNameSetting));
    ASSERT_NE(nullptr, DlgMgr::getInstance()->getCurrentDlg());
    driver.back();
    EXPECT_EQ(nullptr, DlgMgr::getInstance()->getCurrentDlg()) << "the back key closes it";

    ASSERT_TRUE(driver.tap(LobbyStandIns::kNameCharge));
    EXPECT_EQ(1, topups);
    EXPECT_EQ(nullptr, DlgMgr::getInstance()->getCurrentDlg());
}

// The shop's own pieces, once registered, take the stand-ins' places.
TEST_F(LobbyBarsTest, TheShopsButtonAndSettingsDialogReplaceTheStandIns) {
    Dlg* shopSettings = nullptr;
    ShopHooks::get().createChargeBt = [] {
        eng::Node* node = eng::Node::create();
        node->setName("shopCharge");
        node->setContentSize(eng::Size(200, 100));
        return node;
    };
    ShopHooks::get().createSettingGUI = [&] { return shopSettings = Dlg::create(); };
    reachLobby();
    LobbyBottomUI* bar = lobby()->getBottomBar();
    ASSERT_NE(bar, nullptr);
    eng::Node* charge = bar->getInner()->getChildByTag(LobbyBottomUI::kTagCharge);
    ASSERT_NE(charge, nullptr);
    EXPECT_EQ("shopCharge", charge->getName());
    const float w = util_getScreenSize().width;
    EXPECT_EQ(eng::Vec2(w - 40 - 200 - 30, 40),
              bar->getInner()->getChildByTag(LobbyBottomUI::kTagSetting)->getPosition());
    bar->onSetting();
    EXPECT_EQ(shopSettings, DlgMgr::getInstance()->getCurrentDlg());
}

TEST_F(LobbyBarsTest, TheTopBarOffersTheSocialLoginToAGuestOnly) {
    reachLobby();
    LobbyTopUI* top = lobby()->getTopBar();
    ASSERT_NE(top, nullptr);
    eng::ui::Button* button = top->getButton();
    ASSERT_NE(button, nullptr);
    const eng::Size screen = util_getScreenSize();
    EXPECT_EQ(eng::Vec2(0, screen.height - top->getContentSize().height), top->getPosition());
    EXPECT_EQ(eng::Size(screen.width, button->getContentSize().height + 20), top->getContentSize());
    EXPECT_EQ(eng::Vec2(screen.width - 20, 0), button->getPosition());

    struct Case {
        bool social;
        const char* picture;
        bool visible;
    } cases[] = {{false, "bt_fb_relogin.png", true}, {true, "bt_like_fanpage.png", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.social);
        top->setState(c.social);
        EXPECT_EQ(c.social, top->getState());
        EXPECT_EQ(c.picture, button->getRendererNormal()->getSpriteFrameName());
        EXPECT_EQ(c.visible, button->isVisible());
    }
}

// A social network that logs the guest in.
void socialLoginWorks() {
    platform::SocialPlugin::getInstance()->setAccount("100042", "Lan Anh", "token");
    platform::SocialPlugin::getInstance()->script(platform::SocialPlugin::Kind::LOGIN, "", 0, "");
}

// A guest's tap starts the social login and, once it is ready, closes the connection, which
// brings the login scene back.
TEST_F(LobbyBarsTest, AGuestsTapOnTheTopBarStartsTheSocialLoginAndReturnsToLogin) {
    reachLobby();
    socialLoginWorks();
    ASSERT_FALSE(GlobalVar::requestLoginFB);
    testsupport::ScreenDriver driver;
    ASSERT_TRUE(driver.tap(LobbyTopUI::kNameButton));
    EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey("hasLoginFB", false)) << "an explicit login";
    ASSERT_TRUE(runUntil([] { return current<LoginScene>() != nullptr; }));
    EXPECT_EQ(nullptr, current<LobbyScene>());
}

// When the social network cannot log the guest in, the lobby says so and he stays in it (the tap
// used to take him off the server and back into the lobby without a word).
TEST_F(LobbyBarsTest, AFailedSocialLoginFromTheTopBarIsToldAndTheGuestStays) {
    reachLobby();
    platform::SocialPlugin::getInstance()->script(platform::SocialPlugin::Kind::LOGIN, "",
                                                  platform::SocialPlugin::kNotAvailable, "not available");
    testsupport::ScreenDriver driver;
    ASSERT_TRUE(driver.tap(LobbyTopUI::kNameButton));
    frames(10);
    EXPECT_NE(nullptr, current<LobbyScene>()) << "the guest stays in the lobby";
    auto* box = dynamic_cast<MsgBox*>(DlgMgr::getInstance()->getCurrentDlg());
    ASSERT_NE(box, nullptr) << "the failure is told";
    EXPECT_EQ(util_getText("facebookerr"), box->getText());
    EXPECT_FALSE(eng::UserDefault::getInstance()->getBoolForKey("hasLoginFB", true)) << "nothing remembered";
}

// A player who came in through the social network has no button to tap.
TEST_F(LobbyBarsTest, ASocialPlayersLobbyHidesTheTopButton) {
    reachLobby();
    GlobalVar::requestLoginFB = true;
    eng::Director::getInstance()->replaceScene(LobbyScene::scene());
    frames(2);
    ASSERT_NE(lobby(), nullptr);
    LobbyTopUI* top = lobby()->getTopBar();
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->getState());
    testsupport::ScreenDriver driver;
    EXPECT_FALSE(driver.tap(LobbyTopUI::kNameButton)) << "hidden, so it cannot be touched";
    EXPECT_NE(nullptr, current<LobbyScene>());
}

// The friends handler (no button of the bar reaches it): a guest is offered the social login,
// and accepting it returns to the login scene with the login remembered.
TEST_F(LobbyBarsTest, AGuestAskingForFriendsIsOfferedTheSocialLogin) {
    reachLobby();
    socialLoginWorks();
    LobbyBottomUI* bar = lobby()->getBottomBar();
    ASSERT_NE(bar, nullptr);
    bar->onFriend();
    auto* box = dynamic_cast<MsgBox*>(DlgMgr::getInstance()->getCurrentDlg());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(util_getText("needfb"), box->getText());
    EXPECT_FALSE(box->hasTwoButtons());
    box->onAnswer(true);
    EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey("hasLoginFB", false));
    ASSERT_TRUE(runUntil([] { return current<LoginScene>() != nullptr; }));

    // Someone who came in through the social network is not asked.
    reachLobby();
    GlobalVar::myInfo->loginType = "f";
    current<LobbyScene>()->getBottomBar()->onFriend();
    EXPECT_EQ(nullptr, DlgMgr::getInstance()->getCurrentDlg());
}
