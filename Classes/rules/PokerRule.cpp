// PokerRule's tables, their initialisation and its card helpers.
#include "PokerRule.h"

#include <cstdio>

#include "PokerHandMask.h"

namespace {

constexpr int ANY = CardUtils::kAny;  // any kind, any shape

// The poker hand patterns; the index is the hand type.
//  steps {shapeDelta, kindDelta, repeat}                       steps stop need minId maxId result
const CardUtils::sGroupAttribute kPokerPatterns[PokerRule::kNumPokerTypes] = {
    {{{ANY, ANY, 1}}, 1, 5, 1, -1, 52, 0},               // 0 high card
    {{{ANY, 0, 1}, {ANY, ANY, 3}}, 2, 5, 2, -1, 52, 0},  // 1 pair
    {{{ANY, 0, 1}, {ANY, ANY, 1}}, 2, 5, 4, -1, 52, 0},  // 2 two pair
    {{{ANY, 0, 2}, {ANY, ANY, 2}}, 2, 5, 3, -1, 52, 0},  // 3 three of a kind
    {{{ANY, -1, 1}}, 1, 5, 5, -1, 52, 0},                // 4 straight
    {{{0, ANY, 1}}, 1, 5, 5, -1, 52, 0},                 // 5 flush
    {{{ANY, 0, 2}, {ANY, ANY, 1}}, 2, 5, 5, -1, 52, 0},  // 6 full house
    {{{ANY, 0, 3}, {ANY, ANY, 1}}, 2, 5, 5, -1, 52, 0},  // 7 four of a kind
    {{{0, -1, 1}}, 1, 5, 5, -1, 52, 0},                  // 8 straight flush
    {{{0, -1, 1}}, 1, 5, 5, 32, 52, 0},                  // 9 royal flush (10 and up)
};

// Mậu binh rows 0..9 use the poker patterns with these card counts: the pair,
// two pair, three and four of a kind take only the cards of the combination.
const int kBinhStopCounts[PokerRule::kNumPokerTypes] = {5, 2, 4, 3, 5, 5, 5, 4, 5, 5};
const int kBinhNeedCounts[PokerRule::kNumPokerTypes] = {1, 2, 4, 3, 5, 5, 5, 4, 5, 5};

// The Mậu binh whole-hand specials, types 10..13.
//  steps {shapeDelta, kindDelta, repeat}                       steps stop need minId maxId result
const CardUtils::sGroupAttribute kBinhSpecials[PokerRule::kNumBinhTypes - PokerRule::kNumPokerTypes] = {
    {{{ANY, -1, 4}, {ANY, ANY, 1}, {ANY, -1, 4}, {ANY, ANY, 1}}, 4, 13, 13, -1, 52, 0},  // 10 three straights
    {{{0, ANY, 4}, {ANY, ANY, 1}, {0, ANY, 4}, {ANY, ANY, 1}}, 4, 13, 13, -1, 52, 0},    // 11 three flushes
    {{{ANY, 0, 1}, {ANY, ANY, 1}}, 2, 12, 12, -1, 52, 0},                                // 12 six pairs
    {{{ANY, -1, 1}}, 1, 13, 13, -1, 52, 0},                                              // 13 dragon
};

// Hand-name text keys by type; the columns follow PokerRule::GroupKeys. The
// last column names Mậu binh rows when two players' rows are shown compared.
//  type   hold'em                 Hong Kong             Mậu binh row             Mậu binh compared
const char* const kGroupKeys[PokerRule::kNumPokerTypes][4] = {
    /* 0 */ {"groupHighCard", "groupHighCardHK", "groupHighCardHKBinh", "groupHighCardHK"},
    /* 1 */ {"groupPair", "groupPairHK", "groupPair", "groupPair"},
    /* 2 */ {"groupTwoPairs", "groupTwoPairsHK", "groupTwoPairsHK", "groupTwoPairsHK"},
    /* 3 */ {"groupThreeKinds", "groupThreeKindsHK", "groupThreeKindsHKBinh", "groupThreeKindsHK"},
    /* 4 */ {"groupStraight", "groupStraight", "groupStraight", "groupStraight"},
    /* 5 */ {"groupFlush", "groupFlushHK", "groupFlushHK", "groupFlushHK"},
    /* 6 */ {"groupFullHouse", "groupFullHouse", "groupFullHouseBinh", "groupFullHouse"},
    /* 7 */ {"groupFourKinds", "groupFourKinds", "groupFourKindsBinh", "groupFourKinds"},
    /* 8 */ {"groupStraightFlush", "groupStraightFlush", "groupRoyalFlushBinh", "groupRoyalFlush"},
    /* 9 */ {"groupRoyalFlush", "groupRoyalFlush", "groupRoyalFlushBinh", "groupRoyalFlush"},
};

}  // namespace

