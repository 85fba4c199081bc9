#include <pb_decode.h>
#include <pb_encode.h>

#include "AndroidHelper.h"
#include "BaseTestEnv.h"
#include "CUserInfo.h"
#include "Command.pb.h"
#include "MsgBox.h"
#include "ui/LoadingIcon.h"

using platform::JavaBridge;
using platform::SocialPlugin;

namespace {

// Gives nullptr both without a current scene and without a box on it. With several boxes it
// returns the first, so a test that expects a second message must remove the earlier box.
MsgBox* findBox() {
    if (!GlobalVar::curScene) return nullptr;
    for (eng::Node* child : GlobalVar::curScene->getChildren()) {
        if (auto* box = dynamic_cast<MsgBox*>(child)) return box;
    }
    return nullptr;
}

// Builds an answer with count friends whose ids are padded in front with the digit 1 up to
// idBytes: number 0 becomes 11111110, number 25 becomes 11111125. An id already that long stays as
// it is. Ids can repeat, since 0 and 10 both give 11111110.
std::string friendList(int count, size_t idBytes = 8) {
    std::string json = "{\"data\":[";
    for (int i = 0; i < count; ++i) {
        std::string id = std::to_string(i);
        id.insert(0, idBytes > id.size() ? idBytes - id.size() : 0, '1');
        json +=
            std::string(i ? "," : "") + "{\"id\":\"" + id + "\",\"name\":\"Bạn " + std::to_string(i) + "\"}";
    }
    return json + "]}";
}

}  // namespace

class PlatformTest : public BaseTest {
  protected:
    void SetUp() override {
        BaseTest::SetUp();
        launch();
        frames(1);
        // The hooks are set after launch(), so these recorders replace whatever the launch may
        // have put there.
        AppHooks::get().handleFBStatus = [this](bool ready) { statuses.push_back(ready); };
        AppHooks::get().doRequestFindFriends = [this](const std::vector<FriendInfo>& f) {
            requests.push_back(f);
        };
        // Encodes the record during the call, so nothing depends on the caller's struct
        // afterwards. max is the room given to the encoder; a record that needs more fails the
        // assertion, which leaves only this lambda, and nothing is added to sent.
        AppHooks::get().sendPBCmd = [this](const void* record, const pb_msgdesc_t* fields, size_t max) {
            std::vector<uint8_t> buffer(max);
            pb_ostream_t out = pb_ostream_from_buffer(buffer.data(), max);
            ASSERT_TRUE(pb_encode(&out, fields, record));
            // Cut to the bytes really written, because the tests decode the whole vector and
            // unused space would be read as part of the message.
            buffer.resize(out.bytes_written);
            sent.push_back(buffer);
        };
    }
    // Counts login requests that reached the plug-in, including those it holds without an answer;
    // each comparison adds 0 or 1.
    int logins() const {
        int n = 0;
        for (const auto& r : SocialPlugin::getInstance()->getRequests())
            n += r.kind == SocialPlugin::Kind::LOGIN;
        return n;
    }
    bool remembered() { return eng::UserDefault::getInstance()->getBoolForKey("hasLoginFB", false); }

    // One entry for each call of the hook, in order, so an unexpected repeat shows up as well as a
    // wrong value.
    std::vector<bool> statuses;
    std::vector<std::vector<FriendInfo>> requests;
    std::vector<std::vector<uint8_t>> sent;
};

TEST_F(PlatformTest, OneSocialLoginAtATimeAndTheSettingFollowsIt) {
    SocialPlugin* plugin = SocialPlugin::getInstance();
    // Holding keeps the first login pending, so the second call below meets one in progress and
    // must not reach the plug-in.
    plugin->hold(SocialPlugin::Kind::LOGIN);
    PlatformCall::loginFacebook(false);
    PlatformCall::loginFacebook(false);
    EXPECT_EQ(logins(), 1);
    EXPECT_TRUE(remembered()) << "an explicit login is remembered before its answer";
    EXPECT_EQ(plugin->getRequests().front().target, "public_profile,email,user_friends");
    // A code other than 0 is a failure: false is reported once, the remembered setting is taken
    // back and isLoggingFb is released for the next try.
    ASSERT_TRUE(plugin->answerPending(SocialPlugin::Kind::LOGIN, 5, "cancelled"));
    EXPECT_EQ(statuses, std::vector<bool>{false});
    EXPECT_FALSE(remembered());
    EXPECT_EQ(plugin->getLogoutCount(), 1) << "a failed login logs out";
    EXPECT_FALSE(PlatformCall::isLoggingFb);

    plugin->setAccount("42", "Lan", "token");
    // From here on the plug-in answers logins by itself with code 0, a success.
    plugin->script(SocialPlugin::Kind::LOGIN, "", 0, "");
    // The failed login cleared the setting, so it is put back for tryLoginFacebook to have a
    // remembered login to resume.
    eng::UserDefault::getInstance()->setBoolForKey("hasLoginFB", true);
    EXPECT_TRUE(PlatformCall::tryLoginFacebook());
    EXPECT_FALSE(remembered()) << "a silent login is forgotten until it works";
    frames(2);
    EXPECT_EQ(statuses, (std::vector<bool>{false, true}));
    EXPECT_TRUE(remembered());
    EXPECT_EQ(PlatformCall::getFacebookId(), "42");
    // The client changes the setting four times here: on for the explicit login, off when it
    // fails, off for the silent try, on when that works. Four flushes are one for each change.
    EXPECT_GE(eng::UserDefault::getInstance()->getFlushCount(), 4);
}

