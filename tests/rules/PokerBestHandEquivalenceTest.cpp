// The best poker hand computed from kind counts and suit masks, held against
// the pattern search it replaced (PokerReferenceSearch): every entry point and
// the whole result record (type, cards and their order, counts, flags), on
// seeded deals, on the edges of every hand class and on records no game sends.
//
// VANTO_POKER_DEALS=N runs N seeded deals of each size instead of the default;
// VANTO_POKER_EVERY_HAND_OF=5 (or 6, 7; 7 takes minutes) also runs every hand
// of that many cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "CardText.h"
#include "PokerReferenceSearch.h"
#include "PokerRule.h"

using cardtext::poker;
using cardtext::pokerText;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultDeals = 30000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kDefaultDeals = 30000;
#else
constexpr int kDefaultDeals = 100000;
#endif
#else
constexpr int kDefaultDeals = 100000;
#endif

int envInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

bool sameRecord(const _CardGroup& a, const _CardGroup& b) {
    return a.isShown == b.isShown && a.cardCount == b.cardCount && a.has_groupType == b.has_groupType &&
           a.groupType == b.groupType && a.cards_count == b.cards_count &&
           a.cardFlags_count == b.cardFlags_count && std::memcmp(a.cards, b.cards, sizeof a.cards) == 0 &&
           std::memcmp(a.cardFlags, b.cardFlags, sizeof a.cardFlags) == 0;
}

std::string recordText(const _CardGroup& g) {
    std::string s = "type " + std::to_string(g.groupType) + (g.has_groupType ? "" : " (unset)") + ", count " +
                    std::to_string(g.cardCount) + "/" + std::to_string(g.cards_count) + "/" +
                    std::to_string(g.cardFlags_count) + ", shown " + std::to_string(g.isShown) + ", cards";
    for (int id : g.cards) s += " " + std::to_string(id);
    s += ", flags";
    for (int flag : g.cardFlags) s += " " + std::to_string(flag);
    return s;
}

std::string idsText(const std::vector<int>& ids) {
    std::string s;
    for (int id : ids) {
        if (!s.empty()) s += ' ';
        s += (id >= 0 && id <= 51) ? pokerText(CardUtils::makeGroup({id})) : "?" + std::to_string(id);
    }
    return s;
}

bool expectSame(const _CardGroup& fast, const _CardGroup& ref, const std::string& what) {
    if (sameRecord(fast, ref)) return true;
    ADD_FAILURE() << what << "\n  now:    " << pokerText(fast) << " | " << recordText(fast)
                  << "\n  before: " << pokerText(ref) << " | " << recordText(ref);
    return false;
}

bool expectSame(int fast, int ref, const std::string& what) {
    if (fast == ref) return true;
    ADD_FAILURE() << what << ": now " << fast << ", before " << ref;
    return false;
}

_CardGroup groupOf(const std::vector<int>& ids, size_t from, size_t to) {
    _CardGroup g = CardUtils::emptyGroup();
    for (size_t i = from; i < to && i < ids.size(); ++i) CardUtils::addCard(g, ids[i], 0);
    return g;
}

// Hold'em: the first handCount cards in the hand, the others on the board.
bool sameBestOfHandAndBoard(const std::vector<int>& ids, size_t handCount, const std::string& what) {
    _CardGroup hand = groupOf(ids, 0, handCount), board = groupOf(ids, handCount, ids.size());
    _CardGroup hand2 = hand, board2 = board;
    return expectSame(PokerRule::findBestGroup(hand, board), pokerref::findBestGroup(hand2, board2),
                      what + ", hand of " + std::to_string(handCount));
}

// The search called directly, on the cards sorted highest first, types last..first.
bool sameSearch(const _CardGroup& sorted, int first, int last, const std::string& what) {
    return expectSame(CardUtils::findBestGroup(sorted, PokerRule::gDef, first, last, true),
                      pokerref::findBestGroup(sorted, PokerRule::gDef, first, last, true),
                      what + ", types " + std::to_string(last) + " down to " + std::to_string(first));
}