CardUtils::sGroupAttribute PokerRule::gDef[PokerRule::kNumPokerTypes];
CardUtils::sGroupAttribute PokerRule::bDef[PokerRule::kNumBinhTypes];

const float PokerRule::POKER_PSUM[PokerRule::kNumPokerTypes] = {
    0.174f, 0.612f, 0.847f, 0.8953f, 0.9415f, 0.9718f, 0.9978f, 0.99948f, 0.999759f, 1.0f,
};

// As stored; initRule halves it on every run. Columns: 0, high card pairs, pair
// to two pair, pair to three of a kind, open-ended straight draw, inside straight
// draw, flush draw, three of a kind to full house, two pair to full house, three
// of a kind to four, open-ended and inside straight-flush draws.
float PokerRule::POKER_CHANCE[PokerRule::kNumRounds][PokerRule::kNumChances] = {
    {0, 0.85f, 0.536557f, 0.131566f, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0.73f, 0.47273f, 0.089899f, 0.3595959f, 0.1797979f, 0.404545f, 0.3378788f, 0.1797979f, 0.0449495f,
     0.0898989f, 0.044949494f},
    {0, 0.4f, 0.27272728f, 0.045454547f, 0.18181819f, 0.09090909f, 0.204545f, 0.204545f, 0.09090909f,
     0.02272727f, 0.0454545f, 0.022727f},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

void PokerRule::initRule() {
    for (auto& row : POKER_CHANCE)
        for (float& chance : row) chance *= 0.5f;

    for (int t = 0; t < kNumPokerTypes; ++t) {
        gDef[t] = kPokerPatterns[t];
        bDef[t] = kPokerPatterns[t];
        bDef[t].stopCount = kBinhStopCounts[t];
        bDef[t].needCount = kBinhNeedCounts[t];
    }
    for (int t = kNumPokerTypes; t < kNumBinhTypes; ++t) bDef[t] = kBinhSpecials[t - kNumPokerTypes];
    pokermask::patternsLoaded = true;
}

void PokerRule::sortGroup(_CardGroup* group) {
    if (!group) return;
    // The flags belong to the positions here, not to the cards.
    uint8_t flags[CardUtils::kMaxCards];
    const int n = CardUtils::countOf(*group);
    for (int i = 0; i < n; ++i) flags[i] = group->cardFlags[i];
    CardUtils::sortGroup(group, 1);
    for (int i = 0; i < n; ++i) group->cardFlags[i] = flags[i];
}

int PokerRule::removeCardsFromGroup(const _CardGroup& list, _CardGroup& group) {
    const int before = CardUtils::countOf(group);
    CardUtils::removeCardsFromGroup(list, group);
    return before - CardUtils::countOf(group);
}

std::string PokerRule::cardGroupToString(const _CardGroup& group) {
    return CardUtils::groupToString(group, CardFamily::Poker);
}

void PokerRule::printCardGroup(const _CardGroup& group) {
    std::printf("%s\n", cardGroupToString(group).c_str());
}

const char* PokerRule::getGroupTypeKey(int type, GroupKeys keys) {
    const int column = static_cast<int>(keys);
    if (type < 0 || type >= kNumPokerTypes || column < 0 || column > 3) return "";
    return kGroupKeys[type][column];
}
