// Tiến lên partitions worked out the quick way: the greedy search on the suits
// by kind against the plain loop of searches on the card list, and the answers
// getAutoGroups keeps against answers worked out afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "CardText.h"
#include "TLMNRule.h"

using cardtext::tienlenText;

namespace {

using Data = TLMNRule::SAutoTLMNData;

// Every field, the unused tails of the arrays included.
bool sameGroup(const _CardGroup& a, const _CardGroup& b) {
    return a.isShown == b.isShown && a.cardCount == b.cardCount && a.has_groupType == b.has_groupType &&
           a.groupType == b.groupType && a.cards_count == b.cards_count &&
           a.cardFlags_count == b.cardFlags_count && std::equal(a.cards, a.cards + 20, b.cards) &&
           std::equal(a.cardFlags, a.cardFlags + 20, b.cardFlags);
}

::testing::AssertionResult sameData(const Data& a, const Data& b) {
    if (a.groups.size() != b.groups.size()) return ::testing::AssertionFailure() << "group counts differ";
    for (size_t i = 0; i < a.groups.size(); ++i)
        if (!sameGroup(a.groups[i], b.groups[i]))
            return ::testing::AssertionFailure()
                   << "group " << i << ": " << tienlenText(a.groups[i]) << " / " << tienlenText(b.groups[i]);
    if (!std::equal(a.loose, a.loose + TLMNRule::kMaxHandCards, b.loose) || a.looseCount != b.looseCount)
        return ::testing::AssertionFailure() << "loose cards differ";
    if (a.threePairsCount != b.threePairsCount || a.fourKindCount != b.fourKindCount ||
        a.fourPairsCount != b.fourPairsCount)
        return ::testing::AssertionFailure() << "counters differ";
    return ::testing::AssertionSuccess();
}

// The greedy partition as a plain loop: the hand sorted highest first, each
// step the first search of the row that finds something, its cards removed.
Data greedyByCardList(_CardGroup hand, int row, bool allowBombs) {
    Data data;
    CardUtils::syncCounts(hand);
    CardUtils::sortGroup(&hand, 1);
    while (CardUtils::countOf(hand) > 0) {
        _CardGroup g = CardUtils::emptyGroup();
        for (int type : TLMNRule::findTypes[row]) {
            if (type < 0 || (type > TLMNRule::TYPE_TRIPLE && !allowBombs)) continue;
            g = TLMNRule::getGroupWithType(hand, type);
            if (g.groupType >= 0) break;
        }
        if (g.groupType < 0 || !TLMNRule::removeCardsFromGroup(g, hand)) break;
        if (g.groupType == TLMNRule::TYPE_SINGLE) {
            data.loose[data.looseCount++] = g.cards[0];
            continue;
        }
        data.groups.push_back(g);
        data.threePairsCount += g.groupType == TLMNRule::TYPE_THREE_PAIRS;
        data.fourKindCount += g.groupType == TLMNRule::TYPE_FOUR_KIND;
        data.fourPairsCount += g.groupType == TLMNRule::TYPE_FOUR_PAIRS;
    }
    TLMNRule::sortAutoGroup(data);
    return data;
}

// Up to 13 distinct cards from a band of kinds: narrow bands give four of a
// kind, runs of pairs and many 2s, wide ones long straights and dragons.
_CardGroup randomHand(std::mt19937& rng) {
    const int low = static_cast<int>(rng() % 13);
    const int kinds = 1 + static_cast<int>(rng() % 13);
    std::vector<int> pool;
    for (int id = 0; id < 52; ++id)
        if (id / 4 >= low && id / 4 < low + kinds) pool.push_back(id);
    std::shuffle(pool.begin(), pool.end(), rng);
    pool.resize(std::min<size_t>(pool.size(), rng() % 14));
    return CardUtils::makeGroup(pool);
}

class TLMNAutoCacheTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { TLMNRule::initRule(); }
};

}  // namespace

TEST_F(TLMNAutoCacheTest, GreedyOnSuitsTakesTheSameCardsAsTheLoopOnTheCardList) {
    std::mt19937 rng(31337);
    for (int round = 0; round < 3000; ++round) {
        const _CardGroup hand = randomHand(rng);
        for (int mode : {0, 1}) {
            for (bool bombs : {false, true}) {
                const Data expected = greedyByCardList(hand, mode, bombs);
                ASSERT_TRUE(sameData(TLMNRule::computeAutoGroups(hand, bombs, mode), expected))
                    << tienlenText(hand) << " mode " << mode << " bombs " << bombs;
            }
        }
    }
}

// Hands come back in another order and with other flags, as they do when the
// referee partitions a hand after a throw and again at its owner's turn; a pool
// larger than the cache makes entries collide and fall out. Odd records (a
// repeated or unknown id, a count out of range) and bad modes are in the mix.
TEST_F(TLMNAutoCacheTest, KeptAnswersEqualFreshOnes) {
    std::mt19937 rng(4242);
    std::vector<_CardGroup> pool;
    for (int i = 0; i < 400; ++i) pool.push_back(randomHand(rng));
    pool.push_back(CardUtils::makeGroup({5, 5, 9, 10, 11}));
    pool.push_back(CardUtils::makeGroup({-1, 8, 12, 16, 60}));
    _CardGroup negative = CardUtils::makeGroup({4, 8, 12});
    negative.cardCount = -3;
    pool.push_back(negative);
    std::vector<int> many(14);
    for (int i = 0; i < 14; ++i) many[i] = i * 3;
    pool.push_back(CardUtils::makeGroup(many));

    for (int ask = 0; ask < 6000; ++ask) {
        _CardGroup hand = pool[rng() % pool.size()];
        const int n = CardUtils::countOf(hand);
        for (int i = n - 1; i > 0; --i) {
            const int j = static_cast<int>(rng() % (i + 1));
            std::swap(hand.cards[i], hand.cards[j]);
        }
        for (int i = 0; i < n; ++i) hand.cardFlags[i] = static_cast<uint8_t>(rng() % 3);
        const int mode = static_cast<int>(rng() % 5) - 2;
        const bool bombs = rng() % 2 == 0;
        const Data fresh = TLMNRule::computeAutoGroups(hand, bombs, mode);
        ASSERT_TRUE(sameData(TLMNRule::getAutoGroups(hand, bombs, mode), fresh))
            << tienlenText(hand) << " mode " << mode << " bombs " << bombs;
        ASSERT_TRUE(sameData(TLMNRule::getAutoGroups(hand, bombs, mode), fresh)) << "asked again";
    }
}
