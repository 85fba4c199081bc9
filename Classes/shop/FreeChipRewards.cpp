#include "FreeChipRewards.h"

#include <cstdio>
#include <ctime>

#include "AppHooks.h"
#include "CUserInfo.h"
#include "ClientMsgHandle.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "MsgBox.h"
#include "NetworkManager.h"
#include "PlatformCall.h"
#include "UtilAsset.h"
#include "UtilText.h"
#include "base/Log.h"
#include "resources/JsonFile.h"

#ifndef VANTO_URL_DOWNLOAD_PAGE
#define VANTO_URL_DOWNLOAD_PAGE "https://vanto.invalid"
#endif

namespace {

// Reward types of the claim (command 40).
constexpr int kClaimRating = 1;
constexpr int kClaimSharing = 2;
constexpr int kClaimInviting = 3;

// The text of a key; a key without a text gives an empty text.
std::string text(const char* key) {
    return util_getConfig(key, eng::Value("")).asString();
}

// A one-button box, closed by its button or by a touch beside it.
MsgBox* showBox(const std::string& message) {
    MsgBox* box = MsgBox::create();
    if (!box) {
        eng::log("free chips: the box \"%s\" could not be built", message.c_str());
        return nullptr;
    }
    box->show(message.c_str(), false, 0.0f);
    return box;
}

bool isSocialLogin(const CUserInfo* me) {
    return me->loginType == "f";
}

// The social login asked for by the player, then off the local server once it is ready (a
// failure is told and leaves him in the hub).
void relogin() {
    PlatformCall::loginFacebookFromGame([] { CLIENT::NetworkManager::getInstance()->close(false); });
}

// A guest is offered the social login instead of the reward; a touch beside the box just closes it.
void showGuestBox() {
    MsgBox* box = MsgBox::create();
    if (!box) return;
    box->callback = [](bool accepted) {
        if (accepted) relogin();
    };
    box->show(text("notFBLogin").c_str(), nullptr, util_getAssetName(Constants::ASS_BT_FB_RELOGIN).c_str());
}

void claim(int type, int flag) {
    if (GlobalVar::myInfo) GlobalVar::myInfo->rewardFlags[flag] = 1;
    CLIENT::GameMsgHandle::getInstance()->doRequestUpdateFreeChip(type);
    showBox(text("updateMoneyLater"));
}

// The invitation result names the invited friends in the array "to".
size_t invitedCount(const std::string& result) {
    rapidjson::Document doc;
    std::string error;
    if (!eng::JsonFile::parse(result, &doc, &error) || !doc.IsObject()) {
        eng::log("free chips: the invitation result is not a JSON object: %s", error.c_str());
        return 0;
    }
    auto to = doc.FindMember("to");
    if (to == doc.MemberEnd() || !to->value.IsArray()) {
        eng::log("free chips: the invitation result lists nobody");
        return 0;
    }
    return to->value.Size();
}

void onInviteResult(int code, const std::string& result) {
    if (code != 0) {
        if (result == FreeChipRewards::kExpiredSession) {
            MsgBox* box = MsgBox::create();
            if (!box) return;
            box->closeOnOutsideTouch = false;
            box->callback = [](bool) {
                if (AppHooks::get().fbLogout)
                    AppHooks::get().fbLogout();
                else
                    PlatformCall::clearFbToken();
                // An expired session: off the local server at once, then the interactive login.
                CLIENT::NetworkManager::getInstance()->close(false);
                PlatformCall::loginFacebook(false);
            };
            box->show(text("sessionFBExpired").c_str(), false, 0.0f);
            return;
        }
        eng::log("free chips: the invitation failed (%d): %s", code, result.c_str());
        showBox(text("notSuccess"));
        return;
    }
    if (invitedCount(result) < FreeChipRewards::kInviteMinimum) {
        showBox(text("notInviteEnoughFriend"));
        return;
    }
    claim(kClaimInviting, kRewardInvited);
}

void onShareResult(int code, const std::string& result) {
    if (code != 0 || result == FreeChipRewards::kShareCancelled) {
        eng::log("free chips: the share did not happen (%d): %s", code, result.c_str());
        showBox(text("notSuccess"));
        return;
    }
    claim(kClaimSharing, kRewardShared);
}

std::string shareLink() {
    std::time_t now = std::time(nullptr);
    if (now == static_cast<std::time_t>(-1)) {
        std::fprintf(stderr, "time() failed in file %s at line # %d\n", __FILE__, __LINE__);
        now = 0;
    }
    return std::string(VANTO_URL_DOWNLOAD_PAGE) + FreeChipRewards::kSharePath +
           "?ref=" + std::to_string(static_cast<long long>(now));
}

}  // namespace

bool doInviteFriends() {
    CUserInfo* me = GlobalVar::myInfo;
    if (!me || me->rewardFlags[kRewardInvited]) {
        showBox(text("alreadyReward"));
        return false;
    }
    const std::string title = text("inviteFriendMin");
    const std::string message = text("inviteDesc");
    if (!isSocialLogin(me)) {
        showGuestBox();
        return false;
    }
    PlatformCall::inviteFriends(title, message, onInviteResult);
    return true;
}

bool doShareLink() {
    CUserInfo* me = GlobalVar::myInfo;
    if (!me || me->rewardFlags[kRewardShared]) {
        showBox(text("alreadyReward"));
        return false;
    }
    const std::string link = shareLink();
    if (!isSocialLogin(me)) {
        showGuestBox();
        return false;
    }
    PlatformCall::shareLink(link, "", "", onShareResult);
    return true;
}

bool doRateApp() {
    CUserInfo* me = GlobalVar::myInfo;
    if (!me || me->rewardFlags[kRewardRated]) {
        showBox(text("rated"));
        return false;
    }
    // The reward goes with opening the store page; nothing checks that a rating follows.
    me->rewardFlags[kRewardRated] = 1;
    CLIENT::GameMsgHandle::getInstance()->doRequestUpdateFreeChip(kClaimRating);
    PlatformCall::rateApp();
    return true;
}
