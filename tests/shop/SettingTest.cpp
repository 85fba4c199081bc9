// The settings dialog over the lobby, with the real local server: what it shows for a guest and
// for a social player, the three switches' write-through, the click and the vibration sample,
// invitations ignored while switched off, the social button's two roads back to the login scene,
// the language change that rebuilds the lobby, and the touches that close it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CUserInfo.h"
#include "DlgMgr.h"
#include "LobbyBottomUI.h"
#include "MsgBox.h"
#include "Room.pb.h"
#include "SettingGUI.h"
#include "ShopSettingsFixture.h"
#include "SocialPlugin.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/LoadingIcon.h"
#include "ui/SwitchBt.h"

namespace {

class SettingTest : public ShopSettingsFixture {
  protected:
    SettingGUI* openSettings() {
        testsupport::ScreenDriver driver;
        if (!driver.tap(LobbyBottomUI::kNameSetting)) return nullptr;
        return dynamic_cast<SettingGUI*>(DlgMgr::getInstance()->getCurrentDlg());
    }
    static SwitchBt* switchOf(const char* name) {
        testsupport::ScreenDriver driver;
        eng::Node* track = driver.find(name);
        return track ? dynamic_cast<SwitchBt*>(track->getParent()) : nullptr;
    }
    static std::string labelText(const char* name) {
        testsupport::ScreenDriver driver;
        auto* label = dynamic_cast<eng::Label*>(driver.find(name));
        return label ? label->getString() : "<no label>";
    }
    // A play invitation to a hold'em room, as the server forwards it.
    void deliverInvitation() {
        CommandRequestInvitePlay invite = CommandRequestInvitePlay_init_zero;
        invite.cmdId = kCmdRequestInvitePlay;
        invite.gameSvrId = 3;
        invite.roomId = 2;
        invite.chair = 1;
        std::snprintf(invite.inviter.userName, sizeof invite.inviter.userName, "%s", "bot7");
        deliver(invite, CommandRequestInvitePlay_fields);
    }
    static bool invitationShown() {
        for (Dlg* dlg : DlgMgr::getInstance()->getDlgsList())
            if (dlg->getName() == CLIENT::GameMsgHandle::kInviteDlgName) return true;
        return false;
    }
};

}  // namespace

// The shop's dialog is what the lobby's settings button opens: modal at z 100, scaled 0.9, its
// switches taken from the flags, the version with the account under it, and for a guest the
// social login with its note.
TEST_F(SettingTest, TheLobbysButtonOpensTheDialogBuiltFromTheFlags) {
    platform::JavaBridge::getInstance()->setResult(platform::JavaBridge::kUtilsClass, "getAppVer",
                                                   "()Ljava/lang/String;", eng::Value("2.4"));
    lobbyWithSettingsOn();
    GlobalVar::myData.enableVibration = false;
    SettingGUI* dialog = openSettings();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(SettingGUI::kZOrder, dialog->getLocalZOrder());
    EXPECT_NE(nullptr, dialog->getChildByTag(kTagDimmingBackground)) << "modal";
    EXPECT_FLOAT_EQ(Constants::CONST_SCALE_DLG, dialog->getScale());
    const eng::Size picture = util_getSprite(Constants::ASS_BG_MSGBOX)->getContentSize();
    EXPECT_FLOAT_EQ(std::max(picture.height, SettingGUI::kMinHeight), dialog->getContentSize().height)
        << "our picture, stretched to the rows' height when it is shorter";
    EXPECT_LT(dialog->getContentSize().width, picture.width)
        << "as wide as its rows, not as the message boxes' wide picture";

    ASSERT_NE(switchOf(SettingGUI::kNameAudio), nullptr);
    EXPECT_TRUE(switchOf(SettingGUI::kNameAudio)->getValue());
    EXPECT_FALSE(switchOf(SettingGUI::kNameVibration)->getValue());
    EXPECT_TRUE(switchOf(SettingGUI::kNameInvite)->getValue());
    EXPECT_FLOAT_EQ(SettingGUI::kSwitchGap, switchOf(SettingGUI::kNameInvite)->captionGap);

    ASSERT_NE(GlobalVar::myInfo, nullptr);
    EXPECT_EQ("u", GlobalVar::myInfo->loginType);
    EXPECT_EQ("android v2.4\nu" + GlobalVar::myInfo->userName, labelText(SettingGUI::kNameVersion));
    testsupport::ScreenDriver driver;
    auto* social = dynamic_cast<eng::ui::Button*>(driver.find(SettingGUI::kNameSocial));
    ASSERT_NE(social, nullptr);
    EXPECT_EQ("", social->getTitleText()) << "the guest's picture carries its own words";
    EXPECT_EQ(util_getText("fbBenefit"), labelText(SettingGUI::kNameSocialNote));
}

