// The Tiến lên table with the real local server: the deal, the bar the player gets, a throw by
// tapping cards and the throw button, a pass, the sort cycle, the two-seat and ranked tables.
#include <gtest/gtest.h>

#include <algorithm>

#include "TienLenFixture.h"
#include "base/Log.h"
#include "ui/Button.h"

namespace {

class TLDLSceneTest : public TienLenFixture {
  protected:
    // Frames until done() holds, answering every turn of the player: a lead throws the picked
    // cards (the opening card is picked for him) or his lowest card, a covered table is passed.
    bool play(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            if (done()) return true;
            if (myTurn() && bar->getButton("bt_fold")->isEnabled() && !answered) {
                answered = true;
                const TLMNData d = state();
                if (d.lastGroup.groupType < 0) {
                    if (bar->selectedCards.cardCount == 0) tapCard(lowestCard());
                    robot::UiScreen::tapName("bt_throw");
                } else if (int c = beatingCard(d); c >= 0 && bar->selectedCards.cardCount == 0) {
                    // The tap raises a group of the hand that beats the table.
                    tapCard(c);
                    robot::UiScreen::tapName("bt_throw");
                } else {
                    robot::UiScreen::tapName("bt_fold");
                }
            }
            if (!myTurn()) answered = false;
            frames(1);
        }
        return done();
    }
    static int lowestCard() {
        const TLMNData d = state();
        const _CardGroup& hand = d.hands[myChair()];
        return *std::min_element(hand.cards, hand.cards + hand.cards_count);
    }
    // A card of the player's hand in a group that beats the table; -1 for none.
    static int beatingCard(const TLMNData& d) {
        const _CardGroup& hand = d.hands[myChair()];
        for (pb_size_t k = 0; k < hand.cards_count; ++k) {
            const _CardGroup g = TLMNRule::getGreaterGroup(hand, d.lastGroup, hand.cards[k]);
            if (g.cardCount > 0 && g.groupType >= 0) return hand.cards[k];
        }
        return -1;
    }
    bool answered = false;
};

TEST_F(TLDLSceneTest, TheDealGivesThePlayerHisThirteenCardsAndTheBarAfterTwoSeconds) {
    enterTable(kGameTLMN);
    ASSERT_TRUE(runUntil([] { return playing() && state().state == 5; }, 120)) << "a game the player plays";
    EXPECT_TRUE(bar->isVisible());
    // During the deal every button is off; two seconds later sort is on.
    EXPECT_FALSE(bar->getButton("bt_sort")->isEnabled());
    frames(static_cast<int>(2.2f / kDt));
    const TLMNData d = state();
    const int me = myChair();
    if (d.turnChair != me) {
        EXPECT_TRUE(bar->getButton("bt_sort")->isEnabled());
        EXPECT_FALSE(bar->getButton("bt_throw")->isEnabled());
    }
    EXPECT_TRUE(panel->isInteractive());
    // The hand row holds the player's cards, every sprite a face at the hand row's height.
    const int* row = panel->seatCards[0];
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(TLDLChair::kSlots, row[0]);
    int cards = 0;
    for (int j = 1; j <= 13; ++j) cards += row[j] >= 0;
    EXPECT_EQ(13, cards);
    for (int j = 1; j <= 13; ++j) {
        eng::Sprite* s = dynamic_cast<eng::Sprite*>(handSprite(row[j]));
        ASSERT_NE(nullptr, s) << row[j];
        EXPECT_EQ(TLDLChair::faceFrame(row[j]), s->getSpriteFrameName()) << row[j];
    }
    // The opening card is picked for the player who holds it.
    if (d.firstCard >= 0 && CardUtils::getCardIndex(d.hands[me], d.firstCard) >= 0) {
        EXPECT_TRUE(raised(d.firstCard));
        EXPECT_EQ(std::vector<int>{d.firstCard}, selected());
    }
    // Every other player shows his small back.
    for (int c : occupiedChairs()) {
        if (c == me || status(c) != kSeatPlaying) continue;
        eng::ui::Widget* mini = panel->layoutWidget(panel->foldSlotName(panel->cChair(c), 0));
        ASSERT_NE(nullptr, mini);
        EXPECT_TRUE(mini->isVisible()) << "chair " << c;
    }
}

TEST_F(TLDLSceneTest, APlayerThrowsByTappingAndPassesWithTheButton) {
    enterTable(kGameTLMN);
    size_t throwsSeen = 0, passesSeen = 0;
    auto count = [&] {
        throwsSeen = passesSeen = 0;
        for (const auto& r : heardThrows().requests) (r.type >= 0 ? throwsSeen : passesSeen)++;
        return throwsSeen > 0 && passesSeen > 0;
    };
    ASSERT_TRUE(play(count, 900)) << "throws " << throwsSeen << ", passes " << passesSeen;
    for (const auto& r : heardThrows().requests) {
        if (r.type < 0) {
            EXPECT_EQ(0u, r.cards_count) << "a pass carries no cards";
            continue;
        }
        std::vector<int> ids(r.cards, r.cards + r.cards_count);
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end())) << "cards in ascending order";
        EXPECT_EQ(TLMNRule::getGroupType(CardUtils::makeGroup(ids)).groupType, r.type);
    }
}

