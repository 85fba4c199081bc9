/*
 * Covers how the app starts and how it behaves when it goes to the background and returns. The
 * table that turns a frame size into a design size and a picture folder is tried directly, without
 * a launch. The other tests launch the app through the fixture, and stored settings, damaged files
 * or a missing login hook have to be in place before that, because the launch reads them. Results
 * are then read from the globals, the engine's singletons and the captured log.
 */
#include <filesystem>
#include <fstream>

#include "BaseTestEnv.h"
#include "CGameConfig.h"
#include "StandInLogin.h"
#include "scene/GLView.h"
#include "scene/Scene.h"

using eng::ResolutionPolicy;

namespace {

// One frame size and the row expected for it. The content scales are powers of two, which a float
// holds exactly, so the loop can compare them without a tolerance.
struct DensityCase {
    float width, height;
    const char* folder;
    int designWidth, designHeight;
    ResolutionPolicy policy;
    float contentScale;
};

}  // namespace

// Every row of the table, its boundaries (m is inclusive at the top of a row), the worked
// examples, and a portrait frame whose design height still follows the frame height.
TEST(DensityTable, EachRowAndItsBoundaries) {
    // In each case the design width is the truncated frame width divided by the content scale: 321
    // / 0.25 = 1284, and 3841 / 2 = 1920 with the half dropped. With EXACT_FIT the height follows
    // the same rule, so 241 becomes 964. Neighbouring sizes such as 480 x 320 and 481 x 321 sit on
    // both sides of a boundary, where folder, policy or scale change.
    const DensityCase cases[] = {
        {320, 240, "@1x", 1280, 1230, ResolutionPolicy::FIXED_HEIGHT, 0.25f},  // worked example
        {321, 241, "@1x", 1284, 964, ResolutionPolicy::EXACT_FIT, 0.25f},
        {480, 320, "@1x", 1920, 1280, ResolutionPolicy::EXACT_FIT, 0.25f},
        {481, 321, "@2x", 962, 1019, ResolutionPolicy::FIXED_HEIGHT, 0.5f},
        {800, 480, "@2x", 1600, 1523, ResolutionPolicy::FIXED_HEIGHT, 0.5f},  // worked example
        {1280, 800, "@2x", 2560, 1600, ResolutionPolicy::EXACT_FIT, 0.5f},
        {1920, 1080, "@4x", 1920, 1440, ResolutionPolicy::FIXED_HEIGHT, 1.0f},  // worked example
        {1920, 1200, "@4x", 1920, 1600, ResolutionPolicy::FIXED_HEIGHT, 1.0f},
        {2560, 1201, "@4x", 2560, 1201, ResolutionPolicy::EXACT_FIT, 1.0f},
        {2560, 1600, "@4x", 2560, 1600, ResolutionPolicy::EXACT_FIT, 1.0f},
        {3840, 2400, "@8x", 1920, 1600, ResolutionPolicy::FIXED_HEIGHT, 2.0f},
        {3841, 2401, "@8x", 1920, 1200, ResolutionPolicy::EXACT_FIT, 2.0f},
        {1080, 1920, "@4x", 1080, 2560, ResolutionPolicy::FIXED_HEIGHT, 1.0f},  // portrait: m is the width
        {1920.9f, 1080.7f, "@4x", 1920, 1440, ResolutionPolicy::FIXED_HEIGHT, 1.0f},  // truncated first
        {1000, 240.9f, "@1x", 4000, 1230, ResolutionPolicy::FIXED_HEIGHT,
         0.25f},  // H truncated before dividing
        {400, 241, "@1x", 1600, 964, ResolutionPolicy::EXACT_FIT, 0.25f},
        {1280, 720, "@2x", 2560, 1440, ResolutionPolicy::EXACT_FIT, 0.5f},  // the desktop window's first size
        {2048, 1536, "@4x", 2048, 1536, ResolutionPolicy::EXACT_FIT, 1.0f},
    };
    for (const DensityCase& c : cases) {
        const DensityRow row = VantoApp::selectDensity(c.width, c.height);
        // Names the frame size in a failure, as each case reports from the same lines.
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_STREQ(row.folder, c.folder);
        EXPECT_EQ(row.designWidth, c.designWidth);
        EXPECT_EQ(row.designHeight, c.designHeight);
        EXPECT_EQ(row.policy, c.policy);
        EXPECT_EQ(row.contentScale, c.contentScale);
    }
}

class LaunchTest : public BaseTest {};