// Each switch sets its flag and stores it at once: a fresh read of the settings file (the next
// launch) finds the new value.
TEST_F(SettingTest, EachSwitchWritesItsSettingThrough) {
    struct Case {
        const char* name;
        const char* key;
        bool sMyData::*flag;
    };
    const Case cases[] = {
        {SettingGUI::kNameAudio, "enableAudio", &sMyData::enableAudio},
        {SettingGUI::kNameVibration, "enableVibration", &sMyData::enableVibration},
        {SettingGUI::kNameInvite, "enableInvite", &sMyData::enableInvite},
    };
    lobbyWithSettingsOn();
    ASSERT_NE(openSettings(), nullptr);
    testsupport::ScreenDriver driver;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        for (bool expected : {false, true}) {
            ASSERT_TRUE(driver.tap(c.name));
            EXPECT_EQ(expected, GlobalVar::myData.*c.flag);
            eng::UserDefault::destroyInstance();  // read back from the file
            EXPECT_EQ(expected, store()->getBoolForKey(c.key, !expected));
        }
    }
}

// The click comes before the switch flips: switching sound off still clicks, switching it back on
// is silent. Vibration switched on vibrates once for 500 ms; switched off it does nothing.
TEST_F(SettingTest, TheSoundSwitchClicksBeforeItFlipsAndVibrationOnVibratesOnce) {
    lobbyWithSettingsOn();
    ASSERT_NE(openSettings(), nullptr);
    testsupport::ScreenDriver driver;
    int before = clicks();
    ASSERT_TRUE(driver.tap(SettingGUI::kNameAudio));
    EXPECT_FALSE(GlobalVar::myData.enableAudio);
    EXPECT_EQ(before + 1, clicks()) << "the tap that switches sound off is heard";
    before = clicks();
    ASSERT_TRUE(driver.tap(SettingGUI::kNameAudio));
    EXPECT_TRUE(GlobalVar::myData.enableAudio);
    EXPECT_EQ(before, clicks()) << "the tap that switches it back on is not";

    ASSERT_TRUE(driver.tap(SettingGUI::kNameVibration));
    EXPECT_FALSE(GlobalVar::myData.enableVibration);
    EXPECT_TRUE(vibrations().empty()) << "off is silent";
    ASSERT_TRUE(driver.tap(SettingGUI::kNameVibration));
    EXPECT_EQ(std::vector<int>{500}, vibrations()) << "on vibrates once as a sample";
}

// With invitations off, an invitation from the server is dropped without a word; back on, the
// next one is offered.
TEST_F(SettingTest, InvitationsAreIgnoredFromTheMomentTheyAreSwitchedOff) {
    lobbyWithSettingsOn();
    ASSERT_NE(openSettings(), nullptr);
    testsupport::ScreenDriver driver;
    ASSERT_TRUE(driver.tap(SettingGUI::kNameInvite));
    deliverInvitation();
    EXPECT_FALSE(invitationShown());
    ASSERT_TRUE(driver.tap(SettingGUI::kNameInvite));
    deliverInvitation();
    EXPECT_TRUE(invitationShown());
}

