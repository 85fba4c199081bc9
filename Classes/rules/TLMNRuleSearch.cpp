/*
 * Finds playable groups in a hand, either one of a given type or one built around a picked card. A
 * negative groupType means nothing was found, so callers test that field before they use the
 * cards. getBestGroupType tries the types of one findTypes row in order. The searches ending in
 * WithCardId share a frame: beginWithCard sets the picked card aside, the search adds cards from
 * the working copy, and finishWithCard sorts and types the result. getGreaterGroup uses them to
 * answer the group on the table, getBestGroupTypeWithCardId to complete one or two picked cards.
 */
#include <algorithm>

#include "TLMNRule.h"

// Expects the hand sorted highest first: the single is simply the first card, and 2s are taken in
// the order they stand. A type without a case here gives the empty result.
_CardGroup TLMNRule::getGroupWithType(_CardGroup hand, int type) {
    int n = CardUtils::countOf(hand);
    _CardGroup result = emptyResult();
    switch (type) {
        case TYPE_SINGLE:
            if (n == 0) return result;
            CardUtils::addCard(result, hand.cards[0]);
            setType(result, TYPE_SINGLE);
            return result;
        case TYPE_SINGLE_TWO:
        case TYPE_PAIR_TWO: {
            int want = type == TYPE_SINGLE_TWO ? 1 : 2;
            for (int i = 0; i < n && CardUtils::countOf(result) < want; ++i)
                if (kindOf(hand.cards[i]) == kTwoKind) CardUtils::addCard(result, hand.cards[i]);
            // A partial find is dropped, so a lone 2 is never returned when a pair of 2s was asked
            // for.
            if (CardUtils::countOf(result) < want) return emptyResult();
            setType(result, type);
            return result;
        }
        case TYPE_PAIR:
            return getNumOfPairs(hand, 1);
        case TYPE_STRAIGHT:
            return getStraight(hand);
        case TYPE_TRIPLE:
            return getNumOfKinds(hand, 3);
        case TYPE_THREE_PAIRS:
            return getNumOfPairs(hand, 3);
        case TYPE_FOUR_KIND:
            return getNumOfKinds(hand, 4);
        case TYPE_FOUR_PAIRS:
            return getNumOfPairs(hand, 4);
        default:
            return result;
    }
}

_CardGroup TLMNRule::getBestGroupType(_CardGroup hand, int row, bool allowBombs) {
    if (CardUtils::countOf(hand) == 0 || row < 0 || row >= kNumFindRows) return emptyResult();
    for (int type : findTypes[row]) {
        // A negative entry is skipped and does not end the row. Bomb types are passed over when
        // not allowed, which leaves their cards open to the later types of the row.
        if (type < 0 || (type > TYPE_TRIPLE && !allowBombs)) continue;
        _CardGroup g = getGroupWithType(hand, type);
        if (g.groupType >= 0) return g;
    }
    return emptyResult();
}

// ---- searches from a given card ----

bool TLMNRule::beginWithCard(const _CardGroup& hand, int card, int counts[13], _CardGroup& working,
                             _CardGroup& result) {
    // On false the outputs are left unset, so callers must return at once without reading them.
    if (kindOf(card) < 0 || CardUtils::getCardIndex(hand, card) < 0) return false;
    // Counted before the card is taken out, so the counts include the picked card while working
    // does not.
    countKinds(hand, counts);
    working = hand;
    CardUtils::removeCardFromGroup(card, working);
    result = emptyResult();
    CardUtils::addCard(result, card);
    return true;
}

void TLMNRule::finishWithCard(_CardGroup& result, const _CardGroup& working, int card, int type) {
    CardUtils::sortGroup(&result, -1);
    int n = CardUtils::countOf(result);
    // The picked card must stay in the group, so the top card is raised only when some other card
    // sorts last.
    if (n > 0 && result.cards[n - 1] != card) raiseTopCard(result, working);
    setType(result, type);
}