// A plug-in that never answers does not block logins for the rest of the run.
TEST_F(PlatformTest, AnUnansweredLoginIsGivenUpAfterAMinuteOrOnReturn) {
    SocialPlugin* plugin = SocialPlugin::getInstance();
    plugin->hold(SocialPlugin::Kind::LOGIN);
    PlatformCall::loginFacebook(true);
    // The game runs 40 frames a second, so this is 59 seconds, just short of the limit. The 80
    // frames below bring it to 61, and the login is given up with false.
    frames(40 * 59);
    EXPECT_TRUE(statuses.empty());
    frames(40 * 2);
    EXPECT_EQ(statuses, std::vector<bool>{false});
    EXPECT_FALSE(PlatformCall::isLoggingFb);
    // The late answer of the given-up login changes nothing.
    plugin->answerPending(SocialPlugin::Kind::LOGIN, 0, "");
    EXPECT_EQ(statuses.size(), 1u);

    PlatformCall::loginFacebook(false);
    // The second login goes out although the plug-in never answered the first in time.
    EXPECT_EQ(logins(), 2);
    eng::Application::getInstance()->enterBackground();
    // Coming back to the foreground ends a pending login at once, without waiting for the minute,
    // and adds a second false.
    eng::Application::getInstance()->enterForeground();
    EXPECT_EQ(statuses, (std::vector<bool>{false, false}));
    EXPECT_FALSE(PlatformCall::isLoggingFb);
}

TEST_F(PlatformTest, FriendListKeepsAHundredValidFriends) {
    // Of 150 friends the first 100 are kept, and the request carries the same number as the global
    // list.
    PlatformCall::onGetFriendsPlayedGame(friendList(150));
    EXPECT_EQ(GlobalVar::friends.size(), 100u);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].size(), 100u);
    EXPECT_STREQ(requests[0][0].userName, "11111110");
    EXPECT_EQ(GlobalVar::friends[0].name, "Bạn 0");

    // Six entries, one usable. Ids of 41 and 40 bytes are too long, while 39 bytes still fit with
    // their terminator; the others lack a name, lack an id, or have a number where the id string
    // belongs.
    PlatformCall::onGetFriendsPlayedGame(
        "{\"data\":[{\"id\":\"" + std::string(41, '9') + "\",\"name\":\"long\"},{\"id\":\"" +
        std::string(40, '7') + "\",\"name\":\"cut\"},{\"id\":\"" + std::string(39, '8') +
        "\",\"name\":\"max\"},{\"id\":\"5\"},{\"name\":\"x\"},{\"id\":7,\"name\":\"n\"}]}");
    // The new answer replaces the list instead of adding to it: the 100 friends from before are
    // gone.
    ASSERT_EQ(GlobalVar::friends.size(), 1u) << "an id that does not fit the request is skipped";
    EXPECT_EQ(GlobalVar::friends[0].name, "max");
    ASSERT_EQ(requests.back().size(), 1u);
    EXPECT_EQ(std::string(requests.back()[0].userName), std::string(39, '8'))
        << "the longest id is sent whole";

    requests.clear();
    for (const char* bad : {"", "not json", "[1,2]", "{\"data\":5}"})
        PlatformCall::onGetFriendsPlayedGame(bad);
    // One friend was left from the answer before, so an empty list shows that a broken answer
    // clears it.
    EXPECT_TRUE(GlobalVar::friends.empty());
    EXPECT_TRUE(requests.empty()) << "a broken answer sent a request";
}

