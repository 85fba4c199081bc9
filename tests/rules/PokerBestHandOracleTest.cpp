// The pattern search held against a brute-force evaluator written here: every
// five-card subset of a deal is ranked by counting kinds and suits, and the
// best one must match the search's type and its five kinds in tie-break order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "CardText.h"
#include "PokerRule.h"

using cardtext::pokerText;

namespace {

struct Rank {
    int type = -1;
    std::vector<int> kinds;  // tie-break order
    bool operator<(const Rank& o) const { return type != o.type ? type < o.type : kinds < o.kinds; }
    bool operator==(const Rank& o) const { return type == o.type && kinds == o.kinds; }
};

// Standard five-card ranking; aceLow also allows A-2-3-4-5 (ranked as 5 high).
Rank rankFive(const int* ids, bool aceLow) {
    int count[13] = {};
    bool flush = true;
    for (int i = 0; i < 5; ++i) {
        ++count[ids[i] / 4];
        flush = flush && ids[i] % 4 == ids[0] % 4;
    }
    // Kinds ordered by how often they occur, then by kind, highest first.
    std::vector<int> byCount;
    for (int n = 4; n >= 1; --n)
        for (int k = 12; k >= 0; --k)
            for (int i = 0; i < count[k] && count[k] == n; ++i) byCount.push_back(k);

    bool distinct = std::all_of(count, count + 13, [](int c) { return c <= 1; });
    std::vector<int> run;
    if (distinct && byCount[0] - byCount[4] == 4) run = byCount;
    if (distinct && aceLow && byCount == std::vector<int>{12, 3, 2, 1, 0}) run = {3, 2, 1, 0, 12};

    Rank r;
    r.kinds = byCount;
    const int top = *std::max_element(count, count + 13);
    const int pairs = static_cast<int>(std::count(count, count + 13, 2));
    if (!run.empty() && flush) {
        r.type = run[0] == 12 ? 9 : 8;
        r.kinds = run;
    } else if (top == 4) {
        r.type = 7;
    } else if (top == 3 && pairs == 1) {
        r.type = 6;
    } else if (flush) {
        r.type = 5;
    } else if (!run.empty()) {
        r.type = 4;
        r.kinds = run;
    } else if (top == 3) {
        r.type = 3;
    } else {
        r.type = pairs == 2 ? 2 : pairs == 1 ? 1 : 0;
    }
    return r;
}

Rank bestOfSeven(const std::vector<int>& seven, bool aceLow) {
    Rank best;
    int five[5];
    for (int skipA = 0; skipA < 7; ++skipA) {
        for (int skipB = skipA + 1; skipB < 7; ++skipB) {
            int n = 0;
            for (int i = 0; i < 7; ++i)
                if (i != skipA && i != skipB) five[n++] = seven[i];
            Rank r = rankFive(five, aceLow);
            if (best < r) best = r;
        }
    }
    return best;
}

Rank rankOfResult(const _CardGroup& g) {
    Rank r;
    r.type = g.groupType;
    for (int i = 0; i < CardUtils::countOf(g); ++i) r.kinds.push_back(g.cards[i] / 4);
    return r;
}

bool isWheel(const Rank& r) {
    return (r.type == 4 || r.type == 8) && r.kinds.front() == 3 && r.kinds.back() == 12;
}

_CardGroup groupOf(const std::vector<int>& ids, int from, int to) {
    return CardUtils::makeGroup(std::vector<int>(ids.begin() + from, ids.begin() + to));
}

// Decks that reach every hand type often: the whole deck, few kinds (sets,
// full houses, quads and wheels), and two suits (flushes, straight flushes).
std::vector<int> deckOf(int minKind, int maxKind, std::vector<int> extraKinds, int suits) {
    std::vector<int> deck;
    for (int k = 0; k < 13; ++k) {
        bool in = (k >= minKind && k <= maxKind) ||
                  std::find(extraKinds.begin(), extraKinds.end(), k) != extraKinds.end();
        for (int s = 0; in && s < suits; ++s) deck.push_back(k * 4 + s);
    }
    return deck;
}

}  // namespace

TEST(PokerBestHandOracle, SevenCardSearchEqualsBruteForceWithAceHigh) {
    struct Deck {
        const char* name;
        std::vector<int> cards;
        int deals;
    } decks[] = {
        {"full deck", deckOf(0, 12, {}, 4), 3000},
        {"kinds 2-6 and A", deckOf(0, 4, {12}, 4), 1500},
        {"spades and clubs", deckOf(0, 12, {}, 2), 1500},
    };
    std::mt19937 rng(20240611);
    bool sawWheel = false;
    for (Deck& deck : decks) {
        for (int deal = 0; deal < deck.deals; ++deal) {
            std::shuffle(deck.cards.begin(), deck.cards.end(), rng);
            std::vector<int> seven(deck.cards.begin(), deck.cards.begin() + 7);
            _CardGroup hand = groupOf(seven, 0, 2);
            _CardGroup board = groupOf(seven, 2, 7);
            const std::string dealt = pokerText(hand) + " | " + pokerText(board) + " (" + deck.name + ")";

            _CardGroup best = PokerRule::findBestGroup(hand, board);
            ASSERT_EQ(rankOfResult(best), bestOfSeven(seven, false))
                << dealt << " gave " << pokerText(best) << " type " << best.groupType;
            for (int i = 0; i < best.cardCount; ++i) {
                ASSERT_NE(std::find(seven.begin(), seven.end(), best.cards[i]), seven.end()) << dealt;
                ASSERT_EQ(std::count(best.cards, best.cards + best.cardCount, best.cards[i]), 1) << dealt;
            }

            // Against standard rules, the only difference is the ace-low straight.
            Rank standard = bestOfSeven(seven, true);
            if (!(standard == rankOfResult(best))) {
                ASSERT_TRUE(isWheel(standard)) << dealt;
                sawWheel = true;
            }

            // Five-card hands (Hong Kong stud, a Mậu binh row) rank the same way.
            _CardGroup five = groupOf(seven, 0, 5);
            PokerRule::findGroupType(five);
            ASSERT_EQ(rankOfResult(five), rankFive(seven.data(), false)) << pokerText(groupOf(seven, 0, 5));
        }
    }
    EXPECT_TRUE(sawWheel) << "the deals should include an ace-low straight";
}
