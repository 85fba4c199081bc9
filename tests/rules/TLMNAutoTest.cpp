// Tiến lên hand partitions: the greedy partitions, the refined choice of
// mode -1, lookups in a partition, the display order and the diagnostics.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "CardText.h"
#include "TLMNRule.h"

using cardtext::tienlen;
using cardtext::tienlenText;

namespace {

class TLMNAutoTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { TLMNRule::initRule(); }
    static int card(const char* text) { return cardtext::card(text, CardFamily::TienLen); }

    static std::string looseText(const TLMNRule::SAutoTLMNData& data) {
        _CardGroup g = CardUtils::emptyGroup();
        for (int i = 0; i < data.looseCount; ++i) CardUtils::addCard(g, data.loose[i]);
        return tienlenText(g);
    }
    // "[7h 8c 9h] [6d 6h] | Qh 3c": the groups in order, then the loose cards.
    static std::string text(const TLMNRule::SAutoTLMNData& data) {
        std::string s;
        for (const auto& g : data.groups) s += "[" + tienlenText(g) + "] ";
        return s + "| " + looseText(data);
    }
    static int countType(const TLMNRule::SAutoTLMNData& data, int type) {
        return static_cast<int>(std::count_if(data.groups.begin(), data.groups.end(),
                                              [type](const _CardGroup& g) { return g.groupType == type; }));
    }
};

TEST_F(TLMNAutoTest, GoldenPartitions) {
    struct Case {
        const char* hand;
        bool allowBombs;
        int mode;
        const char* partition;
    } cases[] = {
        // straights first, then the 2 alone, then the pair
        {"5s 2h 3s 4s Kd 9c 9h", true, 0, "[2h] [9c 9h] [3s 4s 5s] | Kd"},
        // pairs first: the triple keeps the hand's descending order
        {"9h 9s 9d 3c 4c 5c", true, 1, "[9h 9d 9s] [3c 4c 5c] | "},
        // four 7s without bombs: the triple search fails, two pairs come out
        {"7s 7c 7d 7h 3s 10c Kd", false, 1, "[7c 7d] [7s 7h] | Kd 10c 3s"},
        {"7s 7c 7d 7h 3s 10c Kd", true, 1, "[7h 7d 7c 7s] | Kd 10c 3s"},
        {"2s 2c 2d 2h 5s", true, 0, "[2h 2d 2c 2s] | 5s"},
        {"2s 2c 2d 2h 5s", false, 0, "[2h] [2d] [2c] [2s] | 5s"},
        {"3s 3c 4s 4c 5s 5c 6s 6c 9s 9c 9d 9h Ks", true, 0, "[9h 9d 9c 9s] [3s 3c 4s 4c 5s 5c 6s 6c] | Ks"},
        // without bombs the four 9s split into two pairs, each straight's top raised
        {"3s 3c 4s 4c 5s 5c 6s 6c 9s 9c 9d 9h Ks", false, 0,
         "[9c 9d] [9s 9h] [3c 4c 5c 6s] [3s 4s 5s 6c] | Ks"},
        // mode -1, A kept: fewer loose cards (B split the straight for a triple)
        {"3s 4s 5s 6s 7s 5c 5d", true, -1, "[5c 5d] [3s 4s 5s 6s 7s] | "},
        // mode -1, A kept: B has one loose card fewer, A holds a straight of six
        {"3s 4s 5s 6s 7s 8s 5c 6c", true, -1, "[3s 4s 5s 6s 7s 8s] | 6c 5c"},
        {"3s 4s 5s 6s 7s 8s 5c 6c", true, 1, "[6s 6c] [5s 5c] | 8s 7s 4s 3s"},
        // mode -1, B kept: it holds three consecutive pairs
        {"3s 3c 4s 4c 5s 5c 6s", true, -1, "[3s 3c 4s 4c 5s 5c] | 6s"},
        // mode -1, B kept: one loose card fewer and no long straight in A
        {"8c 9h 5c 6d 7h Qh 3c 5d 6h", true, -1, "[7h 8c 9h] [6d 6h] [5c 5d] | Qh 3c"},
        {"8c 9h 5c 6d 7h Qh 3c 5d 6h", true, 0, "[5c 6d 7h 8c 9h] | Qh 6h 5d 3c"},
        // mode -1 refinements of A: a straight's top card makes a straight of loose cards
        {"Qc 7c 10c Js Jh 10h 5d 9h 8d", true, -1, "[10h Jh Qc] [7c 8d 9h 10c Js] | 5d"},
        {"Qc 7c 10c Js Jh 10h 5d 9h 8d", true, 0, "[7c 8d 9h 10c Js Qc] | Jh 10h 5d"},
        // and a straight's top card completes a pair into a triple
        {"3s 4s 5s 6s 7s 8s 8c 8d 4c", true, -1, "[8s 8c 8d] [3s 4s 5s 6s 7s] | 4c"},
        {"3s 4s 5s 6s 7s 8s 8c 8d 4c", true, 0, "[8s 8c] [3s 4s 5s 6s 7s 8d] | 4c"},
        {"", true, -1, "| "},
        {"5s 6s 7s", true, 2, "| "},
        {"5s 6s 7s", true, -2, "| "},
    };
    for (const auto& c : cases) {
        TLMNRule::SAutoTLMNData data = TLMNRule::getAutoGroups(tienlen(c.hand), c.allowBombs, c.mode);
        EXPECT_EQ(text(data), c.partition) << c.hand << " bombs " << c.allowBombs << " mode " << c.mode;
    }
}

