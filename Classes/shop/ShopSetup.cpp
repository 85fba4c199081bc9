/*
 * Assigns shop functions to the callback slots of other modules, so those modules can open or feed
 * a shop dialog without knowing its class. Some slots are factories that return a new dialog, or
 * null, for the caller to show; some show the window themselves; others pass a result on to the
 * dialog that is open. The lambdas capture nothing and look their target up when called, so no
 * dialog has to exist when install() runs.
 */
#include "ShopSetup.h"

#include "AppHooks.h"
#include "ChargeBt.h"
#include "ClientScenes.h"
#include "DailyGiftWindow.h"
#include "DlgMgr.h"
#include "GUIFriendList.h"
#include "GiftCodeUI.h"
#include "LobbyBottomUI.h"
#include "LobbyScene.h"
#include "SettingGUI.h"
#include "ShopHooks.h"
#include "SupportGoldWindow.h"
#include "SystemNoticesGUI.h"
#include "TopupCardWindow.h"
#include "TopupGate.h"
#include "TopupWindow.h"

namespace ShopSetup {

void install() {
    // The top-up gate, the shop hub and the top-up button.
    TopupGate::install();
    // A null dialog gives false as well, since dynamic_cast of a null pointer is null.
    DlgMgr::getInstance()->isTopupWindow = [](const Dlg* dlg) {
        return dynamic_cast<const TopupWindow*>(dlg) != nullptr;
    };
    ShopHooks::get().createChargeBt = []() -> eng::Node* { return ChargeBt::create(); };

    // The free-chip rewards, the daily gift and the bankruptcy support.
    LobbyScene::createDailyGiftWindow = [](int day) -> Dlg* { return DailyGiftWindow::create(day); };
    ShopHooks::get().createSupportGoldWindow = [](int amount) -> Dlg* {
        return SupportGoldWindow::create(amount);
    };
    // Unlike the factory above, this slot also shows the window; if it cannot be built, nothing is
    // shown.
    CLIENT::ClientHooks::get().showSupportGold = [](int amount) {
        if (SupportGoldWindow* window = SupportGoldWindow::create(amount))
            DlgMgr::getInstance()->showDlg(window, kZOrderDialog, false, true);
    };

    // The scratch-card and SMS top-up windows.
    CLIENT::ClientHooks::get().cardWindowResult = [](const std::string& text, bool success) {
        // False tells the caller that no card window was open to take the result.
        TopupCardWindow* window = TopupCardWindow::currentWindow;
        if (!window) return false;
        window->showSvrMsg(text);
        window->handleTopupResult(success);
        return true;
    };

    // Settings, the gift code and the store dialog.
    ShopHooks::get().createSettingGUI = []() -> Dlg* { return SettingGUI::create(); };
    AppHooks::get().fbLogout = util_fbLogout;
    CLIENT::ClientHooks::get().giftCodeResult = [](int64_t amount) {
        if (!GiftCodeUI::instance) return false;
        GiftCodeUI::instance->showRewardedResult(amount);
        return true;
    };

    // Friends and system mail.
    CLIENT::ClientHooks::get().refreshFriendList = [] {
        if (GUIFriendList* list = GUIFriendList::getInstance()) list->refresh();
    };
    LobbyBottomUI::showFriendList = [] {
        if (GUIFriendList* list = GUIFriendList::create()) list->show();
    };
    LobbyBottomUI::createSystemNoticesGUI = [](std::function<void()> onReadChanged) -> Dlg* {
        SystemNoticesGUI* dialog = SystemNoticesGUI::create();
        // Setting the callback after create() is early enough: the dialog calls it only when an
        // unread message is opened, not while it is being built.
        if (dialog) dialog->onReadChanged = std::move(onReadChanged);
        return dialog;
    };
}

}  // namespace ShopSetup
