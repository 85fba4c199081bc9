/*
 * Builds the lobby's bottom bar from its layout, lines up its buttons and routes their taps to
 * dialogs. Each bar draws a token at init and publishes it in GlobalVar; a mail answer is accepted
 * only while the two still match, and then flows through SystemMail into the badge. The friends
 * list and the mail dialog are reached through static function hooks, which are tested before they
 * are called. init leaves inner non-null even when the layout fails, and the later methods depend
 * on that.
 */
#include "LobbyBottomUI.h"

#include <cstdlib>
#include <new>

#include "CUserInfo.h"
#include "Constants.h"
#include "Dlg.h"
#include "DlgMgr.h"
#include "GlobalVar.h"
#include "LobbyScene.h"
#include "LobbyStandIns.h"
#include "MsgBox.h"
#include "NetworkManager.h"
#include "PlatformCall.h"
#include "ShopHooks.h"
#include "SystemMail.h"
#include "Util.h"
#include "base/Log.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "resources/Texture2D.h"
#include "ui/Button.h"
#include "ui/Helper.h"
#include "ui/LayoutReader.h"
#include "ui/TextBMFont.h"

namespace {

// Tokens run from 0 to 9999.
constexpr int kTokenRange = 10000;

// Gives null for a missing child or one of another type, so callers can skip a label the layout
// lacks.
eng::ui::TextBMFont* textOf(eng::Node* inner, int tag) {
    return inner ? dynamic_cast<eng::ui::TextBMFont*>(inner->getChildByTag(tag)) : nullptr;
}

}  // namespace

LobbyBottomUI* LobbyBottomUI::create() {
    return eng::createWith(new (std::nothrow) LobbyBottomUI(), [](LobbyBottomUI* b) { return b->init(); });
}

