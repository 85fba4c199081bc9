// Each poker pattern answered from counts: what the greedy scan over a hand
// sorted highest first ends up taking, when no id repeats and at most seven
// cards are held (the scan limits of the search never bind then).
#include "PokerHandMask.h"

namespace pokermask {

bool patternsLoaded = false;

namespace {

// One bit per kind, at the bit of its spade (4 * kind).
constexpr uint64_t kKinds = 0x1111111111111ULL;
// 10, J, Q, K and A of spades.
constexpr uint64_t kRoyal = 0x1111100000000ULL;

int highestBit(uint64_t bits) { return 63 - __builtin_clzll(bits); }
int highestKind(uint64_t kindBits) { return highestBit(kindBits) >> 2; }
uint64_t cardsOfKind(int kind) { return 0xFULL << (4 * kind); }

// Bits 4k of the kinds that start five consecutive kinds among kindBits.
uint64_t runs(uint64_t kindBits) {
    return kindBits & (kindBits >> 4) & (kindBits >> 8) & (kindBits >> 12) & (kindBits >> 16);
}

struct Counts {
    uint64_t present;  // bit 4k: kind k held at least once
    uint64_t twice;    // ... at least twice
    uint64_t thrice;   // ... at least three times
    uint64_t four;     // ... four times
};

Counts countKinds(uint64_t set) {
    // Each nibble of x becomes the number of cards held of its kind, 0..4.
    uint64_t x = set - ((set >> 1) & 0x5555555555555555ULL);
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    Counts c;
    c.present = (x | (x >> 1) | (x >> 2)) & kKinds;
    c.twice = ((x >> 1) | (x >> 2)) & kKinds;
    c.thrice = ((x & (x >> 1)) | (x >> 2)) & kKinds;
    c.four = (x >> 2) & kKinds;
    return c;
}

struct Taker {
    _CardGroup& out;
    int taken = 0;

    // Appends the highest `count` cards of bits, highest first; returns them.
    uint64_t top(uint64_t bits, int count) {
        uint64_t took = 0;
        for (; count > 0 && bits; --count) {
            const int id = highestBit(bits);
            out.cards[taken++] = id;
            bits &= ~(1ULL << id);
            took |= 1ULL << id;
        }
        return took;
    }
    // A run of five in one suit, or of five kinds at their highest card.
    void run(uint64_t set, int topKind, int shape) {
        for (int k = topKind; k > topKind - 5; --k) {
            const int held = static_cast<int>((set >> (4 * k)) & 0xF);
            out.cards[taken++] = 4 * k + (shape >= 0 ? shape : highestBit(static_cast<uint64_t>(held)));
        }
    }
};

// Whether gDef[type] fits the set; if it does, its cards go to take.
bool fits(int type, uint64_t set, int n, const Counts& c, Taker& take) {
    switch (type) {
        case 9:  // royal flush: only 10 and up may be taken
            if (n < 5) return false;
            for (int s = 3; s >= 0; --s) {
                if ((set & (kRoyal << s)) == (kRoyal << s)) {
                    take.run(set, 12, s);
                    return true;
                }
            }
            return false;
        case 8: {  // straight flush, the ace high only
            if (n < 5) return false;
            int best = -1, shape = 0;
            for (int s = 0; s < 4; ++s) {
                const uint64_t r = runs((set >> s) & kKinds);
                if (r && highestKind(r) + 4 > best) {
                    best = highestKind(r) + 4;
                    shape = s;
                }
            }
            if (best < 0) return false;
            take.run(set, best, shape);
            return true;
        }
        case 7: {  // four of a kind and the highest other card
            if (n < 5 || !c.four) return false;
            const uint64_t quad = take.top(set & cardsOfKind(highestKind(c.four)), 4);
            take.top(set & ~quad, 1);
            return true;
        }
        case 6: {  // the highest three of a kind, then the highest pair of another kind
            if (n < 5 || !c.thrice) return false;
            const int three = highestKind(c.thrice);
            const uint64_t pairs = c.twice & ~(1ULL << (4 * three));
            if (!pairs) return false;
            take.top(set & cardsOfKind(three), 3);
            take.top(set & cardsOfKind(highestKind(pairs)), 2);
            return true;
        }
        case 5:  // flush: the five highest of the suit
            if (n < 5) return false;
            for (int s = 0; s < 4; ++s) {
                const uint64_t suit = set & (kKinds << s);
                if (__builtin_popcountll(suit) >= 5) {
                    take.top(suit, 5);
                    return true;
                }
            }
            return false;
        case 4: {  // straight, the ace high only, the highest card of each kind
            if (n < 5) return false;
            const uint64_t r = runs(c.present);
            if (!r) return false;
            take.run(set, highestKind(r) + 4, -1);
            return true;
        }
        case 3: {  // three of a kind and the two highest other cards
            if (n < 3 || !c.thrice) return false;
            const uint64_t three = take.top(set & cardsOfKind(highestKind(c.thrice)), 3);
            take.top(set & ~three, 2);
            return true;
        }
        case 2: {  // the highest pair, the next pair (the rest of four of a kind), one more card
            if (n < 4 || !c.twice) return false;
            const int high = highestKind(c.twice);
            const uint64_t lower = c.twice & ~(1ULL << (4 * high));
            const bool fourOfHigh = (c.four >> (4 * high)) & 1;
            if (!fourOfHigh && !lower) return false;
            const int second = fourOfHigh ? high : highestKind(lower);
            uint64_t rest = set & ~take.top(set & cardsOfKind(high), 2);
            rest &= ~take.top(rest & cardsOfKind(second), 2);
            take.top(rest, 1);
            return true;
        }
        case 1: {  // the highest pair and the three highest other cards
            if (n < 2 || !c.twice) return false;
            const uint64_t pair = take.top(set & cardsOfKind(highestKind(c.twice)), 2);
            take.top(set & ~pair, 3);
            return true;
        }
        case 0:  // the five highest cards
            if (n < 1) return false;
            take.top(set, 5);
            return true;
        default:
            return false;
    }
}

}  // namespace

bool addCards(const int* ids, int count, uint64_t& set) {
    for (int i = 0; i < count; ++i) {
        const int id = ids[i];
        if (id < 0 || id > 51 || ((set >> id) & 1)) return false;
        set |= 1ULL << id;
    }
    return true;
}

_CardGroup bestOf(uint64_t set, int first, int last) {
    _CardGroup out = CardUtils::emptyGroup();
    const int n = __builtin_popcountll(set);
    const Counts counts = countKinds(set);
    Taker take{out};
    for (int type = last; type >= first && type >= 0; --type) {
        if (!fits(type, set, n, counts, take)) continue;
        out.cardCount = take.taken;
        CardUtils::syncCounts(out);
        out.has_groupType = true;
        out.groupType = type;
        return out;
    }
    return out;
}

}  // namespace pokermask
