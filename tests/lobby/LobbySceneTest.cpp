// The lobby: the terms dialog once to a new account, the back key, the daily gift, and the ways
// into a game's room list, with the real local server in the process.
#include "CUserInfo.h"
#include "LobbyFixture.h"
#include "ScreenDriver.h"
#include "UtilNode.h"
#include "ui/LoadingIcon.h"

namespace {

// Both hooks cleared in TearDown are process-wide and get lambdas that capture a test's locals by
// reference. They are reset here rather than at the end of each test because TearDown also runs
// after a failed ASSERT, which leaves the test body early. A hook left in place would write to
// variables that no longer exist.
class LobbySceneTest : public LobbyFixture {
  protected:
    void TearDown() override {
        LobbyScene::createDailyGiftWindow = nullptr;
        util_setExitFunction(nullptr);
        LobbyFixture::TearDown();
    }
    // Gives the dialog in front, or null when none is open, so comparing with null also checks
    // that the stack is empty.
    static Dlg* top() { return DlgMgr::getInstance()->getCurrentDlg(); }
    // Compares addresses only and never reads through the pointer, so a test may ask about a
    // dialog that has already been closed and destroyed.
    static bool onStack(Dlg* dlg) {
        for (Dlg* d : DlgMgr::getInstance()->getDlgsList())
            if (d == dlg) return true;
        return false;
    }
};

}  // namespace

// The road from the launch's first scene: a new guest lands in the lobby with his chips and
// name on it and the terms in front of him; accepting stores it.
TEST_F(LobbySceneTest, ANewAccountSeesTheTermsOnceAndAcceptingStoresIt) {
    // acceptTerm is left unset here, unlike in the tests that need a lobby without the terms
    // dialog in front.
    reachLobby();
    LobbyScene* lobby = current<LobbyScene>();
    ASSERT_NE(lobby, nullptr);
    ASSERT_EQ(LobbyScene::kNewAccountMoney, GlobalVar::myInfo->money) << "a new account's chips";
    EXPECT_EQ(util_moneyShorten(GlobalVar::myInfo->money), lobby->getShownMoney());
    EXPECT_FALSE(lobby->getShownName().empty());
    Dlg* terms = lobby->getTermsDialog();
    ASSERT_NE(terms, nullptr);
    EXPECT_EQ(terms, top());
    EXPECT_EQ(LobbyScene::kZOrderTerms, terms->getLocalZOrder());
    EXPECT_TRUE(GlobalVar::myData.acceptTerm) << "set as soon as it is shown";

    // The chips are still the new account's amount, so the flag set at the first showing is what
    // keeps a second dialog away. A count of one means the first is still the only one.
    lobby->updateUserInfo("300K", "again");
    EXPECT_EQ(1u, DlgMgr::getInstance()->getDlgsList().size()) << "never twice in one process";

    testsupport::ScreenDriver driver;
    // A touch away from the accept button must leave the terms in front.
    driver.tapAt(eng::Vec2(60, 60));
    frames(1);
    EXPECT_EQ(terms, top()) << "nothing else closes it";
    ASSERT_TRUE(driver.tap("btAcceptLicense"));
    frames(1);
    EXPECT_EQ(nullptr, top());
    EXPECT_EQ(nullptr, lobby->getTermsDialog());
    // Dropping the instance discards the values held in memory. The next getInstance() has to read
    // them from storage, so the check fails if accepting set the value without flushing it.
    eng::UserDefault::destroyInstance();
    EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey("acceptTerm", false)) << "stored and flushed";
}