_CardGroup TLMNRule::getNumOfKindsWithCardId(_CardGroup hand, int card, int n) {
    int counts[13];
    _CardGroup working, result;
    if (!beginWithCard(hand, card, counts, working, result)) return emptyResult();
    int kind = kindOf(card);
    // Holding more than n is fine: with ids 0 to 3 in hand, card 0 and n = 3, the loop adds 3,
    // then 2, and leaves 1 behind.
    if (counts[kind] < n) return emptyResult();
    while (CardUtils::countOf(result) < n) {
        // the other cards of the kind, highest first
        int best = -1;
        int m = CardUtils::countOf(working);
        for (int i = 0; i < m; ++i)
            if (kindOf(working.cards[i]) == kind) best = std::max(best, static_cast<int>(working.cards[i]));
        if (best < 0) return emptyResult();
        CardUtils::addCard(result, best);
        CardUtils::removeCardFromGroup(best, working);
    }
    finishWithCard(result, working, card, kindsType(n));
    return result;
}

// Builds k neighbouring pairs around the card's kind. With a card of kind 5, k = 3 and pairs in
// kinds 3 to 6, the upward loop takes kind 6 and the downward loop kind 4, giving 4, 5, 6; kind 3
// is left alone.
_CardGroup TLMNRule::getNumOfPairsWithCardId(_CardGroup hand, int card, int k) {
    int counts[13];
    _CardGroup working, result;
    if (k < 1 || !beginWithCard(hand, card, counts, working, result)) return emptyResult();
    // A run of pairs may not contain 2s. With their count cleared, a picked 2 fails the test below
    // and no run can reach them.
    if (k >= 2) counts[kTwoKind] = 0;
    int kind = kindOf(card);
    if (counts[kind] < 2) return emptyResult();
    // The picked card is already in the result, so its own kind needs one more card where the
    // others need two.
    takeLowest(working, result, kind);

    // Runs grow upward first, then downward.
    int pairs = 1;
    for (int up = kind + 1; pairs < k && up < kTwoKind && counts[up] >= 2; ++up, ++pairs) {
        takeLowest(working, result, up);
        takeLowest(working, result, up);
    }
    for (int down = kind - 1; pairs < k; --down, ++pairs) {
        if (down < 0 || counts[down] < 2) return emptyResult();
        takeLowest(working, result, down);
        takeLowest(working, result, down);
    }
    finishWithCard(result, working, card, pairsType(pairs, kind == kTwoKind));
    return result;
}

// With n >= 0 the straight has exactly n kinds and may reach below the card. With n < 0 it starts
// at the card's kind, grows upward as far as it can and is then cut; stopAtPairs matters in this
// case only.
_CardGroup TLMNRule::getStraightWithCardId(_CardGroup hand, int card, int n, bool stopAtPairs) {
    int counts[13];
    _CardGroup working, result;
    if (!beginWithCard(hand, card, counts, working, result)) return emptyResult();
    counts[kTwoKind] = 0;
    int kind = kindOf(card);
    // A 2 never belongs to a straight, and a straight has three kinds or more.
    if (kind == kTwoKind || (n >= 0 && n < 3)) return emptyResult();

    auto wanted = [&](int have) { return n < 0 || have < n; };
    int lo = kind, hi = kind;
    while (hi + 1 < kTwoKind && counts[hi + 1] > 0 && wanted(hi - lo + 1)) ++hi;
    if (n >= 0) {
        while (lo - 1 >= 0 && counts[lo - 1] > 0 && wanted(hi - lo + 1)) --lo;
        if (hi - lo + 1 < n) return emptyResult();
    } else {
        // Open-ended: cut the run just below the pairs the hand would rather
        // keep, so a straight does not break them up.
        int last = hi;
        int end = last;
        if (stopAtPairs) {
            int counter = 0;
            // Starting at kind + 3 leaves three kinds below any cut. A single pair is not worth
            // cutting for; two pairs or one four of a kind are. From kind 0 with pairs at kinds 3
            // and 5, end becomes 2 at the first pair and the second confirms it; without the
            // second, the whole run stays.
            for (int j = kind + 3; j <= last && counter < 2; ++j) {
                if (counts[j] == 4) {
                    counter += 2;
                    end = j - 1;
                } else if (counts[j] == 2) {
                    if (counter == 0) end = j - 1;
                    counter += 1;
                }
            }
            if (counter < 2) end = last;
        } else {
            for (int j = kind + 1; j <= last; ++j) {
                // Here the first pair or four of a kind above the card cuts at once, even if too
                // little is left: from kind 0 with a pair at kind 2, end is 1 and the search fails
                // the length test.
                if (counts[j] == 2 || counts[j] == 4) {
                    end = j - 1;
                    break;
                }
            }
        }
        hi = end;
        if (hi - lo + 1 < 3) return emptyResult();
    }
    for (int k = lo; k <= hi; ++k)
        if (k != kind) takeLowest(working, result, k);
    finishWithCard(result, working, card, TYPE_STRAIGHT);
    return result;
}

