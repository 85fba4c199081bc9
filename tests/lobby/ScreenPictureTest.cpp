// What a player sees of the login scene and the lobby, drawn by the software canvas in both
// languages: pixel probes where the scenes put their elements. The PNGs stay in the build tree.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "Constants.h"
#include "Dlg.h"
#include "DlgMgr.h"
#include "LobbyBottomUI.h"
#include "LobbyFixture.h"
#include "LobbyGameList.h"
#include "MsgBox.h"
#include "UtilAsset.h"
#include "nodes/Sprite.h"
#include "resources/FileUtils.h"
#include "resources/TextureCache.h"
#include "scheduler/Scheduler.h"
#include "sdl/SoftwareCanvas.h"
#include "support/PictureProbe.h"
#include "ui/ClippedRectangle.h"
#include "ui/LoadingIcon.h"

namespace {

using testsupport::anyBright;
using testsupport::brightness;

class ScreenPictureTest : public LobbyFixture {
  protected:
    static std::string out(const std::string& name) { return std::string(VANTO_TEST_OUTPUT) + "/" + name; }
    // The lobby in a language (see openLobby).
    LobbyScene* lobbyIn(const char* lang) {
        eng::UserDefault::getInstance()->setStringForKey("lang", lang);
        return openLobby();
    }
    static std::unique_ptr<eng::SoftwareCanvas> render(const std::string& name) {
        return testsupport::renderPicture(1280, 720, out(name));
    }
};

const char* const kLanguages[] = {"vn", "en"};

}  // namespace

TEST_F(ScreenPictureTest, TheLoginSceneShowsItsTipOverTheDarkenedFoot) {
    for (const char* lang : kLanguages) {
        SCOPED_TRACE(lang);
        eng::UserDefault::getInstance()->setStringForKey("lang", lang);
        ASSERT_NE(showLoginSceneAlone(), nullptr);
        auto canvas = render(std::string("login_") + lang + ".png");
        ASSERT_NE(canvas, nullptr);
        // The tip: centred on the status line (y 60), within its 1500-unit line at scale 0.7.
        EXPECT_TRUE(anyBright(*canvas, eng::Rect(1280 - 525, 40, 1050, 40)))
            << "the tip is drawn at the foot";
        // The tip label's box (wrapped at its line width, scaled) is where its letters are: they
        // reach both of its ends and nothing is drawn beside it.
        eng::Label* tip = loginLabel(LoginScene::kTagStatus);
        ASSERT_NE(tip, nullptr);
        const eng::Rect box = tip->getBoundingBox();
        EXPECT_LE(box.size.width, 1500 * 0.7f + 1);
        EXPECT_TRUE(anyBright(*canvas, eng::Rect(box.getMinX(), box.getMinY(), 40, box.size.height)))
            << "left end";
        EXPECT_TRUE(anyBright(*canvas, eng::Rect(box.getMaxX() - 40, box.getMinY(), 40, box.size.height)))
            << "right end";
        EXPECT_FALSE(
            anyBright(*canvas, eng::Rect(box.getMinX() - 60, box.getMinY(), 50, box.size.height), 150));
        EXPECT_FALSE(
            anyBright(*canvas, eng::Rect(box.getMaxX() + 10, box.getMinY(), 50, box.size.height), 150));
        EXPECT_FALSE(anyBright(*canvas, eng::Rect(0, 0, 1280 - 540, 120)));
        EXPECT_FALSE(anyBright(*canvas, eng::Rect(1280 + 540, 0, 1280 - 540, 120)));
        EXPECT_FALSE(anyBright(*canvas, eng::Rect(0, 130, 2560, 40), 120)) << "nothing else on the foot";
        // The loading icon at (W/2, 200): its dots stand out from the background.
        auto* icon =
            dynamic_cast<LoadingIcon*>(current<LoginScene>()->getChildByTag(LoginScene::kTagLoadingIcon));
        ASSERT_NE(icon, nullptr);
        ASSERT_TRUE(icon->isVisible());
        // Unless the icon's window is between its halves (closed) at this moment.
        if (icon->getClipper()->getViewRect().origin.x < LoadingIcon::kSize) {
            EXPECT_TRUE(anyBright(*canvas, eng::Rect(1280 - 50, 150, 100, 100), 200)) << "the loading icon";
        }
        // The background over the shade, darker towards the foot.
        const int high = brightness(canvas->getPixelAt(eng::Vec2(1280, 1300)));
        const int low = brightness(canvas->getPixelAt(eng::Vec2(1280, 150)));
        EXPECT_GT(high, 40);
        EXPECT_LT(low, high / 2) << "the foot is shaded";
    }
}

