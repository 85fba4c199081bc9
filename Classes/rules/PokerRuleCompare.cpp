// Poker hand types and the comparisons of hold'em, Hong Kong stud and Mậu binh.
#include <algorithm>

#include "PokerHandMask.h"
#include "PokerRule.h"

namespace {

// The result for a null hand: has_groupType is set along with type -1, so a caller can read the
// type as from an evaluated group.
_CardGroup untypedEmpty() {
    _CardGroup g = CardUtils::emptyGroup();
    g.has_groupType = true;
    g.groupType = PokerRule::TYPE_NONE;
    return g;
}

}  // namespace

_CardGroup PokerRule::bestOf(_CardGroup group, int first, int last) {
    // Sorting distinct cards has one outcome, so the set of them is all the
    // fast evaluation needs.
    const int n = CardUtils::countOf(group);
    // The fast evaluation is used only after initRule has set patternsLoaded, for a group that
    // fits, and when addCards returns true; otherwise the sorted pattern search below decides. set
    // is local, so a refused group leaves nothing behind.
    uint64_t set = 0;
    if (pokermask::patternsLoaded && n <= pokermask::kMaxCards && pokermask::addCards(group.cards, n, set))
        return pokermask::bestOf(set, first, last);
    CardUtils::sortGroup(&group, 1);
    return CardUtils::findBestGroup(group, gDef, first, last, true);
}

int PokerRule::findGroupType(_CardGroup& group) {
    group = bestOf(group, 0, kNumPokerTypes - 1);
    return group.groupType;
}

_CardGroup PokerRule::findBestGroup(_CardGroup& hand, _CardGroup& board) {
    if (hand.cardCount < 1 || hand.cardCount > 5) {
        _CardGroup none = hand;
        none.cardCount = 0;
        CardUtils::syncCounts(none);
        none.has_groupType = true;
        none.groupType = TYPE_NONE;
        return none;
    }
    const int handCount = CardUtils::countOf(hand);
    const int boardCount = CardUtils::countOf(board);
    // Both addCards calls fill the same set, so hand and board are evaluated as one group in which
    // their order does not matter.
    uint64_t set = 0;
    if (pokermask::patternsLoaded && handCount + boardCount <= pokermask::kMaxCards &&
        pokermask::addCards(hand.cards, handCount, set) && pokermask::addCards(board.cards, boardCount, set))
        return pokermask::bestOf(set, 0, kNumPokerTypes - 1);

    // The slow way joins both in one record, hand first, so when room runs out it is board cards
    // that are dropped.
    _CardGroup all = hand;
    CardUtils::syncCounts(all);
    for (int i = 0; i < boardCount; ++i) {
        if (!CardUtils::addCard(all, board.cards[i], 0)) break;  // a board beyond the record's room is cut
    }
    return bestOf(all, 0, kNumPokerTypes - 1);
}

_CardGroup PokerRule::getGroupTypePokerHK(const _CardGroup* hand, bool faceUpOnly) {
    if (!hand) return untypedEmpty();
    _CardGroup cards = CardUtils::emptyGroup();
    const int n = CardUtils::countOf(*hand);
    for (int i = 0; i < n; ++i) {
        if (!faceUpOnly || hand->cardFlags[i]) CardUtils::addCard(cards, hand->cards[i], hand->cardFlags[i]);
    }
    return bestOf(cards, 0, kNumPokerTypes - 1);
}

int PokerRule::checkGroupTypePokerHK(_CardGroup* hand) {
    return getGroupTypePokerHK(hand, true).groupType;
}

int PokerRule::compare2GroupPokerUS(_CardGroup* a, _CardGroup* b, bool typesKnown) {
    if (!a || !b) return 0;
    const int na = CardUtils::countOf(*a);
    const int nb = CardUtils::countOf(*b);
    // The count decides before any evaluation, so even with typesKnown false a group of seven
    // cards beats one of six whatever they hold.
    if (na != nb) return na > nb ? 1 : -1;
    if (!typesKnown) {
        *a = bestOf(*a, 0, kNumPokerTypes - 1);
        *b = bestOf(*b, 0, kNumPokerTypes - 1);
    }
    if (a->groupType != b->groupType) return a->groupType > b->groupType ? 1 : -1;
    if (a->groupType == TYPE_ROYAL_FLUSH || a->groupType == TYPE_NONE) return 0;
    // Hold'em ties are broken by kinds only; suits never count.
    const int n = std::min(CardUtils::countOf(*a), CardUtils::countOf(*b));
    // The evaluated order puts the combination before the kickers, so the first difference settles
    // it: 9-9-4-4-A beats 9-9-4-4-K at the last card.
    for (int i = 0; i < n; ++i) {
        const int ka = getCardKind(a->cards[i]);
        const int kb = getCardKind(b->cards[i]);
        if (ka != kb) return ka > kb ? 1 : -1;
    }
    return 0;
}