// Looks for a group holding the card that may be thrown on the table's group. On an empty table
// there is nothing to beat, so the card comes back alone with TYPE_NONE.
_CardGroup TLMNRule::getGreaterGroup(_CardGroup hand, _CardGroup table, int card) {
    if (table.groupType < 0 || CardUtils::countOf(table) == 0) {
        _CardGroup alone = CardUtils::makeGroup({card});
        setType(alone, TYPE_NONE);
        return alone;
    }
    // Highest type first, so where the rules let several types answer, the higher type is found
    // before the lower one.
    for (int type = kNumTypes - 1; type >= 0; --type) {
        if (!ruleAllows(type, table.groupType)) continue;
        _CardGroup g = emptyResult();
        switch (type) {
            case TYPE_SINGLE:
            case TYPE_SINGLE_TWO:
                // Ids grow by kind and then by suit, so comparing them compares the cards: 23
                // beats 22, the same kind in a lower suit.
                if (kindOf(card) >= 0 && CardUtils::getCardIndex(hand, card) >= 0 && card > table.cards[0]) {
                    g = CardUtils::makeGroup({card});
                    setType(g, kindOf(card) == kTwoKind ? TYPE_SINGLE_TWO : TYPE_SINGLE);
                }
                break;
            case TYPE_PAIR:
            case TYPE_PAIR_TWO:
                g = getNumOfPairsWithCardId(hand, card, 1);
                break;
            case TYPE_STRAIGHT:
                // The length must match the table's straight, and with a fixed length the last
                // argument has no effect.
                g = getStraightWithCardId(hand, card, CardUtils::countOf(table), true);
                break;
            case TYPE_TRIPLE:
                g = getNumOfKindsWithCardId(hand, card, 3);
                break;
            case TYPE_FOUR_KIND:
                g = getNumOfKindsWithCardId(hand, card, 4);
                break;
            case TYPE_THREE_PAIRS:
                g = getNumOfPairsWithCardId(hand, card, 3);
                break;
            case TYPE_FOUR_PAIRS:
                g = getNumOfPairsWithCardId(hand, card, 4);
                break;
            default:
                break;
        }
        if (g.groupType < 0) continue;
        // The first find decides: one that may not go on the table (not
        // higher, or an ordinary pair against a pair of 2s) gives nothing.
        return checkCanThrowGroup(g, table) ? g : emptyResult();
    }
    return emptyResult();
}

// ---- suggestions for picked cards ----

