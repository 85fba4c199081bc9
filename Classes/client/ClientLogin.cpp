// The automatic login: the connection report, the login request and its limits, the guest name,
// the login answer with its configuration copy, and the return to the login scene.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "AppHooks.h"
#include "BaseScene.h"
#include "CGameConfig.h"
#include "ClientMsgHandle.h"
#include "ClientRoom.h"
#include "ClientScenes.h"
#include "CommandIds.h"
#include "GlobalVar.h"
#include "MsgBox.h"
#include "NetworkManager.h"
#include "PlatformCall.h"
#include "UtilHttp.h"
#include "UtilText.h"
#include "base/Log.h"
#include "resources/UserDefault.h"
#include "scene/Director.h"

namespace CLIENT {

namespace {

constexpr unsigned kLoginMaxSize = 2489;

// A device id the login limits cannot carry is replaced by a stable digest of it, so that the
// guest login is always sent.
std::string validGuestSecret(const std::string& deviceId) {
    if (deviceId.size() >= GameMsgHandle::kGuestSecretMin &&
        deviceId.size() <= GameMsgHandle::kGuestSecretMax)
        return deviceId;
    uint64_t hash = 1469598103934665603ULL;  // FNV-1a
    for (unsigned char c : deviceId) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The device-derived name; a device id too short for a name of the login's length gets one
// that is long enough.
std::string uniqueName() {
    const std::string name = PlatformCall::getUniqueName();
    return name.size() < GameMsgHandle::kGuestNameMin ? "guest" + name : name;
}

std::string text(const char* key) {
    return util_getConfig(key, eng::Value("")).asString();
}

void sendGuestLogin() {
    GameMsgHandle* handle = GameMsgHandle::getInstance();
    handle->sendLogin(handle->getRndName(), validGuestSecret(PlatformCall::getDeviceUniqueID()), false);
}

}  // namespace

void GameMsgHandle::handleOnConnected() {
    GlobalVar::gameState = kConnConnected;
    if (PlatformCall::tryLoginFacebook()) return;  // the platform's report continues the login
    sendGuestLogin();
}

void GameMsgHandle::handleFBStatus(bool ok) {
    GlobalVar::fbReady = ok ? 1 : -1;
    if (GlobalVar::gameState != kConnConnected) return;
    if (ok) {
        sendLoginWithFB();
    } else {
        sendGuestLogin();
    }
}

void GameMsgHandle::sendLoginWithFB() {
    sendLogin("", PlatformCall::getFBToken(), true);
}

std::string GameMsgHandle::getRndPass() {
    return PlatformCall::getDeviceUniqueID();
}

std::string GameMsgHandle::getRndName() {
    if (GlobalVar::randomNameCount < 0) GlobalVar::randomNameCount = 0;
    eng::UserDefault* store = eng::UserDefault::getInstance();
    std::string name;
    if (GlobalVar::randomNameCount > 0) {
        name = uniqueName() + std::to_string(GlobalVar::randomNameCount);
        store->setStringForKey(kKeyUserName, name);
        return name;
    }
    name = store->getStringForKey(kKeyUserName, "");
    if (name.empty()) {
        name = uniqueName();
        store->setStringForKey(kKeyUserName, name);
    }
    return name;
}

void GameMsgHandle::sendLogin(const std::string& name, const std::string& secret, bool social) {
    if (NetworkManager::ssid.empty()) return;
    if (social) {
        if (!name.empty() || secret.empty() || secret.size() > kSocialSecretMax) return;
    } else {
        if (name.size() < kGuestNameMin || name.size() > kGuestNameMax) return;
        if (secret.size() < kGuestSecretMin || secret.size() > kGuestSecretMax) return;
    }
    GlobalVar::requestLoginFB = social;

    auto request = std::make_unique<CommandRequestLogin>();
    request->cmdId = kCmdRequestLogin;
    std::snprintf(request->userName, sizeof request->userName, "%s", name.c_str());
    request->isSocial = social;
    std::string tail = secret;
    if (secret.size() > kSecretTail) {
        const std::string head = secret.substr(0, secret.size() - kSecretTail);
        tail = secret.substr(secret.size() - kSecretTail);
        request->has_tokenHead = true;
        std::snprintf(request->tokenHead, sizeof request->tokenHead, "%s", head.c_str());
    }
    const std::string password = tail + NetworkManager::ssid;
    const size_t size = std::min(password.size(), sizeof request->password.bytes);
    std::memcpy(request->password.bytes, password.data(), size);
    request->password.size = static_cast<pb_size_t>(size);
    NetworkManager::getInstance()->sendPBCmd(request.get(), CommandRequestLogin_fields, kLoginMaxSize);

    GlobalVar::myData.lastLoginSocial = social;
    if (GlobalVar::myData.firstRunRounds == 0)
        PlatformCall::logEvent(social ? "login fb" : "login guest", "1");
}

void GameMsgHandle::handleLoginResult(const CommandNotifyLoginResult* answer) {
    if (!answer) return;
    if (answer->success) {
        if (GlobalVar::myData.firstRunRounds == 0)
            PlatformCall::logEvent(
                GlobalVar::myData.lastLoginSocial ? "login fb receive" : "login guest receive", "1");
        eng::log("Login OK");
        GlobalVar::gameState = kConnLoggedIn;
        CGameConfig* config = CGameConfig::getInstance();
        // Here the local server runs in this process and reads this very configuration. The answer
        // was made from it but carries only the levels the login result encodes, so copying its game
        // server blocks back would cut the server's own levels: keep them when the server read the file.
        if (!config->configLoaded) {
            const int blocks = std::min<int>(answer->gameSvrParams_count, CGameConfig::kMaxGameSvr);
            config->numGameSvr = blocks;
            for (int i = 0; i < blocks; ++i) config->gameSvrParams[i] = answer->gameSvrParams[i];
        }
        config->rateAppReward = answer->rateAppReward;
        config->shareReward = answer->shareReward;
        config->inviteReward = answer->inviteReward;
        config->likeFanpageReward = answer->likeFanpageReward;
        config->videoReward = answer->videoReward;
        config->supportPhone = answer->supportPhone;
        config->resVersion = answer->resVersion;
        config->gameOrder = answer->gameOrder;
        config->supportMail = answer->supportMail;
        config->enableIAP = answer->enableIAP;
        config->batNT = answer->batNT;
        if (auto* login = dynamic_cast<LoginSceneApi*>(GlobalVar::curScene)) {
            login->prepareAndLoadLobby();
        } else {
            eng::log("client: logged in, but the current scene is not the login scene");
        }
        return;
    }

    MsgBox* box = MsgBox::create();
    if (box) box->callback = [](bool) {};
    const int code = answer->has_failCode ? answer->failCode : -1;
    std::string message;
    switch (code) {
        case 1:
            if (GlobalVar::randomNameCount >= 0) {
                // The name is taken: try the next variant without a word.
                ++GlobalVar::randomNameCount;
                sendGuestLogin();
                return;
            }
            message = text("wrongpass");
            break;
        case 2:
            message = text("concurrent");
            break;
        case 3:
        case 4:
            message = text("errfailedlogin");
            break;
        case 5:
            PlatformCall::clearFbToken();
            message = text("sessionExpired");
            break;
        case 6:
            message = text("facebookerr");
            break;
        default:
            message = text("errlogin");
            break;
    }
    if (box) box->show(message.c_str(), false, 0);
    sendGuestLogin();
}

void GameMsgHandle::handleOnClosed(bool showBox) {
    if (showBox) {
        MsgBox* box = MsgBox::create();
        if (!box) return;
        box->closeOnOutsideTouch = false;
        box->callback = [](bool) { util_restartGame(false); };
        box->show(text("disconnect").c_str(), false, 0);
        if (box->getParent()) box->setLocalZOrder(kZOrderDisconnectBox);
        return;
    }
    // The server has let the player go: so does the client's copy of his room.
    if (CRoom* room = GlobalVar::room) {
        GlobalVar::room = nullptr;
        room->destroy();
        delete room;
    }
    releaseKeptRoomList();
    collectRecords();
    if (!AppHooks::get().createLoginScene) {
        eng::log("client: the connection closed, but there is no login scene to return to");
        return;
    }
    eng::Scene* login = AppHooks::get().createLoginScene();
    if (login) eng::Director::getInstance()->replaceScene(login);
}

void GameMsgHandle::handleOnConnectError(int) {}

void GameMsgHandle::showLoginGUI() {}

void GameMsgHandle::handleFistLoginInDay(int day, int amountPerDay) {
    GlobalVar::hasDailyGift = true;
    GlobalVar::dailyGiftDay = day;
    GlobalVar::goldPerDay = amountPerDay;
}

}  // namespace CLIENT
