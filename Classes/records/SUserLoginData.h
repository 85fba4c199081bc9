#pragma once
// What a login hands to the server: the account as loaded from the stored
// record, or a fresh one (new accounts and bots).
#include <cstdint>
#include <string>

// Positions of the one-time reward flags, wherever the four are kept.
enum RewardFlag {
    kRewardRated = 0,
    kRewardShared = 1,
    kRewardInvited = 2,
    kRewardLiked = 3,
    kRewardFlagCount = 4,
};

// Login states that the statistics read.
enum LoginState : int32_t {
    kLoginStateStored = 1,  // loaded from the stored record
    kLoginStateNew = -2,    // a new account, or a bot
};

struct SUserLoginData {
    uint32_t uid = 0;       // 1 for the local player, 0 for a bot
    std::string loginType;  // "u" guest, "f" social network
    std::string userName;
    std::string displayName;
    std::string avatar;  // a picture name from the random-name table, or empty
    int64_t money = 0;
    int32_t loginState = 0;
    uint8_t rewardFlags[kRewardFlagCount] = {0, 0, 0, 0};
};
