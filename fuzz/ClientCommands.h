/*
 * Holds the pool of command ids from which the table target picks when a step gives a server frame
 * another command's id. One input byte, taken modulo the count, indexes the array, and
 * withCommandId writes the chosen id into field 1 while the frame's other fields keep their
 * values. Position therefore matters: adding, removing or reordering entries makes a saved input
 * pick different commands, and an id listed twice would be drawn more often.
 */
#pragma once
// The commands the server sends the player, for the client fuzz targets.
#include "CommandIds.h"

namespace fuzzcommands {

// Everything the server sends the player: the dispatcher's own messages, then the table's.
inline constexpr int kServerCommands[] = {kCmdNotifyError,
                                          kCmdNotifyLoginResult,
                                          kCmdNotifyJoinGameServerSuccess,
                                          kCmdNotifyLeftGameServerSuccess,
                                          kCmdNotifyMyInfo,
                                          kCmdNotifyCardTopup,
                                          kCmdNotifySytemMsg,
                                          kCmdNotifyCheckIAP,
                                          kCmdRequestCheckTN,
                                          kCmdNotifyCheckIAB,
                                          kCmdNotifyJoinRoomSuccess,
                                          kCmdNotifyUserJoinRoom,
                                          kCmdNotifyLeftRoomSuccess,
                                          kCmdNotifyUserLeftRoom,
                                          kCmdNotifyKickFromRoom,
                                          kCmdNotifyRoomList,
                                          kCmdRequestInvitePlay,
                                          kCmdNotifyFriendsInfo,
                                          kCmdNotifyFriendsStatus,
                                          kCmdNotifyGiftCodeResult,
                                          kCmdRequestSlotJackpot,
                                          kCmdChatRoom,
                                          kCmdNotifyUserReady,
                                          kCmdNotifyStartGame,
                                          kCmdNotifyGameResult,
                                          kCmdNotifyGameEnd,
                                          kCmdRequestChangeMinBet,
                                          kCmdNotifyChangeMinBet,
                                          kCmdNotifyDealCard,
                                          kCmdNotifyChangeTurn,
                                          kCmdNotifyBet,
                                          kCmdNotifyPublicCards,
                                          kCmdNotifyChoosePublicCard,
                                          kCmdNotifyGetCard,
                                          kCmdNotifyThrowCard,
                                          kCmdNotifySpendCard,
                                          kCmdNotifyU,
                                          kCmdNotifyShowCards,
                                          kCmdNotifyRankTLTT};
// Taken from the array itself, so it follows when an id is added or removed; with the 39 ids here,
// an input byte of 40 gives 40 % 39 = 1, kCmdNotifyLoginResult. It must stay above zero because it
// is used as a divisor, and at 256 or less, since a single byte cannot reach an entry past index
// 255.
inline constexpr int kServerCommandCount = sizeof(kServerCommands) / sizeof(kServerCommands[0]);

}  // namespace fuzzcommands
