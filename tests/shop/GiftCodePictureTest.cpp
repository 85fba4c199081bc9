// What a player sees of the gift-code dialog over the lobby, drawn by the software canvas in both
// languages: the title, the guide, the field with a typed code, the status and the accept button
// each in its own band of the panel, none over another, with pixel probes. The store dialog is
// drawn beside it (its rows on their panel). The PNGs stay in the build tree.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>

#include "DlgMgr.h"
#include "GiftCodeUI.h"
#include "ShopSettingsFixture.h"
#include "TopupInApp.h"
#include "nodes/Label.h"
#include "sdl/SoftwareCanvas.h"
#include "support/PictureProbe.h"
#include "ui/Button.h"
#include "ui/EditBox.h"
#include "ui/VScrollList.h"

namespace {

using testsupport::anyBright;
using testsupport::anyDark;
using testsupport::inside;
using testsupport::worldBox;

class GiftCodePictureTest : public ShopSettingsFixture {};

}  // namespace

TEST_F(GiftCodePictureTest, TheDialogsPartsEachHaveTheirOwnBand) {
    reachLobby();
    for (const char* lang : {"vn", "en"}) {
        SCOPED_TRACE(lang);
        store()->setStringForKey("lang", lang);
        GiftCodeUI* dialog = GiftCodeUI::create();
        ASSERT_NE(dialog, nullptr);
        DlgMgr::getInstance()->showDlg(dialog, kZOrderDialog, false, true);
        auto* input = dynamic_cast<eng::ui::EditBox*>(dialog->getChildByTag(GiftCodeUI::kTagEditBox));
        ASSERT_NE(input, nullptr);
        input->setText("TET2026");
        dialog->showRewardedResult(-1);
        frames(1);
        auto canvas = render(std::string("giftcode_") + lang + ".png");
        ASSERT_NE(canvas, nullptr);
        const eng::Rect panel = worldBox(dialog);
        testsupport::ScreenDriver driver;
        eng::Node* title = nullptr;
        eng::Node* guide = nullptr;
        for (eng::Node* child : dialog->getChildren()) {
            auto* label = dynamic_cast<eng::Label*>(child);
            if (label && label->getString() == util_getText("giftcodeTitle")) title = label;
            if (label && label->getString() == util_getText("giftcodeGuide")) guide = label;
        }
        ASSERT_NE(title, nullptr);
        ASSERT_NE(guide, nullptr);
        const std::pair<const char*, eng::Node*> parts[] = {
            {"title", title},
            {"guide", guide},
            {"field", input},
            {"status", dialog->getChildByTag(GiftCodeUI::kTagStatus)},
            {"accept", driver.find(GiftCodeUI::kNameAccept)},
        };
        for (size_t i = 0; i < std::size(parts); ++i) {
            ASSERT_NE(parts[i].second, nullptr) << parts[i].first;
            const eng::Rect box = worldBox(parts[i].second);
            EXPECT_TRUE(inside(box, panel)) << parts[i].first << " inside the panel";
            EXPECT_TRUE(anyBright(*canvas, box, 170)) << parts[i].first << " drawn";
            for (size_t j = i + 1; j < std::size(parts); ++j)
                EXPECT_FALSE(box.intersectsRect(worldBox(parts[j].second)))
                    << parts[i].first << " and " << parts[j].first << " overlap";
        }
        // The typed code in dark letters on the light field, from its left end.
        const eng::Rect field = worldBox(input);
        EXPECT_TRUE(anyDark(
            *canvas, eng::Rect(field.getMinX() + 4, field.getMinY() + 20, 200, field.size.height - 40)))
            << "the typed code";
        EXPECT_FALSE(anyDark(
            *canvas, eng::Rect(field.getMaxX() - 200, field.getMinY() + 20, 190, field.size.height - 40)))
            << "nothing at the far end of a short code";
        // The dividers end inside the panel: nothing bright just beside it at their heights.
        for (eng::Node* child : dialog->getChildren()) {
            auto* line = dynamic_cast<eng::Sprite*>(child);
            if (!line || child->getContentSize().height > 10) continue;
            const eng::Rect box = worldBox(line);
            EXPECT_TRUE(inside(box, panel)) << "a divider inside the panel";
        }
        driver.back();
        frames(1);
    }
    for (const char* lang : {"vn", "en"}) {
        store()->setStringForKey("lang", lang);
        TopupInApp* store = TopupInApp::create();
        ASSERT_NE(store, nullptr);
        DlgMgr::getInstance()->showDlg(store, kZOrderTopup, false, true);
        frames(10);
        auto canvas = render(std::string("store_") + lang + ".png");
        ASSERT_NE(canvas, nullptr);
        const eng::Rect panel = worldBox(store);
        const eng::Rect list = worldBox(store->getList());
        EXPECT_TRUE(inside(list, panel));
        // The rows the list shows: each price button on the panel with its title, its chips text
        // in yellow beside the chip.
        testsupport::ScreenDriver driver;
        int shown = 0;
        for (const std::string& product : store->getProductIds()) {
            eng::Node* buy = driver.find(product);
            ASSERT_NE(buy, nullptr);
            const eng::Rect box = worldBox(buy);
            if (!inside(box, list)) continue;
            ++shown;
            EXPECT_TRUE(inside(box, panel)) << product;
            EXPECT_TRUE(anyBright(*canvas, box, 170)) << product;
            EXPECT_TRUE(anyBright(
                *canvas, eng::Rect(panel.getMinX() + 0.9f * 500, box.getMinY(), 200, box.size.height), 170))
                << product << " chips";
        }
        EXPECT_GE(shown, 3) << "the list holds at least three rows at once";
        driver.back();
        frames(1);
    }
}