TEST_F(LaunchTest, SetsTheScreenSearchPathsAndRunsTheLoginScene) {
    launch(1920, 1080);
    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = director->getOpenGLView();
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_EQ(view->getDesignResolutionSize().height, 1440);
    // FIXED_HEIGHT keeps the design height and takes the width from the frame's shape: 1440 x 1920
    // / 1080 = 2560. The design width of 1920 in the table is not what ends up visible.
    EXPECT_EQ(director->getVisibleSize().width, 2560) << "a 16:9 frame shows 2560 x 1440 units";
    EXPECT_EQ(director->getContentScaleFactor(), 1.0f);
    // That is 40 frames a second. The life-cycle tests count on it when they turn frames into
    // seconds.
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 0.025f);

    const std::string writable = eng::FileUtils::getInstance()->getWritablePath();
    const std::string root = eng::FileUtils::getInstance()->getDefaultResourceRootPath();
    // The writable directory is added twice (as the cache and as the temporary directory); the
    // engine keeps one entry of a path, which finds the same files.
    const std::vector<std::string> expected = {root + "@4x/", root + "shared/", writable, root + "avt/"};
    EXPECT_EQ(eng::FileUtils::getInstance()->getSearchPaths(), expected);

    // The login scene runs from the first frame and is the current scene layer.
    frames(1);
    ASSERT_NE(director->getRunningScene(), nullptr);
    ASSERT_NE(GlobalVar::curScene, nullptr);
    EXPECT_NE(dynamic_cast<StandInLoginScene*>(GlobalVar::curScene), nullptr);
    // The current scene is a layer inside the engine's scene, so it is the child of the running
    // scene and not the running scene itself.
    EXPECT_EQ(GlobalVar::curScene->getParent(), director->getRunningScene());

    const eng::GLContextAttrs attrs = eng::GLView::getGLContextAttrs();
    EXPECT_EQ(attrs.redBits + attrs.greenBits + attrs.blueBits + attrs.alphaBits, 32);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    EXPECT_TRUE(eng::hasTextureKey()) << "all four key parts are given before the login scene";
    EXPECT_TRUE(eng::LogCapture::contains("start login scene"));
}

TEST_F(LaunchTest, WithNothingStoredSoundInvitationsAndVibrationAreOnAndTermsNotAccepted) {
    // Set to something other than -1, so the check below shows that the launch itself puts the
    // value back.
    GlobalVar::myData.firstRunRounds = 2;
    launch();
    EXPECT_TRUE(GlobalVar::myData.enableAudio);
    EXPECT_TRUE(GlobalVar::myData.enableInvite);
    EXPECT_TRUE(GlobalVar::myData.enableVibration);
    EXPECT_FALSE(GlobalVar::myData.acceptTerm);
    EXPECT_EQ(GlobalVar::myData.firstRunRounds, -1);
    EXPECT_EQ(GlobalVar::gameVersion, 5) << "without canShowRate the version stays as built";
}

TEST_F(LaunchTest, StoredSettingsAreReadAndCanShowRateTakesTheConfiguredVersion) {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setBoolForKey("enableAudio", false);
    store->setBoolForKey("enableVibration", false);
    store->setBoolForKey("acceptTerm", true);
    store->setBoolForKey("canShowRate", true);
    ASSERT_TRUE(store->flush());
    // Dropping the instance after the flush makes the launch read the settings from the file,
    // instead of finding them still in memory.
    eng::UserDefault::destroyInstance();

    launch();
    EXPECT_FALSE(GlobalVar::myData.enableAudio);
    // This key was not stored, so it shows that one missing setting takes its default while its
    // neighbours are read.
    EXPECT_TRUE(GlobalVar::myData.enableInvite);
    EXPECT_FALSE(GlobalVar::myData.enableVibration);
    EXPECT_TRUE(GlobalVar::myData.acceptTerm);
    EXPECT_EQ(GlobalVar::gameVersion, CGameConfig::getInstance()->gameVersion);
    // The configuration is a singleton, so it is dropped here to keep it from reaching the next
    // test.
    CGameConfig::destroyInstance();
}

// A settings file that is no settings file: the launch goes on with the defaults, says so, and
// keeps the damaged file aside instead of writing over it.
TEST_F(LaunchTest, ADamagedSettingsFileGivesTheDefaultsAndIsKept) {
    // The damaged text is written by a temporary stream, which closes at the end of its statement.
    // The file is therefore complete on disk before the launch opens it.
    const std::string path = dir.path + eng::UserDefault::kFileName;
    { std::ofstream(path) << "<<<not a settings file"; }
    launch();
    EXPECT_TRUE(GlobalVar::myData.enableAudio);
    EXPECT_FALSE(GlobalVar::myData.acceptTerm);
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
        // Compares only the start of the name, so whatever follows ".bad" is accepted.
        if (entry.path().filename().string().rfind("UserDefault.xml.bad", 0) == 0) kept = true;
    }
    EXPECT_TRUE(kept) << "the damaged settings file was not kept";
    EXPECT_FALSE(eng::LogCapture::lines().empty());
}

