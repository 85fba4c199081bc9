// Account answers that end in a box or in nothing: the store checks (commands 16 and 18), the
// invitations the client ignores, the disconnection box, the "wrongpass" login failure and a
// social login reported ready while the connection waits for it.
#include <memory>
#include <new>

#include "ClientFixture.h"
#include "ClientRoom.h"
#include "JavaBridge.h"
#include "SocialPlugin.h"
#include "scene/Scene.h"

using platform::JavaBridge;
using platform::SocialPlugin;

namespace {

// Feeds account answers to the client's message handler and checks what comes of them: the box
// shown, its text and z-order, the next scene, and the requests sent back. Answers go in through
// deliver() or by a direct call on handle(). Boxes are read from the DlgMgr list, and outgoing
// messages are caught by an observer set on the pbutil encoder. Both are shared state, so boxes
// are cleared between the steps of a test and the observer is taken off in TearDown().
constexpr const char* kConsume = "consume";
// In JNI notation, a method that takes one String and returns a boolean. Name and signature are
// both handed over when the answer is scripted.
constexpr const char* kConsumeSignature = "(Ljava/lang/String;)Z";

class AccountBoxesTest : public ClientFixture {
  protected:
    // Leaves a running root scene with a plain BaseScene below it as GlobalVar::curScene, which
    // the tests use as the screen in front of the player.
    void SetUp() override {
        ClientFixture::SetUp();
        eng::Scene* root = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(root);
        // A plain screen of the game, current and on the running tree.
        BaseScene* screen = new (std::nothrow) BaseScene();
        ASSERT_NE(screen, nullptr);
        // From here the autorelease pool holds the only reference. The screen must be added to the
        // root before the next frame, or the pool would free it.
        screen->autorelease();
        root->addChild(screen);
        frames(1);
        ASSERT_EQ(screen, GlobalVar::curScene);
    }
    // Gives null for an empty list, for more than one dialog and for a dialog that is no MsgBox,
    // so a result also proves that the box is alone.
    static MsgBox* onlyBox() {
        const auto& list = DlgMgr::getInstance()->getDlgsList();
        return list.size() == 1 ? dynamic_cast<MsgBox*>(list[0]) : nullptr;
    }
    // An unknown key gives an empty string, which would equal an empty box. That is why tests also
    // check that the text is not empty.
    static std::string textOf(const char* key) { return util_getConfig(key, eng::Value("")).asString(); }
    // Scripts what the Java side returns for the consume call, so a purchase can be made to fail
    // at that step.
    static void consumeAnswers(bool ok) {
        JavaBridge::getInstance()->setResult(JavaBridge::kUtilsClass, kConsume, kConsumeSignature,
                                             eng::Value(ok));
    }
    // The requests for the player's record that the client sends from now on.
    std::shared_ptr<int> watchMyInfoRequests() {
        // The observer holds its own share of the counter, so the count stays valid after this
        // function returns. Each call starts again from zero.
        auto count = std::make_shared<int>(0);
        pbutil::setEncodeObserver([count](const pb_msgdesc_t* fields, const uint8_t*, size_t) {
            // Messages are told apart by the address of their nanopb descriptor, so nothing has to
            // be decoded here.
            if (fields == CommandRequestMyInfo_fields) ++*count;
        });
        return count;
    }
    void TearDown() override {
        // Some observers capture local variables of the test body by reference, and those are gone
        // by now. It is removed first, so that nothing encoded during the base teardown can reach
        // them.
        pbutil::setEncodeObserver(nullptr);
        ClientFixture::TearDown();
    }
};

TEST_F(AccountBoxesTest, TheStoreCheckOfABillingPurchaseShowsItsBox) {
    // Exactly one of purchased and consumed must be set to get past iabFailed; both or neither
    // fail even though consuming would work. With one set, the consume answer picks the text. The
    // player's record is asked for in the purchased-only rows, even when consuming fails.
    const struct {
        bool purchased, consumed, consumeWorks;
        const char* key;
        int myInfoRequests;
    } cases[] = {
        {true, false, true, "iabSuccess", 1},         {true, false, false, "iabFailedConsumed", 1},
        {false, true, true, "iabFailedAddedGold", 0}, {false, true, false, "iabFailedConsumed", 0},
        {false, false, true, "iabFailed", 0},         {true, true, true, "iabFailed", 0},
    };
    for (const auto& c : cases) {
        // onlyBox() accepts a single dialog, so the box of the previous row has to go first.
        DlgMgr::getInstance()->clearAll();
        consumeAnswers(c.consumeWorks);
        auto requests = watchMyInfoRequests();
        CommandNotifyCheckIAB check = CommandNotifyCheckIAB_init_zero;
        check.cmdId = kCmdNotifyCheckIAB;
        std::snprintf(check.productId, sizeof check.productId, "chips_1");
        check.purchased = c.purchased;
        check.consumed = c.consumed;
        deliver(check, CommandNotifyCheckIAB_fields);
        MsgBox* box = onlyBox();
        ASSERT_NE(box, nullptr) << c.key;
        // Some keys stand in two rows, so the three flags are printed to tell which row failed.
        EXPECT_EQ(textOf(c.key), box->getText()) << c.purchased << c.consumed << c.consumeWorks;
        EXPECT_FALSE(box->getText().empty()) << c.key << " has no text";
        EXPECT_EQ(CLIENT::GameMsgHandle::kZOrderPurchaseBox, box->getLocalZOrder());
        EXPECT_TRUE(box->closeOnOutsideTouch);
        EXPECT_EQ(c.myInfoRequests, *requests) << c.key;
    }
}

TEST_F(AccountBoxesTest, TheStoreCheckOfAnInAppPurchaseShowsTheChipsOrTheFailure) {
    // Stands for the waiting mark: the handler finds it by its tag on the current scene, so an
    // empty node is enough.
    eng::Node* wait = eng::Node::create();
    GlobalVar::curScene->addChild(wait, 0, CLIENT::GameMsgHandle::kTagPurchaseWait);
    auto requests = watchMyInfoRequests();
    CommandNotifyCheckIAP check = CommandNotifyCheckIAP_init_zero;
    check.cmdId = kCmdNotifyCheckIAP;
    std::snprintf(check.productId, sizeof check.productId, "chips_2");
    check.chips = 4600000;
    deliver(check, CommandNotifyCheckIAP_fields);
    // The configured text holds the placeholder @money. The expected text is built with the same
    // shortening of 4600000, and the later search for @money shows that the box text was really
    // filled in.
    std::string expected = textOf("iapSuccessfull");
    util_replace(expected, "@money", util_moneyShorten(4600000));
    ASSERT_NE(onlyBox(), nullptr);
    EXPECT_EQ(expected, onlyBox()->getText());
    EXPECT_EQ(std::string::npos, onlyBox()->getText().find("@money"));
    EXPECT_EQ(CLIENT::GameMsgHandle::kZOrderPurchaseBox, onlyBox()->getLocalZOrder());
    EXPECT_EQ(1, *requests);
    EXPECT_EQ(nullptr, GlobalVar::curScene->getChildByTag(CLIENT::GameMsgHandle::kTagPurchaseWait))
        << "the waiting mark goes with the answer";

    DlgMgr::getInstance()->clearAll();
    // Only the product id is emptied; the chips stay at 4600000. So it is the empty id that makes
    // this a failure, and the request count stays at the 1 from before.
    check.productId[0] = '\0';
    deliver(check, CommandNotifyCheckIAP_fields);
    ASSERT_NE(onlyBox(), nullptr);
    EXPECT_EQ(textOf("iapFailed"), onlyBox()->getText());
    EXPECT_EQ(1, *requests) << "a failed purchase asks for nothing";
}

TEST_F(AccountBoxesTest, InvitationsAreIgnoredInARoomInTheBackgroundOnTheLoginScreenAndOverTheShop) {
    setText("curServerId3", "Poker");
    GlobalVar::myData.enableInvite = true;
    // Invitations are switched on, so that each silence below comes from the state being tested
    // and not from this setting.
    auto invite = std::make_unique<CommandRequestInvitePlay>();
    invite->cmdId = kCmdRequestInvitePlay;
    invite->gameSvrId = 3;
    std::snprintf(invite->inviter.userName, sizeof invite->inviter.userName, "lan");

    // The positive control: on a plain scene the invitation shows.
    deliver(*invite, CommandRequestInvitePlay_fields);
    ASSERT_EQ(1u, boxTexts().size());
    DlgMgr::getInstance()->clearAll();

    // The room only has to exist. The test owns it, and deletes it and resets the pointer so that
    // the next step starts outside a room.
    GlobalVar::room = new CLIENT::CRoom();
    deliver(*invite, CommandRequestInvitePlay_fields);
    EXPECT_TRUE(boxTexts().empty()) << "in a room";
    delete GlobalVar::room;
    GlobalVar::room = nullptr;

    GlobalVar::isInBackground = true;
    deliver(*invite, CommandRequestInvitePlay_fields);
    EXPECT_TRUE(boxTexts().empty()) << "in the background";
    // Put back at once, otherwise the following steps would pass because of the background and not
    // for their own reason.
    GlobalVar::isInBackground = false;

    Dlg* hub = Dlg::create();
    DlgMgr* dialogs = DlgMgr::getInstance();
    const auto saved = dialogs->isTopupWindow;
    // Makes this plain dialog count as the shop. The old function is put back after clearAll(),
    // since the manager outlives the test and the lambda holds a pointer to a dialog that is gone
    // by then.
    dialogs->isTopupWindow = [hub](const Dlg* dlg) { return dlg == hub; };
    dialogs->showDlg(hub, MsgBox::kZOrder, false, true);
    deliver(*invite, CommandRequestInvitePlay_fields);
    // The one dialog is the hub itself; a shown invitation would make it two.
    EXPECT_EQ(1u, dialogs->getDlgsList().size()) << "over the shop hub";
    dialogs->clearAll();
    dialogs->isTopupWindow = saved;

    eng::Director::getInstance()->replaceScene(LoginScene::scene());
    frames(1);
    ASSERT_NE(current<LoginScene>(), nullptr);
    // Removes whatever dialogs are open once the login screen is up, so an empty list afterwards
    // speaks for the invitation alone.
    DlgMgr::getInstance()->clearAll();
    deliver(*invite, CommandRequestInvitePlay_fields);
    EXPECT_TRUE(boxTexts().empty()) << "on the login screen";
}

TEST_F(AccountBoxesTest, TheDisconnectionBoxWaitsForItsAnswerThenReturnsToLogin) {
    handle()->handleOnClosed(true);
    MsgBox* box = onlyBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(textOf("disconnect"), box->getText());
    EXPECT_FALSE(box->getText().empty());
    EXPECT_FALSE(box->closeOnOutsideTouch);
    EXPECT_EQ(CLIENT::GameMsgHandle::kZOrderDisconnectBox, box->getLocalZOrder());
    EXPECT_EQ(nullptr, current<LoginScene>()) << "the box comes first";
    // Answers the box directly instead of tapping a button. The change of scene needs frames to
    // run before it can be seen.
    box->onAnswer(true);
    frames(2);
    EXPECT_NE(nullptr, current<LoginScene>());
}

TEST_F(AccountBoxesTest, AWrongPasswordShowsItsTextAndLogsInAsGuest) {
    CLIENT::NetworkManager::ssid = "abc";
    GlobalVar::randomNameCount = -1;  // no guest name tried yet: the social login failed
    int logins = 0;
    pbutil::setEncodeObserver([&](const pb_msgdesc_t* fields, const uint8_t* bytes, size_t length) {
        CommandRequestLogin request{};
        // The request is decoded from the bytes as they go out, and only logins that are not
        // social are counted, so a repeated social login would not pass for the guest one.
        if (fields == CommandRequestLogin_fields && pbutil::decode(fields, bytes, length, &request) &&
            !request.isSocial)
            ++logins;
    });
    CommandNotifyLoginResult answer = CommandNotifyLoginResult_init_default;
    answer.success = false;
    // In nanopb an optional field counts as absent until its has_ flag is set, so failCode alone
    // would not be seen.
    answer.has_failCode = true;
    answer.failCode = 1;
    handle()->handleLoginResult(&answer);
    // Comparing the whole list also proves that no second box was opened.
    EXPECT_EQ(std::vector<std::string>{textOf("wrongpass")}, boxTexts());
    EXPECT_FALSE(textOf("wrongpass").empty());
    EXPECT_EQ(1, logins) << "the guest login follows";
}

TEST_F(AccountBoxesTest, ASocialLoginReadyWhileConnectingSendsTheSocialLogin) {
    SocialPlugin::getInstance()->setAccount("4242", "Lan", "TOKEN-OF-LAN");
    // Scripts the plugin's login result before login() is called. The frame after it lets the
    // result arrive, and the token check makes sure the rest starts from a logged-in account.
    SocialPlugin::getInstance()->script(SocialPlugin::Kind::LOGIN, "", 0, "");
    SocialPlugin::getInstance()->login("", [](int, const std::string&) {});
    frames(1);
    ASSERT_EQ("TOKEN-OF-LAN", PlatformCall::getFBToken());
    CLIENT::NetworkManager::ssid = "abc";
    // The connection is up and has its ssid before the login is reported ready; this is the state
    // in which the report has to send the login itself.
    GlobalVar::gameState = kConnConnected;
    std::vector<std::shared_ptr<CommandRequestLogin>> sent;
    pbutil::setEncodeObserver([&](const pb_msgdesc_t* fields, const uint8_t* bytes, size_t length) {
        // A new message for each call, because the kept ones are read after the observer has
        // returned.
        auto request = std::make_shared<CommandRequestLogin>();
        if (fields == CommandRequestLogin_fields && pbutil::decode(fields, bytes, length, request.get()))
            sent.push_back(request);
    });
    handle()->handleFBStatus(true);
    EXPECT_EQ(1, GlobalVar::fbReady);
    ASSERT_EQ(1u, sent.size());
    EXPECT_TRUE(sent[0]->isSocial);
    EXPECT_STREQ("", sent[0]->userName);
    // The password is the token followed directly by the ssid, here 12 + 3 = 15 bytes. It is a
    // bytes field with its own size, so the string is built from that length and not up to a
    // terminating zero.
    EXPECT_EQ("TOKEN-OF-LAN" + CLIENT::NetworkManager::ssid,
              std::string(reinterpret_cast<const char*>(sent[0]->password.bytes), sent[0]->password.size));
    EXPECT_TRUE(GlobalVar::requestLoginFB);
    EXPECT_TRUE(GlobalVar::myData.lastLoginSocial);
}

}  // namespace