TEST_F(TLMNAutoTest, TwosStandAloneAndBombsOnlyWhenAllowed) {
    const char* hands[] = {
        "2s 2h 5s 6c 7d",
        "2s 2c 2h 3s 3c 4s 4c 5s 5c",
        "3s 3c 4s 4c 5s 5c 6s 6c 9s 9c 9d 9h 2d",
    };
    for (const char* hand : hands) {
        for (int mode : {-1, 0, 1}) {
            for (bool bombs : {false, true}) {
                TLMNRule::SAutoTLMNData data = TLMNRule::getAutoGroups(tienlen(hand), bombs, mode);
                for (const auto& g : data.groups) {
                    bool hasTwo =
                        std::any_of(g.cards, g.cards + g.cardCount, [](int id) { return id >= 48; });
                    std::string where =
                        std::string(hand) + " mode " + std::to_string(mode) + ": " + tienlenText(g);
                    EXPECT_TRUE(!hasTwo || g.groupType == 1) << where;
                    EXPECT_TRUE(bombs || g.groupType <= 5) << where;
                }
                if (!bombs) {
                    EXPECT_EQ(data.threePairsCount + data.fourKindCount + data.fourPairsCount, 0) << hand;
                }
            }
        }
    }
    TLMNRule::SAutoTLMNData bombs = TLMNRule::getAutoGroups(tienlen(hands[2]), true, 0);
    EXPECT_EQ(bombs.fourPairsCount, 1);
    EXPECT_EQ(bombs.fourKindCount, 1);
}

// Random dealt hands: every partition holds every card once, its groups are
// real combinations in the partition's order, and its counters are right.
TEST_F(TLMNAutoTest, PartitionsOfRandomHandsKeepTheirInvariants) {
    std::mt19937 rng(20240601);
    std::vector<int> deck(52);
    for (int round = 0; round < 300; ++round) {
        std::iota(deck.begin(), deck.end(), 0);
        std::shuffle(deck.begin(), deck.end(), rng);
        _CardGroup hand = CardUtils::makeGroup(std::vector<int>(deck.begin(), deck.begin() + 13));
        for (int mode : {-1, 0, 1}) {
            for (bool bombs : {false, true}) {
                TLMNRule::SAutoTLMNData data = TLMNRule::getAutoGroups(hand, bombs, mode);
                std::string where = tienlenText(hand) + " mode " + std::to_string(mode) + " bombs " +
                                    std::to_string(bombs) + ": " + text(data);
                std::vector<int> seen(data.loose, data.loose + data.looseCount);
                ASSERT_TRUE(std::is_sorted(seen.rbegin(), seen.rend())) << where;
                for (size_t i = 0; i < data.groups.size(); ++i) {
                    const _CardGroup& g = data.groups[i];
                    seen.insert(seen.end(), g.cards, g.cards + g.cardCount);
                    ASSERT_EQ(g.cards_count, g.cardCount) << where;
                    ASSERT_GT(g.groupType, 0) << where;
                    ASSERT_EQ(TLMNRule::getGroupType(g).groupType, g.groupType) << where;
                    ASSERT_TRUE(i == 0 || data.groups[i - 1].cards[0] >= g.cards[0]) << where;
                }
                std::sort(seen.begin(), seen.end());
                std::vector<int> dealt(hand.cards, hand.cards + 13);
                std::sort(dealt.begin(), dealt.end());
                ASSERT_EQ(seen, dealt) << where;
                ASSERT_EQ(data.threePairsCount, countType(data, 6)) << where;
                ASSERT_EQ(data.fourKindCount, countType(data, 7)) << where;
                ASSERT_EQ(data.fourPairsCount, countType(data, 8)) << where;

                _CardGroup sorted = TLMNRule::autoSortCards(hand, mode);
                std::vector<int> shown(sorted.cards, sorted.cards + sorted.cardCount);
                std::sort(shown.begin(), shown.end());
                ASSERT_EQ(shown, dealt) << where;
            }
        }
    }
}

