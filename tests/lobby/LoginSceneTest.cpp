// The login scene: its first and later passes, the tips, the progress texts, the failure box and
// the road to the lobby, with the real local server answering the automatic login.
#include <algorithm>
#include <set>
#include <typeinfo>

#include "Constants.h"
#include "LobbyFixture.h"
#include "ResetAll.h"
#include "ScreenDriver.h"
#include "UtilNode.h"
#include "VantoApp.h"
#include "resources/AudioEngine.h"
#include "scheduler/Scheduler.h"
#include "tinyxml2.h"

namespace {

class LoginSceneTest : public LobbyFixture {};

MsgBox* topBox() {
    return dynamic_cast<MsgBox*>(DlgMgr::getInstance()->getCurrentDlg());
}

}  // namespace

TEST_F(LoginSceneTest, AFirstRunChecksTheContentPreloadsAndLogsIn) {
    ASSERT_TRUE(eng::UserDefault::getInstance()->getStringForKey("vantoUserName", "").empty());
    ASSERT_TRUE(GlobalVar::isLaunching);
    startLogin();
    auto* login = current<LoginScene>();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(0, GlobalVar::myData.firstRunRounds) << "a first run starts counting rounds";
    EXPECT_TRUE(GlobalVar::checkedDownload);
    EXPECT_FALSE(GlobalVar::isLaunching);
    EXPECT_EQ(-1, GlobalVar::curGameSvrId);
    EXPECT_TRUE(eng::LogCapture::contains("start request "));
    EXPECT_EQ(nullptr, login->getChildByTag(LoginScene::kTagProgressBar))
        << "the bar goes when the steps end";
    ASSERT_NE(login->getChildByTag(LoginScene::kTagLoadingIcon), nullptr);
    EXPECT_TRUE(login->getChildByTag(LoginScene::kTagLoadingIcon)->isVisible());
    EXPECT_TRUE(isTip(status())) << status();
    EXPECT_EQ("", loginLabel(LoginScene::kTagProgressLeft)->getString());
    EXPECT_EQ("", loginLabel(LoginScene::kTagProgressRight)->getString());
    EXPECT_TRUE(eng::LogCapture::contains("preload content"));
    for (const char* sound : {Constants::ASS_SND_BET, Constants::ASS_SND_CLICK, Constants::ASS_SND_WIN})
        EXPECT_TRUE(eng::AudioEngine::getInstance()->isEffectPreloaded(sound)) << sound;
    EXPECT_TRUE(boxTexts().empty());

    ASSERT_TRUE(runUntil([] { return current<LobbyScene>() != nullptr && GlobalVar::myInfo; }));
    EXPECT_EQ(2, GlobalVar::gameState);
}

// A return to the login scene in the same process: no steps, no bar, no preload; the last tip,
// then at once a random one, and the connection again.
TEST_F(LoginSceneTest, ALaterPassGoesStraightToTheTipsAndTheConnection) {
    GlobalVar::checkedDownload = true;
    GlobalVar::isLaunching = false;
    startLogin();
    ASSERT_NE(current<LoginScene>(), nullptr);
    EXPECT_FALSE(eng::LogCapture::contains("start request "));
    EXPECT_FALSE(eng::LogCapture::contains("preload content"));
    EXPECT_EQ(-1, GlobalVar::myData.firstRunRounds) << "only a first pass of a first run counts rounds";
    EXPECT_TRUE(isTip(status()));
    EXPECT_EQ(1, GlobalVar::gameState) << "connected";
    ASSERT_TRUE(runUntil([] { return current<LobbyScene>() != nullptr; }));
}

TEST_F(LoginSceneTest, TheTipChangesEveryThreeSecondsWhileTheSceneLives) {
    GlobalVar::checkedDownload = true;
    startLogin();
    ASSERT_NE(current<LoginScene>(), nullptr);
    // Without the pending login request the scene stays on screen.
    eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(net());
    std::set<std::string> shown{status()};
    std::string last = status();
    int changes = 0;
    for (int i = 0; i < 8 * 40; ++i) {
        frames(1);
        if (status() != last) {
            ++changes;
            last = status();
            EXPECT_TRUE(isTip(last)) << last;
            shown.insert(last);
        }
    }
    // Eight seconds: changes at 3 s and 6 s at most (a repeat of the same tip is no change).
    EXPECT_LE(changes, 2);
    EXPECT_GE(shown.size(), 2u) << "the rotation runs";
}

TEST_F(LoginSceneTest, ProgressTextsFollowTheFormat) {
    GlobalVar::checkedDownload = true;
    BaseScene::serverStep = [](float) {};
    startLogin();
    LoginScene* login = current<LoginScene>();
    ASSERT_NE(login, nullptr);
    struct Case {
        int64_t received, expected;
        const char* step;
        const char* left;
        const char* right;
    } cases[] = {
        {1572864, 12582912, "1/3", "[1/3]", "[1.5MB/12.0MB]"},
        {0, 0, "2/3", "[2/3]", "[0.0MB/0.0MB]"},
        {5, -1, "3/3", "[3/3]", "[0.0MB/-0.0MB]"},
    };
    for (const Case& c : cases) {
        login->progressCB(0, c.received, c.expected, c.step);
        EXPECT_EQ(c.left, loginLabel(LoginScene::kTagProgressLeft)->getString());
        EXPECT_EQ(c.right, loginLabel(LoginScene::kTagProgressRight)->getString());
        EXPECT_EQ(util_getText("downloadStat"), status());
    }
    BaseScene::serverStep = nullptr;
}

