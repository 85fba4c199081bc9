/*
 * Checks ScreenDriver on a small screen, then checks that testsupport::resetAll() clears the
 * engine and server state a test has built up. For the driver tests, SetUp() shows a panel whose
 * two buttons count their clicks, and each test makes its own driver to tap, run frames or list
 * draws. Results are read from those counters, the director's frame and time totals, and the
 * captured log. The reset test has no fixture and builds its own state before clearing it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CBaseServer.h"
#include "FakeServer.h"
#include "ResetAll.h"
#include "ScreenDriver.h"
#include "TempDir.h"
#include "WidgetFixture.h"
#include "base/Log.h"
#include "resources/FileUtils.h"
#include "resources/UserDefault.h"
#include "ui/Button.h"
#include "ui/Helper.h"
#include "ui/Text.h"

namespace eng::testing {
namespace {

using testsupport::ScreenDriver;

// A tiny screen: a panel moved off the origin holding two buttons side by side and a caption.
class ScreenDriverTest : public WidgetFixture {
  protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        panel = Node::create();
        panel->setName("panel");
        // With this offset a button's own position is not its place on the screen: ok at 400, 300
        // lies at 700, 500 in the panel's parent, so a tap has to go through the parent's
        // transform.
        panel->setPosition(300, 200);
        ok = button("ok", "OK", {400, 300}, &okClicks);
        cancel = button("cancel", "Huỷ", {700, 300}, &cancelClicks);
        panel->addChild(ok);
        panel->addChild(cancel);
        show(panel);
    }

    ui::Button* button(const std::string& name, const std::string& title, const Vec2& at, int* clicks) {
        ui::Button* b =
            ui::Button::create("bt_green.png", "bt_green_pressed.png", "", ui::TextureResType::PLIST);
        b->setName(name);
        b->setTitleText(title);
        b->setPosition(at);
        // The listener keeps the pointer, so the counter must outlive the button's last click;
        // both counters are fixture members.
        b->addClickEventListener([clicks](Ref*) { ++*clicks; });
        return b;
    }

    // Counts matching lines, not matches: a line holding the needle twice counts once.
    static int logged(const std::string& needle) {
        const std::vector<std::string>& lines = LogCapture::lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(needle) != std::string::npos;
        }));
    }

    Node* panel = nullptr;
    ui::Button* ok = nullptr;
    ui::Button* cancel = nullptr;
    int okClicks = 0;
    int cancelClicks = 0;
};

TEST_F(ScreenDriverTest, TappingAButtonByNameFiresThatButtonOnly) {
    ScreenDriver screen;
    EXPECT_TRUE(screen.tap("cancel"));
    EXPECT_EQ(cancelClicks, 1);
    EXPECT_EQ(okClicks, 0);
    EXPECT_TRUE(screen.tap("ok"));
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(cancelClicks, 1);
}

TEST_F(ScreenDriverTest, AHiddenWidgetCannotBeTapped) {
    ScreenDriver screen;
    panel->setVisible(false);
    EXPECT_FALSE(screen.tap("ok"));
    // The panel is shown again first, so that the second refusal can only come from the button's
    // own flag.
    panel->setVisible(true);
    ok->setVisible(false);
    EXPECT_FALSE(screen.tap("ok"));
    EXPECT_EQ(okClicks, 0);
}

TEST_F(ScreenDriverTest, AMissingNameGivesNullAndIsLoggedOnce) {
    ScreenDriver screen;
    const std::string name = "noSuchWidgetOnTheDriversScreen";
    EXPECT_EQ(screen.find(name), nullptr);
    EXPECT_FALSE(screen.tap(name));
    // The third lookup of the same name, after find() and the one inside tap(), and by another
    // Helper function; together they may leave just one log line.
    EXPECT_EQ(ui::Helper::seekWidgetByName(panel, name), nullptr);
    EXPECT_EQ(logged(name), 1);
    EXPECT_EQ(okClicks + cancelClicks, 0);
    // The quotes keep the needle from matching "ok" inside a longer word.
    EXPECT_EQ(logged("\"ok\""), 0);  // names that are there are not reported
}

TEST_F(ScreenDriverTest, RunUntilStopsWhenTheConditionHolds) {
    ScreenDriver screen;
    int updates = 0;
    // Summed from float steps, so ten times 0.025 may end a hair under 0.25; the condition's 1e-4
    // tolerance keeps that from costing an eleventh frame.
    float elapsed = 0.0f;
    panel->schedule(
        [&](float dt) {
            ++updates;
            elapsed += dt;
        },
        "count");
    const unsigned int before = director->getTotalFrames();
    // A quarter of a second of the launch's clock is ten frames.
    EXPECT_TRUE(screen.runUntil([&] { return elapsed >= 0.25f - 1e-4f; }, 100));
    EXPECT_EQ(screen.framesRun(), 10);
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(director->getTotalFrames() - before, 10u);
    // Already true: no frame at all.
    EXPECT_TRUE(screen.runUntil([] { return true; }, 100));
    // The count starts again with each call, so the 10 of the run before is gone.
    EXPECT_EQ(screen.framesRun(), 0);
    EXPECT_EQ(updates, 10);
}

TEST_F(ScreenDriverTest, RunUntilStopsAtTheFrameLimit) {
    ScreenDriver screen;
    const unsigned int before = director->getTotalFrames();
    const double start = director->getTotalTime();
    EXPECT_FALSE(screen.runUntil([] { return false; }, 7));
    EXPECT_EQ(screen.framesRun(), 7);
    EXPECT_EQ(director->getTotalFrames() - before, 7u);
    // Seven frames of 0.025 s make 0.175 s.
    EXPECT_NEAR(director->getTotalTime() - start, 7 * ScreenDriver::kDt, 1e-5);
}

TEST_F(ScreenDriverTest, ListsTheTextsAndPicturesOfTheLastFrame) {
    ScreenDriver screen;
    screen.frames(1);
    EXPECT_EQ(screen.texts(), (std::vector<std::string>{"OK", "Huỷ"}));
    // One entry per draw, so the picture both buttons share is listed twice, and their titles add
    // nothing here.
    EXPECT_EQ(screen.pictures(), (std::vector<std::string>{"bt_green.png", "bt_green.png"}));
    EXPECT_TRUE(screen.showsText("Hu"));
    EXPECT_TRUE(screen.showsPicture("bt_green.png"));

    cancel->setVisible(false);
    // The lists hold what was last drawn, so hiding the button shows in them only after another
    // frame.
    screen.frames(1);
    EXPECT_EQ(screen.texts(), (std::vector<std::string>{"OK"}));
    EXPECT_FALSE(screen.showsText("Huỷ"));
    EXPECT_FALSE(screen.showsPicture("bt_green_pressed.png"));
}

// One reset leaves nothing of a test behind: no scene, no cached frame, no server, no settings
// or search paths of the test's own.
TEST(ResetAllTest, ForgetsTheEngineAndTheServer) {
    TempDir dir;
    FileUtils* files = FileUtils::getInstance();
    // Taken before the test sets its own paths, to compare with after the reset.
    const std::vector<std::string> defaultPaths = files->getSearchPaths();
    files->setWritablePath(dir.path);
    files->setSearchPaths({std::string(VANTO_RESOURCES)});
    // The paths are set by now, because the server looks for its configuration in them when it
    // comes up.
    FakeServer::getInstance();
    UserDefault::getInstance()->setIntegerForKey("resetProbe", 7);
    Director::getInstance()->runWithScene(Scene::create());
    Director::getInstance()->mainLoop(ScreenDriver::kDt);
    // Proves that the scene and the game server exist, since otherwise the null checks after the
    // reset would pass without showing anything.
    ASSERT_NE(Director::getInstance()->getRunningScene(), nullptr);
    ASSERT_NE(CBaseServer::getInstance()->getGameSeverById(0), nullptr);

    testsupport::resetAll();

    // Each instance is fetched again rather than reached through a pointer from before the reset,
    // such as files.
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(FileUtils::getInstance()->getSearchPaths(), defaultPaths);
    EXPECT_NE(FileUtils::getInstance()->getWritablePath(), dir.path);
    EXPECT_EQ(CBaseServer::getInstance()->getGameSeverById(0), nullptr);
    // A second reset must also run through when the first has already cleared everything, and it
    // drops whatever the lookups above created.
    testsupport::resetAll();
}

}  // namespace
}  // namespace eng::testing
