/*
 * Passes events from the Android layer to handlers kept in one shared set of hooks. The hook is
 * looked up when the event arrives, so it has to be installed beforehand. An event without a hook
 * is logged and dropped, not kept for later.
 */
#include "NativeEntryPoints.h"

#include "base/Log.h"

namespace platform {

NativeHooks& NativeHooks::get() {
    static NativeHooks hooks;
    return hooks;
}

// Empties all hooks by assignment; the object itself stays, so references from get() remain valid.
void NativeHooks::clear() {
    get() = NativeHooks();
}

}  // namespace platform

using platform::NativeHooks;

namespace {

// Runs a copy of the hook (it may replace itself); false when none is installed.
template <typename Arg>
bool runHook(const std::function<void(Arg)>& hook, Arg arg) {
    std::function<void(Arg)> copy = hook;
    if (!copy) return false;
    copy(arg);
    return true;
}

}  // namespace

extern "C" {

void Java_com_telvaresk_qorvaOff_AppActivity_nativeUpdateFBStatus(int status) {
    if (!runHook(NativeHooks::get().nativeUpdateFBStatus, status)) {
        eng::log("nativeUpdateFBStatus %d: no handler", status);
    }
}

void Java_utils_Utils_didCompleteAdMustReward(int amount) {
    if (!runHook(NativeHooks::get().didCompleteAdMustReward, amount)) {
        eng::log("didCompleteAdMustReward %d: no handler", amount);
    }
}

void Java_utils_Utils_billingError(int code) {
    if (!runHook(NativeHooks::get().billingError, code)) eng::log("###error biling %d", code);
}

void Java_utils_Utils_onPurchased(const char* productId) {
    const std::string id = productId ? productId : "";
    // Arg is spelled out because deduction would find std::string from id but a const reference
    // from the hook, and fail to compile.
    if (!runHook<const std::string&>(NativeHooks::get().onPurchased, id)) {
        eng::log("onPurchased %s: no handler", id.c_str());
    }
}

bool Java_utils_Utils_isPOTI() {
    return false;
}

}  // extern "C"
