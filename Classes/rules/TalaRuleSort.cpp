#include <cstdlib>

#include "TalaRule.h"

namespace {

// Marks per card id; odd ids can never be marked and so always count as lone.
struct _Marks {
    bool set[52] = {};
    bool has(int id) const { return CardUtils::isValidCard(id) && set[id]; }
    void mark(int id) {
        if (CardUtils::isValidCard(id)) set[id] = true;
    }
};

// Same suit and at most two kinds apart: the two could still become a run.
bool _near(int a, int b) {
    if (!CardUtils::isValidCard(a) || !CardUtils::isValidCard(b)) return false;
    return a % 4 == b % 4 && std::abs(a / 4 - b / 4) <= 2;
}

// An unmarked card moves next to the first earlier card near it: after that
// card when it already stands behind a card of its own kind, else before it.
void _lookBack(_CardGroup& g, _Marks& marks) {
    const int n = CardUtils::countOf(g);
    int i = 2;
    while (i < n) {
        int c = g.cards[i];
        int found = -1;
        if (!marks.has(c)) {
            for (int p = 0; p <= i - 2 && found < 0; ++p)
                if (_near(g.cards[p], c)) found = p;
        }
        if (found < 0) {
            ++i;
            continue;
        }
        marks.mark(c);
        marks.mark(g.cards[found]);
        bool afterPair =
            found > 0 && TalaRule::getCardKind(g.cards[found - 1]) == TalaRule::getCardKind(g.cards[found]);
        TalaRule::removeAndInsertCard(g, i, afterPair ? found + 1 : found);
        if (i == n - 1) ++i;  // otherwise look at the card that took its place
    }
}

}  // namespace

_CardGroup TalaRule::getSortByCase(const _CardGroup& group) {
    _CardGroup g = group;
    CardUtils::syncCounts(g);
    const int n = g.cardCount;
    if (n < 2) return g;
    _Marks marks;
    sortGroup(&g, 1);

    // Pairs stay; any other card goes to the back until the walk reaches the
    // cards it sent there.
    int moved = 0;
    for (int pos = 0; pos < n - 1 && pos < n - moved;) {
        if (getCardKind(g.cards[pos]) == getCardKind(g.cards[pos + 1])) {
            marks.mark(g.cards[pos]);
            marks.mark(g.cards[pos + 1]);
        }
        if (marks.has(g.cards[pos])) {
            ++pos;
        } else {
            removeAndInsertCard(g, pos, n - 1);
            ++moved;
        }
    }

    _lookBack(g, marks);

    // A card near one of the next two goes, with it, in front of the first
    // card of a lower kind, the neighbour first.
    for (int i = 0; i < n - 1; ++i) {
        int c = g.cards[i];
        if (marks.has(c)) continue;
        for (int q = i + 1; q <= i + 2 && q < n; ++q) {
            int d = g.cards[q];
            if (!_near(c, d)) continue;
            marks.mark(c);
            marks.mark(d);
            int to = -1;
            for (int t = 0; t < q && to < 0; ++t)
                if (getCardKind(g.cards[t]) < getCardKind(c)) to = t;
            if (to >= 0) {
                removeAndInsertCard(g, i, to);  // d keeps position q either way
                removeAndInsertCard(g, q, to);
            }
            break;
        }
    }

    _lookBack(g, marks);

    // Lone cards to the back, the first one met last of all.
    moved = 0;
    for (int pos = 0; pos < n - moved;) {
        int c = g.cards[pos];
        if (marks.has(c)) {
            ++pos;
            continue;
        }
        marks.mark(c);
        removeAndInsertCard(g, pos, n - 1 - moved);
        ++moved;
    }
    return g;
}

std::vector<_CardGroup> TalaRule::autoSortCards(const _CardGroup& hand) {
    std::vector<_AllPhom> parts = getUserAllPhoms(hand, false);
    std::vector<_CardGroup> out;
    if (!parts.empty()) {
        const int most = parts.front().meldCount;
        for (const _AllPhom& p : parts) {
            if (p.meldCount < most) continue;
            _CardGroup order = CardUtils::emptyGroup();
            for (int m = 0; m < p.meldCount; ++m) {
                _CardGroup meld = p.melds[m];
                sortGroup(&meld, -1);
                for (int c = 0; c < meld.cardCount; ++c)
                    CardUtils::addCard(order, meld.cards[c], meld.cardFlags[c]);
            }
            _CardGroup rest = getSortByCase(findCardsNotInPhom(hand, p));
            for (int c = 0; c < rest.cardCount; ++c)
                CardUtils::addCard(order, rest.cards[c], rest.cardFlags[c]);
            out.push_back(order);
        }
    }
    if (out.empty()) out.push_back(getSortByCase(hand));
    return out;
}
