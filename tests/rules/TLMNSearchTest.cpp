// Tiến lên searches inside a hand: by type, from a given card, answers to the
// table and suggestions for picked cards.
#include <gtest/gtest.h>

#include "CardText.h"
#include "TLMNRule.h"

using cardtext::tienlen;
using cardtext::tienlenText;

namespace {

class TLMNSearchTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { TLMNRule::initRule(); }
    static int card(const char* text) { return cardtext::card(text, CardFamily::TienLen); }
    static _CardGroup typed(const char* text) { return TLMNRule::getGroupType(tienlen(text)); }
};

TEST_F(TLMNSearchTest, GroupWithType) {
    struct Case {
        const char* hand;
        int type;
        int foundType;
        const char* cards;
    } cases[] = {
        {"Kd 9h 5s", 0, 0, "Kd"},  // a hand sorted highest first gives its highest card
        {"5s Kd 9h", 0, 0, "5s"},  // otherwise its first card
        {"", 0, -1, ""},
        {"5s 2c 2h", 1, 1, "2c"},
        {"5s 6s", 1, -1, ""},
        {"2h 5s 2c 2d", 3, 3, "2h 2c"},
        {"2s 5s", 3, -1, ""},
        {"2s 2c 5s 5c", 2, 3, "2s 2c"},
        {"9s 10s Js 2d", 4, 4, "9s 10s Js"},
        {"9h 9s 9d 3c", 5, 5, "9h 9s 9d"},
        {"3s 3c 4s 4c 5s 5c", 6, 6, "3s 3c 4s 4c 5s 5c"},
        {"7s 7c 7d 7h", 7, 7, "7s 7c 7d 7h"},
        {"3s 3c 4s 4c 5s 5c 6s 6c", 8, 8, "3s 3c 4s 4c 5s 5c 6s 6c"},
        {"3s 3c 4s 4c 5s 5c 6s 6c 7s 7c", 9, -1, ""},
    };
    for (const auto& c : cases) {
        _CardGroup g = TLMNRule::getGroupWithType(tienlen(c.hand), c.type);
        EXPECT_EQ(g.groupType, c.foundType) << c.hand << " type " << c.type;
        EXPECT_EQ(tienlenText(g), c.cards) << c.hand << " type " << c.type;
    }
}

TEST_F(TLMNSearchTest, BestGroupTypeFollowsItsRow) {
    _CardGroup hand = tienlen("3s 3c 4s 4c 5s 5c 9s 9c 9d");
    EXPECT_EQ(TLMNRule::getBestGroupType(hand, 2, true).groupType, 6);
    EXPECT_EQ(tienlenText(TLMNRule::getBestGroupType(hand, 2, false)), "9s 9c 9d");  // bombs skipped
    EXPECT_EQ(TLMNRule::getBestGroupType(hand, 0, false).groupType, 4);
    EXPECT_EQ(TLMNRule::getBestGroupType(tienlen(""), 2, true).groupType, -1);
    EXPECT_EQ(TLMNRule::getBestGroupType(hand, 3, true).groupType, -1);
    EXPECT_EQ(TLMNRule::getBestGroupType(hand, -1, true).groupType, -1);
}

TEST_F(TLMNSearchTest, KindsAndPairsHoldingACard) {
    struct Case {
        const char* hand;
        const char* card;
        int n;  // cards of a kind, or pairs in a run
        bool pairs;
        int type;
        const char* cards;
    } cases[] = {
        {"7s 7c 7d 9s", "7s", 3, false, 5, "7s 7c 7d"},
        {"7s 7c 7d 7h", "7s", 2, false, 2, "7s 7h"},  // the other cards come highest first
        {"7s 7c 7d 9s", "7c", 4, false, -1, ""},
        {"7s 7c 7d 9s", "8s", 2, false, -1, ""},  // a card the hand does not hold
        // runs of pairs grow upward first, then downward
        {"6s 6c 7s 7c 8s 8c", "7c", 3, true, 6, "6s 6c 7s 7c 8s 8c"},
        {"7s 7c 8s 8c 9s 9c 10s 10c", "7c", 3, true, 6, "7s 7c 8s 8c 9s 9c"},
        {"5s 5c 6s 6c 7s 7c 8s 8c 9s 9c", "7s", 4, true, 8, "6s 6c 7s 7c 8s 8c 9s 9c"},
        {"6s 6c 7s 7c 9s 9c", "7s", 3, true, -1, ""},
        {"Ks Kc As Ac 2s 2c", "2s", 3, true, -1, ""},  // no run of pairs through the 2s
        {"Ks Kc As Ac 2s 2c", "2s", 1, true, 3, "2s 2c"},
        {"7s 7c 7h", "7s", 1, true, 2, "7s 7h"},  // top raised to the highest 7 left
        {"7s 7c 7h", "7h", 1, true, 2, "7s 7h"},
        {"7s 8c 9h", "7s", 1, true, -1, ""},
    };
    for (const auto& c : cases) {
        _CardGroup hand = tienlen(c.hand);
        _CardGroup g = c.pairs ? TLMNRule::getNumOfPairsWithCardId(hand, card(c.card), c.n)
                               : TLMNRule::getNumOfKindsWithCardId(hand, card(c.card), c.n);
        EXPECT_EQ(g.groupType, c.type) << c.hand << " with " << c.card << " n " << c.n;
        EXPECT_EQ(tienlenText(g), c.cards) << c.hand << " with " << c.card << " n " << c.n;
    }
}

