// The slot table's ways out of a short purse: a touch on a handle that cannot pay opens the
// top-up window once, 0.7 s later, however often it is touched; a bankruptcy-support amount
// pending at the end of a spin opens the support window and is then cleared; a result the scene
// is handed with a symbol it cannot draw is refused before anything moves.
#include <gtest/gtest.h>

#include "Dlg.h"
#include "DlgMgr.h"
#include "ShopHooks.h"
#include "SlotTable.h"
#include "UtilText.h"
#include "base/Log.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"

namespace {

class SlotSupportTest : public SlotTableFixture {
  protected:
    void TearDown() override {
        ShopHooks::clear();
        SlotTableFixture::TearDown();
    }
};

TEST_F(SlotSupportTest, AHandleThatCannotPayOpensTheTopUpOnceAfterAMoment) {
    enterSlotTable();
    int opened = 0;
    ShopHooks::get().showTopup = [&opened] { ++opened; };
    GlobalVar::myInfo->tableMoney = bet() / 2;
    table()->onChangeLineOptions(0);
    ASSERT_FALSE(table()->readyToSpin);
    for (int i = 0; i < 3; ++i) {
        tapWidget("img_handler_tip");
        frames(3);
    }
    EXPECT_EQ(0, table()->spinsSent) << "the handle does not take the touch";
    EXPECT_EQ(0, opened);
    frames(20);
    EXPECT_EQ(1, opened) << "one top-up window for touches within 0.7 s";
    tapWidget("img_handler_tip");
    frames(30);
    EXPECT_EQ(2, opened);
}

TEST_F(SlotSupportTest, ASupportAmountPendingAtTheEndOfASpinOpensItsWindow) {
    enterSlotTable();
    int shownFor = 0;
    ShopHooks::get().createSupportGoldWindow = [&shownFor](int amount) {
        shownFor = amount;
        Dlg* window = Dlg::create();
        window->setName("supportWindow");
        return window;
    };
    tapWidget("img_handler_tip");
    table()->pendingSupport = 5000;
    ASSERT_TRUE(untilSpinOver());
    EXPECT_EQ(5000, shownFor);
    EXPECT_EQ(-1, table()->pendingSupport);
    bool shown = false;
    for (Dlg* d : DlgMgr::getInstance()->getDlgsList()) shown = shown || d->getName() == "supportWindow";
    EXPECT_TRUE(shown);
    // No amount pending: no window.
    shownFor = 0;
    tapWidget("img_handler_tip");
    ASSERT_TRUE(untilSpinOver());
    EXPECT_EQ(0, shownFor);
}

TEST_F(SlotSupportTest, TheSceneRefusesASymbolItCannotDraw) {
    enterSlotTable();
    int symbols[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    bool won[5] = {};
    int64_t money[5] = {};
    for (int bad : {-1, 15}) {
        symbols[7] = bad;
        eng::LogCapture::clear();
        table()->onGameResult(symbols, won, money, 0, false);
        EXPECT_EQ(0, table()->resultsShown) << bad;
        EXPECT_FALSE(table()->presenting);
        EXPECT_TRUE(eng::LogCapture::contains("slot table: a result with symbol")) << bad;
    }
}

}  // namespace

namespace {

// A result handed to the scene after the reels were set spinning without a request: the table
// lands it and shows its lines as it would the server's.
class SlotLineShowTest : public SlotTableFixture {
  protected:
    void land(const int (&window)[9], bool (&won)[5], int64_t (&money)[5]) {
        table()->spin();
        frames(45);  // up to full speed
        table()->onGameResult(const_cast<int*>(window), won, money, 0, false);
        ASSERT_TRUE(untilReelsStopped());
    }
    static size_t actionsOn(int reel, int index) {
        return table()->getReel(reel)[index]->getNumberOfRunningActions();
    }
    static eng::Label* moneyText() {
        for (eng::Node* n : table()->getChildren())
            if (auto* l = dynamic_cast<eng::Label*>(n); l && l->getString().rfind("+ $", 0) == 0) return l;
        return nullptr;
    }
};

TEST_F(SlotLineShowTest, ALineWonByItsZeroBlinksOnlyTheZeroAndCarriesItsMoneyThere) {
    enterSlotTable();
    // The middle row (line 1) reads 0, 5, 7: won by the lone 0.
    const int window[9] = {1, 0, 2, 3, 5, 4, 6, 7, 8};
    bool won[5] = {true, false, false, false, false};
    const int64_t before = GlobalVar::myInfo->tableMoney;
    int64_t money[5] = {before + 100, before + 100, before + 100, before + 100, before + 100};
    land(window, won, money);
    EXPECT_GT(actionsOn(0, 2), 0u) << "the 0 blinks";
    EXPECT_EQ(0u, actionsOn(1, 2)) << "the 5 does not";
    EXPECT_EQ(0u, actionsOn(2, 2)) << "the 7 does not";
    eng::Label* text = moneyText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ("+ $" + util_moneyShorten(100), text->getString());
    const float zeroX = table()->getReel(0)[2]->convertToWorldSpace(eng::Vec2::ZERO).x;
    EXPECT_NEAR(zeroX, text->getPositionX(), 1.0f) << "over the 0, on the left reel";
}

TEST_F(SlotLineShowTest, ALineOfThreeBlinksAllThreeWithItsMoneyOnTheMiddleReel) {
    enterSlotTable();
    // The top row (line 2) reads 4, 4, 4.
    const int window[9] = {4, 1, 2, 4, 5, 3, 4, 7, 8};
    bool won[5] = {false, true, false, false, false};
    const int64_t before = GlobalVar::myInfo->tableMoney;
    int64_t money[5] = {before, before + 1300, before + 1300, before + 1300, before + 1300};
    land(window, won, money);
    for (int reel = 0; reel < 3; ++reel) EXPECT_GT(actionsOn(reel, 1), 0u) << reel;
    eng::Label* text = moneyText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ("+ $" + util_moneyShorten(1300), text->getString());
    const float middleX = table()->getReel(1)[1]->convertToWorldSpace(eng::Vec2::ZERO).x;
    EXPECT_NEAR(middleX, text->getPositionX(), 1.0f);
    ASSERT_TRUE(untilSpinOver());
}

}  // namespace
