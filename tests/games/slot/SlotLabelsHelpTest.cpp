// The slot table's money labels ease a third of the way per frame, the bet label shortens from a
// million on; a winning line highlights what made it; the pay table lists its eighteen rows with
// the room's amounts and closes on the first touch of its close button.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DlgMgr.h"
#include "SlotTable.h"
#include "UtilText.h"
#include "nodes/Label.h"
#include "ui/Button.h"
#include "ui/VScrollList.h"

namespace {

class SlotLabelsHelpTest : public SlotTableFixture {
  protected:
    // The "<no label>" marker turns a missing tag, or a node that is not a Label, into a failed
    // string comparison rather than a null dereference. The table must already be entered, as its
    // root is used unchecked.
    static std::string labelText(int tag) {
        auto* label = dynamic_cast<eng::Label*>(table()->getRoot()->getChildByTag(tag));
        return label ? label->getString() : std::string("<no label>");
    }
    // Null means the pay table is not open, so the same lookup serves to check both that it opened
    // and that it closed.
    static Dlg* help() {
        for (Dlg* dlg : DlgMgr::getInstance()->getDlgsList())
            if (dlg->getName() == SlotScene::kNameHelp) return dlg;
        return nullptr;
    }
    // The texts of the pay table's rows, top to bottom.
    static std::vector<std::string> rowTexts(Dlg* panel) {
        std::vector<std::string> texts;
        auto* list = dynamic_cast<VScrollList*>(panel->getChildByName("list"));
        // Without a list the result is empty, which the caller's count of eighteen rejects.
        if (!list) return texts;
        // A copy is sorted, so the container keeps its own child order. Y grows upwards, hence the
        // larger Y comes first.
        std::vector<eng::Node*> rows(list->getContainer()->getChildren().begin(),
                                     list->getContainer()->getChildren().end());
        std::sort(rows.begin(), rows.end(),
                  [](eng::Node* a, eng::Node* b) { return a->getPositionY() > b->getPositionY(); });
        for (eng::Node* row : rows)
            for (eng::Node* c : row->getChildren())
                if (auto* label = dynamic_cast<eng::Label*>(c)) texts.push_back(label->getString());
        return texts;
    }
};

TEST_F(SlotLabelsHelpTest, TheMoneyLabelsMoveAThirdOfTheWayEachFrameAndSnapBelowOneUnit) {
    enterSlotTable();
    SlotScene* t = table();
    t->shownMoney = 0;
    t->targetMoney = 100;
    // Each step is a third of the remaining distance with its fraction dropped: 100 / 3 gives 33,
    // then 67 / 3 gives 22, so 55. At 98 the step would be 2 / 3, less than one unit, so the value
    // jumps to 100 instead of sticking.
    const int64_t expected[] = {33, 55, 70, 80, 86, 90, 93, 95, 96, 97, 98, 100};
    for (int64_t e : expected) {
        t->onUpdate(0.025f);
        EXPECT_EQ(e, t->shownMoney);
    }
    // Downwards too, truncating towards zero.
    t->targetMoney = 0;
    // The step is what gets truncated, not the result: 100 - 33 = 67, where truncating 66.67 would
    // give 66.
    t->onUpdate(0.025f);
    EXPECT_EQ(67, t->shownMoney);
    EXPECT_EQ("67", labelText(SlotScene::kTagMoneyLabel));

    struct Case {
        int64_t bet;
        std::string shown;
    };
    const Case cases[] = {{999999, util_numberWithCommas(999999)}, {1000000, util_moneyShorten(1000000)}};
    for (const Case& c : cases) {
        // Target and shown value are set equal so that no easing is under way and one frame shows
        // the exact amount on either side of the limit.
        t->totalBet = t->shownTotalBet = c.bet;
        t->onUpdate(0.025f);
        EXPECT_EQ(c.shown, labelText(SlotScene::kTagBetLabel));
    }
    // The money label never shortens.
    t->targetMoney = t->shownMoney = 123456789;
    t->onUpdate(0.025f);
    EXPECT_EQ(util_numberWithCommas(123456789), labelText(SlotScene::kTagMoneyLabel));
    // A paid pull moves the money label down by the bet, a third per frame.
    t->totalBet = t->shownTotalBet = bet();
    t->targetMoney = t->shownMoney = GlobalVar::myInfo->tableMoney;
    const int64_t start = t->shownMoney;
    // Only the target drops at once; the shown money follows from the next update.
    t->animateSwitchBack();
    EXPECT_EQ(start - bet(), t->targetMoney);
    t->onUpdate(0.025f);
    EXPECT_EQ(start - static_cast<int64_t>(static_cast<double>(bet()) / 3.0), t->shownMoney);
}

TEST(SlotHighlight, AWinningLineHighlightsItsZerosAndALoneWildOrAllThree) {
    struct Case {
        int s[3];
        bool specialOnly;
        bool blinks[3];
    };
    // A 14 stands in for another symbol: 2, 14, 2 counts as three alike and all blink. Where no
    // three match, only the 0s and 14s blink, as in 0, 14, 3, whose last symbol stays still.
    const Case cases[] = {
        {{3, 3, 3}, false, {true, true, true}},   {{0, 5, 7}, true, {true, false, false}},
        {{14, 2, 4}, true, {true, false, false}}, {{2, 14, 2}, false, {true, true, true}},
        {{14, 14, 6}, false, {true, true, true}}, {{14, 14, 14}, false, {true, true, true}},
        {{0, 14, 3}, true, {true, true, false}},  {{5, 0, 0}, true, {false, true, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.specialOnly, SlotScene::highlightsSpecialOnly(c.s)) << c.s[0] << c.s[1] << c.s[2];
        // The expected flag is passed in, not the computed one, so an error in the first function
        // does not spread to this check.
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(c.blinks[j], SlotScene::symbolBlinks(c.s[j], c.specialOnly))
                << c.s[0] << c.s[1] << c.s[2] << j;
    }
}

TEST_F(SlotLabelsHelpTest, ThePayTableListsItsRowsAtTheRoomsBetAndClosesOnTheFirstTouch) {
    enterSlotTable();
    tapWidget("bt_pay");
    Dlg* panel = help();
    ASSERT_NE(panel, nullptr);
    const std::vector<std::string> texts = rowTexts(panel);
    // Fatal on a mismatch, because the loops below index up to texts[17].
    ASSERT_EQ(18u, texts.size());
    // The first fourteen rows are amounts, each pay value times the bet, widened to 64 bits before
    // multiplying.
    for (int p = 0; p < 14; ++p)
        EXPECT_EQ("$ " + util_numberWithCommas(static_cast<uint64_t>(logic()->payValues[p]) * bet()),
                  texts[p])
            << p;
    const char* keys[] = {"descSlot19", "descSlot20", "descSlot14", "descSlot16"};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(util_getText(keys[k]), texts[14 + k]);
        // If a lookup handed back the key itself, the equality above would still hold; this
        // catches it.
        EXPECT_NE(keys[k], texts[14 + k]) << "the text of " << keys[k] << " is missing";
    }
    // The close button acts on the touch's beginning.
    auto* close = dynamic_cast<eng::ui::Button*>(panel->getChildByName("btClose"));
    ASSERT_NE(close, nullptr);
    // Taken before the touch, since the button goes away with its panel and the release still
    // needs the point.
    const eng::Vec2 at = centreOf(close);
    touches()->injectTouchBegan(0, at);
    frames(1);
    EXPECT_EQ(help(), nullptr);
    // The finger lifts where the panel no longer is; the slot scene must still be the current one
    // afterwards.
    touches()->injectTouchEnded(0, at);
    frames(1);
    EXPECT_EQ(table(), current<SlotScene>());
}

}  // namespace
