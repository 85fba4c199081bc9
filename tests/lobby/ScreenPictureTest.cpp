// What a player sees of the login scene and the lobby, drawn by the software canvas in both
// languages: pixel probes where the scenes put their elements. The PNGs stay in the build tree.
#include <cstdlib>
#include <memory>

#include "Constants.h"
#include "LobbyFixture.h"
#include "UtilAsset.h"
#include "nodes/Sprite.h"
#include "scheduler/Scheduler.h"
#include "sdl/SoftwareCanvas.h"

namespace {

int brightness(const eng::Color4B& c) { return (c.r + c.g + c.b) / 3; }

bool anyBright(const eng::SoftwareCanvas& canvas, const eng::Rect& rect, int level = 200) {
    for (float x = rect.origin.x; x < rect.origin.x + rect.size.width; x += 2)
        for (float y = rect.origin.y; y < rect.origin.y + rect.size.height; y += 2)
            if (brightness(canvas.getPixelAt(eng::Vec2(x, y))) >= level) return true;
    return false;
}

class ScreenPictureTest : public LobbyFixture {
protected:
    static std::string out(const std::string& name) { return std::string(VANTO_TEST_OUTPUT) + "/" + name; }
    static void show(eng::Scene* scene) {
        eng::Director* director = eng::Director::getInstance();
        if (director->getRunningScene()) director->replaceScene(scene);
        else director->runWithScene(scene);
    }
    static std::unique_ptr<eng::SoftwareCanvas> render(const std::string& name) {
        auto canvas = eng::SoftwareCanvas::create(1280, 720);
        EXPECT_NE(canvas, nullptr);
        if (!canvas) return canvas;
        EXPECT_TRUE(canvas->renderRunningScene());
        canvas->savePng(out(name));
        return canvas;
    }
};

const char* const kLanguages[] = {"vn", "en"};

}  // namespace

TEST_F(ScreenPictureTest, TheLoginSceneShowsItsTipOverTheDarkenedFoot) {
    for (const char* lang : kLanguages) {
        SCOPED_TRACE(lang);
        eng::UserDefault::getInstance()->setStringForKey("lang", lang);
        GlobalVar::checkedDownload = true;
        show(LoginScene::scene());
        // Without the pending login request the scene stays on screen.
        eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(net());
        frames(2);
        ASSERT_NE(current<LoginScene>(), nullptr);
        auto canvas = render(std::string("login_") + lang + ".png");
        ASSERT_NE(canvas, nullptr);
        // The tip: centred on the status line (y 60), within its 1500-unit line at scale 0.7.
        EXPECT_TRUE(anyBright(*canvas, eng::Rect(1280 - 525, 40, 1050, 40))) << "the tip is drawn at the foot";
        EXPECT_FALSE(anyBright(*canvas, eng::Rect(0, 0, 1280 - 540, 120)));
        EXPECT_FALSE(anyBright(*canvas, eng::Rect(1280 + 540, 0, 1280 - 540, 120)));
        EXPECT_FALSE(anyBright(*canvas, eng::Rect(0, 130, 2560, 40), 120)) << "nothing else on the foot";
        // The background over the shade, darker towards the foot.
        const int high = brightness(canvas->getPixelAt(eng::Vec2(1280, 1300)));
        const int low = brightness(canvas->getPixelAt(eng::Vec2(1280, 150)));
        EXPECT_GT(high, 40);
        EXPECT_LT(low, high / 2) << "the foot is shaded";
    }
}

TEST_F(ScreenPictureTest, TheLobbyShowsItsBackgroundAndLogo) {
    for (const char* lang : kLanguages) {
        SCOPED_TRACE(lang);
        eng::UserDefault::getInstance()->setStringForKey("lang", lang);
        GlobalVar::myData.acceptTerm = true;
        // The login scene has loaded both atlases before any lobby.
        ASSERT_TRUE(util_loadTexAtl(Constants::ASS_TEX_GUI, false));
        ASSERT_TRUE(util_loadTexAtl(Constants::ASS_TEX_BASE, false));
        show(LobbyScene::scene());
        frames(2);
        ASSERT_NE(current<LobbyScene>(), nullptr);
        auto canvas = render(std::string("lobby_") + lang + ".png");
        ASSERT_NE(canvas, nullptr);
        // The logo in the top-left corner, 20 units in; nothing else drawn on that edge below it.
        const eng::Size logo = util_getSprite(Constants::ASS_ICO_GAME_LOGO)->getContentSize();
        ASSERT_GT(logo.width, 0);
        EXPECT_TRUE(anyBright(*canvas, eng::Rect(20, 1420 - logo.height, logo.width, logo.height), 150)) << "the logo";
        EXPECT_FALSE(anyBright(*canvas, eng::Rect(20, 1440 - 60, 10, 30), 150)) << "not left of its place";
        EXPECT_FALSE(anyBright(*canvas, eng::Rect(20, 300, logo.width, 1000 - logo.height), 150));
    }
}
