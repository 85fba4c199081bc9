// The poker action bar on a hold'em table of the real local server: which buttons and boxes each
// state and disable state shows, the pre-selection, the reveal button, the raise slider's limits,
// the quick bets and what each action sends.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "HoldemFixture.h"
#include "PokerBar.h"
#include "PokerTableApi.h"
#include "ScreenDriver.h"
#include "UtilText.h"
#include "VantoScene.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/VSlider.h"

namespace {

// A table that holds only the bar, with round bets and the new-round flag as a test sets them.
class BarTable : public VantoScene, public PokerTableApi {
  public:
    static BarTable* create() {
        return eng::createWith(new (std::nothrow) BarTable(), [](BarTable* t) { return t->init(); });
    }
    // Chairs outside 0..6 answer 0, so an odd chair number cannot read past the seven-entry array;
    // chair 7, for instance, has no bet.
    int64_t getRoundBet(int chair) const override { return chair >= 0 && chair < 7 ? bets[chair] : 0; }
    bool isNewBettingRound() const override { return newRound; }
    // Returns void because ASSERT_NE needs to return from the function it stands in. The layout is
    // loaded before the bar joins the table, so a failed load leaves it out of the scene.
    void addBar() {
        bar = PokerBar::create();
        ASSERT_NE(nullptr, bar->loadGUI(Constants::UI_G_POKER_BAR));
        addChild(bar, 4);
    }
    int64_t bets[7] = {};
    bool newRound = false;
    PokerBar* bar = nullptr;
};

// A button without a caption label yields a placeholder text, so a comparison fails with a
// readable message instead of dereferencing null. The button itself must not be null.
std::string caption(eng::ui::Button* bt) {
    auto* label = dynamic_cast<eng::Label*>(bt->getChildByTag(PokerBar::kTagCaption));
    return label ? label->getString() : std::string("<no caption>");
}

class PokerBarTest : public HoldemFixture {
  protected:
    // The factory has to be set before enterHoldemTable(), because entering is what opens the
    // table. If another kind of scene came up, current<BarTable>() would give null and the
    // assertion would stop the setup before the bar is used.
    void SetUp() override {
        HoldemFixture::SetUp();
        VantoScene::setTableFactory(kGamePokerUS, [] { return BarTable::create(); });
        enterHoldemTable();
        table = current<BarTable>();
        ASSERT_NE(nullptr, table);
        table->addBar();
        bar = table->bar;
    }
    eng::ui::Button* bt(int n) const { return bar->getButton(n); }
    eng::ui::CheckBox* box(int n) const { return bar->getCheckBox(n); }
    // Read afresh at each call. Tests that send a bet take the value beforehand, so that they
    // compare with the money the bet was made from.
    int64_t myMoney() const { return GlobalVar::room->myUser->getUserInfo()->tableMoney; }

    BarTable* table = nullptr;
    PokerBar* bar = nullptr;
    testsupport::ScreenDriver screen;
};

// One row of expectations. The strings are indexed by button number less one: shown[4] speaks of
// button 5. Dimming and colour are separate columns because a button can be white at full opacity.
struct Situation {
    int state;
    int disable;
    const char* shown;   // buttons 1..6 visible: '1' or '0'
    const char* boxes;   // check boxes 1..6 visible
    const char* dimmed;  // buttons drawn at opacity 64
    const char* plain;   // buttons drawn plain and white (else in their active colour)
    const char* fifth;   // caption key of button 5, or null when hidden
};

// Take {1, 2}: "011000" dims buttons 2 and 3 and paints them white, while 1, 4 and 5 stay opaque
// in red, green and yellow. In {2, 4} nothing is dimmed, yet buttons 1 to 5 are white, as
// pre-selection uses no active colours. Disable states 7 and -1 dim nothing.
const Situation kSituations[] = {
    {0, 1, "111110", "000000", "010100", "010100", "betStr"},
    {1, 1, "111110", "000000", "010100", "010100", "raiseStr"},
    {1, 2, "111110", "000000", "011000", "011000", "raiseStr"},
    {1, 3, "111110", "000000", "011010", "011010", "raiseStr"},
    {2, 4, "111110", "111110", "000000", "111110", "callanyStr"},
    {2, 0, "111110", "111110", "111110", "111110", "callanyStr"},
    {4, 0, "000001", "000001", "111110", "111111", nullptr},
    {3, 0, "000001", "000001", "111110", "111111", nullptr},
    {1, 7, "111110", "000000", "000000", "000000", "raiseStr"},
    {1, -1, "111110", "000000", "000000", "000000", "raiseStr"},
};

// Indexed by button number directly; entry 0 only fills the place, since buttons start at 1.
const eng::Color3B kActive[7] = {eng::Color3B::WHITE,
                                 Constants::CONST_COLOR_BT_RED,
                                 Constants::CONST_COLOR_BT_GREEN,
                                 Constants::CONST_COLOR_BT_GREEN,
                                 Constants::CONST_COLOR_BT_GREEN,
                                 Constants::CONST_COLOR_BT_YELLOW,
                                 Constants::CONST_COLOR_BT_GREEN};

}  // namespace

