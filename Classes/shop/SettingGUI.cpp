#include "SettingGUI.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "CUserInfo.h"
#include "ClientMsgHandle.h"
#include "Constants.h"
#include "DlgMgr.h"
#include "GlobalVar.h"
#include "LobbyScene.h"
#include "NetworkManager.h"
#include "PlatformCall.h"
#include "ShopPicture.h"
#include "Util.h"
#include "base/Log.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Scale9Sprite.h"
#include "nodes/Sprite.h"
#include "resources/UserDefault.h"
#include "scene/Director.h"
#include "ui/Button.h"
#include "ui/LoadingIcon.h"
#include "ui/SwitchBt.h"

namespace {

constexpr const char* kSocialLoginType = "f";
const eng::Color3B kOtherLangColour(180, 180, 180);

void storeBool(const char* key, bool value) {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setBoolForKey(key, value);
    store->flush();
}

bool isSocialPlayer() {
    return GlobalVar::myInfo && GlobalVar::myInfo->loginType == kSocialLoginType;
}

// A switch on the background whose caption's left middle is at the position; the track carries
// the name so a touch can find it.
SwitchBt* addSwitch(eng::Node* background, const char* captionKey, const char* name, bool value,
                    const eng::Vec2& position, void (*onChange)(bool)) {
    SwitchBt* toggle = SwitchBt::create();
    if (!toggle) {
        eng::log("settings: the switch of \"%s\" could not be built", captionKey);
        return nullptr;
    }
    toggle->captionGap = SettingGUI::kSwitchGap;
    toggle->setText(util_getText(captionKey));
    toggle->setValue(value);
    toggle->onChange = onChange;
    toggle->getChildByTag(SwitchBt::kTagTrack)->setName(name);
    toggle->setPosition(position);
    background->addChild(toggle);
    return toggle;
}

}  // namespace

void util_fbLogout() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setStringForKey(CLIENT::GameMsgHandle::kKeyUserName, "");
    store->setBoolForKey("hasLoginFB", false);
    store->flush();
    PlatformCall::clearFbToken();
}

SettingGUI* SettingGUI::create() {
    return eng::createWith(new (std::nothrow) SettingGUI(),
                           [](SettingGUI* dialog) { return dialog->init(); });
}