bool sameGroupType(const _CardGroup& group, const std::string& what) {
    _CardGroup a = group, b = group;
    const int ta = PokerRule::findGroupType(a);
    const int tb = pokerref::findGroupType(b);
    return expectSame(ta, tb, what + ", findGroupType") && expectSame(a, b, what + ", findGroupType's group");
}

bool sameHongKong(const _CardGroup& group, const std::string& what) {
    for (bool faceUpOnly : {false, true}) {
        if (!expectSame(PokerRule::getGroupTypePokerHK(&group, faceUpOnly),
                        pokerref::getGroupTypePokerHK(&group, faceUpOnly), what + ", Hong Kong hand"))
            return false;
    }
    _CardGroup a = group;
    return expectSame(PokerRule::checkGroupTypePokerHK(&a),
                      pokerref::getGroupTypePokerHK(&group, true).groupType, what + ", face-up type");
}

using Compare = int (*)(_CardGroup*, _CardGroup*, bool);
struct Comparison {
    const char* name;
    Compare now;
    Compare before;
};
const Comparison kComparisons[] = {
    {"hold'em", PokerRule::compare2GroupPokerUS, pokerref::compare2GroupPokerUS},
    {"Hong Kong", PokerRule::compare2GroupPokerHK, pokerref::compare2GroupPokerHK},
    {"Hong Kong without counts", PokerRule::compare2GroupPokerHKTest, pokerref::compare2GroupPokerHKTest},
    {"Mậu binh", PokerRule::compare2GroupBinh, pokerref::compare2GroupBinh},
};

// An unevaluated comparison: the same answer, both arguments replaced alike.
bool sameComparison(const Comparison& c, const _CardGroup& a, const _CardGroup& b, const std::string& what) {
    _CardGroup a1 = a, b1 = b, a2 = a, b2 = b;
    const std::string where = what + ", " + c.name + " comparison";
    return expectSame(c.now(&a1, &b1, false), c.before(&a2, &b2, false), where) &&
           expectSame(a1, a2, where + ", first group") && expectSame(b1, b2, where + ", second group");
}

// Every entry point and every type range on one set of cards, in the order given.
bool sameEverywhere(const std::vector<int>& ids, const std::string& what) {
    const _CardGroup all = groupOf(ids, 0, ids.size());
    _CardGroup sorted = all;
    CardUtils::sortGroup(&sorted, 1);
    for (size_t handCount = 0; handCount <= std::min<size_t>(ids.size(), 6); ++handCount)
        if (!sameBestOfHandAndBoard(ids, handCount, what)) return false;
    for (int last = -1; last < PokerRule::kNumPokerTypes; ++last)
        for (int first = -2; first <= last + 1; ++first)
            if (!sameSearch(sorted, first, last, what) || !sameSearch(all, first, last, what + " unsorted"))
                return false;
    _CardGroup flagged = all;
    for (int i = 0; i < CardUtils::countOf(flagged); ++i) flagged.cardFlags[i] = i % 2;
    if (!sameGroupType(all, what) || !sameHongKong(flagged, what)) return false;
    return true;
}

// Decks that reach every hand class often: the whole deck, few kinds (sets,
// full houses, quads and wheels), two suits (flushes, straight flushes) and
// the 10 to the ace (royal flushes, broadway straights).
std::vector<int> deckOf(int minKind, int maxKind, std::vector<int> extraKinds, int suits) {
    std::vector<int> deck;
    for (int k = 0; k < 13; ++k) {
        bool in = (k >= minKind && k <= maxKind) ||
                  std::find(extraKinds.begin(), extraKinds.end(), k) != extraKinds.end();
        for (int s = 0; in && s < suits; ++s) deck.push_back(k * 4 + s);
    }
    return deck;
}

