// The table framework's dialogs as a player sees them, drawn by the software canvas in both
// languages at 16:9 (2560 x 1440 design units) and 4:3 (1920 x 1440): the quit menu,
// the buy-in dialog, the bet chooser, the players' accept-or-leave box, the owner's
// countdown and the not-eligible box. Each stays on the screen, its texts inside its panel.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "BuyinDlg.h"
#include "CGameConfig.h"
#include "DlgMgr.h"
#include "GUIChangeBet.h"
#include "GUICreateCustomBet.h"
#include "MsgBox.h"
#include "PlainTable.h"
#include "ShopHooks.h"
#include "TableFixture.h"
#include "UtilNode.h"
#include "UtilText.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "resources/UserDefault.h"
#include "scene/GLView.h"
#include "sdl/SoftwareCanvas.h"
#include "support/PictureProbe.h"
#include "ui/Button.h"
#include "ui/VSlider.h"

namespace {

using testsupport::worldBox;

struct Screen {
    const char* name;
    int pixelsWide;
    float designWide;
};
const Screen kScreens[] = {{"169", 1280, 2560.0f}, {"43", 960, 1920.0f}};
const char* const kLanguages[] = {"vn", "en"};

class TableDialogsPictureTest : public TableFixture,
                                public ::testing::WithParamInterface<std::tuple<Screen, const char*>> {
  protected:
    void SetUp() override {
        TableFixture::SetUp();
        const Screen screen = std::get<0>(GetParam());
        eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
        view->setFrameSize(screen.pixelsWide, 720);
        view->setDesignResolutionSize(screen.designWide, 1440, eng::ResolutionPolicy::FIXED_HEIGHT);
        eng::UserDefault::getInstance()->setStringForKey("lang", std::get<1>(GetParam()));
    }
    void TearDown() override {
        GlobalVar::curGameSvrConfig = nullptr;
        ShopHooks::clear();
        TableFixture::TearDown();
    }
    std::unique_ptr<eng::SoftwareCanvas> render(const std::string& name) {
        const Screen screen = std::get<0>(GetParam());
        auto canvas = eng::SoftwareCanvas::create(screen.pixelsWide, 720);
        EXPECT_NE(canvas, nullptr);
        if (!canvas) return canvas;
        EXPECT_TRUE(canvas->renderRunningScene());
        canvas->savePng(std::string(VANTO_TEST_OUTPUT) + "/" + name + "_" + screen.name + "_" +
                        std::get<1>(GetParam()) + ".png");
        return canvas;
    }
    float width() const { return std::get<0>(GetParam()).designWide; }
    // The node lies wholly on the screen.
    void expectOnScreen(eng::Node* node, const std::string& what) const {
        ASSERT_NE(node, nullptr) << what;
        const eng::Rect box = worldBox(node);
        EXPECT_GE(box.getMinX(), -0.5f) << what;
        EXPECT_LE(box.getMaxX(), width() + 0.5f) << what;
        EXPECT_GE(box.getMinY(), -0.5f) << what;
        EXPECT_LE(box.getMaxY(), 1440.5f) << what;
    }
    // Every label of the dialog lies inside the dialog's own box.
    static void expectLabelsInside(eng::Node* dialog, const eng::Rect& panel) {
        for (eng::Node* child : dialog->getChildren()) {
            auto* label = dynamic_cast<eng::Label*>(child);
            if (!label || !label->isVisible() || label->getString().empty()) continue;
            const eng::Rect box = worldBox(label);
            EXPECT_TRUE(panel.containsPoint(box.origin) &&
                        panel.containsPoint(box.origin + eng::Vec2(box.size.width, box.size.height)))
                << "\"" << label->getString() << "\" leaves its panel";
        }
    }
    // Every shown button under the node keeps its caption inside its picture.
    // The dialog on the screen with every button's caption inside its button, and with labels its
    // texts inside its panel.
    void expectWhole(eng::Node* dialog, const std::string& what, bool labelsToo) const {
        expectOnScreen(dialog, what);
        if (labelsToo) expectLabelsInside(dialog, worldBox(dialog));
        expectCaptionsInside(dialog);
    }
    static void expectCaptionsInside(eng::Node* node) {
        for (eng::Node* child : node->getChildren()) {
            if (!child->isVisible()) continue;
            auto* button = dynamic_cast<eng::ui::Button*>(child);
            eng::Label* title = button ? button->getTitleRenderer() : nullptr;
            if (title && !title->getString().empty()) {
                // The title is the button's own drawing: its box is in the button's space.
                const eng::Rect local = title->getBoundingBox();
                const float left = button->convertToWorldSpace(local.origin).x;
                const float right =
                    button->convertToWorldSpace(eng::Vec2(local.getMaxX(), local.getMinY())).x;
                const eng::Rect outer = worldBox(button);
                EXPECT_GE(left, outer.getMinX()) << "\"" << title->getString() << "\" runs out on the left";
                EXPECT_LE(right, outer.getMaxX()) << "\"" << title->getString() << "\" runs out on the right";
            }
            expectCaptionsInside(child);
        }
    }
    PanelTable* seatedTable(int owner) {
        openRoom(kHoldem, 7, 1, false);
        room->ownerChair = owner;
        GlobalVar::curGameSvrConfig = &server;
        server.minMoneyRatio = 10;
        return showTable();
    }
    SGameSvrParam server = SGameSvrParam_init_zero;
};

}  // namespace

