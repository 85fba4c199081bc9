/*
 * Checks how an application drives the director through launch, manual stepping, background and
 * foreground, and the blocking run loop. TestApp journals its callbacks and installs an empty
 * scene on launch, so a test can compare the callback order with the director's frame and time
 * counters. The expected totals count from zero at the start of each test, with 0.025 s per frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "scene/Application.h"

namespace eng {
namespace {

using testing::EngineFixture;

class TestApp : public Application {
  public:
    explicit TestApp(bool launches = true) : _launches(launches) {}
    void initGLContextAttrs() override { journal.push_back("attrs"); }
    bool applicationDidFinishLaunching() override {
        journal.push_back("launched");
        if (_launches) Director::getInstance()->runWithScene(Scene::create());
        return _launches;
    }
    void applicationDidEnterBackground() override {
        journal.push_back("background");
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        journal.push_back("foreground");
        Director::getInstance()->startAnimation();
    }
    std::vector<std::string> journal;

  private:
    bool _launches;
};

class ApplicationTest : public EngineFixture {};

TEST_F(ApplicationTest, LaunchAsksForAttributesThenFinishesLaunching) {
    TestApp app;
    EXPECT_EQ(Application::getInstance(), &app);
    EXPECT_TRUE(app.launch());
    EXPECT_TRUE(app.isLaunched());
    ASSERT_EQ(app.journal.size(), 2u);
    EXPECT_EQ(app.journal[0], "attrs");
    EXPECT_EQ(app.journal[1], "launched");
    // The scene given to runWithScene is installed by a frame, so one step has to pass before
    // there is a running scene.
    app.step();
    EXPECT_NE(director->getRunningScene(), nullptr);
}

TEST_F(ApplicationTest, StepAndAdvanceCountFramesOfTheInterval) {
    TestApp app;
    app.launch();
    app.step(3);
    EXPECT_EQ(director->getTotalFrames(), 3u);
    EXPECT_NEAR(director->getTotalTime(), 0.075, 1e-6);
    // One second at 0.025 s per frame is 40 frames, and 3 + 40 = 43.
    app.advance(1.0f);
    EXPECT_EQ(director->getTotalFrames(), 43u);
    // The explicit delta replaces the interval for this step: 0.075 + 1.0 + 0.5 = 1.575 s.
    app.step(1, 0.5f);
    EXPECT_NEAR(director->getTotalTime(), 1.575, 1e-5);
}

TEST_F(ApplicationTest, BackgroundStopsFramesUntilForeground) {
    TestApp app;
    app.launch();
    app.step();
    app.enterBackground();
    app.step(10);
    EXPECT_EQ(director->getTotalFrames(), 1u);
    app.enterForeground();
    app.step(2);
    EXPECT_EQ(director->getTotalFrames(), 3u);
    EXPECT_EQ(app.journal.back(), "foreground");
}

TEST_F(ApplicationTest, RunReturnsOneWhenLaunchFails) {
    TestApp app(false);
    // The stop predicate is already true here, yet the result must be 1: a failed launch has to
    // stay distinct from a normal stop, which returns 0.
    EXPECT_EQ(app.run([] { return true; }), 1);
    EXPECT_FALSE(app.isLaunched());
}

TEST_F(ApplicationTest, RunLoopsUntilAskedToStop) {
    TestApp app;
    director->setAnimationInterval(0.001f);
    int asked = 0;
    // The asked counter bounds the loop, so if frames stop advancing the test fails on the count
    // below instead of hanging.
    EXPECT_EQ(app.run([&] { return director->getTotalFrames() >= 3 || ++asked > 100000; }), 0);
    EXPECT_EQ(director->getTotalFrames(), 3u);
    EXPECT_NE(director->getRunningScene(), nullptr);
}

}  // namespace
}  // namespace eng