TEST_F(TLMNSearchTest, StraightHoldingACard) {
    struct Case {
        const char* hand;
        const char* card;
        int n;
        bool stopAtPairs;
        const char* cards;  // "" when nothing is found
    } cases[] = {
        {"4s 5s 6s 7s", "5s", 3, false, "5s 6s 7s"},  // upward first
        {"3s 4s 5s", "5s", 3, false, "3s 4s 5s"},
        {"5s 6s 7s", "5s", 4, false, ""},
        {"5s 6s 7s 7h", "5s", 3, false, "5s 6s 7h"},
        {"4s 5s 6s", "5s", 2, false, ""},     // a straight has three kinds at least
        {"Qs Ks As 2s", "2s", 3, false, ""},  // and never a 2
        {"Qs Ks As 2s", "2s", -1, true, ""},
        {"Ks As 2s 3s 4s", "As", 3, false, ""},
        // open-ended, cut just below pairs
        {"5s 6s 6c 7s 8s", "5s", -1, false, ""},
        {"5s 6s 6c 6d 7s", "5s", -1, false, "5s 6s 7s"},  // a triple does not cut
        {"5s 6s 7s 8s 8c 9s 9c 10s", "5s", -1, true, "5s 6s 7s"},
        {"5s 6s 7s 8s 8c 9s 10s", "5s", -1, true, "5s 6s 7s 8s 9s 10s"},  // one pair does not cut
        {"5s 6s 7s 8s 8c 8d 8h 9s", "5s", -1, true, "5s 6s 7s"},
        {"5s 6s 6c 7s 8s", "5s", -1, true, "5s 6s 7s 8s"},  // pairs right above the card are kept
        {"9s 10s Js Qs Ks As 2s", "Js", -1, true, "Js Qs Ks As"},
    };
    for (const auto& c : cases) {
        _CardGroup g = TLMNRule::getStraightWithCardId(tienlen(c.hand), card(c.card), c.n, c.stopAtPairs);
        EXPECT_EQ(tienlenText(g), c.cards) << c.hand << " with " << c.card << " n " << c.n;
        EXPECT_EQ(g.groupType, *c.cards ? 4 : -1) << c.hand << " with " << c.card << " n " << c.n;
    }
}

TEST_F(TLMNSearchTest, GreaterGroupAnswersTheTable) {
    struct Case {
        const char* hand;
        const char* table;
        const char* card;
        int type;
        const char* cards;
    } cases[] = {
        // a single 2 is chopped before it is beaten by a higher 2
        {"3s 3c 4s 4c 5s 5c 6s 6c 2h", "2c", "5s", 8, "3s 3c 4s 4c 5s 5c 6s 6c"},
        {"3s 3c 4s 4c 5s 5c 9d 9h 2h", "2c", "5s", 6, "3s 3c 4s 4c 5s 5c"},
        {"9s 9c 9d 9h 2h", "2c", "9s", 7, "9s 9c 9d 9h"},
        {"3s 3c 4s 4c 5s 5c 9d 9h 2h", "2c", "2h", 1, "2h"},
        {"3s 3c 4s 4c 5s 5c 9d 9h 2h", "2c", "9d", -1, ""},
        // the first find decides, also when it is too low
        {"9s 9c Js Jc", "10s 10c", "9s", -1, ""},
        {"9s 9c Js Jc", "10s 10c", "Jc", 2, "Js Jc"},
        // an ordinary pair is no answer to a pair of 2s
        {"5s 5c 2d 2h", "2s 2c", "5s", -1, ""},
        {"5s 5c 2d 2h", "2s 2c", "2d", 3, "2d 2h"},
        {"4c 5c 6c 7c", "3s 4s 5s", "5c", 4, "5c 6c 7c"},
        {"4c 5c 6c 7c", "3s 4s 5s 6s", "4c", 4, "4c 5c 6c 7c"},
        {"4c 5c 6c", "3s 4s 5s 6s", "4c", -1, ""},
        {"9h 10s", "9s", "9h", 0, "9h"},
        {"9c 10s", "9d", "9c", -1, ""},
        {"7s 7c 7d 7h", "5s 5c 5d", "7s", 5, "7s 7d 7h"},
        {"3s 3c 4s 4c 5s 5c 6s 6c 7s 7c", "8s 8c 9s 9c 10s 10c Js Jc Qs Qc", "3s", -1, ""},
    };
    for (const auto& c : cases) {
        _CardGroup table = typed(c.table);
        ASSERT_GE(table.groupType, 0) << c.table;
        _CardGroup g = TLMNRule::getGreaterGroup(tienlen(c.hand), table, card(c.card));
        EXPECT_EQ(g.groupType, c.type) << c.hand << " on " << c.table << " with " << c.card;
        EXPECT_EQ(tienlenText(g), c.cards) << c.hand << " on " << c.table << " with " << c.card;
        if (g.groupType >= 0) {
            EXPECT_TRUE(TLMNRule::checkCanThrowGroup(g, table)) << c.hand;
        }
    }
    // An empty table: the card alone, with no type.
    _CardGroup lead =
        TLMNRule::getGreaterGroup(tienlen("9h 10s"), TLMNRule::getGroupType(tienlen("")), card("9h"));
    EXPECT_EQ(lead.groupType, -1);
    EXPECT_EQ(tienlenText(lead), "9h");
}