TEST_P(TableDialogsPictureTest, TheQuitMenu) {
    openRoom(kHoldem, 7, 1, false);
    PlainTable* table = PlainTable::create();
    ASSERT_NE(table, nullptr);
    director->runWithScene(util_createSceneWithLayer(table));
    frames(2);
    MenuQuitRoom* menu = table->getQuitMenu();
    ASSERT_NE(menu, nullptr);
    menu->processTouch(MenuQuitRoom::kTagButton);
    run(0.5f);
    ASSERT_TRUE(menu->isPanelVisible());
    auto canvas = render("quitmenu");
    ASSERT_NE(canvas, nullptr);
    eng::Node* panel = menu->getChildByTag(MenuQuitRoom::kTagPanel);
    for (int tag : {MenuQuitRoom::kTagRoomList, MenuQuitRoom::kTagStand, MenuQuitRoom::kTagLobby}) {
        eng::Node* item = panel->getChildByTag(tag);
        if (!item) continue;
        expectOnScreen(item, "item " + std::to_string(tag));
        if (eng::Node* label = item->getChildByTag(tag + MenuQuitRoom::kLabelTagOffset))
            expectOnScreen(label, "label of item " + std::to_string(tag));
    }
}

TEST_P(TableDialogsPictureTest, TheBuyInDialog) {
    seatedTable(0);
    BuyinDlg* dlg = BuyinDlg::create();
    ASSERT_NE(dlg, nullptr);
    dlg->setInfo(10000, 200000, 1, 50000);
    dlg->show();
    frames(2);
    auto canvas = render("buyin");
    ASSERT_NE(canvas, nullptr);
    expectWhole(dlg, "the dialog", true);
}

TEST_P(TableDialogsPictureTest, TheBetChooser) {
    seatedTable(0);
    GUIChangeBet::openBetChooser(15);
    frames(20);
    Dlg* dlg = DlgMgr::getInstance()->getCurrentDlg();
    ASSERT_NE(dlg, nullptr);
    auto canvas = render("betchooser");
    ASSERT_NE(canvas, nullptr);
    expectWhole(dlg, "the dialog", false);
    // The room's bet stands a third of the way from 500 to 2,000: the teal fill runs from the
    // track's start to the thumb's centre and no further.
    auto* chooser = dynamic_cast<GUICreateCustomBet*>(dlg);
    ASSERT_NE(chooser, nullptr);
    VSlider* slider = chooser->getSlider();
    const eng::Rect fill = worldBox(slider->getFillBar()), thumb = worldBox(slider->getThumb());
    // (The thumb is narrowed back about its corner, which moves its centre a few units left.)
    EXPECT_NEAR(fill.getMaxX(), thumb.getMidX(), 8.0f) << "the fill ends under the thumb";
    EXPECT_LT(fill.getMinX(), thumb.getMinX()) << "the fill starts before the thumb";
    const eng::Color4B past = canvas->getPixelAt(eng::Vec2(thumb.getMaxX() + 60, fill.getMidY()));
    EXPECT_LT(past.g, 90) << "no fill past the thumb";
    const eng::Color4B inside = canvas->getPixelAt(eng::Vec2(fill.getMinX() + 20, fill.getMidY()));
    EXPECT_GT(inside.g, inside.r + 30) << "the fill's teal";
}

