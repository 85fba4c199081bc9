// The buy-in dialog: the slider's range between the minimum buy-in and the smaller of the maximum
// and the wallet, the hundredth steps, the one request it sends, and a wallet below the minimum.
#include <cstdint>
#include <limits>
#include <string>

#include "BuyinDlg.h"
#include "CommandIds.h"
#include "DlgMgr.h"
#include "TableFixture.h"
#include "UtilText.h"
#include "nodes/Label.h"
#include "ui/Button.h"
#include "ui/VSlider.h"

namespace {

using Touch = eng::ui::Widget::TouchEventType;

// Drives a buy-in dialog through its own handlers and reads the outcome from three places: the
// slider value, the labels found by tag, and the requests collected in sent. SetUp opens a room
// and shows the table before the dialog is created, and each test then calls setInfo with minimum,
// maximum, chair and wallet before it looks at the slider. Requests are read only after deliver(),
// so a check that nothing was sent also calls deliver() first. The fixture holds its own
// reference, so dlg stays valid after the dialog has closed itself.
class BuyinDlgTest : public TableFixture {
  protected:
    void SetUp() override {
        TableFixture::SetUp();
        openRoom(kHoldem, 7, 1, false);
        showTable();
        dlg = BuyinDlg::create();
        ASSERT_NE(dlg, nullptr);
        // close() takes the dialog off its parent, which gives up the parent's reference. This one
        // keeps the pointer usable for the checks that follow and for TearDown, which must release
        // it once.
        dlg->retain();
    }
    void TearDown() override {
        dlg->close();
        dlg->release();
        TableFixture::TearDown();
    }
    std::string label(int tag) const {
        auto* l = dynamic_cast<eng::Label*>(dlg->getChildByTag(tag));
        return l ? l->getString() : "<none>";
    }
    int64_t value() const { return dlg->getSlider()->getValue(); }
    // Calls a handler directly with a null sender and the ENDED phase, so no hit testing or button
    // state is involved.
    void press(void (BuyinDlg::*handler)(eng::Ref*, Touch)) { (dlg->*handler)(nullptr, Touch::ENDED); }

    BuyinDlg* dlg = nullptr;
};

}  // namespace

TEST_F(BuyinDlgTest, TheRangeStepsAndLabelsFollowTheLimitsAndTheWallet) {
    // upper is the expected top of the slider and step is the expected gain of one plus press. For
    // the first case the wallet caps the range at 50000, so the step is (50000 - 10000) / 100 =
    // 400.
    struct Case {
        int64_t min, max, wallet;
        int64_t upper, step;
    };
    // The last two cases have a step of zero. A range of 50 divided by 100 is 0 in integers, and a
    // wallet of 5000 under a minimum of 10000 leaves a range with both ends at 10000.
    for (const Case& c : {Case{10000, 200000, 50000, 50000, 400}, Case{10000, 200000, 1000000, 200000, 1900},
                          Case{10000, 10050, 1000000, 10050, 0}, Case{10000, 200000, 5000, 10000, 0}}) {
        SCOPED_TRACE(c.wallet);
        dlg->setInfo(c.min, c.max, 3, c.wallet);
        EXPECT_EQ(c.min, dlg->getSlider()->getMinValue());
        EXPECT_EQ(c.upper, dlg->getSlider()->getMaxValue());
        EXPECT_EQ(c.min, value()) << "each showing starts at the minimum";
        EXPECT_EQ(util_moneyShorten(c.min), label(BuyinDlg::kTagAmountLabel));
        EXPECT_EQ(util_moneyShorten(c.min), label(BuyinDlg::kTagMinLabel));
        // This label is not raised to the minimum as the slider's top is: with a wallet of 5000 it
        // reads 5000 while the slider's maximum is 10000.
        EXPECT_EQ(util_moneyShorten(c.max < c.wallet ? c.max : c.wallet), label(BuyinDlg::kTagMaxLabel));
        EXPECT_EQ(": " + util_moneyShorten(c.wallet), label(BuyinDlg::kTagWalletLabel));
        press(&BuyinDlg::onDecrease);
        EXPECT_EQ(c.min, value()) << "minus at the minimum stays";
        press(&BuyinDlg::onIncrease);
        EXPECT_EQ(c.min + c.step, value());
        EXPECT_EQ(util_moneyShorten(c.min + c.step), label(BuyinDlg::kTagAmountLabel));
        dlg->getSlider()->setValue(c.upper);
        press(&BuyinDlg::onIncrease);
        EXPECT_EQ(c.upper, value()) << "plus at the maximum stays";
    }
}