// The lobby as a returning player sees it: the logo top left, the social-login button at the
// top right, his avatar, name and chips at the bottom left, top-up and settings at the bottom
// right, and the game tiles across the middle with their names above them.
TEST_F(ScreenPictureTest, TheLobbyShowsItsLogoBarsAndGameTiles) {
    for (const char* lang : kLanguages) {
        SCOPED_TRACE(lang);
        LobbyScene* lobby = lobbyIn(lang);
        ASSERT_NE(lobby, nullptr);
        lobby->updateUserInfo("300K", "Trọng Phong");
        frames(1);
        auto canvas = render(std::string("lobby_") + lang + ".png");
        ASSERT_NE(canvas, nullptr);
        const float w = 2560, h = 1440;

        // The logo in the top-left corner, 20 units in.
        const eng::Size logo = util_getSprite(Constants::ASS_ICO_GAME_LOGO)->getContentSize();
        ASSERT_GT(logo.width, 0);
        EXPECT_TRUE(anyBright(*canvas, eng::Rect(20, h - 20 - logo.height, logo.width, logo.height), 150))
            << "logo";
        EXPECT_FALSE(anyBright(*canvas, eng::Rect(20, h - 60, 10, 30), 150)) << "not left of its place";

        // The top bar's button, 20 units from the right and top edges.
        const eng::Size social = util_getSprite(Constants::ASS_BT_FB_RELOGIN)->getContentSize();
        EXPECT_TRUE(anyBright(
            *canvas, eng::Rect(w - 20 - social.width, h - 20 - social.height, social.width, social.height),
            180))
            << "social-login button";
        EXPECT_FALSE(anyBright(
            *canvas, eng::Rect(w - 20 - social.width - 200, h - 20 - social.height, 150, social.height),
            150));

        // The bottom bar: avatar at (40, 40), the name beside it, the chips under the name.
        const eng::Size avatar = util_getSprite(Constants::ASS_ICO_AVATAR)->getContentSize();
        EXPECT_TRUE(anyBright(*canvas, eng::Rect(40, 40, avatar.width, avatar.height), 120)) << "avatar";
        EXPECT_TRUE(anyBright(*canvas, eng::Rect(240, 140, 300, 60))) << "name";
        EXPECT_TRUE(anyBright(*canvas, eng::Rect(366, 30, 150, 60))) << "chips";
        // Top-up 40 units from the right edge, settings a gap to its left, nothing left of them.
        const eng::Size button = util_getSprite(Constants::ASS_BT_SETTING)->getContentSize();
        EXPECT_TRUE(
            anyBright(*canvas, eng::Rect(w - 40 - button.width, 40, button.width, button.height), 180))
            << "top-up";
        const float settingRight = w - 40 - button.width - 30;
        EXPECT_TRUE(
            anyBright(*canvas, eng::Rect(settingRight - button.width, 40, button.width, button.height), 180))
            << "settings";
        EXPECT_FALSE(
            anyBright(*canvas, eng::Rect(settingRight - button.width - 300, 40, 280, button.height), 150));

        // The first five tiles of the row, 50 units apart from x 50, their bottoms at the middle
        // of the screen less 350: the cards on each, the name on each one's band and nothing
        // above it, nothing in the gaps.
        LobbyGameList* list = lobby->getGameList();
        ASSERT_NE(list, nullptr);
        ASSERT_GE(list->getTiles().size(), 5u);
        const eng::Size tile = list->getTiles()[0]->getContentSize();
        const float bottom = h / 2 - 350;
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            const float x = 50 + static_cast<float>(i) * (tile.width + 50);
            EXPECT_TRUE(anyBright(*canvas, eng::Rect(x + tile.width / 2 - 60, bottom + 120, 120, 120)))
                << "cards";
            EXPECT_TRUE(anyBright(*canvas, eng::Rect(x + 40, bottom + 300, tile.width - 80, 80)))
                << "name on the band";
            EXPECT_FALSE(
                anyBright(*canvas, eng::Rect(x + 20, bottom + tile.height - 130, tile.width - 40, 100), 150))
                << "nothing above the tile";
            EXPECT_FALSE(
                anyBright(*canvas, eng::Rect(x + tile.width + 8, bottom + 20, 34, tile.height - 200), 150))
                << "gap after the tile";
        }
    }
}

