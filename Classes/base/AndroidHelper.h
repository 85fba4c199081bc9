#pragma once
// The library's side of the Android layer: each member calls one static Java method through the
// bridge. When the method is missing (an older Android layer) the member answers neutrally.
#include <string>

class AndroidHelper {
  public:
    static constexpr const char* kPackageName = "com.telvaresk.qorvaOff";

    static std::string getPurchaseToken(const std::string& productId);
    static void restartGame();
    static bool hasRewardVideo();
    static bool hasInternet();
    static void showNativeLikeBt();
    static void hideNativeLikeBt();
    static void showRewardVideo();
    static void loginFacebook();
    static void clearFbToken();
    static std::string getFBToken();
    static void likeFanPage();
    static std::string getAppVer();
    static int getAndroidOSVer();
    static std::string getDeviceUniqueID();
    static bool sendSms(const std::string& number, const std::string& text);
    static void vibrateJNI(int milliseconds);
    static bool isBillingAvailable();
    static void purchase(const std::string& productId, const std::string& payload);
    static bool consume(const std::string& productId);
    static bool isPurchased(const std::string& productId);
    // Called by the platform facade without a log line.
    static void rateApp(const std::string& packageName);
    static void addLikeButton();

    // The activity class: the package name followed by ".AppActivity".
    static std::string activityClass();
};