// All hands of `size` cards through the whole search and each pattern alone.
void runEveryHandOf(int size) {
    std::vector<int> pick(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) pick[static_cast<size_t>(i)] = 51 - i;
    long hands = 0;
    while (true) {
        const std::string what = idsText(pick);
        const _CardGroup sorted = groupOf(pick, 0, pick.size());
        if (!sameBestOfHandAndBoard(pick, 2, what) || !sameSearch(sorted, 0, 9, what)) return;
        for (int type = 0; type < PokerRule::kNumPokerTypes; ++type)
            if (!sameSearch(sorted, type, type, what)) return;
        ++hands;
        // Next combination, ids strictly descending.
        int i = size - 1;
        while (i >= 0 && pick[static_cast<size_t>(i)] == size - 1 - i) --i;
        if (i < 0) break;
        --pick[static_cast<size_t>(i)];
        for (int j = i + 1; j < size; ++j)
            pick[static_cast<size_t>(j)] = pick[static_cast<size_t>(j - 1)] - 1;
    }
    std::printf("every hand of %d cards: %ld hands as before\n", size, hands);
}

}  // namespace

TEST(PokerBestHandEquivalence, SeededDealsOfFiveSixAndSevenCards) {
    struct Deck {
        const char* name;
        std::vector<int> cards;
    } decks[] = {
        {"full deck", deckOf(0, 12, {}, 4)},
        {"kinds 2-6 and A", deckOf(0, 4, {12}, 4)},
        {"spades and clubs", deckOf(0, 12, {}, 2)},
        {"10 to A", deckOf(8, 12, {}, 4)},
    };
    const int deals = envInt("VANTO_POKER_DEALS", kDefaultDeals);
    std::mt19937 rng(20240611);
    std::vector<_CardGroup> previous(8, CardUtils::emptyGroup());
    for (int size = 5; size <= 7; ++size) {
        for (int deal = 0; deal < deals; ++deal) {
            Deck& deck = decks[deal % 4];
            std::shuffle(deck.cards.begin(), deck.cards.end(), rng);
            const std::vector<int> ids(deck.cards.begin(), deck.cards.begin() + size);
            const std::string what = idsText(ids) + " (" + deck.name + ")";
            const _CardGroup all = groupOf(ids, 0, ids.size());

            ASSERT_TRUE(sameBestOfHandAndBoard(ids, 1 + rng() % 5, what));
            // One more entry point per deal, in turn.
            const unsigned pick = rng();
            switch (deal % 4) {
                case 0: {
                    _CardGroup sorted = all;
                    CardUtils::sortGroup(&sorted, 1);
                    const int last = static_cast<int>(pick % 10),
                              first = static_cast<int>((pick >> 8) % 11) - 1;
                    ASSERT_TRUE(sameSearch(sorted, std::min(first, last), last, what));
                    break;
                }
                case 1:
                    ASSERT_TRUE(sameGroupType(all, what));
                    break;
                case 2: {
                    _CardGroup flagged = all;
                    for (int i = 0; i < size; ++i) flagged.cardFlags[i] = (pick >> i) & 1;
                    ASSERT_TRUE(sameHongKong(flagged, what));
                    break;
                }
                case 3: {
                    // Against the deal before, and as a row of three or five cards
                    // against the last deal of five.
                    const Comparison& c = kComparisons[(deal / 4) % 4];
                    const size_t row = (deal / 16) % 2 ? 3 : 5;
                    ASSERT_TRUE(sameComparison(c, all, previous[static_cast<size_t>(size)], what));
                    ASSERT_TRUE(sameComparison(c, groupOf(ids, 0, row), previous[5], what + ", as a row"));
                    break;
                }
            }
            previous[static_cast<size_t>(size)] = all;
        }
    }
    const int everyHandOf = envInt("VANTO_POKER_EVERY_HAND_OF", 0);
    if (everyHandOf >= 1 && everyHandOf <= 7) runEveryHandOf(everyHandOf);
}

