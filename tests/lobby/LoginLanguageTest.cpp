// The login scene's address check and language chooser, and the lobby's first-game shortcut and
// social-button switch: code no path of the game reaches, run here on their own.
#include <new>

#include "Command.pb.h"
#include "DlgMgr.h"
#include "LobbyFixture.h"
#include "LobbyTopUI.h"
#include "MsgBox.h"
#include "PbUtil.h"
#include "Room.pb.h"
#include "UtilText.h"
#include "VantoRooms.h"
#include "network/FakeDownloadBackend.h"
#include "nodes/Sprite.h"
#include "scene/Scene.h"
#include "ui/LoadingIcon.h"

namespace {

// Each test brings the fixture to a running login or lobby scene, calls one of its methods
// directly and reads what that left behind: GlobalVar flags, the stored "lang" value, open
// dialogs, running actions and log lines. The start of the content steps shows as one more
// "connect game server" line, so tests take the count before the call and compare it afterwards.
// The lobby tests listen through hooks shared by the whole process, which are put back once the
// calls are done.
class LoginLanguageTest : public LobbyFixture {
  protected:
    // Null when no dialog is open or the current one is not a MsgBox, so callers assert on it
    // before use.
    static MsgBox* topBox() { return dynamic_cast<MsgBox*>(DlgMgr::getInstance()->getCurrentDlg()); }
    static std::string stored() { return eng::UserDefault::getInstance()->getStringForKey("lang", ""); }
    // Whether the chooser's cell of code shows as chosen: its name in full colour.
    static bool shownChosen(MsgBox* box, const std::string& code) {
        // A missing cell, or one without a label, gives false just as an unchosen language does.
        eng::Node* cell = box->getChildByName(LoginScene::kNameLanguagePrefix + code);
        if (!cell) return false;
        // The flag is a child too; the cast skips it, and the first label found decides.
        for (eng::Node* child : cell->getChildren())
            if (auto* label = dynamic_cast<eng::Label*>(child))
                return label->getColor() == eng::Color3B(255, 255, 255);
        return false;
    }
    // A running total over the captured log, so only the difference between two calls means
    // anything.
    static int connects() {
        int n = 0;
        for (const std::string& line : eng::LogCapture::lines())
            if (line.find("connect game server") != std::string::npos) ++n;
        return n;
    }
};

}  // namespace

TEST_F(LoginLanguageTest, InTheCountryOrWithAStoredLanguageTheContentStepsStart) {
    startLogin();
    LoginScene* login = current<LoginScene>();
    ASSERT_NE(login, nullptr);
    // Either condition is enough: the country alone, a stored language alone, then both. With
    // neither, the chooser is due, which the next test covers.
    const struct {
        bool inCountry;
        const char* storedLang;
    } cases[] = {{true, ""}, {false, "en"}, {true, "vn"}};
    for (const auto& c : cases) {
        eng::UserDefault::getInstance()->setStringForKey("lang", c.storedLang);
        // Set again each round, because the round before left it false and the check below would
        // then prove nothing.
        GlobalVar::needCheckIP = true;
        const int before = connects();
        // The delayed chooser is an action on the scene, so an unchanged count shows that none was
        // queued.
        const size_t actions = login->getNumberOfRunningActions();
        login->checkIPDone(c.inCountry);
        EXPECT_FALSE(GlobalVar::needCheckIP);
        EXPECT_EQ(c.inCountry, GlobalVar::isIPVN);
        EXPECT_EQ(before + 1, connects()) << "the steps did not start, in country " << c.inCountry;
        EXPECT_EQ(actions, login->getNumberOfRunningActions()) << "no chooser is due";
        EXPECT_EQ(c.storedLang, stored());
    }
}