TEST_F(PlatformTest, AnExpiredSessionAsksThePlayerThenLogsInAgain) {
    int logouts = 0, closes = 0;
    AppHooks::get().fbLogout = [&] { ++logouts; };
    AppHooks::get().closeConnection = [&] { ++closes; };
    SocialPlugin::getInstance()->hold(SocialPlugin::Kind::LOGIN);
    PlatformCall::onGetFriendsPlayedGame("{\"error_message\":\"Session expired\"}");
    MsgBox* box = findBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->closeOnOutsideTouch);
    EXPECT_EQ(box->getText(), util_getText("sessionFBExpired"));
    // Nothing is sent to the plug-in until the player agrees. Accepting then logs out, closes the
    // connection and starts the login, each once.
    EXPECT_EQ(logins(), 0);
    box->onAnswer(true);
    EXPECT_EQ(logouts, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(logins(), 1);
    EXPECT_TRUE(remembered()) << "the new login is an explicit one";
}

TEST_F(PlatformTest, ShortDeviceName) {
    EXPECT_EQ(PlatformCall::shortenName("abc"), "abc");
    // Names over ten characters are folded: the first ten stay, then every second character from
    // index 10 on overwrites them from the front. X at 10 replaces the 0; a, c, e, g, i replace 0
    // to 4; with 30 characters, index 28 reaches the last place and nothing of the first ten
    // remains.
    EXPECT_EQ(PlatformCall::shortenName("0123456789X"), "X123456789");
    EXPECT_EQ(PlatformCall::shortenName("0123456789abcdefghij"), "acegi56789");
    EXPECT_EQ(PlatformCall::shortenName("0123456789ABCDEFGHIJKLMNOPQRST"), "ACEGIKMOQS");
    JavaBridge::getInstance()->setResult(JavaBridge::kActivityClass, "getDeviceUniqueID",
                                         "()Ljava/lang/String;", eng::Value("0123456789X"));
    EXPECT_EQ(PlatformCall::getUniqueName(), "X123456789");
}

TEST_F(PlatformTest, PurchasesUseTheirPayloadAndRefuseWhatCannotBeSent) {
    JavaBridge* bridge = JavaBridge::getInstance();
    bridge->setResult("utils.Utils", "isBillingAvailable", "()Z", eng::Value(true));
    SUserLoginData login;
    CUserInfo me(login);
    me.loginType = "u";
    me.uid = 1;
    // Points the global at a local object, so it must be set back to nullptr before the test ends.
    GlobalVar::myInfo = &me;
    PlatformCall::buyIAP("vantooff_1", "given");
    PlatformCall::buyIAP("vantooff_1", "");
    auto purchases = bridge->callsOf("purchase");
    ASSERT_EQ(purchases.size(), 2u);
    EXPECT_EQ(purchases[0].args[1].asString(), "given");
    // Without a given payload, one is made from the login type and the user id: "u" and 1 give
    // "u1".
    EXPECT_EQ(purchases[1].args[1].asString(), "u1");
    GlobalVar::myInfo = nullptr;

    bridge->setResult("utils.Utils", "isBillingAvailable", "()Z", eng::Value(false));
    PlatformCall::buyIAP("vantooff_1", "");
    // Still two purchases: without billing the call stops before the bridge and shows a box, which
    // may be closed by a touch beside it.
    EXPECT_EQ(bridge->callsOf("purchase").size(), 2u);
    ASSERT_NE(findBox(), nullptr);
    EXPECT_TRUE(findBox()->closeOnOutsideTouch);
    // Removed so that findBox() further down can only find the message about the long token.
    findBox()->removeFromParent();

    // A bought product reaches the server with its token, and the spinner shows for a second.
    bridge->setResult("utils.Utils", "getPurchaseToken", "(Ljava/lang/String;)Ljava/lang/String;",
                      eng::Value("TOKEN-1"));
    PlatformCall::installNativeEntryPoints();
    Java_utils_Utils_onPurchased("vantooff_2");
    ASSERT_EQ(sent.size(), 1u);
    CommandRequestCheckIAB check = CommandRequestCheckIAB_init_zero;
    pb_istream_t in = pb_istream_from_buffer(sent[0].data(), sent[0].size());
    ASSERT_TRUE(pb_decode(&in, CommandRequestCheckIAB_fields, &check));
    EXPECT_EQ(check.cmdId, 18);
    EXPECT_STREQ(check.productId, "vantooff_2");
    EXPECT_STREQ(check.purchaseData, "TOKEN-1");
    EXPECT_NE(GlobalVar::curScene->getChildByTag(LoadingIcon::kTag), nullptr);
    // 42 frames at 40 a second are 1.05 seconds, just past the spinner's one.
    frames(42);
    EXPECT_EQ(GlobalVar::curScene->getChildByTag(LoadingIcon::kTag), nullptr);

    // A token too long for the request is never sent cut: the player sees the billing error.
    PlatformCall::onPurchasedIAB("vantooff_2", std::string(16000, 't'));
    EXPECT_EQ(sent.size(), 1u);
    ASSERT_NE(findBox(), nullptr);
    EXPECT_NE(findBox()->getText().find("-1"), std::string::npos);
}