// A damaged text dictionary: the launch still shows the login scene, and texts show their keys.
TEST_F(LaunchTest, ADamagedTextDictionaryGivesKeysNotACrash) {
    TempDir resources;
    { std::ofstream(resources.path + "localization.plist") << "<plist><dict><key>localize_vn"; }
    // Has to come before the launch, which loads the dictionary from this folder. The text in it
    // breaks off in the middle of a key, so it cannot be parsed.
    eng::FileUtils::getInstance()->setDefaultResourceRootPath(resources.path);
    launch();
    EXPECT_TRUE(eng::LogCapture::contains("localization.plist could not be loaded"));
    // Without a dictionary the lookup hands back the key itself, so a screen still has something
    // to show.
    EXPECT_EQ(util_getText("errInternet"), "errInternet");
    frames(1);
    EXPECT_NE(dynamic_cast<StandInLoginScene*>(GlobalVar::curScene), nullptr);
}

TEST_F(LaunchTest, WithoutALoginSceneTheLaunchFailsAndSaysSo) {
    AppHooks::get().createLoginScene = nullptr;
    // The view is given by hand because this test calls the app's own launch and looks at its
    // result.
    eng::Director::getInstance()->setOpenGLView(
        eng::GLView::createWithRect("test", eng::Rect(0, 0, 800, 480)));
    EXPECT_FALSE(appInit()->launch());
    EXPECT_TRUE(eng::LogCapture::contains("no login scene is registered"));
}

class LifeCycleTest : public BaseTest {
  protected:
    // Counts the avatar reloads that reach a table.
    int countReloads() {
        // The former hook is copied into the new one and still called, so a reload is counted and
        // also carried out. The count is in the field, and the returned 0 says nothing.
        auto real = AppHooks::get().reloadAvatars;
        AppHooks::get().reloadAvatars = [this, real](BaseScene* scene) {
            ++reloads;
            real(scene);
        };
        return 0;
    }
    int reloads = 0;
};

// Away from a table and back: one avatar reload, 1.0 s after the return, on the table.
TEST_F(LifeCycleTest, BackgroundAtATableReloadsTheAvatarsOnceASecondLater) {
    VantoApp* app = launch();
    countReloads();
    eng::Scene* table = eng::Scene::create();
    table->addChild(VantoScene::create());
    eng::Director::getInstance()->replaceScene(table);
    // The director changes scenes while frames run, so the table becomes the current scene only
    // after them. The check that follows stops the test if it did not.
    frames(2);
    ASSERT_NE(dynamic_cast<VantoScene*>(GlobalVar::curScene), nullptr);

    int dummyTexture = 0;
    // Only a pointer that is not null, made from a local int. It must never be used as a texture,
    // and it serves to show that going to the background clears the global.
    GlobalVar::avaTex = reinterpret_cast<eng::Texture2D*>(&dummyTexture);
    app->enterBackground();
    EXPECT_TRUE(GlobalVar::isInBackground);
    EXPECT_TRUE(GlobalVar::needReloadImages);
    EXPECT_EQ(GlobalVar::avaTex, nullptr);
    EXPECT_FALSE(eng::Director::getInstance()->isAnimating());
    const unsigned int framesBefore = eng::Director::getInstance()->getTotalFrames();
    // While the animation is stopped these calls must not advance the director, or the one-second
    // wait could run out in the background.
    frames(100);
    EXPECT_EQ(eng::Director::getInstance()->getTotalFrames(), framesBefore) << "frames ran in the background";

    app->enterForeground();
    EXPECT_FALSE(GlobalVar::isInBackground);
    // 38 frames of 0.025 s are 0.95 s, just short of the delay. The 4 that follow bring it to 1.05
    // s, so the reload has to fall between the two checks.
    frames(38);
    EXPECT_EQ(reloads, 0) << "the reload came before 1.0 s";
    frames(4);
    EXPECT_EQ(reloads, 1);
    // Another 5 seconds, long enough for a repeating timer of one second to show itself.
    frames(200);
    EXPECT_EQ(reloads, 1) << "the reload repeated";
}

TEST_F(LifeCycleTest, BackgroundElsewhereReloadsNothing) {
    VantoApp* app = launch();
    countReloads();
    // One frame makes the login scene the current one. It is not a table, so the background must
    // leave the reload flag down.
    frames(1);
    app->enterBackground();
    EXPECT_FALSE(GlobalVar::needReloadImages);
    app->enterForeground();
    // 5 seconds, well beyond the one-second delay at a table, so a reload that is merely late
    // would still be caught.
    frames(200);
    EXPECT_EQ(reloads, 0);
    EXPECT_FALSE(GlobalVar::isInBackground);
}