TEST_F(LobbySceneTest, TheTermsNeedExactlyTheNewAccountsChipsAndNoAcceptance) {
    reachLobby();
    LobbyScene* lobby = current<LobbyScene>();
    ASSERT_NE(lobby, nullptr);
    // One chip either side of 300000 shows that the amount is compared exactly, not as a
    // threshold. The last row has the right amount but an acceptance already given, so nothing is
    // shown.
    struct Case {
        int64_t money;
        bool accepted;
        bool shown;
    } cases[] = {
        {300000, false, true},
        {300001, false, false},
        {299999, false, false},
        {300000, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        for (Dlg* dlg : DlgMgr::getInstance()->getDlgsList()) dlg->removeFromParent();
        GlobalVar::myData.acceptTerm = c.accepted;
        GlobalVar::myInfo->money = c.money;
        lobby->updateUserInfo(util_moneyShorten(c.money), "p");
        EXPECT_EQ(c.shown, lobby->getTermsDialog() != nullptr && top() == lobby->getTermsDialog());
        // With 300001 and no acceptance the flag must stay false. With 300000 and no acceptance it
        // turns true because the terms were shown, and in the last row it was true from the start.
        EXPECT_EQ(c.accepted || c.shown, GlobalVar::myData.acceptTerm) << "set only when shown";
        if (lobby->getTermsDialog()) lobby->getTermsDialog()->removeFromParent();
        lobby->onKeyReleased(eng::EventKeyboard::KeyCode::KEY_BACK, nullptr);  // forget the pointer
        // In the rows that show no terms, the back key above finds no dialog and opens the quit
        // question. It has to go before the next row looks at the top dialog.
        for (Dlg* dlg : DlgMgr::getInstance()->getDlgsList()) dlg->removeFromParent();
    }
}

TEST_F(LobbySceneTest, TheBackKeyClosesTheTermsAtOnceWithoutStoringThem) {
    reachLobby();
    LobbyScene* lobby = current<LobbyScene>();
    ASSERT_NE(lobby, nullptr);
    Dlg* terms = lobby->getTermsDialog();
    ASSERT_NE(terms, nullptr);
    testsupport::ScreenDriver driver;
    driver.back();
    // Checked before any frame runs, so the removal must happen within the key handler itself.
    EXPECT_FALSE(onStack(terms)) << "at once, no slide";
    EXPECT_EQ(nullptr, lobby->getTermsDialog());
    // Showing the terms sets only the flag in memory. The stored value comes with the accept
    // button, so closing by the back key leaves it false.
    EXPECT_FALSE(eng::UserDefault::getInstance()->getBoolForKey("acceptTerm", false));
}

// The back key with each kind of top dialog, and with none.
TEST_F(LobbySceneTest, TheBackKeyClosesTheTopDialogOrAsksToQuit) {
    // Set before the lobby appears, so that the terms do not open and take the first back key.
    GlobalVar::myData.acceptTerm = true;
    reachLobby();
    ASSERT_NE(current<LobbyScene>(), nullptr);
    Dlg* hub = nullptr;
    // The lambda holds hub by reference, so it sees the dialog assigned later in the loop. Until
    // then hub is null and no dialog counts as the shop hub.
    DlgMgr::getInstance()->isTopupWindow = [&hub](const Dlg* d) { return d == hub; };
    enum Kind { kHub, kLooseBox, kStickyBox, kPlain };
    struct Case {
        const char* what;
        Kind kind;
        bool slides;
    } cases[] = {{"shop hub", kHub, true},
                 {"box closing on outside touch", kLooseBox, true},
                 {"box that does not", kStickyBox, false},
                 {"plain dialog", kPlain, false}};
    testsupport::ScreenDriver driver;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dlg* dlg = nullptr;
        if (c.kind == kLooseBox || c.kind == kStickyBox) {
            MsgBox* box = MsgBox::create();
            box->closeOnOutsideTouch = c.kind == kLooseBox;
            box->show("text", false, 0);
            dlg = box;
        } else {
            dlg = Dlg::create();
            if (c.kind == kHub) hub = dlg;
            DlgMgr::getInstance()->showDlg(dlg, 100, false, true);
        }
        ASSERT_EQ(dlg, top());
        driver.back();
        // A sliding dialog stays on the stack right after the key and leaves within 20 frames. The
        // others must be gone with no frame run in between.
        if (c.slides) {
            EXPECT_TRUE(onStack(dlg)) << "still sliding out";
            frames(20);
        }
        EXPECT_FALSE(onStack(dlg));
    }
    // The lambda refers to the local hub, so it must not outlive this test.
    DlgMgr::getInstance()->isTopupWindow = nullptr;

    std::vector<int> exits;
    // Records the exit code instead of ending the test process.
    util_setExitFunction([&](int code) { exits.push_back(code); });
    driver.back();
    auto* quit = dynamic_cast<MsgBox*>(top());
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(util_getText("confirmQuitApp"), quit->getText());
    EXPECT_TRUE(quit->hasTwoButtons());
    driver.back();
    // The quit question slides out like the other closable boxes, so it needs frames before the
    // stack is empty.
    frames(20);
    EXPECT_EQ(nullptr, top()) << "a second back key closes the question";
    EXPECT_TRUE(exits.empty());

    driver.back();
    quit = dynamic_cast<MsgBox*>(top());
    ASSERT_NE(quit, nullptr);
    quit->onAnswer(false);
    EXPECT_TRUE(exits.empty()) << "declining only closes the box";
    driver.back();
    quit = dynamic_cast<MsgBox*>(top());
    ASSERT_NE(quit, nullptr);
    quit->onAnswer(true);
    // One element with the value 0: quitting happened once, with exit code 0.
    EXPECT_EQ(std::vector<int>{0}, exits) << "accepting quits";
}