TEST_F(TLMNSearchTest, SuggestionForTwoPickedCards) {
    struct Case {
        const char* hand;
        const char* card1;
        const char* card2;  // "" for one picked card
        int type;
        const char* cards;
    } cases[] = {
        // different kinds: the straight from the lower card, with the other picked card in it
        {"5s 6s 6h 7s 8s", "6h", "5s", 4, "5s 6h 7s 8s"},
        {"5s 6s 7s 8s 9s Ks", "5s", "Ks", 4, "5s 6s 7s 8s 9s"},
        {"5s 9s Ks", "5s", "9s", -1, ""},
        // four of a kind feeding a run of pairs: the picked pair
        {"6s 6c 7s 7c 7d 7h 8s 8c", "7c", "7h", 2, "7c 7h"},
        {"7s 7c 7d 7h 9s", "7s", "7d", 7, "7s 7c 7d 7h"},
        // three of a kind
        {"6s 6c 7s 7c 7d 8s 8c", "7s", "7d", 6, "6s 6c 7s 7d 8s 8c"},
        {"7s 7c 7d 8s 9s", "7s", "7c", 2, "7s 7c"},
        {"7s 7c 7d Ks", "7s", "7c", -1, ""},
        {"5s 5c 6s 6c 7s 7c 7d 8s 8c", "7s", "7d", -1, ""},
        // a plain pair, but never a pair of 2s
        {"9s 9c 3d", "9c", "9s", 2, "9s 9c"},
        {"2s 2c 5d", "2s", "2c", -1, ""},
        {"3s 3c 4s 4c 5s 5c", "4s", "4c", 6, "3s 3c 4s 4c 5s 5c"},
        // one picked card
        {"5s 6c 7d 9s", "5s", "", 4, "5s 6c 7d"},
        {"9s 9c 3d", "9c", "", 2, "9s 9c"},
        {"6s 6c 7s 7c 7d 7h 8s 8c", "7h", "", 2, "7s 7h"},
        {"9s 9c 9d 3s", "9c", "", 5, "9s 9c 9d"},
        {"6s 6c 7s 7c 7d 8s 8c", "7s", "", -1, ""},
        {"5s 5c 6s 7s", "5s", "", -1, ""},  // both a straight and a pair: no suggestion
        {"5s 9s", "5s", "", -1, ""},
        // picks that are not two distinct cards of the hand
        {"9s 9c 3d", "9s", "9s", -1, ""},
        {"9s 9c 3d", "9s", "9d", -1, ""},
        {"9s 9c 3d", "9d", "", -1, ""},
        {"", "9s", "9c", -1, ""},
    };
    for (const auto& c : cases) {
        int second = *c.card2 ? card(c.card2) : -1;
        _CardGroup g = TLMNRule::getBestGroupTypeWithCardId(tienlen(c.hand), card(c.card1), second);
        EXPECT_EQ(g.groupType, c.type) << c.hand << " picked " << c.card1 << " " << c.card2;
        EXPECT_EQ(tienlenText(g), c.cards) << c.hand << " picked " << c.card1 << " " << c.card2;
    }
}

TEST_F(TLMNSearchTest, BadCardsFindNothing) {
    _CardGroup hand = CardUtils::makeGroup({-1, 20, 21, 22, 24, 28, 60});
    for (int id : {-1, -2, 52, 60, 1000}) {
        EXPECT_EQ(TLMNRule::getNumOfKindsWithCardId(hand, id, 2).groupType, -1) << id;
        EXPECT_EQ(TLMNRule::getNumOfPairsWithCardId(hand, id, 1).groupType, -1) << id;
        EXPECT_EQ(TLMNRule::getStraightWithCardId(hand, id, -1, true).groupType, -1) << id;
        EXPECT_EQ(TLMNRule::getBestGroupTypeWithCardId(hand, id, 20).groupType, -1) << id;
        EXPECT_EQ(TLMNRule::getGreaterGroup(hand, typed("3s"), id).groupType, -1) << id;
    }
    EXPECT_EQ(tienlenText(TLMNRule::getNumOfPairsWithCardId(hand, 20, 1)), "8s 8d");
    hand.cardCount = 999;  // counts beyond the record are clamped
    EXPECT_EQ(TLMNRule::getNumOfKindsWithCardId(hand, 20, 3).groupType, 5);
    EXPECT_EQ(TLMNRule::getNumOfPairsWithCardId(hand, 20, 0).groupType, -1);
}

}  // namespace
