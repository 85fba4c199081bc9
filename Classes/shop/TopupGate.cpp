/*
 * Decides whether a player may open the top-up hub and otherwise offers a reward video. The side
 * service is asked twice in a row, first about the player's address and, only if that is in the
 * country, for a version number that is compared with the game's own. startSilentCheck runs this
 * without showing anything, showTopup with a spinner and message boxes, and both record success in
 * GlobalVar::myData.topUpAllowed, after which no more questions are asked. install connects these
 * entry points to the shop and app hooks.
 */
#include "TopupGate.h"

#include <cstdlib>
#include <functional>
#include <vector>

#include "AppHooks.h"
#include "CGameConfig.h"
#include "ClientMsgHandle.h"
#include "Constants.h"
#include "DlgMgr.h"
#include "GlobalVar.h"
#include "MsgBox.h"
#include "PlatformCall.h"
#include "ShopHooks.h"
#include "TopupWindow.h"
#include "UtilHttp.h"
#include "UtilIP.h"
#include "UtilText.h"
#include "base/Log.h"
#include "network/Downloader.h"
#include "ui/LoadingIcon.h"

namespace TopupGate {

namespace {

using OnBody = std::function<void(const unsigned char* data, size_t length)>;
using OnFailure = std::function<void(int code)>;

// Both paths are appended to the base as they stand, so the base must not end in a slash.
// buildBase also uses this one to find where the base ends.
constexpr const char* kAddressPath = "/checkip";
constexpr const char* kVersionPath = "/version";

// Kept apart from s_base because an empty address can be set on purpose: it then means no service,
// whereas an unset one falls back to buildBase.
bool s_baseSet = false;
std::string s_base;

// The build's setting, as the asset-name table holds it: the address endpoint less its path.
// A build that names none keeps the gate closed without asking the placeholder host.
std::string buildBase() {
#ifdef VANTO_NO_SIDE_SERVICE
    return "";
#else
    const std::string& url = Constants::CONST_URL_IP;
    // Cuts at the last occurrence, dropping the path and whatever follows it. An address without
    // the path is taken as the base unchanged.
    const size_t path = url.rfind(kAddressPath);
    return path == std::string::npos ? url : url.substr(0, path);
#endif
}

std::string base() {
    return s_baseSet ? s_base : buildBase();
}

bool isHttp(const std::string& address) {
    // Matches "https" as well, since only the first four characters are compared. The comparison
    // is case-sensitive.
    return address.compare(0, 4, "http") == 0;
}

// One GET into memory on its own downloader, as the app base's downloads go (one task, 15 s).
// The failure reaches the caller instead of the download service's box, whose answer would
// log the player out of the local server.
void fetch(const std::string& url, OnBody onBody, OnFailure onFailure) {
    eng::network::DownloaderHints hints;
    hints.countOfMaxProcessingTasks = 1;
    hints.timeoutInSeconds = kDownloadTimeout;
    // No one else owns the downloader: it is deleted in whichever handler ends the fetch, or on
    // the last line when no task could be made.
    auto* downloader = new eng::network::Downloader(hints);
    downloader->onDataTaskSuccess = [downloader, onBody](const eng::network::DownloadTask&,
                                                         std::vector<unsigned char>& data) {
        const std::vector<unsigned char> body = data;
        delete downloader;
        if (onBody) onBody(body.data(), body.size());
    };
    downloader->onTaskError = [downloader, onFailure](const eng::network::DownloadTask& task, int code,
                                                      int internal, const std::string& text) {
        eng::log("top-up gate: %s did not answer (%d/%d %s)",
                 eng::network::Downloader::addressForLog(task.requestURL).c_str(), code, internal,
                 text.c_str());
        delete downloader;
        // The caller gets the internal code, not the downloader's own; in the interactive check
        // this is the number the player sees.
        if (onFailure) onFailure(internal);
    };
    if (!downloader->createDownloadDataTask(url, "topupGate")) delete downloader;
}

// The side service's address as it may be asked: empty (nothing asked) for a build without one
// or an address that is not HTTP, each said once in the log.
enum class Service { kNone, kRefused, kReady };
Service service() {
    const std::string address = base();
    static bool told = false;
    static std::string toldOf;
    // Remembers the last address looked at, so repeated calls stay quiet but a changed address is
    // reported afresh. Going from one refused address to another and back logs three times.
    const bool tell = !told || toldOf != address;
    told = true;
    toldOf = address;
    if (address.empty()) {
        if (tell) eng::log("top-up gate: this build names no side service; top-up stays closed");
        return Service::kNone;
    }
    if (!isHttp(address)) {
        if (tell) eng::log("top-up gate: side service address refused, not HTTP: %s", address.c_str());
        return Service::kRefused;
    }
    return Service::kReady;
}

void openHub(bool freeChip) {
    TopupWindow* hub = TopupWindow::create();
    if (!hub) {
        eng::log("shop: the hub could not be built");
        return;
    }
    // The mode is chosen before the hub is shown. It also decides the layer: free chips at
    // kZOrderDialog, top-up at kZOrderTopup.
    hub->switchMode(freeChip);
    DlgMgr::getInstance()->showDlg(hub, freeChip ? kZOrderDialog : kZOrderTopup, true, false);
}

// A fresh box of this Part's kind: z 100, modal, closed by a touch beside it.
void showBox(const std::string& text, bool twoButtons, std::function<void(bool)> onAnswer) {
    MsgBox* box = MsgBox::create();
    // Set before the box is shown, so an answer finds it in place. Plain notices pass null.
    box->callback = std::move(onAnswer);
    box->show(text.c_str(), twoButtons, 0.0f);
}

// The interactive gate's failure: the error text, and the player stays where he is.
void reportFailure(int code) {
    // Takes the waiting spinner away before the box asks for a touch. The text's "@e" is then
    // replaced by the failure code.
    util_clearLoadingIcon();
    std::string text = util_getText("errInternet");
    util_replace(text, "@e", std::to_string(code));
    showBox(text, false, nullptr);
}

void onVersionAnswer(const unsigned char* data, size_t length, bool interactive) {
    const int64_t remote = readVersion(data, length);
    const int32_t local = GlobalVar::gameVersion;
    if (interactive) {
        // At most 64 bytes of the answer go into the log, and null data counts as length 0 so that
        // it is not read.
        const std::string body(reinterpret_cast<const char*>(data), data ? (length < 64 ? length : 64) : 0);
        eng::log("ver remote %s => convert: %lld, compare to local: %d", body.c_str(),
                 static_cast<long long>(remote), local);
        util_clearLoadingIcon();
    }
    // The service's number has to reach the game's: with a local version of 120, an answer of 119
    // keeps the gate closed, while 120 or more opens it. An unreadable answer counts as 0.
    if (remote < local) {
        if (interactive) util_showVideoAdWithConfirm();
        return;
    }
    // The silent check stops here with the flag set, so the next showTopup opens the hub without a
    // fetch.
    GlobalVar::myData.topUpAllowed = true;
    if (interactive) openHub(false);
}

}  // namespace

void setServiceBase(const std::string& address) {
    s_baseSet = true;
    s_base = address;
}

void resetServiceBase() {
    s_baseSet = false;
    s_base.clear();
}

std::string addressUrl() {
    return base() + kAddressPath;
}
std::string versionUrl() {
    return base() + kVersionPath;
}

int64_t readVersion(const unsigned char* data, size_t length) {
    if (!data || length == 0) return 0;
    // The copy supplies the ending zero that strtoll needs. Reading stops at the first character
    // that is no digit: "12abc" gives 12, "1.2.3" gives 1 and "abc" gives 0.
    const std::string body(reinterpret_cast<const char*>(data), length);
    const long long value = std::strtoll(body.c_str(), nullptr, 10);
    return static_cast<int64_t>(value);
}

void startSilentCheck() {
    // The flag is tested first, so once top-up is allowed the service's address is not even looked
    // at. Any failure on this path ends quietly, as both fetches pass no failure handler.
    if (GlobalVar::myData.topUpAllowed || service() != Service::kReady) return;
    fetch(
        addressUrl(),
        [](const unsigned char* data, size_t length) {
            _ipReturn(data, length, [](bool inCountry) {
                if (!inCountry) return;
                fetch(
                    versionUrl(),
                    [](const unsigned char* body, size_t size) { onVersionAnswer(body, size, false); },
                    nullptr);
            });
        },
        nullptr);
}

void showTopup() {
    CGameConfig::getInstance();
    PlatformCall::canUseIAP = false;
    // An earlier check, silent or interactive, already opened the gate, so neither spinner nor
    // fetch is needed.
    if (GlobalVar::myData.topUpAllowed) {
        openHub(false);
        return;
    }
    const Service state = service();
    if (state == Service::kNone) {
        // Nothing could ever open the gate in this build: the video is all there is to offer.
        util_showVideoAdWithConfirm();
        return;
    }
    util_showLoadingIcon(kGateSpinnerSeconds);
    if (state != Service::kReady) return;  // the spinner goes by itself
    fetch(
        addressUrl(),
        [](const unsigned char* data, size_t length) {
            _ipReturn(data, length, [](bool inCountry) {
                // Outside the country the version is never requested. Inside it the spinner stays
                // up through the second fetch, and onVersionAnswer or reportFailure clears it.
                if (!inCountry) {
                    util_clearLoadingIcon();
                    util_showVideoAdWithConfirm();
                    return;
                }
                fetch(
                    versionUrl(),
                    [](const unsigned char* body, size_t size) { onVersionAnswer(body, size, true); },
                    reportFailure);
            });
        },
        reportFailure);
}

void showFreeChip() {
    // Opens the hub directly, since free chips do not depend on the gate.
    openHub(true);
}

void install() {
    // Until this has run, the hooks do not lead here. Running it again only assigns the same
    // functions.
    ShopHooks& shop = ShopHooks::get();
    shop.showTopup = showTopup;
    shop.showFreeChip = showFreeChip;
    shop.startTopupCheck = startSilentCheck;
    AppHooks::get().onRewardVideo = util_onRewardVideo;
}

}  // namespace TopupGate

