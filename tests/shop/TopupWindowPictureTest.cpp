// The shop hub as a player sees it over the lobby, drawn by the software canvas in both modes,
// both languages, at 16:9 and at 4:3: every item in view carries its title legibly inside its
// picture, the bar shows the name and a readable balance, and the buttons stay on the screen.
// The PNGs stay in the build tree.
#include <memory>

#include "CGameConfig.h"
#include "TopupWindowFixture.h"
#include "resources/UserDefault.h"
#include "scene/GLView.h"
#include "sdl/SoftwareCanvas.h"
#include "support/PictureProbe.h"

namespace {

using testsupport::anyBright;
using testsupport::inside;
using testsupport::worldBox;

class TopupWindowPictureTest : public TopupWindowFixture {
  protected:
    static std::unique_ptr<eng::SoftwareCanvas> render(const std::string& name, int w, int h) {
        return testsupport::renderPicture(w, h, std::string(VANTO_TEST_OUTPUT) + "/" + name);
    }

    // What every hub must show, whatever its mode.
    static void checkHub(TopupWindow* hub, const eng::SoftwareCanvas& canvas) {
        const eng::Size screen = util_getScreenSize();
        const eng::Rect whole(0, 0, screen.width, screen.height);
        auto* balance = dynamic_cast<eng::Label*>(hub->getChildByTag(TopupWindow::kTagBalance));
        ASSERT_NE(balance, nullptr);
        EXPECT_EQ(util_moneyShorten(playerChips()), balance->getString());
        const eng::Rect balanceBox = worldBox(balance);
        EXPECT_TRUE(inside(balanceBox, whole));
        EXPECT_TRUE(anyBright(canvas, balanceBox)) << "the balance is drawn";
        EXPECT_GE(worldBox(hub->getItemList()).getMinY(), balanceBox.getMaxY()) << "the list clears the bar";

        eng::Node* back = hub->getChildByTag(TopupWindow::kTagBack);
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(inside(worldBox(back), whole));
        EXPECT_TRUE(anyBright(canvas, worldBox(back), 150)) << "the back button";
        if (hub->getChargeBt()->isVisible()) {
            EXPECT_TRUE(inside(worldBox(hub->getChargeBt()), whole));
            EXPECT_TRUE(anyBright(canvas, worldBox(hub->getChargeBt()), 150)) << "the top-up button";
        }

        // Every item wholly in the list's window: its title inside its picture, drawn.
        const eng::Rect view = worldBox(hub->getItemList());
        int shown = 0;
        for (eng::Node* item : items(hub)) {
            const eng::Rect itemBox = worldBox(item);
            if (!inside(itemBox, view)) continue;
            ++shown;
            SCOPED_TRACE(item->getTag());
            eng::Node* title = item->getChildByTag(TopupWindow::kTagItemTitle);
            const bool freeChipItem = title != nullptr;
            if (!title) {  // a top-up item: its one label in the middle
                for (eng::Node* child : item->getChildren())
                    if (dynamic_cast<eng::Label*>(child)) title = child;
            }
            ASSERT_NE(title, nullptr);
            const eng::Rect titleBox = worldBox(title);
            EXPECT_GT(titleBox.size.width, 0);
            EXPECT_TRUE(inside(titleBox, itemBox, 10)) << "the title stays inside its picture";
            EXPECT_TRUE(anyBright(canvas, titleBox, 210)) << "the title is legible";
            eng::Label* amount = freeChipItem ? amountOf(item) : nullptr;
            if (amount && amount->isVisible() && !amount->getString().empty()) {
                const eng::Rect amountBox = worldBox(amount);
                EXPECT_TRUE(inside(amountBox, itemBox, 10)) << "the amount stays inside its picture";
                EXPECT_FALSE(amountBox.intersectsRect(titleBox)) << "amount and title apart";
                EXPECT_TRUE(anyBright(canvas, amountBox, 210)) << "the amount is legible";
            }
        }
        EXPECT_GE(shown, 3) << "at least three items in view";
        // Items that all fit on the screen stand in its middle, as much room left as right.
        eng::Rect row;
        for (eng::Node* item : items(hub))
            row = row.size.width > 0 ? row.unionWithRect(worldBox(item)) : worldBox(item);
        if (row.size.width > 0 && row.size.width <= screen.width) {
            EXPECT_NEAR(row.getMinX(), screen.width - row.getMaxX(), 4.0f)
                << "the items are centred on the screen";
        }
    }
};

}  // namespace

TEST_F(TopupWindowPictureTest, TheHubInBothModesLanguagesAndShapes) {
    enterLobby();
    GlobalVar::myData.topUpAllowed = true;
    CGameConfig::getInstance()->batNT = true;
    GlobalVar::myInfo->money = 12345678;
    struct Shape {
        const char* name;
        int frameWidth;
        int canvasWidth;
    };
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    for (const Shape& shape : {Shape{"169", 1920, 1280}, Shape{"43", 1440, 960}}) {
        view->setFrameSize(static_cast<float>(shape.frameWidth), 1080);
        view->setDesignResolutionSize(1920, 1440, eng::ResolutionPolicy::FIXED_HEIGHT);
        for (const char* lang : {"vn", "en"}) {
            eng::UserDefault::getInstance()->setStringForKey("lang", lang);
            for (bool freeChip : {true, false}) {
                const std::string name = std::string("hub_") + (freeChip ? "freechip_" : "topup_") + lang +
                                         "_" + shape.name + ".png";
                SCOPED_TRACE(name);
                TopupWindow* hub = openHub(freeChip);
                ASSERT_NE(hub, nullptr);
                auto canvas = render(name, shape.canvasWidth, 720);
                ASSERT_NE(canvas, nullptr);
                checkHub(hub, *canvas);
                hub->removeFromParent();
            }
        }
    }
}
