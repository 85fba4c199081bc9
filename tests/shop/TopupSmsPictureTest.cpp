// The SMS windows as a player sees them, in both languages at 16:9 and 4:3: the price window's
// three lines of chips, price buttons and chip amounts on the panel under the title, and the
// manual window's instruction, message and number with the coin after the "=".
#include <algorithm>

#include "TopupPictureCheck.h"

namespace {

using namespace topup_picture;

// Draws the SMS price window and the manual window for each screen and language, four rounds in
// all, and checks both the geometry of their elements and the pixels. The platform's send is
// scripted to fail, because that is what leads from a tapped price to the manual window. Each
// round sets screen and language before it builds a window, and removes both windows at its end.
class SmsPictureTest : public TopupFixture {};

// Names each element so a failure can say which one is wrong: labels by their text, buttons by
// their name, pictures by their tag. Sprites with a negative tag and other nodes are left out. The
// check against the window's box does not stop the loop, so one run reports all elements that
// stick out.
std::vector<std::pair<std::string, eng::Rect>> drawnChildren(eng::Node* window, const eng::Rect& windowBox) {
    std::vector<std::pair<std::string, eng::Rect>> boxes;
    for (eng::Node* child : window->getChildren()) {
        std::string name;
        if (auto* label = dynamic_cast<eng::Label*>(child))
            name = label->getString();
        else if (dynamic_cast<eng::ui::Button*>(child))
            name = child->getName();
        else if (dynamic_cast<eng::Sprite*>(child) && child->getTag() >= 0)
            name = "picture " + std::to_string(child->getTag());
        else
            continue;
        boxes.emplace_back(name, worldBox(child));
        EXPECT_TRUE(inside(boxes.back().second, windowBox)) << name << " inside the window";
    }
    return boxes;
}

TEST_F(SmsPictureTest, ThePricesAndTheManualWindowKeepTheirTextsApart) {
    // A gateway number must be set, since without one a tap sends nothing and the manual window
    // would not open.
    TopupSmsWindow::shortCode() = "8077";
    platform::JavaBridge::getInstance()->setResult(platform::JavaBridge::kActivityClass, "sendSMS",
                                                   "(Ljava/lang/String;Ljava/lang/String;)Z",
                                                   eng::Value(false));
    for (const Screen& screen : kScreens) {
        for (const char* lang : kLanguages) {
            SCOPED_TRACE(std::string(screen.name) + " " + lang);
            // The design height stays 1440 and the width follows the frame: 1920 * 1440 / 1080 =
            // 2560 for 16:9, and 1440 * 1440 / 1080 = 1920 for 4:3.
            useScreen(screen);
            eng::UserDefault::getInstance()->setStringForKey("lang", lang);
            TopupSmsWindow* window = showSms(TopupSmsWindow::kMobiphone);
            ASSERT_NE(window, nullptr);
            frames(2);
            auto canvas = render(screen, std::string("topup_sms_") + lang + "_" + screen.name + ".png");
            ASSERT_NE(canvas, nullptr);
            const eng::Size visible = util_getScreenSize();
            const eng::Rect windowBox = worldBox(window);
            EXPECT_TRUE(inside(windowBox, eng::Rect(0, 0, visible.width, visible.height))) << "on screen";
            const auto boxes = drawnChildren(window, windowBox);
            // One title, six buttons and six amounts make 13. Mobiphone is used because it offers
            // all six prices, where Vinaphone has only five.
            EXPECT_EQ(boxes.size(), 13u) << "the title and six buttons and amounts";
            expectApart(boxes);
            for (int row = 0; row < TopupSmsWindow::kRowCount; ++row) {
                eng::Node* price = button(window, TopupSmsWindow::kTagPrice + row);
                ASSERT_NE(price, nullptr);
                EXPECT_TRUE(anyBright(*canvas, worldBox(price), 180)) << "price button " << row;
                // The button's title stays on its button.
                auto* title = dynamic_cast<eng::ui::Button*>(price)->getTitleRenderer();
                ASSERT_NE(title, nullptr);
                // The title's content size ignores its scale, so the width is multiplied by it:
                // 300 units at a scale of 0.8 would take 240 on the button.
                EXPECT_LE(title->getContentSize().width * title->getScaleX(), price->getContentSize().width)
                    << "title of price " << row;
            }

            tap(button(window, TopupSmsWindow::kTagPrice + 5));
            frames(2);
            TopupSmsManWindow* manual = topDialog<TopupSmsManWindow>();
            ASSERT_NE(manual, nullptr);
            auto manualCanvas =
                render(screen, std::string("topup_smsman_") + lang + "_" + screen.name + ".png");
            ASSERT_NE(manualCanvas, nullptr);
            const eng::Rect manualBox = worldBox(manual);
            EXPECT_TRUE(inside(manualBox, eng::Rect(0, 0, visible.width, visible.height)))
                << "manual on screen";
            // The coin is still in this list, so it is checked to lie inside the window before it
            // is taken out. Its name "picture 2" is built from its tag.
            auto manualBoxes = drawnChildren(manual, manualBox);
            // The coin stands inside the instruction's last line, in the room its spaces leave.
            manualBoxes.erase(std::remove_if(manualBoxes.begin(), manualBoxes.end(),
                                             [](const auto& b) { return b.first == "picture 2"; }),
                              manualBoxes.end());
            expectApart(manualBoxes);
            eng::Node* coin = manual->getChildByTag(TopupSmsManWindow::kTagCoin);
            EXPECT_TRUE(anyBright(*manualCanvas, worldBox(coin), 150)) << "the coin after the \"=\"";
            EXPECT_TRUE(
                anyBright(*manualCanvas, worldBox(manual->getChildByTag(TopupSmsManWindow::kTagText)), 200));
            // Both windows go before the next round, so that its search for the top dialog cannot
            // find an old one.
            manual->removeFromParent();
            window->removeFromParent();
            frames(1);
        }
    }
}

}  // namespace