// The Tiến lên group's own list over the lobby: its three games in a row centred on the screen
// on the list's panel, each named on its band.
TEST_F(ScreenPictureTest, TheGroupsListShowsItsGamesCentredOverTheLobby) {
    for (const char* lang : kLanguages) {
        SCOPED_TRACE(lang);
        LobbyScene* lobby = lobbyIn(lang);
        ASSERT_NE(lobby, nullptr);
        lobby->getGameList()->showList({"1", "2", "7"});
        frames(20);  // slid in
        auto canvas = render(std::string("lobby_group_") + lang + ".png");
        ASSERT_NE(canvas, nullptr);
        Dlg* mini = DlgMgr::getInstance()->getCurrentDlg();
        ASSERT_NE(mini, nullptr);
        const eng::Size tile = mini->getChildByTag(1)->getContentSize();
        const float w = 2560, h = 1440;
        const float rowWidth = 3 * tile.width + 2 * 50;
        const float left = (w - rowWidth) / 2, bottom = (h - (tile.height + 100)) / 2 + 50;
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const float x = left + static_cast<float>(i) * (tile.width + 50);
            EXPECT_TRUE(anyBright(*canvas, eng::Rect(x + tile.width / 2 - 60, bottom + 120, 120, 120)))
                << "cards";
            EXPECT_TRUE(anyBright(*canvas, eng::Rect(x + 40, bottom + 349, tile.width - 80, 61))) << "name";
        }
        EXPECT_FALSE(anyBright(*canvas, eng::Rect(left - 300, bottom + 100, 250, 300), 150))
            << "the panel is plain";
    }
}

// The plain settings dialog that stands in for the shop's: its title near the top of its panel
// and its close button at the foot, over the dimmed lobby.
TEST_F(ScreenPictureTest, TheSettingsStandInShowsItsTitleAndCloseButton) {
    for (const char* lang : kLanguages) {
        SCOPED_TRACE(lang);
        LobbyScene* lobby = lobbyIn(lang);
        ASSERT_NE(lobby, nullptr);
        lobby->getBottomBar()->onSetting();
        frames(1);
        auto canvas = render(std::string("lobby_settings_") + lang + ".png");
        ASSERT_NE(canvas, nullptr);
        Dlg* dialog = DlgMgr::getInstance()->getCurrentDlg();
        ASSERT_NE(dialog, nullptr);
        const eng::Rect box = dialog->getBoundingBox();
        EXPECT_TRUE(
            anyBright(*canvas, eng::Rect(box.getMidX() - 200, box.getMaxY() - 0.9f * 190, 400, 0.9f * 100)))
            << "title";
        EXPECT_TRUE(anyBright(*canvas,
                              eng::Rect(box.getMidX() - 100, box.getMinY() + 0.9f * 60, 200, 0.9f * 88), 180))
            << "close button";
        EXPECT_FALSE(anyBright(
            *canvas, eng::Rect(box.getMinX() + 100, box.getMidY() - 100, box.size.width - 200, 200), 150))
            << "nothing else on the panel";
    }
}

