// The device, store, video and notification half of the platform facade.
#include "PlatformCall.h"

#include <cstring>

#include "AndroidHelper.h"
#include "AppHooks.h"
#include "CUserInfo.h"
#include "Command.pb.h"
#include "CommandIds.h"
#include "GlobalVar.h"
#include "MsgBox.h"
#include "NativeEntryPoints.h"
#include "UtilHttp.h"
#include "UtilText.h"
#include "base/Log.h"
#include "ui/LoadingIcon.h"

bool PlatformCall::isLoggingFb = false;
bool PlatformCall::canUseIAP = false;

std::string PlatformCall::getDeviceUniqueID() {
    return AndroidHelper::getDeviceUniqueID();
}

std::string PlatformCall::getUniqueName() {
    return shortenName(getDeviceUniqueID());
}

// An id of up to 10 bytes passes unchanged; a longer one gives exactly 10 bytes. For
// "abcdefghijklmn", i = 0 takes byte 10 (k), i = 1 takes byte 12 (m), and i = 2 would need byte
// 14, which is past the end, so the result is "kmcdefghij". Bytes 11, 13 and so on, and those
// after byte 28, are not read: ids that differ only there get the same name.
std::string PlatformCall::shortenName(const std::string& id) {
    if (id.size() <= 10) return id;
    std::string out = id.substr(0, 10);
    // Mixes the tail into the first ten characters: character i becomes character 10 + 2i.
    for (size_t i = 0; i < 10 && 10 + 2 * i < id.size(); ++i) out[i] = id[10 + 2 * i];
    return out;
}

std::string PlatformCall::getAppVer() {
    return AndroidHelper::getAppVer();
}
int PlatformCall::getAndroidOSVer() {
    return AndroidHelper::getAndroidOSVer();
}
void PlatformCall::restartGame() {
    AndroidHelper::restartGame();
}
void PlatformCall::vibrate(int milliseconds) {
    AndroidHelper::vibrateJNI(milliseconds);
}
bool PlatformCall::sendSms(const std::string& number, const std::string& text) {
    return AndroidHelper::sendSms(number, text);
}
bool PlatformCall::hasInternet() {
    return AndroidHelper::hasInternet();
}
void PlatformCall::likeFanPage() {
    AndroidHelper::likeFanPage();
}
void PlatformCall::showNativeLikeBt() {
    AndroidHelper::showNativeLikeBt();
}
void PlatformCall::hideNativeLikeBt() {
    AndroidHelper::hideNativeLikeBt();
}
void PlatformCall::rateApp() {
    AndroidHelper::rateApp(AndroidHelper::kPackageName);
}
void PlatformCall::addLikeBtn() {
    AndroidHelper::addLikeButton();
}

// Only starts the purchase. A success comes back later through the onPurchased hook set in
// installNativeEntryPoints, which leads to onPurchasedIAB.
void PlatformCall::buyIAP(const std::string& productId, std::string payload) {
    if (!AndroidHelper::isBillingAvailable()) {
        MsgBox* box = MsgBox::create();
        box->closeOnOutsideTouch = true;
        box->show(util_getText("billingNotAvailable").c_str(), false, 0.0f);
        return;
    }
    // An empty payload is filled with the login type directly followed by the user id, so the type
    // "x" and the id 42 give "x42". Without user information it stays empty and the purchase still
    // goes ahead.
    if (payload.empty() && GlobalVar::myInfo) {
        payload = GlobalVar::myInfo->loginType + std::to_string(GlobalVar::myInfo->uid);
    }
    AndroidHelper::purchase(productId, payload);
}

