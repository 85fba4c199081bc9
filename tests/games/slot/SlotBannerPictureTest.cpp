// The banner the server sends when someone wins big at a slot machine, as the player at his own
// machine sees it, drawn by the software canvas at 16:9 and 4:3 in both languages: a dark strip
// along the top of the screen with the winner and his win in the player's language, the whole text
// on the screen, gone when its time is up. The PNGs stay in the build tree.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "CBaseServer.h"
#include "ClientMsgHandle.h"
#include "Command.pb.h"
#include "Exchange.h"
#include "ShopHooks.h"
#include "ShopSetup.h"
#include "SlotTable.h"
#include "UtilText.h"
#include "nodes/Label.h"
#include "resources/UserDefault.h"
#include "sdl/SoftwareCanvas.h"
#include "support/PictureProbe.h"
#include "ui/HeadbandMessage.h"

namespace {

using testsupport::brightness;
using testsupport::worldBox;

using testsupport::kPictureScreens;
using testsupport::PictureScreen;

class SlotBannerPictureTest : public SlotTableFixture, public testsupport::ScreensAndLanguages {
  protected:
    void SetUp() override {
        SlotTableFixture::SetUp();
        ShopSetup::install();
        testsupport::useScreen(screen());
        eng::UserDefault::getInstance()->setStringForKey("lang", lang());
    }
    void TearDown() override {
        ShopHooks::clear();
        SlotTableFixture::TearDown();
    }
    static HeadbandMessage* banner() {
        if (!GlobalVar::curScene) return nullptr;
        for (eng::Node* child : GlobalVar::curScene->getChildren())
            if (auto* band = dynamic_cast<HeadbandMessage*>(child)) return band;
        return nullptr;
    }
    static eng::Label* textOf(eng::Node* band) {
        for (eng::Node* child : band->getChildren())
            if (auto* label = dynamic_cast<eng::Label*>(child)) return label;
        return nullptr;
    }
};

}  // namespace

TEST_P(SlotBannerPictureTest, SomeonesBigWinRunsAlongTheTopInThePlayersLanguage) {
    enterSlotTable();
    ASSERT_EQ(banner(), nullptr);
    // What a machine sends every other player when one of them wins big.
    CommandNotifySytemMsg notice = CommandNotifySytemMsg_init_zero;
    notice.cmdId = kCmdNotifySytemMsg;
    notice.msgType = SERVER::GameLogicSlotMachine::kBannerType;
    std::snprintf(notice.text, sizeof notice.text, "%s", "Hoàng Long");
    notice.amount = 4500000;
    CBaseServer::getInstance()->sendMsgAll(&notice, CommandNotifySytemMsg_fields, CmdBuf::NotifySytemMsg);
    frames(2);
    HeadbandMessage* band = banner();
    ASSERT_NE(band, nullptr) << "the banner is shown";
    eng::Label* text = textOf(band);
    ASSERT_NE(text, nullptr);
    std::string expected = util_getText("slotbigwin");
    util_replace(expected, "@user", "Hoàng Long");
    util_replace(expected, "@money", util_moneyShorten(4500000));
    EXPECT_EQ(expected, text->getString());
    EXPECT_EQ(std::string::npos, text->getString().find('@')) << "every place filled";

    const PictureScreen& s = screen();
    auto canvas = testsupport::renderPicture(
        s.canvasW, s.canvasH,
        std::string(VANTO_TEST_OUTPUT) + "/slot_banner_" + s.name + "_" + lang() + ".png");
    ASSERT_NE(canvas, nullptr);
    // The strip along the top edge, across the whole screen; the text inside it and on the screen.
    const eng::Rect strip = worldBox(band);
    EXPECT_NEAR(strip.getMaxY(), 1440.0f, 1.0f);
    EXPECT_NEAR(strip.getMinX(), 0.0f, 1.0f);
    EXPECT_NEAR(strip.getMaxX(), s.designW, 1.0f);
    const eng::Rect words = worldBox(text);
    EXPECT_GE(words.getMinX(), 0.0f) << "the text runs off the left edge";
    EXPECT_LE(words.getMaxX(), s.designW) << "the text runs off the right edge";
    EXPECT_GE(words.getMinY(), strip.getMinY());
    EXPECT_LE(words.getMaxY(), strip.getMaxY());
    // Dark behind the words, the words white.
    int dark = 0, white = 0;
    for (float x = words.getMinX(); x < words.getMaxX(); x += 3)
        for (float y = words.getMinY(); y < words.getMaxY(); y += 3) {
            const int b = brightness(canvas->getPixelAt(eng::Vec2(x, y)));
            dark += b < 40;
            white += b > 200;
        }
    EXPECT_GT(dark, white) << "the strip is dark";
    EXPECT_GT(white, 10) << "the words are drawn";

    // It slides away when its time is up.
    band->retain();
    frames(static_cast<int>((CLIENT::GameMsgHandle::kBannerSeconds + HeadbandMessage::kSlideSeconds + 0.2f) /
                            0.025f));
    EXPECT_EQ(band->getParent(), nullptr);
    band->release();
}

INSTANTIATE_TEST_SUITE_P(ScreensAndLanguages, SlotBannerPictureTest, testsupport::everyScreenAndLanguage(),
                         testsupport::screenAndLanguageName);