// A guest's social button starts an explicit social login, remembered before its answer; the
// player leaves the lobby for the login scene (which finishes the login) only once the plug-in
// answers ready. A failure shows its text and leaves him in the lobby.
TEST_F(SettingTest, TheGuestsSocialButtonLeavesForTheLoginSceneOnceTheSocialLoginIsReady) {
    for (int answer : {0, platform::SocialPlugin::kNotAvailable}) {
        SCOPED_TRACE(answer == 0 ? "ready" : "failed");
        TearDown();
        SetUp();
        lobbyWithSettingsOn();
        ASSERT_NE(openSettings(), nullptr);
        auto* social = platform::SocialPlugin::getInstance();
        social->hold(platform::SocialPlugin::Kind::LOGIN);
        const size_t requests = social->getRequests().size();
        const int before = clicks();
        testsupport::ScreenDriver driver;
        ASSERT_TRUE(driver.tap(SettingGUI::kNameSocial));
        EXPECT_EQ(before + 1, clicks());
        ASSERT_EQ(requests + 1, social->getRequests().size());
        EXPECT_EQ(platform::SocialPlugin::Kind::LOGIN, social->getRequests().back().kind);
        EXPECT_TRUE(store()->getBoolForKey("hasLoginFB", false));
        driver.frames(2);
        EXPECT_NE(nullptr, current<LobbyScene>()) << "still in the lobby while the plug-in has not answered";

        ASSERT_TRUE(social->answerPending(platform::SocialPlugin::Kind::LOGIN, answer,
                                          answer == 0 ? "" : "not available"));
        driver.frames(2);
        if (answer == 0) {
            EXPECT_NE(nullptr, current<LoginScene>()) << "the login scene, which finishes the social login";
            EXPECT_EQ(nullptr, DlgMgr::getInstance()->getCurrentDlg());
        } else {
            EXPECT_NE(nullptr, current<LobbyScene>()) << "the player stays where he was";
            EXPECT_TRUE(driver.showsText(util_getText("facebookerr"))) << "the failure is told";
            EXPECT_FALSE(store()->getBoolForKey("hasLoginFB", true));
        }
    }
}

// A social player is offered the logout: it forgets the social login and the stored name, logs
// the plug-in out and returns to the login scene, which logs in as a guest.
TEST_F(SettingTest, ASocialPlayersButtonLogsOutAndReturnsAsAGuest) {
    lobbyWithSettingsOn();
    ASSERT_NE(GlobalVar::myInfo, nullptr);
    GlobalVar::myInfo->loginType = "f";
    store()->setStringForKey("vantoUserName", "Lan Anh");
    store()->setBoolForKey("hasLoginFB", true);
    platform::SocialPlugin::getInstance()->setAccount("100042", "Lan Anh", "token");
    ASSERT_NE(openSettings(), nullptr);
    testsupport::ScreenDriver driver;
    auto* social = dynamic_cast<eng::ui::Button*>(driver.find(SettingGUI::kNameSocial));
    ASSERT_NE(social, nullptr);
    EXPECT_EQ(util_getText("logout"), social->getTitleText());
    EXPECT_EQ(util_getText("logoutBenefit"), labelText(SettingGUI::kNameSocialNote));

    const int logouts = platform::SocialPlugin::getInstance()->getLogoutCount();
    ASSERT_TRUE(driver.tap(SettingGUI::kNameSocial));
    eng::UserDefault::destroyInstance();
    EXPECT_EQ("", store()->getStringForKey("vantoUserName", "kept"));
    EXPECT_FALSE(store()->getBoolForKey("hasLoginFB", true));
    EXPECT_EQ(logouts + 1, platform::SocialPlugin::getInstance()->getLogoutCount());
    frames(1);
    EXPECT_NE(nullptr, current<LoginScene>());
    ASSERT_TRUE(runUntil([] { return current<LobbyScene>() && GlobalVar::myInfo; }));
    EXPECT_EQ("u", GlobalVar::myInfo->loginType) << "back as a guest";
}

// The language already in use is not tested: a tap on it still stores it, builds a new lobby with
// a new settings dialog over it and shows the loading icon for 3 s.
TEST_F(SettingTest, ATapOnTheCurrentLanguageStillReloadsTheLobbyAndTheDialog) {
    lobbyWithSettingsOn();
    LobbyScene* oldLobby = current<LobbyScene>();
    SettingGUI* oldDialog = openSettings();
    ASSERT_NE(oldDialog, nullptr);
    ASSERT_FALSE(store()->hasKey("lang"));
    testsupport::ScreenDriver driver;
    ASSERT_TRUE(driver.tap(std::string(SettingGUI::kNameLangPrefix) + "vn"));
    EXPECT_EQ("vn", store()->getStringForKey("lang", ""));
    LobbyScene* lobby = current<LobbyScene>();
    ASSERT_NE(lobby, nullptr);
    EXPECT_NE(oldLobby, lobby) << "a new lobby";
    auto* dialog = dynamic_cast<SettingGUI*>(DlgMgr::getInstance()->getCurrentDlg());
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(oldDialog, dialog);
    EXPECT_EQ(lobby, dialog->getParent());
    EXPECT_EQ(1u, DlgMgr::getInstance()->getDlgsList().size()) << "the old dialog left the stack";
    EXPECT_NE(nullptr, lobby->getChildByTag(LoadingIcon::kTag));
    frames(2);
    EXPECT_EQ(lobby->getParent(), eng::Director::getInstance()->getRunningScene())
        << "the new lobby is shown";
    frames(static_cast<int>(SettingGUI::kLoadingSeconds / kDt) + 2);
    EXPECT_EQ(nullptr, lobby->getChildByTag(LoadingIcon::kTag));
    EXPECT_EQ(dialog, DlgMgr::getInstance()->getCurrentDlg());
}

