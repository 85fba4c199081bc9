// Tiến lên bots: the whole move of a bot whose turn has come, and the choice
// of the combination it leads on an empty table. The rooms paid by the cards
// left use three more rules than the rooms paid by finishing rank.
#include <algorithm>

#include "GameLogicTLMN.h"

namespace SERVER {

namespace {

using Data = TLMNRule::SAutoTLMNData;

int kindOfCard(int id) {
    return TLMNRule::getCardKind(id);
}
int countOf(const _CardGroup& g) {
    return CardUtils::countOf(g);
}
bool isSingleTwo(const _CardGroup& g) {
    return g.groupType == TLMNRule::TYPE_SINGLE_TWO;
}

// "Nothing chosen yet": the lead goes on to its next rule.
bool chosen(const _CardGroup& g) {
    return g.groupType >= 0;
}

}  // namespace

// What a leading bot knows of its own chair.
struct GameLogicTLMN::SLeadView {
    int chair = -1;
    // Points into autoData, so the view holds only while this chair's partition stays in place.
    const Data* d = nullptr;
    int L = 0;  // loose cards, highest first
    int G = 0;  // combinations, by first card highest first
    int U = 0;  // units
    int q = 0;  // single 2s
    // Filled by getAutoDataScore: the loose cards come first, then the combinations from entry L
    // on. They stay zero for leads decided before the scores are taken.
    int wins[TLMNRule::kMaxHandCards] = {};
    int losses[TLMNRule::kMaxHandCards] = {};
    int co = -1;  // the closest opponent
    int m = 15;   // its units
    // Stays 0 without an opponent, so a test for "one card or fewer" must also check that co is a
    // chair.
    int h = 0;    // its cards
    // The kind from which a combination counts as too high to be led early.
    int kStar = 7;
    bool bomb678 = false;

