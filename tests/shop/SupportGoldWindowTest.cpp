// The bankruptcy-support window: opened on the lobby by the support notice's handler and at a
// table's hand-over through the shop's factory; the amount shown twice in the short form; only
// its accept button closes it.
#include <string>

#include "RewardsFixture.h"
#include "SupportGoldWindow.h"
#include "nodes/Label.h"

namespace {

class SupportGoldWindowTest : public RewardsFixture {
  protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        openLobby();
    }
    static std::string labelText(eng::Node* window, int tag) {
        auto* label = dynamic_cast<eng::Label*>(window->getChildByTag(tag));
        return label ? label->getString() : std::string("<no label>");
    }
};

}  // namespace

// The notice on the lobby credits the wallet and shows the window with the amount in the
// message and under the coin, both shortened.
TEST_F(SupportGoldWindowTest, TheNoticeOnTheLobbyShowsTheAmountTwice) {
    const struct { int amount; } cases[] = {{50000}, {1500}, {2000000000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        const int64_t before = money();
        handle()->handleBrokeSupport(c.amount);
        frames(1);
        EXPECT_EQ(money(), before + c.amount);
        auto* window = dynamic_cast<SupportGoldWindow*>(dialogs()->getCurrentDlg());
        ASSERT_NE(window, nullptr);
        const std::string shortForm = util_moneyShorten(c.amount);
        EXPECT_EQ(labelText(window, SupportGoldWindow::kTagAmount), shortForm);
        const std::string message = labelText(window, SupportGoldWindow::kTagMessage);
        EXPECT_NE(message.find(shortForm), std::string::npos) << message;
        EXPECT_EQ(message.find("@money"), std::string::npos) << message;
        EXPECT_EQ(labelText(window, SupportGoldWindow::kTagTitle), util_getText("supportBankrupt"));
        EXPECT_FLOAT_EQ(window->getScale(), Constants::CONST_SCALE_DLG);
        closeDialogs();
    }
}

// Touches beside the window or on it, away from the button, change nothing; the accept button
// closes it and takes it off the dialog stack.
TEST_F(SupportGoldWindowTest, OnlyTheAcceptButtonClosesIt) {
    handle()->handleBrokeSupport(30000);
    frames(1);
    auto* window = dynamic_cast<SupportGoldWindow*>(dialogs()->getCurrentDlg());
    ASSERT_NE(window, nullptr);
    const int64_t wallet = money();
    for (const eng::Vec2& at : {eng::Vec2(20, 20), eng::Vec2(2540, 1420), centreOf(window)}) {
        SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
        tapAt(at);
        EXPECT_EQ(dialogs()->getCurrentDlg(), window);
    }
    EXPECT_EQ(money(), wallet);
    testsupport::ScreenDriver driver;
    ASSERT_TRUE(driver.tap(SupportGoldWindow::kNameAccept));
    frames(1);
    EXPECT_EQ(dialogs()->getCurrentDlg(), nullptr);
    EXPECT_EQ(driver.find(SupportGoldWindow::kNameAccept), nullptr);
    EXPECT_EQ(money(), wallet) << "the window grants nothing itself";
}

// The tables' hand-over reaches the window through the shop's factory.
TEST_F(SupportGoldWindowTest, TheTablesFactoryBuildsTheWindow) {
    ASSERT_TRUE(static_cast<bool>(ShopHooks::get().createSupportGoldWindow));
    Dlg* dlg = ShopHooks::get().createSupportGoldWindow(12000);
    auto* window = dynamic_cast<SupportGoldWindow*>(dlg);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(labelText(window, SupportGoldWindow::kTagAmount), util_moneyShorten(12000));
}
