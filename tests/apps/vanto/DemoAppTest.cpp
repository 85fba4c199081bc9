// The stand-in launch and its demonstration scene, driven headless through the injection API
// as the window drives them.
#include <gtest/gtest.h>

#include <string>

#include "DemoApp.h"
#include "ResetAll.h"
#include "events/EventDispatcher.h"
#include "render/RenderRecorder.h"
#include "resources/AudioEngine.h"
#include "resources/FileUtils.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"
#include "scene/GLView.h"

using namespace eng;

namespace {

// Each test opens its own view and starts its own DemoApp on the stack. The checks read the
// engine's shared singletons, so the engine has to be reset before the next launch.
class DemoAppTest : public ::testing::Test {
  protected:
    void TearDown() override { resetEngine(); }

    // Must run before launch(), which fails when the director holds no view. The frame size is set
    // first because the density is chosen from it.
    void openView(const Size& frame) {
        view = GLView::create("test");
        view->setFrameSize(frame.width, frame.height);
        Director::getInstance()->setOpenGLView(view);
    }
    static void resetEngine() { testsupport::resetAll(); }

    // Draws a frame without advancing time; where the middle card of the hand was drawn.
    float lowestCentreCardY() {
        Director* director = Director::getInstance();
        // The recorder stands in as the renderer, so the draws are kept as a list that can be
        // searched by sprite frame name.
        director->setRenderer(director->getRenderRecorder());
        // Without the clear, draws of an earlier frame would be found first and the old height
        // returned.
        director->getRenderRecorder()->clear();
        director->mainLoop(0.0f);
        for (const RecordedDraw& d : director->getRenderRecorder()->getDraws()) {
            if (d.record.frameName == "ico_card31.png") return d.record.worldPosition.y;
        }
        // Marks a card that was not drawn; the tap test rejects it by asserting a height above 0
        // before it compares anything.
        return -1.0f;
    }

    // Counts over the whole record since the last reset, so the number grows from tap to tap. The
    // file name has to match exactly.
    size_t soundsPlayed(const std::string& file) {
        size_t n = 0;
        for (const AudioEngine::Record& r : AudioEngine::getInstance()->getRecords()) {
            n += r.call == AudioEngine::Call::PLAY_EFFECT && r.file == file;
        }
        return n;
    }

    GLView* view = nullptr;
};

}  // namespace

TEST_F(DemoAppTest, LaunchesWithTheDensityOfTheWindowSize) {
    struct Case {
        Size frame;
        const char* folder;
        ResolutionPolicy policy;
        Size visible;
        float contentScale;
    };
    // The visible size follows from the policy. At 800x480 with a fixed height of 1523 the width
    // is 1523 * 800 / 480 = 2538.3, expected as 2539; at 1920x1080 it is 1440 * 1920 / 1080 =
    // 2560.
    const Case cases[] = {
        {{1280, 720}, "@2x", ResolutionPolicy::EXACT_FIT, {2560, 1440}, 0.5f},
        {{1920, 1080}, "@4x", ResolutionPolicy::FIXED_HEIGHT, {2560, 1440}, 1.0f},
        {{800, 480}, "@2x", ResolutionPolicy::FIXED_HEIGHT, {2539, 1523}, 0.5f},
    };
    for (const Case& c : cases) {
        openView(c.frame);
        DemoApp app(VANTO_ASSETS_DIR);
        ASSERT_TRUE(app.launch());
        Director* director = Director::getInstance();
        EXPECT_EQ(view->getResolutionPolicy(), c.policy) << c.folder;
        EXPECT_EQ(director->getVisibleSize(), c.visible) << c.folder;
        EXPECT_EQ(director->getContentScaleFactor(), c.contentScale);
        EXPECT_FLOAT_EQ(director->getAnimationInterval(), 0.025f);
        const auto& paths = FileUtils::getInstance()->getSearchPaths();
        ASSERT_GE(paths.size(), 2u);
        EXPECT_NE(paths[0].find(std::string("/") + c.folder), std::string::npos) << paths[0];
        EXPECT_NE(paths[1].find("/shared"), std::string::npos) << paths[1];
        director->mainLoop(0.025f);
        EXPECT_NE(director->getRunningScene(), nullptr);
        EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("ico_card31.png"), nullptr)
            << "the card atlas of that density is loaded";
        // Clears the singletons before the next case launches in the same test body.
        resetEngine();
    }
}

TEST_F(DemoAppTest, ATapRaisesTheCardUnderItAndTheBackKeyEnds) {
    openView(Size(1280, 720));
    DemoApp app(VANTO_ASSETS_DIR);
    ASSERT_TRUE(app.launch());
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    const float down = lowestCentreCardY();
    ASSERT_GT(down, 0.0f) << "the middle card of the hand is drawn";

    // The point is in design units with y counted upwards: half of the 2560 width and 560 above
    // the bottom edge.
    events->injectTap(Vec2(1280, 560));
    const float up = lowestCentreCardY();
    EXPECT_GT(up, down) << "the card under the finger rises";
    EXPECT_EQ(soundsPlayed("dealcard.mp3"), 1u);

    events->injectTap(Vec2(1280, 560));
    EXPECT_FLOAT_EQ(lowestCentreCardY(), down) << "a second tap lowers it";
    events->injectTap(Vec2(1280, 1000));
    // The raise and the lowering played one sound each, so the count stays at 2 after the third
    // tap.
    EXPECT_EQ(soundsPlayed("dealcard.mp3"), 2u) << "a tap on the felt plays nothing";

    events->injectKeyReleased(EventKeyboard::KeyCode::KEY_BACK);
    Director::getInstance()->mainLoop(0.025f);
    EXPECT_TRUE(view->isEnded()) << "the back key ends the program";
}

TEST_F(DemoAppTest, WithoutAViewTheLaunchFails) {
    DemoApp app(VANTO_ASSETS_DIR);
    EXPECT_FALSE(app.launch());
}
