#include "GiftCodeUI.h"

#include "base/Log.h"

// Not built yet: says so and gives nothing.
GiftCodeUI* GiftCodeUI::create() {
    eng::log("shop: the gift-code dialog is not part of this build");
    return nullptr;
}
