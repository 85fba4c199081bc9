/*
 * Checks PokerRule's helpers on small groups: sorting and removing cards, text output, name keys,
 * and the detectors that look for combinations. Most hands are written as text and turned into
 * groups by cardtext, and results are compared as text again, where a star marks a set flag.
 * Several cases feed in counts or ids that no real hand has, to pin down that the helpers stay
 * within the record. Each test builds its own groups, so none relies on another's.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CardText.h"
#include "PokerRule.h"

using cardtext::poker;
using cardtext::pokerText;

// Sorting moves only the ids. The flag set at position 0 belonged to card 3 and afterwards stands
// beside card 40.
TEST(PokerRule, SortDescendsAndLeavesFlagsWhereTheyWere) {
    _CardGroup g = CardUtils::makeGroup({3, 40, 17});
    g.cardFlags[0] = 1;
    PokerRule::sortGroup(&g);
    EXPECT_EQ(std::vector<int>(g.cards, g.cards + 3), (std::vector<int>{40, 17, 3}));
    EXPECT_EQ(std::vector<int>(g.cardFlags, g.cardFlags + 3), (std::vector<int>{1, 0, 0}));
    PokerRule::sortGroup(nullptr);  // nothing to sort
}

// Each listed card removes one copy: the first 5h and the 7d go, 2c is not there, so the result is
// 2. The second 5h keeps its flag although it moves to another position.
TEST(PokerRule, RemoveCardsCountsWhatWasRemoved) {
    _CardGroup g = poker("5h 9c 5h* 7d");
    _CardGroup list = poker("5h 2c 7d");
    EXPECT_EQ(PokerRule::removeCardsFromGroup(list, g), 2);
    EXPECT_EQ(pokerText(g), "9c 5h*");
    EXPECT_EQ(g.cards_count, 2);
    EXPECT_EQ(g.cardFlags_count, 2);
    EXPECT_EQ(PokerRule::removeCardFromGroup(44, g), 0);

    // A list or group claiming more cards than the record holds stays in bounds.
    _CardGroup many = poker("2s 3s 4s 5s 6s 7s 8s 9s 10s Js Qs Ks As 2c 3c 4c 5c 6c 7c 8c");
    // The record holds 20 cards, so a claimed 500 must be read as 20, both in the list and in the
    // group.
    many.cardCount = 500;
    _CardGroup all = many;
    EXPECT_EQ(PokerRule::removeCardsFromGroup(all, many), 20);
    EXPECT_EQ(many.cardCount, 0);
}

TEST(PokerRule, CardGroupTextUsesPokerNames) {
    _CardGroup g = poker("Ah 10h 2s");
    EXPECT_EQ(PokerRule::cardGroupToString(g), "Ac 10c 2b ");
    testing::internal::CaptureStdout();
    PokerRule::printCardGroup(g);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Ac 10c 2b \n");
    // An id is kind * 4 + shape: 12 * 4 + 3 = 51. Ids outside 0..51 still yield a kind and a
    // shape, so callers must check the range themselves.
    EXPECT_EQ(PokerRule::getCardId(12, 3), 51);
    EXPECT_EQ(PokerRule::getCardKind(-2), 0);
    EXPECT_EQ(PokerRule::getCardShape(53), 1);
    EXPECT_EQ(PokerRule::getCardIndex(g, cardtext::card("10h", CardFamily::Poker)), 1);
}

// One type number has different names per table: type 6 is groupFullHouseBinh in a row but
// groupFullHouse once compared. Unknown types give an empty string, not null.
TEST(PokerRule, HandNameKeysPerTable) {
    using K = PokerRule::GroupKeys;
    struct Case {
        int type;
        K keys;
        const char* key;
    } cases[] = {
        {0, K::PokerUS, "groupHighCard"},
        {2, K::PokerUS, "groupTwoPairs"},
        {9, K::PokerUS, "groupRoyalFlush"},
        {0, K::PokerHK, "groupHighCardHK"},
        {4, K::PokerHK, "groupStraight"},
        {5, K::PokerHK, "groupFlushHK"},
        {0, K::BinhRow, "groupHighCardHKBinh"},
        {1, K::BinhRow, "groupPair"},
        {8, K::BinhRow, "groupRoyalFlushBinh"},
        {6, K::BinhRow, "groupFullHouseBinh"},
        {0, K::BinhCompared, "groupHighCardHK"},
        {3, K::BinhCompared, "groupThreeKindsHK"},
        {6, K::BinhCompared, "groupFullHouse"},
        {7, K::BinhCompared, "groupFourKinds"},
        {8, K::BinhCompared, "groupRoyalFlush"},
        {2, K::BinhCompared, "groupTwoPairsHK"},
        {-1, K::PokerUS, ""},
        {10, K::BinhRow, ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(PokerRule::getGroupTypeKey(c.type, c.keys), c.key) << "type " << c.type;
}

// The detectors say what a hand contains, not its best type, so a full house also counts as a
// pair, two pairs and three of a kind. Four 9s are a pair but not two pairs, which need two kinds.
// Six-card rows show that an extra card does not hide a flush or a royal flush.
TEST(PokerRule, CountBasedDetectors) {
    struct Case {
        const char* hand;
        bool pair, twoPairs, three, four, straight, flush, fullHouse, straightFlush, royal;
    } cases[] = {
        {"As Kd 9c 7h 2s", false, false, false, false, false, false, false, false, false},
        {"As Ad 9c 7h 2s", true, false, false, false, false, false, false, false, false},
        {"As Ad 9c 9h 2s", true, true, false, false, false, false, false, false, false},
        {"As Ad Ac 9h 9s", true, true, true, false, false, false, true, false, false},
        {"9s 9d 9c 9h 2s", true, false, true, true, false, false, false, false, false},
        {"5s 4d 3c 2h As", false, false, false, false, false, false, false, false, false},  // ace high only
        {"6s 5d 4c 3h 2s", false, false, false, false, true, false, false, false, false},
        {"Ah 9h 7h 4h 2h 3c", false, false, false, false, false, true, false, false, false},
        {"9d 8d 7d 6d 5d", false, false, false, false, true, true, false, true, false},
        {"Ad Kd Qd Jd 10d 9c", false, false, false, false, true, true, false, true, true},
    };
    for (const Case& c : cases) {
        _CardGroup g = poker(c.hand);
        EXPECT_EQ(PokerRule::hasPair(g), c.pair) << c.hand;
        EXPECT_EQ(PokerRule::has2Pairs(g), c.twoPairs) << c.hand;
        EXPECT_EQ(PokerRule::hasThreeOfKinds(g), c.three) << c.hand;
        EXPECT_EQ(PokerRule::hasFourOfKinds(g), c.four) << c.hand;
        EXPECT_EQ(PokerRule::hasStraight(g), c.straight) << c.hand;
        EXPECT_EQ(PokerRule::hasFlush(g), c.flush) << c.hand;
        EXPECT_EQ(PokerRule::hasFullHouse(g), c.fullHouse) << c.hand;
        EXPECT_EQ(PokerRule::hasStraightFlush(g), c.straightFlush) << c.hand;
        EXPECT_EQ(PokerRule::hasRoyalFlush(g), c.royal) << c.hand;
    }
    // Asked for two, the result is the aces although three 9s come first in the hand; asked for
    // three, it is the 9s, in hand order.
    EXPECT_EQ(pokerText(PokerRule::makeNumOfKindGroup(poker("9s As 9d Ac 9c"), 2)), "As Ac");
    EXPECT_EQ(pokerText(PokerRule::makeNumOfKindGroup(poker("9s As 9d Ac 9c"), 3)), "9s 9d 9c");
    EXPECT_EQ(PokerRule::makeNumOfKindGroup(poker("9s As"), 2).cardCount, 0);

    // Foreign ids and an oversized count are ignored, never read past the record.
    std::vector<int> ids(CardUtils::kMaxCards, 60);
    // Only id 0 is a real card here. The two -1 and the sixteen 60s must not count as equal kinds,
    // so there is no pair and a search for one card finds exactly one.
    ids[0] = ids[1] = -1;
    ids[2] = 52;
    ids[3] = 0;
    _CardGroup odd = CardUtils::makeGroup(ids);
    odd.cardCount = 99;
    EXPECT_FALSE(PokerRule::hasPair(odd));
    EXPECT_EQ(PokerRule::makeNumOfKindGroup(odd, 1).cardCount, 1);
    EXPECT_EQ(PokerRule::winRank(odd), 0);
    PokerRule::sScorePokerHK score = PokerRule::getScorePokerHK(&odd);
    // The OR is 0 only when all three scores are 0.
    EXPECT_EQ(score.score[0] | score.score[1] | score.score[2], 0);
}