TEST_F(PokerBarTest, EachSituationShowsItsButtonsBoxesAndDimming) {
    for (const Situation& s : kSituations) {
        SCOPED_TRACE("state " + std::to_string(s.state) + " disable " + std::to_string(s.disable));
        bar->changeState(s.state == 2 ? 1 : 2);  // leave the state first, so 2 is entered anew
        bar->changeState(s.state);
        // The disable state comes after the state, so the opacities and colours checked below are
        // those of the pair and not of changeState() alone.
        bar->setDisableState(s.disable);
        for (int n = 1; n <= 6; ++n) {
            SCOPED_TRACE("button " + std::to_string(n));
            ASSERT_NE(nullptr, bt(n));
            ASSERT_NE(nullptr, box(n));
            EXPECT_EQ(s.shown[n - 1] == '1', bt(n)->isVisible());
            EXPECT_EQ(s.boxes[n - 1] == '1', box(n)->isVisible());
            EXPECT_FALSE(box(n)->isSelected());
            const bool dimmed = s.dimmed[n - 1] == '1';
            EXPECT_EQ(dimmed ? PokerBar::kDimmedOpacity : 255, bt(n)->getOpacity());
            // Enabling follows the dimming of the button beside it, and is checked for hidden
            // boxes too: in state 1 no box shows, but box 2 must still be disabled when button 2
            // is dimmed.
            EXPECT_EQ(!dimmed, box(n)->isEnabled());
            const eng::Color3B expected = s.plain[n - 1] == '1' ? eng::Color3B::WHITE : kActive[n];
            EXPECT_EQ(expected, bt(n)->getColor());
        }
        // Rows with a null key hide buttons 1 to 5, so their captions are not checked.
        if (s.fifth) {
            EXPECT_EQ(util_getText(s.fifth), caption(bt(5)));
            EXPECT_EQ(util_getText("foldStr"), caption(bt(1)));
        }
        EXPECT_FALSE(bar->isRaisePanelOpen());
    }
}

TEST_F(PokerBarTest, PreselectionSurvivesPreselectModeAndBoxesActAsOneGroup) {
    bar->changeState(2);
    // Disable state 4 dims nothing in pre-selection, which leaves the boxes enabled for the taps;
    // with 0 the first five would be disabled.
    bar->setDisableState(4);
    ASSERT_TRUE(screen.tap("chbx3"));
    screen.frames(1);
    EXPECT_EQ(3, bar->preselectedAction);
    EXPECT_TRUE(box(3)->isSelected());

    // Pressing a button in pre-select mode ticks its box and clears the others.
    ASSERT_TRUE(screen.tap("bt4"));
    screen.frames(1);
    EXPECT_EQ(4, bar->preselectedAction);
    EXPECT_TRUE(box(4)->isSelected());
    EXPECT_FALSE(box(3)->isSelected());

    bar->changeState(2);
    EXPECT_TRUE(box(4)->isSelected()) << "re-entering pre-select mode keeps the tick";
    EXPECT_EQ(4, bar->preselectedAction);

    bar->changeState(1);
    EXPECT_FALSE(box(4)->isSelected());
    EXPECT_EQ(4, bar->preselectedAction) << "another state unticks the boxes but keeps the choice";

    // The choice is still 4 from before. The first tap on button 5 replaces it with 5, and only
    // the second, on the box now ticked, brings it to -1.
    bar->changeState(2);
    ASSERT_TRUE(screen.tap("bt5"));
    screen.frames(1);
    EXPECT_EQ(5, bar->preselectedAction);
    ASSERT_TRUE(screen.tap("bt5"));
    screen.frames(1);
    EXPECT_EQ(-1, bar->preselectedAction) << "the second press unticks it";
    EXPECT_TRUE(heard().bets.empty()) << "pre-selection sends nothing";
}