bool SettingGUI::init() {
    if (!Dlg::init()) return false;
    // As tall as the rows need (the language row would otherwise lie over the social row).
    eng::Node* background = shop_pictureAtLeast(Constants::ASS_BG_MSGBOX, eng::Size(0, kMinHeight));
    background->setAnchorPoint(eng::Vec2::ZERO);
    addChild(background, 1);
    util_addSwallowTouch(background);
    const float h = background->getContentSize().height;

    // The rows stand at fixed places from the left edge; the dialog's width follows them below.
    float right = 0;  // the rows' right end
    auto reach = [&right](eng::Node* node) { right = std::max(right, node->getBoundingBox().getMaxX()); };
    auto reachSwitch = [&right](SwitchBt* toggle) {
        if (eng::Node* track = toggle ? toggle->getChildByTag(SwitchBt::kTagTrack) : nullptr)
            right = std::max(right, toggle->getPositionX() + track->getBoundingBox().getMaxX());
    };
    reachSwitch(addSwitch(background, "settingAudio", kNameAudio, GlobalVar::myData.enableAudio,
                          eng::Vec2(kLeftColumnX, h - kFirstRowFromTop), &SettingGUI::onAudio));
    reachSwitch(addSwitch(background, "settingVibration", kNameVibration, GlobalVar::myData.enableVibration,
                          eng::Vec2(kRightColumnX, h - kFirstRowFromTop), &SettingGUI::onVibration));
    reachSwitch(addSwitch(background, "settingInvite", kNameInvite, GlobalVar::myData.enableInvite,
                          eng::Vec2(kLeftColumnX, h - kSecondRowFromTop), &SettingGUI::onInvite));

    // The social row: a guest is offered the social login, a social player the logout.
    const bool social = isSocialPlayer();
    eng::ui::Button* socialButton = eng::ui::Button::create(
        util_getAssetName(social ? Constants::ASS_BT_LOGOUT : Constants::ASS_BT_FB_RELOGIN), "", "",
        eng::ui::TextureResType::PLIST);
    socialButton->setName(kNameSocial);
    socialButton->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
    socialButton->setPosition(eng::Vec2(kSocialX, kSocialY));
    socialButton->addTouchEventListener(
        [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { onFB(sender, type); });
    if (social) {
        socialButton->setTitleFontName(Constants::ASS_FONT_BIG);
        socialButton->setTitleText(util_getText("logout"));
    }
    background->addChild(socialButton);
    eng::Label* note = eng::Label::createWithBMFont(Constants::ASS_FONT_NORMAL,
                                                    util_getText(social ? "logoutBenefit" : "fbBenefit"));
    note->setName(kNameSocialNote);
    note->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
    note->setPosition(kSocialX + socialButton->getContentSize().width + kSocialNoteGap, kSocialY);
    addChild(note, 2);
    reach(socialButton);
    reach(note);

    util_addClosedWhenClickOutside(this, true);

    // The language row, in list order; the languages not in use are dimmed.
    const std::string current =
        eng::UserDefault::getInstance()->getStringForKey("lang", Constants::CONST_LIST_LANGUAGES.front());
    const float y0 = std::trunc(h - kLangRowFromTop);
    float x = kLangFirstX;
    for (const std::string& code : Constants::CONST_LIST_LANGUAGES) {
        eng::Node* area = eng::Node::create();
        area->setName(kNameLangPrefix + code);
        area->setContentSize(eng::Size(kLangStep, kLangAreaHeight));
        area->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        area->setPosition(x, y0);
        addChild(area, 4);
        util_addNodeClickCallback(
            area, [this, code] { onLangChange(code); }, true);

        eng::Sprite* flag = util_getSprite(Constants::ASS_ICO_LANG_PREFIX + code);
        flag->setPosition(x, y0 + kLangFlagRise);
        addChild(flag, 1);
        eng::Label* name = eng::Label::createWithBMFont(Constants::ASS_FONT_NORMAL, util_getText(code),
                                                        eng::TextHAlignment::CENTER);
        name->setPosition(x, y0 - kLangLabelDrop);
        addChild(name, 3);
        if (code != current) {
            flag->setOpacity(kOtherLangOpacity);
            name->setColor(kOtherLangColour);
        }
        reach(name);
        x += kLangStep;
    }

    eng::Label* title = eng::Label::createWithBMFont(Constants::ASS_FONT_HUGE, util_getText("setting"),
                                                     eng::TextHAlignment::CENTER);
    // The version and, under it, the account: its login type and name run together.
    std::string account;
    if (GlobalVar::myInfo) account = GlobalVar::myInfo->loginType + GlobalVar::myInfo->userName;
    eng::Label* version = eng::Label::createWithBMFont(
        Constants::ASS_FONT_NORMAL, util_getAppVer() + "\n" + account, eng::TextHAlignment::RIGHT);

    // The picture is shared with the message boxes and far wider than the rows: the dialog takes
    // the rows' width with the left margin again at the right (and room for the title between
    // the version and its mirror), so that no half of it stands empty.
    const float pictureWidth = background->getContentSize().width;
    const float titleRoom =
        title->getContentSize().width + 2 * (version->getContentSize().width + kVersionFromRight + kTitleGap);
    const float w = std::min(pictureWidth, std::max(right + kLeftColumnX, titleRoom));
    if (w < pictureWidth && dynamic_cast<eng::Scale9Sprite*>(background))
        background->setContentSize(eng::Size(w, h));
    const eng::Size box = background->getContentSize();
    setContentSize(box);

    eng::Sprite* divider = util_getSprite(Constants::ASS_ICO_HORIZON_LINE);
    divider->setPosition(box.width / 2, h - kDividerFromTop);
    const float lineWidth = divider->getContentSize().width;
    const float lineRoom = box.width - 2 * kDividerMargin;
    if (lineWidth > lineRoom && lineWidth > 0) divider->setScaleX(lineRoom / lineWidth);
    background->addChild(divider);

    title->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    title->setPosition(box.width / 2, h - kTitleFromTop);
    addChild(title, 2);
    version->setName(kNameVersion);
    version->setAnchorPoint(eng::Vec2(1.0f, 0.0f));
    version->setPosition(box.width - kVersionFromRight, h - kVersionFromTop);
    addChild(version, 1);

    setScale(Constants::CONST_SCALE_DLG);
    return true;
}

void SettingGUI::onAudio(bool on) {
    GlobalVar::myData.enableAudio = on;
    storeBool("enableAudio", on);
}

void SettingGUI::onVibration(bool on) {
    GlobalVar::myData.enableVibration = on;
    storeBool("enableVibration", on);
    util_vibrate();
}

void SettingGUI::onInvite(bool on) {
    GlobalVar::myData.enableInvite = on;
    storeBool("enableInvite", on);
}

void SettingGUI::onFB(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    util_playSound(Constants::ASS_SND_CLICK, false);
    if (!isSocialPlayer()) {
        // Once the plug-in is ready, the login scene that replaces the lobby finishes the social
        // login; a failure is told and the player stays.
        PlatformCall::loginFacebookFromGame([] { CLIENT::NetworkManager::getInstance()->close(false); });
        return;
    }
    util_fbLogout();
    util_restartGame(false);
}

void SettingGUI::onLangChange(const std::string& code) {
    const std::string lang = code;  // the caller's string goes with this dialog
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setStringForKey("lang", lang);
    store->flush();
    eng::log("settings: language \"%s\"", lang.c_str());
    // Nothing of this dialog is used after this: it may be gone.
    removeFromParent();

    // The lobby and everything on it built again, so every text comes from the new language.
    eng::Director::getInstance()->replaceScene(LobbyScene::scene());
    if (SettingGUI* dialog = SettingGUI::create())
        DlgMgr::getInstance()->showDlg(dialog, kZOrder, false, true);
    else
        eng::log("settings: the dialog could not be built again after the language change");
    util_showLoadingIcon(kLoadingSeconds);
}
