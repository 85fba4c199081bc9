/*
 * Classifies, compares and searches groups of cards whose ids encode kind and suit, so that id / 4
 * is the kind and a higher id is a stronger card. The searches count the cards of each kind,
 * choose a kind or a run, and collect its cards in a result whose type tells success. getGroupType
 * picks the searches by the number of cards and accepts a find only when it uses them all.
 * checkCanThrowGroup and getGreaterGroupScore trust the type already stored in a group and never
 * classify it again, so callers classify first. Both depend on groupRules, which initRule must
 * have filled.
 */
#include "TLMNRule.h"

#include <algorithm>
#include <cstring>

namespace {

// The table types on which each thrown type may be played.
const int32_t kGroupRules[TLMNRule::kNumTypes][TLMNRule::kRuleWidth] = {
    /*  0 single                 */ {0, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    /*  1 single 2               */ {0, 1, -1, -1, -1, -1, -1, -1, -1, -1},
    /*  2 pair                   */ {2, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    /*  3 pair of 2s             */ {2, 3, -1, -1, -1, -1, -1, -1, -1, -1},
    /*  4 straight               */ {4, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    /*  5 triple                 */ {5, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    /*  6 three consecutive pairs*/ {1, 6, -1, -1, -1, -1, -1, -1, -1, -1},
    /*  7 four of a kind         */ {1, 3, 6, 7, -1, -1, -1, -1, -1, -1},
    /*  8 four consecutive pairs */ {1, 3, 6, 7, 8, -1, -1, -1, -1, -1},
    /*  9 five consecutive pairs */ {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    /* 10 six pairs              */ {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    /* 11 dragon                 */ {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    /* 12 three triples          */ {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    /* 13 four 2s                */ {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
};

// Greedy search orders: 0 straights early, 1 pairs and triples before
// straights, 2 only for getBestGroupType.
const int32_t kFindTypes[TLMNRule::kNumFindRows][TLMNRule::kFindWidth] = {
    {8, 7, 4, 6, 1, 5, 2, 0},
    {8, 7, 6, 1, 5, 2, 4, 0},
    {6, 1, 5, 2, 0, -1, -1, -1},
};

}  // namespace

int32_t TLMNRule::groupRules[kNumTypes][kRuleWidth];
int32_t TLMNRule::findTypes[kNumFindRows][kFindWidth];
bool TLMNRule::hasInit = false;

// Has to run before comparisons: while groupRules is still zero, ruleAllows finds only table type
// 0, so every thrown type would pass on a lone card and fail on anything else.
void TLMNRule::initRule() {
    if (hasInit) return;
    hasInit = true;
    // The tables and their constant sources are declared with the same dimension constants, so the
    // size of the destination also fits the source.
    std::memcpy(groupRules, kGroupRules, sizeof(groupRules));
    std::memcpy(findTypes, kFindTypes, sizeof(findTypes));
}

// ---- small helpers ----

int8_t TLMNRule::getCardId(int kind, int shape) {
    return static_cast<int8_t>(CardUtils::getCardId(kind, shape));
}

_CardGroup TLMNRule::emptyResult() {
    _CardGroup g = CardUtils::emptyGroup();
    setType(g, TYPE_NONE);
    return g;
}

// Value and has-flag are set together, so even a result of type -1 counts as having a type.
void TLMNRule::setType(_CardGroup& group, int type) {
    group.has_groupType = true;
    group.groupType = type;
}

// Ids outside 0..51 are skipped here although countOf includes them. A search built on these
// counts therefore never picks such a card, and getGroupType then rejects the group because a card
// is left over.
void TLMNRule::countKinds(const _CardGroup& cards, int counts[13]) {
    std::fill(counts, counts + 13, 0);
    int n = CardUtils::countOf(cards);
    for (int i = 0; i < n; ++i) {
        int k = kindOf(cards.cards[i]);
        if (k >= 0) ++counts[k];
    }
}

// Comparing ids is enough to compare kind first and suit second: 7 (kind 1, suit 3) is below 8
// (kind 2, suit 0).
int TLMNRule::topCard(const _CardGroup& group) {
    int n = CardUtils::countOf(group);
    int top = -1;
    for (int i = 0; i < n; ++i) top = std::max(top, static_cast<int>(group.cards[i]));
    return top;
}

// takeLowest leaves the strong suits behind, but combinations of one type are compared by their
// top card. Raising just that card gives the strongest version while the rest stays cheap: from 0,
// 1, 2 the pair 0, 1 becomes 0, 2. The replaced card is not put back into the working copy, so
// that copy must not be used as the remaining hand afterwards.
void TLMNRule::raiseTopCard(_CardGroup& result, const _CardGroup& working) {
    CardUtils::sortGroup(&result, -1);
    int n = CardUtils::countOf(result);
    if (n == 0) return;
    int top = result.cards[n - 1];
    int kind = kindOf(top);
    if (kind < 0) return;
    int m = CardUtils::countOf(working);
    for (int i = 0; i < m; ++i) {
        int id = working.cards[i];
        if (kindOf(id) == kind && id > top) top = id;
    }
    // The new card has the same kind and a higher id, so the ascending order still holds.
    result.cards[n - 1] = top;
}

bool TLMNRule::takeLowest(_CardGroup& working, _CardGroup& result, int kind) {
    int n = CardUtils::countOf(working);
    int best = -1;
    for (int i = 0; i < n; ++i) {
        int id = working.cards[i];
        if (kindOf(id) == kind && (best < 0 || id < best)) best = id;
    }
    // The card leaves the working copy only after the result has accepted it, so a refused card is
    // not lost.
    if (best < 0 || !CardUtils::addCard(result, best)) return false;
    CardUtils::removeCardFromGroup(best, working);
    return true;
}

// Any other n gives -1, which callers read as nothing found even if the group carries cards.
int TLMNRule::kindsType(int n) {
    return n == 4 ? TYPE_FOUR_KIND : n == 3 ? TYPE_TRIPLE : n == 2 ? TYPE_PAIR : TYPE_NONE;
}

// The twos flag matters only for a single pair, because getNumOfPairs drops the 2s from longer
// runs.
int TLMNRule::pairsType(int pairs, bool twos) {
    switch (pairs) {
        case 1:
            return twos ? TYPE_PAIR_TWO : TYPE_PAIR;
        case 3:
            return TYPE_THREE_PAIRS;
        case 4:
            return TYPE_FOUR_PAIRS;
        case 5:
            return TYPE_FIVE_PAIRS;
        case 6:
            return TYPE_SIX_PAIRS;
        default:
            return TYPE_NONE;  // two consecutive pairs are no combination
    }
}

bool TLMNRule::ruleAllows(int thrownType, int tableType) {
    // A negative table type must be refused before the lookup, since it would match the -1 padding
    // of the row. Types 9 to 13 have nothing but padding and so are never allowed on a table
    // group.
    if (thrownType < 0 || thrownType >= kNumTypes || tableType < 0) return false;
    const int32_t* row = groupRules[thrownType];
    return std::find(row, row + kRuleWidth, tableType) != row + kRuleWidth;
}

// ---- card sets ----

int TLMNRule::removeCardsFromGroup(const _CardGroup& cards, _CardGroup& from) {
    // Work on a copy so that a missing card (or a card listed twice but held
    // once) leaves the target untouched.
    _CardGroup work = from;
    int n = CardUtils::countOf(cards);
    for (int i = 0; i < n; ++i)
        if (!CardUtils::removeCardFromGroup(cards.cards[i], work)) return 0;
    CardUtils::syncCounts(work);
    from = work;
    return 1;
}

// Tests membership only, not how often a card occurs: a card listed twice passes when held once,
// where removeCardsFromGroup would fail. An empty list passes.
bool TLMNRule::checkHasGroup(const _CardGroup& cards, const _CardGroup& in) {
    int n = CardUtils::countOf(cards);
    for (int i = 0; i < n; ++i)
        if (CardUtils::getCardIndex(in, cards.cards[i]) < 0) return false;
    return true;
}

// Keeps the order and the flags of a. One occurrence in b excludes every occurrence of that card
// in a.
_CardGroup TLMNRule::findCardsNotInGroup(const _CardGroup& a, const _CardGroup& b) {
    _CardGroup result = emptyResult();
    int n = CardUtils::countOf(a);
    for (int i = 0; i < n; ++i)
        if (CardUtils::getCardIndex(b, a.cards[i]) < 0)
            CardUtils::addCard(result, a.cards[i], a.cardFlags[i]);
    return result;
}

// ---- searches under the classification ----

_CardGroup TLMNRule::getNumOfKinds(_CardGroup cards, int n) {
    int counts[13];
    countKinds(cards, counts);
    // Looks from the 2 downwards for the first kind with at least n cards. With n = 3, four cards
    // of kind 1 and three of kind 0, it stops at kind 1 and the result is empty.
    int kind = 12;
    while (kind >= 0 && counts[kind] < n) --kind;
    if (kind < 0) return emptyResult();
    // A kind holding more than n cards fails; the search does not fall back
    // to a lower kind.
    if (counts[kind] != n) return emptyResult();
    // The kind holds exactly n cards, so all are taken in input order and there is no suit to
    // choose or top card to raise.
    _CardGroup result = emptyResult();
    int m = CardUtils::countOf(cards);
    for (int i = 0; i < m; ++i)
        if (kindOf(cards.cards[i]) == kind) CardUtils::addCard(result, cards.cards[i]);
    setType(result, kindsType(n));
    return result;
}

_CardGroup TLMNRule::getNumOfPairs(_CardGroup cards, int k) {
    if (k < 1) return emptyResult();
    int counts[13];
    countKinds(cards, counts);
    // A 2 may form a pair of its own but never joins a run, so its count is cleared for longer
    // runs.
    if (k >= 2) counts[kTwoKind] = 0;

    int start = -1;
    int run = 0;
    // Going down, the kind at which the run reaches k is its lowest, so the result spans start to
    // start + k - 1. With k = 3 and pairs in kinds 2 to 6, the run is complete at kind 4 and kinds
    // 4, 5 and 6 are used.
    for (int kind = (k == 1 ? kTwoKind : kTwoKind - 1); kind >= 0; --kind) {
        run = counts[kind] >= 2 ? run + 1 : 0;
        if (run == k) {
            start = kind;
            break;
        }
    }
    if (start < 0) return emptyResult();

    _CardGroup work = cards;
    _CardGroup result = emptyResult();
    for (int kind = start; kind < start + k; ++kind) {
        takeLowest(work, result, kind);
        takeLowest(work, result, kind);
    }
    // Matters when the highest kind has a third card: from 24, 25, 27 the pair taken is 24, 25 and
    // becomes 24, 27.
    raiseTopCard(result, work);
    setType(result, pairsType(k, start == kTwoKind));
    return result;
}

_CardGroup TLMNRule::getStraight(_CardGroup cards) {
    int counts[13];
    countKinds(cards, counts);
    counts[kTwoKind] = 0;

    int lo = -1, hi = -1;
    // After a run is walked, kind stands one below it, so top - kind is its length. For kinds 2,
    // 3, 4, 8, 9 the run 9..8 has length 2 and is passed over, then 4 - 1 = 3 accepts 2..4. The
    // first run long enough is taken whole, even if a lower one is longer.
    for (int kind = kTwoKind - 1; kind >= 0;) {
        if (counts[kind] == 0) {
            --kind;
            continue;
        }
        int top = kind;
        while (kind >= 0 && counts[kind] > 0) --kind;
        if (top - kind >= 3) {
            lo = kind + 1;
            hi = top;
            break;
        }
    }
    if (lo < 0) return emptyResult();

    _CardGroup work = cards;
    _CardGroup result = emptyResult();
    for (int kind = lo; kind <= hi; ++kind) takeLowest(work, result, kind);
    raiseTopCard(result, work);
    // Only kinds 0 to 11 complete make the dragon, which is twelve cards; a thirteenth card of the
    // hand stays outside the result.
    setType(result, lo == 0 && hi - lo + 1 == 12 ? TYPE_DRAGON : TYPE_STRAIGHT);
    return result;
}

_CardGroup TLMNRule::get6Pair(_CardGroup hand) {
    int counts[13];
    countKinds(hand, counts);
    int pairs = 0;
    // Three cards of a kind count as one pair and four as two: counts of 4, 2, 2, 2, 2, 1 give 2 +
    // 4 = 6.
    for (int c : counts) pairs += (c >= 2 ? 1 : 0) + (c >= 4 ? 1 : 0);
    if (pairs < 6) return emptyResult();

    _CardGroup result = emptyResult();
    int n = CardUtils::countOf(hand);
    int kinds = 0;
    // Thirteen cards hold at most six pairs, so for a dealt hand this loop collects exactly twelve
    // cards. Of a triple it takes the first two in hand order, as suits play no part here.
    for (int kind = kTwoKind; kind >= 0 && kinds < 6; --kind) {
        if (counts[kind] < 2) continue;
        int want = counts[kind] >= 4 ? 4 : 2;
        for (int i = 0; i < n && want > 0; ++i) {
            if (kindOf(hand.cards[i]) != kind) continue;
            CardUtils::addCard(result, hand.cards[i]);
            --want;
        }
        ++kinds;
    }
    setType(result, TYPE_SIX_PAIRS);
    return result;
}

_CardGroup TLMNRule::getPair(int id1, int id2) {
    // One card given twice is no pair. Checking the first kind for -1 covers the second too,
    // because the kinds must be equal.
    if (id1 == id2 || kindOf(id1) < 0 || kindOf(id1) != kindOf(id2)) return emptyResult();
    _CardGroup result = CardUtils::makeGroup({std::min(id1, id2), std::max(id1, id2)});
    setType(result, TYPE_PAIR);
    return result;
}

// ---- classification and comparison ----

_CardGroup TLMNRule::getGroupType(_CardGroup cards) {
    // A record that claims more cards than it can hold is refused rather than
    // judged on the first twenty.
    int n = cards.cardCount;
    if (n <= 0 || n > CardUtils::kMaxCards) return emptyResult();

    // The branches below only propose a combination, and the count check after them decides. For
    // 0, 4, 8, 12, 13 the straight found is 0, 4, 8, 13, four cards of five, so the answer is
    // empty.
    _CardGroup found = emptyResult();
    if (n == 1) {
        int id = cards.cards[0];
        if (kindOf(id) < 0) return emptyResult();
        found = CardUtils::makeGroup({id});
        setType(found, kindOf(id) == kTwoKind ? TYPE_SINGLE_TWO : TYPE_SINGLE);
    } else if (n == 2) {
        found = getNumOfPairs(cards, 1);
    } else if (n == 3) {
        found = getStraight(cards);
        if (found.groupType == TYPE_NONE) found = getNumOfKinds(cards, 3);
    } else if (n == 4) {
        found = getNumOfKinds(cards, 4);
        if (found.groupType == TYPE_NONE) found = getStraight(cards);
        if (found.groupType == TYPE_NONE) found = getNumOfPairs(cards, 2);
    } else {
        // An even count is tried as a run of pairs first. Six pairs of scattered kinds are not
        // recognised here; only get6Pair finds those.
        if (n % 2 == 0) found = getNumOfPairs(cards, n / 2);
        if (found.groupType == TYPE_NONE) found = getStraight(cards);
    }
    // Every card must belong to the combination.
    if (CardUtils::countOf(found) != n) return emptyResult();
    CardUtils::sortGroup(&found, -1);
    CardUtils::syncCounts(found);
    found.has_groupType = true;
    return found;
}

bool TLMNRule::checkCanThrowGroup(_CardGroup thrown, _CardGroup table) {
    if (thrown.groupType < 0 || thrown.groupType >= kNumTypes) return false;
    // Must come before ruleAllows, which refuses a negative table type.
    if (table.groupType < 0) return true;
    if (!ruleAllows(thrown.groupType, table.groupType)) return false;
    if (thrown.groupType != table.groupType) return true;  // a chop
    // Within one type the lengths must match and the top card decides: the pair 4, 7 goes on 5, 6
    // because 7 > 6.
    return CardUtils::countOf(thrown) == CardUtils::countOf(table) && topCard(thrown) > topCard(table);
}

int TLMNRule::getGreaterGroupScore(_CardGroup a, _CardGroup b) {
    int ta = a.groupType, tb = b.groupType;
    // An empty table scores 0 here, while checkCanThrowGroup lets any valid type be thrown on it.
    if (ta < 0 || ta >= kNumTypes || tb < 0 || tb >= kNumTypes) return 0;
    if (ruleAllows(ta, tb)) {
        if (ta != tb) return 1;
        int na = CardUtils::countOf(a), nb = CardUtils::countOf(b);
        int topA = topCard(a), topB = topCard(b);
        // Unlike checkCanThrowGroup, this accepts unequal lengths, but only when length and top
        // card do not disagree. A longer straight with the lower top card against a shorter one
        // with the higher gives 0.
        if (na >= nb && topA > topB) return 1;
        if (na <= nb && topA < topB) return -1;
        return 0;
    }
    if (ruleAllows(tb, ta)) return -1;
    // A triple counts as stronger than a lower pair, though neither may be
    // thrown on the other.
    if (ta == TYPE_TRIPLE && tb == TYPE_PAIR) return topCard(a) > topCard(b) ? 1 : 0;
    if (ta == TYPE_PAIR && tb == TYPE_TRIPLE) return topCard(b) > topCard(a) ? -1 : 0;
    return 0;
}

// The order of the tests decides which type is reported when several fit: six pairs that include
// all four 2s are reported as six pairs.
_CardGroup TLMNRule::checkU(_CardGroup hand) {
    _CardGroup g = get6Pair(hand);
    if (g.groupType == TYPE_SIX_PAIRS) return g;
    g = getNumOfPairs(hand, 5);
    if (g.groupType == TYPE_FIVE_PAIRS) return g;
    g = getStraight(hand);
    if (g.groupType == TYPE_DRAGON) return g;

    // The 2s are gathered by id because getNumOfKinds would label them an ordinary four of a kind.
    _CardGroup twos = emptyResult();
    int n = CardUtils::countOf(hand);
    for (int i = 0; i < n; ++i)
        if (hand.cards[i] >= 48 && hand.cards[i] <= 51) CardUtils::addCard(twos, hand.cards[i]);
    if (CardUtils::countOf(twos) == 4) {
        setType(twos, TYPE_FOUR_TWOS);
        return twos;
    }

    // Each triple is removed before the next search, which therefore moves on to a lower kind. A
    // kind with four cards met before the third triple ends the search without a win.
    _CardGroup rest = hand;
    _CardGroup triples = emptyResult();
    for (int t = 0; t < 3; ++t) {
        g = getNumOfKinds(rest, 3);
        if (g.groupType != TYPE_TRIPLE) return emptyResult();
        removeCardsFromGroup(g, rest);
        for (int i = 0; i < 3; ++i) CardUtils::addCard(triples, g.cards[i]);
    }
    setType(triples, TYPE_THREE_TRIPLES);
    return triples;
}

// Types without a case of their own, such as a plain single or the instant wins, share the
// default.
std::string TLMNRule::getGroupName(int type) {
    switch (type) {
        case TYPE_SINGLE_TWO:
            return " heo ";
        case TYPE_PAIR:
        case TYPE_PAIR_TWO:
            return " doi ";
        case TYPE_STRAIGHT:
            return " sanh ";
        case TYPE_TRIPLE:
            return " bo 3 ";
        case TYPE_THREE_PAIRS:
            return " 3 doi thong ";
        case TYPE_FOUR_KIND:
            return " tu quy ";
        case TYPE_FOUR_PAIRS:
            return " 4 doi thong ";
        default:
            return "";
    }
}