TEST_F(LobbySceneTest, AWaitingDailyGiftOpensOnceWhenTheLobbyIsOnScreen) {
    GlobalVar::myData.acceptTerm = true;
    std::vector<int> days;
    Dlg* window = nullptr;
    LobbyScene::createDailyGiftWindow = [&](int day) {
        days.push_back(day);
        window = Dlg::create();
        return window;
    };
    // The gift is set waiting before the scene is built, and the lobby is run directly instead of
    // being reached through the login.
    GlobalVar::hasDailyGift = true;
    GlobalVar::dailyGiftDay = 4;
    eng::Director::getInstance()->runWithScene(LobbyScene::scene());
    frames(2);
    EXPECT_EQ(std::vector<int>{4}, days);
    EXPECT_FALSE(GlobalVar::hasDailyGift);
    EXPECT_EQ(window, top());
    EXPECT_EQ(LobbyScene::kZOrderGift, window->getLocalZOrder());

    // The factory is still installed, so a second opening would add another 4 to days. The cleared
    // hasDailyGift is what prevents it.
    eng::Director::getInstance()->replaceScene(LobbyScene::scene());
    frames(2);
    EXPECT_EQ(std::vector<int>{4}, days) << "a later lobby does not open it again";
}

// Entering a game's room list directly shows it with the loading icon; an invitation accepted
// in the lobby enters the room list first and then sends the acceptance.
TEST_F(LobbySceneTest, AcceptingAnInvitationEntersTheRoomListThenAccepts) {
    GlobalVar::myData.acceptTerm = true;
    reachLobby();
    LobbyScene* lobby = current<LobbyScene>();
    ASSERT_NE(lobby, nullptr);
    std::vector<std::string> order;
    // The observer sees each message as it is encoded. It picks out the acceptance by its
    // descriptor and notes which scene is current at that moment, which proves the order of the
    // two steps.
    pbutil::setEncodeObserver([&](const pb_msgdesc_t* fields, const uint8_t*, size_t) {
        if (fields == CommandRequestAcceptInvitePlay_fields)
            order.push_back(dynamic_cast<VantoRooms*>(GlobalVar::curScene) ? "accept on room list"
                                                                           : "accept elsewhere");
    });
    lobby->prepareGameAndJoinRoom(3, 7, 2);
    // The game's layouts are read in the frames after the call, the first time in the process.
    EXPECT_TRUE(order.empty());
    ASSERT_TRUE(runUntil([&] { return !order.empty(); }, 1.0f));
    // The observer writes to the local order, so it is removed once the acceptance has been seen.
    pbutil::setEncodeObserver(nullptr);
    EXPECT_EQ(std::vector<std::string>{"accept on room list"}, order);
    auto* rooms = dynamic_cast<VantoRooms*>(GlobalVar::curScene);
    ASSERT_NE(rooms, nullptr);
    EXPECT_EQ(3, rooms->getGameKind());
    EXPECT_NE(nullptr, rooms->getChildByTag(LoadingIcon::kTag)) << "the 3 s loading icon";
    frames(2);
    // The same scene object is still current two frames later, so the room list was not entered a
    // second time.
    EXPECT_EQ(rooms, GlobalVar::curScene);
}