TEST_P(TableDialogsPictureTest, ThePlayersAcceptOrLeaveBox) {
    PanelTable* table = seatedTable(1);
    table->showGUIConfirmChangeBet(10, 10000, 20000);
    frames(20);
    Dlg* dlg = DlgMgr::getInstance()->getCurrentDlg();
    ASSERT_NE(dlg, nullptr);
    auto canvas = render("changebet");
    ASSERT_NE(canvas, nullptr);
    expectWhole(dlg, "the dialog", true);
}

// The owner who changed the bet sees only the seconds the others have to answer: a glowing
// number above the middle of the screen, no buttons, counting down, and gone at the end without
// taking him anywhere.
TEST_P(TableDialogsPictureTest, TheOwnersCountdown) {
    PanelTable* table = seatedTable(0);
    table->showGUIConfirmChangeBet(10, 10000, 20000);
    frames(20);
    auto* dlg = dynamic_cast<GUIChangeBet*>(DlgMgr::getInstance()->getCurrentDlg());
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isOwnerCountdown());
    auto canvas = render("changebet_owner");
    ASSERT_NE(canvas, nullptr);
    eng::Node* glow = dlg->getChildByTag(GUIChangeBet::kTagCountdown);
    ASSERT_NE(glow, nullptr);
    auto* number = dynamic_cast<eng::Label*>(glow->getChildByTag(GUIChangeBet::kTagCountdown));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ("8", number->getString()) << "half a second into the last nine";
    expectOnScreen(number, "the seconds");
    const eng::Rect box = worldBox(number);
    EXPECT_NEAR(box.getMidX(), width() / 2, 40.0f) << "centred across the screen";
    EXPECT_GT(box.getMinY(), 720.0f) << "above the middle";
    int bright = 0;
    for (float x = box.getMinX(); x < box.getMaxX(); x += 3)
        for (float y = box.getMinY(); y < box.getMaxY(); y += 3)
            bright += testsupport::brightness(canvas->getPixelAt(eng::Vec2(x, y))) > 150;
    EXPECT_GT(bright, 10) << "the number is drawn";
    const std::function<int(eng::Node*)> buttons = [&](eng::Node* node) {
        int n = dynamic_cast<eng::ui::Button*>(node) != nullptr;
        for (eng::Node* child : node->getChildren()) n += buttons(child);
        return n;
    };
    EXPECT_EQ(0, buttons(dlg)) << "the owner has nothing to answer";
    dlg->retain();
    run(4.0f);
    EXPECT_EQ("4", number->getString());
    run(5.0f);
    EXPECT_EQ(nullptr, dlg->getParent()) << "gone when the time is up";
    dlg->release();
    EXPECT_FALSE(MenuQuitRoom::regQuitRoom2RoomList) << "the owner stays at his table";
    EXPECT_EQ(table, GlobalVar::curScene);
}

TEST_P(TableDialogsPictureTest, TheNotEligibleBox) {
    seatedTable(0);
    MsgBox* box = GUIChangeBet::showNotEligibleBox(
        200000, [](bool) {}, "freechip");
    ASSERT_NE(box, nullptr);
    frames(20);
    auto canvas = render("noteligible");
    ASSERT_NE(canvas, nullptr);
    expectWhole(box, "the box", false);
    // The text, raised above the middle, clears the amount and its coin under it.
    eng::Node* text = box->getChildByTag(MsgBox::kTagContent);
    ASSERT_NE(text, nullptr);
    for (eng::Node* child : box->getChildren()) {
        if (child == text || !child->isVisible()) continue;
        auto* amount = dynamic_cast<eng::Label*>(child);
        auto* coin = dynamic_cast<eng::Sprite*>(child);
        const bool isAmount = amount && amount->getString() == util_numberWithCommas(200000);
        const bool isCoin = coin && child->getLocalZOrder() == 1 && child->getContentSize().width < 200;
        if (isAmount || isCoin) {
            EXPECT_FALSE(worldBox(text).intersectsRect(worldBox(child)))
                << (isAmount ? "the amount" : "the coin");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ScreensAndLanguages, TableDialogsPictureTest,
                         ::testing::Combine(::testing::ValuesIn(kScreens), ::testing::ValuesIn(kLanguages)),
                         [](const ::testing::TestParamInfo<std::tuple<Screen, const char*>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                         });
