// The Hong Kong stud bar, choose-card dialog and help on a stud table of the real local server:
// the bar's captions and dimmed buttons by state, the check-or-fold rule by street, the dialog's
// pick, and the help's nine rows with the player's class in yellow.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "HKFixture.h"
#include "PokerHKBar.h"
#include "PokerHKChair.h"
#include "PokerHKHelp.h"
#include "PokerTableApi.h"
#include "ScreenDriver.h"
#include "UISelectCardPokerHK.h"
#include "UtilText.h"
#include "VantoScene.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Helper.h"

namespace {

// A table that holds only the bar, the dialog and the help.
class StudWidgetsTable : public VantoScene, public PokerTableApi {
  public:
    static StudWidgetsTable* create() {
        return eng::createWith(new (std::nothrow) StudWidgetsTable(),
                               [](StudWidgetsTable* t) { return t->init(); });
    }
    // The stud table has five chairs, 0 to 4; other numbers answer 0 instead of reading outside
    // the array.
    int64_t getRoundBet(int chair) const override { return chair >= 0 && chair < 5 ? bets[chair] : 0; }
    void addWidgets() {
        bar = PokerHKBar::create();
        ASSERT_NE(nullptr, bar->loadGUI(Constants::UI_G_POKERHK_BAR));
        addChild(bar, 4);
        help = PokerHKHelp::create();
        ASSERT_NE(nullptr, help);
        // The help sits on the bar's upper edge, so the bar must be loaded first for its height to
        // be known.
        help->setPosition(0, static_cast<float>(bar->getHeight()));
        addChild(help, 4);
        dialog = UISelectCardPokerHK::create();
        // The dialog is not added to the table here, so no parent holds it. The retain keeps it
        // alive between shows, and the destructor gives that reference back.
        dialog->retain();
        // Each accepted pick is appended, so a test sees both the picked index and how often the
        // dialog answered.
        dialog->callback = [this](int index) { answers.push_back(index); };
    }
    ~StudWidgetsTable() override {
        // The pointer is still null when addWidgets() was not run or stopped at one of its
        // assertions.
        if (dialog) dialog->release();
    }
    int64_t bets[5] = {};
    PokerHKBar* bar = nullptr;
    PokerHKHelp* help = nullptr;
    UISelectCardPokerHK* dialog = nullptr;
    std::vector<int> answers;
};

// Takes a null button as well as one without a label; both give the placeholder, which matches no
// expected caption.
std::string caption(eng::ui::Button* bt) {
    auto* label = bt ? dynamic_cast<eng::Label*>(bt->getChildByTag(PokerBar::kTagCaption)) : nullptr;
    return label ? label->getString() : std::string("<no caption>");
}

class PokerHKWidgetsTest : public HKFixture {
  protected:
    // The factory must be in place before enterStudTable() opens the table; otherwise the cast in
    // current<StudWidgetsTable>() gives null and the setup stops there.
    void SetUp() override {
        HKFixture::SetUp();
        VantoScene::setTableFactory(kGamePokerHK, [] { return StudWidgetsTable::create(); });
        enterStudTable();
        table = current<StudWidgetsTable>();
        ASSERT_NE(nullptr, table);
        table->addWidgets();
        bar = table->bar;
    }
    eng::ui::Button* bt(int n) const { return bar->getButton(n); }
    eng::ui::CheckBox* box(int n) const { return bar->getCheckBox(n); }
    StudWidgetsTable* table = nullptr;
    PokerHKBar* bar = nullptr;
    testsupport::ScreenDriver screen;
};

}  // namespace

