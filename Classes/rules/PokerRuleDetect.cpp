// Count-based hand detectors. The games classify hands with the pattern
// search; these answer yes/no questions by counting kinds and suits.
#include "PokerRule.h"

namespace {

// held keeps suit and kind together, which the two separate counts cannot: five cards of one suit
// and five kinds in a row need not be the same five cards.
struct Counts {
    int kinds[13] = {};
    int suits[4] = {};
    bool held[4][13] = {};  // [shape][kind]
};

Counts countCards(const _CardGroup& group) {
    Counts c;
    const int n = CardUtils::countOf(group);
    for (int i = 0; i < n; ++i) {
        const int id = group.cards[i];
        // An invalid id is skipped before its kind and suit are used as array indexes.
        if (!CardUtils::isValidCard(id)) continue;
        const int kind = CardUtils::getCardKind(id);
        const int shape = CardUtils::getCardShape(id);
        ++c.kinds[kind];
        ++c.suits[shape];
        c.held[shape][kind] = true;
    }
    return c;
}

// Five consecutive kinds ending at or above lowestTop, the ace high only.
bool hasRun(const bool present[13], int lowestTop) {
    // top >= 4 keeps k from going below 0: the lowest run is 6-5-4-3-2, kinds 4 to 0. With
    // lowestTop 12 only ten to ace is tried.
    for (int top = 12; top >= lowestTop && top >= 4; --top) {
        bool run = true;
        for (int k = top; k > top - 5 && run; --k) run = present[k];
        if (run) return true;
    }
    return false;
}

}  // namespace

bool PokerRule::hasNumOfKinds(const _CardGroup& group, int n) {
    // Counts start at 0, so an n below 1 would match even an empty group.
    if (n < 1) return false;
    const Counts c = countCards(group);
    for (int count : c.kinds)
        if (count >= n) return true;
    return false;
}

bool PokerRule::has2Pairs(const _CardGroup& group) {
    const Counts c = countCards(group);
    int pairs = 0;
    // Four of a kind is one pair here, while three of a kind beside a pair makes two.
    for (int count : c.kinds) pairs += count >= 2 ? 1 : 0;
    return pairs >= 2;
}

bool PokerRule::hasStraight(const _CardGroup& group) {
    const Counts c = countCards(group);
    bool present[13];
    for (int k = 0; k < 13; ++k) present[k] = c.kinds[k] > 0;
    return hasRun(present, 4);
}

bool PokerRule::hasFlush(const _CardGroup& group) {
    const Counts c = countCards(group);
    for (int count : c.suits)
        if (count >= 5) return true;
    return false;
}

bool PokerRule::hasFullHouse(const _CardGroup& group) {
    const Counts c = countCards(group);
    for (int three = 0; three < 13; ++three) {
        if (c.kinds[three] < 3) continue;
        // Any other kind with two or more cards serves as the pair, so 9-9-9-5-5-5 is a full
        // house.
        for (int pair = 0; pair < 13; ++pair)
            if (pair != three && c.kinds[pair] >= 2) return true;
    }
    return false;
}

bool PokerRule::hasStraightFlush(const _CardGroup& group) {
    const Counts c = countCards(group);
    for (const auto& suit : c.held)
        if (hasRun(suit, 4)) return true;
    return false;
}

bool PokerRule::hasRoyalFlush(const _CardGroup& group) {
    const Counts c = countCards(group);
    for (const auto& suit : c.held)
        if (hasRun(suit, 12)) return true;
    return false;
}

_CardGroup PokerRule::makeNumOfKindGroup(const _CardGroup& group, int n) {
    _CardGroup out = CardUtils::emptyGroup();
    if (n < 1) return out;
    const Counts c = countCards(group);
    // The search goes from the ace down: in K-K-9-9-9 an n of 2 picks the kings and an n of 3 the
    // nines.
    int kind = 12;
    while (kind >= 0 && c.kinds[kind] < n) --kind;
    if (kind < 0) return out;
    const int count = CardUtils::countOf(group);
    for (int i = 0; i < count; ++i) {
        const int id = group.cards[i];
        // All cards of the kind are taken, even when there are more than n.
        if (CardUtils::isValidCard(id) && getCardKind(id) == kind)
            CardUtils::addCard(out, id, group.cardFlags[i]);
    }
    return out;
}
