#include <array>
#include <utility>

#include "TalaRule.h"

namespace {

// Suit triples tried for a set, in this order; a kind held in all four suits
// gives all four.
const int kSetSuits[4][3] = {
    {0, 1, 2},  // spades, clubs, diamonds
    {0, 1, 3},  // spades, clubs, hearts
    {0, 2, 3},  // spades, diamonds, hearts
    {1, 2, 3},  // clubs, diamonds, hearts
};

// Bits 0..51: which card ids a group holds.
uint64_t _cardMask(const _CardGroup& group) {
    uint64_t mask = 0;
    int n = CardUtils::countOf(group);
    for (int i = 0; i < n; ++i)
        if (CardUtils::isValidCard(group.cards[i])) mask |= uint64_t{1} << group.cards[i];
    return mask;
}

uint64_t _meldsMask(const _AllPhom& partition) {
    uint64_t mask = 0;
    int melds = TalaRule::countOfMelds(partition);
    for (int m = 0; m < melds; ++m) mask |= _cardMask(partition.melds[m]);
    return mask;
}

bool _inMask(uint64_t mask, int id) {
    return CardUtils::isValidCard(id) && (mask >> id & 1);
}

_CardGroup _candidate(const std::array<int, 3>& ids, int type, const _CardGroup& hand) {
    _CardGroup meld = CardUtils::emptyGroup();
    for (int id : ids) {
        int at = CardUtils::getCardIndex(hand, id);
        CardUtils::addCard(meld, id, at >= 0 ? hand.cardFlags[at] : 0);
    }
    meld.has_groupType = true;
    meld.groupType = type;
    return meld;
}

// Gives the partition's melds the shape every caller may rely on: three melds
// encoded, counts equal, type present only on melds in use.
void _finishPhom(_AllPhom& p) {
    p.melds_count = TalaRule::kMaxMelds;
    for (int m = 0; m < TalaRule::kMaxMelds; ++m) {
        _CardGroup& meld = p.melds[m];
        if (m < p.meldCount) {
            CardUtils::syncCounts(meld);
            meld.has_groupType = true;
        } else {
            meld = CardUtils::emptyGroup();
        }
    }
}

}  // namespace

std::vector<_CardGroup> TalaRule::getUserAllCase(const _CardGroup& hand) {
    uint64_t held = _cardMask(hand);
    auto has = [held](int kind, int suit) { return (held >> (kind * 4 + suit) & 1) != 0; };
    std::vector<_CardGroup> out;
    for (int kind = 0; kind < 13; ++kind) {
        for (const auto& suits : kSetSuits) {
            if (has(kind, suits[0]) && has(kind, suits[1]) && has(kind, suits[2]))
                out.push_back(
                    _candidate({kind * 4 + suits[0], kind * 4 + suits[1], kind * 4 + suits[2]}, kSet, hand));
        }
    }
    for (int kind = 2; kind < 13; ++kind) {
        for (int suit = 0; suit < 4; ++suit) {
            if (has(kind - 2, suit) && has(kind - 1, suit) && has(kind, suit))
                out.push_back(
                    _candidate({(kind - 2) * 4 + suit, (kind - 1) * 4 + suit, kind * 4 + suit}, kRun, hand));
        }
    }
    std::vector<_CardGroup> kept;
    kept.reserve(out.size());
    for (const _CardGroup& c : out)
        if (countEatCards(c) < 2) kept.push_back(c);
    return kept;
}

