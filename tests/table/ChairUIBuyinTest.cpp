// Sitting down from the seats panel: a room with one buy-in that the wallet covers takes the
// whole wallet at once; every other room opens the buy-in dialog, which then blocks the buttons.
#include <new>

#include "BaseScene.h"
#include "BuyinDlg.h"
#include "ChairFixture.h"
#include "CommandIds.h"
#include "GlobalVar.h"
#include "Room.pb.h"
#include "VantoScene.h"
#include "support/ScreenDriver.h"

namespace {

// The layer a table scene would be: dialogs are shown on the current scene.
class TableLayer : public BaseScene {
  public:
    static TableLayer* create() {
        TableLayer* layer = new (std::nothrow) TableLayer();
        if (layer && layer->init()) {
            layer->autorelease();
            return layer;
        }
        delete layer;
        return nullptr;
    }
};

class ChairUIBuyinTest : public ChairFixture {
  protected:
    void makeCurrent() {
        TableLayer* layer = TableLayer::create();
        scene->addChild(layer);
        GlobalVar::curScene = layer;
    }
    // A watcher at a four-seat table with one player at chair 2.
    void watch(int64_t minBuyIn, int64_t maxBuyIn, int64_t wallet) {
        open("tldlChair", 4, 4);
        makeCurrent();
        room->minBuyIn = minBuyIn;
        room->maxBuyIn = maxBuyIn;
        me->money = wallet;
        panel->cChair(2);
        seat(2, 20, "bot", 300000);
        sounds();
    }
    bool dialogShown() const { return panel->buyinDlg && panel->buyinDlg->getParent(); }
};

TEST_F(ChairUIBuyinTest, AFixedBuyInThatTheWalletCoversTakesTheWholeWallet) {
    watch(500000, 500000, 2000000);
    keepRequests();
    testsupport::ScreenDriver driver;
    ASSERT_TRUE(driver.tap("icoSit1"));
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(sounds(), std::vector<std::string>{"click.mp3"});
    const std::vector<CommandRequestBuyIn> sent = keptAs<CommandRequestBuyIn>(CommandRequestBuyIn_fields);
    ASSERT_EQ(1u, sent.size()) << "one buy-in request";
    EXPECT_EQ(kCmdRequestBuyIn, sent[0].cmdId);
    EXPECT_EQ(panel->sChair(1), sent[0].chair) << "the chair of the seat tapped";
    EXPECT_EQ(2000000, sent[0].amount) << "the whole wallet";
}

TEST_F(ChairUIBuyinTest, OtherwiseTheDialogOpensForTheChairTapped) {
    struct Case {
        int64_t lo, hi, wallet;
    };
    for (const Case& c :
         {Case{500000, 500000, 400000}, Case{100000, 1000000, 5000000}, Case{100000, 1000000, 50000}}) {
        SCOPED_TRACE(c.wallet);
        watch(c.lo, c.hi, c.wallet);
        const int before = net()->getPendingCount();
        testsupport::ScreenDriver driver;
        ASSERT_TRUE(driver.tap("icoSit3"));
        EXPECT_TRUE(dialogShown());
        EXPECT_EQ(net()->getPendingCount(), before) << "the dialog sends nothing yet";
        EXPECT_EQ(panel->buyinDlg->getBuyInChair(), panel->sChair(3));
        EXPECT_EQ(panel->buyinDlg->getWalletMoney(), c.wallet);
        sounds();
        // While it is shown the seat buttons do nothing, not even click.
        panel->onTouchSit(widget("icoSit1"), eng::ui::Widget::TouchEventType::ENDED);
        EXPECT_TRUE(sounds().empty());
        panel->closeBuyinDlg();
        EXPECT_FALSE(dialogShown());
    }
}

TEST_F(ChairUIBuyinTest, TheSeatJustLeftIsOffered) {
    open("tldlChair", 4, 2);
    makeCurrent();
    panel->updateAllPlayerPos(2);
    me->money = 800000;
    panel->showBuyinDlg();
    ASSERT_TRUE(dialogShown());
    EXPECT_EQ(panel->buyinDlg->getBuyInChair(), 2);
    EXPECT_EQ(panel->buyinDlg->getWalletMoney(), 800000);
}

}  // namespace

// A table scene destroyed while its buy-in dialog is shown: the dialog leaves with the table, before
// the scene's children are released (the panel taking it off later read freed memory).
TEST_F(ChairUIBuyinTest, ATableGoneWithItsBuyInDialogOpenTakesTheDialogAlong) {
    open("tldlChair", 4, 4);
    VantoScene* table = VantoScene::create();
    ASSERT_NE(table, nullptr);
    panel->retain();
    panel->removeFromParent();
    table->addChild(panel);
    panel->release();
    table->seatsPanel = panel;
    scene->addChild(table);
    GlobalVar::curScene = table;
    me->money = 2000000;
    panel->showBuyinDlg();
    BuyinDlg* dialog = panel->buyinDlg;
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->getParent(), table) << "the dialog is shown on the table";
    dialog->retain();
    panel = nullptr;
    eng::Director::getInstance()->replaceScene(eng::Scene::create());
    frames(3);
    EXPECT_EQ(dialog->getParent(), nullptr);
    dialog->release();
}
