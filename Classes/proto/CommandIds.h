#pragma once
// Command ids: field 1 of every command. A request and the notification that
// answers it often share one id; the direction tells which message it names,
// and both names are given here where both messages exist.
#include <cstdint>

enum CommandId : int32_t {
    kCmdNotifyError = 2,
    kCmdRequestLogin = 3,
    kCmdNotifyLoginResult = 4,
    kCmdRequestJoinGameServer = 5,
    kCmdNotifyJoinGameServerSuccess = 6,
    kCmdRequestLeftGameServer = 7,
    kCmdNotifyLeftGameServerSuccess = 8,
    kCmdRequestMyInfo = 9,
    kCmdNotifyMyInfo = 10,
    kCmdRequestCardTopup = 11,
    kCmdNotifyCardTopup = 12,
    kCmdRequestCCU = 13,
    kCmdNotifyCCU = 13,
    kCmdNotifySytemMsg = 14,
    kCmdRequestUpdateHardMode = 15,
    kCmdRequestCheckIAP = 16,
    kCmdNotifyCheckIAP = 16,
    kCmdRequestCheckTN = 17,  // a header-only request, answered with the same id
    kCmdRequestCheckIAB = 18,
    kCmdNotifyCheckIAB = 18,

    kCmdRequestCreateRoom = 20,
    kCmdRequestJoinRoom = 21,
    kCmdNotifyJoinRoomSuccess = 22,
    kCmdNotifyUserJoinRoom = 23,
    kCmdRequestLeftRoom = 24,
    kCmdNotifyLeftRoomSuccess = 25,
    kCmdNotifyUserLeftRoom = 26,
    kCmdChatRoom = 27,
    kCmdRequestReady = 28,
    kCmdNotifyUserReady = 29,
    kCmdNotifyStartGame = 30,   // the start message of each game
    kCmdNotifyGameResult = 31,  // the result message of each game; also the slot spin answer
    kCmdNotifyGameEnd = 32,
    kCmdRequestBuyIn = 33,
    kCmdRequestStandUp = 34,
    kCmdNotifyKickFromRoom = 35,
    kCmdRequestRoomList = 36,
    kCmdNotifyRoomList = 37,
    kCmdRequestInvitePlay = 38,
    kCmdRequestAcceptInvitePlay = 39,
    kCmdRequestUpdateFreeChip = 40,
    kCmdNotifyFriendsInfo = 41,
    kCmdRequestFriendsStatus = 42,
    kCmdNotifyFriendsStatus = 42,
    kCmdRequestJoinRoomWithFriend = 43,
    kCmdNotifyMyGiftCode = 44,
    kCmdNotifyGiftCodeResult = 44,
    kCmdRequestChangeMinBet = 45,
    kCmdNotifyChangeMinBet = 46,
    kCmdNotifyGameLog = 47,

    // Poker.
    kCmdNotifyDealCard = 201,
    kCmdNotifyChangeTurn = 202,  // also Tiến lên and Tá lả
    kCmdRequestBet = 203,
    kCmdNotifyBet = 204,
    kCmdRequestPublicCards = 205,
    kCmdNotifyPublicCards = 206,
    kCmdRequestChoosePublicCard = 207,
    kCmdNotifyChoosePublicCard = 208,

    // Tá lả and Tiến lên.
    kCmdNotifyGetCard = 220,
    kCmdNotifyThrowCard = 221,
    kCmdNotifySpendCard = 222,
    kCmdNotifyU = 223,          // an instant win
    kCmdNotifyShowCards = 224,  // also Mậu binh
    kCmdNotifyRankTLTT = 225,

    // Slot machine.
    kCmdRequestSpinSlotMachine = 230,
    kCmdRequestSlotJackpot = 231,
};
