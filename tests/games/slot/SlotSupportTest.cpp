// The slot table's ways out of a short purse: a touch on a handle that cannot pay opens the
// top-up window once, 0.7 s later, however often it is touched; a bankruptcy-support amount
// pending at the end of a spin opens the support window and is then cleared; a result the scene
// is handed with a symbol it cannot draw is refused before anything moves.
#include <gtest/gtest.h>

#include "Dlg.h"
#include "DlgMgr.h"
#include "ShopHooks.h"
#include "SlotTable.h"
#include "base/Log.h"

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
