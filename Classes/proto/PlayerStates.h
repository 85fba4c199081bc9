#pragma once
// The states of a room, of a seat and of a player in a game, as the room and the referees keep them
// and as the state records carry them to the client.
#include <cstdint>

// A room: the server's room and the client's copy of it, and the room lists' rows.
enum RoomState : int32_t {
    kRoomFree = -1,  // not opened
    kRoomOpen = 0,   // waiting for a game
    kRoomPlaying = 1,
    kRoomClosing = 2,
};

// A seat of a room, set by the room and the referee. At the end of a game playing and waiting
// seats become seated again, and a seat left during the game is freed.
enum SeatStatus : int32_t {
    kSeatEmpty = -1,
    kSeatSeated = 1,
    kSeatReady = 2,
    kSeatPlaying = 3,
    kSeatWaitingNextGame = 5,  // sat down while a game runs; plays from the next game
    kSeatLeftDuringGame = 6,   // freed at the end of the game
};

// Mậu binh: seatStates of BinhData.
enum BinhSeatState : int32_t {
    kBinhSeatOut = 0,  // not in this game
    kBinhSeatArranging = 1,
    kBinhSeatLeft = 2,
    kBinhSeatShown = 3,
};

// Texas hold'em and Hong Kong stud: playerState of the poker state records.
enum PokerPlayerState : int32_t {
    kPokerPlayerOut = 0,  // not in this game
    kPokerPlayerIn = 1,
    kPokerPlayerFolded = 2,  // folded or left
};

// Poker: actionState of the poker state records, within one betting round.
enum PokerActionState : int32_t {
    kPokerActionNone = 0,  // has not acted this round
    kPokerActionActed = 1,
    kPokerActionRaised = 2,  // made the highest bet
    kPokerActionOut = 3,     // out of the game
};

// Tiến lên: playerStates of TLMNData.
enum TLMNPlayerState : int32_t {
    kTLMNPlayerOut = 0,  // not in this game, left it, or (rank variant) lost without playing
    kTLMNPlayerIn = 1,
    kTLMNPlayerFinished = 2,  // gone out (rank variant), or the last one left when departures end the game
};

// Tiến lên: a chair's rank. Finishing ranks count from 0; a playing seat starts ranked last.
enum TLMNRank : int32_t {
    kTLMNRankNone = -1,        // not in this game
    kTLMNRankAtDeal = 3,       // a playing seat, until it is ranked
    kTLMNRankNeverPlayed = 4,  // a rank-variant loser who never played
};