bool LobbyBottomUI::init() {
    if (!eng::Node::init()) return false;
    eng::ui::Widget* root = eng::ui::LayoutReader::getInstance()->widgetFromFile(kLayoutFile);
    if (!root) {
        // The bar stays empty rather than taking the lobby down with it.
        eng::log("[LobbyBottomUI] layout %s could not be loaded", kLayoutFile);
        inner = eng::Node::create();
    } else {
        inner = root;
    }
    inner->setTag(kTagInner);
    addChild(inner);

    // Late answers compare this with GlobalVar's copy to know whether they belong to this bar.
    token = static_cast<int>(lrand48() % kTokenRange);
    // Overwrites the token of any earlier bar, which from then on turns mail answers away.
    GlobalVar::myData.lobbyBottomToken = token;

    if (auto* setting = dynamic_cast<eng::ui::Button*>(inner->getChildByTag(kTagSetting)))
        setting->addTouchEventListener(
            [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { onBt(sender, type); });
    placeButtons();
    setContentSize(inner->getContentSize());
    return true;
}

// The buttons from the right edge inwards, top-up first, each the avatar frame's distance from
// the edge before it and a gap apart.
void LobbyBottomUI::placeButtons() {
    eng::Node* frame = inner->getChildByTag(kTagAvatarFrame);
    const eng::Vec2 origin = frame ? frame->getPosition() : eng::Vec2::ZERO;
    const bool showTopup = util_checkShowTopUP();
    eng::log("[LobbyBottomUI] need show top up: %d", showTopup ? 1 : 0);
    if (showTopup) {
        eng::Node* charge = LobbyStandIns::createChargeBt();
        // The tag has to be set before the loop below, which finds the buttons by it.
        charge->setTag(kTagCharge);
        inner->addChild(charge, 0);
    }
    const float w = util_getScreenSize().width;
    float x = origin.x;
    for (int tag : {kTagCharge, kTagSetting}) {
        eng::Node* button = inner->getChildByTag(tag);
        if (!button) continue;
        // Anchored at the bottom right, so the position is the button's right edge and its width
        // grows inwards.
        button->setAnchorPoint(eng::Vec2(1.0f, 0.0f));
        button->setPosition(w - x, origin.y);
        x += button->getContentSize().width * button->getScaleX() + kButtonGap;
    }
}

// Null texts become empty strings. The labels are set first, so they change even when the avatar
// has no texture yet.
void LobbyBottomUI::updateInfo(const char* money, const char* name) {
    if (eng::ui::TextBMFont* label = textOf(inner, kTagName)) label->setString(name ? name : "");
    if (eng::ui::TextBMFont* label = textOf(inner, kTagMoney)) label->setString(money ? money : "");
    eng::Node* frame = inner->getChildByTag(kTagAvatarFrame);
    if (!GlobalVar::avaTex || !frame) return;
    // The old avatar goes first, so repeated calls do not stack pictures; it stays when there is
    // no texture to replace it.
    frame->removeChildByTag(kTagAvatar, true);
    eng::Sprite* avatar = eng::Sprite::createWithTexture(GlobalVar::avaTex);
    if (!avatar) return;
    avatar->setAnchorPoint(eng::Vec2::ZERO);
    const float height = avatar->getContentSize().height;
    // Scaled evenly to the frame's height: a 240 high texture in a 120 high frame gets 0.5. A
    // height of zero is skipped to avoid the division.
    if (height > 0.0f) avatar->setScale(frame->getContentSize().height / height);
    frame->addChild(avatar, 0, kTagAvatar);
}

eng::Rect LobbyBottomUI::getInnerBox() const {
    return inner->getBoundingBox();
}

void LobbyBottomUI::onBt(eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
    // A press reports several touch phases; acting on the final one alone gives one sound and one
    // action per tap.
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    util_playSound(Constants::ASS_SND_CLICK, false);
    auto* node = dynamic_cast<eng::Node*>(sender);
    switch (node ? node->getTag() : -1) {
        case kTagCharge:
            util_showTopup();
            break;
        case kTagSetting:
            onSetting();
            break;
        case kTagFriend:
            onFriend();
            break;
        case kTagMail:
            onMail();
            break;
        default:
            break;
    }
}

void LobbyBottomUI::onSetting() {
    if (Dlg* dialog = LobbyStandIns::createSettingGUI())
        DlgMgr::getInstance()->showDlg(dialog, kZOrderSetting, false, true);
}

void LobbyBottomUI::onCharge() {
    util_showTopup();
}

// No button of the bar leads here; kept for the friends button a later bar may show.
void LobbyBottomUI::onFriend() {
    if (GlobalVar::myInfo && GlobalVar::myInfo->loginType == "f") {
        // Calling an empty std::function throws, so an unset hook is logged instead.
        if (showFriendList)
            showFriendList();
        else
            eng::log("[LobbyBottomUI] the friends list is not part of this build");
        return;
    }
    // A guest has no friends to show: offer the social login, which goes through the login scene.
    MsgBox* box = MsgBox::create();
    box->callback = [](bool) {
        // The disconnect is handed to the login call as a callback, not done here, so the
        // connection stays up until the login asks for it to close.
        PlatformCall::loginFacebookFromGame([] { CLIENT::NetworkManager::getInstance()->close(false); });
    };
    // Kept in a local because show takes a raw pointer into it.
    const std::string picture = util_getAssetName(Constants::ASS_BT_FB_RELOGIN);
    box->show(util_getText("needfb").c_str(), nullptr, picture.c_str());
}

// No button of the bar leads here either: kept for the mail button a later bar may show.
void LobbyBottomUI::onMail() {
    if (!createSystemNoticesGUI) {
        eng::log("[LobbyBottomUI] the system mail is not part of this build");
        return;
    }
    // The mail dialog can outlive the bar. The weak pointer expires when the bar and its alive
    // member are destroyed, and the callback tests it before touching this.
    std::weak_ptr<bool> bar = alive;
    Dlg* dialog = createSystemNoticesGUI([this, bar]() {
        if (!bar.expired()) _updateSysMailsNotif();
    });
    if (dialog) DlgMgr::getInstance()->showDlg(dialog, kZOrderMail, false, true);
}

// If this bar drew 4711 and a newer one then published 52, the tokens differ and the answer is
// dropped here.
void LobbyBottomUI::_gotSysMails(const char* data, size_t length) {
    // An answer meant for an earlier lobby has no bar to go to.
    if (!dynamic_cast<LobbyScene*>(GlobalVar::curScene) || token != GlobalVar::myData.lobbyBottomToken)
        return;
    // The length is passed along, so data needs no terminating zero; null data is read as an empty
    // answer. The badge is redrawn last because it counts what the two SystemMail calls leave
    // behind.
    SystemMail::readAnswer(data ? std::string(data, length) : std::string());
    SystemMail::verifyReadUnread();
    _updateSysMailsNotif();
}

void LobbyBottomUI::_updateSysMailsNotif() {
    eng::Node* button = inner ? inner->getChildByTag(kTagMail) : nullptr;
    if (!button) return;
    // Removed before counting, so the badge also disappears when nothing is unread any more.
    button->removeChildByTag(kTagMailBadge, true);
    const int unread = SystemMail::countUnread();
    if (unread <= 0) return;
    eng::Sprite* badge = util_getSprite(Constants::ASS_BG_NOTIF);
    if (!badge) return;
    const eng::Size size = button->getContentSize();
    badge->setPosition(size.width - kBadgeInsetX, size.height - kBadgeInsetY);
    badge->setColor(eng::Color3B::RED);
    button->addChild(badge, 0, kTagMailBadge);
    eng::Label* count = eng::Label::createWithBMFont(Constants::ASS_FONT_NORMAL, std::to_string(unread),
                                                     eng::TextHAlignment::CENTER);
    count->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    count->setPosition(kBadgeCountAt, kBadgeCountAt);
    // The count is a child of the badge, so removing the badge by its tag takes the number with
    // it.
    badge->addChild(count);
}

// Both hooks start empty and are shared by all bars.
std::function<void()> LobbyBottomUI::showFriendList;
std::function<Dlg*(std::function<void()>)> LobbyBottomUI::createSystemNoticesGUI;
