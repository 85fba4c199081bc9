/*
 * Keeps one shared set of dialog callbacks and forwards each helper to its callback when that one
 * is filled.
 */
#include "ShopHooks.h"

#include "GlobalVar.h"
#include "base/Log.h"

ShopHooks& ShopHooks::get() {
    static ShopHooks hooks;
    return hooks;
}

// Assigns empty hooks over the same static object, so a reference taken from get() earlier stays
// valid.
void ShopHooks::clear() {
    get() = ShopHooks();
}

bool util_checkShowTopUP() {
    if (!GlobalVar::myData.topUpAllowed && ShopHooks::get().startTopupCheck)
        ShopHooks::get().startTopupCheck();
    return true;
}

void util_showTopup() {
    if (ShopHooks::get().showTopup) {
        ShopHooks::get().showTopup();
        return;
    }
    eng::log("shop: the top-up window is not part of this build");
}

void util_showFreeChip() {
    if (ShopHooks::get().showFreeChip) {
        ShopHooks::get().showFreeChip();
        return;
    }
    eng::log("shop: the free-chip window is not part of this build");
}