TEST_F(PlatformTest, EntryPointsReachTheClient) {
    std::vector<int> videos;
    AppHooks::get().onRewardVideo = [&](int amount) { videos.push_back(amount); };
    PlatformCall::installNativeEntryPoints();
    // Only the value 1 is shown to mean logged in; 2 arrives as false.
    Java_com_telvaresk_qorvaOff_AppActivity_nativeUpdateFBStatus(2);
    Java_com_telvaresk_qorvaOff_AppActivity_nativeUpdateFBStatus(1);
    EXPECT_EQ(statuses, (std::vector<bool>{false, true}));
    Java_utils_Utils_didCompleteAdMustReward(0);
    // A negative amount is passed on to the hook unchanged and is logged as well.
    Java_utils_Utils_didCompleteAdMustReward(-1);
    EXPECT_EQ(videos, (std::vector<int>{0, -1}));
    EXPECT_TRUE(eng::LogCapture::contains("ad bonus -1"));
    Java_utils_Utils_billingError(7);
    EXPECT_TRUE(eng::LogCapture::contains("###error biling 7"));
    EXPECT_EQ(findBox(), nullptr) << "a billing error from the store is only logged";
    EXPECT_FALSE(Java_utils_Utils_isPOTI());
}

TEST_F(PlatformTest, ShareAndInviteDialogs) {
    SocialPlugin* plugin = SocialPlugin::getInstance();
    // The plug-in has not been told that it can present shareLink, so this call falls back to
    // feedDialog. The same call after setPresentableDialogs uses shareLink.
    PlatformCall::shareLink("http://l", "", "desc", nullptr);
    plugin->setPresentableDialogs({"shareLink"});
    PlatformCall::shareLink("http://l", "name", "", nullptr);
    PlatformCall::inviteFriends("T", "M", nullptr);
    const auto& r = plugin->getRequests();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].params.at("dialog"), "feedDialog");
    // A text the caller leaves empty is left out of the parameters altogether, not sent as an
    // empty value.
    EXPECT_EQ(r[0].params.count("name"), 0u);
    EXPECT_EQ(r[1].params.at("dialog"), "shareLink");
    EXPECT_EQ(r[1].params.count("description"), 0u);
    EXPECT_EQ(r[2].params.at("filters"), "app_non_users");
}

// An Android layer without any of the methods: every call logs its line and answers neutrally.
TEST_F(PlatformTest, MissingJavaMethodsGiveNeutralAnswers) {
    JavaBridge::getInstance()->setResult("utils.Utils", "getAppVer", "()Ljava/lang/String;",
                                         eng::Value("1.2"));
    EXPECT_EQ(util_getAppVer(), "android v1.2");
    JavaBridge::getInstance()->setAllMissing();
    // Clears the lines logged so far, so that those looked for at the end come from the calls
    // below.
    eng::LogCapture::clear();
    EXPECT_EQ(AndroidHelper::getAppVer(), "");
    EXPECT_EQ(AndroidHelper::getPurchaseToken("p"), "");
    EXPECT_EQ(AndroidHelper::getDeviceUniqueID(), "");
    EXPECT_EQ(AndroidHelper::getFBToken(), "");
    EXPECT_EQ(AndroidHelper::getAndroidOSVer(), 0);
    EXPECT_FALSE(AndroidHelper::hasRewardVideo());
    EXPECT_FALSE(AndroidHelper::hasInternet());
    EXPECT_FALSE(AndroidHelper::sendSms("1", "t"));
    EXPECT_FALSE(AndroidHelper::isBillingAvailable());
    EXPECT_FALSE(AndroidHelper::consume("p"));
    EXPECT_FALSE(AndroidHelper::isPurchased("p"));
    // These return nothing to compare; they must come back without their Java method, and the log
    // check below covers some of them.
    AndroidHelper::restartGame();
    AndroidHelper::vibrateJNI(100);
    AndroidHelper::purchase("p", "x");
    AndroidHelper::showRewardVideo();
    AndroidHelper::likeFanPage();
    AndroidHelper::clearFbToken();
    PlatformCall::rateApp();
    PlatformCall::addLikeBtn();
    for (const char* line : {"get JAVA getAppVer", "get JAVA getPurchaseToken", "get JAVA sendSMS",
                             "get JAVA vibrateJNI", "get JAVA restartGame", "get JAVA isPurchased"}) {
        EXPECT_TRUE(eng::LogCapture::contains(line)) << line;
    }
}
