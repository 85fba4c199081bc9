// Tiến lên combinations, comparison, instant wins and the card-set helpers.
#include <gtest/gtest.h>

#include <cstring>

#include "CardText.h"
#include "TLMNRule.h"

using cardtext::tienlen;
using cardtext::tienlenText;

namespace {

class TLMNRuleTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { TLMNRule::initRule(); }

    // A classified group; an empty text is the empty table.
    static _CardGroup typed(const std::string& text) {
        if (text.empty()) return TLMNRule::getGroupType(CardUtils::emptyGroup());
        return TLMNRule::getGroupType(tienlen(text));
    }
    // A group of one card with the given type, for types no throw can form.
    static _CardGroup ofType(int type, int card = 20) {
        _CardGroup g = CardUtils::makeGroup({card});
        g.has_groupType = true;
        g.groupType = type;
        return g;
    }
};

TEST_F(TLMNRuleTest, ClassifiesThrownCards) {
    struct Case {
        const char* cards;
        int type;
        const char* result;  // sorted ascending; "" for the empty result
    } cases[] = {
        {"9h", 0, "9h"},
        {"2s", 1, "2s"},
        {"5h 5s", 2, "5s 5h"},
        {"2d 2c", 3, "2c 2d"},
        {"5d 3h 4c", 4, "3h 4c 5d"},
        {"Ah Kd Qs", 4, "Qs Kd Ah"},
        {"2s 2c 2d", 5, "2s 2c 2d"},
        {"9h 9s 9d", 5, "9s 9d 9h"},
        {"2h 2s 2d 2c", 7, "2s 2c 2d 2h"},
        {"7h 7s 8c 8d 9s 9h", 6, "7s 7h 8c 8d 9s 9h"},
        {"3s 3c 4s 4c 5s 5c 6s 6c", 8, "3s 3c 4s 4c 5s 5c 6s 6c"},
        {"3s 3c 4s 4c 5s 5c 6s 6c 7s 7c", 9, "3s 3c 4s 4c 5s 5c 6s 6c 7s 7c"},
        {"3s 3c 4s 4c 5s 5c 6s 6c 7s 7c 8s 8c", 10, "3s 3c 4s 4c 5s 5c 6s 6c 7s 7c 8s 8c"},
        {"Ah 3s 4c 5d 6h 7s 8c 9d 10h Js Qc Kd", 11, "3s 4c 5d 6h 7s 8c 9d 10h Js Qc Kd Ah"},
        {"7s 8s 9c 10d Jh", 4, "7s 8s 9c 10d Jh"},
        // Two consecutive pairs are no combination, but keep their four cards.
        {"6c 5s 6s 5c", -1, "5s 5c 6s 6c"},
        // The straight takes three of the four cards.
        {"3s 4s 5s 5c", -1, ""},
        // A 2 never belongs to a straight.
        {"Qs Ks As 2s", -1, ""},
        {"Ks As 2s", -1, ""},
        {"5s 5c 6s 7s 8s", -1, ""},
        {"5s 6s", -1, ""},
        {"5s 5c 5d 6s", -1, ""},
        {"3s 3c 4s 4c 5s 5c 6s 6c 7s 7c 9s 9c", -1, ""},  // six pairs, not consecutive
        {"Qs Qc Ks Kc As Ac", 6, "Qs Qc Ks Kc As Ac"},
        {"Ks Kc As Ac 2s 2c", -1, ""},  // no run of pairs through the 2s
    };
    for (const auto& c : cases) {
        _CardGroup g = TLMNRule::getGroupType(tienlen(c.cards));
        EXPECT_EQ(g.groupType, c.type) << c.cards;
        EXPECT_TRUE(g.has_groupType) << c.cards;
        EXPECT_EQ(tienlenText(g), c.result) << c.cards;
        EXPECT_EQ(g.cards_count, g.cardCount) << c.cards;
        EXPECT_EQ(g.cardFlags_count, g.cardCount) << c.cards;
    }
}

