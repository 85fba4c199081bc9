/*
 * Forwards game requests to static Java methods and turns their results into plain C++ values.
 * Each forwarding member names a class, a method and a JNI signature, and callJava does the lookup
 * and the call. asText and asFlag then accept a result only when it has the expected type, so a
 * caller gets an empty string or false instead of an error. Some methods live in the utility class
 * and others in the activity class, whose name is built from the package. No state is kept between
 * calls.
 */
#include "AndroidHelper.h"

#include "JavaBridge.h"
#include "base/Log.h"

namespace {

constexpr const char* kUtils = "utils.Utils";
// The JNI descriptor of a string argument or result: slashes, a leading L and the closing
// semicolon are all part of it, whereas class names passed to the bridge use dots.
constexpr const char* kString = "Ljava/lang/String;";

// One call: the log line (when given), the method lookup, then the call. A missing method
// gives a null value, which each member turns into its neutral answer.
eng::Value callJava(const char* logLine, const std::string& className, const char* method,
                    const std::string& signature, const eng::ValueVector& args = {}) {
    // The text goes through "%s", so a percent sign in it is not read as a format.
    if (logLine) eng::log("%s", logLine);
    platform::JavaBridge* bridge = platform::JavaBridge::getInstance();
    // The lookup uses the same class, name and signature as the call below; a Java method with the
    // right name but other parameter or return types counts as missing.
    if (!bridge->findStaticMethod(className, method, signature)) return eng::Value();
    return bridge->callStaticMethod(className, method, signature, args);
}

// Any type other than STRING gives "", so a caller cannot tell a missing method from a Java method
// that returned an empty string.
std::string asText(const eng::Value& v) {
    return v.getType() == eng::Value::Type::STRING ? v.asString() : "";
}
// The type is tested first, so a number or a text is false rather than being converted.
bool asFlag(const eng::Value& v) {
    return v.getType() == eng::Value::Type::BOOLEAN && v.asBool();
}

}  // namespace

std::string AndroidHelper::activityClass() {
    return std::string(kPackageName) + ".AppActivity";
}

// The signature comes out as "(Ljava/lang/String;)Ljava/lang/String;": one string in, one string
// out.
std::string AndroidHelper::getPurchaseToken(const std::string& productId) {
    return asText(callJava("get JAVA getPurchaseToken", kUtils, "getPurchaseToken",
                           std::string("(") + kString + ")" + kString, {eng::Value(productId)}));
}

void AndroidHelper::restartGame() {
    callJava("get JAVA restartGame", activityClass(), "restartGame", "()V");
}

// In a JNI signature Z is boolean, so asFlag can accept the result; false means either no video or
// no such method.
bool AndroidHelper::hasRewardVideo() {
    return asFlag(callJava("get JAVA hasRewardedVideo", kUtils, "hasRewardedVideo", "()Z"));
}

bool AndroidHelper::hasInternet() {
    return asFlag(callJava("get JAVA hasInternet", kUtils, "hasInternet", "()Z"));
}

void AndroidHelper::showNativeLikeBt() {
    callJava(nullptr, kUtils, "showLikeBt", "()V");
}

void AndroidHelper::hideNativeLikeBt() {
    callJava(nullptr, kUtils, "hideLikeBt", "()V");
}

void AndroidHelper::showRewardVideo() {
    callJava("get JAVA showRewardedVideo", kUtils, "showRewardedVideo", "()V");
}

// The social login goes through the plug-in; the Java side has nothing to do.
void AndroidHelper::loginFacebook() {}

void AndroidHelper::clearFbToken() {
    callJava("get JAVA clearFbToken", activityClass(), "clearFbToken", "()V");
}

std::string AndroidHelper::getFBToken() {
    return asText(
        callJava("get JAVA getFBToken", activityClass(), "getFBToken", std::string("()") + kString));
}

void AndroidHelper::likeFanPage() {
    callJava("get JAVA likeFanPage", kUtils, "clickLikeButton", "()V");
}

// The type is checked here rather than through asText, so that a missing method gives "" and not a
// bare "android v". A Java result of "1.2" becomes "android v1.2".
std::string AndroidHelper::getAppVer() {
    const eng::Value v = callJava("get JAVA getAppVer", kUtils, "getAppVer", std::string("()") + kString);
    if (v.getType() != eng::Value::Type::STRING) return "";
    return "android v" + v.asString();
}

// 0 stands for an unknown version, so a test such as "at least 21" fails when the method is
// missing.
int AndroidHelper::getAndroidOSVer() {
    const eng::Value v = callJava("get JAVA getAndroidOSVer", kUtils, "getAndroidVer", "()I");
    return v.getType() == eng::Value::Type::INTEGER ? v.asInt() : 0;
}

std::string AndroidHelper::getDeviceUniqueID() {
    return asText(callJava("get JAVA getDeviceUniqueID", activityClass(), "getDeviceUniqueID",
                           std::string("()") + kString));
}

// Both arguments are strings, so the signature cannot catch a swap: the number must stay first and
// the text second.
bool AndroidHelper::sendSms(const std::string& number, const std::string& text) {
    return asFlag(callJava("get JAVA sendSMS", activityClass(), "sendSMS",
                           std::string("(") + kString + kString + ")Z",
                           {eng::Value(number), eng::Value(text)}));
}

void AndroidHelper::vibrateJNI(int milliseconds) {
    callJava("get JAVA vibrateJNI", activityClass(), "vibrate", "(I)V", {eng::Value(milliseconds)});
}

bool AndroidHelper::isBillingAvailable() {
    return asFlag(callJava("get JAVA isBillingAvailable", kUtils, "isBillingAvailable", "()Z"));
}

// Nothing comes back from this call, not even whether the Java method was found; the outcome has
// to be learned by other means.
void AndroidHelper::purchase(const std::string& productId, const std::string& payload) {
    callJava("get JAVA purchase", kUtils, "purchase", std::string("(") + kString + kString + ")V",
             {eng::Value(productId), eng::Value(payload)});
}

bool AndroidHelper::consume(const std::string& productId) {
    return asFlag(callJava("get JAVA consume", kUtils, "consume", std::string("(") + kString + ")Z",
                           {eng::Value(productId)}));
}

bool AndroidHelper::isPurchased(const std::string& productId) {
    return asFlag(callJava("get JAVA isPurchased", kUtils, "isPurchased", std::string("(") + kString + ")Z",
                           {eng::Value(productId)}));
}

// The null log line makes callJava skip logging; the call itself works like the others.
void AndroidHelper::rateApp(const std::string& packageName) {
    callJava(nullptr, kUtils, "rateApp", std::string("(") + kString + ")V", {eng::Value(packageName)});
}

void AndroidHelper::addLikeButton() {
    callJava(nullptr, kUtils, "addLikeButton", "()V");
}
