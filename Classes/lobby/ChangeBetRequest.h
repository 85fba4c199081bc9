#pragma once
// The one request that proposes a new minimum bet for the room, shared by the custom-bet dialog
// of the room lists and the table's bet change.
#include <cstdint>

// Nothing when `bet` equals the room's current bet (or there is no room); otherwise a loading icon
// for 1 s and the change request: 45 when the owner asks the table, 46 when the bet is set.
// The wire field is 32 bits wide: a bet outside 1..INT32_MAX is refused with a log line.
// Returns whether a request was sent.
bool requestChangeMinBet(int64_t bet, bool ask);
