#include "ShopSetup.h"

#include "ChargeBt.h"
#include "DlgMgr.h"
#include "ShopHooks.h"
#include "TopupWindow.h"

namespace ShopSetup {

void install() {
    // The top-up gate, the shop hub and the top-up button.
    DlgMgr::getInstance()->isTopupWindow = [](const Dlg* dlg) { return dynamic_cast<const TopupWindow*>(dlg) != nullptr; };
    ShopHooks::get().createChargeBt = []() -> eng::Node* { return ChargeBt::create(); };

    // The free-chip rewards, the daily gift and the bankruptcy support.

    // The scratch-card and SMS top-up windows.

    // Settings, the gift code and the store dialog.

    // Friends and system mail.
}

}  // namespace ShopSetup