TEST_F(LoginLanguageTest, AbroadWithoutALanguageTheChooserStoresEachChoiceAndItsAnswerStartsTheSteps) {
    startLogin();
    LoginScene* login = current<LoginScene>();
    ASSERT_NE(login, nullptr);
    eng::UserDefault::getInstance()->setStringForKey("lang", "");
    const int before = connects();
    const size_t actions = login->getNumberOfRunningActions();
    login->checkIPDone(false);
    EXPECT_FALSE(GlobalVar::isIPVN);
    EXPECT_EQ(Constants::CONST_LIST_LANGUAGES.front(), stored()) << "the first language is stored at once";
    EXPECT_EQ(Constants::CONST_LIST_LANGUAGES.front(), login->getLanguage());
    EXPECT_EQ(before, connects()) << "the steps wait for the chooser";
    EXPECT_EQ(actions + 1, login->getNumberOfRunningActions()) << "the chooser is due after 0.5 s";

    // Opened by hand instead of waiting for the queued action. No frames are run from here on, so
    // that action cannot add a second chooser and upset the dialog count below.
    login->showLanguageChooser();
    MsgBox* box = topBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->closeOnOutsideTouch);
    for (const std::string& code : Constants::CONST_LIST_LANGUAGES) {
        eng::Node* cell = box->getChildByName(LoginScene::kNameLanguagePrefix + code);
        ASSERT_NE(cell, nullptr) << code;
        EXPECT_EQ(eng::Size(400, 250), cell->getContentSize());
        EXPECT_FLOAT_EQ(box->getContentSize().height / 2, cell->getPositionY());
        bool named = false;
        for (eng::Node* child : cell->getChildren()) {
            if (auto* label = dynamic_cast<eng::Label*>(child)) {
                EXPECT_EQ(util_getText(code), label->getString());
                // The cell is 250 high, so its middle is at 125; the name sits a quarter of the
                // height below it, at 62.5, and the flag as far above, at 187.5.
                EXPECT_FLOAT_EQ(125.0f - 62.5f, label->getPositionY());
                named = true;
            } else if (auto* flag = dynamic_cast<eng::Sprite*>(child)) {
                EXPECT_FLOAT_EQ(125.0f + 62.5f, flag->getPositionY());
                // The chosen flag is opaque and the others have 102 of 255, which is 40 %. "vn" is
                // expected here because the first listed language was just stored, so this relies
                // on "vn" heading the list.
                EXPECT_EQ(code == "vn" ? 255 : 102, flag->getOpacity()) << code;
            }
        }
        EXPECT_TRUE(named) << code;
    }
    EXPECT_TRUE(shownChosen(box, "vn"));
    EXPECT_FALSE(shownChosen(box, "en"));
    eng::Node* vn = box->getChildByName(std::string(LoginScene::kNameLanguagePrefix) + "vn");
    eng::Node* en = box->getChildByName(std::string(LoginScene::kNameLanguagePrefix) + "en");
    // The middle between the two cells must be the middle of the box, so they have to stand at
    // mirrored places in the row.
    EXPECT_FLOAT_EQ(box->getContentSize().width / 2, (vn->getPositionX() + en->getPositionX()) / 2)
        << "the row is centred";

    // From here box serves only for comparing addresses and is not dereferenced, since the choice
    // removes that dialog.
    login->onChooseLanguage("en", box);
    EXPECT_EQ("en", stored());
    EXPECT_EQ("en", login->getLanguage());
    MsgBox* again = topBox();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(box, again) << "the chooser opens afresh";
    EXPECT_EQ(1u, DlgMgr::getInstance()->getDlgsList().size()) << "the old chooser is gone";
    EXPECT_TRUE(shownChosen(again, "en"));
    EXPECT_FALSE(shownChosen(again, "vn"));
    // Choosing a language only redraws the chooser; the steps still wait for its answer.
    EXPECT_EQ(before, connects());

    again->onAnswer(true);
    EXPECT_EQ(before + 1, connects()) << "the chooser's answer starts the steps";
    EXPECT_EQ("en", stored());
}

