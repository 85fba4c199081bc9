// The desktop's stand-in for the phone's ad network: a video is always ready, plays over the
// whole screen for a few seconds of engine time and then reports itself watched through the
// Android layer's native entry; the platform reports Android 14.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppHooks.h"
#include "DesktopVideo.h"
#include "GameLaunch.h"
#include "GlobalVar.h"
#include "JavaBridge.h"
#include "PlatformCall.h"
#include "ResetAll.h"
#include "TempDir.h"
#include "UtilText.h"
#include "VantoApp.h"
#include "VantoOptions.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "sdl/SoftwareCanvas.h"

namespace {

class DesktopVideoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetAll();
        options.resourcesDir = VANTO_ASSETS_DIR;
        options.handWrittenDir = VANTO_RESOURCES;
        options.dataDir = data.path.substr(0, data.path.size() - 1);
        VantoApp* app = prepareGame(options);
        eng::GLView* view = eng::GLView::create("test");
        view->setFrameSize(1280, 720);
        eng::Director::getInstance()->setOpenGLView(view);
        ASSERT_TRUE(app->launch());
        frames(2);
        // What reaches the game when a video ends.
        AppHooks::get().onRewardVideo = [this](int amount) { reported.push_back(amount); };
    }
    void TearDown() override { resetAll(); }

    static void resetAll() {
        eng::Director::getInstance()->reset();
        endGame();
        AppHooks::clear();
        GlobalVar::resetForTest();
        util_resetMissingTextKeys();
        testsupport::resetAll();
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Director::getInstance()->mainLoop(0.025f);
    }

    TempDir data;
    VantoOptions options;
    std::vector<int> reported;
};

TEST_F(DesktopVideoTest, TheDesktopHasAVideoReadyAndIsAndroid14) {
    EXPECT_TRUE(PlatformCall::hasRewardVideo());
    EXPECT_EQ(PlatformCall::getAndroidOSVer(), DesktopVideo::kAndroidVersion);
    EXPECT_EQ(DesktopVideo::kAndroidVersion, 14);
}

TEST_F(DesktopVideoTest, AVideoCoversTheScreenForItsSecondsThenReportsItselfWatched) {
    PlatformCall::showRewardVideo();
    ASSERT_NE(DesktopVideo::playing(), nullptr);
    PlatformCall::showRewardVideo();  // a second ask while one plays starts nothing more
    frames(static_cast<int>(DesktopVideo::kSeconds / 2 / 0.025f));

    auto canvas = eng::SoftwareCanvas::create(1280, 720);
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(canvas->renderRunningScene());
    canvas->savePng(std::string(VANTO_TEST_OUTPUT) + "/desktop_video.png");
    const eng::Color4B corner = canvas->getPixel(10, 10);
    EXPECT_LT(corner.r + corner.g + corner.b, 60) << "the whole screen is the video's";
    const eng::Color4B middle = canvas->getPixel(640, 360);
    EXPECT_EQ(middle.b, 120) << "the video's frame in the middle";
    // The bar of the time played: about half way at half time.
    // The bar's middle: 60 units and half its 16 under the frame, in the 1440 units of a 720-pixel height.
    const float frameHeight = 2560 * 0.6f * 9 / 16;
    const int barRow = 720 - static_cast<int>(((1440 - frameHeight) / 2 - 60 + 8) / 2);
    const eng::Color4B early = canvas->getPixel(640 - 384 + 60, barRow);
    const eng::Color4B late = canvas->getPixel(640 + 384 - 60, barRow);
    EXPECT_EQ(early.r, 255) << "played part of the bar";
    EXPECT_LT(late.r, 100) << "the part still to play";
    EXPECT_TRUE(reported.empty()) << "not before its end";

    frames(static_cast<int>(DesktopVideo::kSeconds / 2 / 0.025f) + 2);
    EXPECT_EQ(DesktopVideo::playing(), nullptr);
    EXPECT_EQ(reported, std::vector<int>{DesktopVideo::kRewardAmount}) << "reported once, watched through";
}

}  // namespace