// The range is the whole non-negative int64_t span, so one step is about 9.2e16. Adding that to
// top - 1 would pass the largest int64_t, and taking it from 1 would go below the minimum; both
// presses must land exactly on the end of the range.
TEST_F(BuyinDlgTest, StepsNearTheLargestAmountDoNotOverflow) {
    const int64_t top = std::numeric_limits<int64_t>::max();
    dlg->setInfo(0, top, 1, top);
    dlg->getSlider()->setValue(top - 1);
    press(&BuyinDlg::onIncrease);
    EXPECT_EQ(top, value());
    dlg->getSlider()->setValue(1);
    press(&BuyinDlg::onDecrease);
    EXPECT_EQ(0, value());
}

TEST_F(BuyinDlgTest, BuyingInSendsOneRequestWithTheChairAndAmountAndCloses) {
    dlg->setInfo(10000, 200000, 4, 50000);
    dlg->show();
    ASSERT_EQ(dlg, DlgMgr::getInstance()->getCurrentDlg());
    deliver();
    EXPECT_TRUE(sent.empty()) << "opening the dialog asks for nothing";
    // Two steps of 400 from 10000 give the 10800 expected in the request below.
    press(&BuyinDlg::onIncrease);
    press(&BuyinDlg::onIncrease);
    // Only the end of a touch buys in.
    dlg->onBuyIn(nullptr, Touch::BEGAN);
    EXPECT_EQ(dlg, DlgMgr::getInstance()->getCurrentDlg());
    press(&BuyinDlg::onBuyIn);
    EXPECT_EQ(nullptr, dlg->getParent());
    EXPECT_EQ(nullptr, DlgMgr::getInstance()->getCurrentDlg());
    deliver();
    ASSERT_EQ(1u, sent.size());
    CommandRequestBuyIn request = CommandRequestBuyIn_init_zero;
    ASSERT_TRUE(pbutil::decode(CommandRequestBuyIn_fields, sent[0].data(), sent[0].size(), &request));
    EXPECT_EQ(kCmdRequestBuyIn, request.cmdId);
    EXPECT_EQ(4, request.chair);
    EXPECT_EQ(10800, request.amount);

    // Shown again, it starts over at the minimum.
    dlg->setInfo(10000, 200000, 4, 50000);
    EXPECT_EQ(10000, value());
}

TEST_F(BuyinDlgTest, AWalletBelowTheMinimumBuysNothingAndTheDialogStays) {
    dlg->setInfo(10000, 200000, 2, 5000);
    dlg->show();
    press(&BuyinDlg::onBuyIn);
    deliver();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(dlg, DlgMgr::getInstance()->getCurrentDlg());
}

// onExit acts on BEGAN, unlike onBuyIn, which ignores that phase. The dialog is then shown a
// second time to try the other way out, and neither way may leave a request behind.
TEST_F(BuyinDlgTest, TheCloseButtonClosesAsTheFingerGoesDownAndATouchBesideItCloses) {
    dlg->setInfo(10000, 200000, 2, 50000);
    dlg->show();
    dlg->onExit(nullptr, Touch::BEGAN);
    EXPECT_EQ(nullptr, dlg->getParent());
    dlg->show();
    ASSERT_NE(nullptr, dlg->getParent());
    tap(5, 5);
    EXPECT_EQ(nullptr, dlg->getParent()) << "a touch beside the dialog";
    deliver();
    EXPECT_TRUE(sent.empty());
}

TEST_F(BuyinDlgTest, TheDirectBuyInSendsTheSameRequest) {
    // The call names the class and no dialog, so the chair and amount come from the arguments
    // alone and not from slider or setInfo state.
    BuyinDlg::sendBuyin(6, 200000);
    deliver();
    ASSERT_EQ(1u, sent.size());
    CommandRequestBuyIn request = CommandRequestBuyIn_init_zero;
    ASSERT_TRUE(pbutil::decode(CommandRequestBuyIn_fields, sent[0].data(), sent[0].size(), &request));
    EXPECT_EQ(6, request.chair);
    EXPECT_EQ(200000, request.amount);
}
