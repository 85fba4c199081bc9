#pragma once
// The pattern search as it stood before the best poker hand was computed from
// rank counts and suit masks, kept here only as the reference the fast
// evaluation is held against. Same inputs, same results, same quirks.
#include "CardUtils.h"

namespace pokerref {

bool findGroupWithAttribute(CardUtils::sGroupAttribute& pattern, _CardGroup& hand, _CardGroup& out,
                            bool stopEarly);
_CardGroup findBestGroup(_CardGroup hand, CardUtils::sGroupAttribute* table, int first, int last,
                         bool stopEarly);

// PokerRule's entry points over the search above (gDef, stopping at five cards).
_CardGroup bestOf(_CardGroup group, int first, int last);
int findGroupType(_CardGroup& group);
_CardGroup findBestGroup(_CardGroup& hand, _CardGroup& board);
_CardGroup getGroupTypePokerHK(const _CardGroup* hand, bool faceUpOnly);
int compare2GroupPokerUS(_CardGroup* a, _CardGroup* b, bool typesKnown);
int compare2GroupPokerHK(_CardGroup* a, _CardGroup* b, bool typesKnown);
int compare2GroupPokerHKTest(_CardGroup* a, _CardGroup* b, bool typesKnown);
int compare2GroupBinh(_CardGroup* a, _CardGroup* b, bool typesKnown);

}  // namespace pokerref
