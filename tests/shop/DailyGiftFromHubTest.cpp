// The daily gift claimed the way a player claims it: the free-chip hub's daily item tapped,
// the gift paid by the local server and the window of the day opened over the hub.
#include <string>

#include "DailyGiftWindow.h"
#include "RewardsFixture.h"
#include "TopupWindow.h"
#include "nodes/Label.h"
#include "ui/VScrollList.h"

namespace {

class DailyGiftFromHubTest : public RewardsFixture {
  protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        openLobby();
        FakeServer::getInstance()->setDayOfYearSource([this] { return today; });
    }
    void TearDown() override {
        DlgMgr::getInstance()->isTopupWindow = nullptr;
        RewardsFixture::TearDown();
    }
    TopupWindow* openFreeChipHub() {
        TopupWindow* hub = TopupWindow::create();
        if (!hub) return nullptr;
        hub->switchMode(true);
        dialogs()->showDlg(hub, kZOrderDialog, true, false);
        frames(15);  // slid in
        return hub;
    }
    static eng::Node* dailyItem(TopupWindow* hub) {
        return hub->getItemList()->getContainer()->getChildByTag(TopupWindow::kTagDailyGift);
    }
    int today = 40;
};

}  // namespace

TEST_F(DailyGiftFromHubTest, TheDailyItemPaysAndOpensTheWindowOfTheDay) {
    for (int day = 1; day <= 2; ++day) {
        SCOPED_TRACE(day);
        today = 40 + day;
        TopupWindow* hub = openFreeChipHub();
        ASSERT_NE(hub, nullptr);
        eng::Node* item = dailyItem(hub);
        ASSERT_NE(item, nullptr);
        const int64_t before = money();
        tapAt(centreOf(item));
        auto* window = dynamic_cast<DailyGiftWindow*>(dialogs()->getCurrentDlg());
        ASSERT_NE(window, nullptr) << "the window of the day over the hub";
        const int64_t paid = money() - before;
        EXPECT_EQ(paid, static_cast<int64_t>(day) * day * 10000);
        auto* amount = dynamic_cast<eng::Label*>(window->getChildByTag(DailyGiftWindow::kTagAmount));
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(amount->getString(), util_moneyShorten(paid));
        auto* dayLabel = dynamic_cast<eng::Label*>(window->getChildByTag(DailyGiftWindow::kTagDay));
        ASSERT_NE(dayLabel, nullptr);
        EXPECT_EQ(dayLabel->getString(), std::to_string(day));
        closeDialogs();
    }
    // A second claim the same day: the rebuilt hub's item opens nothing and pays nothing.
    TopupWindow* hub = openFreeChipHub();
    ASSERT_NE(hub, nullptr);
    const int64_t before = money();
    TopupWindow::doTaskByTag(TopupWindow::kTagDailyGift);
    frames(1);
    EXPECT_EQ(dialogs()->getCurrentDlg(), hub);
    EXPECT_EQ(money(), before);
}
