// The automatic login against the real local server: states, the configuration copy, the
// request's limits and its secret, failed answers and their boxes, the return to login.
#include <memory>

#include "CGameConfig.h"
#include "ClientFixture.h"
#include "resources/UserDefault.h"

namespace {

// Every login request the transport encodes, decoded again.
struct LoginCapture {
    // The observer holds this object's address, so a capture must stay where it was built. There
    // is one observer slot, cleared by the destructor: keep a single capture alive at a time, as
    // the tests that loop do by building it inside the loop body.
    LoginCapture() {
        pbutil::setEncodeObserver([this](const pb_msgdesc_t* fields, const uint8_t* bytes, size_t length) {
            // The descriptor's address identifies the message type; other messages are ignored.
            if (fields != CommandRequestLogin_fields) return;
            auto request = std::make_shared<CommandRequestLogin>();
            // A request that cannot be decoded is not stored, so it shows up as a missing one in
            // the tests' counts.
            if (pbutil::decode(fields, bytes, length, request.get())) requests.push_back(request);
        });
    }
    ~LoginCapture() { pbutil::setEncodeObserver(nullptr); }
    std::vector<std::shared_ptr<CommandRequestLogin>> requests;
};

// The password is a byte field with its own length, so the string is built from both and does not
// depend on a terminating zero.
std::string passwordOf(const CommandRequestLogin& request) {
    return std::string(reinterpret_cast<const char*>(request.password.bytes), request.password.size);
}

class LoginTest : public ClientFixture {};

// Follows the whole path: connect() moves the state to 1 and sets the connection id, the server's
// answer moves it to 2, and the lobby scene comes some frames later, hence the separate waits.
TEST_F(LoginTest, GuestLoginReachesTheLobbyWithTheServersConfiguration) {
    LoginCapture capture;
    eng::Director::getInstance()->runWithScene(LoginScene::scene());
    frames(1);
    EXPECT_TRUE(net()->connect(""));
    EXPECT_EQ(1, GlobalVar::gameState);
    EXPECT_FALSE(CLIENT::NetworkManager::ssid.empty());
    EXPECT_EQ(1, net()->getPendingCount()) << "the login is scheduled before connect returns";

    ASSERT_TRUE(runUntil([] { return GlobalVar::gameState == 2; }));
    EXPECT_TRUE(eng::LogCapture::contains("Login OK"));
    EXPECT_EQ(8, CGameConfig::getInstance()->numGameSvr);
    ASSERT_TRUE(runUntil([] { return current<LobbyScene>() && GlobalVar::myInfo; }));
    EXPECT_EQ(1u, GlobalVar::myInfo->uid);
    EXPECT_FALSE(GlobalVar::myInfo->persistent) << "a client copy never reports money";
    frames(2);
    EXPECT_FALSE(current<LobbyScene>()->getShownMoney().empty());

    ASSERT_EQ(1u, capture.requests.size());
    const CommandRequestLogin& request = *capture.requests[0];
    EXPECT_FALSE(request.isSocial);
    EXPECT_FALSE(request.has_tokenHead);
    // The guest secret is the device id with the connection id appended.
    EXPECT_EQ(std::string(kDeviceId) + CLIENT::NetworkManager::ssid, passwordOf(request));
    const std::string name = eng::UserDefault::getInstance()->getStringForKey("vantoUserName", "");
    EXPECT_EQ(PlatformCall::getUniqueName(), name) << "the first start stores the device-derived name";
    EXPECT_EQ(name, request.userName);
}

// Hands a handmade answer straight to the handler, so the values checked come from this record and
// not from the local server. Each field gets a distinct value, so that a mix-up between two of
// them would be noticed.
TEST_F(LoginTest, TheAnswerIsCopiedIntoTheSharedConfiguration) {
    eng::Director::getInstance()->runWithScene(LoginScene::scene());
    frames(1);
    auto answer = std::make_unique<CommandNotifyLoginResult>();
    answer->success = true;
    answer->gameSvrParams_count = 2;
    // Block 1 rather than block 0 is marked, which shows that the copy goes past the first one.
    answer->gameSvrParams[1].roomMaxUser = 3;
    answer->gameVersion = 77;
    answer->rateAppReward = 6;
    answer->shareReward = 7;
    answer->inviteReward = 8;
    answer->likeFanpageReward = 9;
    answer->videoReward = 16;
    std::snprintf(answer->supportPhone, sizeof answer->supportPhone, "phone");
    std::snprintf(answer->resVersion, sizeof answer->resVersion, "res");
    std::snprintf(answer->gameOrder, sizeof answer->gameOrder, "order");
    std::snprintf(answer->supportMail, sizeof answer->supportMail, "mail");
    answer->enableIAP = true;
    answer->batNT = true;
    CGameConfig* config = CGameConfig::getInstance();
    config->configLoaded = false;  // a client whose configuration is only what the answer brings
    // Taken before the call, to compare with afterwards; the answer carries 77.
    const int version = config->gameVersion;
    handle()->handleLoginResult(answer.get());
    EXPECT_EQ(2, GlobalVar::gameState);
    EXPECT_EQ(2, config->numGameSvr);
    EXPECT_EQ(3, config->gameSvrParams[1].roomMaxUser);
    EXPECT_EQ(version, config->gameVersion) << "the server's version is not copied";
    EXPECT_EQ((std::vector<int64_t>{6, 7, 8, 9, 16}),
              (std::vector<int64_t>{config->rateAppReward, config->shareReward, config->inviteReward,
                                    config->likeFanpageReward, config->videoReward}));
    EXPECT_EQ("phone res order mail", config->supportPhone + " " + config->resVersion + " " +
                                          config->gameOrder + " " + config->supportMail);
    EXPECT_TRUE(config->enableIAP && config->batNT);
    frames(2);
    EXPECT_NE(nullptr, current<LobbyScene>()) << "the lobby replaces the login scene";
}

// The local server reads the same configuration in this process; its login result encodes only the first
// "numGameType" levels, so copying its blocks back would lose the levels beyond them.
TEST_F(LoginTest, TheLocalServersLevelsSurviveTheCopy) {
    eng::Director::getInstance()->runWithScene(LoginScene::scene());
    frames(1);
    CGameConfig* config = CGameConfig::getInstance();
    ASSERT_TRUE(config->configLoaded);
    // A reference, so the checks after the call see what the handler left there.
    SGameSvrParam& held = config->gameSvrParams[0];
    const int levels = held.numGameLogicParam;
    // With at least two levels, the last one lies outside the single level the answer announces
    // below.
    ASSERT_GE(levels, 2);
    // A copy by value: through a reference it would change along with the configuration and the
    // comparison would prove nothing.
    const SGameLogicParam lastLevel = held.gameLogicParams[levels - 1];
    auto answer = std::make_unique<CommandNotifyLoginResult>();
    answer->success = true;
    answer->gameSvrParams_count = static_cast<pb_size_t>(config->numGameSvr);
    for (int i = 0; i < config->numGameSvr; ++i) answer->gameSvrParams[i] = config->gameSvrParams[i];
    answer->gameSvrParams[0].gameLogicParams_count = 1;  // what a login result with "numGameType" 1 carries
    // Blanking the last level in the answer makes a wrongly copied block differ from the saved
    // level.
    answer->gameSvrParams[0].gameLogicParams[levels - 1] = SGameLogicParam_init_zero;
    handle()->handleLoginResult(answer.get());
    EXPECT_EQ(2, GlobalVar::gameState);
    EXPECT_EQ(levels, held.numGameLogicParam);
    EXPECT_EQ(lastLevel.moneyBet[0], held.gameLogicParams[levels - 1].moneyBet[0])
        << "the last level was cut";
    EXPECT_EQ(lastLevel.minMoneyReq, held.gameLogicParams[levels - 1].minMoneyReq);
}

// Calls sendLogin() directly with a fixed connection id, and judges each row by whether one more
// request was encoded.
TEST_F(LoginTest, RequestLimitsInBytes) {
    LoginCapture capture;
    CLIENT::NetworkManager::ssid = "abc";
    // The rows sit on both sides of each limit. As a guest, names of 4 and 40 bytes pass while 3
    // and 41 do not, and secrets of 6 and 40 pass while 5 and 41 do not. A social login needs an
    // empty name and a token that is not empty, with 2048 bytes accepted and 2049 refused.
    struct Case {
        std::string name, secret;
        bool social, sent;
    } cases[] = {
        {"abc", "secret", false, false},
        {"abcd", "secret", false, true},
        {std::string(40, 'n'), "secret", false, true},
        {std::string(41, 'n'), "secret", false, false},
        {"abcd", "12345", false, false},
        {"abcd", std::string(40, 's'), false, true},
        {"abcd", std::string(41, 's'), false, false},
        {"", "", true, false},
        {"name", "token", true, false},
        {"", "token", true, true},
        {"", std::string(2048, 't'), true, true},
        {"", std::string(2049, 't'), true, false},
    };
    for (const Case& c : cases) {
        const size_t before = capture.requests.size();
        handle()->sendLogin(c.name, c.secret, c.social);
        EXPECT_EQ(c.sent, capture.requests.size() == before + 1)
            << "name " << c.name.size() << " bytes, secret " << c.secret.size() << " bytes, social "
            << c.social;
    }
    // The same name and secret were accepted in the second row, so the empty connection id is the
    // only reason for the refusal.
    CLIENT::NetworkManager::ssid.clear();
    const size_t before = capture.requests.size();
    handle()->sendLogin("abcd", "secret", false);
    EXPECT_EQ(before, capture.requests.size()) << "nothing is sent before the connection id is known";
}

// The password field takes the last 50 characters of the token plus the connection id, and what
// comes before them goes into tokenHead. With 51 characters the head is "A" and the password
// starts at "B"; with 50 there is no head.
TEST_F(LoginTest, ALongTokenTravelsInTwoParts) {
    LoginCapture capture;
    CLIENT::NetworkManager::ssid = "abc";
    std::string token51;
    // Neighbouring characters differ, so a split one place off would change both parts.
    for (int i = 0; i < 51; ++i) token51 += static_cast<char>('A' + i % 26);
    handle()->sendLogin("", token51, true);
    handle()->sendLogin("", token51.substr(1), true);
    ASSERT_EQ(2u, capture.requests.size());
    EXPECT_TRUE(capture.requests[0]->has_tokenHead);
    EXPECT_STREQ("A", capture.requests[0]->tokenHead);
    EXPECT_EQ(token51.substr(1) + "abc", passwordOf(*capture.requests[0]));
    EXPECT_TRUE(capture.requests[0]->isSocial);
    EXPECT_TRUE(GlobalVar::requestLoginFB);
    EXPECT_FALSE(capture.requests[1]->has_tokenHead);
    EXPECT_EQ(token51.substr(1) + "abc", passwordOf(*capture.requests[1]));
}

// Ids of 2 and 64 characters fall below and above the 6 to 40 bytes that sendLogin() accepts as a
// guest secret, so the login has to bring them within the range before sending.
TEST_F(LoginTest, ADeviceIdOutsideTheLimitsStillLogsIn) {
    for (const std::string& id : {std::string("ab"), std::string(64, 'x')}) {
        SCOPED_TRACE(id.size());
        LoginCapture capture;
        platform::DeviceId::setForTest(id);
        // The stored name, the variant counter and the connection id are all reset, so the second
        // round starts like the first and does not reuse its name.
        eng::UserDefault::getInstance()->setStringForKey("vantoUserName", "");
        GlobalVar::randomNameCount = -1;
        CLIENT::NetworkManager::ssid.clear();
        net()->connect("");
        // No frames are run here: the request is encoded within connect() itself.
        ASSERT_EQ(1u, capture.requests.size());
        const std::string secret = passwordOf(*capture.requests[0]);
        // The bounds are those of the secret plus three bytes for the connection id appended to
        // it.
        EXPECT_GE(secret.size(), 6u + 3u);
        EXPECT_LE(secret.size(), 40u + 3u);
        EXPECT_GE(std::string(capture.requests[0]->userName).size(), 4u);
    }
}

// Fail code 1 is the one handled without a box. Each such answer makes the handler append the next
// number to the base name, store the new name and send another request, so two failures give the
// base with "1" and then with "2".
TEST_F(LoginTest, ATakenGuestNameTriesTheNextVariantSilently) {
    LoginCapture capture;
    CLIENT::NetworkManager::ssid = "abc";
    GlobalVar::gameState = 1;
    // Read before the first failure, while the name has no number yet.
    const std::string base = handle()->getRndName();
    CommandNotifyLoginResult answer = CommandNotifyLoginResult_init_default;
    answer.success = false;
    answer.has_failCode = true;
    answer.failCode = 1;
    handle()->handleLoginResult(&answer);
    handle()->handleLoginResult(&answer);
    ASSERT_EQ(2u, capture.requests.size());
    EXPECT_EQ(base + "1", capture.requests[0]->userName);
    EXPECT_EQ(base + "2", capture.requests[1]->userName);
    // The stored name follows the latest variant, so the next start begins from the name last
    // tried.
    EXPECT_EQ(base + "2", eng::UserDefault::getInstance()->getStringForKey("vantoUserName", ""));
    EXPECT_TRUE(boxTexts().empty());
}

// Every code here shows exactly one box and sends exactly one new request. Codes 3 and 4 share a
// text.
TEST_F(LoginTest, FailedAnswersShowTheirTextAndTryAgainAsGuest) {
    eng::Director::getInstance()->runWithScene(LoginScene::scene());
    frames(1);
    // Without a connection id the retry would not be sent and the request count would stay at
    // zero.
    CLIENT::NetworkManager::ssid = "abc";
    struct Case {
        int code;
        const char* key;
    } cases[] = {{2, "concurrent"},     {3, "errfailedlogin"}, {4, "errfailedlogin"},
                 {5, "sessionExpired"}, {6, "facebookerr"},    {9, "errlogin"}};
    for (const Case& c : cases) {
        LoginCapture capture;
        // Boxes of the previous row would otherwise still be listed by boxTexts().
        DlgMgr::getInstance()->clearAll();
        CommandNotifyLoginResult answer = CommandNotifyLoginResult_init_default;
        answer.success = false;
        answer.has_failCode = true;
        answer.failCode = c.code;
        handle()->handleLoginResult(&answer);
        // The expected text is looked up by key, so rewording the configured texts does not break
        // the test.
        EXPECT_EQ(std::vector<std::string>{util_getConfig(c.key, eng::Value("")).asString()}, boxTexts())
            << c.code;
        EXPECT_EQ(1u, capture.requests.size()) << c.code;
    }
}

// With the remembered flag set, connect() reaches state 1 but sends nothing. The negative report
// then sets fbReady to -1 and releases one request, which is a guest one.
TEST_F(LoginTest, ARememberedSocialLoginWaitsForThePlatformAndFallsBackToGuest) {
    LoginCapture capture;
    eng::UserDefault::getInstance()->setBoolForKey("hasLoginFB", true);
    net()->connect("");
    EXPECT_EQ(1, GlobalVar::gameState);
    EXPECT_TRUE(capture.requests.empty()) << "the platform's report goes first";
    handle()->handleFBStatus(false);
    EXPECT_EQ(-1, GlobalVar::fbReady);
    ASSERT_EQ(1u, capture.requests.size());
    EXPECT_FALSE(capture.requests[0]->isSocial);
}

TEST_F(LoginTest, ASocialReportAfterTheAnswerOnlyUpdatesTheFlag) {
    loginToLobby();
    // Created after the login has finished, so that login's own request is not counted.
    LoginCapture capture;
    handle()->handleFBStatus(true);
    EXPECT_EQ(1, GlobalVar::fbReady);
    EXPECT_EQ(2, GlobalVar::gameState);
    EXPECT_TRUE(capture.requests.empty());
}

// Closing logs the player out on the server at once, while the change of scene needs a few frames.
TEST_F(LoginTest, CloseReturnsToLoginAndTheNextConnectLogsInAgain) {
    loginToLobby();
    net()->close(false);
    EXPECT_FALSE(FakeServer::getInstance()->isLoggedIn());
    frames(2);
    EXPECT_NE(nullptr, current<LoginScene>());
    EXPECT_EQ(2, GlobalVar::gameState) << "the state keeps its value until the next connect";
    net()->connect("x");
    // Waits for the scene and not for the state: gameState was still 2 after the close, so a wait
    // on it could end before the new login is answered.
    ASSERT_TRUE(runUntil([] { return current<LobbyScene>() != nullptr; }));
    EXPECT_TRUE(FakeServer::getInstance()->isLoggedIn());
}

}  // namespace
