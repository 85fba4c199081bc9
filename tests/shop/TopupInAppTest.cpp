// The store purchase dialog over the lobby: the seven packages cheapest first with their
// pictures, prices and chips, the chip picture's fallback, and a tap that starts the platform
// purchase with an empty payload and closes the dialog whatever the purchase did.
#include <algorithm>
#include <string>
#include <vector>

#include "CUserInfo.h"
#include "DlgMgr.h"
#include "MsgBox.h"
#include "ShopSettingsFixture.h"
#include "TopupInApp.h"
#include "base/Log.h"
#include "nodes/Sprite.h"
#include "resources/SpriteFrameCache.h"
#include "ui/Button.h"
#include "ui/VScrollList.h"

namespace {

class TopupInAppTest : public ShopSettingsFixture {
  protected:
    TopupInApp* openStore() {
        TopupInApp* dialog = TopupInApp::create();
        if (dialog) DlgMgr::getInstance()->showDlg(dialog, kZOrderTopup, false, true);
        return dialog;
    }
    // The rows of the list, top first.
    static std::vector<eng::Node*> rows(TopupInApp* dialog) {
        std::vector<eng::Node*> items;
        for (eng::Node* item : dialog->getList()->getContainer()->getChildren()) items.push_back(item);
        std::sort(items.begin(), items.end(),
                  [](eng::Node* a, eng::Node* b) { return a->getPositionY() > b->getPositionY(); });
        return items;
    }
    static eng::ui::Button* buttonOf(eng::Node* row) {
        for (eng::Node* child : row->getChildren())
            if (auto* button = dynamic_cast<eng::ui::Button*>(child)) return button;
        return nullptr;
    }
    static eng::Sprite* chipOf(eng::Node* row) {
        for (eng::Node* child : row->getChildren())
            if (child->getLocalZOrder() == 2) return dynamic_cast<eng::Sprite*>(child);
        return nullptr;
    }
    static std::string chipsTextOf(eng::Node* row) {
        for (eng::Node* child : row->getChildren())
            if (auto* label = dynamic_cast<eng::Label*>(child)) return label->getString();
        return "<no label>";
    }
    static std::vector<platform::JavaBridge::Call> purchases() {
        return platform::JavaBridge::getInstance()->callsOf("purchase");
    }
};

}  // namespace

// Seven rows, cheapest at the top: each row's button named after its product, tagged 100 + i and
// titled with its price; the chip picture of its index; the chips in the short form.
TEST_F(TopupInAppTest, TheSevenPackagesAreListedCheapestFirst) {
    struct Row {
        const char* product;
        const char* price;
        int64_t chips;
    };
    const Row expected[] = {
        {"vantooff_1", "0.99", 1500000},      {"vantooff_3", "2.99", 4600000},
        {"vantooff_5", "4.99", 7800000},      {"vantooff_10", "9.99", 16000000},
        {"vantooff_20", "19.99", 33300000},   {"vantooff_50", "49.99", 84800000},
        {"vantooff_100", "99.99", 175800000},
    };
    reachLobby();
    TopupInApp* dialog = openStore();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FLOAT_EQ(Constants::CONST_SCALE_DLG, dialog->getScale());
    const std::vector<eng::Node*> items = rows(dialog);
    ASSERT_EQ(7u, items.size());
    ASSERT_EQ(7u, dialog->getPrices().size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(eng::Size(dialog->getContentSize().width, TopupInApp::kItemHeight),
                  items[i]->getContentSize());
        eng::ui::Button* buy = buttonOf(items[i]);
        ASSERT_NE(buy, nullptr);
        EXPECT_EQ(expected[i].product, buy->getName());
        EXPECT_EQ(TopupInApp::kTagFirstPackage + static_cast<int>(i), buy->getTag());
        std::string price = util_getText("buyInAppSpend");
        util_replace(price, "@num", expected[i].price);
        EXPECT_EQ(price, buy->getTitleText());
        std::string chips = util_getText("buyInApp");
        util_replace(chips, "@num", util_moneyShorten(expected[i].chips));
        EXPECT_EQ(chips, chipsTextOf(items[i]));
        ASSERT_NE(chipOf(items[i]), nullptr);
        ASSERT_NE(chipOf(items[i])->getSpriteFrame(), nullptr);
        EXPECT_EQ(
            eng::SpriteFrameCache::getInstance()->findSpriteFrame("btChip" + std::to_string(i) + ".png"),
            chipOf(items[i])->getSpriteFrame());
    }
}