TEST_F(PokerHKWidgetsTest, EveryStateShowsTheStudCaptionsAndStateFourHidesTheActions) {
    for (int state : {0, 1, 2}) {
        SCOPED_TRACE("state " + std::to_string(state));
        // Reset to a value that is none of the tested states, so the check below sees what
        // changeState() wrote and not what the last round left. States 0 and 1 both end as 0 and
        // could not be told apart otherwise.
        bar->barState = -1;
        bar->changeState(state);
        EXPECT_EQ(state == 1 ? 0 : state, bar->barState) << "state 1 is taken as 0";
        const char* keys[5] = {"foldStr", "checkfoldStr", "checkStr", "callStr", "raisehkStr"};
        // Button 3 is skipped and checked on its own below; its key in the list only keeps the
        // index at button number less one.
        for (int n : {1, 2, 4, 5}) {
            EXPECT_EQ(util_getText(keys[n - 1]), caption(bt(n))) << n;
            EXPECT_TRUE(bt(n)->isVisible()) << n;
            // Boxes belong to pre-selection, state 2; in the other two states the buttons stand
            // without them.
            EXPECT_EQ(state == 2, box(n)->isVisible()) << n;
        }
        EXPECT_FALSE(bt(3)->isVisible()) << "the layout holds no check button; the created one stays hidden";
        EXPECT_FALSE(box(3)->isVisible()) << "the check action cannot be pre-selected";
        EXPECT_FALSE(bt(6)->isVisible()) << "no reveal at stud";
        EXPECT_FALSE(box(6)->isVisible());
    }
    bar->changeState(4);
    for (int n : {1, 2, 4, 5}) EXPECT_FALSE(bt(n)->isVisible()) << n;
}

