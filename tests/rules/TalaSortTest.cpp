/*
 * Tests how a hand is arranged for display, along with the helpers that move cards and compare
 * groups. A hand that can be partitioned yields arrangements with the melds in front and the loose
 * cards behind; any other hand gets a single order that keeps near cards together. Flags have to
 * follow their cards through all of this.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "CardText.h"
#include "TalaRule.h"

using cardtext::tala;
using cardtext::talaText;

TEST(TalaSort, NearCardsTogetherLoneCardsLast) {
    struct Case {
        const char* group;
        const char* sorted;
    } cases[] = {
        {"", ""},
        {"5h*", "5h*"},
        {"Ks 9d 9c 3h", "9d 9c 3h Ks"},        // the nines stay together, the lone king ends
        {"8h 7s 6h", "6h 8h 7s"},              // 6♥ moves in front of the 8♥ it is near
        {"2s 3c 4s Kd 4h", "4h 4s 2s 3c Kd"},  // 2♠ goes behind the pair holding 4♠
        {"7h 5h 4c 4s", "5h 7h 4c 4s"},        // 7♥ and 5♥ go in front of the lower fours
        {"9h 8s 8c 10s 3d", "8c 8s 3d 9h 10s"},
        {"Kd Qd Js", "Kd Qd Js"},
        {"7h* 5h 9s 2c", "7h* 5h 2c 9s"},  // flags travel with their cards
    };
    for (const auto& c : cases)
        EXPECT_EQ(talaText(TalaRule::getSortByCase(tala(c.group))), c.sorted) << c.group;
}

// The hand has four partitions, two with two melds and two with one, so two arrangements remain.
TEST(TalaSort, OneArrangementPerPartitionWithTheMostMelds) {
    std::vector<std::string> got;
    for (const _CardGroup& g : TalaRule::autoSortCards(tala("5s 5c 5d 5h 3d 4d 6d 2d")))
        got.push_back(talaText(g));
    // Single-meld partitions are dropped; each meld is shown lowest first.
    EXPECT_EQ(got, (std::vector<std::string>{"5s 5c 5h 2d 3d 4d 5d 6d", "5s 5c 5d 5h 2d 3d 4d 6d"}));

    got.clear();
    for (const _CardGroup& g : TalaRule::autoSortCards(tala("Kd 7s 5h* 6h 7c 7h")))
        got.push_back(talaText(g));
    // The three sevens would leave the eaten 5♥ unmelded, so only the run counts. The loose 7♠ 7♣
    // K♦ follow it in near-card order.
    EXPECT_EQ(got, (std::vector<std::string>{"5h* 6h 7h 7c 7s Kd"}));
}

TEST(TalaSort, HandWithoutPartitionGetsTheNearCardOrder) {
    std::vector<_CardGroup> got = TalaRule::autoSortCards(tala("Ks 9d 9c 3h"));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(talaText(got[0]), "9d 9c 3h Ks");
    got = TalaRule::autoSortCards(tala("5h* 9d 9c"));  // the eaten 5♥ fits no meld
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(talaText(got[0]), "9d 9c 5h*");
}

// Moving a card shifts the ones between: taking index 1 to index 3 brings 3♠ and 4♠ forward by
// one. A swap touches only its two places.
TEST(TalaSort, MovingCardsWithinAGroup) {
    _CardGroup g = tala("As 2s* 3s 4s");
    TalaRule::removeAndInsertCard(g, 1, 3);
    EXPECT_EQ(talaText(g), "As 3s 4s 2s*");
    TalaRule::removeAndInsertCard(g, 3, 0);
    EXPECT_EQ(talaText(g), "2s* As 3s 4s");
    TalaRule::swapCards(g, 0, 2);
    EXPECT_EQ(talaText(g), "3s As 2s* 4s");
    // The group has four cards, so -1 and 4 are the first indexes outside it at each end. Either
    // index being bad cancels the whole operation.
    for (auto [from, to] : std::initializer_list<std::pair<int, int>>{{-1, 0}, {0, 4}, {4, 0}, {0, -1}}) {
        TalaRule::removeAndInsertCard(g, from, to);
        TalaRule::swapCards(g, from, to);
    }
    EXPECT_EQ(talaText(g), "3s As 2s* 4s");
}

TEST(TalaSort, DuplicateChecks) {
    // The result reads the other way round from the name: 1 means the groups share no card, 0 that
    // they do, here the 6♥.
    EXPECT_EQ(TalaRule::checkCardDuplicate(tala("5h 6h"), tala("7h 8h")), 1);
    EXPECT_EQ(TalaRule::checkCardDuplicate(tala("5h 6h"), tala("6h 8h")), 0);

    _AllPhom a = TalaRule::getUserAllPhom(tala("7s 7c 7d 5s 6s Kc Kd Kh 2h"), false);
    _AllPhom b = a;
    EXPECT_EQ(TalaRule::isAllPhomDuplicate(a, b), 1);
    b.melds[1].cardFlags[0] = 1;  // flags do not count
    EXPECT_EQ(TalaRule::isAllPhomDuplicate(a, b), 1);
    // Overwriting one card of the second meld is enough to make the partitions differ.
    b.melds[1].cards[0] = a.melds[1].cards[1];
    EXPECT_EQ(TalaRule::isAllPhomDuplicate(a, b), 0);
    b = a;
    b.meldCount = 1;
    EXPECT_EQ(TalaRule::isAllPhomDuplicate(a, b), 0);
    _AllPhom none = TalaRule::emptyPhom();
    EXPECT_EQ(TalaRule::isAllPhomDuplicate(none, none), 0);  // no melds are never equal partitions
    // The melds are still the same in both records, so the refusal comes from the count of 9
    // alone.
    a.meldCount = b.meldCount = 9;
    EXPECT_EQ(TalaRule::isAllPhomDuplicate(a, b), 0);
}