TEST_F(TLMNAutoTest, SortAutoGroupOrdersByFirstCard) {
    TLMNRule::SAutoTLMNData data;
    for (const char* g : {"5s 6s 7s", "2h", "9h 9d 9s", "Jc Jh"}) data.groups.push_back(tienlen(g));
    TLMNRule::sortAutoGroup(data);
    EXPECT_EQ(text(data), "[2h] [Jc Jh] [9h 9d 9s] [5s 6s 7s] | ");
}

TEST_F(TLMNAutoTest, GroupHoldingACard) {
    TLMNRule::SAutoTLMNData data = TLMNRule::getAutoGroups(tienlen("5s 2h 3s 4s Kd 9c 9h"), true, 0);
    struct Case {
        int card;
        int type;
        const char* cards;
    } cases[] = {
        {card("Kd"), 0, "Kd"}, {card("4s"), 4, "3s 4s 5s"}, {card("9h"), 2, "9c 9h"},
        {card("2h"), 1, "2h"}, {card("Ks"), -1, ""},        {-1, -1, ""},
        {52, -1, ""},
    };
    for (const auto& c : cases) {
        _CardGroup g = TLMNRule::getAutoGroupWithCardId(data, c.card, -1);
        EXPECT_EQ(g.groupType, c.type) << c.card;
        EXPECT_EQ(tienlenText(g), c.cards) << c.card;
        EXPECT_TRUE(c.type >= 0 || g.cards[0] == -1) << c.card;
    }
    data.looseCount = 1000;  // a damaged record is read only within its array
    EXPECT_EQ(TLMNRule::getAutoGroupWithCardId(data, card("Ks"), -1).groupType, -1);
}

TEST_F(TLMNAutoTest, DisplayOrderMovesOnlyCardIds) {
    struct Case {
        const char* hand;
        int mode;
        const char* shown;
    } cases[] = {
        {"5s* 2h 3s 4s Kd 9c 9h", 0, "2h* 9c 9h 3s 4s 5s Kd"},
        {"9h 9s* 9d 3c", 1, "9s 9d* 9h 3c"},  // groups shown ascending
        {"5s* 2h 3s", 7, "5s* 2h 3s"},        // no partition for that mode: unchanged
    };
    for (const auto& c : cases)
        EXPECT_EQ(tienlenText(TLMNRule::autoSortCards(tienlen(c.hand), c.mode)), c.shown) << c.hand;
}

TEST_F(TLMNAutoTest, HostileHands) {
    // More cards than a dealt hand: no partition, and the display order stays.
    _CardGroup big = CardUtils::emptyGroup();
    for (int id = 0; id < 20; ++id) CardUtils::addCard(big, id);
    EXPECT_EQ(text(TLMNRule::getAutoGroups(big, true, -1)), "| ");
    EXPECT_EQ(tienlenText(TLMNRule::autoSortCards(big, -1)), tienlenText(big));
    big.cardCount = 5000;
    EXPECT_EQ(TLMNRule::getAutoGroups(big, true, 0).looseCount, 0);
    big.cardCount = -3;
    EXPECT_EQ(TLMNRule::getAutoGroups(big, true, 0).looseCount, 0);

    // Face-down and out-of-range ids stay loose; the real cards still group.
    _CardGroup hand = CardUtils::makeGroup({-1, -1, 60, 20, 21, -2});
    for (int mode : {-1, 0, 1}) {
        TLMNRule::SAutoTLMNData data = TLMNRule::getAutoGroups(hand, true, mode);
        ASSERT_EQ(data.groups.size(), 1u) << mode;
        EXPECT_EQ(tienlenText(data.groups[0]), "8s 8c") << mode;
        EXPECT_EQ(looseText(data), "?60 ?-1 ?-1 ?-2") << mode;
        EXPECT_EQ(TLMNRule::autoSortCards(hand, mode).cardCount, 6) << mode;
    }
}

TEST_F(TLMNAutoTest, PrintsAPartition) {
    TLMNRule::SAutoTLMNData data = TLMNRule::getAutoGroups(tienlen("3s 4s 5s 9c 9h Kd"), true, 0);
    testing::internal::CaptureStdout();
    TLMNRule::printAutoGroup(data);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "  >> phom 0  doi  : 9t 9c \n"
              "  >> phom 1  sanh  : 3b 4b 5b \n"
              "  >> bai le :Kr \n");
}

}  // namespace