// The language row in list order, 300 units apart; the language in use at full strength, the
// other dimmed.
TEST_F(SettingTest, TheLanguageNotInUseIsDimmed) {
    lobbyWithSettingsOn();
    store()->setStringForKey("lang", "en");
    SettingGUI* dialog = openSettings();
    ASSERT_NE(dialog, nullptr);
    testsupport::ScreenDriver driver;
    eng::Node* vn = driver.find(std::string(SettingGUI::kNameLangPrefix) + "vn");
    eng::Node* en = driver.find(std::string(SettingGUI::kNameLangPrefix) + "en");
    ASSERT_NE(vn, nullptr);
    ASSERT_NE(en, nullptr);
    EXPECT_FLOAT_EQ(SettingGUI::kLangFirstX, vn->getPositionX());
    EXPECT_FLOAT_EQ(SettingGUI::kLangFirstX + SettingGUI::kLangStep, en->getPositionX());
    EXPECT_FLOAT_EQ(std::trunc(dialog->getContentSize().height - SettingGUI::kLangRowFromTop),
                    vn->getPositionY());
    // The flag and the name drawn at each area's x.
    int dimmedFlags = 0, greyNames = 0;
    for (eng::Node* child : dialog->getChildren()) {
        if (child->getPositionX() != vn->getPositionX() && child->getPositionX() != en->getPositionX())
            continue;
        const bool isVn = child->getPositionX() == vn->getPositionX();
        if (auto* name = dynamic_cast<eng::Label*>(child)) {
            if (name->getColor() == eng::Color3B(180, 180, 180)) {
                ++greyNames;
                EXPECT_TRUE(isVn);
            }
        } else if (auto* flag = dynamic_cast<eng::Sprite*>(child)) {
            if (flag->getOpacity() == SettingGUI::kOtherLangOpacity) {
                ++dimmedFlags;
                EXPECT_TRUE(isVn);
            } else {
                EXPECT_EQ(255, flag->getOpacity());
            }
        }
    }
    EXPECT_EQ(1, dimmedFlags);
    EXPECT_EQ(1, greyNames);
}

// A touch that begins inside and ends outside does not close the dialog, nor one that begins
// outside and ends inside; only a touch that begins and ends outside closes it.
TEST_F(SettingTest, OnlyATouchBeginningAndEndingOutsideClosesIt) {
    lobbyWithSettingsOn();
    SettingGUI* dialog = openSettings();
    ASSERT_NE(dialog, nullptr);
    const eng::Rect box = dialog->getBoundingBox();
    const eng::Vec2 inside(box.getMinX() + 40, box.getMaxY() - 40);
    const eng::Vec2 outside(box.getMinX() / 2, box.getMidY());
    ASSERT_GT(box.getMinX(), 40.0f) << "room beside the dialog";
    struct Case {
        const char* what;
        eng::Vec2 from, to;
    };
    for (const Case& c :
         {Case{"inside to outside", inside, outside}, Case{"outside to inside", outside, inside},
          Case{"inside to inside", inside, inside}}) {
        SCOPED_TRACE(c.what);
        touch(c.from, c.to);
        frames(1);
        EXPECT_EQ(dialog, DlgMgr::getInstance()->getCurrentDlg());
    }
    touch(outside, outside);
    frames(1);
    EXPECT_EQ(nullptr, DlgMgr::getInstance()->getCurrentDlg());
}
