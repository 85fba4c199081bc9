// Tiến lên bots: the measures a bot takes of its hand against the other
// players' partitions, the answer to the combination on the table, the risk
// check before spending a single 2, and the out-of-turn four consecutive pairs.
#include <algorithm>

#include "CommandIds.h"
#include "GameLogicTLMN.h"

namespace SERVER {

namespace {

using Data = TLMNRule::SAutoTLMNData;

// The size becomes an int because the callers count down from it: with no combinations their loops
// start at -1 and stop at once, where an unsigned size minus 1 would wrap to a huge index.
int groupCount(const Data& d) {
    return static_cast<int>(d.groups.size());
}

// Reads the counters of the partition, so four of a kind or consecutive pairs count only if the
// partition kept them together as one combination.
bool hasBombOf678(const Data& d) {
    return d.threePairsCount + d.fourKindCount + d.fourPairsCount > 0;
}

int kindOfCard(int id) {
    return TLMNRule::getCardKind(id);
}

}  // namespace

// ---- Shared pieces of the bots ---------------------------------------------------------------

_CardGroup GameLogicTLMN::passGroup() {
    // A pass is an empty group with a negative type, which callers test with groupType. The flag
    // is set along with the value because protobuf structs with has_ fields leave a value out of
    // the encoded message while its flag is false.
    _CardGroup g = CardUtils::emptyGroup();
    g.has_groupType = true;
    g.groupType = TLMNRule::TYPE_NONE;
    return g;
}

_CardGroup GameLogicTLMN::singleOf(int card) {
    // A 2 gets a type of its own, since the risk check in getFinalGreaterAutoGroup and the joining
    // of 2s before a lead both branch on TYPE_SINGLE_TWO.
    _CardGroup g = CardUtils::makeGroup({card});
    g.has_groupType = true;
    g.groupType = kindOfCard(card) == TLMNRule::kTwoKind ? TLMNRule::TYPE_SINGLE_TWO : TLMNRule::TYPE_SINGLE;
    return g;
}

// The number of moves that would empty the hand as it is partitioned now: three combinations and
// two loose cards make 5 units, however many cards the combinations hold.
int GameLogicTLMN::unitCount(int chair) const {
    return groupCount(autoData[chair]) + autoData[chair].looseCount;
}

// Returns the playing opponent with the fewest units, the lowest chair on a tie. With no such
// opponent it returns -1 and reports 15 units, more than a hand of thirteen cards can have, so
// callers comparing the units treat everyone as far from going out. The units pointer may be null.
int GameLogicTLMN::closestOpponent(int chair, int* units) const {
    int best = -1;
    int fewest = 15;
    for (int c = 0; c < numSeats; ++c) {
        if (c == chair || !plays(c)) continue;
        const int n = unitCount(c);
        if (n >= 1 && n < fewest) {
            fewest = n;
            best = c;
        }
    }
    if (units) *units = fewest;
    return best;
}

int GameLogicTLMN::singleTwoCount(int chair) const {
    int n = 0;
    for (const _CardGroup& g : autoData[chair].groups) n += g.groupType == TLMNRule::TYPE_SINGLE_TWO ? 1 : 0;
    return n;
}

_CardGroup GameLogicTLMN::lowestSingleTwo(int chair) const {
    const std::vector<_CardGroup>& groups = autoData[chair].groups;
    // Combinations are kept highest first, so the search from the back meets the lowest 2 first.
    // Without a single 2 the answer is a pass group.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        if (it->groupType == TLMNRule::TYPE_SINGLE_TWO) return *it;
    return passGroup();
}

int GameLogicTLMN::countAutoDataCards(int chair) {
    if (!validChair(chair)) return 0;
    int n = autoData[chair].looseCount;
    for (const _CardGroup& g : autoData[chair].groups) n += CardUtils::countOf(g);
    return n;
}

// ---- Measures --------------------------------------------------------------------------------

void GameLogicTLMN::getAutoDataScore(int chair, int* wins, int* losses) {
    // Both arrays must hold kMaxHandCards entries. Loose card k scores in entry k and combination
    // j in entry looseCount + j, summed over every playing opponent; an invalid chair leaves only
    // zeros.
    std::fill(wins, wins + TLMNRule::kMaxHandCards, 0);
    std::fill(losses, losses + TLMNRule::kMaxHandCards, 0);
    if (!validChair(chair)) return;
    const Data& mine = autoData[chair];
    const int loose = mine.looseCount;
    for (int other = 0; other < numSeats; ++other) {
        if (other == chair || !plays(other)) continue;
        const Data& theirs = autoData[other];
        for (int k = 0; k < loose && k < TLMNRule::kMaxHandCards; ++k) {
            const int c = mine.loose[k];
            // For example, loose card 20 against loose cards 25 and 10 and a pair ending in 30
            // gets one win, for the 10, and two losses, for the 25 and the pair.
            for (int x = 0; x < theirs.looseCount; ++x) (theirs.loose[x] > c ? losses[k] : wins[k]) += 1;
            for (const _CardGroup& h : theirs.groups) {
                // An opponent may break one of these combinations to beat a single, so its top
                // card counts as a loss. Lower combinations add nothing, neither a win nor a loss.
                const bool beatsWithTop =
                    (h.groupType == TLMNRule::TYPE_PAIR || h.groupType == TLMNRule::TYPE_STRAIGHT ||
                     h.groupType == TLMNRule::TYPE_TRIPLE) &&
                    lastCard(h) > c;
                if (beatsWithTop || h.groupType == TLMNRule::TYPE_SINGLE_TWO) ++losses[k];
            }
        }
        for (int j = 0; j < groupCount(mine); ++j) {
            const int unit = loose + j;
            if (unit >= TLMNRule::kMaxHandCards) break;
            const _CardGroup& g = mine.groups[j];
            for (const _CardGroup& h : theirs.groups) {
                // The score is 1 when the bot's combination beats the other and -1 when it is
                // beaten; other results change nothing. A win is worth 2, but a triple over fewer
                // than three cards is worth 1.
                const int r = TLMNRule::getGreaterGroupScore(g, h);
                if (r == 1)
                    wins[unit] += g.groupType == TLMNRule::TYPE_TRIPLE && CardUtils::countOf(h) < 3 ? 1 : 2;
                if (r == -1) ++losses[unit];
            }
            // A 2 also wins once over each loose card the opponent holds.
            if (g.groupType == TLMNRule::TYPE_SINGLE_TWO) wins[unit] += theirs.looseCount;
        }
    }
}

// Answers 1 when nothing in the chair's partition beats the group, 0 otherwise. Loose cards are
// compared only with a plain single. An invalid chair has nothing to answer with, hence 1.
int GameLogicTLMN::canThrowCardGroup(_CardGroup group, int chair) {
    if (!validChair(chair)) return 1;
    const Data& d = autoData[chair];
    for (const _CardGroup& h : d.groups)
        if (TLMNRule::getGreaterGroupScore(group, h) < 0) return 0;
    if (group.groupType == TLMNRule::TYPE_SINGLE && CardUtils::countOf(group) > 0)
        for (int i = 0; i < d.looseCount; ++i)
            if (d.loose[i] > group.cards[0]) return 0;
    return 1;
}

// ---- Following -------------------------------------------------------------------------------

// What a following bot knows of its own chair and of the combination on the table.
struct GameLogicTLMN::SFollowView {
    int chair = -1;
    // Points into autoData, so a view must not be used after that chair's partition has been
    // replaced.
    const Data* d = nullptr;
    int T = -1;          // the table's type
    int tableCount = 0;  // its cards
    int tableFirst = -1;
    int tableLast = -1;
    _CardGroup table;
    int G = 0;    // combinations, by first card highest first
    int L = 0;    // loose cards, highest first
    int q = 0;    // single 2s
    int co = -1;  // the closest opponent
    int m = 15;   // its units