// Missing packaged fonts: the pack is marked invalid, the box cannot be touched away, no login
// starts; its answer builds a fresh login scene that checks again.
TEST_F(LoginSceneTest, MissingFontsShowTheDataErrorBoxWhoseAnswerChecksAgain) {
    useAssets(false);
    startLogin();
    LoginScene* first = current<LoginScene>();
    ASSERT_NE(first, nullptr);
    MsgBox* box = topBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(util_getText("gameDataError"), box->getText());
    EXPECT_FALSE(box->closeOnOutsideTouch);
    EXPECT_FALSE(box->hasTwoButtons());
    EXPECT_EQ(0, GlobalVar::gameState) << "no connection without the fonts";
    tinyxml2::XMLDocument state;
    ASSERT_EQ(tinyxml2::XML_SUCCESS, state.LoadFile((dir.path + "downloadState.xml").c_str()));
    ASSERT_NE(state.FirstChildElement("downloadState"), nullptr);
    auto* base = state.FirstChildElement("downloadState")->FirstChildElement("verContentbase");
    ASSERT_NE(base, nullptr);
    EXPECT_STREQ("-1", base->GetText());

    testsupport::ScreenDriver driver;
    driver.tapAt(eng::Vec2(40, 40));
    frames(1);
    EXPECT_EQ(box, topBox()) << "a touch beside the box leaves it open";

    useAssets(true);
    eng::LogCapture::clear();
    box->onAnswer(true);
    frames(1);
    EXPECT_NE(nullptr, current<LoginScene>())
        << (GlobalVar::curScene ? typeid(*GlobalVar::curScene).name() : "none");
    EXPECT_NE(first, current<LoginScene>()) << "a fresh login scene";
    EXPECT_TRUE(eng::LogCapture::contains("start request ")) << "the fresh scene runs a first pass again";
    ASSERT_TRUE(runUntil([] { return current<LobbyScene>() != nullptr; }));
}

// Taps and back keys while the login scene gives way to the lobby do nothing harmful.
TEST_F(LoginSceneTest, TouchesDuringTheChangeToTheLobbyAreHarmless) {
    startLogin();
    testsupport::ScreenDriver driver;
    for (int i = 0; i < 80 && !current<LobbyScene>(); ++i) {
        driver.tapAt(
            eng::Vec2(static_cast<float>(100 + 29 * i % 2400), static_cast<float>(50 + 17 * i % 1300)));
        frames(1);
    }
    ASSERT_TRUE(runUntil([] { return current<LobbyScene>() != nullptr; }));
    EXPECT_EQ(2, GlobalVar::gameState);
}

// The road a player takes: the launch shows the login scene, whose automatic login leads to the
// lobby.
TEST_F(LoginSceneTest, TheLaunchShowsTheLoginSceneWhichLeadsToTheLobby) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setDefaultResourceRootPath(std::string(VANTO_ASSETS_DIR) + "/");
    files->setSearchPaths({std::string(VANTO_RESOURCES) + "/"});
    eng::Director::getInstance()->setOpenGLView(
        eng::GLView::createWithRect("test", eng::Rect(0, 0, 1920, 1080)));
    VantoApp* app = appInit();
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(app->launch());
    EXPECT_NE(nullptr, current<LoginScene>());
    EXPECT_TRUE(boxTexts().empty()) << "the launch's art passes the check";
    ASSERT_TRUE(runUntil([] { return current<LobbyScene>() != nullptr && GlobalVar::myInfo; }));
    EXPECT_EQ(2, GlobalVar::gameState);
    EXPECT_EQ(2560.0f, util_getScreenSize().width);
}

// A broken "tips" list: fewer than twelve show their last one, none leaves the status text, and
// the scene says so in the log; nothing reads past the list.
TEST_F(LoginSceneTest, AShortTipsListIsLoggedAndNeverReadPastItsEnd) {
    struct Case {
        std::vector<std::string> tips;
        bool showsLast;
    } cases[] = {{{"one", "two", "three"}, true}, {{}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tips.size());
        eng::Configuration* config = eng::Configuration::getInstance();
        for (const char* lang : {"localize_vn", "localize_en"}) {
            eng::ValueMap dict = config->getValue(lang).asValueMap();
            eng::ValueVector list;
            for (const std::string& tip : c.tips) list.push_back(eng::Value(tip));
            dict["tips"] = eng::Value(list);
            config->setValue(lang, eng::Value(std::move(dict)));
        }
        eng::LogCapture::clear();
        GlobalVar::checkedDownload = true;
        eng::Director* director = eng::Director::getInstance();
        if (director->getRunningScene())
            director->replaceScene(LoginScene::scene());
        else
            director->runWithScene(LoginScene::scene());
        eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(net());
        frames(1);
        ASSERT_NE(current<LoginScene>(), nullptr);
        EXPECT_TRUE(eng::LogCapture::contains("fewer than 12"));
        if (c.showsLast) {
            EXPECT_NE(std::find(c.tips.begin(), c.tips.end(), status()), c.tips.end()) << status();
        } else {
            EXPECT_EQ(LoginScene::kConnectingText, status()) << "the status stays";
        }
        frames(4 * 40);
        if (c.showsLast) {
            EXPECT_NE(std::find(c.tips.begin(), c.tips.end(), status()), c.tips.end()) << status();
        }
    }
}
