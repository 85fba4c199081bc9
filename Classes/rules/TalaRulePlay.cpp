/*
 * Decides and carries out the moves of a Tala hand: taking a card from the pile, drawing,
 * throwing, adding to a laid meld, and judging a finished hand. The check methods try a move on a
 * copy and return 1 or 0, and the eat and throw handlers repeat that check before they change the
 * caller's groups. A non-zero cardFlags entry marks an eaten card, and a move passes only if
 * checkUserAllPhom still accepts the hand afterwards.
 */
#include <iostream>

#include "TalaRule.h"

namespace {

const char* const kEatenLeftOver = "     sai vi co 1 card bi an o day ";

}  // namespace

bool TalaRule::checkUserAllPhom(const _CardGroup& hand) {
    // Partitions that leave an eaten card over are never listed, and no
    // candidate meld holds two, so any partition at all keeps the rule.
    return countEatCards(hand) == 0 || !getUserAllPhoms(hand, false).empty();
}

int TalaRule::countEatCards(const _CardGroup& group) {
    int n = CardUtils::countOf(group);
    int eaten = 0;
    for (int i = 0; i < n; ++i) eaten += group.cardFlags[i] != 0;
    return eaten;
}

int TalaRule::checkEatCard(int card, const _CardGroup& hand, const _CardGroup& pile) {
    if (getCardIndex(pile, card) < 0) return 0;
    _CardGroup after = hand;
    // The card joins the copy flagged 1, so checkUserAllPhom wants a partition that melds it along
    // with cards eaten earlier.
    if (!CardUtils::addCard(after, card, 1)) return 0;
    return checkUserAllPhom(after) ? 1 : 0;
}

int TalaRule::handleEatCard(int card, _CardGroup& hand, _CardGroup& pile) {
    if (!checkEatCard(card, hand, pile)) return 0;
    CardUtils::addCard(hand, card, 1);
    removeCardFromGroup(card, pile);
    CardUtils::syncCounts(pile);
    return 1;
}

int TalaRule::handleGetCard(int card, _CardGroup& hand) {
    if (!CardUtils::addCard(hand, card, 0)) {
        std::cout << "tala: hand full, drawn card " << card << " refused" << std::endl;
        return 0;
    }
    return 1;
}

int TalaRule::checkThrowCard(int card, const _CardGroup& hand, const _CardGroup& /*group*/) {
    int at = getCardIndex(hand, card);
    if (at < 0 || hand.cardFlags[at] != 0) return 0;
    _CardGroup after = hand;
    removeCardFromGroup(card, after);
    return checkUserAllPhom(after) ? 1 : 0;
}

int TalaRule::handleThrowCard(int card, _CardGroup& hand, _CardGroup& target) {
    // Tested before the card leaves the hand, or a full target would lose it.
    if (CardUtils::countOf(target) >= CardUtils::kMaxCards) return 0;
    if (!checkThrowCard(card, hand, target)) return 0;
    removeCardFromGroup(card, hand);
    CardUtils::syncCounts(hand);
    CardUtils::addCard(target, card, 1);
    return 1;
}

int TalaRule::handleSpendCard(int card, _CardGroup& hand, int meldIndex, _AllPhom& melds) {
    if (meldIndex < 0 || meldIndex >= countOfMelds(melds) || !CardUtils::isValidCard(card)) return 0;
    _CardGroup& meld = melds.melds[meldIndex];
    if (!checkSpendCard(card, meld)) return 0;
    // The meld itself is the target, so the throw rules hold here too and the card lands in the
    // caller's melds.
    if (!handleThrowCard(card, hand, meld)) return 0;
    if (meld.cardCount >= 2) sortGroup(&meld, 1);
    return 1;
}

int TalaRule::checkUKhan(const _CardGroup& hand) {
    // Not even a pair or two same-suit cards that a third could join.
    int perKind[13] = {};
    unsigned masks[4] = {};
    int n = CardUtils::countOf(hand);
    for (int i = 0; i < n; ++i) {
        int id = hand.cards[i];
        if (!CardUtils::isValidCard(id)) continue;
        if (++perKind[id / 4] > 1) return 0;
        masks[id % 4] |= 1u << (id / 4);
    }
    // Ids 12 and 20 are kinds 3 and 5 of suit 0, mask 0x28; shifted by two it is 0x0A, both share
    // bit 3, and the hand fails.
    for (unsigned m : masks)
        if ((m & (m >> 1)) || (m & (m >> 2))) return 0;
    return 1;
}

int TalaRule::checkUThuong(const _CardGroup& hand, bool allowOneLeft) {
    int n = CardUtils::countOf(hand);
    if (n == 0) return 1;
    // Every listed partition counts, not only the first: a leftover ace scores 0 like no leftover,
    // so the best-scored partition may keep back an ace that another partition melds.
    std::vector<_AllPhom> partitions = getUserAllPhoms(hand, allowOneLeft);
    if (partitions.empty()) partitions.push_back(emptyPhom());
    for (const _AllPhom& partition : partitions) {
        int melded = 0;
        for (int m = 0; m < countOfMelds(partition); ++m) melded += partition.melds[m].cardCount;
        // With allowOneLeft, nine melded cards out of ten are enough.
        if (melded == n || (allowOneLeft && n - melded == 1)) return 1;
    }
    return 0;
}

int TalaRule::getGroupScore(const _CardGroup& hand) {
    int n = CardUtils::countOf(hand);
    int points = 0;
    for (int i = 0; i < n; ++i) {
        int id = hand.cards[i];
        points += (id >= -3 && id <= 51) ? getCardKind(id) + 1 : 1;
        if (hand.cardFlags[i]) std::cout << kEatenLeftOver << std::endl;
    }
    // From nine cards up the points no longer matter.
    return n >= 9 ? kNoMeldScore : points;
}
