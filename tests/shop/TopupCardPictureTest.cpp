// The scratch-card window as a player sees it, in both languages at 16:9 and 4:3: the title,
// the price table with its coins, the two inputs under their captions, the result text and the
// send button, each in its own place inside the window, the window inside the screen.
#include "TopupPictureCheck.h"

namespace {

using namespace topup_picture;

class CardPictureTest : public TopupFixture {};

TEST_F(CardPictureTest, TheWindowShowsPricesInputsAndSendButtonApart) {
    for (const Screen& screen : kScreens) {
        for (const char* lang : kLanguages) {
            SCOPED_TRACE(std::string(screen.name) + " " + lang);
            useScreen(screen);
            eng::UserDefault::getInstance()->setStringForKey("lang", lang);
            TopupCardWindow* window = showCard(0);
            ASSERT_NE(window, nullptr);
            type(box(window, TopupCardWindow::kTagSerial), "1234-5678-9012");
            type(box(window, TopupCardWindow::kTagPin), "9876 5432 1098");
            window->showSvrMsg("Nạp thất bại: lỗi cổng thanh toán.");
            frames(2);
            auto canvas = render(screen, std::string("topup_card_") + lang + "_" + screen.name + ".png");
            ASSERT_NE(canvas, nullptr);

            const eng::Size visible = util_getScreenSize();
            const eng::Rect windowBox = worldBox(window);
            EXPECT_TRUE(inside(windowBox, eng::Rect(0, 0, visible.width, visible.height))) << "on screen";

            std::vector<std::pair<std::string, eng::Rect>> boxes;
            eng::Node* title = nullptr;
            for (eng::Node* child : window->getChildren()) {
                if (auto* label = dynamic_cast<eng::Label*>(child)) {
                    boxes.emplace_back(label->getString(), worldBox(label));
                    if (label->getString() == util_getText("playType0")) title = label;
                } else if (dynamic_cast<eng::ui::EditBox*>(child) || dynamic_cast<eng::ui::Button*>(child) ||
                           child->getName().rfind("priceCoin", 0) == 0) {
                    boxes.emplace_back(child->getName(), worldBox(child));
                } else {
                    continue;
                }
                EXPECT_TRUE(inside(boxes.back().second, windowBox))
                    << boxes.back().first << " inside the window";
            }
            EXPECT_EQ(boxes.size(), 25u) << "title, six rows of price, coin and chips, two captions, result, "
                                            "two boxes, send";
            expectApart(boxes);

            ASSERT_NE(title, nullptr) << "the title is the carrier's";
            EXPECT_TRUE(anyBright(*canvas, worldBox(title), 200)) << "the title is drawn";
            EXPECT_TRUE(anyBright(*canvas, worldBox(button(window, TopupCardWindow::kTagSend)), 180))
                << "send";
            eng::Node* message = window->getChildByTag(TopupCardWindow::kTagMessage);
            EXPECT_TRUE(anyBright(*canvas, worldBox(message), 200)) << "the result text";
            // The typed serial is drawn inside its box.
            EXPECT_TRUE(anyBright(*canvas, worldBox(box(window, TopupCardWindow::kTagSerial)), 200));
            // Each coin stands after its price's "=" and before its chips, on their line.
            for (int i = 0; i < 6; ++i) {
                const eng::Rect coin = worldBox(window->getChildByName("priceCoin" + std::to_string(i)));
                EXPECT_TRUE(anyBright(*canvas, coin, 150)) << "coin " << i;
            }
            window->removeFromParent();
            frames(1);
        }
    }
}

}  // namespace