void util_showVideoAdWithConfirm() {
    // Declining does nothing. showBox sits in an unnamed namespace within TopupGate, so this
    // qualified name works only inside the same source file.
    TopupGate::showBox(util_getText("adconfirm"), true, [](bool accepted) {
        if (accepted) util_doViewVideoReward();
    });
}

// Returns true only when a video was actually started. The connection is tested before the video,
// so an offline player is offered a restart instead of being told that no video is available.
bool util_doViewVideoReward() {
    if (!PlatformCall::hasInternet()) {
        TopupGate::showBox(util_getConfig("errInternetRestart", eng::Value("no Internet")).asString(), true,
                           [](bool accepted) {
                               if (accepted) PlatformCall::restartGame();
                           });
        return false;
    }
    if (PlatformCall::hasRewardVideo()) {
        util_showLoadingIcon(TopupGate::kVideoSpinnerSeconds);
        PlatformCall::showRewardVideo();
        return true;
    }
    TopupGate::showBox(util_getConfig("videoNotAvailable", eng::Value("video no available")).asString(),
                       false, nullptr);
    return false;
}

void util_onRewardVideo(int amount) {
    // Zero counts as a watched video; only a negative amount means it was skipped. The amount
    // itself is not passed on: the request carries just the fixed reward type.
    if (amount >= 0) {
        CLIENT::GameMsgHandle::getInstance()->doRequestUpdateFreeChip(TopupGate::kVideoRewardType);
        return;
    }
    TopupGate::showBox(util_getText("videoSkip"), false, nullptr);
}
