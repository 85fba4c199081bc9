#pragma once
// The best poker hand of up to seven distinct cards, computed from the cards
// as a bit set (bit id for card id 0..51) with kind counts and suit masks.
// It gives exactly what the pattern search gives with PokerRule::gDef and an
// early stop at five cards: the same type, the same cards in the same order.
// Hands it does not cover (more than seven cards, repeated or invalid ids)
// stay with the pattern search.
#include <cstdint>

#include "CardUtils.h"

namespace pokermask {

constexpr int kMaxCards = 7;

// Set by PokerRule::initRule once gDef holds the poker patterns reproduced
// here; until then every search goes through the patterns themselves.
extern bool patternsLoaded;

// Adds ids to set; false when one is outside 0..51 or already in it.
bool addCards(const int* ids, int count, uint64_t& set);

// The result of CardUtils::findBestGroup on the set sorted highest first, with
// gDef types last down to first (first below 0 counts as 0, last at most 9).
_CardGroup bestOf(uint64_t set, int first, int last);

}  // namespace pokermask