// Prices are written with at most six significant digits and without trailing zeros.
TEST_F(TopupInAppTest, PricesAreWrittenShort) {
    EXPECT_EQ("0.99", TopupInApp::priceText(0.99f));
    EXPECT_EQ("19.99", TopupInApp::priceText(19.99f));
    EXPECT_EQ("99.99", TopupInApp::priceText(99.99f));
    EXPECT_EQ("5", TopupInApp::priceText(5.0f));
    EXPECT_EQ("1234.5", TopupInApp::priceText(1234.5f));
}

// Without a picture of its own index a row takes the nearest lower one the atlas has.
TEST_F(TopupInAppTest, ARowWithoutItsChipPictureTakesTheNearestLowerOne) {
    reachLobby();
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    ASSERT_NE(frames->findSpriteFrame("btChip6.png"), nullptr);
    frames->removeSpriteFrameByName("btChip6.png");
    frames->removeSpriteFrameByName("btChip4.png");
    EXPECT_EQ("btChip5", TopupInApp::chipPicture(6));
    EXPECT_EQ("btChip3", TopupInApp::chipPicture(4));
    EXPECT_EQ("btChip0", TopupInApp::chipPicture(0));
    TopupInApp* dialog = openStore();
    ASSERT_NE(dialog, nullptr);
    const std::vector<eng::Node*> items = rows(dialog);
    ASSERT_EQ(7u, items.size());
    EXPECT_EQ(frames->findSpriteFrame("btChip5.png"), chipOf(items[6])->getSpriteFrame());
    EXPECT_EQ(frames->findSpriteFrame("btChip3.png"), chipOf(items[4])->getSpriteFrame());
}

// A tap on the 9.99 package asks the platform to buy "vantooff_10" with an empty payload (the
// platform's call fills in the player) and the dialog is gone at once; where billing is not
// available the platform's message box shows and the dialog still closes.
TEST_F(TopupInAppTest, ATapBuysItsProductAndClosesTheDialog) {
    lobbyWithSettingsOn();
    platform::JavaBridge* bridge = platform::JavaBridge::getInstance();
    bridge->setResult(platform::JavaBridge::kUtilsClass, "isBillingAvailable", "()Z", eng::Value(true));
    TopupInApp* dialog = openStore();
    ASSERT_NE(dialog, nullptr);
    testsupport::ScreenDriver driver;
    eng::Node* row = driver.find("vantooff_10");
    ASSERT_NE(row, nullptr);
    const int before = clicks();
    auto* buy = dynamic_cast<eng::ui::Button*>(row);
    ASSERT_NE(buy, nullptr);
    dialog->onBtTouch(buy, eng::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(before + 1, clicks());
    ASSERT_EQ(1u, purchases().size());
    ASSERT_EQ(2u, purchases()[0].args.size());
    EXPECT_EQ("vantooff_10", purchases()[0].args[0].asString());
    EXPECT_EQ(GlobalVar::myInfo->loginType + std::to_string(GlobalVar::myInfo->uid),
              purchases()[0].args[1].asString())
        << "the empty payload the dialog gives is filled in by the platform call";
    EXPECT_TRUE(eng::LogCapture::contains("buy iap vantooff_10"));
    EXPECT_EQ(nullptr, DlgMgr::getInstance()->getCurrentDlg()) << "closed at once";

    bridge->setResult(platform::JavaBridge::kUtilsClass, "isBillingAvailable", "()Z", eng::Value(false));
    dialog = openStore();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(driver.tap("vantooff_1")) << "the top row is on screen";
    EXPECT_EQ(1u, purchases().size()) << "no purchase without billing";
    auto* box = dynamic_cast<MsgBox*>(DlgMgr::getInstance()->getCurrentDlg());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(util_getText("billingNotAvailable"), box->getText());
    for (Dlg* dlg : DlgMgr::getInstance()->getDlgsList()) EXPECT_EQ(nullptr, dynamic_cast<TopupInApp*>(dlg));
}
