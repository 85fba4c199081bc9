#include "ShopSetup.h"

#include "AppHooks.h"
#include "ClientScenes.h"
#include "GiftCodeUI.h"
#include "SettingGUI.h"
#include "ShopHooks.h"

namespace ShopSetup {

void install() {
    // The top-up gate, the shop hub and the top-up button.

    // The free-chip rewards, the daily gift and the bankruptcy support.

    // The scratch-card and SMS top-up windows.

    // Settings, the gift code and the store dialog.
    ShopHooks::get().createSettingGUI = []() -> Dlg* { return SettingGUI::create(); };
    AppHooks::get().fbLogout = util_fbLogout;
    CLIENT::ClientHooks::get().giftCodeResult = [](int64_t amount) {
        if (!GiftCodeUI::instance) return false;
        GiftCodeUI::instance->showRewardedResult(amount);
        return true;
    };

    // Friends and system mail.
}

}  // namespace ShopSetup
