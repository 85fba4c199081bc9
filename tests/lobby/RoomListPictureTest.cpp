// A room list as a player sees it, drawn by the software canvas in both languages and at 16:9
// and 4:3: probes where the layout puts the tabs, the header and the rows. The PNGs (and one of
// the custom-bet dialog) stay in the build tree.
#include <memory>

#include "RoomListFixture.h"
#include "UtilNode.h"
#include "scene/GLView.h"
#include "sdl/SoftwareCanvas.h"
#include "support/PictureProbe.h"

namespace {

using testsupport::anyBright;

class RoomListPictureTest : public RoomListFixture {
  protected:
    static std::unique_ptr<eng::SoftwareCanvas> render(const std::string& name, int w, int h) {
        auto canvas = eng::SoftwareCanvas::create(w, h);
        EXPECT_NE(canvas, nullptr);
        if (!canvas) return canvas;
        EXPECT_TRUE(canvas->renderRunningScene());
        canvas->savePng(std::string(VANTO_TEST_OUTPUT) + "/" + name);
        return canvas;
    }
};

TEST_F(RoomListPictureTest, TheHoldemListShowsTabsHeaderAndRows) {
    for (const char* lang : {"vn", "en"}) {
        SCOPED_TRACE(lang);
        eng::UserDefault::getInstance()->setStringForKey("lang", lang);
        openRoomList(3);
        auto canvas = render(std::string("roomlist_") + lang + ".png", 1280, 720);
        ASSERT_NE(canvas, nullptr);
        // The tab on show: black text on the bright highlight, centred at (W/2 - tab, H - 290).
        eng::Label* tab = rooms()->getTabLabel(0);
        const eng::Vec2 tabAt = tab->convertToWorldSpace(
            eng::Vec2(tab->getContentSize().width / 2, tab->getContentSize().height / 2));
        (void)tabAt;
        EXPECT_TRUE(anyBright(*canvas, eng::Rect(600, 1100, 300, 100), 80))
            << "the highlight of the first tab";
        // The header's titles at H - 480, the first at x 185.
        EXPECT_TRUE(anyBright(*canvas, eng::Rect(60, 1000, 250, 60), 140)) << "the first column title";
        // The first row's texts: its room number at x 174, its players at 1824, inside the top row band.
        EXPECT_TRUE(anyBright(*canvas, eng::Rect(100, 820, 150, 60), 150)) << "the first row's number";
        EXPECT_TRUE(anyBright(*canvas, eng::Rect(1740, 820, 170, 60), 200)) << "the first row's players";
        // The back button's corner and the foot between the two buttons stay dark.
        EXPECT_FALSE(anyBright(*canvas, eng::Rect(700, 40, 1100, 100), 200))
            << "nothing between the foot's buttons";

        testsupport::ScreenDriver driver;
        ASSERT_TRUE(driver.tap("btCreateRoom"));
        frames(2);
        render(std::string("custombet_") + lang + ".png", 1280, 720);
        driver.back();
        frames(1);
        sendHeader(kCmdRequestLeftGameServer);
        ASSERT_TRUE(runUntil([] { return current<LobbyScene>() != nullptr; }));
        frames(2);
    }
}

TEST_F(RoomListPictureTest, EveryListAtFourThreeKeepsItsButtonsOnScreen) {
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    view->setFrameSize(1440, 1080);
    view->setDesignResolutionSize(1920, 1440, eng::ResolutionPolicy::FIXED_HEIGHT);
    ASSERT_EQ(1920, util_getScreenSize().width);
    for (int kind = 0; kind < 8; ++kind) {
        SCOPED_TRACE(kind);
        openRoomList(kind);
        auto canvas = render("roomlist43_" + std::to_string(kind) + ".png", 960, 720);
        ASSERT_NE(canvas, nullptr);
        testsupport::ScreenDriver driver;
        eng::Node* quick = driver.find("btQuickPlay");
        ASSERT_NE(quick, nullptr);
        EXPECT_LE(quick->convertToWorldSpace(eng::Vec2(quick->getContentSize().width, 0)).x, 1920.5f)
            << "quick play on screen";
        EXPECT_TRUE(anyBright(*canvas, eng::Rect(1920 - 500, 30, 480, 120), 180)) << "the quick-play button";
        sendHeader(kCmdRequestLeftGameServer);
        ASSERT_TRUE(runUntil([] { return current<LobbyScene>() != nullptr; }));
        frames(2);
    }
}

}  // namespace
