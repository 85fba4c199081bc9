// The host's launch of the game: the art of this build and the source tree's hand-written files
// both found, the player's data where the options say, the login scene on the first frame, and
// the moves to and from the background as the window makes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppHooks.h"
#include "GameLaunch.h"
#include "GlobalVar.h"
#include "LoginScene.h"
#include "ResetAll.h"
#include "TempDir.h"
#include "UtilText.h"
#include "VantoApp.h"
#include "VantoOptions.h"
#include "resources/FileUtils.h"
#include "resources/UserDefault.h"
#include "scene/Director.h"
#include "scene/GLView.h"

namespace {

// Launches the real game against a temporary data directory. The game, its globals and the engine
// are shared state, so resetAll() runs before and after every test, and a test that launches more
// than once calls it in between.
class GameLaunchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetAll();
        options.resourcesDir = VANTO_ASSETS_DIR;
        options.handWrittenDir = VANTO_RESOURCES;
        // The path of the temporary directory ends in "/", which is cut off here; the launch has
        // to put it back, as the writable path is later compared with the full data.path.
        options.dataDir = data.path.substr(0, data.path.size() - 1);  // as the options give it: no "/"
    }
    void TearDown() override { resetAll(); }

    // SetUp calls this before anything is launched, so each step must also cope with there being
    // no game to end.
    static void resetAll() {
        eng::Director::getInstance()->reset();
        endGame();
        AppHooks::clear();
        GlobalVar::resetForTest();
        util_resetMissingTextKeys();
        testsupport::resetAll();
    }

    // The game is prepared from the options first, then given a view, then launched, so a test
    // must change the options before calling this. EXPECT is used because the ASSERT macros need a
    // function that returns void.
    VantoApp* launch(float width, float height) {
        VantoApp* app = prepareGame(options);
        eng::GLView* view = eng::GLView::create("test");
        view->setFrameSize(width, height);
        eng::Director::getInstance()->setOpenGLView(view);
        EXPECT_TRUE(app->launch());
        return app;
    }

    TempDir data;
    VantoOptions options;
};

}  // namespace

TEST_F(GameLaunchTest, FindsTheArtTheHandWrittenFilesAndTheDataDirectory) {
    launch(1280, 720);
    eng::FileUtils* files = eng::FileUtils::getInstance();
    const std::string assets = std::string(VANTO_ASSETS_DIR) + "/";
    const std::string handWritten = std::string(VANTO_RESOURCES) + "/";
    EXPECT_EQ(files->getWritablePath(), data.path);
    // The order is the order of search: a hand-written file wins over one of the same name in the
    // art. The frame's shorter side of 720 gives @2x.
    const std::vector<std::string> expected = {handWritten, assets + "@2x/", assets + "shared/", data.path,
                                               assets + "avt/"};
    EXPECT_EQ(files->getSearchPaths(), expected);

    EXPECT_EQ(files->fullPathForFilename("localization.plist"), handWritten + "localization.plist");
    EXPECT_EQ(files->fullPathForFilename("gameSvrConfig.txt"), handWritten + "gameSvrConfig.txt");
    // This file is in neither of the first two folders, so the search has to go on to the shared
    // one.
    EXPECT_EQ(files->fullPathForFilename("dealcard.mp3"), assets + "shared/dealcard.mp3");
    EXPECT_FALSE(util_getConfig("notif_comeback_desc").asValueVector().empty())
        << "the texts were loaded from the hand-written folder";

    // The settings store is the player's, in the data directory.
    eng::UserDefault::getInstance()->setBoolForKey("acceptTerm", true);
    eng::UserDefault::getInstance()->flush();
    // rfind with position 0 tests for a prefix: the result is 0 only when the full path begins
    // with the data directory.
    EXPECT_EQ(files->fullPathForFilename(eng::UserDefault::kFileName).rfind(data.path, 0), 0u)
        << files->fullPathForFilename(eng::UserDefault::kFileName);

    eng::Director::getInstance()->mainLoop(0.025f);
    // The cast gives null both for another kind of scene and for no scene at all, so either fails
    // the check.
    EXPECT_NE(dynamic_cast<LoginScene*>(GlobalVar::curScene), nullptr)
        << "the login scene runs from the first frame";
}

TEST_F(GameLaunchTest, TheDensityFolderFollowsTheFrame) {
    struct Case {
        float width, height;
        const char* folder;
    };
    // The shorter sides 240, 480, 1080 and 2160 each fall in a different density.
    const Case cases[] = {{320, 240, "@1x"}, {800, 480, "@2x"}, {1920, 1080, "@4x"}, {3840, 2160, "@8x"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        launch(c.width, c.height);
        const std::vector<std::string>& paths = eng::FileUtils::getInstance()->getSearchPaths();
        ASSERT_GE(paths.size(), 2u);
        // Index 1, because the hand-written folder stands at index 0 in this setup.
        EXPECT_EQ(paths[1], std::string(VANTO_ASSETS_DIR) + "/" + c.folder + "/");
        resetAll();
    }
}

TEST_F(GameLaunchTest, OneFolderForEverythingWithResources) {
    options.resourcesDir = VANTO_RESOURCES;
    // With no hand-written folder the density folder moves to the front of the search paths, and
    // the texts are found in the resource root itself.
    options.handWrittenDir.clear();
    launch(1280, 720);
    const std::string root = std::string(VANTO_RESOURCES) + "/";
    EXPECT_EQ(eng::FileUtils::getInstance()->getSearchPaths().front(), root + "@2x/");
    EXPECT_EQ(eng::FileUtils::getInstance()->fullPathForFilename("localization.plist"),
              root + "localization.plist");
}

// Both the game's own flag and the director's animation have to change, and both have to come back
// on the return to the foreground.
TEST_F(GameLaunchTest, BackgroundStopsTheFramesAndForegroundRestartsThem) {
    VantoApp* app = launch(1280, 720);
    eng::Director* director = eng::Director::getInstance();
    app->enterBackground();
    EXPECT_TRUE(GlobalVar::isInBackground);
    EXPECT_FALSE(director->isAnimating());
    app->enterForeground();
    EXPECT_FALSE(GlobalVar::isInBackground);
    EXPECT_TRUE(director->isAnimating());
}