// The player's own picture (a plain name shipped with the game) is read at login, kept in the
// texture cache and drawn in the bottom bar's avatar frame as the picture, not as the renderer's
// magenta checker of a texture it cannot find.
TEST_F(ScreenPictureTest, ThePlayersOwnAvatarIsDrawnInTheBottomBar) {
    const std::string assets = std::string(VANTO_ASSETS_DIR) + "/";
    eng::FileUtils::getInstance()->addSearchPath(assets + "avt/");
    eng::UserDefault::getInstance()->setStringForKey("lang", "en");
    GlobalVar::myData.acceptTerm = true;
    reachLobby();
    ASSERT_NE(GlobalVar::myInfo, nullptr);
    ASSERT_NE(GlobalVar::avaTex, nullptr) << "avatar " << GlobalVar::myInfo->avatar;
    EXPECT_EQ(eng::TextureCache::getInstance()->getTextureForKey(GlobalVar::avaTex->getPath()),
              GlobalVar::avaTex);
    ASSERT_TRUE(util_loadTexAtl(Constants::ASS_TEX_GUI, false));
    ASSERT_TRUE(util_loadTexAtl(Constants::ASS_TEX_BASE, false));
    frames(2);
    auto canvas = render("lobby_own_avatar_en.png");
    ASSERT_NE(canvas, nullptr);
    const eng::Size frame = util_getSprite(Constants::ASS_ICO_AVATAR)->getContentSize();
    int magenta = 0, coloured = 0;
    for (float x = 50; x < 30 + frame.width; x += 4)
        for (float y = 50; y < 30 + frame.height; y += 4) {
            const eng::Color4B c = canvas->getPixelAt(eng::Vec2(x, y));
            magenta += c.r > 200 && c.g < 60 && c.b > 200;
            coloured += std::abs(c.r - c.g) > 40 || std::abs(c.g - c.b) > 40;
        }
    EXPECT_EQ(magenta, 0) << "the placeholder checker";
    EXPECT_GT(coloured, 50) << "the picture's colours";
}

// The language chooser: a flag and a name per language, side by side across the box's middle, the
// language not chosen dimmed.
TEST_F(ScreenPictureTest, TheLanguageChooserShowsEachLanguageAndDimsTheOthers) {
    for (const char* lang : kLanguages) {
        SCOPED_TRACE(lang);
        eng::UserDefault::getInstance()->setStringForKey("lang", lang);
        LoginScene* login = showLoginSceneAlone();
        ASSERT_NE(login, nullptr);
        login->onChooseLanguage(lang, nullptr);
        frames(20);
        auto canvas = render(std::string("language_") + lang + ".png");
        ASSERT_NE(canvas, nullptr);
        auto* box = dynamic_cast<MsgBox*>(DlgMgr::getInstance()->getCurrentDlg());
        ASSERT_NE(box, nullptr);
        int chosen = 0, other = 0;
        for (const std::string& code : Constants::CONST_LIST_LANGUAGES) {
            eng::Node* cell = box->getChildByName(std::string(LoginScene::kNameLanguagePrefix) + code);
            ASSERT_NE(cell, nullptr) << code;
            const eng::Rect area = testsupport::worldBox(cell);
            EXPECT_GE(area.getMinX(), 0.0f);
            EXPECT_LE(area.getMaxX(), 2560.0f);
            int brightest = 0;
            for (float x = area.getMinX(); x < area.getMaxX(); x += 4)
                for (float y = area.getMinY(); y < area.getMaxY(); y += 4)
                    brightest = std::max(brightest, brightness(canvas->getPixelAt(eng::Vec2(x, y))));
            (code == lang ? chosen : other) = brightest;
        }
        EXPECT_GT(chosen, other) << "the chosen language stands out";
        DlgMgr::getInstance()->clearAll();
    }
}
