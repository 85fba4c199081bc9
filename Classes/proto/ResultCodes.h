#pragma once
// Result codes of the server's handlers: 0 for success, a negative code for a refusal. Most
// refusals are only returned; a few reach the client in CommandNotifyError, which shows each code
// as a text of its own, so client and server share these names.
//
// The numbers form one common vocabulary, but a handler gives its code its own meaning. Where one
// number means different things in different handlers, each meaning has its own name with the
// same value: the names tell what went wrong, the value is what travels.
#include <cstdint>

constexpr int32_t kResultOk = 0;

// -1: the room, level or game server asked for is not to be had.
constexpr int32_t kErrRoomClosing = -1;      // the room is closing: no command reaches its referee
constexpr int32_t kErrRefereeFailed = -1;    // the referee threw while handling a command
constexpr int32_t kErrNoLevelForMoney = -1;  // no level, bet or room fits the user's money
constexpr int32_t kErrNoSuchRoom = -1;       // the user's room is not found
// Not simply seated where that is needed: a second ready, or leaving a seat that is not the user's.
constexpr int32_t kErrNotSeated = -1;
constexpr int32_t kErrGameServerUnavailable = -1;  // the target game server is missing or disabled

// -2: somebody is unknown.
constexpr int32_t kErrNotLoggedIn = -2;  // no record for the sending uid
constexpr int32_t kErrNoInvitee = -2;    // the invited user is unknown, or no free user was found

// -3: the wrong game server or room.
constexpr int32_t kErrBadGameServer = -3;    // the game-server id is out of range or names no server
constexpr int32_t kErrNotInGameServer = -3;  // the user is not in the game server it asks to leave
constexpr int32_t kErrWrongRoom = -3;        // an invitation names a room other than the inviter's

constexpr int32_t kErrGameServerDisabled = -4;

// -5 is not used.

// -6: the friend's room cannot be had.
constexpr int32_t kErrFriendNotPlaying = -6;       // the friend is not logged in or not seated in a room
constexpr int32_t kErrFriendRoomNotJoinable = -6;  // the friend's room does not take the user
constexpr int32_t kErrRoomNotCreated = -6;         // a room could not be created for a join

// -7: the user (or the invitee) is already somewhere.
constexpr int32_t kErrAlreadyInRoom = -7;
constexpr int32_t kErrAlreadySeated = -7;
constexpr int32_t kErrInviteeBusy = -7;

// -8: no seat to act from.
constexpr int32_t kErrNoSeat = -8;          // buy-in or ready without a seat; a buy-in by a non-viewer
constexpr int32_t kErrNoChair = -8;         // leaving a room without a chair
constexpr int32_t kErrNotEnoughMoney = -8;  // a buy-in larger than the wallet

constexpr int32_t kErrCannotLeaveNow = -9;  // the referee does not let the user leave or stand up now
constexpr int32_t kErrRoomAlreadyOpen = -10;

// -11: the join itself is refused.
constexpr int32_t kErrLevelNotAllowed = -11;  // the user's money is outside the level's window
constexpr int32_t kErrJoinRefused = -11;      // no free seat, the chair is taken, or the referee refuses
constexpr int32_t kErrJoinNotBuilt = -11;     // the join request for an invitation could not be encoded

// -12: the wrong chair or the wrong player.
constexpr int32_t kErrBadChair = -12;     // the chair is outside the table, empty, or not the one allowed
constexpr int32_t kErrChairTaken = -12;   // the chair asked for (or invited to) is not empty
constexpr int32_t kErrNotOwner = -12;     // the user is not the room's owner
constexpr int32_t kErrNotYourTurn = -12;  // it is not the user's turn
constexpr int32_t kErrNotAtTable = -12;   // the sender is not the player of that chair or table
constexpr int32_t kErrNotPlaying = -12;   // the chair does not play in this game

constexpr int32_t kErrReadyRefused = -13;  // the referee refused the ready

// -14: the amount does not fit.
constexpr int32_t kErrMoneyOutOfRange = -14;      // a buy-in or new bet outside the allowed range
constexpr int32_t kErrBetTooSmall = -14;          // a check or bet short of what is due
constexpr int32_t kErrNotEnoughTableMoney = -14;  // a spin costs more than the table money

// -15: not now.
constexpr int32_t kErrWrongState = -15;    // the room or game is not in the state the command needs
constexpr int32_t kErrAlreadyActed = -15;  // a second action in the same turn

// -16 is a kick reason, not a handler's result: see KickReason below.

// -17: the command itself is refused.
constexpr int32_t kErrBadCommand = -17;  // it does not decode, or names nothing valid
constexpr int32_t kErrNotAllowed = -17;  // not for this user (administrator messages, store checks while off)
constexpr int32_t kErrIllegalMove = -17;     // illegal in the game's state
constexpr int32_t kErrAlreadyClaimed = -17;  // a reward or purchase already paid

// Reasons of CommandNotifyKickFromRoom.
enum KickReason : int32_t {
    kKickRoomClosed = 0,
    kKickNoSeat = -16,  // a stand-up request found no seat to leave
};

// Login failures (failCode of CommandNotifyLoginResult).
// Login refused for want of a social account; the client shows its social-network error text.
constexpr int32_t kLoginFailSocial = 6;