// Passes a finished purchase on to be checked: the product id and its token are copied into a
// fixed-size request and sent through the sendPBCmd hook. Nothing is consumed here; that is a
// separate call.
void PlatformCall::onPurchasedIAB(const std::string& productId, const std::string& token) {
    CommandRequestCheckIAB request = CommandRequestCheckIAB_init_zero;
    // A purchase cut to fit would be refused by the store as someone else's: report it instead.
    if (productId.size() >= sizeof(request.productId) || token.size() >= sizeof(request.purchaseData)) {
        eng::log("purchase of %zu-byte product id with a %zu-byte token does not fit the request; not sent",
                 productId.size(), token.size());
        billingError(-1);
        return;
    }
    request.cmdId = kCmdRequestCheckIAB;
    // The + 1 copies the terminator too, which is why the check above already refuses a length
    // equal to the field's size: a field of 40 bytes takes at most 39 characters.
    std::memcpy(request.productId, productId.c_str(), productId.size() + 1);
    std::memcpy(request.purchaseData, token.c_str(), token.size() + 1);
    if (AppHooks::get().sendPBCmd) {
        AppHooks::get().sendPBCmd(&request, CommandRequestCheckIAB_fields, kCheckIABMaxSize);
    } else {
        eng::log("purchase check of %s: no connection to send it on", productId.c_str());
    }
    // Shown whether or not the request could be sent, and gone after one second without waiting
    // for an answer.
    util_showLoadingIcon(1.0f);
}

bool PlatformCall::consume(const std::string& productId) {
    return AndroidHelper::consume(productId);
}

// Puts the code in place of "@code" in the text, for instance the -1 that onPurchasedIAB passes
// for a purchase too long to send. The restart waits for the box's button, so the player can read
// the message first.
void PlatformCall::billingError(int code) {
    std::string text = util_getText("billingError");
    util_replace(text, "@code", std::to_string(code));
    MsgBox* box = MsgBox::create();
    box->callback = [](bool) { util_restartGame(false); };
    box->show(text.c_str(), false, 0.0f);
}

// Drops the callback without running it, so a caller must not wait for its report.
void PlatformCall::initIAP(std::function<void(bool)>) {}
void PlatformCall::finfinishTransaction(const std::string&) {}

bool PlatformCall::hasRewardVideo() {
    return AndroidHelper::hasRewardVideo();
}
void PlatformCall::showRewardVideo() {
    AndroidHelper::showRewardVideo();
}

// The amount is passed on as it came. What the player gets for it is up to the handler; without
// one, only the log records the bonus.
void PlatformCall::onRewardVideo(int amount) {
    eng::log("ad bonus %d", amount);
    if (AppHooks::get().onRewardVideo) {
        AppHooks::get().onRewardVideo(amount);
    } else {
        eng::log("ad bonus %d: no reward handler", amount);
    }
}

void PlatformCall::onCachedRewardVideo() {}

void PlatformCall::logEvent(const std::string&, const std::string&) {}
void PlatformCall::showLocalNotification(const std::string&, int, int) {}
void PlatformCall::cancelLocalNotification(int) {}
void PlatformCall::cancelAllLocalNotifications() {}
void PlatformCall::askForNotify() {}

// Each hook is assigned, not added, so calling this again leaves the same routes. The handlers in
// AppHooks are looked up when an event arrives and may therefore be set later than this.
void PlatformCall::installNativeEntryPoints() {
    platform::NativeHooks& hooks = platform::NativeHooks::get();
    // Only status 1 is reported as true. This path does not go through finishLogin, so a login
    // still waiting keeps its flag and its timeout.
    hooks.nativeUpdateFBStatus = [](int status) {
        if (AppHooks::get().handleFBStatus) {
            AppHooks::get().handleFBStatus(status == 1);
        } else {
            eng::log("social status %d: nobody to tell", status);
        }
    };
    hooks.didCompleteAdMustReward = [](int amount) { onRewardVideo(amount); };
    // A failed purchase is only logged; the store shows its own message.
    hooks.billingError = [](int code) { eng::log("###error biling %d", code); };
    // The event brings only the product id, so the token that the check needs is fetched here.
    hooks.onPurchased = [](const std::string& productId) {
        onPurchasedIAB(productId, AndroidHelper::getPurchaseToken(productId));
    };
}
