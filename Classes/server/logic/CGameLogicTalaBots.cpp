// The referee's own moves at a Tá lả table: a bot's choices once its think
// delay has passed, and what a human's time-out does. Both go through the
// same workers as a player's request.
#include <cstdlib>

#include "CGameLogicTala.h"
#include "CRoom.h"
#include "CUserInfo.h"
#include "CommandIds.h"
#include "TalaRule.h"

namespace SERVER {

namespace {

constexpr int kFewCardsLeft = 7;  // a next player holding fewer has laid melds: never feed him

// Penalty points of the cards a hand keeps outside its best partition.
int leftoverPoints(const _CardGroup& hand) {
    return TalaRule::getGroupScore(TalaRule::findCardsNotInPhom(hand, TalaRule::getUserAllPhom(hand, false)));
}

// True when the card, added to the group as an eaten card, makes a three-card meld there.
bool completesMeld(const _CardGroup& group, int card, _AllPhom* partition) {
    _CardGroup with = group;
    if (!CardUtils::addCard(with, card, 1)) return false;
    if (!TalaRule::hasStraight(with, 3) && !TalaRule::hasNumOfKinds(with, 3)) return false;
    const _AllPhom best = TalaRule::getUserAllPhom(with, false);
    if (best.meldCount <= 0) return false;
    if (partition) *partition = best;
    return true;
}

int highestCard(const _CardGroup& group) {
    _CardGroup sorted = group;
    TalaRule::sortGroup(&sorted, 1);
    return sorted.cards[0];
}

int lastBySortCase(const _CardGroup& group) {
    const _CardGroup sorted = TalaRule::getSortByCase(group);
    return sorted.cards[CardUtils::countOf(sorted) - 1];
}

void removeAt(_CardGroup& group, int at) {
    const int n = CardUtils::countOf(group);
    for (int i = at; i + 1 < n; ++i) {
        group.cards[i] = group.cards[i + 1];
        group.cardFlags[i] = group.cardFlags[i + 1];
    }
    group.cardCount = n - 1;
    CardUtils::syncCounts(group);
}

}  // namespace

// ---- The steps ----------------------------------------------------------------------------

void CGameLogicTala::onDelayGetCard() {
    const int chair = tableState.turnChair;
    if (tableState.phase != kPhaseGetCard || chair < 0 || chair >= kChairs) return;
    int source = -1;
    int card = -1;
    if (isBotChair(chair)) {
        source = chooseEatSource(chair, card);
    } else {
        addIdle(chair);
    }
    autoAction = true;
    const int code = handleUserGetCardEx(chair, source, card);
    if (code != 0) reportRefusedAction("handleUserGetCardEx", code);
}

void CGameLogicTala::onDelayThrowCard() {
    const int chair = tableState.turnChair;
    if (tableState.phase != kPhaseThrow || chair < 0 || chair >= kChairs) return;
    autoAction = true;
    int card;
    if (isBotChair(chair)) {
        card = getCanThrowCardId(chair, getThrowLevel(chair));
        if (card < 0) return;  // it went U instead
    } else {
        addIdle(chair);
        const _CardGroup rest = leftovers(hand(chair));
        const int count = CardUtils::countOf(rest);
        if (count == 0) {
            handleNotifyU(chair, true);
            return;
        }
        card = rest.cards[generator() % static_cast<uint32_t>(count)];
    }
    // A refused throw is not logged; the game moves on all the same.
    if (handleUserThrowCardEx(chair, card) != 0) setDelayFunc(kStepTurn, kStuckSeconds);
}

void CGameLogicTala::onDelaySpendCard() {
    const int chair = tableState.turnChair;
    if (tableState.phase != kPhaseSpend || chair < 0 || chair >= kChairs) return;
    autoAction = true;
    CommandNotifySpendCardTaLa request = CommandNotifySpendCardTaLa_init_zero;
    request.cmdId = kCmdNotifySpendCard;
    request.chair = chair;
    // A bot sends whatever fits (empty lists); a human who let the time run out sends nothing.
    request.decline = !isBotChair(chair);
    const int code = handleUserSpendCardEx(chair, request);
    if (code != 0) reportRefusedAction("handleUserSpendCardEx", code);
}

void CGameLogicTala::onDelayShowCards() {
    const int chair = tableState.turnChair;
    if (tableState.phase != kPhaseShow || chair < 0 || chair >= kChairs) return;
    autoAction = true;
    const int code = handleUserShowCardEx(chair, TalaRule::getUserAllPhom(hand(chair), false));
    if (code != 0) reportRefusedAction("handleUserShowCardEx", code);
}

// ---- Eat or draw --------------------------------------------------------------------------

int CGameLogicTala::chooseEatSource(int chair, int& eatCard) const {
    eatCard = -1;
    const int source = getPrevPlayingChair(chair);
    if (source < 0 || source == chair) return -1;
    const _CardGroup& from = pile(source);
    const int count = CardUtils::countOf(from);
    if (count == 0) return -1;
    const int card = from.cards[count - 1];
    if (!CardUtils::isValidCard(card) || !TalaRule::checkEatCard(card, hand(chair), from)) return -1;
    // Eat only when it lowers the points of the cards left outside melds.
    _CardGroup with = hand(chair);
    CardUtils::addCard(with, card, 1);
    if (leftoverPoints(with) >= leftoverPoints(hand(chair))) return -1;
    eatCard = card;
    return source;
}

// ---- Throw --------------------------------------------------------------------------------

int CGameLogicTala::getThrowLevel(int chair) const {
    if (getEatenFrom(chair) >= 1) return 2;
    return param.id > 0 ? 1 : 0;
}

int CGameLogicTala::getCanThrowCardId(int chair, int level) {
    _CardGroup rest = leftovers(hand(chair));
    if (CardUtils::countOf(rest) == 0) {
        handleNotifyU(chair, true);
        return -1;
    }
    // Neighbours that play: the one who throws to this bot, and the one it throws to.
    int prev = chair;
    for (int i = 1; i <= kChairs; ++i) {
        const int c = (chair - i + kChairs) % kChairs;
        if (isPlaying(c)) {
            prev = c;
            break;
        }
    }
    const int found = getNextPlayingChair(chair);
    const int next = found < 0 ? chair : found;
    // The next player is done: nothing it could eat matters, shed the most points.
    if (next != chair && countThrown(next) >= kLastThrow) return highestCard(rest);

    // How carefully to throw: 0 not at all, 1 keep what the previous player may feed, 2 also
    // avoid feeding the next player.
    int mode = level;
    if (next != chair) {
        bool decided = false;
        if (level == 2) {
            mode = 2;
            decided = true;
        } else if (countThrown(chair) == kLastThrow - 1 && generator() % 100 < 71) {
            mode = 2;
            decided = true;
        }
        if (!decided) {
            if (CardUtils::countOf(hand(next)) < kFewCardsLeft) {
                mode = 2;
            } else {
                const int melds = TalaRule::getUserAllPhom(hand(next), false).meldCount;
                if (melds == 2) mode = generator() % 100 < 81 ? 2 : level;
                if (melds == 1) mode = generator() % 100 < 51 ? 2 : level;
            }
        }
    }

    const int fallback = lastBySortCase(rest);
    if (mode == 0 || prev == chair) return fallback;

    // Keep the cards that a discard the previous player does not need would complete.
    if (countThrown(prev) < kLastThrow) {
        const _CardGroup feed = leftovers(hand(prev));
        if (CardUtils::countOf(feed) > 0 && CardUtils::countOf(rest) >= 2) {
            for (int i = 0; i < CardUtils::countOf(feed);) {
                _AllPhom partition;
                if (completesMeld(rest, feed.cards[i], &partition)) {
                    _CardGroup with = rest;
                    CardUtils::addCard(with, feed.cards[i], 1);
                    rest = TalaRule::findCardsNotInPhom(with, partition);
                    if (CardUtils::countOf(rest) + 1 >= 2) continue;  // the same card may complete another
                }
                ++i;
            }
        }
    }
    if (CardUtils::countOf(rest) == 0) return fallback;
    const bool late = countThrown(chair) >= 2;
    const int choice = late ? highestCard(rest) : lastBySortCase(rest);
    if (next == chair || mode == 1 || next == luckyChair || isBotChair(next)) return choice;

    // Do not feed a human next player.
    if (countThrown(next) < kLastThrow) {
        const _CardGroup wanted = leftovers(hand(next));
        if (CardUtils::countOf(wanted) >= 2) {
            for (int i = 0; i < CardUtils::countOf(rest);) {
                if (completesMeld(wanted, rest.cards[i], nullptr)) {
                    removeAt(rest, i);
                } else {
                    ++i;
                }
            }
        }
    }
    if (CardUtils::countOf(rest) == 0) return choice;
    return late ? highestCard(rest) : lastBySortCase(rest);
}

// ---- Sendable cards -----------------------------------------------------------------------

std::vector<STalaSpendAble> CGameLogicTala::getSpendAbles(const _CardGroup& cards) const {
    std::vector<STalaSpendAble> list;
    _CardGroup working = cards;
    // Direct targets: every laid meld of a playing chair, this one's own included.
    for (int i = 0; i < CardUtils::countOf(cards); ++i) {
        STalaSpendAble entry = {};
        entry.card = cards.cards[i];
        for (int c = 0; c < kChairs; ++c) {
            if (tableState.playing[c] != 1) continue;
            const _AllPhom& laid = tableState.laidMelds[c];
            for (int m = 0; m < TalaRule::countOfMelds(laid); ++m) {
                if (entry.count >= STalaSpendAble::kMaxTargets) break;
                if (!TalaRule::checkSpendCard(entry.card, laid.melds[m])) continue;
                entry.chair[entry.count] = c;
                entry.meld[entry.count] = m;
                entry.type[entry.count] = laid.melds[m].groupType;
                ++entry.count;
            }
        }
        if (entry.count == 0) continue;
        list.push_back(entry);
        TalaRule::removeCardFromGroup(entry.card, working);
        CardUtils::syncCounts(working);
    }
    // A card that extends a run lets the next card of its suit follow it there.
    for (size_t k = 0; k < list.size(); ++k) {
        for (int t = 0; t < list[k].count; ++t) {
            if (list[k].type[t] != TalaRule::kRun) continue;
            int follower = -1;
            for (int w = 0; w < CardUtils::countOf(working); ++w) {
                if (std::abs(working.cards[w] - list[k].card) == 4) {
                    follower = working.cards[w];
                    break;
                }
            }
            if (follower < 0) continue;
            STalaSpendAble chained = {};
            chained.card = follower;
            chained.chair[0] = list[k].chair[t];
            chained.meld[0] = list[k].meld[t];
            chained.type[0] = TalaRule::kRun;
            chained.count = 1;
            TalaRule::removeCardFromGroup(follower, working);
            CardUtils::syncCounts(working);
            list[k].chair[0] = list[k].chair[t];
            list[k].meld[0] = list[k].meld[t];
            list[k].type[0] = list[k].type[t];
            list[k].count = 1;
            list.push_back(chained);
            break;
        }
    }
    // A card with several targets goes onto a set when it can.
    for (STalaSpendAble& entry : list) {
        if (entry.count <= 1) continue;
        for (int t = 0; t < entry.count; ++t) {
            if (entry.type[t] != TalaRule::kSet) continue;
            entry.chair[0] = entry.chair[t];
            entry.meld[0] = entry.meld[t];
            entry.type[0] = entry.type[t];
            entry.count = 1;
            break;
        }
    }
    return list;
}

}  // namespace SERVER
