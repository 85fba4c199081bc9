// A verbatim copy of the generic pattern search and of PokerRule's calls into
// it (hand types and comparisons), the reference for the fast best-hand
// evaluation.
#include "PokerReferenceSearch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "PokerRule.h"

namespace pokerref {

namespace {

// Kinds differ by at most 12 and shapes by at most 3, so larger deltas switch off both tests in
// the search and let the next card be any unused one.
bool isFreeStep(const CardUtils::sGroupStep& s) {
    return s.kindDelta > 12 && s.shapeDelta > 3;
}

}  // namespace

// Walks the hand in its given order and takes each card whose kind and shape differ from the last
// taken card by what the current step asks, cycling through the steps. The first fit is taken, so
// the order of hand decides which match comes out. On failure out is an empty group.
bool findGroupWithAttribute(CardUtils::sGroupAttribute& pattern, _CardGroup& hand, _CardGroup& out,
                            bool stopEarly) {
    const int n = CardUtils::countOf(hand);
    int cards[CardUtils::kMaxCards];
    // Copied before out is cleared, so hand and out may be the same record.
    for (int i = 0; i < n; ++i) cards[i] = hand.cards[i];

    out = CardUtils::emptyGroup();
    const int numSteps = pattern.numSteps;
    if (numSteps < 1 || numSteps > CardUtils::kMaxSteps) {
        std::fprintf(stderr, "pattern search: bad step count %d\n", numSteps);
        return false;
    }
    if (n < pattern.needCount) return false;

    const CardUtils::sGroupStep* steps = pattern.steps;
    bool restartAware = false;
    for (int s = 0; numSteps > 1 && s < numSteps; ++s) restartAware = restartAware || isFreeStep(steps[s]);

    bool used[52] = {};
    int taken = 0;
    int prev = -1;
    int step = 0;
    // The first card has no predecessor and uses up no repeat: a single step with repeat 4
    // describes five cards, then begins again.
    int left = steps[0].repeat;
    int restartStep = -1;
    int sinceRestart = 0;
    int scanStart = 0;
    int savedStart = 0;

    auto succeed = [&]() {
        out.cardCount = taken;
        CardUtils::syncCounts(out);
        out.has_groupType = true;
        out.groupType = pattern.resultType;
        return true;
    };

    for (int scan = 0; scan <= n; ++scan) {
        for (int i = scanStart; i < n; ++i) {
            const int c = cards[i];
            // The range test must come before used[c], which has 52 entries. A repeated id is
            // taken once.
            if (c < 0 || c > 51 || used[c] || c < pattern.minId || c > pattern.maxId) continue;
            if (prev >= 0) {
                const CardUtils::sGroupStep& s = steps[step];
                if (s.kindDelta <= 12 &&
                    CardUtils::getCardKind(c) - CardUtils::getCardKind(prev) != s.kindDelta)
                    continue;
                if (s.shapeDelta <= 3 &&
                    CardUtils::getCardShape(c) - CardUtils::getCardShape(prev) != s.shapeDelta)
                    continue;
                if (left > 1) {
                    --left;
                } else {
                    step = (step + 1) % numSteps;
                    left = steps[step].repeat;
                }
            }
            out.cards[taken++] = c;
            used[c] = true;
            if (stopEarly && taken == pattern.stopCount) return succeed();
            prev = c;
            ++sinceRestart;
            // The fixed part is complete and any card may follow, so the scan goes back to the
            // first card (i becomes 0 after the increment). Marks left by failed attempts are
            // dropped; only cards already in out stay used.
            if (restartAware && isFreeStep(steps[step])) {
                std::memset(used, 0, sizeof used);
                for (int k = 0; k < taken; ++k) used[out.cards[k]] = true;
                i = -1;
                savedStart = 0;
                sinceRestart = 0;
                restartStep = step;
            }
        }
        if (taken >= pattern.needCount) return succeed();

        // Gives up only the cards taken since the restart. Their used marks stay, so the next pass
        // tries others. The kept part has at least one card, so after a restart every failed pass
        // comes here.
        if (restartStep >= 0 && taken > sinceRestart) {
            taken -= sinceRestart;
            prev = out.cards[taken - 1];
            step = restartStep;
            left = steps[step].repeat;
            sinceRestart = 0;
            scanStart = savedStart;
        } else {
            taken = 0;
            prev = -1;
            step = 0;
            left = steps[0].repeat;
            sinceRestart = 0;
            // Without a restart, the next pass begins one card later. Where no step is free the
            // marks stay: with kindDelta -1 and kinds 9 8 7 5 4 3 2, the second pass skips 8 and 7
            // and starts at 5.
            scanStart = savedStart + 1;
            savedStart = scanStart;
            if (restartAware) {
                std::memset(used, 0, sizeof used);
            } else if (n - scanStart < pattern.needCount) {
                break;
            }
        }
    }
    out = CardUtils::emptyGroup();
    return false;
}

_CardGroup findBestGroup(_CardGroup hand, CardUtils::sGroupAttribute* table, int first, int last,
                         bool stopEarly) {
    _CardGroup result = CardUtils::emptyGroup();
    if (!table) return result;
    // Higher table indexes are better types, so the first hit from the top is the answer. The
    // index replaces the pattern's resultType. The caller keeps last within the table.
    for (int i = last; i >= first && i >= 0; --i) {
        if (findGroupWithAttribute(table[i], hand, result, stopEarly)) {
            result.has_groupType = true;
            result.groupType = i;
            return result;
        }
    }
    return result;
}

// Sorting highest first makes the search meet high cards first. The group is a copy, so the
// caller's order is untouched. gDef must have been filled by PokerRule::initRule.
_CardGroup bestOf(_CardGroup group, int first, int last) {
    CardUtils::sortGroup(&group, 1);
    return findBestGroup(group, PokerRule::gDef, first, last, true);
}

// Overwrites the caller's group with the best cards found; the others are gone from it.
int findGroupType(_CardGroup& group) {
    group = bestOf(group, 0, PokerRule::kNumPokerTypes - 1);
    return group.groupType;
}

_CardGroup findBestGroup(_CardGroup& hand, _CardGroup& board) {
    // A hand of 0 or more than 5 cards is not evaluated and comes back as TYPE_NONE with no cards.
    if (hand.cardCount < 1 || hand.cardCount > 5) {
        _CardGroup none = hand;
        none.cardCount = 0;
        CardUtils::syncCounts(none);
        none.has_groupType = true;
        none.groupType = PokerRule::TYPE_NONE;
        return none;
    }
    _CardGroup all = hand;
    CardUtils::syncCounts(all);
    const int boardCount = CardUtils::countOf(board);
    for (int i = 0; i < boardCount; ++i) {
        if (!CardUtils::addCard(all, board.cards[i], 0)) break;
    }
    return bestOf(all, 0, PokerRule::kNumPokerTypes - 1);
}

// With faceUpOnly, only cards with a non-zero flag are judged. A null hand gives TYPE_NONE.
_CardGroup getGroupTypePokerHK(const _CardGroup* hand, bool faceUpOnly) {
    if (!hand) {
        _CardGroup g = CardUtils::emptyGroup();
        g.has_groupType = true;
        g.groupType = PokerRule::TYPE_NONE;
        return g;
    }
    _CardGroup cards = CardUtils::emptyGroup();
    const int n = CardUtils::countOf(*hand);
    for (int i = 0; i < n; ++i) {
        if (!faceUpOnly || hand->cardFlags[i]) CardUtils::addCard(cards, hand->cards[i], hand->cardFlags[i]);
    }
    return bestOf(cards, 0, PokerRule::kNumPokerTypes - 1);
}

// More cards win before anything else, so the counts are read before bestOf replaces both groups.
// With typesKnown the cards must already be in bestOf's order, because kinds are compared position
// by position. Shapes never break a tie, and a null group gives 0.
int compare2GroupPokerUS(_CardGroup* a, _CardGroup* b, bool typesKnown) {
    if (!a || !b) return 0;
    const int na = CardUtils::countOf(*a);
    const int nb = CardUtils::countOf(*b);
    if (na != nb) return na > nb ? 1 : -1;
    if (!typesKnown) {
        *a = bestOf(*a, 0, PokerRule::kNumPokerTypes - 1);
        *b = bestOf(*b, 0, PokerRule::kNumPokerTypes - 1);
    }
    if (a->groupType != b->groupType) return a->groupType > b->groupType ? 1 : -1;
    if (a->groupType == PokerRule::TYPE_ROYAL_FLUSH || a->groupType == PokerRule::TYPE_NONE) return 0;
    const int n = std::min(CardUtils::countOf(*a), CardUtils::countOf(*b));
    for (int i = 0; i < n; ++i) {
        const int ka = CardUtils::getCardKind(a->cards[i]);
        const int kb = CardUtils::getCardKind(b->cards[i]);
        if (ka != kb) return ka > kb ? 1 : -1;
    }
    return 0;
}

namespace {

// Unlike the US comparison, ties are broken by card id, so equal kinds are still separated by
// shape; 0 means that the compared positions hold the same ids.
int compareHK(_CardGroup* a, _CardGroup* b, bool typesKnown, bool countFirst) {
    if (!a || !b) return 0;
    if (countFirst) {
        const int na = CardUtils::countOf(*a);
        const int nb = CardUtils::countOf(*b);
        if (na != nb) return na > nb ? 1 : -1;
    }
    if (!typesKnown) {
        *a = bestOf(*a, 0, PokerRule::kNumPokerTypes - 1);
        *b = bestOf(*b, 0, PokerRule::kNumPokerTypes - 1);
    }
    if (a->groupType != b->groupType) return a->groupType > b->groupType ? 1 : -1;
    const int n = std::min(CardUtils::countOf(*a), CardUtils::countOf(*b));
    for (int i = 0; i < n; ++i) {
        if (a->cards[i] != b->cards[i]) return a->cards[i] > b->cards[i] ? 1 : -1;
    }
    return 0;
}

}  // namespace

int compare2GroupPokerHK(_CardGroup* a, _CardGroup* b, bool typesKnown) {
    return compareHK(a, b, typesKnown, true);
}

// Ignores the card counts: of two groups with the same type, only the positions both have are
// compared.
int compare2GroupPokerHKTest(_CardGroup* a, _CardGroup* b, bool typesKnown) {
    return compareHK(a, b, typesKnown, false);
}

// Compares type, then kinds, without looking at the counts first. Straights are settled by their
// first card alone, except when both begin with kind 12.
int compare2GroupBinh(_CardGroup* a, _CardGroup* b, bool typesKnown) {
    if (!a || !b) return 0;
    if (!typesKnown) {
        *a = bestOf(*a, 0, PokerRule::kNumPokerTypes - 1);
        *b = bestOf(*b, 0, PokerRule::kNumPokerTypes - 1);
    }
    const int type = a->groupType;
    if (type != b->groupType) return type > b->groupType ? 1 : -1;
    if (type == PokerRule::TYPE_ROYAL_FLUSH || type == PokerRule::TYPE_NONE) return 0;
    const int n = std::min(CardUtils::countOf(*a), CardUtils::countOf(*b));
    if (type == PokerRule::TYPE_STRAIGHT || type == PokerRule::TYPE_STRAIGHT_FLUSH) {
        if (n < 1) return 0;
        const int ka = CardUtils::getCardKind(a->cards[0]);
        const int kb = CardUtils::getCardKind(b->cards[0]);
        if (ka != kb) return ka > kb ? 1 : -1;
        if (ka != 12 || n < 2) return 0;
        const int sa = CardUtils::getCardKind(a->cards[1]);
        const int sb = CardUtils::getCardKind(b->cards[1]);
        // Here the lower second kind wins: 3 against 11 returns 1.
        if (sa != sb) return sa < sb ? 1 : -1;
        return 0;
    }
    for (int i = 0; i < n; ++i) {
        const int ka = CardUtils::getCardKind(a->cards[i]);
        const int kb = CardUtils::getCardKind(b->cards[i]);
        if (ka != kb) return ka > kb ? 1 : -1;
    }
    return 0;
}

}  // namespace pokerref
