/*
 * Splits a hand into combinations and loose cards by repeatedly taking the first combination that
 * a row of findTypes offers, so initRule must have run. For mode -1, computeAutoGroups builds one
 * partition from each of two rows, improves them by moving cards between straights, pairs and
 * loose cards, and keeps one. These moves pool the loose cards with looseAsGroup, search the pool,
 * and write what remains back with setLoose, so that each card keeps exactly one place. The other
 * functions look up, reorder or print the finished partition.
 */
#include <algorithm>
#include <cstdio>

#include "TLMNRule.h"

// ---- loose cards ----

_CardGroup TLMNRule::looseAsGroup(const SAutoTLMNData& data) {
    _CardGroup g = emptyResult();
    // The clamp keeps a bad count from reading past the fixed array.
    int n = std::clamp<int>(data.looseCount, 0, kMaxHandCards);
    for (int i = 0; i < n; ++i) CardUtils::addCard(g, data.loose[i]);
    return g;
}

// Entries beyond the new looseCount keep their old values, so readers must stop at the count. The
// group is passed by value, so sorting it does not reorder the caller's cards.
void TLMNRule::setLoose(SAutoTLMNData& data, _CardGroup cards) {
    CardUtils::sortGroup(&cards, 1);
    int n = std::min(CardUtils::countOf(cards), kMaxHandCards);
    for (int i = 0; i < n; ++i) data.loose[i] = cards.cards[i];
    data.looseCount = n;
}

// ---- partitions ----

TLMNRule::SAutoTLMNData TLMNRule::greedyPartition(const _CardGroup& sortedHand, int row, bool allowBombs) {
    SAutoTLMNData data;
    _CardGroup work = sortedHand;
    while (CardUtils::countOf(work) > 0) {
        _CardGroup g = emptyResult();
        // After every group taken, the row is tried again from its start on the cards that remain.
        // The outer loop ends only if each group found holds at least one card.
        for (int type : findTypes[row]) {
            // Skips the padding and, without bombs, types 6 to 8: row 0 then reads 4, 1, 5, 2, 0.
            if (type < 0 || (type > TYPE_TRIPLE && !allowBombs)) continue;
            g = getGroupWithType(work, type);
            if (g.groupType >= 0) break;
        }
        if (g.groupType < 0 || !removeCardsFromGroup(g, work)) break;  // only before initRule
        if (g.groupType == TYPE_SINGLE) {
            if (data.looseCount < kMaxHandCards) data.loose[data.looseCount++] = g.cards[0];
            continue;
        }
        data.groups.push_back(g);
        if (g.groupType == TYPE_THREE_PAIRS) ++data.threePairsCount;
        if (g.groupType == TYPE_FOUR_KIND) ++data.fourKindCount;
        if (g.groupType == TYPE_FOUR_PAIRS) ++data.fourPairsCount;
    }
    return data;
}

// A long straight lends an end card to the loose cards when that card makes
// them a straight or a pair.
void TLMNRule::borrowFromStraights(SAutoTLMNData& data) {
    // Goes by index because groups are appended inside the loop, which would invalidate iterators.
    for (size_t i = 0; i < data.groups.size(); ++i) {
        for (int end = 0; end < 2; ++end) {
            // Fetched again for each end, since the append below may move the storage and the
            // first end may already have shortened the straight.
            const _CardGroup& straight = data.groups[i];
            int n = CardUtils::countOf(straight);
            // Four cards are the minimum, so at least three remain after lending one.
            if (straight.groupType != TYPE_STRAIGHT || n < 4) break;
            int card = end == 0 ? straight.cards[0] : straight.cards[n - 1];
            _CardGroup pool = looseAsGroup(data);
            CardUtils::addCard(pool, card);
            _CardGroup found = getStraight(pool);
            // A straight is preferred to a pair. With straight 0, 4, 8, 12 and loose 13, the low
            // end 0 finds nothing, then 12 pairs with 13 and the straight keeps 0, 4, 8.
            if (found.groupType < 0) found = getNumOfPairs(pool, 1);
            if (found.groupType < 0) continue;
            CardUtils::removeCardFromGroup(card, data.groups[i]);
            CardUtils::syncCounts(data.groups[i]);
            removeCardsFromGroup(found, pool);
            setLoose(data, pool);
            data.groups.push_back(found);  // may be a long straight itself, looked at in turn
        }
    }
}

