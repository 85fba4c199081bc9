// The Mậu binh table on a table of the real local server: the deal into the arrangement panel,
// the rows changing places by taps and by drags (a drop between rows, a drag put back outside,
// short drags that are taps), the row labels following every change, the bar's buttons, and the
// arrangement the server receives when the player is ready.
#include <gtest/gtest.h>

#include <algorithm>

#include "BinhTableFixture.h"
#include "NetworkManager.h"
#include "ScreenDriver.h"
#include "UtilText.h"

namespace {

class BinhTableTest : public BinhTableFixture {
  protected:
    void SetUp() override {
        BinhTableFixture::SetUp();
        enterBinhTable();
        ASSERT_TRUE(untilArranging()) << "no hand the player plays was dealt";
    }
    // The three row labels of the large panel as the rules name each row.
    void expectRowLabels() {
        const std::vector<int> cards = arrangement();
        ASSERT_EQ(cards.size(), 13u);
        _CardGroup hand = CardUtils::emptyGroup();
        for (int id : cards) CardUtils::addCard(hand, id);
        const int type = BinhChair::rules().getBinhType(hand);
        const bool special = type >= 4 || ((type == 2 || type == 3) && BinhChair::_canShowBao(hand, type));
        for (int r = 0; r < 3; ++r) {
            _CardGroup row = CardUtils::emptyGroup();
            for (int i = 5 * r; i < 5 * r + (r == 2 ? 3 : 5); ++i) CardUtils::addCard(row, cards[i]);
            const std::string expected =
                special ? ""
                        : BinhChair::_getGroupType(BinhChair::rules().findBestGroup(row).groupType, true);
            EXPECT_EQ(zoomText("lblChi0_" + std::to_string(r)), expected) << "row " << r;
        }
        EXPECT_EQ(bar()->barState, special ? BinhBar::kStateSpecial : BinhBar::kStateArranging);
    }
    std::vector<int> barCopy() const {
        return std::vector<int>(bar()->arrangement.cards,
                                bar()->arrangement.cards + bar()->arrangement.cards_count);
    }
    testsupport::ScreenDriver screen;
};

TEST_F(BinhTableTest, TheDealOpensTheArrangementPanelWithTheDealtHand) {
    EXPECT_TRUE(panel->zoomPanel()->isVisible());
    EXPECT_FALSE(panel->miniPanel()->isVisible());
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_TRUE(buttonShown("bt_ready"));
    EXPECT_FALSE(buttonShown("bt_resort"));
    const BinhData d = logic()->getGameData();
    std::vector<int> dealt(d.hands[myChair()].cards, d.hands[myChair()].cards + 13);
    EXPECT_EQ(arrangement(), dealt);
    EXPECT_EQ(barCopy(), dealt);
    for (int slot = 0; slot < 13; ++slot) {
        ASSERT_NE(card(slot), nullptr) << slot;
        EXPECT_EQ(card(slot)->getTag(), BinhChair::kTagCard + dealt[slot]);
    }
    expectRowLabels();
}

TEST_F(BinhTableTest, ATapOnACardAndATapOnAnotherSwapThem) {
    const std::vector<int> before = arrangement();
    eng::Node* first = card(0);
    eng::Node* last = card(12);
    const eng::Vec2 at0 = first->getPosition();
    const eng::Vec2 at12 = last->getPosition();
    tapCard(0);
    EXPECT_EQ(panel->pickedCard, first) << "the first tap selects";
    EXPECT_EQ(arrangement(), before);
    tapCard(12);
    frames(12);  // the glides end
    std::vector<int> expected = before;
    std::swap(expected[0], expected[12]);
    EXPECT_EQ(arrangement(), expected);
    EXPECT_EQ(barCopy(), expected);
    EXPECT_EQ(panel->pickedCard, nullptr);
    EXPECT_FALSE(panel->cardsLocked);
    EXPECT_EQ(first->getPosition(), at12);
    EXPECT_EQ(last->getPosition(), at0);
    expectRowLabels();
    // A tap on a card and on the same card again puts it down.
    tapCard(3);
    tapCard(3);
    EXPECT_EQ(panel->pickedCard, nullptr);
    EXPECT_EQ(arrangement(), expected);
}

TEST_F(BinhTableTest, DragsSwapPutBackOrSelect) {
    const std::vector<int> before = arrangement();
    // A drop of a bottom-row card on a top-row card: the two change rows.
    eng::Node* lifted = card(1);
    eng::Node* target = card(11);
    const eng::Vec2 grab = centre(lifted);
    // The lifted card's top-left corner lands inside the target.
    const eng::Vec2 drop =
        centre(target) + (grab - lifted->convertToWorldSpace(eng::Vec2(0, lifted->getContentSize().height))) +
        eng::Vec2(20, -20);
    drag(grab, drop);
    frames(12);
    std::vector<int> expected = before;
    std::swap(expected[1], expected[11]);
    EXPECT_EQ(arrangement(), expected);
    EXPECT_EQ(panel->pickedCard, nullptr);
    expectRowLabels();

    // Dragged far off every card: back in its place, nothing selected, nothing swapped.
    eng::Node* c = card(5);
    const eng::Vec2 home = c->getPosition();
    drag(centre(c), eng::Vec2(60, 1380));
    frames(12);
    EXPECT_EQ(arrangement(), expected);
    EXPECT_EQ(c->getPosition(), home);
    EXPECT_EQ(panel->pickedCard, nullptr);
    EXPECT_EQ(c->getLocalZOrder(), panel->cardZ(5));

    // Moved less than 20 units: no target marked, and released it is a tap that selects.
    drag(centre(c), centre(c) + eng::Vec2(12, 0), 3);
    frames(12);
    EXPECT_EQ(panel->pickedCard, c);
    EXPECT_EQ(arrangement(), expected);
    EXPECT_EQ(c->getPosition(), home);
    tapCard(5);  // put down again
    EXPECT_EQ(panel->pickedCard, nullptr);

    // Moved 40 units onto nothing but released under 80 units: still a tap.
    drag(centre(c), centre(c) + eng::Vec2(0, -40), 4);
    frames(12);
    EXPECT_EQ(panel->pickedCard, c);
    EXPECT_EQ(arrangement(), expected);
}

// A target marked on the way stays marked when the finger comes back near where it started:
// marking waits for 20 units, and releasing there still swaps with it.
TEST_F(BinhTableTest, ATargetMarkedOnTheWayStaysMarkedNearTheStart) {
    const std::vector<int> before = arrangement();
    eng::Node* lifted = card(1);
    eng::Node* target = card(6);
    const eng::Vec2 start = centre(lifted);
    const eng::Vec2 corner = lifted->convertToWorldSpace(eng::Vec2(0, lifted->getContentSize().height));
    const eng::Vec2 over = centre(target) + (start - corner) + eng::Vec2(20, -20);
    input()->injectTouchBegan(1, start);
    frames(1);
    for (int i = 1; i <= 6; ++i) {
        input()->injectTouchMoved(1, start + (over - start) * (i / 6.0f));
        frames(1);
    }
    EXPECT_EQ(target->getName(), "moved");
    // Straight back to 5 units from the start: no new marking there.
    input()->injectTouchMoved(1, start + eng::Vec2(5, 0));
    frames(1);
    EXPECT_EQ(target->getName(), "moved");
    input()->injectTouchEnded(1, start + eng::Vec2(5, 0));
    frames(12);
    std::vector<int> expected = before;
    std::swap(expected[1], expected[6]);
    EXPECT_EQ(arrangement(), expected);
}

TEST_F(BinhTableTest, ReadySendsTheArrangementAndShowsTheCompactHand) {
    tapCard(2);
    tapCard(7);
    frames(12);
    const std::vector<int> sent = arrangement();
    ASSERT_TRUE(screen.tap("bt_ready"));
    frames(4);  // the request reaches the server 0.05 s later
    ASSERT_FALSE(heardShows().empty());
    EXPECT_EQ(heardShows().back().cards, sent);
    EXPECT_EQ(heardShows().back().claim, BinhBar::kClaimOrdinary);
    // For a second no button; then "bt_resort" alone.
    EXPECT_FALSE(buttonShown("bt_ready"));
    EXPECT_FALSE(buttonShown("bt_resort"));
    frames(42);
    EXPECT_TRUE(buttonShown("bt_resort"));
    EXPECT_FALSE(buttonShown("bt_ready"));
    EXPECT_FALSE(panel->zoomPanel()->isVisible());
    EXPECT_TRUE(panel->miniPanel()->isVisible());
    const std::string mark =
        panel->checkBinhLung(0) ? util_getText("binhLungLbl") : util_getText("readyBinh");
    EXPECT_EQ(miniText("lblBinhLung0"), mark);
    // Thirteen cards in the compact hand, each row as its best hand orders it.
    int shown = 0;
    for (int i = 0; i < 13; ++i)
        shown += panel->miniPanel()->getChildByTag(BinhChair::kTagCard + i) != nullptr;
    EXPECT_EQ(shown, 13);
    // Taking it back: the arrangement panel again, and the server hears a withdrawal.
    ASSERT_TRUE(screen.tap("bt_resort"));
    frames(44);
    EXPECT_EQ(heardShows().back().claim, BinhBar::kClaimWithdraw);
    EXPECT_TRUE(panel->zoomPanel()->isVisible());
    EXPECT_TRUE(buttonShown("bt_ready"));
}

TEST_F(BinhTableTest, TwoPressesWithinASecondSendOnce) {
    ASSERT_TRUE(screen.tap("bt_ready"));
    EXPECT_FALSE(screen.tap("bt_resort")) << "no button for a second after a press";
    frames(20);
    EXPECT_EQ(heardShows().size(), 1u);
}

// A claim of six pairs the cards do not hold: the server scores the hand as arranged, and the
// table settles every pair of players exactly as the server did.
TEST_F(BinhTableTest, AClaimTheCardsDoNotHoldIsSettledAsTheServerSettledIt) {
    _CardGroup hand = CardUtils::emptyGroup();
    for (int id : arrangement()) CardUtils::addCard(hand, id);
    if (BinhChair::rules().getBinhType(hand) == 4) GTEST_SKIP() << "the dealt hand holds six pairs";
    CommandNotifyShowCardsBinh claim = CommandNotifyShowCardsBinh_init_zero;
    claim.cmdId = kCmdNotifyShowCards;
    claim.cards = hand;
    claim.binhType = 4;
    claim.chair = myChair();
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&claim, CommandNotifyShowCardsBinh_fields,
                                                     BinhBar::kMaxEncodedSize);
    const size_t seen = table->results.size();
    ASSERT_TRUE(runUntil([&] { return table->results.size() > seen; }, 90.0f));
    ASSERT_NE(ListeningBinhReferee::heardLast(), nullptr);
    const int me = myChair();
    EXPECT_TRUE(table->lastTypes[me] == 0 || table->lastTypes[me] == 1) << table->lastTypes[me];
    const SERVER::sBinhUserData& server = ListeningBinhReferee::heardLast()->getUserData(me);
    const CLIENT::sBinhUserData* client = logic()->getUserDatas();
    int opponents = 0;
    for (int q = 0; q < 4; ++q) {
        if (q == me || table->lastTypes[q] < 0) continue;
        ++opponents;
        EXPECT_EQ(client[me].totalMoney[q], server.money[q]) << "against chair " << q;
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(client[me].chiMoney[q][r], server.chiMoney[q][r]) << q << " row " << r;
    }
    EXPECT_GT(opponents, 0);
    // No special name on the player's seat; his rows are compared.
    frames(80);
    EXPECT_NE(miniText("lblBinhLung0"), util_getText("binh6pairs"));
    EXPECT_NE(table->getChildByTag(BinhChair::kTagOverlay), nullptr);
}

}  // namespace