TEST_F(TLDLSceneTest, AThrowLeavesTheHandRowForTheTableAndAPassIsMarked) {
    enterTable(kGameTLMN);
    // The player's own throw comes back: its cards lie on the table, the rest of his hand stays.
    ASSERT_TRUE(play(
        [&] { return !heardThrows().requests.empty() && heardThrows().requests.back().type >= 0; }, 900));
    const CommandNotifyThrowCardTLMN sent = heardThrows().requests.back();
    ASSERT_TRUE(runUntil(
        [&] {
            return !handSprite(sent.cards[0]) ||
                   handSprite(sent.cards[0])->getTag() == TLDLChair::kTagTableCard;
        },
        2));
    frames(1);
    for (pb_size_t k = 0; k < sent.cards_count; ++k) {
        eng::Node* card = panel->getCardsNode()->getChildByTag(TLDLChair::kTagHandCard + sent.cards[k]);
        EXPECT_EQ(nullptr, card) << "card " << sent.cards[k] << " left the hand row";
    }
    const int* row = panel->seatCards[0];
    for (int j = 1; j <= 13; ++j)
        for (pb_size_t k = 0; k < sent.cards_count; ++k) EXPECT_NE(sent.cards[k], row[j]);
    EXPECT_TRUE(selected().empty());
    EXPECT_FALSE(bar->getButton("bt_throw")->isEnabled()) << "the bar is idle after the player's own throw";
    // A pass of the player shows his pass mark.
    const size_t before = heardThrows().requests.size();
    ASSERT_TRUE(play(
        [&] {
            for (size_t i = before; i < heardThrows().requests.size(); ++i)
                if (heardThrows().requests[i].type < 0) return true;
            return false;
        },
        900));
    ASSERT_TRUE(runUntil([&] { return actionText(0) == util_getText("foldTL"); }, 2));
}

TEST_F(TLDLSceneTest, TheSortButtonCyclesItsModesAndRedrawsTheHand) {
    enterTable(kGameTLMN);
    ASSERT_TRUE(runUntil(
        [&] { return playing() && state().state >= 5 && bar->getButton("bt_sort")->isEnabled(); }, 120));
    for (int expected : {0, 1, -1}) {
        ASSERT_TRUE(robot::UiScreen::tapName("bt_sort"));
        frames(1);
        EXPECT_EQ(expected, panel->sortMode);
        EXPECT_EQ(expected, bar->sortMode());
        // The pick is emptied; the redraw picks again only what the table preselects (the opening card).
        const TLMNData d = state();
        std::vector<int> preselected;
        for (int id : panel->preselectCards)
            if (CardUtils::getCardIndex(d.hands[myChair()], id) >= 0) preselected.push_back(id);
        std::sort(preselected.begin(), preselected.end());
        EXPECT_EQ(preselected, selected());
        const _CardGroup sorted = TLMNRule::autoSortCards(d.hands[myChair()], expected);
        const int* row = panel->seatCards[0];
        for (int k = 0; k < sorted.cardCount; ++k)
            EXPECT_EQ(sorted.cards[k], row[k + 1]) << "mode " << expected;
        if (!playing()) break;
    }
}

TEST_F(TLDLSceneTest, TheTwoSeatTableBuildsItsOwnPanelAndPlays) {
    enterTable(kGameTLMNSolo);
    EXPECT_NE(nullptr, dynamic_cast<SoloTLDLScene*>(table));
    EXPECT_EQ(2, panel->seatCount());
    EXPECT_NE(nullptr, panel->layoutWidget("avaNo1"));
    EXPECT_EQ(nullptr, panel->layoutWidget("avaNo2"));
    ASSERT_TRUE(play([&] { return !heardThrows().requests.empty(); }, 900));
}

TEST_F(TLDLSceneTest, NoticesOutsideTheTableAreRefusedWithALogLine) {
    quietReferee() = true;
    enterTable(kGameTLMN);
    deliverStart(
        {{0, 5, 9, 13, 17, 21, 25, 29, 33, 37, 41, 45, 49}, {1, 2, 3, 4, 6, 7, 8, 10, 11, 12, 14, 15, 16}},
        0);
    frames(2);
    eng::LogCapture::start();
    deliverThrow(1, {60}, 0);
    EXPECT_TRUE(eng::LogCapture::contains("card id 60"));
    deliverThrow(1, {2}, 22);
    EXPECT_TRUE(eng::LogCapture::contains("combination type 22"));
    deliverThrow(7, {2}, 0);
    EXPECT_TRUE(eng::LogCapture::contains("chair 7"));
    deliverRank(1, 9, 100);
    EXPECT_TRUE(eng::LogCapture::contains("rank 9"));
    deliverTurn(5);
    EXPECT_TRUE(eng::LogCapture::contains("chair 5"));
    frames(2);
    EXPECT_EQ(nullptr, panel->getCardsNode()->getChildByTag(TLDLChair::kTagTableCard)) << "nothing was drawn";
    EXPECT_EQ(13, state().hands[1].cardCount) << "nothing was taken from a hand";
    eng::LogCapture::stop();
}

}  // namespace