TEST_F(TLMNRuleTest, UnderlyingSearches) {
    // A pair taken from three of a kind is its lowest and highest card.
    EXPECT_EQ(tienlenText(TLMNRule::getNumOfPairs(tienlen("7s 7c 7h"), 1)), "7s 7h");
    _CardGroup run = TLMNRule::getNumOfPairs(tienlen("6s 6c 7s 7c 8s 8c 8h Ks Kc"), 3);
    EXPECT_EQ(run.groupType, 6);
    EXPECT_EQ(tienlenText(run), "6s 6c 7s 7c 8s 8h");
    // Pairs of 2s count only on their own.
    EXPECT_EQ(TLMNRule::getNumOfPairs(tienlen("2s 2c 5s 5c"), 1).groupType, 3);
    EXPECT_EQ(TLMNRule::getNumOfPairs(tienlen("Ks Kc As Ac 2s 2c"), 3).groupType, -1);

    // n of a kind: the highest kind holding n or more; more than n fails.
    _CardGroup triple = TLMNRule::getNumOfKinds(tienlen("9h 9s 3c 9d"), 3);
    EXPECT_EQ(triple.groupType, 5);
    EXPECT_EQ(tienlenText(triple), "9h 9s 9d");  // input order
    EXPECT_EQ(TLMNRule::getNumOfKinds(tienlen("7s 7c 7d 7h 5s 5c 5d"), 3).groupType, -1);

    // The highest straight wins, taken whole, with its top card raised.
    EXPECT_EQ(tienlenText(TLMNRule::getStraight(tienlen("3s 4s 5s 8s 9s 10s Js Jh"))), "8s 9s 10s Jh");
    EXPECT_EQ(tienlenText(TLMNRule::getStraight(tienlen("3s 4s 5s Qs Ks As 2s"))), "Qs Ks As");
    EXPECT_EQ(TLMNRule::getStraight(tienlen("As 2s 3s")).groupType, -1);
}

TEST_F(TLMNRuleTest, PairOfTwoGivenCards) {
    struct Case {
        int a, b;
        int type;
    } cases[] = {
        {20, 23, 2},                               // 8s 8h
        {23, 20, 2},  {48, 49, 2},                 // two 2s are a pair here too
        {20, 20, -1}, {20, 24, -1}, {-1, -2, -1},  // face-down cards are no kind
        {52, 53, -1},
    };
    for (const auto& c : cases) {
        _CardGroup g = TLMNRule::getPair(c.a, c.b);
        EXPECT_EQ(g.groupType, c.type) << c.a << "," << c.b;
        if (c.type >= 0) {
            EXPECT_EQ(g.cardCount, 2);
            EXPECT_LT(g.cards[0], g.cards[1]);
        } else {
            EXPECT_EQ(g.cardCount, 0);
        }
    }
}