    const _CardGroup& g(int j) const { return d->groups[j]; }
};

// Returns a pass when the table is empty or its type is out of range, which also keeps the lookup
// in groupRules within bounds. Otherwise the first rule that finds an answer decides.
_CardGroup GameLogicTLMN::getGreaterAutoGroup(int chair, _CardGroup table) {
    const int T = table.groupType;
    const int tableCount = CardUtils::countOf(table);
    if (!validChair(chair) || T < 0 || T >= TLMNRule::kNumTypes || tableCount == 0) return passGroup();
    SFollowView v;
    v.chair = chair;
    v.d = &autoData[chair];
    v.T = T;
    v.tableCount = tableCount;
    v.tableFirst = table.cards[0];
    v.tableLast = lastCard(table);
    v.table = table;
    v.G = groupCount(*v.d);
    v.L = v.d->looseCount;
    v.co = closestOpponent(chair, &v.m);
    v.q = singleTwoCount(chair);

    _CardGroup answer = passGroup();
    for (int t = 0; t < TLMNRule::kNumTypes; ++t) {
        bool listed = false;
        // Row t of groupRules lists the table types that type t may answer. Types are tried in
        // rising order, so an answer of a lower type is preferred to one of a higher type.
        for (int i = 0; i < TLMNRule::kRuleWidth; ++i) listed = listed || TLMNRule::groupRules[t][i] == T;
        if (!listed) continue;

        if (t == TLMNRule::TYPE_SINGLE && T == TLMNRule::TYPE_SINGLE) {
            if (followSingle(v, &answer)) return answer;
            continue;
        }
        // A bot with a bomb does not spend a 2 on a 2.
        if (t == TLMNRule::TYPE_SINGLE_TWO && T == TLMNRule::TYPE_SINGLE_TWO && hasBombOf678(*v.d)) continue;

        if (followWithType(v, t, &answer)) return answer;
        if (T == TLMNRule::TYPE_PAIR && followPairFromParts(v, &answer)) return answer;
        if (followWithTwos(v, &answer)) return answer;
    }
    return passGroup();
}

bool GameLogicTLMN::followSingle(const SFollowView& v, _CardGroup* answer) {
    // The order goes from cheap to costly: the lowest sufficient loose card, a 2, then a card
    // broken out of a combination, which becomes more acceptable the fewer units the closest
    // opponent has left.
    const Data& d = *v.d;
    const int c = v.tableFirst;
    if (v.co >= 0 && followSingleAgainstClosest(v, answer)) return true;
    // Loose cards run highest first, so the search starts at the back: against card 20, loose
    // cards 40, 30 and 12 give 30.
    for (int k = v.L - 1; k >= 0; --k)
        if (d.loose[k] > c) return (*answer = singleOf(d.loose[k]), true);
    if (v.q > 0) return (*answer = lowestSingleTwo(v.chair), true);
    for (const _CardGroup& g : d.groups) {
        if (g.groupType != TLMNRule::TYPE_PAIR && g.groupType != TLMNRule::TYPE_TRIPLE) continue;
        // A high pair or triple is broken only if all its cards beat the table, so what stays
        // behind is above the table card too.
        const int lowest = *std::min_element(g.cards, g.cards + CardUtils::countOf(g));
        if (kindOfCard(g.cards[0]) >= 10 && lowest > c) return (*answer = singleOf(g.cards[0]), true);
    }
    // At 3 or 4 units lower pairs and triples may be broken as well, and a straight gives up its
    // top card if it has four cards or starts at kind 9 or higher.
    if (v.m == 3 || v.m == 4) {
        for (const _CardGroup& g : d.groups) {
            const int last = lastCard(g);
            if ((g.groupType == TLMNRule::TYPE_PAIR || g.groupType == TLMNRule::TYPE_TRIPLE) && last > c)
                return (*answer = singleOf(last), true);
            if (g.groupType == TLMNRule::TYPE_STRAIGHT && last > c &&
                (kindOfCard(g.cards[0]) >= 9 || CardUtils::countOf(g) >= 4)) {
                return (*answer = singleOf(last), true);
            }
        }
    } else if (v.m <= 2) {
        // At 2 units or fewer the partition no longer matters: the first card in hand order that
        // beats the table is thrown.
        const _CardGroup& hand = gameData.hands[v.chair];
        for (int i = 0; i < CardUtils::countOf(hand); ++i)
            if (hand.cards[i] > c) return (*answer = singleOf(hand.cards[i]), true);
    }
    return false;
}

bool GameLogicTLMN::followSingleAgainstClosest(const SFollowView& v, _CardGroup* answer) {
    // The caller must have checked that v.co is a chair. True means the matter is decided,
    // possibly as a pass; false sends followSingle on to its ordinary order.
    const Data& d = *v.d;
    const int h = handCount(v.co);
    if (h == 1) {
        // The opponent goes out on anything lower: only the highest card can stop him.
        _CardGroup sorted = gameData.hands[v.chair];
        // Sorting a copy highest first leaves the real hand in its order.
        TLMNRule::sortGroup(&sorted, 1);
        const bool stops = CardUtils::countOf(sorted) > 0 && sorted.cards[0] > v.tableFirst;
        *answer = stops ? singleOf(sorted.cards[0]) : passGroup();
        return true;
    }
    if (h == 2 && v.q > 0) {
        for (int j = v.G - 1; j >= 0; --j)
            if (v.g(j).groupType == TLMNRule::TYPE_SINGLE_TWO && canThrowCardGroup(v.g(j), v.co) == 0)
                return (*answer = v.g(j), true);
    }
    // If the closest opponent cannot beat one of the bot's 2s, nothing is forced here: the
    // ordinary order still tries a loose card first and keeps the 2 for later.
    bool toLoose = false;
    for (int j = v.G - 1; j >= 0 && !toLoose; --j)
        toLoose = v.g(j).groupType == TLMNRule::TYPE_SINGLE_TWO && canThrowCardGroup(v.g(j), v.co) == 1;
    if (toLoose || v.q <= 0) return false;
    const Data& theirs = autoData[v.co];
    // From here on that opponent can beat each of the bot's 2s. One is spent anyway if he has at
    // most 3 units, or if the bot has one or two loose cards left and the highest tops all of his.
    if (v.m <= 3) return (*answer = lowestSingleTwo(v.chair), true);
    if (v.L >= 1 && v.L <= 2 && theirs.looseCount >= 2 && d.loose[0] > theirs.loose[0])
        return (*answer = lowestSingleTwo(v.chair), true);
    return false;
}

bool GameLogicTLMN::followWithType(const SFollowView& v, int t, _CardGroup* answer) {
    const Data& d = *v.d;
    // The closest opponent's only unit has as many cards as the table and might go out on it. The
    // search therefore runs from the front and throws the highest match instead of the lowest.
    if (v.m == 1 && v.co >= 0 && handCount(v.co) == v.tableCount && t == v.T) {
        for (const _CardGroup& g : d.groups)
            if (g.groupType == v.T && CardUtils::countOf(g) == v.tableCount && lastCard(g) > v.tableLast)
                return (*answer = g, true);
    }
    // One pass from the lowest combination up handles exact and longer matches together, so a low
    // long combination may be cut before a higher exact match is reached.
    for (int j = v.G - 1; j >= 0; --j) {
        const _CardGroup& g = v.g(j);
        if (g.groupType != t) continue;
        // A different type taken from groupRules needs no comparison of cards, but only a higher
        // type is accepted this way.
        if (t != v.T) {
            if (t > v.T) return (*answer = g, true);
            continue;
        }
        const int n = CardUtils::countOf(g);
        if (n == v.tableCount && lastCard(g) > v.tableLast) return (*answer = g, true);
        // Cutting is held back only when the combination is exactly two cards longer, the table
        // has at most four cards and the closest opponent has 4 units or more. A five-card
        // straight over a three-card one stays whole at 4 units and is cut at 3.
        const int diff = n - v.tableCount;
        if (diff > 0 && lastCard(g) > v.tableLast &&
            (v.tableCount > 4 || v.m < 4 || diff == 1 || diff >= 3)) {
            // Cut a matching combination out of the longer one.
            _CardGroup cut = TLMNRule::getGreaterGroup(g, v.table, g.cards[0]);
            // A negative type means that no matching cut was found; the second attempt starts from
            // the top card instead of the first.
            if (cut.groupType >= 0) return (*answer = cut, true);
            cut = TLMNRule::getGreaterGroup(g, v.table, lastCard(g));
            if (cut.groupType >= 0) return (*answer = cut, true);
        }
    }
    return false;
}

bool GameLogicTLMN::followPairFromParts(const SFollowView& v, _CardGroup* answer) {
    // Used when no whole pair answered. The first source is a triple of kind 8 or more, which
    // leaves its third card behind; the second joins a loose card with one of the last two cards
    // of a straight.
    const Data& d = *v.d;
    for (const _CardGroup& g : d.groups) {
        if (g.groupType == TLMNRule::TYPE_TRIPLE && kindOfCard(g.cards[0]) >= 8 &&
            g.cards[0] > v.tableFirst) {
            _CardGroup pair = CardUtils::makeGroup({g.cards[0], g.cards[1]});
            pair.has_groupType = true;
            pair.groupType = TLMNRule::TYPE_PAIR;
            return (*answer = pair, true);
        }
    }
    // Loose cards run highest first, so if the first does not exceed the table's first card, none
    // does.
    if (v.L <= 0 || d.loose[0] <= v.tableFirst) return false;
    for (const _CardGroup& g : d.groups) {
        if (g.groupType != TLMNRule::TYPE_STRAIGHT) continue;
        const int n = CardUtils::countOf(g);
        for (int k = 0; k < v.L && d.loose[k] >= v.tableFirst; ++k) {
            _CardGroup pair = TLMNRule::getPair(g.cards[n - 1], d.loose[k]);
            if (pair.groupType == TLMNRule::TYPE_PAIR) return (*answer = pair, true);
            pair = TLMNRule::getPair(g.cards[n - 2], d.loose[k]);
            if (pair.groupType == TLMNRule::TYPE_PAIR) return (*answer = pair, true);
        }
    }
    return false;
}

bool GameLogicTLMN::followWithTwos(const SFollowView& v, _CardGroup* answer) {
    // Spending several 2s at once needs a reason: a close opponent with fewer than two loose
    // cards, or a bot that itself has at most one loose card to get rid of.
    if (!((v.co >= 0 && v.m < 4 && autoData[v.co].looseCount < 2) || v.L <= 1)) return false;
    // Build a triple or a pair of 2s out of the lowest single 2s.
    const int need = v.T == TLMNRule::TYPE_TRIPLE ? 3 : v.T == TLMNRule::TYPE_PAIR ? 2 : 0;
    if (need <= 0 || v.q < need) return false;
    _CardGroup twos = CardUtils::emptyGroup();
    for (int j = v.G - 1; j >= 0 && CardUtils::countOf(twos) < need; --j)
        if (v.g(j).groupType == TLMNRule::TYPE_SINGLE_TWO) CardUtils::addCard(twos, v.g(j).cards[0]);
    TLMNRule::sortGroup(&twos, -1);
    twos.has_groupType = true;
    twos.groupType = need == 3 ? TLMNRule::TYPE_TRIPLE : TLMNRule::TYPE_PAIR_TWO;
    *answer = twos;
    return true;
}

_CardGroup GameLogicTLMN::getFinalGreaterAutoGroup(int chair, _CardGroup table) {
    // Only an answer that is a single 2 is put to the risk check; every other answer, a pass
    // included, is returned unchanged.
    const _CardGroup r = getGreaterAutoGroup(chair, table);
    if (r.groupType != TLMNRule::TYPE_SINGLE_TWO) return r;
    const Data& d = autoData[chair];
    _CardGroup own = passGroup();
    for (const _CardGroup& g : d.groups)
        if (isBomb(g)) own = g;
    _CardGroup theirs = passGroup();
    for (int c = 0; c < numSeats; ++c) {
        if (c == chair || !plays(c)) continue;
        for (const _CardGroup& g : autoData[c].groups) {
            if (!isBomb(g)) continue;
            if (g.groupType > theirs.groupType || lastCard(g) > lastCard(theirs)) theirs = g;
            break;
        }
    }
    // With no bomb in any opponent's partition nothing can chop the 2, so it goes out.
    if (theirs.groupType < 0) return r;
    if (theirs.groupType < own.groupType ||
        (theirs.groupType == own.groupType && lastCard(theirs) > lastCard(own)))
        return r;
    // With one or two cards left, holding the 2 back gains little, so it is thrown whatever the
    // risk.
    if (handCount(chair) <= 2) return r;
    // An opponent's bomb may chop the 2: spend it only some of the time.
    const int x = static_cast<int>(next() % 100);
    // x runs from 0 to 99, so the 2 goes out on another 2 for 31 values and on a plain single for
    // 61. With x = 45 it is thrown on a single but held back on a 2.
    if (table.groupType == TLMNRule::TYPE_SINGLE_TWO && x < 31) return r;
    if (table.groupType == TLMNRule::TYPE_SINGLE && x < 61) return r;
    return passGroup();
}

// ---- Out of turn -----------------------------------------------------------------------------

void GameLogicTLMN::tryThrow4Pair() {
    for (int c = 0; c < numSeats; ++c) {
        // Covers bots that may no longer act in this round and still hold four consecutive pairs.
        // The answer of the throw is ignored, since a refusal changes nothing, and the loop goes
        // on to the next chair.
        if (!isBot[c] || gameData.canTurn[c] || autoData[c].fourPairsCount < 1) continue;
        const std::vector<_CardGroup>& groups = autoData[c].groups;
        const auto found = std::find_if(groups.begin(), groups.end(), [](const _CardGroup& g) {
            return g.groupType == TLMNRule::TYPE_FOUR_PAIRS;
        });
        // The throw replaces the partition, so it gets its own copy of the cards.
        if (found != groups.end()) handleUserThrowCardEx(c, makeThrow(c, *found, TLMNRule::TYPE_FOUR_PAIRS));
    }
}

}  // namespace SERVER
