/*
 * Supplies the basic tests and edits that the meld search and the display orders build on. Sets
 * are judged by counting cards per kind, runs by a bit mask of kinds per suit, and checkSpendCard
 * applies one or the other to a meld with one card added. The edits move a card's flag along with
 * the card, and positions out of range leave the group unchanged.
 */
#include "TalaRule.h"

#include <algorithm>
#include <iostream>

namespace {

// Bit k of masks[suit] is set when the group holds kind k of that suit.
void _suitMasks(const _CardGroup& group, unsigned masks[4]) {
    for (int s = 0; s < 4; ++s) masks[s] = 0;
    int n = CardUtils::countOf(group);
    for (int i = 0; i < n; ++i) {
        int id = group.cards[i];
        if (CardUtils::isValidCard(id)) masks[id % 4] |= 1u << (id / 4);
    }
}

// For kinds 0, 1, 2 and 4 the mask goes 10111, 00011, 00001, 0: three rounds, so the longest run
// is 3. Runs do not wrap from king to ace.
int _longestRun(unsigned mask) {
    int best = 0;
    for (int len = 0; mask; ++len) {
        best = len + 1;
        mask &= mask >> 1;  // each step keeps only the kinds that start a longer run
    }
    return best;
}

}  // namespace

int8_t TalaRule::getCardId(int kind, int shape) {
    return static_cast<int8_t>(CardUtils::getCardId(kind, shape));
}

void TalaRule::printCardGroup(const _CardGroup& group) {
    std::cout << CardUtils::groupToString(group, CardFamily::TaLa) << std::endl;
}

int TalaRule::countOfMelds(const _AllPhom& melds) {
    return std::clamp<int>(melds.meldCount, 0, kMaxMelds);
}

_AllPhom TalaRule::emptyPhom() {
    _AllPhom p = AllPhom_init_default;
    p.melds_count = kMaxMelds;
    return p;
}

bool TalaRule::hasNumOfKinds(const _CardGroup& group, int n) {
    int count = CardUtils::countOf(group);
    // Ids that are not valid cards count towards the whole group but towards no kind, so a group
    // holding one fails the whole-group test. An empty group passes it.
    if (n < 1) n = count;
    int perKind[13] = {};
    int best = 0;
    for (int i = 0; i < count; ++i) {
        int id = group.cards[i];
        if (CardUtils::isValidCard(id)) best = std::max(best, ++perKind[id / 4]);
    }
    return best >= n;
}

bool TalaRule::hasStraight(const _CardGroup& group, int n) {
    if (n < 1) n = CardUtils::countOf(group);
    unsigned masks[4];
    _suitMasks(group, masks);
    int best = 0;
    for (unsigned m : masks) best = std::max(best, _longestRun(m));
    return best >= n;
}

int TalaRule::checkSpendCard(int card, const _CardGroup& meld) {
    // A card already in the meld must be refused here, since hasNumOfKinds would count a repeated
    // id as another card.
    if (!CardUtils::isValidCard(card) || getCardIndex(meld, card) >= 0) return 0;
    _CardGroup longer = meld;
    longer.cardCount = CardUtils::countOf(meld);
    if (!CardUtils::addCard(longer, card, 0)) return 0;
    int n = longer.cardCount;
    switch (meld.groupType) {
        case kSet:
            return hasNumOfKinds(longer, n) ? 1 : 0;
        case kRun:
            // A run of ids 4, 8, 12 takes 16, giving four kinds in a row, but not 20, which leaves
            // the longest run at 3 of 4.
            return hasStraight(longer, n) ? 1 : 0;
        default:
            return 0;
    }
}

void TalaRule::removeAndInsertCard(_CardGroup& group, int from, int to) {
    int n = CardUtils::countOf(group);
    if (from < 0 || from >= n || to < 0 || to >= n || from == to) return;
    int card = group.cards[from];
    uint8_t flag = group.cardFlags[from];
    // The cards between the two places shift by one: moving 0 to 2 turns a b c d into b c a d. The
    // ranges overlap, so a shift to the right has to copy from the back.
    if (from < to) {
        std::copy(group.cards + from + 1, group.cards + to + 1, group.cards + from);
        std::copy(group.cardFlags + from + 1, group.cardFlags + to + 1, group.cardFlags + from);
    } else {
        std::copy_backward(group.cards + to, group.cards + from, group.cards + from + 1);
        std::copy_backward(group.cardFlags + to, group.cardFlags + from, group.cardFlags + from + 1);
    }
    group.cards[to] = card;
    group.cardFlags[to] = flag;
}

void TalaRule::swapCards(_CardGroup& group, int i, int j) {
    int n = CardUtils::countOf(group);
    if (i < 0 || i >= n || j < 0 || j >= n) return;
    std::swap(group.cards[i], group.cards[j]);
    std::swap(group.cardFlags[i], group.cardFlags[j]);
}

// Returns 1 when the groups share no card and 0 at the first shared one.
int TalaRule::checkCardDuplicate(const _CardGroup& a, const _CardGroup& b) {
    int n = CardUtils::countOf(a);
    for (int i = 0; i < n; ++i)
        if (getCardIndex(b, a.cards[i]) >= 0) return 0;
    return 1;
}

int TalaRule::isAllPhomDuplicate(const _AllPhom& a, const _AllPhom& b) {
    // Two partitions without melds do not count as duplicates.
    if (a.meldCount != b.meldCount || a.meldCount < 1 || a.meldCount > kMaxMelds) return 0;
    for (int m = 0; m < a.meldCount; ++m) {
        const _CardGroup& x = a.melds[m];
        const _CardGroup& y = b.melds[m];
        int n = CardUtils::countOf(x);
        // Melds and cards are compared in order, so the same melds listed differently are not
        // duplicates. Flags and types are ignored.
        if (n != CardUtils::countOf(y) || !std::equal(x.cards, x.cards + n, y.cards)) return 0;
    }
    return 1;
}
