// The pattern search behind every poker and Mậu binh hand: a greedy scan of a
// hand sorted highest first that takes the cards fitting a pattern, in the
// order they break ties, with restart points and backtracking for patterns
// made of a combination followed by free cards (pairs, full houses, ...).
#include <cstdio>
#include <cstring>

#include "CardUtils.h"
#include "PokerHandMask.h"
#include "PokerRule.h"

namespace {

bool isFreeStep(const CardUtils::sGroupStep& s) {
    return s.kindDelta > 12 && s.shapeDelta > 3;
}

}  // namespace

bool CardUtils::findGroupWithAttribute(sGroupAttribute& pattern, _CardGroup& hand, _CardGroup& out,
                                       bool stopEarly) {
    // Work on a copy: the caller may pass the same record as hand and out.
    const int n = countOf(hand);
    int cards[kMaxCards];
    for (int i = 0; i < n; ++i) cards[i] = hand.cards[i];

    out = emptyGroup();
    const int numSteps = pattern.numSteps;
    if (numSteps < 1 || numSteps > kMaxSteps) {
        std::fprintf(stderr, "pattern search: bad step count %d\n", numSteps);
        return false;
    }
    if (n < pattern.needCount) return false;

    const sGroupStep* steps = pattern.steps;
    bool restartAware = false;
    for (int s = 0; numSteps > 1 && s < numSteps; ++s) restartAware = restartAware || isFreeStep(steps[s]);

    bool used[52] = {};
    int taken = 0;
    int prev = -1;  // no previous card
    int step = 0;
    int left = steps[0].repeat;
    int restartStep = -1;
    int sinceRestart = 0;
    int scanStart = 0;
    int savedStart = 0;

    auto succeed = [&]() {
        out.cardCount = taken;
        syncCounts(out);
        out.has_groupType = true;
        out.groupType = pattern.resultType;
        return true;
    };

    for (int scan = 0; scan <= n; ++scan) {
        for (int i = scanStart; i < n; ++i) {
            const int c = cards[i];
            // Face-down or foreign ids never take part in a combination.
            if (c < 0 || c > 51 || used[c] || c < pattern.minId || c > pattern.maxId) continue;
            if (prev >= 0) {
                const sGroupStep& s = steps[step];
                if (s.kindDelta <= 12 && getCardKind(c) - getCardKind(prev) != s.kindDelta) continue;
                if (s.shapeDelta <= 3 && getCardShape(c) - getCardShape(prev) != s.shapeDelta) continue;
                if (left > 1) {
                    --left;
                } else {
                    step = (step + 1) % numSteps;
                    left = steps[step].repeat;
                }
            }
            out.cards[taken++] = c;
            used[c] = true;
            if (stopEarly && taken == pattern.stopCount) return succeed();
            prev = c;
            ++sinceRestart;
            if (restartAware && isFreeStep(steps[step])) {
                // Restart point: what is taken stays taken; free cards are
                // sought again from the top of the hand.
                std::memset(used, 0, sizeof used);
                for (int k = 0; k < taken; ++k) used[out.cards[k]] = true;
                i = -1;
                savedStart = 0;
                sinceRestart = 0;
                restartStep = step;
            }
        }
        if (taken >= pattern.needCount) return succeed();

        if (restartStep >= 0 && taken > sinceRestart) {
            // Backtrack: give up only what was taken since the last restart
            // point; those cards stay used until the next restart point.
            taken -= sinceRestart;
            prev = out.cards[taken - 1];
            step = restartStep;
            left = steps[step].repeat;
            sinceRestart = 0;
            scanStart = savedStart;
        } else {
            taken = 0;
            prev = -1;
            step = 0;
            left = steps[0].repeat;
            sinceRestart = 0;
            scanStart = savedStart + 1;
            savedStart = scanStart;
            if (restartAware) {
                std::memset(used, 0, sizeof used);
            } else if (n - scanStart < pattern.needCount) {
                break;  // the cards of failed attempts are never taken again
            }
        }
    }
    out = emptyGroup();
    return false;
}

_CardGroup CardUtils::findBestGroup(_CardGroup hand, sGroupAttribute* table, int first, int last,
                                    bool stopEarly) {
    _CardGroup result = emptyGroup();
    if (!table) return result;
    if (table == PokerRule::gDef && stopEarly && pokermask::patternsLoaded &&
        last < PokerRule::kNumPokerTypes) {
        // The poker patterns on a few distinct cards, sorted as every caller
        // sorts them: answered from counts, with the very same result.
        const int n = countOf(hand);
        uint64_t set = 0;
        bool descending = true;
        for (int i = 1; i < n && descending; ++i) descending = hand.cards[i] < hand.cards[i - 1];
        if (descending && n <= pokermask::kMaxCards && pokermask::addCards(hand.cards, n, set))
            return pokermask::bestOf(set, first, last);
    }
    for (int i = last; i >= first && i >= 0; --i) {
        if (findGroupWithAttribute(table[i], hand, result, stopEarly)) {
            result.has_groupType = true;
            result.groupType = i;
            return result;
        }
    }
    return result;
}