TEST_F(TLMNRuleTest, WhatMayBeThrownOnWhat) {
    struct Case {
        const char* thrown;
        const char* table;
        bool ok;
    } cases[] = {
        {"2s", "As", true},
        {"2h", "2s", true},
        {"2s", "2h", false},
        {"As", "2s", false},
        {"9d 9h", "9s 9c", true},
        {"9s 9c", "9d 9h", false},
        {"3s 3c", "3d", false},
        {"4s 5s 6s", "3s 4c 5h", true},
        {"4s 5s 6s", "4c 5c 6c", false},
        {"8s 9s 10s Js", "3s 4s 5s", false},  // a longer straight is no answer
        {"2d 2h", "2s 2c", true},
        {"2d 2h", "As Ah", true},
        // chops
        {"3s 3c 4s 4c 5s 5c", "2h", true},
        {"7s 7c 7d 7h", "2h", true},
        {"3s 3c 4s 4c 5s 5c 6s 6c", "2h", true},
        {"3s 3c 4s 4c 5s 5c", "2s 2c", false},
        {"7s 7c 7d 7h", "2s 2c", true},
        {"3s 3c 4s 4c 5s 5c 6s 6c", "2s 2c", true},
        {"2s 2c 2d 2h", "3s 3c 4s 4c 5s 5c", true},
        {"3s 3c 4s 4c 5s 5c", "7s 7c 7d 7h", false},
        {"3s 3c 4s 4c 5s 5c 6s 6c", "As Ac Ad Ah", true},
        {"4s 4c 5s 5c 6s 6c", "3s 3c 4d 4h 5d 5h", true},
        {"7s 7c 7d 7h", "3s 3c 4s 4c 5s 5c 6s 6c", false},
        {"3s 3c 4s 4c 5s 5c", "9s", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TLMNRule::checkCanThrowGroup(typed(c.thrown), typed(c.table)), c.ok)
            << c.thrown << " on " << c.table;
}

TEST_F(TLMNRuleTest, EmptyTableTakesEveryTypeAndBigTypesTakeNothing) {
    _CardGroup empty = typed("");
    ASSERT_EQ(empty.groupType, -1);
    for (int t = 0; t <= 13; ++t) {
        EXPECT_TRUE(TLMNRule::checkCanThrowGroup(ofType(t), empty)) << "type " << t;
        for (int table = 9; table <= 13; ++table)
            EXPECT_FALSE(TLMNRule::checkCanThrowGroup(ofType(t, 40), ofType(table, 0)))
                << "type " << t << " on " << table;
    }
    EXPECT_FALSE(TLMNRule::checkCanThrowGroup(ofType(-1), empty));
    EXPECT_FALSE(TLMNRule::checkCanThrowGroup(ofType(14), empty));
    EXPECT_FALSE(TLMNRule::checkCanThrowGroup(ofType(0, 40), ofType(14, 0)));
}

TEST_F(TLMNRuleTest, GreaterGroupScore) {
    struct Case {
        const char* a;
        const char* b;
        int score;
    } cases[] = {
        {"9s 9c 9d", "10s 10c", 0},
        {"Js Jc Jd", "10s 10c", 1},
        {"10s 10c", "Js Jc Jd", -1},
        {"10s 10c", "9s 9c 9d", 0},
        {"2s", "Ah", 1},
        {"Ah", "2s", -1},
        {"3s 3c 4s 4c 5s 5c", "2h", 1},
        {"2h", "3s 3c 4s 4c 5s 5c", -1},
        {"9s 9c", "10s 10c", -1},
        {"10s 10c", "9s 9c", 1},
        {"4s 5s 6s 7s", "3s 4c 5h", 1},   // more cards and higher
        {"3s 4c 5h", "4s 5s 6s 7s", -1},  // fewer cards and lower
        {"10s Js Qs", "3s 4s 5s 6s", 0},  // fewer cards but higher
        {"4s 5s 6s", "9s 9c", 0},         // unrelated types
        {"4s 5s", "9s 9c", 0},            // no combination
    };
    for (const auto& c : cases)
        EXPECT_EQ(TLMNRule::getGreaterGroupScore(typed(c.a), typed(c.b)), c.score) << c.a << " vs " << c.b;
}

TEST_F(TLMNRuleTest, InstantWinsOfADealtHand) {
    struct Case {
        const char* hand;
        int type;
        const char* cards;
    } cases[] = {
        // six pairs of any kinds, from the 2s down, in hand order
        {"Kh 2s 3s 3c 5s 5c 7s 7c 9s 9c Js Jc 2c", 10, "2s 2c Js Jc 9s 9c 7s 7c 5s 5c 3s 3c"},
        // a four of a kind counts as two pairs
        {"7s 7c 7d 7h 3s 3c 5s 5c 9s 9c Kd 6h Kh", 10, "Kd Kh 9s 9c 7s 7c 7d 7h 5s 5c 3s 3c"},
        {"3s 3c 4s 4c 5s 5c 6s 6c 7s 7c 9h Jd Kh", 9, "3s 3c 4s 4c 5s 5c 6s 6c 7s 7c"},
        {"3s 4c 5d 6h 7s 8c 9d 10h Js Qc Kd As Ah", 11, "3s 4c 5d 6h 7s 8c 9d 10h Js Qc Kd Ah"},
        {"3s 2s 4d 6h 2c 8c 10s Qd 2d Kh As 5c 2h", 13, "2s 2c 2d 2h"},
        {"3s 3c 3d 5s 5c 5d 9s 9c 9d Ks Ah 7c Jd", 12, "9s 9c 9d 5s 5c 5d 3s 3c 3d"},
        // the second triple search meets the four 7s and fails
        {"7s 7c 7d 7h 3s 3c 3d 5s 5c 5d 9s 9c 9d", -1, ""},
        {"3s 3c 5d 7h 9s Jc Kd 4s 6c 8d 10h Qs 2h", -1, ""},  // a straight of eleven kinds only
    };
    for (const auto& c : cases) {
        _CardGroup g = TLMNRule::checkU(tienlen(c.hand));
        EXPECT_EQ(g.groupType, c.type) << c.hand;
        EXPECT_EQ(tienlenText(g), c.cards) << c.hand;
    }
}

TEST_F(TLMNRuleTest, TablesAreFilledOnce) {
    const int32_t chopRow[TLMNRule::kRuleWidth] = {1, 3, 6, 7, 8, -1, -1, -1, -1, -1};
    EXPECT_EQ(0, std::memcmp(TLMNRule::groupRules[8], chopRow, sizeof(chopRow)));
    const int32_t bestRow[TLMNRule::kFindWidth] = {6, 1, 5, 2, 0, -1, -1, -1};
    EXPECT_EQ(0, std::memcmp(TLMNRule::findTypes[2], bestRow, sizeof(bestRow)));
    for (int t = 9; t < TLMNRule::kNumTypes; ++t)
        for (int v : TLMNRule::groupRules[t]) EXPECT_EQ(v, -1) << "type " << t;

    int32_t rules[TLMNRule::kNumTypes][TLMNRule::kRuleWidth];
    int32_t find[TLMNRule::kNumFindRows][TLMNRule::kFindWidth];
    std::memcpy(rules, TLMNRule::groupRules, sizeof(rules));
    std::memcpy(find, TLMNRule::findTypes, sizeof(find));
    // A second call returns at once: even a changed entry is not refilled.
    TLMNRule::groupRules[0][1] = 5;
    TLMNRule::initRule();
    EXPECT_EQ(TLMNRule::groupRules[0][1], 5);
    TLMNRule::groupRules[0][1] = -1;
    EXPECT_EQ(0, std::memcmp(rules, TLMNRule::groupRules, sizeof(rules)));
    EXPECT_EQ(0, std::memcmp(find, TLMNRule::findTypes, sizeof(find)));
    EXPECT_TRUE(TLMNRule::hasInit);
}

TEST_F(TLMNRuleTest, NamesAndCardHelpers) {
    const char* names[] = {"",       " heo ",         " doi ",    " doi ",         " sanh ",
                           " bo 3 ", " 3 doi thong ", " tu quy ", " 4 doi thong ", ""};
    for (int t = 0; t <= 9; ++t) EXPECT_EQ(TLMNRule::getGroupName(t), names[t]) << "type " << t;
    EXPECT_EQ(TLMNRule::getGroupName(-1), "");

    EXPECT_EQ(TLMNRule::getCardId(0, 0), 0);
    EXPECT_EQ(TLMNRule::getCardId(12, 3), 51);
    EXPECT_EQ(sizeof(TLMNRule::getCardId(0, 0)), 1u);
    EXPECT_EQ(TLMNRule::getCardId(40, 0), static_cast<int8_t>(160));  // narrowed, as stored on the wire
    EXPECT_EQ(TLMNRule::getCardName(51), "2c");
    EXPECT_EQ(TLMNRule::getCardName(0), "3b");
    EXPECT_EQ(TLMNRule::getCardName(33), "Jt");
    EXPECT_EQ(TLMNRule::getCardKind(52), 0);
    EXPECT_EQ(TLMNRule::getCardKind(-1), 0);
    EXPECT_EQ(TLMNRule::getCardShape(-1), 0);
    EXPECT_EQ(TLMNRule::getCardIndex(tienlen("3s 4s 5s"), 4), 1);
}

TEST_F(TLMNRuleTest, RemoveCardsIsAllOrNothing) {
    _CardGroup from = tienlen("3s 4s* 5s 6s");
    struct Case {
        const char* remove;
        int result;
        const char* left;
    } cases[] = {
        {"4s 7s", 0, "3s 4s* 5s 6s"},
        {"4s 4s", 0, "3s 4s* 5s 6s"},  // a card listed twice but held once
        {"", 1, "3s 4s* 5s 6s"},
        {"5s 3s", 1, "4s* 6s"},
    };
    for (const auto& c : cases) {
        _CardGroup g = from;
        EXPECT_EQ(TLMNRule::removeCardsFromGroup(tienlen(c.remove), g), c.result) << c.remove;
        EXPECT_EQ(tienlenText(g), c.left) << c.remove;
        if (c.result == 1) {
            EXPECT_EQ(g.cards_count, g.cardCount);
            EXPECT_EQ(g.cardFlags_count, g.cardCount);
        }
    }
    // Only the first cardCount cards are held, whatever the element counts say.
    _CardGroup decoded = tienlen("3s 4s 5s");
    decoded.cardCount = 2;
    EXPECT_EQ(TLMNRule::removeCardsFromGroup(tienlen("5s"), decoded), 0);
    EXPECT_EQ(decoded.cards_count, 3);

    EXPECT_TRUE(TLMNRule::checkHasGroup(tienlen("6s 3s"), from));
    EXPECT_FALSE(TLMNRule::checkHasGroup(tienlen("6s 7s"), from));
    _CardGroup rest = TLMNRule::findCardsNotInGroup(from, tienlen("3s 6s"));
    EXPECT_EQ(tienlenText(rest), "4s* 5s");
    EXPECT_EQ(rest.groupType, -1);
}

// Records from a peer: ids outside 0..51 and counts outside 0..20 must never
// be read or written past the record.
TEST_F(TLMNRuleTest, HostileRecordsAreRefusedOrClamped) {
    _CardGroup big = tienlen("3s 3c 4s 4c 5s 5c");
    big.cardCount = 1000;
    EXPECT_EQ(TLMNRule::getGroupType(big).groupType, -1);
    big.cardCount = -4;
    EXPECT_EQ(TLMNRule::getGroupType(big).groupType, -1);
    EXPECT_EQ(TLMNRule::getGroupType(big).cardCount, 0);

    for (int id : {-1, -2, 52, 99, -100}) {
        _CardGroup one = CardUtils::makeGroup({id});
        EXPECT_EQ(TLMNRule::getGroupType(one).groupType, -1) << "id " << id;
        _CardGroup pair = CardUtils::makeGroup({20, id});
        EXPECT_EQ(TLMNRule::getGroupType(pair).groupType, -1) << "id " << id;
    }

    // Searches count only real cards and read at most twenty.
    _CardGroup junk = CardUtils::makeGroup({-1, 60, 20, 21, -2, 99, 22, 24, 28});
    EXPECT_EQ(tienlenText(TLMNRule::getNumOfPairs(junk, 1)), "8s 8d");
    EXPECT_EQ(tienlenText(TLMNRule::getStraight(junk)), "8s 9s 10s");
    EXPECT_EQ(tienlenText(TLMNRule::getNumOfKinds(junk, 3)), "8s 8c 8d");
    junk.cardCount = 5000;
    EXPECT_EQ(TLMNRule::get6Pair(junk).groupType, -1);
    EXPECT_LE(TLMNRule::checkU(junk).cardCount, CardUtils::kMaxCards);
    _CardGroup list = tienlen("3s");
    list.cardCount = 77;
    _CardGroup target = tienlen("3s 4s");
    TLMNRule::removeCardsFromGroup(list, target);
    EXPECT_LE(target.cardCount, CardUtils::kMaxCards);

    // Twenty real cards: every search stays inside the record.
    _CardGroup full = CardUtils::emptyGroup();
    for (int id = 0; id < 20; ++id) CardUtils::addCard(full, id);
    EXPECT_EQ(TLMNRule::getGroupType(full).groupType, -1);
    EXPECT_EQ(TLMNRule::getNumOfPairs(full, 5).groupType, 9);
    EXPECT_EQ(TLMNRule::getNumOfPairs(full, 10).groupType, -1);
    EXPECT_EQ(TLMNRule::get6Pair(full).cardCount, 20);  // five kinds of four: ten pairs, all taken
}

}  // namespace
