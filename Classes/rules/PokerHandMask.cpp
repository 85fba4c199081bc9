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

// A plain bit count: the build targets processors without a popcount instruction.
int bitCount(uint64_t bits) {
    bits = bits - ((bits >> 1) & 0x5555555555555555ULL);
    bits = (bits & 0x3333333333333333ULL) + ((bits >> 2) & 0x3333333333333333ULL);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((bits * 0x0101010101010101ULL) >> 56);
}

int highestBit(uint64_t bits) {
    return 63 - __builtin_clzll(bits);
}
int highestKind(uint64_t kindBits) {
    return highestBit(kindBits) >> 2;
}
uint64_t cardsOfKind(int kind) {
    return 0xFULL << (4 * kind);
}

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

// What bestOf needs of a set of at most seven cards.
struct Hand {
    uint64_t set;
    int n;
    Counts c;
    int flushShape;  // the suit held five times or more (one at most in seven cards), -1 for none
};

Hand describe(uint64_t set) {
    Hand h{set, bitCount(set), countKinds(set), -1};
    for (int s = 0; s < 4; ++s) {
        // Multiplying by kKinds sums the suit's 13 kind bits into the top nibble.
        const uint64_t held = (((set >> s) & kKinds) * kKinds) >> 48;
        if ((held & 0xF) >= 5) h.flushShape = s;
    }
    return h;
}

// Bit t set when gDef[t] fits the hand.
unsigned fittingTypes(const Hand& h) {
    const Counts& c = h.c;
    const uint64_t flushKinds = h.flushShape >= 0 ? (h.set >> h.flushShape) & kKinds : 0;
    const uint64_t belowHighPair = c.twice ? c.twice & ~(1ULL << (4 * highestKind(c.twice))) : 0;
    const bool highPairTwice = c.twice && (c.four >> (4 * highestKind(c.twice))) & 1;
    const uint64_t pairsBesideThree = c.thrice ? c.twice & ~(1ULL << (4 * highestKind(c.thrice))) : 0;
    unsigned fits = 0;
    fits |= (h.n >= 1) << 0;
    fits |= (c.twice != 0) << 1;
    fits |= (belowHighPair != 0 || highPairTwice) << 2;
    fits |= (c.thrice != 0) << 3;
    fits |= (runs(c.present) != 0) << 4;
    fits |= (h.flushShape >= 0) << 5;
    fits |= (pairsBesideThree != 0) << 6;
    // Four of a kind alone is four cards, fewer than the pattern asks for.
    fits |= (c.four != 0 && h.n >= 5) << 7;
    fits |= (runs(flushKinds) != 0) << 8;
    fits |= ((flushKinds & kRoyal) == kRoyal) << 9;
    return fits;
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
    // Five kinds down from topKind: in one suit, or each at its highest card.
    void run(uint64_t set, int topKind, int shape) {
        for (int k = topKind; k > topKind - 5; --k) {
            const uint64_t held = (set >> (4 * k)) & 0xF;
            out.cards[taken++] = 4 * k + (shape >= 0 ? shape : highestBit(held));
        }
    }
};

// The cards gDef[type] takes from a hand it fits, in the order the scan takes
// them: the combination highest first, then the highest other cards.
void takeCards(int type, const Hand& h, Taker& take) {
    const uint64_t set = h.set;
    const Counts& c = h.c;
    switch (type) {
        case 9:  // royal flush
            take.run(set, 12, h.flushShape);
            break;
        case 8:  // straight flush, the ace high only
            take.run(set, highestKind(runs((set >> h.flushShape) & kKinds)) + 4, h.flushShape);
            break;
        case 7: {  // four of a kind and the highest other card
            const uint64_t four = take.top(set & cardsOfKind(highestKind(c.four)), 4);
            take.top(set & ~four, 1);
            break;
        }
        case 6: {  // the highest three of a kind, then the highest pair of another kind
            const int three = highestKind(c.thrice);
            take.top(set & cardsOfKind(three), 3);
            take.top(set & cardsOfKind(highestKind(c.twice & ~(1ULL << (4 * three)))), 2);
            break;
        }
        case 5:  // flush: the five highest of the suit
            take.top(set & (kKinds << h.flushShape), 5);
            break;
        case 4:  // straight, the ace high only, each kind at its highest card
            take.run(set, highestKind(runs(c.present)) + 4, -1);
            break;
        case 3: {  // three of a kind and the two highest other cards
            const uint64_t three = take.top(set & cardsOfKind(highestKind(c.thrice)), 3);
            take.top(set & ~three, 2);
            break;
        }
        case 2: {  // the highest pair, the next pair (the rest of a four of a kind), one more card
            const int high = highestKind(c.twice);
            const bool fourOfHigh = (c.four >> (4 * high)) & 1;
            const int second = fourOfHigh ? high : highestKind(c.twice & ~(1ULL << (4 * high)));
            uint64_t rest = set & ~take.top(set & cardsOfKind(high), 2);
            rest &= ~take.top(rest & cardsOfKind(second), 2);
            take.top(rest, 1);
            break;
        }
        case 1: {  // the highest pair and the three highest other cards
            const uint64_t pair = take.top(set & cardsOfKind(highestKind(c.twice)), 2);
            take.top(set & ~pair, 3);
            break;
        }
        default:  // the five highest cards
            take.top(set, 5);
            break;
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
    _CardGroup out = CardGroup_init_default;
    if (first < 0) first = 0;
    if (last < first) return out;
    const Hand hand = describe(set);
    // The types first..last that fit; the highest of them is the answer.
    const unsigned fits = fittingTypes(hand) & ((2u << last) - 1) & ~((1u << first) - 1);
    if (!fits) return out;
    const int type = 31 - __builtin_clz(fits);
    Taker take{out};
    takeCards(type, hand, take);
    out.cardCount = take.taken;
    out.cards_count = static_cast<pb_size_t>(take.taken);
    out.cardFlags_count = static_cast<pb_size_t>(take.taken);
    out.has_groupType = true;
    out.groupType = type;
    return out;
}

}  // namespace pokermask