_CardGroup TLMNRule::suggestSameKind(const _CardGroup& hand, int card1, int card2) {
    bool single = card2 < 0;
    int kind = kindOf(card1);
    _CardGroup four = getNumOfKindsWithCardId(hand, card1, 4);
    if (four.groupType >= 0) {
        // Four of a kind that also feeds a run of pairs: suggest the pair and
        // keep the run possible.
        if (getNumOfPairsWithCardId(hand, card1, 4).groupType >= 0 ||
            getNumOfPairsWithCardId(hand, card1, 3).groupType >= 0) {
            _CardGroup pair = getNumOfPairsWithCardId(hand, card1, 1);
            if (!single) {
                // The search chose the partner itself; put the player's second card in its place.
                for (int i = 0; i < 2; ++i)
                    if (pair.cards[i] != card1) pair.cards[i] = card2;
                CardUtils::sortGroup(&pair, -1);
            }
            return pair;
        }
        return four;
    }
    _CardGroup triple = getNumOfKindsWithCardId(hand, card1, 3);
    if (triple.groupType >= 0) {
        // From here on the kind holds exactly three cards. When it could also serve in a run of
        // pairs, one picked card does not tell which is meant, so nothing is suggested.
        if (getNumOfPairsWithCardId(hand, card1, 4).groupType >= 0) return emptyResult();
        _CardGroup three = getNumOfPairsWithCardId(hand, card1, 3);
        if (three.groupType >= 0) {
            if (single) return emptyResult();
            int n = CardUtils::countOf(three);
            for (int i = 0; i < n; ++i) {
                if (kindOf(three.cards[i]) == kind && three.cards[i] != card1) {
                    three.cards[i] = card2;
                    break;
                }
            }
            CardUtils::sortGroup(&three, -1);
            return three;
        }
        if (single) return triple;
        if (getStraightWithCardId(hand, card1, -1, false).groupType < 0) return emptyResult();
        // The triple feeds a straight: suggest the picked pair and leave the
        // third card to the straight.
        for (int i = 0; i < 3; ++i) {
            if (triple.cards[i] != card1 && triple.cards[i] != card2) {
                CardUtils::removeCardFromGroup(triple.cards[i], triple);
                break;
            }
        }
        CardUtils::syncCounts(triple);
        CardUtils::sortGroup(&triple, -1);
        // The plain pair type fits, because the straight test above has already turned 2s away.
        setType(triple, TYPE_PAIR);
        return triple;
    }
    // Now the kind holds just two cards, so a second picked card is already the partner and needs
    // no exchange. The longest run of pairs wins.
    _CardGroup g = getNumOfPairsWithCardId(hand, card1, 4);
    if (g.groupType >= 0) return g;
    g = getNumOfPairsWithCardId(hand, card1, 3);
    if (g.groupType >= 0) return g;
    g = getNumOfPairsWithCardId(hand, card1, 1);
    return g.groupType == TYPE_PAIR ? g : emptyResult();
}

_CardGroup TLMNRule::getBestGroupTypeWithCardId(_CardGroup hand, int card1, int card2) {
    // Both picked cards must be distinct cards of the hand.
    if (CardUtils::countOf(hand) == 0 || kindOf(card1) < 0 || CardUtils::getCardIndex(hand, card1) < 0)
        return emptyResult();
    if (card2 < 0) {
        _CardGroup straight = getStraightWithCardId(hand, card1, -1, false);
        bool hasStraight = straight.groupType >= 0;
        bool hasPair = getNumOfPairsWithCardId(hand, card1, 1).groupType >= 0;
        if (hasStraight && !hasPair) return straight;
        if (hasPair && !hasStraight) return suggestSameKind(hand, card1, -1);
        // Both or neither are possible: the pick is ambiguous or useless, so suggest nothing.
        return emptyResult();
    }
    if (card2 == card1 || kindOf(card2) < 0 || CardUtils::getCardIndex(hand, card2) < 0) return emptyResult();
    if (kindOf(card1) == kindOf(card2)) return suggestSameKind(hand, card1, card2);

    // The kinds differ, so the lower id is also the lower kind and can start the straight.
    int low = std::min(card1, card2), high = std::max(card1, card2);
    _CardGroup straight = getStraightWithCardId(hand, low, -1, true);
    if (straight.groupType < 0) return emptyResult();
    int n = CardUtils::countOf(straight);
    for (int i = 0; i < n; ++i) {
        // With ids 8, 12, 16, 19 and 20 in hand and 8 and 19 picked, the search takes 16 for kind
        // 4; it is exchanged for 19.
        if (straight.cards[i] != low && kindOf(straight.cards[i]) == kindOf(high)) {
            straight.cards[i] = high;
            break;
        }
    }
    CardUtils::sortGroup(&straight, -1);
    return straight;
}
