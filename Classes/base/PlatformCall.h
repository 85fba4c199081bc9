#pragma once
// The one place through which the client reaches platform services: the social network through
// its plug-in, everything else through the Java bridge (AndroidHelper). Static members only.
#include <cstdint>
#include <functional>
#include <string>

class PlatformCall {
  public:
    using DialogCallback = std::function<void(int code, const std::string& response)>;

    static bool isLoggingFb;  // a social login is running; another request is ignored
    static bool canUseIAP;    // the shop offers the in-app store (nothing sets it)

    // A social login that has not been answered after this long is reported as failed.
    static constexpr float kSocialLoginTimeout = 60.0f;
    static constexpr const char* kLoginPermissions = "public_profile,email,user_friends";
    static constexpr size_t kMaxFriends = 100;
    // FriendInfo.userName holds 40 bytes with its terminator: a longer id would be sent cut and
    // never match anyone, so it is skipped.
    static constexpr size_t kMaxFriendIdBytes = 39;
    static constexpr size_t kCheckIABMaxSize = 16031;

    // --- social network
    static bool tryLoginFacebook();
    static void loginFacebook(bool silent);
    // The social login a guest asks for from a screen of the game: the plug-in is asked first, and
    // only once it answers ready does onReady run (the caller takes him off the local server, and
    // the login scene logs him in socially). A failure shows the "facebookerr" text and leaves him
    // where he is.
    static void loginFacebookFromGame(std::function<void()> onReady);
    static std::string getFacebookId();
    static std::string getFacebookName();
    static std::string getFBToken();
    static void clearFbToken();
    static void shareLink(const std::string& link, const std::string& name, const std::string& description,
                          DialogCallback onResult);
    static void inviteFriends(const std::string& title, const std::string& message, DialogCallback onResult);
    static void doGetFriendsPlayedGame();
    static void onGetFriendsPlayedGame(const std::string& answer);
    static void getFriendScores(DialogCallback onResult);
    static void updateFBScores(int64_t score);
    static void _fake();

    // --- device and application
    static std::string getDeviceUniqueID();
    static std::string getUniqueName();
    static std::string shortenName(const std::string& id);
    static std::string getAppVer();
    static int getAndroidOSVer();
    static void restartGame();
    static void vibrate(int milliseconds);
    static bool sendSms(const std::string& number, const std::string& text);
    static bool hasInternet();
    static void likeFanPage();
    static void showNativeLikeBt();
    static void hideNativeLikeBt();
    static void rateApp();
    static void addLikeBtn();

    // --- store purchases
    static void buyIAP(const std::string& productId, std::string payload);
    static void onPurchasedIAB(const std::string& productId, const std::string& token);
    static bool consume(const std::string& productId);
    static void billingError(int code);
    static void initIAP(std::function<void(bool)> onResult);
    static void finfinishTransaction(const std::string& productId);

    // --- rewarded video
    static bool hasRewardVideo();
    static void showRewardVideo();
    static void onRewardVideo(int amount);
    static void onCachedRewardVideo();

    // --- analytics and notifications: nothing on this platform
    static void logEvent(const std::string& name, const std::string& value);
    static void showLocalNotification(const std::string& text, int seconds, int id);
    static void cancelLocalNotification(int id);
    static void cancelAllLocalNotifications();
    static void askForNotify();

    // The application came back to the foreground: a social login still waiting is given up.
    static void onForeground();
    // Routes the Android layer's native entry points to the facade.
    static void installNativeEntryPoints();
    // Tests: flags cleared, pending login forgotten.
    static void resetForTest();
};
