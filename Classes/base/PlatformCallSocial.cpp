// The social network half of the platform facade: login, friends, share and invite dialogs.
#include <memory>
#include <vector>

#include "AppHooks.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "MsgBox.h"
#include "PlatformCall.h"
#include "SocialPlugin.h"
#include "UtilText.h"
#include "base/Log.h"
#include "resources/JsonFile.h"
#include "resources/UserDefault.h"
#include "scene/Director.h"
#include "scheduler/Scheduler.h"

using platform::SocialPlugin;

namespace {

constexpr const char* kTimeoutKey = "PlatformCall.socialLoginTimeout";
// Tells the login being answered from an earlier one that was given up.
uint64_t s_loginId = 0;
// Only the address is used: together with kTimeoutKey it identifies the scheduled timeout, so
// schedule and unschedule must pass the same pair.
int s_timeoutTarget = 0;

// What a login asked from a screen of the game runs once the plug-in is ready (empty otherwise).
std::function<void()> s_onReadyFromGame;

// Flushed at once, so that tryLoginFacebook finds the choice on the next start even if the process
// ends soon after.
void storeLoginRemembered(bool remembered) {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setBoolForKey("hasLoginFB", remembered);
    store->flush();
}

// The common end of a social login: the plug-in's answer, the timeout and the return to the
// foreground all come here, and the first one wins. Code 0 is success, any other value a failure.
// The id turns away late answers: if login 1 has timed out and login 2 is running, an answer
// carrying 1 does not match s_loginId and is dropped.
void finishLogin(uint64_t loginId, int code) {
    if (!PlatformCall::isLoggingFb || loginId != s_loginId) return;  // given up already
    eng::Director::getInstance()->getScheduler()->unschedule(kTimeoutKey, &s_timeoutTarget);
    // Cleared before any handler runs, so a handler may start a new login; loginFacebook would
    // ignore it while the flag is set.
    PlatformCall::isLoggingFb = false;
    const bool ok = code == 0;
    storeLoginRemembered(ok);
    // A login reported as failed, including one given up for lack of an answer, should leave no
    // session behind in the plug-in.
    if (!ok) SocialPlugin::getInstance()->logout();
    if (AppHooks::get().handleFBStatus) {
        AppHooks::get().handleFBStatus(ok);
    } else {
        eng::log("social login %s: nobody to tell", ok ? "ready" : "failed");
    }
    // A login not asked for from a game screen ends here, without a message box: the status
    // handler is all it tells.
    if (!s_onReadyFromGame) return;
    std::function<void()> onReady;
    // Taken out of the static before it runs, so it serves one login only, and a login begun
    // inside onReady can store its own function without replacing the one being run.
    onReady.swap(s_onReadyFromGame);
    if (ok) {
        onReady();
        return;
    }
    eng::log("social login failed (%d): the player stays where he is", code);
    if (MsgBox* box = MsgBox::create()) box->show(util_getText("facebookerr").c_str(), false, 0.0f);
}

}  // namespace

// True means that a login was asked for, not that it worked; the outcome arrives later through
// handleFBStatus.
bool PlatformCall::tryLoginFacebook() {
    if (!eng::UserDefault::getInstance()->getBoolForKey("hasLoginFB", false)) return false;
    loginFacebook(true);
    return true;
}

// Starts one login at a time and returns at once. The flag, the login's number and the timeout are
// all set before the plug-in is asked, and finishLogin undoes the waiting state.
void PlatformCall::loginFacebook(bool silent) {
    if (isLoggingFb) return;
    isLoggingFb = true;
    // An explicit login is remembered before its answer; a silent one is forgotten until it works.
    storeLoginRemembered(!silent);
    GlobalVar::avaTex = nullptr;
    // Both lambdas below keep their own copy of this number, so an answer can be matched to the
    // login it belongs to.
    const uint64_t loginId = ++s_loginId;
    // A plug-in that never answers must not block every later login.
    eng::Director::getInstance()->getScheduler()->schedule(
        [loginId](float) {
            eng::log("social login: no answer after %.0f s, given up", kSocialLoginTimeout);
            finishLogin(loginId, SocialPlugin::kNotAvailable);
        },
        &s_timeoutTarget, kSocialLoginTimeout, 0, 0.0f, false, kTimeoutKey);
    // Comes last because the plug-in might answer within this very call: finishLogin then finds
    // the flag and number in place and a timeout to remove.
    SocialPlugin::getInstance()->login(
        kLoginPermissions, [loginId](int code, const std::string&) { finishLogin(loginId, code); });
}

