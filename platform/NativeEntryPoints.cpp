#include "NativeEntryPoints.h"

#include "base/Log.h"

namespace platform {

NativeHooks& NativeHooks::get() {
    static NativeHooks hooks;
    return hooks;
}

void NativeHooks::clear() {
    get() = NativeHooks();
}

}  // namespace platform

using platform::NativeHooks;

extern "C" {

void Java_com_telvaresk_qorvaOff_AppActivity_nativeUpdateFBStatus(int status) {
    auto hook = NativeHooks::get().nativeUpdateFBStatus;
    if (hook) {
        hook(status);
    } else {
        eng::log("nativeUpdateFBStatus %d: no handler", status);
    }
}

void Java_utils_Utils_didCompleteAdMustReward(int amount) {
    auto hook = NativeHooks::get().didCompleteAdMustReward;
    if (hook) {
        hook(amount);
    } else {
        eng::log("didCompleteAdMustReward %d: no handler", amount);
    }
}

void Java_utils_Utils_billingError(int code) {
    auto hook = NativeHooks::get().billingError;
    if (hook) {
        hook(code);
    } else {
        eng::log("###error biling %d", code);
    }
}

void Java_utils_Utils_onPurchased(const char* productId) {
    std::string id = productId ? productId : "";
    auto hook = NativeHooks::get().onPurchased;
    if (hook) {
        hook(id);
    } else {
        eng::log("onPurchased %s: no handler", id.c_str());
    }
}

bool Java_utils_Utils_isPOTI() {
    return false;
}

}  // extern "C"
