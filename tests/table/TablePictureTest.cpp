// What a player sees of the quit menu (on the plain table) and of the buy-in dialog, drawn by the
// software canvas in both languages, with pixel probes where the screens put things. The PNGs
// stay in the build tree.
#include <memory>
#include <string>

#include "BuyinDlg.h"
#include "PlainTable.h"
#include "TableFixture.h"
#include "UtilText.h"
#include "nodes/Label.h"
#include "resources/UserDefault.h"
#include "sdl/SoftwareCanvas.h"
#include "support/PictureProbe.h"
#include "ui/VSlider.h"

namespace {

using testsupport::anyBright;
using testsupport::brightness;

class TablePictureTest : public TableFixture {
  protected:
    // Returns null when no canvas could be made, since an assertion that leaves the function is
    // not possible here; callers assert on the result before they probe pixels.
    static std::unique_ptr<eng::SoftwareCanvas> render(const std::string& name) {
        auto canvas = eng::SoftwareCanvas::create(1280, 720);
        EXPECT_NE(canvas, nullptr);
        if (!canvas) return canvas;
        EXPECT_TRUE(canvas->renderRunningScene());
        canvas->savePng(std::string(VANTO_TEST_OUTPUT) + "/" + name);
        return canvas;
    }
    // A node's rectangle on the screen, in design units.
    static eng::Rect onScreen(eng::Node* node) {
        // Converts two opposite corners and takes the difference, so the position and scale of the
        // parents are included. This holds for nodes that are not rotated, as a turned node would
        // need all four corners.
        const eng::Vec2 low = node->convertToWorldSpace(eng::Vec2::ZERO);
        const eng::Vec2 high =
            node->convertToWorldSpace(eng::Vec2(node->getContentSize().width, node->getContentSize().height));
        return eng::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
    }
};

// Each entry is both the value stored under the "lang" setting and the ending of the picture's
// file name, so the two rounds do not overwrite each other's PNG.
const char* const kLanguages[] = {"vn", "en"};

}  // namespace

TEST_F(TablePictureTest, ThePlainTableShowsTheRoomAndItsOpenQuitMenu) {
    for (const char* lang : kLanguages) {
        SCOPED_TRACE(lang);
        eng::UserDefault::getInstance()->setStringForKey("lang", lang);
        openRoom(kHoldem, 7, 1, false);
        PlainTable* table = PlainTable::create();
        ASSERT_NE(table, nullptr);
        eng::Scene* scene = util_createSceneWithLayer(table);
        // In the second language the first round's scene is still running, so the new one replaces
        // it.
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        frames(2);
        MenuQuitRoom* menu = table->getQuitMenu();
        ASSERT_NE(menu, nullptr);
        // Hands the button's tag straight to the menu instead of tapping the screen; half a second
        // then passes before the panel is checked and drawn.
        menu->processTouch(MenuQuitRoom::kTagButton);
        run(0.5f);
        ASSERT_TRUE(menu->isPanelVisible());
        EXPECT_EQ(nullptr,
                  menu->getChildByTag(MenuQuitRoom::kTagPanel)->getChildByTag(MenuQuitRoom::kTagStand))
            << "no seat to stand up from";
        auto canvas = render(std::string("table_quitmenu_") + lang + ".png");
        ASSERT_NE(canvas, nullptr);

        // The two items' labels read in the strip; the strip is dark behind them.
        for (int tag : {MenuQuitRoom::kTagRoomList, MenuQuitRoom::kTagLobby}) {
            eng::Node* item = menu->getChildByTag(MenuQuitRoom::kTagPanel)->getChildByTag(tag);
            // A label's tag is its item's tag plus a fixed offset. The cast gives null both for a
            // missing child and for one that is not a label, so the assertion below covers both.
            auto* label = dynamic_cast<eng::Label*>(item->getChildByTag(tag + MenuQuitRoom::kLabelTagOffset));
            ASSERT_NE(label, nullptr);
            EXPECT_FALSE(label->getString().empty());
            EXPECT_TRUE(anyBright(*canvas, onScreen(label))) << "the label of item " << tag;
        }
        const eng::Rect strip =
            onScreen(menu->getChildByTag(MenuQuitRoom::kTagPanel)->getChildByTag(MenuQuitRoom::kTagLobby));
        // Probes one pixel 300 units to the right of the lobby item at its mid height, where no
        // item is expected but the strip should still be dark.
        EXPECT_LT(brightness(canvas->getPixelAt(eng::Vec2(strip.getMaxX() + 300, strip.getMidY()))), 30)
            << "the black strip runs on past the last item";
        // The room's name and bet in the middle of the table.
        auto* bet = dynamic_cast<eng::Label*>(table->getChildByTag(PlainTable::kTagBet));
        ASSERT_NE(bet, nullptr);
        // Looks for the shortened amount inside the text, so the words around it may differ
        // between languages.
        EXPECT_NE(bet->getString().find(util_moneyShorten(kBet)), std::string::npos);
        EXPECT_TRUE(anyBright(*canvas, onScreen(bet), 150));
        EXPECT_TRUE(anyBright(*canvas, onScreen(table->getChildByTag(PlainTable::kTagTitle))));
        // The room is destroyed while its players still exist, and `players` is emptied last
        // because openRoom takes its local player from index 0.
        room->destroy();
        GlobalVar::room = nullptr;
        room.reset();
        players.clear();
    }
}