TEST(PokerBestHandEquivalence, EdgesOfEveryHandClass) {
    // The best hand of all the cards, as it was and stays.
    struct Case {
        const char* cards;
        int type;
        const char* best;
    } cases[] = {
        // The ace counts only high: A-2-3-4-5 is no straight, 6-5-4-3-2 is.
        {"5s 4h 3d 2c As", 0, "As 5s 4h 3d 2c"},
        {"5s 4h 3d 2c As 9h 8d", 0, "As 9h 8d 5s 4h"},
        {"6d 5s 4h 3d 2c As Kc", 4, "6d 5s 4h 3d 2c"},
        {"5h 4h 3h 2h Ah Kc Qd", 5, "Ah 5h 4h 3h 2h"},
        {"Ac Kd Qh Js 10s 9c 8d", 4, "Ac Kd Qh Js 10s"},
        // A straight with two cards of a kind takes the higher one.
        {"9s 8c 8h 7d 6s 5c 5d", 4, "9s 8h 7d 6s 5d"},
        // Six and seven suited cards: the five highest of the suit.
        {"Ah Kh 9h 7h 4h 2h Qs", 5, "Ah Kh 9h 7h 4h"},
        {"Kd Jd 9d 7d 5d 3d 2d", 5, "Kd Jd 9d 7d 5d"},
        // A straight flush beats a higher plain straight; the 9 keeps it from royal.
        {"Ks Qh Jh 10h 9h 8h 7h", 8, "Qh Jh 10h 9h 8h"},
        {"Kh Qh Jh 10h 9h 8s", 8, "Kh Qh Jh 10h 9h"},
        {"Ah Kh Qh Jh 10h 9h 8h", 9, "Ah Kh Qh Jh 10h"},
        {"Ac Kc Qc Jc 10c 9c", 9, "Ac Kc Qc Jc 10c"},
        {"9h 9s 8s 7s 6s 5s", 8, "9s 8s 7s 6s 5s"},
        // Two three of a kinds: the higher three and two of the lower.
        {"3s 3h 3d 2c 2s 2h Ad", 6, "3h 3d 3s 2h 2c"},
        {"Ks Kh Kd 7s 7h 7d 2c", 6, "Kh Kd Ks 7h 7d"},
        // Three of a kind with two pairs: the higher pair.
        {"9d 9c 9s Kh Ks 4h 4d", 6, "9d 9c 9s Kh Ks"},
        {"Jc 10s 9c 9s 6h 6d 6c", 6, "6h 6d 6c 9c 9s"},
        // Three pairs: the two highest and the best card left, the third pair's too.
        {"As Ah Kd Kc 5s 5h 2d", 2, "Ah As Kd Kc 5h"},
        {"Ks Kh 6d 6c 3s 3h Ad", 2, "Kh Ks 6d 6c Ad"},
        {"Ac 10c 8s 7h 7s 3d 3s", 2, "7h 7s 3d 3s Ac"},
        // Four of a kind and the highest other card, a pair's or a three's.
        {"8s 8h 8d 8c Kd 2s 3s", 7, "8h 8d 8c 8s Kd"},
        {"8s 8h 8d 8c 2d 2s 2h", 7, "8h 8d 8c 8s 2h"},
        {"2s 2h 2d 2c As Ad", 7, "2h 2d 2c 2s Ad"},
        {"Qs Qd 9h 7c 5s 3d 2c", 1, "Qd Qs 9h 7c 5s"},
        {"7h 7s 7d Ac 10h 3s 2d", 3, "7h 7d 7s Ac 10h"},
        // Fewer than five cards: no straight, flush or full house can be taken, and
        // four of a kind alone is a three of a kind with one more card.
        {"8s 8h 8d 8c", 3, "8h 8d 8c 8s"},
        {"Ks Kh 4d 4c", 2, "Kh Ks 4d 4c"},
        {"Ks Kh Kd", 3, "Kh Kd Ks"},
        {"Ks 4h 4d", 1, "4h 4d Ks"},
        {"7c", 0, "7c"},
        {"", -1, ""},
    };
    for (const Case& c : cases) {
        const std::vector<int> ids = cardtext::cards(c.cards, CardFamily::Poker);
        _CardGroup hand = groupOf(ids, 0, std::min<size_t>(ids.size(), 2)),
                   board = groupOf(ids, 2, ids.size());
        const _CardGroup best = ids.empty() ? CardUtils::findBestGroup(hand, PokerRule::gDef, 0, 9, true)
                                            : PokerRule::findBestGroup(hand, board);
        EXPECT_EQ(best.groupType, c.type) << c.cards;
        EXPECT_EQ(pokerText(best), c.best) << c.cards;

        // The same cards in other orders, through every entry point and type range.
        std::vector<int> order = ids;
        std::mt19937 rng(static_cast<unsigned>(ids.size()));
        for (int shuffle = 0; shuffle < 3; ++shuffle) {
            ASSERT_TRUE(sameEverywhere(order, c.cards));
            std::shuffle(order.begin(), order.end(), rng);
        }
    }
}