// In state 4 with disable state 0 only button 6 and its box are shown, and button 6 is the one
// left undimmed. The frames after each tap give the request time to arrive before the next one or
// the check.
TEST_F(PokerBarTest, TheRevealButtonTogglesTheShowRequest) {
    bar->changeState(4);
    bar->setDisableState(0);
    ASSERT_TRUE(screen.tap("bt6"));
    screen.frames(4);
    ASSERT_TRUE(screen.tap("bt6"));
    screen.frames(4);
    // The first press asks to show (1), the second takes it back (0). The extra parentheses keep
    // the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ((std::vector<int>{1, 0}), heard().reveals);

    // Ticking its box directly only pre-selects 6, which sends nothing.
    ASSERT_TRUE(screen.tap("chbx6"));
    screen.frames(4);
    EXPECT_EQ(6, bar->preselectedAction);
    // Sending action 6 by hand must add neither a bet nor a third reveal: the request comes from
    // the button press alone.
    bar->sendMsg(6);
    screen.frames(4);
    EXPECT_EQ(2u, heard().reveals.size());
    EXPECT_TRUE(heard().bets.empty());
}

TEST_F(PokerBarTest, ADimmedButtonPulsesButIgnoresItsPress) {
    // Waiting for the turn matters: away from it no bet goes out anyway, and the empty list would
    // say nothing about the dimming.
    ASSERT_TRUE(untilMyTurn());
    bar->changeState(1);
    bar->setDisableState(0);
    eng::Node* label = bt(1)->getChildByTag(PokerBar::kTagCaption);
    // The opacity is set by hand, so the press meets a dimmed button whatever the two calls above
    // made of it.
    bt(1)->setOpacity(PokerBar::kDimmedOpacity);
    ASSERT_TRUE(screen.tap("bt1"));
    screen.frames(8);
    EXPECT_FLOAT_EQ(1.0f, label->getScale()) << "the caption pulsed and came back";
    EXPECT_TRUE(heard().bets.empty());
}

TEST_F(PokerBarTest, TheRaiseSliderRunsFromTheMinimumRaiseToTheTableMoney) {
    ASSERT_TRUE(untilMyTurn());
    // Cases are built from the room's own bet. With a bet of 100 the three minimums are 300, 100 +
    // (400 - 100) = 400 and 3000000100; the last is beyond int32's 2147483647, so a narrowed sum
    // would show.
    const int64_t minBet = state().betUnit;
    ASSERT_GT(minBet, 0);
    struct Case {
        int64_t highest;
        int64_t mine;
        int64_t minimum;  // of the slider
    };
    const Case cases[] = {
        {0, 0, minBet + 200},                       // nobody bet: the room's bet and 200
        {4 * minBet, minBet, minBet + 3 * minBet},  // the raise over what the player has in
        {3000000000LL, 0, minBet + 3000000000LL},   // a round bet past int32 is used whole
    };
    const int me = myChair();
    ASSERT_TRUE(seated());
    for (const Case& c : cases) {
        SCOPED_TRACE("highest " + std::to_string(c.highest));
        for (int64_t& b : table->bets) b = 0;
        // The neighbour's chair wraps round, so the last chair's neighbour is chair 0 and the
        // index stays within the table's seats.
        table->bets[(me + 1) % GlobalVar::room->getMaxUser()] = c.highest;
        table->bets[me] = c.mine;
        bar->changeState(1);
        // Disable state 1 dims buttons 2 and 4 only, so button 5 takes the tap that opens the
        // panel.
        bar->setDisableState(1);
        ASSERT_TRUE(screen.tap("bt5"));
        screen.frames(1);
        ASSERT_TRUE(bar->isRaisePanelOpen());
        // The panel hangs on the current scene, not on the bar, so looking among the bar's
        // children would not find it.
        EXPECT_EQ(GlobalVar::curScene, bar->getRaisePanel()->getParent());
        EXPECT_EQ(c.minimum, bar->betSlider->getMinValue());
        // A player with less than the minimum raise gets a slider with both ends at the minimum,
        // never an upper end below the lower one. With a minimum of 400 and 250 on the table, the
        // range is 400 to 400 while betMoney is 250.
        EXPECT_EQ(std::max(c.minimum, GlobalVar::myInfo->tableMoney), bar->betSlider->getMaxValue());
        EXPECT_EQ(util_getText("accept"), caption(bt(5)));
        // The thumb starts at the minimum; a slider value is never above the table money.
        EXPECT_EQ(std::min(c.minimum, GlobalVar::myInfo->tableMoney), bar->betMoney);
        auto* amount =
            dynamic_cast<eng::Label*>(bar->getRaisePanel()->getChildByTag(PokerBar::kTagRaiseAmount));
        ASSERT_NE(nullptr, amount);
        EXPECT_EQ("$" + util_moneyShorten(bar->betMoney), amount->getString());
        // Closing here also lets the next case open the panel afresh and read its new bets.
        bar->changeState(1);
        EXPECT_FALSE(bar->isRaisePanelOpen()) << "a state change closes the panel";
    }
}