TEST_F(LoginLanguageTest, TheAddressCheckAsksTheSideServiceAndTakesItsAnswer) {
    eng::network::FakeDownloadBackend fake;
    fake.respond(Constants::CONST_URL_IP, std::string("1.53.4.5"));
    startLogin();
    LoginScene* login = current<LoginScene>();
    ASSERT_NE(login, nullptr);
    // Both flags start opposite to the expected result, so only the fake's answer can turn them.
    GlobalVar::isIPVN = false;
    GlobalVar::needCheckIP = true;
    login->checkIP();
    EXPECT_TRUE(GlobalVar::needCheckIP) << "the answer comes on a later frame";
    frames(1);
    // Asserted, not just expected, because the next line indexes the first request.
    ASSERT_EQ(1u, fake.getRequests().size());
    EXPECT_EQ(Constants::CONST_URL_IP, fake.getRequests()[0].url);
    EXPECT_FALSE(GlobalVar::needCheckIP);
    EXPECT_TRUE(GlobalVar::isIPVN);
}

TEST_F(LoginLanguageTest, TheFirstGameShortcutPreparesTalaThenJoinsItsGameServer) {
    LobbyScene* lobby = nullptr;
    reachLobby();
    lobby = current<LobbyScene>();
    ASSERT_NE(lobby, nullptr);
    std::vector<int> joins;
    // The observer sees encoded messages of other kinds as well. Comparing the descriptor picks
    // out the join requests, and decoding the bytes gives the server id that was really sent.
    pbutil::setEncodeObserver([&](const pb_msgdesc_t* fields, const uint8_t* bytes, size_t length) {
        CommandRequestJoinGameServer request{};
        if (fields == CommandRequestJoinGameServer_fields && pbutil::decode(fields, bytes, length, &request))
            joins.push_back(request.gameSvrId);
    });
    lobby->firstGameEverLaunch();
    eng::Node* holder = lobby->getContentHolder();
    ASSERT_NE(holder->getChildByTag(LobbyScene::kTagLoadingIcon), nullptr);
    EXPECT_EQ(nullptr, holder->getChildByTag(LobbyScene::kTagGameList)) << "the lobby is emptied";
    ASSERT_TRUE(runUntil([&] { return !joins.empty(); }, 2.0f));
    // The observer holds joins by reference, so it has to go before that local does.
    pbutil::setEncodeObserver(nullptr);
    // Comparing the whole vector also rules out a second join or one for another server.
    EXPECT_EQ(std::vector<int>{kGameTala}, joins);
}

TEST_F(LoginLanguageTest, TheSocialButtonSwitchAndTheFirstTableShortcut) {
    LobbyScene* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    LobbyTopUI* bar = lobby->getTopBar();
    ASSERT_NE(bar, nullptr);
    // The two are opposites: showing the button gives state false, hiding it gives true.
    lobby->showFbBtn(true);
    EXPECT_FALSE(bar->getState());
    lobby->showFbBtn(false);
    EXPECT_TRUE(bar->getState());

    // The table comes from the games' factories: the Tá lả one is asked for; without one the
    // lobby stays.
    const auto saved = CLIENT::ClientHooks::get().createTableScene;
    std::vector<int> asked;
    BaseScene* made = nullptr;
    // Records the kind asked for and hands out a plain scene. It is autoreleased, so it lives on
    // only if the lobby's change of scene keeps it.
    CLIENT::ClientHooks::get().createTableScene = [&](int kind) -> BaseScene* {
        asked.push_back(kind);
        made = new (std::nothrow) BaseScene();
        if (made) made->autorelease();
        return made;
    };
    lobby->loadIntoFirstGame();
    frames(2);
    EXPECT_EQ(std::vector<int>{kGameTala}, asked);
    ASSERT_NE(made, nullptr);
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    // The running scene is a wrapper that holds the BaseScene as its child with tag 0, hence the
    // lookup instead of a direct comparison.
    EXPECT_EQ(made, running->getChildByTag(0)) << "the table replaced the lobby";

    CLIENT::ClientHooks::get().createTableScene = nullptr;
    // The table took the first lobby's place, so the case without a factory needs a lobby of its
    // own.
    LobbyScene* second = openLobby();
    ASSERT_NE(second, nullptr);
    second->loadIntoFirstGame();
    frames(1);
    EXPECT_EQ(second, current<LobbyScene>());
    EXPECT_TRUE(eng::LogCapture::contains("no Tá lả table scene"));
    // The hooks outlive this test, and the factory set above captured its locals by reference.
    CLIENT::ClientHooks::get().createTableScene = saved;
}
