#pragma once

#include <functional>
#include <string>

// The functions the Android layer calls into the library, under their exported names. Here they
// take plain C arguments (the Java environment and object are not modelled); hosts and tests call
// them on the main thread. Their work is done by hooks the app base installs; until then each
// writes a log line.
extern "C" {
void Java_com_telvaresk_qorvaOff_AppActivity_nativeUpdateFBStatus(int status);
void Java_utils_Utils_didCompleteAdMustReward(int amount);
void Java_utils_Utils_billingError(int code);
void Java_utils_Utils_onPurchased(const char* productId);
bool Java_utils_Utils_isPOTI();
}

namespace platform {

struct NativeHooks {
    std::function<void(int status)> nativeUpdateFBStatus;
    std::function<void(int amount)> didCompleteAdMustReward;
    std::function<void(int code)> billingError;
    std::function<void(const std::string& productId)> onPurchased;

    static NativeHooks& get();
    static void clear();
};

}  // namespace platform
