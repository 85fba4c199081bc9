/*
 * Gives UI tests a layer that notes released keys and a fixture that puts the engine's singletons
 * and the game's static state into a known condition. SetUp starts the engine, empties the caches,
 * sets the resource paths, loads the texts and last of all starts the log capture; TearDown undoes
 * this. A test usually gets a running layer from runBaseScene(), feeds it with tap, drag or run,
 * and reads the result from nodes or through logged(). Input and time take effect through the
 * director's main loop, so the helpers that inject touches also run a frame.
 */
#pragma once
// The engine with a 2560 x 1440 visible screen, the generated art of one density and the packaged
// texts, a running scene holding a BaseScene layer (the current scene), and every dialog,
// frame and text cache back to its start. Touches are injected in design units.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "BaseScene.h"
#include "DlgMgr.h"
#include "EngineFixture.h"
#include "GlobalVar.h"
#include "TempDir.h"
#include "UtilAsset.h"
#include "UtilText.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "nodes/BMFontConfiguration.h"
#include "resources/AudioEngine.h"
#include "resources/Configuration.h"
#include "resources/FileUtils.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "resources/UserDefault.h"
#include "ui/LayoutReader.h"

class TestScene : public BaseScene {
  public:
    // The result is autoreleased: add it to a parent or retain it before a frame ends, or it is
    // deleted. A failed init() gives null.
    static TestScene* create() {
        TestScene* scene = new (std::nothrow) TestScene();
        if (scene && scene->init()) {
            scene->autorelease();
            return scene;
        }
        delete scene;
        return nullptr;
    }
    std::vector<int> keysReleased;
    // Codes are kept in order of arrival. The key is not passed on to BaseScene, so no base
    // handling runs for it.
    void onKeyReleased(eng::EventKeyboard::KeyCode code, eng::Event*) override {
        keysReleased.push_back(static_cast<int>(code));
    }
};

class UiTest : public eng::testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // This has to come before the paths are set, because it destroys the FileUtils instance
        // that holds them.
        resetCaches();
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setDefaultResourceRootPath(VANTO_RESOURCES);
        files->setWritablePath(dir.path);
        const std::string assets = std::string(VANTO_ASSETS_DIR) + "/";
        files->setSearchPaths({assets + "@4x/", assets + "shared/", std::string(VANTO_RESOURCES) + "/"});
        // Factor 1.0 belongs to the @4x art put first in the search paths, just as content
        // addresses use @2x for 0.5 and @8x for 2.0.
        director->setContentScaleFactor(1.0f);
        // A fatal failure here makes the test framework skip the test body, so no test runs
        // without its texts.
        ASSERT_TRUE(util_loadTexts());
        GlobalVar::myData.enableAudio = true;
        GlobalVar::myData.enableVibration = true;
        // The local server stands still unless a test asks for its steps.
        BaseScene::serverStep = [](float) {};
        eng::LogCapture::start();
    }
    void TearDown() override {
        eng::LogCapture::stop();
        EngineFixture::TearDown();
        resetCaches();
    }
    // Works only on singletons and statics, so it can run at both ends of a test. A destroyed
    // instance is built anew at its next getInstance(), and nothing loaded by one test reaches the
    // next.
    static void resetCaches() {
        DlgMgr::getInstance()->clearAll();
        DlgMgr::getInstance()->isTopupWindow = nullptr;
        BaseScene::serverStep = nullptr;
        GlobalVar::resetForTest();
        eng::AudioEngine::destroyInstance();
        eng::ui::LayoutReader::destroyInstance();
        eng::BMFontConfiguration::purgeCache();
        eng::SpriteFrameCache::destroyInstance();
        eng::TextureCache::destroyInstance();
        eng::UserDefault::destroyInstance();
        eng::Configuration::destroyInstance();
        eng::FileUtils::destroyInstance();
    }

    // The dialogs' atlas and a running scene whose layer is the current scene.
    TestScene* runBaseScene() {
        // An ASSERT cannot be used in a function that returns a value, so a missing atlas is
        // reported and the test goes on.
        EXPECT_TRUE(util_loadTexAtl("base", false));
        eng::Scene* scene = eng::Scene::create();
        TestScene* layer = TestScene::create();
        scene->addChild(layer);
        director->runWithScene(scene);
        // The scene given to runWithScene starts in the next main loop, so this frame is needed
        // before the layer is running.
        director->mainLoop(kDt);
        return layer;
    }
    void setLanguage(const char* lang) { eng::UserDefault::getInstance()->setStringForKey("lang", lang); }

    eng::EventDispatcher* touches() { return director->getEventDispatcher(); }
    void tap(float x, float y) {
        touches()->injectTap(eng::Vec2(x, y));
        director->mainLoop(kDt);
    }
    // The moves are equal parts and the last one lands on the end point: from x 0 to 100 in 4
    // steps gives 25, 50, 75 and 100. All touches are injected before the single frame.
    void drag(const eng::Vec2& from, const eng::Vec2& to, int steps = 4) {
        touches()->injectTouchBegan(0, from);
        for (int i = 1; i <= steps; ++i)
            touches()->injectTouchMoved(0, from + (to - from) * (float(i) / steps));
        touches()->injectTouchEnded(0, to);
        director->mainLoop(kDt);
    }
    // Seconds of frames.
    void run(float seconds) { frames(static_cast<int>(seconds / kDt + 0.5f)); }

    // Matches any part of a line, among the lines held since the capture was started or last
    // cleared.
    bool logged(const std::string& part) const {
        for (const std::string& line : eng::LogCapture::lines()) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    // Built before SetUp and removed after TearDown, so its path is valid for the whole test.
    TempDir dir;
};