// The bar stays in state 0 while the disable states follow each other, so the test also shows that
// each one undoes the last: state 1 dims button 4, and state 2 must bring it back to full opacity
// while dimming 2 and 3.
TEST_F(PokerHKWidgetsTest, DisableStateOneDimsOnlyTheCallAndTheSecondButtonChecks) {
    bar->changeState(0);
    struct Case {
        int state;
        std::vector<int> dimmed;
        // The caption of button 2 tells what it would do: a plain check in disable state 1,
        // check-or-fold in the others tried.
        const char* second;
    };
    const Case cases[] = {
        {1, {4}, "checkStr"},
        {2, {2, 3}, "checkfoldStr"},
        {3, {2, 3, 5}, "checkfoldStr"},
        {0, {1, 2, 3, 4, 5}, "checkfoldStr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("disable state " + std::to_string(c.state));
        bar->setDisableState(c.state);
        // Button 3 is hidden at stud, but its opacity is still kept in step, so it is checked
        // along with the rest.
        for (int n = 1; n <= 5; ++n) {
            const bool dim = std::find(c.dimmed.begin(), c.dimmed.end(), n) != c.dimmed.end();
            EXPECT_EQ(dim ? PokerBar::kDimmedOpacity : 255, bt(n)->getOpacity()) << n;
        }
        EXPECT_EQ(util_getText(c.second), caption(bt(2)));
    }
}

// Tags tell the buttons and boxes apart: button n has tag n, its box n plus a fixed base. A call
// that swapped tags between check and call would make a press act as another button, so both
// arguments must leave them as they are.
TEST_F(PokerHKWidgetsTest, SetCheckButtonChangesNothingOnALoadedBar) {
    for (bool canCheck : {true, false}) {
        bar->setCheckBt(canCheck);
        for (int n = 1; n <= 5; ++n) {
            ASSERT_NE(nullptr, bt(n));
            EXPECT_EQ(n, bt(n)->getTag());
            EXPECT_EQ(n + PokerBar::kTagCheckBoxBase, box(n)->getTag());
        }
    }
}

// The amount is 0 to check and -1 to fold. With two cards dealt the highest bet is held against
// the ante of 100: 100 checks, 300 folds. From the third card on it is held against nothing, so
// even 50 folds. The last row puts the bet on chair 4 to show that the final seat is counted too.
TEST_F(PokerHKWidgetsTest, CheckOrFoldFoldsOnlyToABetAboveTheAnteInTheFirstRoundAndToAnyBetLater) {
    struct Case {
        int dealt;
        int64_t bets[5];
        int64_t sends;
    };
    const Case cases[] = {
        {2, {100, 100, 100, 0, 0}, 0},   // antes alone: check
        {2, {100, 300, 100, 0, 0}, -1},  // a raise above the ante: fold
        {3, {0, 0, 0, 0, 0}, 0},         // nobody bet yet this street: check
        {3, {0, 50, 0, 0, 0}, -1},       // a bet below the ante still stands: fold
        {5, {0, 0, 0, 0, 100}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("dealt " + std::to_string(c.dealt));
        // Called on the class with plain arguments, so the rule is tried without a turn, a deal or
        // the bar on the table.
        EXPECT_EQ(c.sends, PokerHKBar::checkOrFoldAmount(c.dealt, 100, c.bets, 5));
    }
}

TEST_F(PokerHKWidgetsTest, PreselectingTicksOneBoxAndTheCheckButtonCannotBePreselected) {
    bar->changeState(2);
    bar->setDisableState(4);
    // The taps below go through the screen, so the bar must be visible to receive them.
    bar->setVisible(true);
    ASSERT_TRUE(screen.tap("bt4"));
    EXPECT_EQ(4, bar->preselectedAction);
    EXPECT_TRUE(box(4)->isSelected());
    ASSERT_TRUE(screen.tap("bt1"));
    EXPECT_EQ(1, bar->preselectedAction);
    EXPECT_FALSE(box(4)->isSelected());
    // Button 3 is hidden, so no tap on the screen can reach it; its handler is called directly.
    // The earlier choice, 1, has to survive.
    bar->onTouchBt(bt(3), eng::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(1, bar->preselectedAction) << "the hidden check box takes no pre-selection";
    ASSERT_TRUE(screen.tap("bt1"));
    EXPECT_EQ(-1, bar->preselectedAction) << "a second tap unticks";
}

TEST_F(PokerHKWidgetsTest, TheDialogReportsOnlyTheAcceptedPickAndStartsAgainWithNoneAtTheNextShow) {
    UISelectCardPokerHK* dialog = table->dialog;
    dialog->show(12, 40);
    ASSERT_TRUE(dialog->isShown());
    // Touches are handed straight to the dialog's handler with the child of the given tag. Only
    // the end of a touch is sent, which is enough to pick or accept.
    auto touch = [&](int tag) {
        dialog->onBtTouch(dialog->getChildByTag(tag), eng::ui::Widget::TouchEventType::ENDED);
    };
    touch(UISelectCardPokerHK::kTagAccept);
    EXPECT_TRUE(table->answers.empty()) << "no pick, no answer";
    EXPECT_TRUE(dialog->isShown());
    // Two picks before one accept: the later one replaces the earlier, so the single answer is 1,
    // the index of the second card.
    touch(UISelectCardPokerHK::kTagFirstCard);
    touch(UISelectCardPokerHK::kTagSecondCard);
    touch(UISelectCardPokerHK::kTagAccept);
    EXPECT_EQ(std::vector<int>{1}, table->answers);
    EXPECT_FALSE(dialog->isShown()) << "closed by its accept";
    dialog->close();  // a second close of a closed dialog does nothing
    dialog->show(3, 4);
    // -1 means no card picked. If show() left the old value, the accept below would answer 1 again
    // without a touch on a card.
    EXPECT_EQ(-1, dialog->selection);
    touch(UISelectCardPokerHK::kTagAccept);
    EXPECT_EQ(std::vector<int>{1}, table->answers) << "the last hand's pick does not carry over";
    touch(UISelectCardPokerHK::kTagFirstCard);
    touch(UISelectCardPokerHK::kTagAccept);
    // The first card answers 0, which must count as a real pick and not as none.
    EXPECT_EQ((std::vector<int>{1, 0}), table->answers);
    // Cards out of the deck never open it.
    dialog->show(-1, 60);
    // Card ids run from 0 to 51 for the 52 cards, so both -1 and 60 lie outside.
    EXPECT_FALSE(dialog->isShown());
}

TEST_F(PokerHKWidgetsTest, TheHelpListsNineStudRowsAndTheRoyalFlushSharesTheTopRow) {
    PokerHKHelp* help = table->help;
    EXPECT_EQ(9, help->rowCount);
    const char* keys[9] = {"groupHighCardHK",   "groupPairHK",    "groupTwoPairsHK",
                           "groupThreeKindsHK", "groupStraight",  "groupFlushHK",
                           "groupFullHouse",    "groupFourKinds", "groupRoyalFlush"};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(keys[i], help->rowNames[i]) << i;
        // The lookup falls back to an empty text, so a key missing from the configuration fails
        // here instead of showing a blank row.
        EXPECT_FALSE(util_getConfig(keys[i], eng::Value("")).asString().empty()) << keys[i] << " has a text";
    }
    // The top row keeps the straight-flush cards: 8 9 10 J Q of clubs.
    const int row8[5] = {6 * 4 + 1, 7 * 4 + 1, 8 * 4 + 1, 9 * 4 + 1, 10 * 4 + 1};
    // A card id is the rank counted from the two, times four, plus the suit, with clubs as 1. The
    // eight is 6 * 4 + 1 = 25, and the row goes on in steps of four: 29, 33, 37, 41.
    for (int j = 0; j < 5; ++j) EXPECT_EQ(row8[j], help->rowCards[8][j]);
    // Hand types 8 and 9 share row 8, so nine rows serve ten types. Type 10 is past the last and
    // gives -1, no row to mark.
    EXPECT_EQ(8, PokerHKHelp::rowOfType(8));
    EXPECT_EQ(8, PokerHKHelp::rowOfType(9));
    EXPECT_EQ(0, PokerHKHelp::rowOfType(0));
    EXPECT_EQ(-1, PokerHKHelp::rowOfType(10));
    ASSERT_TRUE(screen.tap("btHelp"));
    // The popup is a child of the current scene, found by its tag; the help widget itself does not
    // hold it.
    eng::Node* popup = GlobalVar::curScene->getChildByTag(PokerHelp::kTagPopup);
    ASSERT_NE(nullptr, popup);
    int names = 0;
    // Only labels directly under the popup are counted, one for each row's name, so another label
    // added there would raise the count.
    for (eng::Node* child : popup->getChildren())
        if (dynamic_cast<eng::Label*>(child)) ++names;
    EXPECT_EQ(9, names);
    // A tap at this point closes the popup, and the frame after it lets the removal take effect
    // before the scene is searched again.
    screen.tapAt(eng::Vec2(1280, 720));
    frames(1);
    EXPECT_EQ(nullptr, GlobalVar::curScene->getChildByTag(PokerHelp::kTagPopup));
}

namespace {

// The stud seats panel alone on the table, drawing what a test hands it.
class PokerHKChairTest : public PokerHKWidgetsTest {
  protected:
    void SetUp() override {
        PokerHKWidgetsTest::SetUp();
        panel = PokerHKChair::create();
        ASSERT_NE(nullptr, panel->loadGUI(Constants::UI_G_POKERHK));
        table->addChild(panel, 2);
        // Turns the dealing flight on; a test that needs its cards in place at once switches it
        // off again.
        panel->dealAnimated = true;
    }
    // Builds a hand the way the panel reads it: slot 0 is for the count and the ids start at 1, so
    // {-1, 20} lies as 2, -1, 20. The caller owns the array and must give it back through
    // deleteCardsMem().
    static int* counted(std::initializer_list<int> ids) {
        int* cards = ChairUI::prepareCardsMem(static_cast<unsigned>(ids.size()), 0);
        int i = 1;
        for (int id : ids) cards[i++] = id;
        return cards;
    }
    void draw(int seat, std::initializer_list<int> ids) {
        int* cards = counted(ids);
        panel->updateCards(seat, cards, true);
        // The array lives only for this one call, so what kept() reads later is the panel's own
        // record of the seat.
        ChairUI::deleteCardsMem(cards);
    }
    // Turns the counted array back into a plain list by skipping slot 0 and taking as many ids as
    // it says. A seat with no hand gives an empty list.
    std::vector<int> kept(int seat) const {
        const int* cards = panel->seatCards[seat];
        return cards ? std::vector<int>(cards + 1, cards + 1 + cards[0]) : std::vector<int>();
    }
    // Where card i of the seat lies once it landed: 100 units apart across the avatar.
    eng::Vec2 place(int seat, int i) const {
        eng::Node* avatar =
            eng::ui::Helper::seekWidgetByName(panel->getRootWidget(), "avaNo" + std::to_string(seat));
        // The offsets run from -200 for card 0 through 0 for card 2 to 200 for card 4, so five
        // cards are centred on the avatar. The point goes through world space because the cards'
        // positions are in the panel's coordinates, not the avatar's.
        return panel->convertToNodeSpace(avatar->convertToWorldSpaceAR(eng::Vec2(-200.0f + 100.0f * i, 0)));
    }
    PokerHKChair* panel = nullptr;
};

}  // namespace

TEST_F(PokerHKChairTest, StaleRedrawsAreIgnoredAndOnlyTheNewCardFliesAfterItsWait) {
    const int seat = 1;
    draw(seat, {-1, 20});
    // Lets the first deal finish, so that later movement can only come from the redraws.
    frames(30);
    draw(seat, {-1});  // a late step of the opening deal
    EXPECT_EQ((std::vector<int>{-1, 20}), kept(seat)) << "the longer hand stays";
    // As long as the hand already kept, so length alone does not reject it; it is dropped because
    // 20 would become -1. The next redraw changes only the back, -1 to -2, and loses no shown
    // card, so it is taken.
    draw(seat, {-1, -1});  // would turn the shown card back into a back
    EXPECT_EQ((std::vector<int>{-1, 20}), kept(seat));
    draw(seat, {-2, 20});  // a golden back is no stale redraw
    EXPECT_EQ((std::vector<int>{-2, 20}), kept(seat));

    draw(seat, {-2, 20, 33});
    // The nodes are fetched after the redraw, so they are the ones now on the table.
    eng::Node* first = panel->cardAt(seat, 0);
    eng::Node* second = panel->cardAt(seat, 1);
    eng::Node* third = panel->cardAt(seat, 2);
    ASSERT_TRUE(first && second && third);
    EXPECT_LT(first->getPosition().distance(place(seat, 0)), 1.0f) << "cards already there are only placed";
    EXPECT_LT(second->getPosition().distance(place(seat, 1)), 1.0f);
    EXPECT_GT(third->getPosition().distance(place(seat, 2)), 50.0f)
        << "the new card starts at the table centre";
    EXPECT_NEAR(0.1f, third->getScale(), 1e-3);
    // The counts depend on the length of a frame. At 0.025 s, say, 11 frames make 0.275 s, still
    // inside the 0.3 s wait, and 22 make 0.55 s, past both the wait and the 0.2 s flight. A change
    // to the delay, the flight or the frame step needs new counts.
    frames(11);  // its flight starts only after 0.3 s
    EXPECT_NEAR(0.1f, third->getScale(), 1e-3) << "still waiting";
    EXPECT_GT(third->getPosition().distance(place(seat, 2)), 100.0f);
    frames(11);  // the 0.2 s flight
    EXPECT_LT(third->getPosition().distance(place(seat, 2)), 1.0f);
    frames(20);  // the turn over
    // The width is back at the card's full scale and the frame is the face of 33, so the card
    // ended face up.
    EXPECT_NEAR(PokerHKChair::kCardScale, third->getScaleX(), 1e-3);
    EXPECT_EQ(ChairUI::getCardTextureName(33, false, true),
              dynamic_cast<eng::Sprite*>(third)->getSpriteFrameName());
}

TEST_F(PokerHKChairTest, AFoldGreysEveryCardAndMarksTheSeatAndOneCardCanBeGreyedAlone) {
    // Without the flight the cards can be checked right after drawing, with no frames to run.
    panel->dealAnimated = false;
    draw(0, {12, 20, 33});
    panel->foldCard(0, 0);
    // seatFolded holds the index of a single greyed card, here 0, while -1 stands for the whole
    // hand. Folding the seat afterwards replaces the 0 and greys cards 1 and 2 as well.
    EXPECT_EQ(0, panel->seatFolded[0]);
    EXPECT_EQ(eng::Color3B(166, 166, 166), panel->cardAt(0, 0)->getColor());
    EXPECT_EQ(eng::Color3B::WHITE, panel->cardAt(0, 1)->getColor());
    panel->fold(0);
    EXPECT_EQ(-1, panel->seatFolded[0]);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(eng::Color3B(166, 166, 166), panel->cardAt(0, i)->getColor()) << i;
}

TEST_F(PokerHKChairTest, ASeatsLabelNamesItsActionAndAHiddenSeatGetsNone) {
    eng::ui::Widget* avatar = panel->seatWidget("avaNo", 2);
    ASSERT_NE(nullptr, avatar);
    // The seat must be visible first, as an action for a hidden one is ignored.
    avatar->setVisible(true);
    const std::pair<int, const char*> codes[] = {{1, "win"}, {2, "check"}, {3, "call"}, {6, "bet"}};
    for (const auto& [code, key] : codes) {
        panel->updatePlayerAction(2, code);
        // The label is found by the seat number added to a base tag, so each seat has its own.
        auto* label = dynamic_cast<eng::Label*>(panel->getChildByTag(2 + ChairUI::TAG_ACTION));
        ASSERT_NE(nullptr, label);
        EXPECT_EQ(util_getText(key), label->getString()) << code;
    }
    avatar->setVisible(false);
    panel->updatePlayerAction(2, 3);
    // 6 is the last code of the loop above; the 3 sent while the seat was hidden must not replace
    // it.
    EXPECT_EQ(6, panel->seatAction[2]) << "a hidden seat changes nothing";
}
