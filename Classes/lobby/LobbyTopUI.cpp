/*
 * Lays one button across a bar as wide as the screen and switches it between two roles with a
 * single flag. init() takes the button from the layout or makes a plain one; setState() then sets
 * its picture and visibility together, and onFBButton() reads the same flag to decide what a tap
 * does. The bar does not look up the login kind itself, so its owner has to call setState(). The
 * settings handler is separate from the flag and hands its dialog to DlgMgr.
 */
#include "LobbyTopUI.h"

#include <new>

#include "Constants.h"
#include "DlgMgr.h"
#include "LobbyBottomUI.h"
#include "LobbyStandIns.h"
#include "NetworkManager.h"
#include "PlatformCall.h"
#include "Util.h"
#include "base/Log.h"
#include "nodes/CreateWith.h"
#include "ui/Button.h"
#include "ui/LayoutReader.h"

LobbyTopUI* LobbyTopUI::create() {
    return eng::createWith(new (std::nothrow) LobbyTopUI(), [](LobbyTopUI* b) { return b->init(); });
}

bool LobbyTopUI::init() {
    if (!eng::Node::init()) return false;
    const float w = util_getScreenSize().width;
    eng::ui::Widget* root = eng::ui::LayoutReader::getInstance()->widgetFromFile(kLayoutFile);
    if (root) {
        addChild(root);
        button = dynamic_cast<eng::ui::Button*>(root->getChildByTag(kTagButton));
    }
    // Catches both a layout that did not load and one without a button under this tag. Past this
    // block the pointer is set, which setState() relies on since it does not test it.
    if (!button) {
        eng::log("[LobbyTopUI] layout %s has no button %s; a plain one stands in", kLayoutFile, kNameButton);
        button = eng::ui::Button::create();
        addChild(button);
    }
    button->setTag(kTagButton);
    button->setAnchorPoint(eng::Vec2(1.0f, 0.0f));
    // Loads the first picture, so it runs after the button exists and before its height is read
    // for the bar's size.
    setState(false);
    // The anchor is the button's lower right corner: on a screen 2560 wide its right edge lies at
    // 2540.
    button->setPosition(eng::Vec2(w - kMargin, 0.0f));
    button->addTouchEventListener(
        [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { onFBButton(sender, type); });
    setContentSize(eng::Size(w, button->getContentSize().height + kMargin));
    return true;
}

void LobbyTopUI::setState(bool socialLogin) {
    social = socialLogin;
    const char* picture = social ? Constants::ASS_BT_FANPAGE : Constants::ASS_BT_FB_RELOGIN;
    button->loadTextureNormal(util_getAssetName(picture), eng::ui::TextureResType::PLIST);
    button->setVisible(!social);
}

void LobbyTopUI::onFBButton(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    util_playSound(Constants::ASS_SND_CLICK, false);
    if (social) {
        PlatformCall::likeFanPage();
        return;
    }
    // Once the plug-in is ready, closing the connection brings the login scene back, which then
    // logs in socially; a failure is told here and the player stays in the lobby.
    PlatformCall::loginFacebookFromGame([] { CLIENT::NetworkManager::getInstance()->close(false); });
}

void LobbyTopUI::onSetting(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    if (Dlg* dialog = LobbyStandIns::createSettingGUI())
        DlgMgr::getInstance()->showDlg(dialog, LobbyBottomUI::kZOrderSetting, false, true);
}