    const _CardGroup& g(int j) const { return d->groups[j]; }
    int loose(int k) const { return d->loose[k]; }
    int lowestLoose() const { return d->loose[L - 1]; }
    // Units beyond the arrays score 0 instead of reading past the end.
    int at(const int* scores, int unit) const { return unit < TLMNRule::kMaxHandCards ? scores[unit] : 0; }
    int looseWins(int k) const { return at(wins, k); }
    int looseLosses(int k) const { return at(losses, k); }
    int groupWins(int j) const { return at(wins, L + j); }
    int groupLosses(int j) const { return at(losses, L + j); }
};

// ---- The move ------------------------------------------------------------------------------

int GameLogicTLMN::autoThrowCard(int chair, int firstCard) {
    // Answers 0 without throwing when there is nothing to play.
    if (!validChair(chair) || handCount(chair) == 0) return 0;
    _CardGroup answer;
    // The opening move uses the partition already in autoData; every other move partitions the
    // current hand anew first.
    if (firstCard >= 0) {
        answer = getFinalStartTurnAutoGroup(chair, firstCard);
    } else {
        int fewest = 15;
        closestOpponent(chair, &fewest);
        // The hand is a reference and is read again for the second partition below, so nothing may
        // be thrown before the answer is settled.
        const _CardGroup& hand = gameData.hands[chair];
        autoData[chair] = TLMNRule::getAutoGroups(hand, true, -1);
        const _CardGroup table = gameData.lastGroup;
        if (table.groupType < 0) {
            answer = getFinalStartTurnAutoGroup(chair, -1);
        } else {
            answer = getFinalGreaterAutoGroup(chair, table);
            if (!chosen(answer) && fewest < 5) {
                // Someone is close to going out: look at the hand another way before passing.
                const int T = table.groupType;
                if (T == TLMNRule::TYPE_TRIPLE || T == TLMNRule::TYPE_PAIR) {
                    // Splitting the hand differently may free a pair or a triple. The new
                    // partition stays in autoData, because the follow rules read it from there.
                    autoData[chair] = TLMNRule::getAutoGroups(hand, false, 1);
                    answer = getFinalGreaterAutoGroup(chair, table);
                } else if (T == TLMNRule::TYPE_STRAIGHT) {
                    autoData[chair] = TLMNRule::getAutoGroups(hand, false, 0);
                    answer = getFinalGreaterAutoGroup(chair, table);
                }
            }
        }
    }
    // A refused throw leaves the game as it was, so the bot can still pass and does not stall the
    // turn. A pass chosen above also goes through the first call and gives 1 if accepted; 0 here
    // means that the choice was refused.
    if (handleUserThrowCardEx(chair, makeThrow(chair, answer, answer.groupType)) != 0) {
        handleUserThrowCardEx(chair, makeThrow(chair, passGroup(), -1));
        return 0;
    }
    return 1;
}

_CardGroup GameLogicTLMN::getFinalStartTurnAutoGroup(int chair, int firstCard) {
    // The lead rules only decide that a 2 should go. All single 2s are then gathered here,
    // whichever of them was picked: two become a pair of 2s, three a triple.
    _CardGroup r = getStartTurnAutoGroup(chair, firstCard);
    if (!isSingleTwo(r)) return r;
    // Single 2s go out together.
    _CardGroup twos = CardUtils::emptyGroup();
    for (const _CardGroup& g : autoData[chair].groups)
        if (isSingleTwo(g)) CardUtils::addCard(twos, g.cards[0]);
    const int n = countOf(twos);
    twos.has_groupType = true;
    twos.groupType = n == 2   ? TLMNRule::TYPE_PAIR_TWO
                     : n == 3 ? TLMNRule::TYPE_TRIPLE
                              : TLMNRule::TYPE_SINGLE_TWO;
    return twos;
}

_CardGroup GameLogicTLMN::getStartTurnAutoGroup(int chair, int firstCard) {
    return isTLTT ? getStartTurnAutoGroupTLTT(chair, firstCard) : getStartTurnAutoGroupTLDL(chair, firstCard);
}

_CardGroup GameLogicTLMN::getStartTurnAutoGroupTLDL(int chair, int firstCard) {
    return startTurnAutoGroup(chair, firstCard, true);
}

_CardGroup GameLogicTLMN::getStartTurnAutoGroupTLTT(int chair, int firstCard) {
    return startTurnAutoGroup(chair, firstCard, false);
}

// ---- The lead ------------------------------------------------------------------------------

_CardGroup GameLogicTLMN::startTurnAutoGroup(int chair, int firstCard, bool countingRules) {
    // The rules run in order and the first that chooses wins: the required card, a last unit, two
    // units, the counting rules, then a choice by how close the nearest opponent is. A rule set
    // that chooses nothing ends in fallbackLead.
    if (!validChair(chair)) return passGroup();
    SLeadView v;
    v.chair = chair;
    v.d = &autoData[chair];
    const Data& d = *v.d;
    v.L = d.looseCount;
    v.G = static_cast<int>(d.groups.size());
    v.U = v.L + v.G;
    v.bomb678 = d.threePairsCount + d.fourKindCount + d.fourPairsCount > 0;

    // The opening lead holds the required card.
    if (firstCard >= 0) {
        // The required card goes alone if it is loose, else with the whole combination that holds
        // it. If the partition does not contain it, the ordinary rules decide.
        for (int k = 0; k < v.L; ++k)
            if (v.loose(k) == firstCard) return singleOf(firstCard);
        for (const _CardGroup& g : d.groups)
            if (CardUtils::getCardIndex(g, firstCard) >= 0) return g;
    }
    // A single remaining unit empties the hand, so no scores are needed.
    if (v.U == 1) return v.L == 1 ? singleOf(v.loose(0)) : v.g(0);
    if (v.U == 0) return fallbackLead(v);

    getAutoDataScore(chair, v.wins, v.losses);
    v.co = closestOpponent(chair, &v.m);
    v.h = v.co >= 0 ? handCount(v.co) : 0;
    v.q = singleTwoCount(chair);
    // The closer the nearest opponent is to going out, the higher the combinations the bot parts
    // with early: kinds below 10 at 2 units or fewer, but only below 7 at 5 units or more.
    v.kStar = v.m <= 2 ? 10 : v.m == 3 ? 9 : v.m == 4 ? 8 : 7;

    if (v.U == 2) {
        const _CardGroup r = leadTwoUnits(v);
        return chosen(r) ? r : fallbackLead(v);
    }
    // Apart from 2s at most one combination is left, so the 2s go first to keep the lead. With
    // three combinations, two of them 2s, the pair of 2s goes out and then the last combination.
    if (v.L == 0 && v.q > 0 && v.G - v.q <= 1) return lowestSingleTwo(chair);

    if (countingRules) {
        // Low combinations first.
        for (int j = v.G - 1; j >= 0; --j) {
            const _CardGroup& g = v.g(j);
            if (isBomb(g) || kindOfCard(g.cards[0]) >= v.kStar) continue;
            // Zero wins and losses mean that no opponent's combination is comparable, so keeping
            // this one gains nothing. Combinations of five cards or more go regardless, to shed
            // cards.
            if (!((v.groupWins(j) == 0 && v.groupLosses(j) == 0) || countOf(g) > 4)) continue;
            if (g.groupType == TLMNRule::TYPE_TRIPLE) {
                // A triple goes if at most one loose card is left, if it starts below the highest
                // loose card, or if its kind is 7 or lower.
                if (v.L <= 1 || g.cards[0] < v.loose(0) || kindOfCard(g.cards[0]) <= 7) return g;
                continue;
            }
            // A combination that beats another of the bot's own is held back, since it can win the
            // lead again after the lower one has been played.
            bool dominates = false;
            for (int i = 0; i < v.G && !dominates; ++i)
                dominates = i != j && TLMNRule::getGreaterGroupScore(g, v.g(i)) == 1;
            if (dominates) continue;
            if (g.groupType == TLMNRule::TYPE_STRAIGHT || v.L <= 1 || g.cards[0] < v.loose(0)) return g;
        }
        // A lone 2 kept back.
        if (v.q == 1 && v.L == 1 && v.co >= 0 && v.m >= 2 && !v.bomb678) {
            int two = -1;
            // q is 1 here, so the search finds the 2 and the index is valid.
            for (int j = 0; j < v.G; ++j)
                if (isSingleTwo(v.g(j))) two = j;
            // If an opponent can beat the 2, it cannot be relied on to win the lead back, and the
            // lowest combination goes first. Otherwise the loose card goes and the 2 stays behind
            // to regain the lead.
            if (v.groupLosses(two) > 0 && v.G >= 2) return v.g(v.G - 1);
            return singleOf(v.lowestLoose());
        }
        // Straights, triples and bombs.
        for (int j = v.G - 1; j >= 0; --j) {
            const _CardGroup& g = v.g(j);
            const int n = countOf(g);
            if (g.groupType == TLMNRule::TYPE_STRAIGHT && (v.m > 2 || v.groupLosses(j) == 0)) {
                // A long or low straight goes if a 2 is in hand or its top is of kind 9 or lower.
                // Five cards ending at kind 10 without a 2 are kept, while seven cards go in any
                // case.
                if ((n >= 5 || kindOfCard(g.cards[0]) <= 2) && (v.q > 0 || kindOfCard(lastCard(g)) <= 9))
                    return g;
                if (n >= 7) return g;
            } else if (g.groupType == TLMNRule::TYPE_TRIPLE && v.groupWins(j) <= 1 &&
                       kindOfCard(g.cards[0]) <= 6) {
                return g;
            } else if (isBomb(g) && (!twosOutstanding || (v.co >= 0 && v.h <= 1))) {
                return g;
            }
        }
    }
    // The bomb can take the lead back from a 2, so the lowest loose card is got rid of first.
    if (v.bomb678 && v.L >= 1) return singleOf(v.lowestLoose());

    _CardGroup r = passGroup();
    // Without an opponent m is 15 and the last branch is taken, so the first two branches can rely
    // on v.co being a chair.
    if (v.m == 1) {
        r = leadAgainstOneMove(v);
    } else if (v.m == 2 || v.m == 3) {
        r = leadAgainstFewMoves(v);
    } else {
        r = leadAgainstManyMoves(v);
    }
    return chosen(r) ? r : fallbackLead(v);
}

_CardGroup GameLogicTLMN::leadTwoUnits(const SLeadView& v) {
    // With two units left, the aim is to lead one that nobody beats, so that the other then goes
    // out.
    const bool opponentOnLastCard = v.co >= 0 && v.h <= 1;
    if (opponentOnLastCard) {
        // An opponent with one card cannot answer a combination of several, so combinations go
        // before loose cards.
        if (v.G > 0) return v.g(v.G - 1);
        for (int k = 0; k < v.L; ++k)
            if (v.looseLosses(k) == 0) return singleOf(v.loose(k));
    } else if (v.q == 0) {
        for (int k = v.L - 1; k >= 0; --k)
            if (v.looseLosses(k) == 0) return singleOf(v.loose(k));
    } else {
        if (v.co >= 0 && v.G > 0) {
            for (int j = v.G - 1; j >= 0; --j) {
                if (!isSingleTwo(v.g(j))) continue;
                // A 2 that nobody beats goes first. Failing that, an unbeaten lower combination
                // takes its place.
                if (v.groupLosses(j) == 0) return v.g(j);
                if (v.G == 2 && v.groupLosses(1) == 0) return v.g(1);
                if (v.groupWins(j) <= 1) return v.g(j);
            }
        }
        if (v.L >= 1) return singleOf(v.lowestLoose());
    }
    // Looks for an unbeaten combination, the longest one, with ties going to the lower. A 2, or a
    // bomb when no 2 is held, is taken at once; a 2 that can be beaten goes only if a bomb is
    // there to back it up.
    int remembered = -1;
    for (int j = v.G - 1; j >= 0; --j) {
        const _CardGroup& g = v.g(j);
        if (v.groupLosses(j) > 0) {
            if (isSingleTwo(g) && v.bomb678) return g;
            continue;
        }
        if (isSingleTwo(g) || (isBomb(g) && v.q == 0)) return g;
        if (remembered < 0 || countOf(g) > countOf(v.g(remembered))) remembered = j;
    }
    if (remembered >= 0) return v.g(remembered);
    // Two loose cards are left. Against an opponent on his last card the higher goes, to give him
    // less chance to beat it; otherwise the lower goes.
    if (v.L >= 2) return singleOf(opponentOnLastCard ? v.loose(0) : v.loose(1));
    int most = -1;
    for (int j = v.G - 1; j >= 0; --j)
        if (most < 0 || countOf(v.g(j)) > countOf(v.g(most))) most = j;
    return most >= 0 ? v.g(most) : passGroup();
}

// An opponent can go out with one move.
_CardGroup GameLogicTLMN::leadAgainstOneMove(const SLeadView& v) {
    const Data& d = *v.d;
    if (v.bomb678)
        for (const _CardGroup& g : d.groups)
            if (isBomb(g)) return g;
    // His only unit is then a combination, which he cannot lay whole on a plain single, so a low
    // card is a cheap lead. Past this line he has one card or the bot has no loose cards.
    if (v.h > 1 && v.L >= 1) return singleOf(v.lowestLoose());
    for (const _CardGroup& g : d.groups)
        if (!isSingleTwo(g) && canThrowCardGroup(g, v.co) == 1) return g;
    if (v.h >= 2) {
        for (int k = 0; k < v.L; ++k)
            if (v.looseLosses(k) == 0 && canThrowCardGroup(singleOf(v.loose(k)), v.co) == 1)
                return singleOf(v.loose(k));
    } else if (v.q > 0) {
        for (const _CardGroup& g : d.groups)
            if (isSingleTwo(g)) return g;
    }
    // Loose cards run highest first, so this gives the highest one that the closest opponent's
    // partition cannot beat.
    for (int k = 0; k < v.L; ++k)
        if (canThrowCardGroup(singleOf(v.loose(k)), v.co) == 1) return singleOf(v.loose(k));
    if (v.q > 0 && v.h >= 2) {
        for (const _CardGroup& two : d.groups) {
            if (!isSingleTwo(two) || canThrowCardGroup(two, v.co) != 1) continue;
            if (v.L >= 1) return singleOf(v.lowestLoose());
            // The 2 can win the lead back from this opponent, so one card is broken off a
            // combination: he cannot go out on a single with his own combination.
            for (const _CardGroup& g : d.groups)
                if (!isSingleTwo(g)) return singleOf(g.cards[0]);
        }
    } else {
        for (const _CardGroup& g : d.groups)
            if (isSingleTwo(g)) return g;
    }
    // Nothing is sure to hold, so as many cards as possible are shed. The strict comparison leaves
    // a tie with the higher combination, which stands first.
    int most = -1;
    for (int j = 0; j < v.G; ++j)
        if (most < 0 || countOf(v.g(j)) > countOf(v.g(most))) most = j;
    if (most >= 0) return v.g(most);
    return v.L > 0 ? singleOf(v.loose(0)) : passGroup();
}

// An opponent needs two or three moves.
_CardGroup GameLogicTLMN::leadAgainstFewMoves(const SLeadView& v) {
    const Data& d = *v.d;
    // With no 2s left to chop, there is no reason to keep the bomb.
    if (!twosOutstanding && v.bomb678)
        for (const _CardGroup& g : d.groups)
            if (isBomb(g)) return g;
    if (v.q > 0) {
        if (v.L >= 1) {
            // The closest opponent cannot beat this 2, so the lowest loose card goes first and the
            // 2 is kept to regain the lead.
            for (const _CardGroup& g : d.groups)
                if (isSingleTwo(g) && canThrowCardGroup(g, v.co) == 1) return singleOf(v.lowestLoose());
        } else if (v.G <= 2) {
            for (const _CardGroup& g : d.groups)
                if (isSingleTwo(g) && canThrowCardGroup(g, v.co) == 1) return g;
        }
    }
    _CardGroup best;
    if (followUpScore(v, 1, &best)) return best;
    if (v.L >= 1) {
        // Weighs how often the loose cards win against how often they lose: wins of 3 and 1
        // against losses of 0 and 2 give +2, so the lowest is led. A negative sum leaves the move
        // to the combinations.
        int balance = 0;
        for (int k = 0; k < v.L; ++k) balance += v.looseWins(k) - v.looseLosses(k);
        if (balance >= 0) return singleOf(v.lowestLoose());
    }
    if (v.m == 2)
        for (int j = v.G - 1; j >= 0; --j)
            if (v.groupWins(j) > 0 || (isSingleTwo(v.g(j)) && v.q == 1)) return v.g(j);
    int most = -1;
    for (int j = v.G - 1; j >= 0; --j) {
        const _CardGroup& g = v.g(j);
        // Bombs are kept, and with two or more loose cards so is a combination that starts above
        // the highest of them.
        if (isBomb(g) || (v.L >= 2 && g.cards[0] > v.loose(0))) continue;
        if (most < 0 || countOf(g) > countOf(v.g(most))) most = j;
    }
    if (most >= 0) return v.g(most);
    if (v.L == 0) return passGroup();
    // Against an opponent on his last card the highest loose card goes, as a low one could let him
    // out.
    return singleOf(v.h > 1 ? v.lowestLoose() : v.loose(0));
}

// Every opponent needs four moves or more.
_CardGroup GameLogicTLMN::leadAgainstManyMoves(const SLeadView& v) {
    _CardGroup best;
    if (followUpScore(v, 2, &best)) return best;
    bool looseDone = false;
    if (v.q > 0) {
        if (v.L >= 1 && kindOfCard(v.lowestLoose()) <= v.kStar) return singleOf(v.lowestLoose());
        looseDone = v.L == 0;
    }
    if (!looseDone && v.L >= 1) {
        // A loose card is safe to lead when the bot's higher loose cards win the lead back.
        int pick = -1;
        int bestSupport = 0;
        int support = 0;
        for (int k = 0; k < v.L; ++k) {
            // Support is the sum of wins of the loose cards above card k, so it never falls along
            // the way. Wins of 2, 0 and 1 give supports of 0, 2 and 2, and the last card is
            // picked. A lone loose card has no support and leaves the move to the combinations.
            if (support >= 1 && support >= bestSupport) {
                pick = k;
                bestSupport = support;
            }
            support += v.looseWins(k);
        }
        if (pick >= 0) return singleOf(v.loose(pick));
        if (v.L >= 2) return singleOf(v.lowestLoose());
    }
    if (followUpScore(v, 3, &best)) return best;
    int most = -1;
    for (int j = 0; j < v.G; ++j) {
        const _CardGroup& g = v.g(j);
        // Combinations that nobody beats are kept to win the lead later. Among the others the
        // longest goes, and on equal length the one with the lower first card.
        if (v.groupLosses(j) == 0 || isBomb(g)) continue;
        if (most < 0 || countOf(g) > countOf(v.g(most)) ||
            (countOf(g) == countOf(v.g(most)) && g.cards[0] < v.g(most).cards[0])) {
            most = j;
        }
    }
    return most >= 0 ? v.g(most) : passGroup();
}

bool GameLogicTLMN::followUpScore(const SLeadView& v, int kind, _CardGroup* best) {
    // Scores each combination by what the bot holds to win the lead back if it is beaten. Kind 1
    // skips those with any win, kind 2 only if two or more loose cards remain as well, and kind 3
    // skips none for its wins. On false, best is left untouched.
    int bestScore = 0;
    bool found = false;
    for (int j = v.G - 1; j >= 0; --j) {
        const _CardGroup& g = v.g(j);
        if (kind == 1 && v.groupWins(j) >= 1) continue;
        if (kind == 2 && v.groupWins(j) >= 1 && v.L >= 2) continue;
        if (isSingleTwo(g) && (v.L >= 2 || found)) continue;
        // Single 2s can be joined into a pair or a triple, so holding enough of them counts as one
        // way back.
        int s = (g.groupType == TLMNRule::TYPE_PAIR && v.q >= 2) ||
                        (g.groupType == TLMNRule::TYPE_TRIPLE && v.q >= 3)
                    ? 1
                    : 0;
        for (int i = 0; i < v.G; ++i) {
            if (i == j || TLMNRule::getGreaterGroupScore(g, v.g(i)) != -1) continue;
            // Another combination that beats this one takes the lead back.
            if (v.groupLosses(i) == 0) {
                // A strong unbeaten follower sets the score to 1 instead of adding its wins, which
                // leaves it less likely to be called on. With 2 wins under kind 1 it adds 3 at 2
                // units, but sets 1 at 3 units.
                if (v.groupWins(i) >= 2 && (kind == 2 || v.m >= 3)) {
                    s = 1;
                } else {
                    s += v.groupWins(i) + 1;
                }
            } else if (v.m > 2) {
                s += v.groupWins(i) + 1;
            } else {
                // At 2 units or fewer a follower that can itself be beaten is no way back, and it
                // also wipes out what earlier followers added.
                s = 0;
            }
        }
        if (kind == 3 && v.L <= 1) {
            if (v.q >= 2 && g.groupType == TLMNRule::TYPE_PAIR) s += 10;
            if (v.q == 3 && g.groupType == TLMNRule::TYPE_TRIPLE) s += 10;
        }
        // Equal scores go to the lower first card. That comparison reads best only once a score of
        // at least 1 has been stored, so it never reads an unset group.
        if (s >= 1 && (s > bestScore || (s == bestScore && g.cards[0] < best->cards[0]))) {
            *best = g;
            bestScore = s;
            found = true;
        }
    }
    return found;
}

_CardGroup GameLogicTLMN::fallbackLead(const SLeadView& v) {
    // With only loose cards left, the one beaten most often goes, and the lower on a tie: losses
    // of 0, 2 and 2 pick the third.
    if (v.G == 0 && v.L > 0) {
        int pick = 0;
        for (int k = 1; k < v.L; ++k)
            if (v.looseLosses(k) >= v.looseLosses(pick)) pick = k;
        return singleOf(v.loose(pick));
    }
    int most = -1;
    for (int j = 0; j < v.G; ++j) {
        const _CardGroup& g = v.g(j);
        // A bomb is held back as long as the bot also has a 2.
        if (v.q > 0 && isBomb(g)) continue;
        if (v.L >= 3 && g.cards[0] >= 8) continue;
        if (most < 0 || countOf(g) > countOf(v.g(most))) most = j;
    }
    if (most >= 0) return v.g(most);
    // Last resort, also used when the partition is empty: the lowest card of the hand, even out of
    // a combination. The check for an empty hand must come first, because min_element would then
    // return the end, which must not be read.
    const _CardGroup& hand = gameData.hands[v.chair];
    if (countOf(hand) == 0) return passGroup();
    return singleOf(*std::min_element(hand.cards, hand.cards + countOf(hand)));
}

}  // namespace SERVER
