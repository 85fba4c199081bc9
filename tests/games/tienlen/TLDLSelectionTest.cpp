// The player's picking of cards at a quiet table, where the test deals: taps and the group the
// rule engine suggests for them, over many random hands, on an empty table and on a covered one;
// laying a card back; a drag across the fan; and the cards the throw button then sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "TienLenFixture.h"

namespace {

std::vector<int> idsOf(const _CardGroup& g) {
    std::vector<int> out(g.cards, g.cards + std::min<int>(g.cardCount, static_cast<int>(g.cards_count)));
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<int> unite(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end());
    a.erase(std::unique(a.begin(), a.end()), a.end());
    return a;
}

class TLDLSelectionTest : public TienLenFixture {
  protected:
    void SetUp() override {
        TienLenFixture::SetUp();
        quietReferee() = true;
        enterTable(kGameTLMN);
        ASSERT_TRUE(seated());
        ASSERT_TRUE(runUntil([] { return occupiedChairs().size() >= 2; }, 120));
        chairs = occupiedChairs();
        ASSERT_GE(chairs.size(), 2u) << "the quiet table has an opponent";
    }
    // A fresh game: the player gets `mine`, the first opponent the next 13 cards of the deck.
    void deal(const std::vector<int>& mine, const std::vector<int>& theirs) {
        std::vector<std::vector<int>> hands(4);
        hands[myChair()] = mine;
        hands[chairs[1]] = theirs;
        deliverStart(hands, -1, 7);
        frames(static_cast<int>(2.1f / kDt));  // the bar and the hand come on two seconds after the start
        ASSERT_TRUE(panel->isInteractive());
    }
    std::vector<int> hand() const { return idsOf(state().hands[myChair()]); }
    std::vector<int> chairs;
};

TEST_F(TLDLSelectionTest, TapsRaiseTheGroupsTheRuleEngineSuggestsOverManyHands) {
    std::mt19937 rng(20261228);
    for (int round = 0; round < 25; ++round) {
        std::vector<int> deck(52);
        for (int i = 0; i < 52; ++i) deck[i] = i;
        std::shuffle(deck.begin(), deck.end(), rng);
        const std::vector<int> mine(deck.begin(), deck.begin() + 13),
            theirs(deck.begin() + 13, deck.begin() + 26);
        deal(mine, theirs);
        const _CardGroup h = state().hands[myChair()];

        // The lead: one tap raises the partition's group holding the card (or the card alone).
        const int c1 = mine[rng() % 13];
        TLMNRule::SAutoTLMNData partition = TLMNRule::getAutoGroups(h, true, panel->sortMode);
        const _CardGroup g1 = TLMNRule::getAutoGroupWithCardId(partition, c1, -1);
        const std::vector<int> want1 =
            g1.cardCount > 0 && g1.groupType >= 0 ? unite(idsOf(g1), {c1}) : std::vector<int>{c1};
        tapCard(c1);
        ASSERT_EQ(want1, raisedIds()) << "round " << round << " card " << c1;
        EXPECT_EQ(want1, selected());

        // A second tap on a card left down: with one card up, the best group holding both.
        int c2 = -1;
        for (int c : mine)
            if (!raised(c)) c2 = c;
        ASSERT_GE(c2, 0);
        std::vector<int> want2 = unite(want1, {c2});
        if (want1.size() == 1) {
            const _CardGroup g2 = TLMNRule::getBestGroupTypeWithCardId(h, c1, c2);
            if (g2.cardCount > 0 && g2.groupType >= 0) want2 = unite(want2, idsOf(g2));
        }
        tapCard(c2);
        ASSERT_EQ(want2, raisedIds()) << "round " << round;
        EXPECT_EQ(want2, selected());

        // Tapping a raised card lays only that card back.
        tapCard(c2);
        std::vector<int> want3 = want2;
        want3.erase(std::find(want3.begin(), want3.end(), c2));
        EXPECT_EQ(want3, raisedIds());
        EXPECT_EQ(want3, selected());
    }
}

TEST_F(TLDLSelectionTest, OnACoveredTableATapRaisesAGroupThatBeatsIt) {
    std::mt19937 rng(7);
    int checked = 0;
    for (int round = 0; round < 25; ++round) {
        std::vector<int> deck(52);
        for (int i = 0; i < 52; ++i) deck[i] = i;
        std::shuffle(deck.begin(), deck.end(), rng);
        const std::vector<int> mine(deck.begin(), deck.begin() + 13),
            theirs(deck.begin() + 13, deck.begin() + 26);
        deal(mine, theirs);
        // The opponent leads the lowest pair he holds, or his lowest card.
        _CardGroup theirHand = state().hands[chairs[1]];
        _CardGroup lead = TLMNRule::getNumOfKinds(theirHand, 2);
        if (lead.cardCount <= 0 || lead.groupType < 0)
            lead = CardUtils::makeGroup({*std::min_element(theirs.begin(), theirs.end())});
        const std::vector<int> thrown = idsOf(lead);
        deliverThrow(chairs[1], thrown, TLMNRule::getGroupType(CardUtils::makeGroup(thrown)).groupType);
        deliverTurn(myChair());
        frames(2);
        const _CardGroup table = state().lastGroup;
        ASSERT_GE(table.groupType, 0);
        const _CardGroup h = state().hands[myChair()];
        // Something picked first, then a tap on each card in turn.
        tapCard(mine[0]);
        for (int c : mine) {
            const std::vector<int> before = raisedIds();
            if (std::find(before.begin(), before.end(), c) != before.end()) continue;
            const _CardGroup g = TLMNRule::getGreaterGroup(h, table, c);
            const bool valid = g.cardCount > 0 && g.groupType >= 0;
            const std::vector<int> want = valid ? unite(idsOf(g), {c}) : unite(before, {c});
            tapCard(c);
            ASSERT_EQ(want, raisedIds()) << "round " << round << " card " << c;
            EXPECT_EQ(want, selected());
            ++checked;
            if (valid) break;
        }
    }
    EXPECT_GT(checked, 25);
}

TEST_F(TLDLSelectionTest, ATouchThatMovesIsNoTapAndADragAcrossTheFanPicksEveryCardItCrosses) {
    // 3 5 7 9 J K of mixed suits and others: no group holds two of the first cards.
    const std::vector<int> mine = {0, 9, 18, 27, 32, 41, 46, 3, 14, 23, 36, 50, 7};
    std::vector<int> theirs;
    for (int id = 0; id < 52 && theirs.size() < 13; ++id)
        if (std::find(mine.begin(), mine.end(), id) == mine.end()) theirs.push_back(id);
    deal(mine, theirs);
    const int* row = panel->seatCards[0];
    // A touch that ends 80 units or more from where it began changes nothing.
    eng::Node* first = handSprite(row[1]);
    const eng::Vec2 p = cardPoint(first);
    robot::UiScreen::drag(p, p + eng::Vec2(0, 120));
    frames(1);
    EXPECT_TRUE(raisedIds().empty());
    // A drag from the first card across the next three picks all four.
    const eng::Vec2 to = cardPoint(handSprite(row[4]));
    robot::UiScreen::drag(p, to, 8);
    frames(1);
    const std::vector<int> want = unite({row[1], row[2], row[3]}, {row[4]});
    EXPECT_EQ(want, raisedIds());
    EXPECT_EQ(want, selected());
}

TEST_F(TLDLSelectionTest, ThrowSendsThePickedCardsAscendingOrRefusesWhatCannotBePlayed) {
    const std::vector<int> mine = {0, 1, 4, 9, 18, 27, 32, 41, 46, 3, 14, 23, 50};
    std::vector<int> theirs;
    for (int id = 0; id < 52 && theirs.size() < 13; ++id)
        if (std::find(mine.begin(), mine.end(), id) == mine.end()) theirs.push_back(id);
    deal(mine, theirs);
    deliverTurn(myChair());
    frames(1);
    EXPECT_TRUE(bar->getButton("bt_throw")->isEnabled());
    EXPECT_TRUE(bar->getButton("bt_fold")->isEnabled());
    // Nothing picked: a headband, nothing sent.
    ASSERT_TRUE(robot::UiScreen::tapName("bt_throw"));
    frames(1);
    EXPECT_NE(nullptr, robot::UiScreen::findShownText(util_getText("notSelectCard")));
    EXPECT_TRUE(heardThrows().requests.empty());
    // Two cards that make no combination: "notValid".
    bar->selectedCards = CardUtils::makeGroup({46, 0});
    ASSERT_TRUE(robot::UiScreen::tapName("bt_throw"));
    frames(1);
    EXPECT_NE(nullptr, robot::UiScreen::findShownText(util_getText("notValid")));
    EXPECT_TRUE(heardThrows().requests.empty());
    // The pair of 3s, picked the other way round, goes out ascending with its type; throw turns off.
    bar->selectedCards = CardUtils::makeGroup({1, 0});
    ASSERT_TRUE(robot::UiScreen::tapName("bt_throw"));
    frames(4);
    ASSERT_EQ(1u, heardThrows().requests.size());
    const CommandNotifyThrowCardTLMN& sent = heardThrows().requests[0];
    EXPECT_EQ(std::vector<int>({0, 1}), std::vector<int>(sent.cards, sent.cards + sent.cards_count));
    EXPECT_EQ(TLMNRule::getGroupType(CardUtils::makeGroup({0, 1})).groupType, sent.type);
    EXPECT_FALSE(bar->getButton("bt_throw")->isEnabled());
    EXPECT_TRUE(bar->getButton("bt_fold")->isEnabled());
    // Pass sends no cards and type -1, and turns the pass button off.
    ASSERT_TRUE(robot::UiScreen::tapName("bt_fold"));
    frames(4);
    ASSERT_EQ(2u, heardThrows().requests.size());
    EXPECT_EQ(0u, heardThrows().requests[1].cards_count);
    EXPECT_LT(heardThrows().requests[1].type, 0);
    EXPECT_FALSE(bar->getButton("bt_fold")->isEnabled());
}

}  // namespace
