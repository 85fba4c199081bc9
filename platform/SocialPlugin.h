#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform {

// Stand-in for the social-network plug-in: login, account, Graph requests, dialogs and app
// requests, with answers scripted by tests. Answers arrive on the main thread at the start of the
// next frame. Without a script a request fails with code -1 "not available"; a held request waits
// until answerPending() (a plug-in that never answers). Every request is recorded.
class SocialPlugin {
  public:
    using Params = std::map<std::string, std::string>;
    using Callback = std::function<void(int code, const std::string& text)>;
    enum class HttpMethod { GET, POST };
    enum class Kind { LOGIN, GRAPH, DIALOG, APP_REQUEST };
    struct Request {
        Kind kind;
        std::string target;  // the permissions, the Graph path, or the "dialog" parameter
        HttpMethod method;
        Params params;
    };

    static constexpr int kNotAvailable = -1;

    static SocialPlugin* getInstance();
    static void destroyInstance();

    // Code 0 is success; a successful login logs in as the scripted account.
    void login(const std::string& permissions, Callback callback);
    void logout();
    bool isLoggedIn() const { return _loggedIn; }
    std::string getUserID() const { return _loggedIn ? _userId : ""; }
    std::string getName() const { return _loggedIn ? _userName : ""; }
    std::string getAccessToken() const { return _loggedIn ? _accessToken : ""; }

    void api(const std::string& path, HttpMethod method, const Params& params, Callback callback);
    // True when the "dialog" parameter names a dialog set presentable.
    bool canPresentDialog(const Params& params) const;
    void dialog(const Params& params, Callback callback);
    void appRequest(const Params& params, Callback callback);

    // Scripting. An empty target scripts every request of the kind without a script of its own.
    void setAccount(const std::string& userId, const std::string& userName, const std::string& accessToken);
    void script(Kind kind, const std::string& target, int code, const std::string& text);
    void hold(Kind kind, const std::string& target = "");
    void setPresentableDialogs(const std::set<std::string>& dialogNames) { _presentable = dialogNames; }
    // Answers the oldest held request of the kind at once; false when none is waiting.
    bool answerPending(Kind kind, int code, const std::string& text);
    size_t getPendingCount(Kind kind) const;

    const std::vector<Request>& getRequests() const { return _requests; }
    int getLogoutCount() const { return _logouts; }

  private:
    struct Script {
        bool held = false;
        int code = kNotAvailable;
        std::string text = "not available";
    };
    struct Pending {
        Kind kind;
        Callback callback;
    };

    SocialPlugin() = default;
    void request(Kind kind, const std::string& target, HttpMethod method, const Params& params,
                 Callback callback);
    void deliver(Kind kind, const Callback& callback, int code, const std::string& text);

    bool _loggedIn = false;
    std::string _userId, _userName, _accessToken;
    std::map<std::pair<Kind, std::string>, Script> _scripts;
    std::set<std::string> _presentable;
    std::vector<Pending> _pending;
    std::vector<Request> _requests;
    int _logouts = 0;
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);  // queued answers check it
};

}  // namespace platform
