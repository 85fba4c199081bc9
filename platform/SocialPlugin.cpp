/*
 * Sends logins, Graph calls, dialogs and app requests down one path. request() records each one
 * and picks its script, then either parks the callback as pending or queues the answer on the
 * scheduler. Both ways end in deliver(), which updates the login state before it calls back. The
 * script is chosen when the request is made, so it must be set before that.
 */
#include "SocialPlugin.h"

#include "base/Log.h"
#include "scene/Director.h"
#include "scheduler/Scheduler.h"

namespace platform {

namespace {

SocialPlugin* s_instance = nullptr;

std::string dialogName(const SocialPlugin::Params& params) {
    auto it = params.find("dialog");
    return it == params.end() ? "" : it->second;
}

}  // namespace

SocialPlugin* SocialPlugin::getInstance() {
    if (!s_instance) s_instance = new SocialPlugin();
    return s_instance;
}

// Held callbacks are dropped unanswered, and the end of _lifetime turns answers already queued
// into no-ops.
void SocialPlugin::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

void SocialPlugin::login(const std::string& permissions, Callback callback) {
    request(Kind::LOGIN, permissions, HttpMethod::GET, {}, std::move(callback));
}

// The account fields are kept and only hidden by the getters, so a later successful login shows
// the same account.
void SocialPlugin::logout() {
    _loggedIn = false;
    ++_logouts;
}

void SocialPlugin::api(const std::string& path, HttpMethod method, const Params& params, Callback callback) {
    request(Kind::GRAPH, path, method, params, std::move(callback));
}

bool SocialPlugin::canPresentDialog(const Params& params) const {
    return _presentable.count(dialogName(params)) > 0;
}

void SocialPlugin::dialog(const Params& params, Callback callback) {
    request(Kind::DIALOG, dialogName(params), HttpMethod::GET, params, std::move(callback));
}

void SocialPlugin::appRequest(const Params& params, Callback callback) {
    request(Kind::APP_REQUEST, "", HttpMethod::GET, params, std::move(callback));
}

void SocialPlugin::setAccount(const std::string& userId, const std::string& userName,
                              const std::string& accessToken) {
    _userId = userId;
    _userName = userName;
    _accessToken = accessToken;
}

void SocialPlugin::script(Kind kind, const std::string& target, int code, const std::string& text) {
    Script s;
    s.code = code;
    s.text = text;
    _scripts[{kind, target}] = s;
}

// Replaces an answer scripted for the same kind and target. Requests already held are not released
// by a later script(); they wait for answerPending().
void SocialPlugin::hold(Kind kind, const std::string& target) {
    Script s;
    s.held = true;
    _scripts[{kind, target}] = s;
}

void SocialPlugin::request(Kind kind, const std::string& target, HttpMethod method, const Params& params,
                           Callback callback) {
    _requests.push_back(Request{kind, target, method, params});
    Script s;
    auto it = _scripts.find({kind, target});
    // The exact target wins: with GRAPH scripts for "me" and "", a request for "me" takes the
    // first and one for "friends" the second. With neither, s keeps its default failure.
    if (it == _scripts.end()) it = _scripts.find({kind, ""});
    if (it != _scripts.end()) s = it->second;
    if (s.held) {
        _pending.push_back(Pending{kind, std::move(callback)});
        return;
    }
    // The lambda holds a raw this, so it needs a way to tell that the object is gone. A shared_ptr
    // copy would keep the count above zero and hide that.
    std::weak_ptr<int> alive = _lifetime;
    eng::Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [this, alive, kind, callback, s] {
            if (alive.expired()) return;  // the plug-in is gone, and its answers with it
            deliver(kind, callback, s.code, s.text);
        });
}

void SocialPlugin::deliver(Kind kind, const Callback& callback, int code, const std::string& text) {
    if (kind == Kind::LOGIN) {
        // A failed login also ends an earlier logged-in state. Setting this before the callback
        // lets the callback read the account.
        _loggedIn = code == 0;
        if (code != 0) eng::log("SocialPlugin: login failed (%d): %s", code, text.c_str());
    }
    if (callback) callback(code, text);
}

bool SocialPlugin::answerPending(Kind kind, int code, const std::string& text) {
    for (auto it = _pending.begin(); it != _pending.end(); ++it) {
        if (it->kind != kind) continue;
        // Taken out and erased before it runs, because the callback may make a request that is
        // held in turn, and growing _pending would invalidate the iterator.
        Callback callback = std::move(it->callback);
        _pending.erase(it);
        deliver(kind, callback, code, text);
        return true;
    }
    return false;
}

size_t SocialPlugin::getPendingCount(Kind kind) const {
    size_t n = 0;
    for (const Pending& p : _pending) n += p.kind == kind ? 1 : 0;
    return n;
}

}  // namespace platform
