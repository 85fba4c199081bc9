#pragma once
// The game launched in the process as the game program launches it (its art, its texts, a
// fresh data folder, a 1280 x 720 frame), for the robot to play; everything reset afterwards.
#include <gtest/gtest.h>

#include "AppHooks.h"
#include "ClientMsgHandle.h"
#include "GameLaunch.h"
#include "GlobalVar.h"
#include "ResetAll.h"
#include "TempDir.h"
#include "UtilText.h"
#include "VantoApp.h"
#include "VantoOptions.h"
#include "scene/Director.h"
#include "scene/GLView.h"

class RobotGame : public ::testing::Test {
  protected:
    void SetUp() override {
        resetAll();
        options.resourcesDir = VANTO_ASSETS_DIR;
        options.handWrittenDir = VANTO_RESOURCES;
        options.dataDir = data.path.substr(0, data.path.size() - 1);
    }
    void TearDown() override { resetAll(); }

    static void resetAll() {
        eng::Director::getInstance()->reset();
        // The client's room of a table the robot sat at, and its records.
        CLIENT::GameMsgHandle::resetForTest();
        endGame();
        AppHooks::clear();
        GlobalVar::resetForTest();
        util_resetMissingTextKeys();
        testsupport::resetAll();
        // Each launch halves the bots' odds table again: every test plays as a fresh program.
        testsupport::restoreStoredPokerOdds();
    }

    void launch() {
        VantoApp* app = prepareGame(options);
        eng::GLView* view = eng::GLView::create("robot");
        view->setFrameSize(1280, 720);
        eng::Director::getInstance()->setOpenGLView(view);
        eng::Director::getInstance()->setRenderer(nullptr);
        ASSERT_TRUE(app->launch());
    }

    TempDir data;
    VantoOptions options;
};