TEST(PokerBestHandEquivalence, RecordsNoGameSends) {
    // Repeated, face-down and foreign ids, eight to twenty cards, counts beyond
    // the record: all still answered as before.
    const std::vector<std::vector<int>> named = {
        {51, 51, 50, 49, 48},              // one card twice
        {40, 41, 42, 43, 43, 10},          // four of a kind and a fifth copy
        {60, 52, 51, 48, -1, -2, -200},    // only one pair of real cards
        {-1, -1, -1, -1, -1},              // five face-down cards
        {32, 36, 40, 44, 48, -1, -2},      // a royal flush of real cards among face-down ones
        {20, 16, 12, 8, 4, 0, 52},         // a straight flush under a foreign id
        {51, 47, 43, 39, 35, 31, 27, 23},  // eight hearts
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
    };
    for (const std::vector<int>& ids : named) ASSERT_TRUE(sameEverywhere(ids, idsText(ids)));

    std::mt19937 rng(77);
    const int records = envInt("VANTO_POKER_DEALS", kDefaultDeals) / 20;
    for (int r = 0; r < records; ++r) {
        std::vector<int> ids;
        const int count = static_cast<int>(rng() % 21);
        const int pool = rng() % 2 ? 8 : 64;  // a small pool repeats ids often
        for (int i = 0; i < count; ++i) ids.push_back(static_cast<int>(rng() % pool) - (pool == 64 ? 3 : 0));
        ASSERT_TRUE(sameEverywhere(ids, idsText(ids)));
    }

    // A count beyond the record's capacity, or below zero, on every entry point.
    for (int cardCount : {-4, 0, 21, 1000}) {
        _CardGroup g = groupOf({51, 47, 43, 39, 35, 30, 2}, 0, 7);
        g.cardCount = cardCount;
        const std::string what = "count " + std::to_string(cardCount);
        _CardGroup board = groupOf({1, 5}, 0, 2);
        _CardGroup g2 = g, board2 = board;
        ASSERT_TRUE(
            expectSame(PokerRule::findBestGroup(g, board), pokerref::findBestGroup(g2, board2), what));
        ASSERT_TRUE(
            expectSame(PokerRule::findBestGroup(board, g), pokerref::findBestGroup(board2, g2), what));
        ASSERT_TRUE(sameSearch(g, 0, 9, what));
        ASSERT_TRUE(sameGroupType(g, what));
        ASSERT_TRUE(sameHongKong(g, what));
        for (const Comparison& c : kComparisons) ASSERT_TRUE(sameComparison(c, g, board, what));
    }
}