int PokerRule::compareHK(_CardGroup* a, _CardGroup* b, bool typesKnown, bool countFirst) {
    if (!a || !b) return 0;
    // With countFirst the hand with more cards wins before types are looked at; without it, hands
    // of equal type but different sizes are compared over the length of the shorter one.
    if (countFirst) {
        const int na = CardUtils::countOf(*a);
        const int nb = CardUtils::countOf(*b);
        if (na != nb) return na > nb ? 1 : -1;
    }
    if (!typesKnown) {
        *a = bestOf(*a, 0, kNumPokerTypes - 1);
        *b = bestOf(*b, 0, kNumPokerTypes - 1);
    }
    if (a->groupType != b->groupType) return a->groupType > b->groupType ? 1 : -1;
    // Ids compare the kind first, then the suit: equal hands are told apart by
    // the suit of their first differing card.
    const int n = std::min(CardUtils::countOf(*a), CardUtils::countOf(*b));
    // Unlike in hold'em, two royal flushes of different suits do not tie here: the suit of the
    // first card decides.
    for (int i = 0; i < n; ++i) {
        if (a->cards[i] != b->cards[i]) return a->cards[i] > b->cards[i] ? 1 : -1;
    }
    return 0;
}

int PokerRule::compare2GroupPokerHK(_CardGroup* a, _CardGroup* b, bool typesKnown) {
    return compareHK(a, b, typesKnown, true);
}

int PokerRule::compare2GroupPokerHKTest(_CardGroup* a, _CardGroup* b, bool typesKnown) {
    return compareHK(a, b, typesKnown, false);
}

int PokerRule::compare2GroupBinh(_CardGroup* a, _CardGroup* b, bool typesKnown) {
    if (!a || !b) return 0;
    // The pattern search counts the ace high only, so A-2-3-4-5 is a straight here only when the
    // caller has already typed it and passes typesKnown.
    if (!typesKnown) {
        *a = bestOf(*a, 0, kNumPokerTypes - 1);
        *b = bestOf(*b, 0, kNumPokerTypes - 1);
    }
    // Rows of 3 and 5 cards meet here, so the card count never decides.
    const int type = a->groupType;
    if (type != b->groupType) return type > b->groupType ? 1 : -1;
    if (type == TYPE_ROYAL_FLUSH || type == TYPE_NONE) return 0;
    const int n = std::min(CardUtils::countOf(*a), CardUtils::countOf(*b));
    // A straight is fixed by its top card, so one comparison is enough unless both start with an
    // ace.
    if (type == TYPE_STRAIGHT || type == TYPE_STRAIGHT_FLUSH) {
        if (n < 1) return 0;
        const int ka = getCardKind(a->cards[0]);
        const int kb = getCardKind(b->cards[0]);
        if (ka != kb) return ka > kb ? 1 : -1;
        // Both ace-high: the row evaluation orders A-2-3-4-5 as A, 2, ..., and
        // that wheel is the highest straight, so the lower second card wins.
        if (ka != 12 || n < 2) return 0;
        const int sa = getCardKind(a->cards[1]);
        const int sb = getCardKind(b->cards[1]);
        // A-2-3-4-5 has kind 0 in second place and A-K-Q-J-10 has kind 11, so 0 < 11 returns 1
        // when a holds the former.
        if (sa != sb) return sa < sb ? 1 : -1;
        return 0;
    }
    // K-K-7 against K-K-7-5-2 runs out after three equal cards and ties: the extra kickers of the
    // longer row do not count.
    for (int i = 0; i < n; ++i) {
        const int ka = getCardKind(a->cards[i]);
        const int kb = getCardKind(b->cards[i]);
        if (ka != kb) return ka > kb ? 1 : -1;
    }
    return 0;
}

PokerRule::sScorePokerHK PokerRule::getScorePokerHK(const _CardGroup*) {
    return sScorePokerHK{{0, 0, 0}};
}

int PokerRule::winRank(const _CardGroup&) {
    return 0;
}
