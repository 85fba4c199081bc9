#include "ShopSetup.h"

#include "TopupGate.h"

namespace ShopSetup {

void install() {
    // The top-up gate, the shop hub and the top-up button.
    TopupGate::install();

    // The free-chip rewards, the daily gift and the bankruptcy support.

    // The scratch-card and SMS top-up windows.

    // Settings, the gift code and the store dialog.

    // Friends and system mail.
}

}  // namespace ShopSetup