// A long straight gives an end card to a pair of the same kind, making a triple.
void TLMNRule::completePairsFromStraights(SAutoTLMNData& data) {
    // Pairs created by borrowFromStraights can be completed here, so this runs after it. Straight
    // 0, 4, 8, 12 and pair 1, 2 become 4, 8, 12 and a triple of 0, 1, 2.
    for (size_t i = 0; i < data.groups.size(); ++i) {
        for (int end = 0; end < 2; ++end) {
            _CardGroup& straight = data.groups[i];
            int n = CardUtils::countOf(straight);
            if (straight.groupType != TYPE_STRAIGHT || n < 4) break;
            int card = end == 0 ? straight.cards[0] : straight.cards[n - 1];
            for (size_t j = 0; j < data.groups.size(); ++j) {
                _CardGroup& pair = data.groups[j];
                if (pair.groupType != TYPE_PAIR || kindOf(pair.cards[0]) != kindOf(card)) continue;
                CardUtils::addCard(pair, card);
                setType(pair, TYPE_TRIPLE);
                CardUtils::removeCardFromGroup(card, straight);
                CardUtils::syncCounts(straight);
                // The card can be given away only once, so the search for a pair stops here.
                break;
            }
        }
    }
}

// A pair whose card completes a straight among the loose cards becomes that straight.
void TLMNRule::stretchPairsIntoStraights(SAutoTLMNData& data) {
    // Both cards of the pair join the pool, and the one the straight does not use becomes loose.
    // With loose 4, 12 and pair 8, 9 the group becomes 4, 8, 12 and only 9 stays loose.
    for (auto& group : data.groups) {
        if (group.groupType != TYPE_PAIR) continue;
        _CardGroup pool = looseAsGroup(data);
        CardUtils::addCard(pool, group.cards[0]);
        CardUtils::addCard(pool, group.cards[1]);
        _CardGroup straight = getStraight(pool);
        if (straight.groupType < 0) continue;
        group = straight;
        removeCardsFromGroup(straight, pool);
        setLoose(data, pool);
    }
}

TLMNRule::SAutoTLMNData TLMNRule::computeAutoGroups(_CardGroup hand, bool allowBombs, int mode) {
    if (mode < -1 || mode > 1) return SAutoTLMNData();
    // A partition holds one dealt hand; a larger record cannot fit its loose cards.
    if (hand.cardCount > kMaxHandCards) return SAutoTLMNData();
    _CardGroup sorted = hand;
    CardUtils::syncCounts(sorted);
    // A hand of distinct real cards is partitioned on its suits by kind; any
    // other goes through the general loop on the sorted card list.
    uint8_t suits[13];
    const bool distinct = suitsOf(sorted, suits);
    if (!distinct) CardUtils::sortGroup(&sorted, 1);
    auto greedy = [&](int row) {
        return distinct ? greedyPartitionOfSuits(suits, row, allowBombs)
                        : greedyPartition(sorted, row, allowBombs);
    };

    if (mode >= 0) {
        // The mode is used directly as the row of findTypes, and no cards are moved between groups
        // afterwards.
        SAutoTLMNData data = greedy(mode);
        sortAutoGroup(data);
        return data;
    }

    SAutoTLMNData a = greedy(0);
    SAutoTLMNData b = greedy(1);
    borrowFromStraights(a);
    completePairsFromStraights(a);
    stretchPairsIntoStraights(b);
    // Sends the loose cards through setLoose merely to sort them, as a partition that was not
    // altered still has them in greedy order.
    setLoose(a, looseAsGroup(a));
    setLoose(b, looseAsGroup(b));
    sortAutoGroup(a);
    sortAutoGroup(b);

    // The counters from the greedy pass still hold, because the refinements change only pairs and
    // straights.
    bool bHasBomb = b.threePairsCount + b.fourKindCount + b.fourPairsCount > 0;
    bool aHasLong = std::any_of(a.groups.begin(), a.groups.end(),
                                [](const _CardGroup& g) { return CardUtils::countOf(g) >= 6; });
    // Positive when b leaves fewer loose cards. Up to two extra loose cards are accepted in a if
    // it has a group of six or more cards: 3 against 1 keeps a, 4 against 1 gives b. A bomb in b
    // selects b whatever the counts.
    int fewer = a.looseCount - b.looseCount;
    if (!bHasBomb && (fewer <= 0 || ((fewer == 1 || fewer == 2) && aHasLong))) return a;
    return b;
}

