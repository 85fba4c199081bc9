#pragma once
// A clean app base for each test: a fresh writable directory, the packaged resources, empty
// settings, every process-wide state and seam back to its start, the placeholder scenes
// registered, log capture on.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AppHooks.h"
#include "GlobalVar.h"
#include "JavaBridge.h"
#include "NativeEntryPoints.h"
#include "PlatformCall.h"
#include "SocialPlugin.h"
#include "StandInLogin.h"
#include "TempDir.h"
#include "UtilText.h"
#include "VantoApp.h"
#include "VantoScene.h"
#include "base/Log.h"
#include "resources/Configuration.h"
#include "resources/FileUtils.h"
#include "resources/TextureKey.h"
#include "resources/UserDefault.h"
#include "scene/Director.h"

class BaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetAll();
        eng::FileUtils::getInstance()->setDefaultResourceRootPath(VANTO_RESOURCES);
        eng::FileUtils::getInstance()->setWritablePath(dir.path);
        StandInLoginScene::registerWithAppBase();
        VantoScene::registerWithAppBase();
        eng::LogCapture::start();
    }
    void TearDown() override {
        eng::LogCapture::stop();
        resetAll();
    }

    static void resetAll() {
        appShutdown();
        eng::Director::getInstance()->reset();
        PlatformCall::resetForTest();
        AppHooks::clear();
        platform::NativeHooks::clear();
        GlobalVar::resetForTest();
        util_resetMissingTextKeys();
        platform::JavaBridge::destroyInstance();
        platform::SocialPlugin::destroyInstance();
        eng::UserDefault::destroyInstance();
        eng::Configuration::destroyInstance();
        eng::FileUtils::destroyInstance();
        eng::resetTextureKeyForTest();
    }

    // The engine with a frame of width x height, launched.
    VantoApp* launch(float width = 1920, float height = 1080) {
        eng::Director::getInstance()->setOpenGLView(
            eng::GLView::createWithRect("test", eng::Rect(0, 0, width, height)));
        VantoApp* app = appInit();
        EXPECT_TRUE(app->launch());
        return app;
    }

    // Loads the packaged texts without launching.
    void loadTexts() { ASSERT_TRUE(util_loadTexts()); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Director::getInstance()->mainLoop(0.025f);
    }

    TempDir dir;
};
