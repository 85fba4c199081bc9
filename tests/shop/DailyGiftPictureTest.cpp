// The daily-gift window as drawn, in both languages at 16:9 and 4:3: title, header, the five
// columns with their chips and day labels, the accept button, all inside the panel and apart.
#include <cmath>
#include <string>

#include "DailyGiftWindow.h"
#include "RewardsPicture.h"
#include "nodes/Label.h"

namespace {

using testsupport::anyBright;
using testsupport::inside;
using testsupport::overlap;
using testsupport::worldBox;

class DailyGiftPictureTest : public RewardsPicture {
  protected:
    void SetUp() override {
        RewardsPicture::SetUp();
        openLobby();
    }
};

}  // namespace

TEST_F(DailyGiftPictureTest, TheWindowShowsItsHeaderColumnsAndButtonInsideThePanel) {
    for (const Screen& screen : kScreens) {
        for (const char* lang : kLanguages) {
            SCOPED_TRACE(std::string(screen.name) + " " + lang);
            lobbyOn(screen, lang);
            GlobalVar::goldPerDay = 10000;
            DailyGiftWindow* window = DailyGiftWindow::create(3);
            ASSERT_NE(window, nullptr);
            dialogs()->showDlg(window, kZOrderDialog, false, true);
            frames(1);
            auto canvas = render(std::string("dailygift_") + screen.name + "_" + lang + ".png", screen);
            ASSERT_NE(canvas, nullptr);

            const eng::Rect panel = worldBox(window);
            const float screenWidth = static_cast<float>(screen.frameWidth) * 1440.0f / 1080.0f;
            EXPECT_GE(panel.getMinX(), 0.0f);
            EXPECT_LE(panel.getMaxX(), screenWidth + 0.5f) << "the panel is on the screen";
            // Every text inside the panel; the header's parts and the columns apart.
            std::vector<eng::Rect> header;
            for (int tag :
                 {DailyGiftWindow::kTagAmount, DailyGiftWindow::kTagMessage, DailyGiftWindow::kTagDay}) {
                eng::Node* label = window->getChildByTag(tag);
                ASSERT_NE(label, nullptr);
                header.push_back(worldBox(label));
            }
            EXPECT_FALSE(overlap(header[0], header[1])) << "amount and message";
            EXPECT_FALSE(overlap(header[1], header[2])) << "message and day";
            std::vector<eng::Rect> columns;
            for (int i = 1; i <= DailyGiftWindow::kDays; ++i) {
                eng::Node* label = window->getChildByTag(DailyGiftWindow::kTagColumnLabel + i);
                ASSERT_NE(label, nullptr);
                const eng::Rect box = worldBox(label);
                EXPECT_TRUE(panel.containsPoint(box.origin) &&
                            panel.containsPoint(eng::Vec2(box.getMaxX(), box.getMaxY())))
                    << "column " << i << " inside the panel";
                if (!columns.empty()) {
                    EXPECT_FALSE(overlap(columns.back(), box)) << "columns " << i - 1 << ", " << i;
                }
                for (const eng::Rect& part : header)
                    EXPECT_FALSE(overlap(part, box)) << "header over column " << i;
                columns.push_back(box);
                // The chip on the tile, drawn between the day and the gift.
                eng::Node* tile = window->getChildByTag(DailyGiftWindow::kTagColumnPicture + i);
                ASSERT_NE(tile, nullptr);
                const eng::Rect tileBox = worldBox(tile);
                EXPECT_TRUE(inside(box, tileBox))
                    << "the day and the gift of column " << i << " inside its tile";
                EXPECT_TRUE(
                    anyBright(*canvas, eng::Rect(tileBox.getMidX() - 20, tileBox.getMidY() - 20, 40, 40), 90))
                    << "the chip of column " << i;
                // The day's line above the tile and the gift's below it, in bright letters.
                EXPECT_TRUE(
                    anyBright(*canvas, eng::Rect(box.getMinX(), box.getMaxY() - 40, box.size.width, 40), 180))
                    << "the day label of column " << i;
                EXPECT_TRUE(
                    anyBright(*canvas, eng::Rect(box.getMinX(), box.getMinY(), box.size.width, 40), 180))
                    << "the gift of column " << i;
            }
            // The header between the title and the upper line, and the accept button at the foot.
            EXPECT_TRUE(anyBright(*canvas, header[0], 180)) << "the amount";
            EXPECT_TRUE(anyBright(*canvas, header[2], 180)) << "the day";
            testsupport::ScreenDriver driver;
            eng::Node* accept = driver.find(DailyGiftWindow::kNameAccept);
            ASSERT_NE(accept, nullptr);
            const eng::Rect button = worldBox(accept);
            EXPECT_TRUE(panel.containsPoint(button.origin));
            EXPECT_TRUE(anyBright(*canvas, button, 150)) << "the accept button";
            for (const eng::Rect& column : columns) EXPECT_FALSE(overlap(column, button));
        }
    }
}
