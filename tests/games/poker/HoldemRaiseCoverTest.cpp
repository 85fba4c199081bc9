// The open raise panel covers the seats beneath it: their invite icons are not seen through it
// and a tap on the panel over one sends no invitation.
#include <gtest/gtest.h>

#include <string>

#include "CommandIds.h"
#include "HoldemTableFixture.h"
#include "ScreenDriver.h"
#include "resources/UserDefault.h"
#include "sdl/SoftwareCanvas.h"
#include "support/PictureProbe.h"
#include "ui/Helper.h"

namespace {

using testsupport::worldBox;

// The table quick play finds, its free seats showing their invite icons to the seated player.
class HoldemRaiseCoverTest : public HoldemTableFixture {
  protected:
    void SetUp() override {
        HoldemTableFixture::SetUp();
        eng::UserDefault::getInstance()->setStringForKey("lang", "en");
        openTable();
    }
    // The raise panel opened on the player's turn.
    bool openRaisePanel() {
        if (!runUntil(
                [&] { return !table->of("turn").empty() && table->of("turn").back().chair == myChair(); },
                300))
            return false;
        frames(4);
        table->actionBar->changeState(kBarStateTurn);
        table->actionBar->setDisableState(kBarDisableNothingToCall);
        if (!testsupport::ScreenDriver().tap("bt5")) return false;
        frames(12);  // the panel in, the quick bets' amounts set
        return table->actionBar->isRaisePanelOpen();
    }
    // A shown invite icon of a free seat that the open panel covers; null when there is none.
    eng::Node* coveredInvite() const {
        eng::Node* backing =
            eng::ui::Helper::seekNodeByName(table->actionBar->getRaisePanel(), PokerBar::kNameRaiseBacking);
        if (!backing) return nullptr;
        const eng::Rect cover = worldBox(backing);
        for (int s = 0; s < 7; ++s) {
            eng::Node* icon = eng::ui::Helper::seekWidgetByName(table->getPanel()->getRootWidget(),
                                                                "icoInvite" + std::to_string(s));
            if (icon && icon->isVisible() && testsupport::inside(worldBox(icon), cover)) return icon;
        }
        return nullptr;
    }
};

}  // namespace

TEST_F(HoldemRaiseCoverTest, AnInviteIconUnderTheOpenPanelIsNeitherSeenNorTouched) {
    ASSERT_NE(nullptr, table);
    ASSERT_TRUE(openRaisePanel());
    eng::Node* invite = coveredInvite();
    ASSERT_NE(nullptr, invite) << "a free seat's invite lies under the panel";
    const eng::Rect box = worldBox(invite);
    const eng::Vec2 centre(box.getMidX(), box.getMidY());

    // The icon's blue disc is drawn under the panel's backing: the spot reads the backing's dark
    // navy (the panel's picture over it is that navy too), with nothing of the blue mixed in.
    testsupport::ScreenCheckOptions check;
    check.exempt = {"raiseBackdrop"};
    for (int s = 0; s < 7; ++s) check.exempt.push_back("icoInvite" + std::to_string(s));
    auto canvas = testsupport::renderPicture(
        1280, 720, std::string(VANTO_TEST_OUTPUT) + "/holdem_raise_cover.png", check);
    ASSERT_NE(canvas, nullptr);
    const eng::Color4B spot = canvas->getPixelAt(centre);
    EXPECT_NEAR(spot.r, 12, 6) << "the invite shows through the panel";
    EXPECT_NEAR(spot.g, 18, 6) << "the invite shows through the panel";
    EXPECT_NEAR(spot.b, 32, 6) << "the invite's blue shows through the panel";

    // A tap there lands on the panel: no invitation goes out and the panel stays open.
    testsupport::ScreenDriver().tapAt(centre);
    frames(4);
    EXPECT_TRUE(table->actionBar->isRaisePanelOpen());
    EXPECT_TRUE(table->getPanel()->invitesAllowed) << "the covered invite took the tap";
}
