// The greedy partition of a hand of distinct real cards, worked on the suits
// left in each kind instead of on a card list. Each step asks the searches in
// the order of the search row and takes exactly the cards getGroupWithType
// would take from the remaining cards (sorted highest first), so the result
// is the same as the general loop's, without copying and recounting the hand
// for every search.
#include <algorithm>

#include "TLMNRule.h"

namespace {

using Suits = uint8_t[13];  // bit s of kind k: the card k * 4 + s is still in the hand

// Cards held, lowest suit and highest suit of a kind's four suit bits (the
// suits are meaningful for a kind holding a card).
constexpr int8_t kCount[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
constexpr int8_t kLowest[16] = {-1, 0, 1, 0, 2, 0, 1, 0, 3, 0, 1, 0, 2, 0, 1, 0};
constexpr int8_t kHighest[16] = {-1, 0, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3};

int countOf(uint8_t m) {
    return kCount[m & 15];
}
int lowest(uint8_t m) {
    return kLowest[m & 15];
}
int highest(uint8_t m) {
    return kHighest[m & 15];
}

}  // namespace

bool TLMNRule::suitsOf(const _CardGroup& hand, uint8_t suits[13]) {
    std::fill(suits, suits + 13, 0);
    const int n = CardUtils::countOf(hand);
    for (int i = 0; i < n; ++i) {
        const int id = hand.cards[i];
        if (kindOf(id) < 0) return false;
        const uint8_t bit = static_cast<uint8_t>(1u << (id % 4));
        if (suits[id / 4] & bit) return false;
        suits[id / 4] |= bit;
    }
    return true;
}

// Keeps atLeast[n] (n = 1..4), the kinds holding n of the remaining cards or
// more as bit masks by kind, in step with the suits of one kind.
void TLMNRule::noteKind(const uint8_t suits[13], int kind, uint16_t atLeast[5]) {
    const uint16_t bit = static_cast<uint16_t>(1u << kind);
    const int held = countOf(suits[kind]);
    for (int n = 1; n <= 4; ++n)
        atLeast[n] = static_cast<uint16_t>(held >= n ? atLeast[n] | bit : atLeast[n] & ~bit);
}

// The searches of getGroupWithType on the remaining cards: true with the group
// found in `out`, or false with `out` untouched.
bool TLMNRule::searchSuits(const uint8_t suits[13], const uint16_t atLeast[5], int type, _CardGroup& out) {
    auto topBit = [](unsigned m) { return 31 - __builtin_clz(m); };
    auto begin = [&out] { out = emptyResult(); };
    auto add = [&out](int kind, int suit) { CardUtils::addCard(out, kind * 4 + suit); };
    const unsigned belowTwos = (1u << kTwoKind) - 1;
    switch (type) {
        case TYPE_SINGLE: {
            if (!atLeast[1]) return false;
            const int k = topBit(atLeast[1]);
            begin();
            add(k, highest(suits[k]));
            setType(out, TYPE_SINGLE);
            return true;
        }
        case TYPE_SINGLE_TWO:
        case TYPE_PAIR_TWO: {
            const int want = type == TYPE_SINGLE_TWO ? 1 : 2;
            uint8_t twos = suits[kTwoKind];
            if (countOf(twos) < want) return false;
            begin();
            for (int i = 0; i < want; ++i) {
                const int s = highest(twos);
                add(kTwoKind, s);
                twos &= static_cast<uint8_t>(~(1u << s));
            }
            setType(out, type);
            return true;
        }
        case TYPE_PAIR:
        case TYPE_THREE_PAIRS:
        case TYPE_FOUR_PAIRS: {
            // The highest run of k kinds holding two cards each (2s only for one
            // pair): the two lowest of each kind, the top kind's highest card last.
            const int k = type == TYPE_PAIR ? 1 : type == TYPE_THREE_PAIRS ? 3 : 4;
            const unsigned pairs = k == 1 ? atLeast[2] : atLeast[2] & belowTwos;
            unsigned runs = pairs;  // bit j: kinds j .. j + k - 1 all hold a pair
            for (int i = 1; i < k; ++i) runs &= pairs >> i;
            if (!runs) return false;
            const int start = topBit(runs);
            begin();
            for (int kind = start; kind < start + k; ++kind) {
                const uint8_t m = suits[kind];
                add(kind, lowest(m));
                add(kind, lowest(static_cast<uint8_t>(m & (m - 1))));
            }
            const int top = start + k - 1;
            out.cards[2 * k - 1] = top * 4 + highest(suits[top]);
            setType(out, pairsType(k, start == kTwoKind));
            return true;
        }
        case TYPE_TRIPLE:
        case TYPE_FOUR_KIND: {
            // The highest kind holding n cards or more, refused when it holds more.
            const int n = type == TYPE_TRIPLE ? 3 : 4;
            if (!atLeast[n]) return false;
            const int kind = topBit(atLeast[n]);
            if (countOf(suits[kind]) != n) return false;
            begin();
            for (int s = 3; s >= 0; --s)
                if (suits[kind] & (1u << s)) add(kind, s);
            setType(out, kindsType(n));
            return true;
        }
        case TYPE_STRAIGHT: {
            // The highest run of three kinds or more below the 2s: the lowest card
            // of each kind, the top kind's highest card last.
            const unsigned held = atLeast[1] & belowTwos;
            const unsigned threes = held & held >> 1 & held >> 2;  // bit j: kinds j, j + 1, j + 2 held
            if (!threes) return false;
            int lo = topBit(threes), hi = lo + 2;
            while (hi + 1 < kTwoKind && (held >> (hi + 1) & 1u)) ++hi;
            while (lo > 0 && (held >> (lo - 1) & 1u)) --lo;
            begin();
            for (int kind = lo; kind <= hi; ++kind) add(kind, lowest(suits[kind]));
            out.cards[hi - lo] = hi * 4 + highest(suits[hi]);
            setType(out, lo == 0 && hi - lo + 1 == 12 ? TYPE_DRAGON : TYPE_STRAIGHT);
            return true;
        }
        default:
            return false;
    }
}

TLMNRule::SAutoTLMNData TLMNRule::greedyPartitionOfSuits(const uint8_t hand[13], int row, bool allowBombs) {
    SAutoTLMNData data;
    Suits suits;
    int left = 0;
    for (int k = 0; k < 13; ++k) {
        suits[k] = hand[k];
        left += countOf(hand[k]);
    }
    uint16_t atLeast[5] = {};
    for (int k = 0; k < 13; ++k) noteKind(suits, k, atLeast);
    _CardGroup g;
    while (left > 0) {
        bool found = false;
        for (int type : findTypes[row]) {
            if (type < 0 || (type > TYPE_TRIPLE && !allowBombs)) continue;
            if ((found = searchSuits(suits, atLeast, type, g))) break;
        }
        if (!found) break;
        const int n = CardUtils::countOf(g);
        for (int i = 0; i < n; ++i) {
            const int kind = g.cards[i] / 4;
            suits[kind] &= static_cast<uint8_t>(~(1u << (g.cards[i] % 4)));
            noteKind(suits, kind, atLeast);
        }
        left -= n;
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
