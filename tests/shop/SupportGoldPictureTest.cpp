// The bankruptcy-support window as drawn, in both languages at 16:9 and 4:3: the title, the
// message within its line width between the two lines, the coin with the amount under it, and
// the accept button at the foot, none over another.
#include <string>

#include "RewardsPicture.h"
#include "SupportGoldWindow.h"

namespace {

using testsupport::anyBright;
using testsupport::overlap;
using testsupport::worldBox;

// Draws the support window over the lobby for each screen and language, and checks its layout
// first by geometry, then by pixels. The boxes of the five parts are measured once and serve both:
// they must lie inside the panel and apart from one another, and each must hold something bright
// in the rendered canvas. The lobby is opened once in SetUp, and each pass then sets it to its own
// screen and language.
class SupportGoldPictureTest : public RewardsPicture {
  protected:
    void SetUp() override {
        RewardsPicture::SetUp();
        openLobby();
    }
};

}  // namespace

TEST_F(SupportGoldPictureTest, TheWindowShowsItsMessageCoinAmountAndButtonApart) {
    for (const Screen& screen : kScreens) {
        for (const char* lang : kLanguages) {
            SCOPED_TRACE(std::string(screen.name) + " " + lang);
            lobbyOn(screen, lang);
            SupportGoldWindow* window = SupportGoldWindow::create(50000);
            ASSERT_NE(window, nullptr);
            dialogs()->showDlg(window, kZOrderDialog, false, true);
            frames(1);
            auto canvas = render(std::string("supportgold_") + screen.name + "_" + lang + ".png", screen);
            ASSERT_NE(canvas, nullptr);

            const eng::Rect panel = worldBox(window);
            // The width in design units for a design height of 1440 on a frame 1080 high: a frame
            // 1920 wide gives 2560.
            const float screenWidth = static_cast<float>(screen.frameWidth) * 1440.0f / 1080.0f;
            EXPECT_GE(panel.getMinX(), 0.0f);
            EXPECT_LE(panel.getMaxX(), screenWidth + 0.5f);
            eng::Node* title = window->getChildByTag(SupportGoldWindow::kTagTitle);
            eng::Node* message = window->getChildByTag(SupportGoldWindow::kTagMessage);
            eng::Node* coin = window->getChildByTag(SupportGoldWindow::kTagCoin);
            eng::Node* amount = window->getChildByTag(SupportGoldWindow::kTagAmount);
            testsupport::ScreenDriver driver;
            eng::Node* accept = driver.find(SupportGoldWindow::kNameAccept);
            // Checked before the boxes are taken, since worldBox needs a real node.
            ASSERT_TRUE(title && message && coin && amount && accept);
            const eng::Rect parts[] = {worldBox(title), worldBox(message), worldBox(coin), worldBox(amount),
                                       worldBox(accept)};
            // The order must match parts: the loops use one index for both, and the brightness
            // checks below pick parts by fixed position.
            const char* names[] = {"title", "message", "coin", "amount", "accept"};
            for (int i = 0; i < 5; ++i) {
                SCOPED_TRACE(names[i]);
                EXPECT_TRUE(panel.containsPoint(parts[i].origin) &&
                            panel.containsPoint(eng::Vec2(parts[i].getMaxX(), parts[i].getMaxY())))
                    << "inside the panel";
                // Starting at i + 1 compares each pair once, ten in all, and never a part with
                // itself.
                for (int j = i + 1; j < 5; ++j)
                    EXPECT_FALSE(overlap(parts[i], parts[j])) << "over the " << names[j];
            }
            EXPECT_TRUE(anyBright(*canvas, parts[0], 180)) << "the title";
            EXPECT_TRUE(anyBright(*canvas, parts[1], 180)) << "the message";
            // The pictures, coin and button, are held to a lower brightness (150) than the texts
            // (180).
            EXPECT_TRUE(anyBright(*canvas, parts[2], 150)) << "the coin";
            EXPECT_TRUE(anyBright(*canvas, parts[3], 180)) << "the amount";
            EXPECT_TRUE(anyBright(*canvas, parts[4], 150)) << "the accept button";
        }
    }
}
