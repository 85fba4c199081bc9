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

namespace {

int brightness(const eng::Color4B& c) { return (c.r + c.g + c.b) / 3; }

bool anyBright(const eng::SoftwareCanvas& canvas, const eng::Rect& rect, int level = 200) {
    for (float x = rect.origin.x; x < rect.origin.x + rect.size.width; x += 2)
        for (float y = rect.origin.y; y < rect.origin.y + rect.size.height; y += 2)
            if (brightness(canvas.getPixelAt(eng::Vec2(x, y))) >= level) return true;
    return false;
}

// A node's own box in screen (design) coordinates.
eng::Rect worldBox(eng::Node* node) {
    const eng::Size s = node->getContentSize();
    const eng::Vec2 a = node->convertToWorldSpace(eng::Vec2::ZERO);
    const eng::Vec2 b = node->convertToWorldSpace(eng::Vec2(s.width, s.height));
    return eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

bool inside(const eng::Rect& inner, const eng::Rect& outer, float margin = 0.0f) {
    return inner.getMinX() >= outer.getMinX() + margin - 0.5f && inner.getMaxX() <= outer.getMaxX() - margin + 0.5f &&
           inner.getMinY() >= outer.getMinY() + margin - 0.5f && inner.getMaxY() <= outer.getMaxY() - margin + 0.5f;
}

class TopupWindowPictureTest : public TopupWindowFixture {
protected:
    static std::unique_ptr<eng::SoftwareCanvas> render(const std::string& name, int w, int h) {
        auto canvas = eng::SoftwareCanvas::create(w, h);
        EXPECT_NE(canvas, nullptr);
        if (!canvas) return canvas;
        EXPECT_TRUE(canvas->renderRunningScene());
        canvas->savePng(std::string(VANTO_TEST_OUTPUT) + "/" + name);
        return canvas;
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
                const std::string name =
                    std::string("hub_") + (freeChip ? "freechip_" : "topup_") + lang + "_" + shape.name + ".png";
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
