// The Tá lả table's card rows and seat marks, at a table of the real local server: the 63-slot
// array each seat gets from a game state (discards, laid melds, an opponent's eaten cards, the
// hand rows shown by phase, the reveal), the melds against the rule engine over many random
// hands, the card pictures, the seat marks, and notices with cards or chairs out of range.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "TalaTableFixture.h"
#include "nodes/Sprite.h"
#include "rules/CardText.h"
#include "scene/Director.h"
#include "scene/GLView.h"

namespace {

// These tests seat the player at a real table, build game states by hand and check what the table
// draws from them. Most call buildSeatArray and read the returned slot array: slot 0 holds the
// count 63, slots 1 to 10 the hand row, 11 to 14 the discards, 15 to 53 three meld rows of 13, and
// 54 to 63 the hand shown apart, with -3 for an empty slot. Others drive the panel or the table's
// notice handlers directly and look at sprites, labels and positions. An array taken from
// buildSeatArray or prepareCardsMem has to be given back through deleteCardsMem, either by the
// test or by slots().
class TalaRowsTest : public TalaTableFixture {
  protected:
    void SetUp() override {
        TalaTableFixture::SetUp();
        enterTalaTable();
        // Quick play may leave the player watching, with a chair number past the seats. The fatal
        // check makes GoogleTest skip the test body in that case.
        ASSERT_TRUE(seated());
        me = myChair();
        // The next chair round the table serves as the opponent; from chair 3 it wraps to 0.
        other = (me + 1) % 4;
    }
    static _CardGroup cards(const std::string& text) { return cardtext::tala(text); }
    // Builds a state with four playing chairs and no cards, so a test fills in only the chair it
    // looks at.
    static TaLaData blank(int phase) {
        TaLaData d = TaLaData_init_zero;
        d.phase = phase;
        // The zeroed message has counts of 0; setting them to 4 makes the per-chair entries part
        // of it.
        d.hands_count = d.piles_count = d.laidMelds_count = d.playing_count = 4;
        for (int c = 0; c < 4; ++c) {
            // Zero is a real card id, so the groups are set with the rules' own empty value
            // instead of being left zeroed.
            d.hands[c] = CardUtils::emptyGroup();
            d.piles[c] = CardUtils::emptyGroup();
            d.laidMelds[c] = TalaRule::emptyPhom();
            d.playing[c] = 1;
        }
        return d;
    }
    // Copies slots first to last, both included, and then frees the array. The caller must not
    // read the array again, so this has to be the last use of it.
    std::vector<int> slots(const int* a, int first, int last) {
        std::vector<int> out;
        for (int n = first; n <= last; ++n) out.push_back(a[n]);
        ChairUI::deleteCardsMem(const_cast<int*>(a));
        return out;
    }
    int me = 0;
    int other = 1;
};

TEST_F(TalaRowsTest, DiscardsAndLaidMeldsFillTheirRows) {
    TaLaData d = blank(7);
    d.piles[other] = cards("5c 9d");
    d.laidMelds[other].meldCount = 2;
    d.laidMelds[other].melds[0] = cards("3h 4h 5h");
    d.laidMelds[other].melds[1] = cards("Ks Kc Kd Kh");
    d.hands[other] = cards("2s 7d");
    int* a = table->buildSeatArray(other, d, CardUtils::emptyGroup(), false, false);
    ASSERT_EQ(TalaChair::kSlots, a[0]);
    const _CardGroup pile = cards("5c 9d");
    // Discards keep the order they were thrown in and start at slot 11.
    EXPECT_EQ(pile.cards[0], a[11]);
    EXPECT_EQ(pile.cards[1], a[12]);
    EXPECT_EQ(-3, a[13]);
    // The first meld starts at slot 15 and the second 13 slots later, at 28, however short the
    // first one is. Three cards fill 15 to 17 and leave 18 empty.
    EXPECT_EQ(cards("3h").cards[0], a[15]);
    EXPECT_EQ(cards("5h").cards[0], a[17]);
    EXPECT_EQ(-3, a[18]);
    EXPECT_EQ(cards("Ks").cards[0], a[28]);
    EXPECT_EQ(cards("Kh").cards[0], a[31]);
    // An opponent's hand is not drawn in the throw phase.
    EXPECT_EQ(std::vector<int>(10, -3), slots(a, 1, 10));
}

TEST_F(TalaRowsTest, OpponentHandRowsShowOnlyInTheDealAndDrawPhasesOrTheReveal) {
    struct Case {
        int phase;
        bool reveal;
        bool shown;
    } cases[] = {{5, false, true},  {6, false, true},  {7, false, false},
                 {8, false, false}, {9, false, false}, {7, true, true}};
    for (const Case& k : cases) {
        TaLaData d = blank(k.phase);
        d.hands[other] = cards("2s 7d Jc");
        int* a = table->buildSeatArray(other, d, CardUtils::emptyGroup(), false, k.reveal);
        // An empty slot holds -3 while card ids start at 0, so the sign of the first hand slot
        // tells whether the row is shown. It is read before the array is freed.
        const bool any = a[1] >= 0;
        ChairUI::deleteCardsMem(a);
        EXPECT_EQ(k.shown, any) << "phase " << k.phase << " reveal " << k.reveal;
    }
}

TEST_F(TalaRowsTest, AnOpponentsEatenCardsStandInHisMeldRowsAtMostThree) {
    TaLaData d = blank(7);
    // Four eaten cards (more than the rules allow): three rows of one card each, the fourth left out.
    d.hands[other] = cards("2s 7d Jc 9h 4c");
    // A flag of 1 marks a card in the hand as eaten.
    for (int i = 0; i < 4; ++i) d.hands[other].cardFlags[i] = 1;
    int* a = table->buildSeatArray(other, d, CardUtils::emptyGroup(), false, false);
    // Eaten card number i, counted from 0, heads meld row i at slot 15 + 13 * i, which gives 15,
    // 28 and 41.
    EXPECT_EQ(cards("2s").cards[0], a[15]);
    EXPECT_EQ(-3, a[16]);
    EXPECT_EQ(cards("7d").cards[0], a[28]);
    EXPECT_EQ(cards("Jc").cards[0], a[41]);
    // A fourth row by the same step would start at slot 54, which belongs to the hand shown apart,
    // so the check runs on to 63 to prove that 9h did not spill over.
    for (int n = 42; n <= 63; ++n) EXPECT_EQ(-3, a[n]) << n;
    ChairUI::deleteCardsMem(a);
    // Once he has laid his melds, the laid melds take the rows.
    d.hands[other] = cards("4c 8d");
    d.laidMelds[other].meldCount = 1;
    d.laidMelds[other].melds[0] = cards("2s 2c 2d");
    a = table->buildSeatArray(other, d, CardUtils::emptyGroup(), false, false);
    EXPECT_EQ(cards("2c").cards[0], a[16]);
    // A single laid meld fills slots 15 to 17, so the second row has to be empty.
    EXPECT_EQ(-3, a[28]);
    ChairUI::deleteCardsMem(a);
}

TEST_F(TalaRowsTest, TheRevealSortsMeldsFirstLeavesEatenCardsOutAndTheLastRowTakesAHandApart) {
    TaLaData d = blank(7);
    d.hands[other] = cards("9c 3h Kd 4h 5h");
    int* a = table->buildSeatArray(other, d, CardUtils::emptyGroup(), false, true);
    const std::vector<int> row = slots(a, 1, 5);
    // The expected order is the first arrangement the rule engine offers for the same five cards.
    const _CardGroup sorted = TalaRule::autoSortCards(cards("9c 3h Kd 4h 5h")).front();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(sorted.cards[i], row[i]);
    // Index 0 is 9c, the first card in the text. Flagged as eaten, it drops out of the revealed
    // row and leaves four of the five cards.
    d.hands[other].cardFlags[0] = 1;
    a = table->buildSeatArray(other, d, CardUtils::emptyGroup(), false, true);
    std::set<int> revealed;
    for (int n = 1; n <= 10; ++n)
        if (a[n] >= 0) revealed.insert(a[n]);
    ChairUI::deleteCardsMem(a);
    EXPECT_EQ(0u, revealed.count(cards("9c").cards[0]));
    EXPECT_EQ(4u, revealed.size());
    // A hand shown apart goes to the fourth row, where the hand row is shown at all.
    d.phase = 6;
    a = table->buildSeatArray(other, d, CardUtils::emptyGroup(), true, false);
    EXPECT_EQ(-3, a[1]);
    EXPECT_EQ(d.hands[other].cards[0], a[54]);
    ChairUI::deleteCardsMem(a);
}

TEST_F(TalaRowsTest, MeldsShownMatchTheRuleEngineOverManyRandomHands) {
    // The fixed seed repeats the same hands with a given standard library, so a failing round can
    // be run again by its number.
    std::mt19937 rng(20261228);
    for (int round = 0; round < 300; ++round) {
        std::vector<int> deck(52);
        for (int i = 0; i < 52; ++i) deck[i] = i;
        std::shuffle(deck.begin(), deck.end(), rng);
        TaLaData d = blank(7);
        _CardGroup hand = CardUtils::emptyGroup();
        for (int i = 0; i < 10; ++i) CardUtils::addCard(hand, deck[i], 0);
        // The melds the rules find in a random hand are laid; the rest stays in the hand.
        const _AllPhom found = TalaRule::getUserAllPhom(hand, true);
        d.laidMelds[other] = found;
        d.hands[other] = TalaRule::findCardsNotInPhom(hand, found);
        // The discards come from deck places 10 to 13, after the ten hand cards, so no card is
        // dealt twice.
        for (int i = 10; i < 14; ++i) CardUtils::addCard(d.piles[other], deck[i], 1);
        int* a = table->buildSeatArray(other, d, CardUtils::emptyGroup(), false, true);
        for (int m = 0; m < 3; ++m) {
            // Melds past the count the rules found are expected to be empty rows, whatever their
            // groups hold.
            const int inUse = m < TalaRule::countOfMelds(found) ? CardUtils::countOf(found.melds[m]) : 0;
            for (int i = 0; i < 13; ++i) {
                const int want = i < inUse ? found.melds[m].cards[i] : -3;
                // The largest index is 15 + 13 * 2 + 12 = 53, the last slot before the hand shown
                // apart.
                ASSERT_EQ(want, a[15 + 13 * m + i]) << "round " << round << " meld " << m << " card " << i;
            }
        }
        // A multiset keeps repeats, so the size check catches a lost card (10 in hand and melds
        // plus 4 discards make 14), and the comparison with a plain set catches a card drawn
        // twice.
        std::multiset<int> all;
        for (int n = 1; n <= 63; ++n)
            if (a[n] >= 0) all.insert(a[n]);
        ChairUI::deleteCardsMem(a);
        EXPECT_EQ(14u, all.size()) << "round " << round;
        EXPECT_EQ(std::set<int>(all.begin(), all.end()).size(), all.size());
    }
}

TEST_F(TalaRowsTest, CardPicturesFollowTheAtlasNumbering) {
    struct Case {
        const char* card;
        int picture;
    } cases[] = {{"As", 48}, {"2c", 1}, {"Kh", 47}, {"2s", 0}, {"Ad", 50}, {"10h", 35}};
    // Pictures run from the twos up to the aces, four to a kind, in the order spades, clubs,
    // diamonds, hearts. So 10h is 8 * 4 + 3 = 35, and the aces start at 48.
    for (const Case& k : cases)
        EXPECT_EQ(k.picture, TalaChair::getClientCardIdx(cards(k.card).cards[0])) << k.card;
    // Ids stop at 51, so 52 is the first one past the deck; -3 is the empty slot mark.
    EXPECT_EQ(-1, TalaChair::getClientCardIdx(52));
    EXPECT_EQ(-1, TalaChair::getClientCardIdx(-3));
}

// Positive values show their remainder by 1000 as points: 1047 and 47 both read 47, while 1000 and
// 2000 leave 0 and show no text. Negative values are codes with texts of their own, and 0 hides
// the label.
TEST_F(TalaRowsTest, SeatMarksByValue) {
    const int seat = 0;
    struct Case {
        int value;
        std::string text;
    } cases[] = {{1000, ""},
                 {2000, ""},
                 {1047, "47" + util_getText("point")},
                 {47, "47" + util_getText("point")},
                 {1, "1" + util_getText("point")},
                 {1130, "130" + util_getText("point")},
                 {-1, util_getText("mom")},
                 {-2, util_getText("u")},
                 {-3, ""},
                 {0, "(hidden)"}};
    for (const Case& k : cases) {
        panel()->updatePlayerAction(seat, k.value);
        EXPECT_EQ(k.text, markOf(seat)) << k.value;
    }
    // If these texts were missing, the expected strings above would be empty too and the
    // comparisons would prove little.
    EXPECT_FALSE(util_getText("point").empty());
    EXPECT_FALSE(util_getText("mom").empty());
}

TEST_F(TalaRowsTest, NoticesWithCardsOrChairsOutOfRangeAreRefusedBeforeAnythingIsDrawn) {
    // The count is taken before the bad notices and compared after them, so a sprite added by one
    // of them shows up.
    const size_t sprites = panel()->getCardLayer()->getChildren().size();
    table->handleUserGetCard(me, 52, -1, 0);
    // Here the card is good and the chair is not, the reverse of the call before, so each check is
    // tried alone.
    table->handleUserGetCard(7, 3, -1, 0);
    table->handleUserThrowCard(me, -5);
    table->handleUserThrowCard(-2, 3);
    int targets[1] = {9};
    int ids[1] = {3};
    int melds[1] = {0};
    table->handleUserSpendCard(me, targets, ids, melds, 1);
    // With the target chair now valid, only the meld index 5 is left to refuse.
    targets[0] = other;
    melds[0] = 5;
    table->handleUserSpendCard(me, targets, ids, melds, 1);
    table->handleUserShowCard(11, TalaRule::emptyPhom());
    table->handleChangeTurn(6, 10, 30);
    // A turn of the player in a phase the game does not have offers no action.
    auto* logicState = logic();
    ASSERT_NE(nullptr, logicState);
    {
        CommandNotifyChangeTurnTaLa turn = CommandNotifyChangeTurnTaLa_init_zero;
        turn.cmdId = kCmdNotifyChangeTurn;
        // The turn is given to the player's own chair, so the unknown phase is what keeps the
        // buttons away.
        turn.chair = me;
        turn.phase = 42;
        turn.seconds = 20;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(pbutil::encode(CommandNotifyChangeTurnTaLa_fields, &turn, 64, bytes));
        logicState->onServerMsg(kCmdNotifyChangeTurn, bytes.data(), static_cast<unsigned>(bytes.size()));
        for (const char* name : {"bt_obtain", "bt_steal", "bt_throw", "bt_spend", "bt_notspend", "bt_show"})
            EXPECT_FALSE(shown(name)) << name;
        EXPECT_FALSE(panel()->isInteractive());
    }
    int64_t deltas[4] = {};
    // Chairs run from 0 to 3, so 4 is the first one past the end.
    table->handleGameResult(4, deltas, deltas, 5);
    table->handleUserU(-1, false, deltas, deltas, 5, false, false, false, false);
    // Two frames pass before counting, so drawing put off to the next frame would be seen as well.
    frames(2);
    EXPECT_EQ(sprites, panel()->getCardLayer()->getChildren().size());
    // A slot holding an id past the deck is not drawn.
    int* a = ChairUI::prepareCardsMem(63, -3);
    a[11] = 60;
    // A good card right after the bad one shows that the bad slot is skipped without ending the
    // row.
    a[12] = 7;
    panel()->updateCards(1, a, true);
    ChairUI::deleteCardsMem(a);
    EXPECT_EQ(nullptr, panel()->searchCardID(60));
    EXPECT_NE(nullptr, panel()->searchCardID(7));
}

TEST_F(TalaRowsTest, PositionsFollowSlotNumbersAndALeftwardRowLaysLaterCardsUnder) {
    panel()->setState(TalaChair::kStateEnd);
    int* a = ChairUI::prepareCardsMem(63, -3);
    a[11] = 4;  // discards with a gap at slot 12
    a[13] = 8;
    panel()->updateCards(1, a, true);
    frames(40);
    eng::Vec2 first, third;
    int step = 0;
    ASSERT_TRUE(panel()->slotPosition(1, 1, 0, first, step));
    ASSERT_TRUE(panel()->slotPosition(1, 1, 2, third, step));
    EXPECT_NEAR(first.x, panel()->searchCardID(4)->getPositionX(), 0.5f);
    EXPECT_NEAR(third.x, panel()->searchCardID(8)->getPositionX(), 0.5f);
    // Slot 13 stands two steps from slot 11 although slot 12 is empty: the gap keeps its place and
    // cards do not close up.
    EXPECT_NEAR(first.x + 2 * step, third.x, 0.5f);
    // The same row drawn leftwards: each later card lies under the earlier ones.
    eng::ui::Widget* second = panel()->layoutWidget(panel()->anchorName(3, 11));
    eng::ui::Widget* firstAnchor = panel()->layoutWidget(panel()->anchorName(3, 10));
    // Anchors count from 0, so anchors 10 and 11 belong to slots 11 and 12. Putting the second to
    // the left of the first turns the row leftwards.
    second->setPositionX(firstAnchor->getPositionX() - 60);
    a[11] = 12;
    a[12] = 16;
    a[13] = 20;
    panel()->updateCards(3, a, true);
    ChairUI::deleteCardsMem(a);
    // Slot 14 ends the discard row, and the order counts down towards it: slot 11 gets 2 and slot
    // 12 gets 1, so the earlier card lies on top.
    EXPECT_EQ(14 - 1 - 11, panel()->searchCardID(12)->getLocalZOrder());
    EXPECT_EQ(14 - 1 - 12, panel()->searchCardID(16)->getLocalZOrder());
    EXPECT_GT(panel()->searchCardID(12)->getLocalZOrder(), panel()->searchCardID(20)->getLocalZOrder());
    // endGame for one seat keeps the sprites; for the table it clears them.
    panel()->endGame(3);
    EXPECT_NE(nullptr, panel()->searchCardID(12));
    panel()->endGame(-1);
    EXPECT_EQ(nullptr, panel()->searchCardID(12));
    EXPECT_TRUE(panel()->getCardLayer()->getChildren().empty());
}

TEST_F(TalaRowsTest, ShiftTopMovesOnlyTheTopSeat) {
    eng::ui::Widget* top = panel()->seatWidget("avaNo", 2);
    eng::ui::Widget* left = panel()->seatWidget("avaNo", 1);
    eng::ui::Widget* topHand = panel()->layoutWidget(panel()->anchorName(2, 0));
    ASSERT_TRUE(top && left && topHand);
    const float y2 = top->getPositionY(), y1 = left->getPositionY(), yh = topHand->getPositionY();
    const float h = panel()->getContentSize().height;
    panel()->shiftTop(0);
    EXPECT_EQ(y2, top->getPositionY());
    EXPECT_EQ(h, panel()->getContentSize().height);
    panel()->shiftTop(30);
    // The shift is divided by the panel's scale because the seats are placed in the panel's own
    // units; at a scale of 0.5, a shift of 30 would move them by 60.
    const float d = 30 / panel()->getScale();
    EXPECT_NEAR(y2 + d, top->getPositionY(), 0.01f);
    EXPECT_NEAR(yh + d, topHand->getPositionY(), 0.01f);
    EXPECT_EQ(y1, left->getPositionY());
    // A normal window is not small: nothing moves.
    const float scale = panel()->getScale();
    EXPECT_FALSE(panel()->arrangeForSmallScreen());
    EXPECT_EQ(scale, panel()->getScale());
    // On a window 240 pixels high the panel shrinks and the bottom and side seats move inward.
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    const eng::Size frame = view->getFrameSize();
    // Heights 241 and 240 stand on either side of the limit, which itself counts as small.
    view->setFrameSize(426, 241);
    EXPECT_FALSE(panel()->arrangeForSmallScreen());
    view->setFrameSize(426, 240);
    // Positions are read again here because the shift above has already moved the top seat.
    const float x1 = left->getPositionX(), x2 = top->getPositionX(), ty2 = top->getPositionY();
    const eng::Size size = panel()->getContentSize();
    EXPECT_TRUE(panel()->arrangeForSmallScreen());
    EXPECT_FLOAT_EQ(TalaChair::kSmallScreenScale, panel()->getScale());
    // Half the change in drawn width. The scale goes down, so hx is negative and x1 - hx lies
    // further right, towards the middle: a width of 800 going from 1.0 to 0.9 would give -40 and
    // move the left seat 40 inward.
    const float hx = size.width * (TalaChair::kSmallScreenScale - scale) * 0.5f;
    EXPECT_NEAR(x1 - hx, left->getPositionX(), 0.01f);
    EXPECT_EQ(x2, top->getPositionX());
    EXPECT_EQ(ty2, top->getPositionY());
    // A second call finds the scale already there and moves nothing.
    const float again = left->getPositionX();
    // The result tells that the window is small, not that something moved, so it stays true on the
    // second call.
    EXPECT_TRUE(panel()->arrangeForSmallScreen());
    EXPECT_EQ(again, left->getPositionX());
    // The view belongs to the director, not to this test, so its size is put back for whatever
    // runs next.
    view->setFrameSize(frame.width, frame.height);
}

}  // namespace