void PlatformCall::loginFacebookFromGame(std::function<void()> onReady) {
    // Checked here as well as in loginFacebook, so that a second request cannot replace the
    // function that the running login is to call.
    if (isLoggingFb) return;
    // An empty onReady becomes a function that does nothing, because finishLogin takes an empty
    // s_onReadyFromGame to mean that no game screen asked, and would then show no message on
    // failure.
    s_onReadyFromGame = onReady ? std::move(onReady) : [] {};
    loginFacebook(false);
}

void PlatformCall::onForeground() {
    if (!isLoggingFb) return;
    eng::log("social login: still waiting on return to the foreground, given up");
    // Ends the running login as a failure under its own number. An answer the plug-in gives
    // afterwards is dropped by finishLogin.
    finishLogin(s_loginId, SocialPlugin::kNotAvailable);
}

std::string PlatformCall::getFacebookId() {
    return SocialPlugin::getInstance()->getUserID();
}
std::string PlatformCall::getFacebookName() {
    return SocialPlugin::getInstance()->getName();
}
std::string PlatformCall::getFBToken() {
    return SocialPlugin::getInstance()->getAccessToken();
}
void PlatformCall::clearFbToken() {
    SocialPlugin::getInstance()->logout();
}

void PlatformCall::shareLink(const std::string& link, const std::string& name, const std::string& description,
                             DialogCallback onResult) {
    SocialPlugin::Params params = {{"dialog", "shareLink"}, {"link", link}};
    if (!name.empty()) params["name"] = name;
    if (!description.empty()) params["description"] = description;
    SocialPlugin* plugin = SocialPlugin::getInstance();
    // Asked once the parameters are complete, since the plug-in judges the whole set. The fallback
    // changes only the kind of dialog and keeps the link, name and description.
    if (!plugin->canPresentDialog(params)) params["dialog"] = "feedDialog";
    plugin->dialog(params, std::move(onResult));
}

void PlatformCall::inviteFriends(const std::string& title, const std::string& message,
                                 DialogCallback onResult) {
    // Only friends who do not have the application yet are offered.
    SocialPlugin::getInstance()->appRequest(
        {{"message", message}, {"title", title}, {"filters", "app_non_users"}}, std::move(onResult));
}

void PlatformCall::doGetFriendsPlayedGame() {
    // Cleared before the login check, so a player who is not logged in ends up with an empty list
    // and not with the previous one.
    GlobalVar::friends.clear();
    SocialPlugin* plugin = SocialPlugin::getInstance();
    if (!plugin->isLoggedIn()) return;
    plugin->api("/me/friends", SocialPlugin::HttpMethod::GET, {},
                [](int, const std::string& answer) { onGetFriendsPlayedGame(answer); });
}