std::vector<_AllPhom> TalaRule::getUserAllPhoms(const _CardGroup& hand, bool allowOneLeft) {
    _CardGroup sorted = hand;
    sortGroup(&sorted, 1);
    const std::vector<_CardGroup> cands = getUserAllCase(sorted);
    const int count = static_cast<int>(cands.size());
    if (count > kMaxCandidates) return {};

    std::vector<uint64_t> masks(count);
    for (int i = 0; i < count; ++i) masks[i] = _cardMask(cands[i]);

    // Listing: every triple, pair and single of disjoint candidates in list
    // order. A pair or single is skipped when the last candidate could still
    // be added to it, as the longer partition is then listed instead.
    std::vector<std::array<int, 3>> listed;
    const int last = count - 1;
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            if (masks[i] & masks[j]) continue;
            uint64_t ij = masks[i] | masks[j];
            for (int k = j + 1; k < count; ++k)
                if (!(ij & masks[k])) listed.push_back({i, j, k});
            if (j == last || (masks[last] & ij)) listed.push_back({i, j, -1});
        }
        if (i == last || (masks[last] & masks[i])) listed.push_back({i, -1, -1});
    }

    const int handCount = CardUtils::countOf(sorted);
    std::vector<std::pair<_AllPhom, int>> parts;
    parts.reserve(listed.size());
    for (const auto& pick : listed) {
        _AllPhom p = emptyPhom();
        uint64_t used = 0;
        for (int idx : pick) {
            if (idx < 0) break;
            p.melds[p.meldCount++] = cands[idx];
            used |= masks[idx];
        }

        _CardGroup left = CardUtils::emptyGroup();
        bool eatenLeft = false;
        for (int c = 0; c < handCount; ++c) {
            if (_inMask(used, sorted.cards[c])) continue;
            eatenLeft = eatenLeft || sorted.cardFlags[c] != 0;
            CardUtils::addCard(left, sorted.cards[c], sorted.cardFlags[c]);
        }
        if (eatenLeft) continue;

        // Leftovers that extend a meld join it; twice, so that a card that
        // only fits after another joined still gets its chance.
        for (int pass = 0; pass < 2; ++pass) {
            _CardGroup still = CardUtils::emptyGroup();
            for (int c = 0; c < left.cardCount; ++c) {
                int card = left.cards[c];
                bool placed = false;
                for (int m = 0; m < p.meldCount && !placed; ++m) {
                    if (checkSpendCard(card, p.melds[m])) {
                        CardUtils::addCard(p.melds[m], card, 0);
                        sortGroup(&p.melds[m], 1);
                        placed = true;
                    }
                }
                if (!placed) CardUtils::addCard(still, card, left.cardFlags[c]);
            }
            left = still;
        }

        int score = 0;
        for (int c = 0; c < left.cardCount; ++c) score += getCardKind(left.cards[c]);
        if (allowOneLeft && left.cardCount <= 1) score = 0;
        parts.emplace_back(p, score);
    }

    // Exchange order by score; equal scores are never exchanged, though the
    // exchanges may still reorder them.
    for (size_t i = 0; i < parts.size(); ++i)
        for (size_t j = i + 1; j < parts.size(); ++j)
            if (parts[i].second > parts[j].second) std::swap(parts[i], parts[j]);

    std::vector<_AllPhom> out;
    out.reserve(parts.size());
    for (auto& part : parts) {
        if (!out.empty() && isAllPhomDuplicate(out.back(), part.first)) continue;
        out.push_back(part.first);
    }
    for (_AllPhom& p : out) _finishPhom(p);
    return out;
}

_AllPhom TalaRule::getUserAllPhom(const _CardGroup& hand, bool allowOneLeft) {
    std::vector<_AllPhom> all = getUserAllPhoms(hand, allowOneLeft);
    return all.empty() ? emptyPhom() : all.front();
}

_CardGroup TalaRule::findCardsNotInPhom(const _CardGroup& hand, const _AllPhom& partition) {
    uint64_t used = _meldsMask(partition);
    _CardGroup out = CardUtils::emptyGroup();
    int n = CardUtils::countOf(hand);
    for (int i = 0; i < n; ++i) {
        int id = hand.cards[i];
        bool inMeld = false;
        if (CardUtils::isValidCard(id)) {
            inMeld = _inMask(used, id);
        } else {
            // Odd ids cannot sit in the mask; look for them one by one.
            for (int m = 0; m < countOfMelds(partition) && !inMeld; ++m)
                inMeld = getCardIndex(partition.melds[m], id) >= 0;
        }
        if (!inMeld) CardUtils::addCard(out, id, hand.cardFlags[i]);
    }
    return out;
}

int TalaRule::checkHaPhom(const _CardGroup& hand, const _AllPhom& melds, int first) {
    if (melds.meldCount < 0 || melds.meldCount > kMaxMelds) return 0;
    if (first < 0) first = 0;
    _CardGroup rest = hand;
    for (int m = first; m < melds.meldCount; ++m) {
        const _CardGroup& meld = melds.melds[m];
        // Melds laid from a player's request must be whole melds with at most
        // one eaten card, or a player could shed cards and penalty points.
        if (meld.cardCount < 3 || meld.cardCount > 10) return 0;
        int eaten = 0;
        for (int c = 0; c < meld.cardCount; ++c) {
            int at = getCardIndex(rest, meld.cards[c]);
            if (at < 0) return 0;
            eaten += rest.cardFlags[at] != 0;
            removeCardFromGroup(meld.cards[c], rest);
        }
        if (eaten > 1) return 0;
    }
    if (countEatCards(rest) > 0) return 0;  // an eaten card may never be kept back
    for (int m = first; m < melds.meldCount; ++m) {
        const _CardGroup& meld = melds.melds[m];
        if (!hasNumOfKinds(meld, meld.cardCount) && !hasStraight(meld, meld.cardCount)) return 0;
    }
    return 1;
}

int TalaRule::handleShowPhoms(_CardGroup& hand, _AllPhom& melds, int first) {
    if (!checkHaPhom(hand, melds, first)) return 0;
    for (int m = 0; m < melds.meldCount; ++m) {
        const _CardGroup& meld = melds.melds[m];
        int n = CardUtils::countOf(meld);
        for (int c = 0; c < n; ++c) removeCardFromGroup(meld.cards[c], hand);
    }
    CardUtils::syncCounts(hand);
    return 1;
}

void TalaRule::updateIsShow(const _CardGroup& hand, _AllPhom& melds) {
    int count = countOfMelds(melds);
    for (int m = 0; m < count; ++m) {
        _CardGroup& meld = melds.melds[m];
        int n = CardUtils::countOf(meld);
        for (int c = 0; c < n; ++c) {
            int at = getCardIndex(hand, meld.cards[c]);
            if (at >= 0) meld.cardFlags[c] = hand.cardFlags[at];
        }
    }
}
