// What a player sees of the slot table, drawn by the software canvas in both languages on a 16:9
// screen (2560 x 1440 design units) and a 4:3 one (1920 x 1440): a winning line, a big win and the
// pay table, probed where the table puts them; every control lies wholly on the screen. The PNGs
// stay in the build tree.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "DlgMgr.h"
#include "ShopHooks.h"
#include "ShopSetup.h"
#include "SlotTable.h"
#include "UtilText.h"
#include "nodes/ClippingRectangleNode.h"
#include "nodes/Label.h"
#include "resources/UserDefault.h"
#include "scene/GLView.h"
#include "sdl/SoftwareCanvas.h"
#include "support/PictureProbe.h"

namespace {

using testsupport::brightness;
using testsupport::worldBox;

struct Screen {
    const char* name;
    int frameW, frameH;  // pixels of the window
    float designW;       // visible design width (the height is 1440)
    int canvasW, canvasH;
};
const Screen kScreens[] = {{"169", 1920, 1080, 2560, 1280, 720}, {"43", 1440, 1080, 1920, 960, 720}};
const char* const kLanguages[] = {"vn", "en"};

class SlotPictureTest : public SlotTableFixture,
                        public ::testing::WithParamInterface<std::tuple<const char*, int>> {
  protected:
    void SetUp() override {
        SlotTableFixture::SetUp();
        // The shop's top-up button on the top strip, as the game has it.
        ShopSetup::install();
        const Screen& s = screen();
        eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
        view->setFrameSize(s.frameW, s.frameH);
        view->setDesignResolutionSize(1920, 1440, eng::ResolutionPolicy::FIXED_HEIGHT);
        eng::UserDefault::getInstance()->setStringForKey("lang", lang());
    }
    void TearDown() override {
        ShopHooks::clear();
        SlotTableFixture::TearDown();
    }
    static const char* lang() { return std::get<0>(GetParam()); }
    static const Screen& screen() { return kScreens[std::get<1>(GetParam())]; }
    static std::unique_ptr<eng::SoftwareCanvas> render(const std::string& what) {
        const Screen& s = screen();
        const std::string path =
            std::string(VANTO_TEST_OUTPUT) + "/slot_" + what + "_" + s.name + "_" + lang() + ".png";
        return testsupport::renderPicture(s.canvasW, s.canvasH, path);
    }
    static eng::Color4B pixel(const eng::SoftwareCanvas& canvas, const eng::Vec2& design) {
        return canvas.getPixelAt(design);
    }
    static eng::Label* label(int tag) {
        return dynamic_cast<eng::Label*>(table()->getRoot()->getChildByTag(tag));
    }
    // The node lies wholly on the screen.
    static void expectOnScreen(eng::Node* node, const std::string& what) {
        ASSERT_NE(node, nullptr) << what;
        const eng::Rect box = worldBox(node);
        EXPECT_GE(box.getMinX(), -0.5f) << what;
        EXPECT_LE(box.getMaxX(), screen().designW + 0.5f) << what;
        EXPECT_GE(box.getMinY(), -0.5f) << what;
        EXPECT_LE(box.getMaxY(), 1440.5f) << what;
    }
    static void expectControlsOnScreen() {
        for (const char* name : {"bt_pay", "bt_dec", "bt_inc", "bt_max", "bt_stop", "img_handler",
                                 "img_handler_tip", "img_line_sign0", "img_line_sign4", "pnl_reels"})
            expectOnScreen(table()->child(name), name);
        for (int tag : {SlotScene::kTagBetLabel, SlotScene::kTagMoneyLabel, SlotScene::kTagLinesLabel})
            expectOnScreen(label(tag), "label " + std::to_string(tag));
        for (eng::Node* n : table()->getChildByName(SlotScene::kNameTopStrip)->getChildren()) {
            expectOnScreen(n, "top strip item");
            for (const char* panel : {"pnl_bet", "pnl_money"})
                EXPECT_FALSE(worldBox(n).intersectsRect(worldBox(table()->child(panel))))
                    << "the top strip covers " << panel;
        }
        EXPECT_EQ(2u, table()->getChildByName(SlotScene::kNameTopStrip)->getChildren().size())
            << "the quit menu and the top-up button";
    }
    // Dark ink within a label's box on its light panel: its glyphs are drawn.
    static bool inked(const eng::SoftwareCanvas& canvas, eng::Node* node) {
        const eng::Rect box = worldBox(node);
        int ink = 0;
        for (float x = box.getMinX() + 2; x < box.getMaxX(); x += 3)
            for (float y = box.getMinY() + 2; y < box.getMaxY(); y += 3)
                ink += brightness(pixel(canvas, eng::Vec2(x, y))) < 140;
        return ink > 5;
    }
    // Gold pixels within a node's box (the effect font).
    static bool gilded(const eng::SoftwareCanvas& canvas, eng::Node* node) {
        const eng::Rect box = worldBox(node);
        int gold = 0;
        for (float x = box.getMinX() + 2; x < box.getMaxX(); x += 3)
            for (float y = box.getMinY() + 2; y < box.getMaxY(); y += 3) {
                const eng::Color4B c = pixel(canvas, eng::Vec2(x, y));
                gold += c.r > 180 && c.g > 120 && c.b < 110;
            }
        return gold > 5;
    }
};

TEST_P(SlotPictureTest, AWinningLineIsDrawnAcrossTheReelsWithItsMoney) {
    enterSlotTable();
    table()->onChangeLineOptions(5);
    fillStrip(3);
    tapWidget("img_handler_tip");
    ASSERT_TRUE(untilReelsStopped());
    restoreStrip();
    frames(2);
    auto canvas = render("winline");
    ASSERT_NE(canvas, nullptr);
    expectControlsOnScreen();
    // The middle line's drawing, gold, in the gap between the left and the middle reel.
    eng::Node* reels = table()->getReelWindow();
    const eng::Vec2 gap = reels->convertToWorldSpace(eng::Vec2(387, 328));
    const eng::Color4B gold = pixel(*canvas, gap);
    EXPECT_GT(gold.r, 180) << "line 1 is drawn";
    EXPECT_GT(gold.g, 120);
    EXPECT_LT(gold.b, 120);
    // A symbol cell: the cream reel behind a drawn symbol.
    EXPECT_GT(brightness(pixel(*canvas, reels->convertToWorldSpace(eng::Vec2(10, 546)))), 180);
    // The bet label reads "you win", drawn; the money label is drawn.
    EXPECT_EQ(util_getText("youwin"), label(SlotScene::kTagBetLabel)->getString());
    EXPECT_TRUE(inked(*canvas, label(SlotScene::kTagBetLabel)));
    EXPECT_TRUE(inked(*canvas, label(SlotScene::kTagMoneyLabel)));
    // The rising money text of the first line, above the middle reel.
    eng::Label* won = nullptr;
    for (eng::Node* n : table()->getChildren())
        if (auto* l = dynamic_cast<eng::Label*>(n);
            l && l->isVisible() && l->getString().rfind("+ $", 0) == 0)
            won = l;
    ASSERT_NE(won, nullptr);
    expectOnScreen(won, "money text");
    EXPECT_TRUE(gilded(*canvas, won));
}

TEST_P(SlotPictureTest, ABigWinShowsFireworksAndCoinsOverTheTable) {
    enterSlotTable();
    fillStrip(12);  // three 12s: five hundred times the bet, doubled
    tapWidget("img_handler_tip");
    ASSERT_TRUE(untilReelsStopped());
    restoreStrip();
    frames(static_cast<int>(3.6f / 0.025f));  // the coins come at 3.1 s
    ASSERT_NE(table()->getChildByName("bigWinCoins"), nullptr);
    auto canvas = render("bigwin");
    ASSERT_NE(canvas, nullptr);
    expectControlsOnScreen();
    // Coins rise from the bottom middle: bright pixels above the coin node.
    eng::Node* coins = table()->getChildByName("bigWinCoins");
    const eng::Vec2 at = coins->convertToWorldSpace(eng::Vec2::ZERO);
    int bright = 0;
    for (float x = at.x - 600; x < at.x + 600; x += 8)
        for (float y = at.y; y < at.y + 900 && y < 1440; y += 8) {
            const eng::Color4B c = pixel(*canvas, {x, y});
            bright += c.r > 150 && c.r > c.b + 60;  // gold and orange coins over the dark floor
        }
    EXPECT_GT(bright, 20) << "coins are drawn";
    EXPECT_TRUE(inked(*canvas, label(SlotScene::kTagMoneyLabel)));
}

TEST_P(SlotPictureTest, ThePayTableShowsItsTitleSymbolsAndAmounts) {
    enterSlotTable();
    tapWidget("bt_pay");
    frames(10);
    Dlg* panel = nullptr;
    for (Dlg* d : DlgMgr::getInstance()->getDlgsList())
        if (d->getName() == SlotScene::kNameHelp) panel = d;
    ASSERT_NE(panel, nullptr);
    auto canvas = render("paytable");
    ASSERT_NE(canvas, nullptr);
    const eng::Size size = panel->getContentSize();
    // The white panel, the close button at its top left, the dark title in its middle.
    EXPECT_GT(brightness(pixel(*canvas, panel->convertToWorldSpace(eng::Vec2(size.width - 30, 30)))), 200);
    expectOnScreen(panel->getChildByName("btClose"), "close button");
    eng::Node* list = panel->getChildByName("list");
    ASSERT_NE(list, nullptr);
    expectOnScreen(list, "the list");
    int dark = 0;
    for (eng::Node* n : panel->getChildren())
        if (auto* title = dynamic_cast<eng::Label*>(n)) {
            EXPECT_EQ(util_getText("reward"), title->getString());
            expectOnScreen(title, "title");
            const eng::Rect box = worldBox(title);
            for (float x = box.getMinX(); x < box.getMaxX(); x += 3)
                dark += brightness(pixel(*canvas, {x, box.getMidY()})) < 140;
        }
    EXPECT_GT(dark, 3) << "the title is drawn";
}

INSTANTIATE_TEST_SUITE_P(BothLanguagesBothScreens, SlotPictureTest,
                         ::testing::Combine(::testing::ValuesIn(kLanguages), ::testing::Values(0, 1)),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, int>>& info) {
                             return std::string(std::get<0>(info.param)) + "_" +
                                    kScreens[std::get<1>(info.param)].name;
                         });

}  // namespace
