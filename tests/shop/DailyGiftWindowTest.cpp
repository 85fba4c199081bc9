// The daily gift as the player meets it: the server's streak over the days, the window the claim
// opens, its header and its five columns agreeing with the chips paid, and its touches.
#include <string>

#include "DailyGiftWindow.h"
#include "LobbyBottomUI.h"
#include "RewardsFixture.h"
#include "nodes/Label.h"

namespace {

class DailyGiftWindowTest : public RewardsFixture {
  protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        openLobby();
        FakeServer::getInstance()->setDayOfYearSource([this] { return today; });
    }
    // What the hub's daily item does: claim, and show the window when a gift was granted.
    DailyGiftWindow* claimOn(int day) {
        today = day;
        FakeServer::getInstance()->checkDailyGift();
        if (!GlobalVar::hasDailyGift) return nullptr;
        GlobalVar::hasDailyGift = false;
        DailyGiftWindow* window = DailyGiftWindow::create(GlobalVar::dailyGiftDay);
        if (window) dialogs()->showDlg(window, kZOrderDialog, false, true);
        frames(1);
        return window;
    }
    static std::string labelText(eng::Node* window, int tag) {
        auto* label = dynamic_cast<eng::Label*>(window->getChildByTag(tag));
        return label ? label->getString() : std::string("<no label>");
    }
    static bool highlighted(eng::Node* window, int tag) {
        eng::Node* node = window->getChildByTag(tag);
        return node && node->getColor() == DailyGiftWindow::kHighlight;
    }
    // The last line of a column: the gift of that day.
    static std::string columnAmount(eng::Node* window, int i) {
        const std::string text = labelText(window, DailyGiftWindow::kTagColumnLabel + i);
        return text.substr(text.rfind('\n') + 1);
    }
    int today = 200;
};

}  // namespace

// Days 1 to 5 on consecutive days, day 1 again after day 5, after a missed day and on the first
// day of a year, nothing on a second claim the same day. Each window's header amount, the amount in its one
// coloured column and the chips the server paid are the same number.
TEST_F(DailyGiftWindowTest, TheStreakClimbsAndEachWindowShowsWhatWasPaid) {
    const struct {
        int dayOfYear;
        int streakDay;  // 0: already claimed, nothing opens
    } claims[] = {
        {200, 1},
        {200, 0},
        {201, 2},
        {202, 3},
        {203, 4},
        {204, 5},
        {205, 1},
        {206, 2},
        {208, 1},
        {208, 0},
        // 30 and 31 December, then 1 and 2 January: the new year starts the streak again.
        {363, 1},
        {364, 2},
        {0, 1},
        {1, 2},
    };
    for (const auto& c : claims) {
        SCOPED_TRACE("day of the year " + std::to_string(c.dayOfYear));
        const int64_t before = money();
        DailyGiftWindow* window = claimOn(c.dayOfYear);
        if (c.streakDay == 0) {
            EXPECT_EQ(window, nullptr);
            EXPECT_EQ(dialogs()->getCurrentDlg(), nullptr) << "nothing opens";
            EXPECT_EQ(money(), before);
            EXPECT_EQ(FakeServer::getInstance()->getDailyGiftReward(), 0) << "the hub shows the item spent";
            continue;
        }
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(dialogs()->getCurrentDlg(), window);
        const int64_t paid = money() - before;
        EXPECT_EQ(paid, static_cast<int64_t>(c.streakDay) * c.streakDay * 10000);
        EXPECT_EQ(labelText(window, DailyGiftWindow::kTagAmount), util_moneyShorten(paid));
        EXPECT_EQ(labelText(window, DailyGiftWindow::kTagDay), std::to_string(c.streakDay));
        for (int i = 1; i <= DailyGiftWindow::kDays; ++i) {
            SCOPED_TRACE("column " + std::to_string(i));
            EXPECT_EQ(highlighted(window, DailyGiftWindow::kTagColumnLabel + i), i == c.streakDay);
            EXPECT_EQ(
                labelText(window, DailyGiftWindow::kTagColumnLabel + i).rfind("NGÀY " + std::to_string(i), 0),
                0u);
            EXPECT_EQ(columnAmount(window, i), util_moneyShorten(static_cast<int64_t>(i) * i * 10000));
        }
        EXPECT_EQ(columnAmount(window, c.streakDay), labelText(window, DailyGiftWindow::kTagAmount));
        EXPECT_TRUE(highlighted(window, DailyGiftWindow::kTagAmount));
        closeDialogs();
    }
}

// A gift granted while another scene was up is shown once when the lobby comes on screen.
TEST_F(DailyGiftWindowTest, TheLobbyShowsAWaitingGiftOnce) {
    today = 50;
    ASSERT_EQ(FakeServer::getInstance()->checkDailyGift(), 10000);
    ASSERT_TRUE(GlobalVar::hasDailyGift);
    eng::Director::getInstance()->replaceScene(LobbyScene::scene());
    frames(3);
    auto* window = dynamic_cast<DailyGiftWindow*>(dialogs()->getCurrentDlg());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(labelText(window, DailyGiftWindow::kTagDay), "1");
    EXPECT_FALSE(GlobalVar::hasDailyGift);
    closeDialogs();
    eng::Director::getInstance()->replaceScene(LobbyScene::scene());
    frames(3);
    EXPECT_EQ(dialogs()->getCurrentDlg(), nullptr);
}

// Touches beside the window, and on the lobby's buttons beneath it, are swallowed: the window
// stays and the lobby does not react. The accept button closes it.
TEST_F(DailyGiftWindowTest, OnlyTheAcceptButtonClosesTheWindow) {
    DailyGiftWindow* window = claimOn(10);
    ASSERT_NE(window, nullptr);
    testsupport::ScreenDriver driver;
    eng::Node* settings = driver.find(LobbyBottomUI::kNameSetting);
    for (const eng::Vec2& at : {eng::Vec2(20, 20), eng::Vec2(1280, 1400), centreOf(window)}) {
        SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
        tapAt(at);
        EXPECT_EQ(dialogs()->getCurrentDlg(), window);
        EXPECT_NE(window->getParent(), nullptr);
    }
    ASSERT_NE(settings, nullptr);
    tapAt(centreOf(settings));
    EXPECT_EQ(dialogs()->getDlgsList().size(), 1u) << "the settings beneath did not open";
    ASSERT_TRUE(driver.tap(DailyGiftWindow::kNameAccept));
    frames(1);
    EXPECT_EQ(dialogs()->getCurrentDlg(), nullptr);
    EXPECT_EQ(driver.find(DailyGiftWindow::kNameAccept), nullptr) << "gone from the scene";
}

// A day outside 1 to 5 still builds a window, with no column picked out.
TEST_F(DailyGiftWindowTest, ADayOutsideTheTableColoursNoColumn) {
    GlobalVar::goldPerDay = 10000;
    for (int day : {0, 6, -1}) {
        SCOPED_TRACE(day);
        DailyGiftWindow* window = DailyGiftWindow::create(day);
        ASSERT_NE(window, nullptr);
        for (int i = 1; i <= DailyGiftWindow::kDays; ++i)
            EXPECT_FALSE(highlighted(window, DailyGiftWindow::kTagColumnLabel + i));
    }
}