// Orders by the first card of each group, highest first, not by type or length. Groups starting
// with 0, 24 and 12 end up as 24, 12, 0, and an empty group goes last.
void TLMNRule::sortAutoGroup(SAutoTLMNData& data) {
    auto first = [](const _CardGroup& g) { return CardUtils::countOf(g) > 0 ? g.cards[0] : -1; };
    auto& groups = data.groups;
    for (size_t i = 0; i + 1 < groups.size(); ++i)
        for (size_t j = i + 1; j < groups.size(); ++j)
            if (first(groups[i]) < first(groups[j])) std::swap(groups[i], groups[j]);
}

_CardGroup TLMNRule::getAutoGroupWithCardId(SAutoTLMNData& data, int card, int /*reserved*/) {
    _CardGroup none = emptyResult();
    // Id 0 is a real card, so the first slot is set to -1 for callers that read it without
    // checking the type.
    none.cards[0] = -1;
    if (kindOf(card) < 0) return none;
    int n = std::clamp<int>(data.looseCount, 0, kMaxHandCards);
    for (int i = 0; i < n; ++i) {
        if (data.loose[i] != card) continue;
        // Loose cards have no group of their own, so one is built for the answer.
        _CardGroup single = CardUtils::makeGroup({card});
        setType(single, TYPE_SINGLE);
        return single;
    }
    for (const auto& g : data.groups)
        if (CardUtils::getCardIndex(g, card) >= 0) return g;
    return none;
}

_CardGroup TLMNRule::autoSortCards(_CardGroup hand, int mode) {
    SAutoTLMNData data = getAutoGroups(hand, true, mode);
    int order[CardUtils::kMaxCards];
    int at = 0;
    // Iterates over copies, each sorted ascending. Groups 12, 13 and 0, 4, 8 with loose 40 give
    // 12, 13, 0, 4, 8, 40.
    for (_CardGroup g : data.groups) {
        CardUtils::sortGroup(&g, -1);
        for (int i = 0; i < CardUtils::countOf(g) && at < CardUtils::kMaxCards; ++i) order[at++] = g.cards[i];
    }
    for (int i = 0; i < data.looseCount && at < CardUtils::kMaxCards; ++i) order[at++] = data.loose[i];
    // A hand the partition does not cover (a bad mode, an oversized record)
    // keeps its order.
    int n = CardUtils::countOf(hand);
    if (at != n) return hand;
    for (int i = 0; i < n; ++i) hand.cards[i] = order[i];
    return hand;
}

void TLMNRule::printAutoGroup(SAutoTLMNData data) {
    for (size_t i = 0; i < data.groups.size(); ++i) {
        const _CardGroup& g = data.groups[i];
        std::string line = "  >> phom " + std::to_string(i) + " " + getGroupName(g.groupType) + " : " +
                           CardUtils::groupToString(g, CardFamily::TienLen);
        std::printf("%s\n", line.c_str());
    }
    // The loose cards are turned into a group first because groupToString prints groups.
    std::string line = "  >> bai le :" + CardUtils::groupToString(looseAsGroup(data), CardFamily::TienLen);
    std::printf("%s\n", line.c_str());
}