void PlatformCall::onGetFriendsPlayedGame(const std::string& answer) {
    // Cleared again because a second request may have gone out before the first was answered: each
    // answer replaces the list instead of adding the same friends twice.
    GlobalVar::friends.clear();
    eng::log("[PlatformCall] get friendlist: %s", answer.c_str());
    if (answer.empty()) return;
    rapidjson::Document doc;
    std::string error;
    if (!eng::JsonFile::parse(answer, &doc, &error) || !doc.IsObject()) {
        eng::log("[PlatformCall] friend list is not a JSON object: %s", error.c_str());
        return;
    }
    auto message = doc.FindMember("error_message");
    if (message != doc.MemberEnd() && message->value.IsString()) {
        // The social session has expired: log in again once the player has read why.
        MsgBox* box = MsgBox::create();
        // The player has to press the button: a touch beside the box would close it without the
        // callback, and no new login would follow.
        box->closeOnOutsideTouch = false;
        // The order matters: the old session is ended first, then the connection is closed, and
        // only then does the new login begin. Without the fbLogout hook the plug-in is logged out
        // directly.
        box->callback = [](bool) {
            if (AppHooks::get().fbLogout)
                AppHooks::get().fbLogout();
            else
                clearFbToken();
            if (AppHooks::get().closeConnection) AppHooks::get().closeConnection();
            loginFacebook(false);
        };
        box->show(util_getText("sessionFBExpired").c_str(), false, 0.0f);
        return;
    }
    auto data = doc.FindMember("data");
    if (data == doc.MemberEnd() || !data->value.IsArray()) return;
    std::vector<FriendInfo> request;
    for (const rapidjson::Value& element : data->value.GetArray()) {
        // Counts the friends accepted so far, so elements skipped as malformed or too long do not
        // use up the limit of 100.
        if (request.size() >= kMaxFriends) break;
        if (!element.IsObject()) continue;
        auto id = element.FindMember("id");
        auto name = element.FindMember("name");
        if (id == element.MemberEnd() || name == element.MemberEnd() || !id->value.IsString() ||
            !name->value.IsString()) {
            continue;
        }
        const std::string socialId(id->value.GetString(), id->value.GetStringLength());
        if (socialId.size() > kMaxFriendIdBytes) {
            eng::log("[PlatformCall] friend id of %zu bytes skipped: it does not fit the request",
                     socialId.size());
            continue;
        }
        FriendInfo record = FriendInfo_init_zero;
        std::snprintf(record.userName, sizeof(record.userName), "%s", socialId.c_str());
        // The request and GlobalVar::friends grow together, so the same index means the same
        // friend in both. The other fields of info keep their defaults, such as uid 0, until the
        // server's answers fill them.
        request.push_back(record);
        sFriendInfo info;
        info.socialId = socialId;
        info.name.assign(name->value.GetString(), name->value.GetStringLength());
        GlobalVar::friends.push_back(info);
    }
    // Also called with an empty request when no element could be used.
    if (AppHooks::get().doRequestFindFriends) {
        AppHooks::get().doRequestFindFriends(request);
    } else {
        eng::log("[PlatformCall] %zu friends: nobody to ask which of them play", request.size());
    }
}

// When logged out it returns without calling onResult, so a caller must not depend on getting an
// answer.
void PlatformCall::getFriendScores(DialogCallback onResult) {
    SocialPlugin* plugin = SocialPlugin::getInstance();
    if (!plugin->isLoggedIn()) return;
    plugin->api(Constants::kSocialAppId + "/scores", SocialPlugin::HttpMethod::GET, {}, std::move(onResult));
}

// The answer is ignored: a score that could not be posted is neither reported nor sent again.
void PlatformCall::updateFBScores(int64_t score) {
    SocialPlugin* plugin = SocialPlugin::getInstance();
    if (!plugin->isLoggedIn()) return;
    plugin->api(Constants::kSocialAppId + "/scores", SocialPlugin::HttpMethod::POST,
                {{"score", std::to_string(static_cast<long long>(score))}}, [](int, const std::string&) {});
}

// Does what onGetFriendsPlayedGame does after parsing, but with four fixed entries: it fills the
// friend list and asks the hook about the same ids, with no social login needed.
void PlatformCall::_fake() {
    GlobalVar::friends.clear();
    std::vector<FriendInfo> request;
    const char* names[4][2] = {
        {"100001", "Minh Anh"}, {"100002", "Quốc Bảo"}, {"100003", "Thu Hà"}, {"100004", "Đức Huy"}};
    for (auto& n : names) {
        FriendInfo record = FriendInfo_init_zero;
        std::snprintf(record.userName, sizeof(record.userName), "%s", n[0]);
        request.push_back(record);
        sFriendInfo info;
        info.socialId = n[0];
        info.name = n[1];
        GlobalVar::friends.push_back(info);
    }
    if (AppHooks::get().doRequestFindFriends) AppHooks::get().doRequestFindFriends(request);
}

void PlatformCall::resetForTest() {
    isLoggingFb = false;
    canUseIAP = false;
    // Makes an answer still on its way out of date, so that finishLogin refuses it even if a new
    // login is already running.
    ++s_loginId;
    eng::Director::getInstance()->getScheduler()->unschedule(kTimeoutKey, &s_timeoutTarget);
}