TEST_F(TablePictureTest, TheBuyInDialogShowsItsRangeAndChosenAmount) {
    for (const char* lang : kLanguages) {
        SCOPED_TRACE(lang);
        eng::UserDefault::getInstance()->setStringForKey("lang", lang);
        openRoom(kHoldem, 7, 1, false);
        PanelTable* table = PanelTable::create(true);
        eng::Scene* scene = util_createSceneWithLayer(table);
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        frames(2);
        BuyinDlg* dlg = BuyinDlg::create();
        ASSERT_NE(dlg, nullptr);
        // 30,000, set on the slider next, lies halfway between the first and last amounts here:
        // (30,000 - 10,000) / (50,000 - 10,000) = 0.5. Measured against 200,000 it would be only
        // about a tenth of the way.
        dlg->setInfo(10000, 200000, 1, 50000);
        dlg->getSlider()->setValue(30000);
        dlg->show();
        frames(2);
        auto canvas = render(std::string("table_buyin_") + lang + ".png");
        ASSERT_NE(canvas, nullptr);
        for (int tag : {BuyinDlg::kTagMinLabel, BuyinDlg::kTagMaxLabel, BuyinDlg::kTagWalletLabel,
                        BuyinDlg::kTagAmountLabel}) {
            SCOPED_TRACE(tag);
            EXPECT_TRUE(anyBright(*canvas, onScreen(dlg->getChildByTag(tag)), 150));
        }
        // The fill reaches the thumb: half of the range is filled.
        VSlider* slider = dlg->getSlider();
        const eng::Rect fill = onScreen(slider->getFillBar());
        const eng::Rect thumb = onScreen(slider->getThumb());
        EXPECT_GT(fill.size.width, 0.0f);
        // The fill may end up to one thumb width away from the thumb's centre, so the check is
        // about the two moving together and not about exact pixels.
        EXPECT_NEAR(fill.getMaxX(), thumb.getMidX(), thumb.size.width);
        const eng::Color4B filled = canvas->getPixelAt(eng::Vec2(fill.getMidX(), fill.getMidY()));
        // Compares two channels at the middle of the fill instead of an exact colour, which leaves
        // room for shading in the artwork.
        EXPECT_GT(filled.g, filled.r) << "the fill's green tint";
        // The dialog is closed before its room goes, so the next language starts without it on the
        // screen.
        dlg->close();
        room->destroy();
        GlobalVar::room = nullptr;
        room.reset();
        players.clear();
    }
}