TEST_F(PokerBarTest, QuickBetsShowAndSendTheirAmounts) {
    ASSERT_TRUE(untilMyTurn());
    const int me = myChair();
    for (int64_t& b : table->bets) b = 0;
    // Taken before the panel opens, because the three pot buttons are computed from it.
    const int64_t pot = state().pot;
    bar->changeState(1);
    bar->setDisableState(1);
    ASSERT_TRUE(screen.tap("bt5"));
    screen.frames(1);
    // Half the pot is an integer division: a pot of 301 gives 150, 301 and 602, and the fourth
    // button offers the table money.
    const int64_t expected[4] = {pot / 2, pot, 2 * pot, myMoney()};
    for (int k = 0; k < 4; ++k) {
        // The quick buttons carry consecutive tags, so the order of the amounts above is the order
        // of the tags.
        eng::Node* quick = bar->getRaisePanel()->getChildByTag(PokerBar::kTagQuickBetFirst + k);
        ASSERT_NE(nullptr, quick);
        auto* label = dynamic_cast<eng::Label*>(quick->getChildByTag(PokerBar::kTagQuickBetAmount));
        ASSERT_NE(nullptr, label);
        EXPECT_EQ("$" + util_moneyShorten(expected[k]), label->getString()) << "quick bet " << k;
    }
    // The pot quick bet, tapped, goes out at once, capped at the table money, and closes the panel.
    const int64_t money = myMoney();
    ASSERT_TRUE(screen.tap("btBetPot"));
    screen.frames(1);
    EXPECT_FALSE(bar->isRaisePanelOpen());
    // The panel closes within one frame, but the bet needs a few more to be heard.
    screen.frames(4);
    ASSERT_EQ(1u, heard().bets.size());
    EXPECT_EQ(std::min(pot, money), heard().bets[0]);
    EXPECT_EQ(me, myChair());
}

TEST_F(PokerBarTest, EachActionSendsItsAmountOnlyOnThePlayersTurn) {
    struct Case {
        const char* what;
        int action;
        int64_t highest;
        int64_t mine;
        bool newRound;
        bool sends;
        // -2 stands in for an amount known only when the case runs; real expectations here are 0
        // or more.
        int64_t amount;  // -2: the table money
    };
    // The first two rows have equal bets of 100, so nothing is left to call. The third owes 100
    // but names no betting action. The last owes 1000000000000, more than the player holds, so the
    // amount is cut to the table money.
    const Case cases[] = {
        {"call any with nothing to call", 5, 100, 100, false, false, 0},
        {"call with nothing to call", 4, 100, 100, false, false, 0},
        {"an unknown action", 6, 100, 0, false, false, 0},
        {"check-or-fold in a new round checks", 2, 0, 0, true, true, 0},
        {"call past the table money goes all in", 4, 1000000000000LL, 0, false, true, -2},
    };
    const int me = myChair();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own turn, since one that sends a bet may use the turn up. The record
        // is cleared after the wait, so bets heard meanwhile do not count.
        ASSERT_TRUE(untilMyTurn());
        heard().clear();
        for (int64_t& b : table->bets) b = 0;
        table->bets[(me + 1) % GlobalVar::room->getMaxUser()] = c.highest;
        table->bets[me] = c.mine;
        table->newRound = c.newRound;
        // Starts from a choice other than -1, so that clearing it can be told from leaving it
        // alone.
        bar->preselectedAction = 5;
        const int64_t money = myMoney();
        bar->sendMsg(c.action);
        screen.frames(4);
        if (!c.sends) {
            EXPECT_TRUE(heard().bets.empty());
            // Only for actions 5 and 6 is the choice checked to stay; for a call that sends
            // nothing, its fate is left open here.
            if (c.action >= 5) {
                EXPECT_EQ(5, bar->preselectedAction) << "kept";
            }
            continue;
        }
        ASSERT_EQ(1u, heard().bets.size());
        EXPECT_EQ(c.amount == -2 ? money : c.amount, heard().bets[0]);
        EXPECT_EQ(-1, bar->preselectedAction);
    }
    // Away from the turn nothing goes out, but the choice is cleared all the same.
    ASSERT_TRUE(runUntil([] { return !myTurn(); }, 60.0f));
    // Cleared once the turn has gone, so a bet made while waiting is not taken for one sent by the
    // call below.
    heard().clear();
    table->newRound = false;
    bar->preselectedAction = 3;
    bar->sendMsg(3);
    screen.frames(4);
    EXPECT_TRUE(heard().bets.empty());
    EXPECT_EQ(-1, bar->preselectedAction);
}
