#pragma once
// The server's outside world: encoded replies to the client, decoded
// requests, and the single stored player account in the settings store.
// There is one client and one account, so every uid given here is ignored.
#include <pb.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Records.pb.h"

// The encoded size each sender passes for a command, by message.
struct CmdBuf {
    static constexpr size_t NotifyError = 17;
    static constexpr size_t RequestLogin = 2489;
    static constexpr size_t NotifyLoginResult = 13245;
    static constexpr size_t RequestJoinGameServer = 17;
    static constexpr size_t NotifyJoinGameServerSuccess = 17;
    static constexpr size_t RequestLeftGameServer = 6;
    static constexpr size_t NotifyLeftGameServerSuccess = 6;
    static constexpr size_t RequestMyInfo = 6;
    static constexpr size_t NotifyMyInfo = 1409;
    static constexpr size_t RequestCardTopup = 399;
    static constexpr size_t NotifyCardTopup = 25;
    static constexpr size_t NotifyCCU = 5732;
    static constexpr size_t NotifySytemMsg = 81;
    static constexpr size_t RequestUpdateHardMode = 17;
    static constexpr size_t CheckIAP = 119;
    static constexpr size_t RequestCheckTN = 8;
    static constexpr size_t RequestCheckIAB = 16031;
    static constexpr size_t NotifyCheckIAB = 32;
    static constexpr size_t RequestJoinRoom = 40;
    static constexpr size_t NotifyJoinRoomSuccess = 22601;
    static constexpr size_t NotifyUserJoinRoom = 1434;
    static constexpr size_t RequestLeftRoom = 6;
    static constexpr size_t NotifyLeftRoomSuccess = 6;
    static constexpr size_t NotifyUserLeftRoom = 1423;
    static constexpr size_t ChatRoom = 276;
    static constexpr size_t NotifyUserReady = 17;
    static constexpr size_t NotifyGameEnd = 6;
    static constexpr size_t RequestBuyIn = 28;
    static constexpr size_t RequestStandUp = 6;
    static constexpr size_t NotifyKickFromRoom = 28;
    static constexpr size_t RequestRoomList = 39;
    static constexpr size_t NotifyRoomList = 1546;
    static constexpr size_t RequestInvitePlay = 1440;
    static constexpr size_t RequestAcceptInvitePlay = 39;
    static constexpr size_t RequestUpdateFreeChip = 17;
    static constexpr size_t NotifyFriendsInfo = 5008;
    static constexpr size_t RequestFriendsStatus = 6;
    static constexpr size_t NotifyFriendsStatus = 6106;
    static constexpr size_t RequestJoinRoomWithFriend = 12;
    static constexpr size_t NotifyMyGiftCode = 23;
    static constexpr size_t NotifyGiftCodeResult = 19;
    static constexpr size_t ChangeMinBet = 28;  // both 45 and 46
    static constexpr size_t NotifyGameLog = 3009;
    static constexpr size_t RequestSlotJackpot = 28;  // both directions
};

class Exchange {
  public:
    // Settings-store keys of the account.
    static constexpr const char* kKeyUserData = "uData";
    static constexpr const char* kKeyUserDataBad = "uData.bad";  // an undecodable record, kept aside
    static constexpr const char* kKeyHasData = "hasData";
    static constexpr const char* kKeyUserName = "uName";
    static constexpr const char* kKeyDisplayName = "displayName";
    static constexpr const char* kKeyAvatar = "avt";
    static constexpr const char* kKeyFbName = "fbName";
    static constexpr const char* kKeyFbUid = "fbUid";
    // Names of the integer fields reachable through get/setExtraIntInfo.
    static constexpr const char* kExtraLuckyPt = "luckyPt";
    static constexpr const char* kExtraRateVersion = "rateVersion";
    static constexpr size_t kUserDataSize = 63;

    static bool decodePBCmd(const uint8_t* bytes, size_t length, const pb_msgdesc_t* fields, void* record);
    // Encodes into a fresh buffer and hands it at once to the client dispatcher.
    static void sendPBCmd(uint32_t uid, const void* record, const pb_msgdesc_t* fields, size_t maxSize);
    // Encodes once; delivers once per non-zero uid, in list order.
    static void sendMultiPBCmd(const std::vector<uint32_t>& uids, const void* record,
                               const pb_msgdesc_t* fields, size_t maxSize);
    static bool encodePBCmd(const void* record, const pb_msgdesc_t* fields, size_t maxSize);
    // The same, keeping the encoded bytes (the server builds requests for itself this way).
    static bool encodePBCmd(const void* record, const pb_msgdesc_t* fields, size_t maxSize,
                            std::vector<uint8_t>& out);

    // The stored account.
    static sOfflineData getUserData();
    // Stores the record and flushes the store (or leaves the flush to the SaveTogether alive); false
    // when the record was not stored or the flush failed.
    static bool saveUserData(const sOfflineData& data);
    // The record as the file on the disk holds it now; false when it is not there or does not decode.
    static bool readSavedUserData(sOfflineData& data);
    // Keeps a stored record's bytes under "uData.bad" (or "uData.bad.1", ... when that already holds
    // other bytes) before something writes over "uData"; the store is flushed like a save.
    static void keepUserDataAside(const std::vector<unsigned char>& bytes);

    // While one lives, the saves of the stored account wait, and when the outermost one ends (or
    // end() is called on it) everything written to the settings store reaches the disk in one flush:
    // what is one event to the player (a reward's chips and its claimed flag) is saved whole or not
    // at all, so a crash between two saves never pays twice.
    class SaveTogether {
      public:
        SaveTogether();
        ~SaveTogether() { end(); }
        void end();
        SaveTogether(const SaveTogether&) = delete;
        SaveTogether& operator=(const SaveTogether&) = delete;

      private:
        bool ended = false;
    };
    static void updateMoney(uint32_t uid, int64_t delta);
    static void saveFreeChipInfo(uint32_t uid, int type);
    static void setExtraIntInfo(uint32_t uid, const std::string& key, int value);
    static int getExtraIntInfo(uint32_t uid, const std::string& key, int defaultValue);
    static std::string getExtraStringInfo(uint32_t uid, const std::string& key,
                                          const std::string& defaultValue);
    static void setExtraStringInfo(uint32_t uid, const std::string& key, const std::string& value);
    static void setExtraBinaryInfo(uint32_t uid, const std::string& key, const std::vector<uint8_t>& value);
    static std::vector<uint8_t> getExtraBinaryInfo(uint32_t uid, const std::string& key);

    // Hooks of an online deployment; offline they keep nothing.
    static void saveMetric(const std::vector<uint8_t>& data);
    static std::vector<uint8_t> loadMetric();
    static void saveGiftCode(const std::string& text);
    static std::string loadGiftCode();
    static void sysAddGold(const std::string& userName, int64_t amount);
    static void checkIAP(uint32_t uid, const std::string& productId);
    static void handleCardTopup(uint32_t uid, uint32_t cardType, const std::string& cardData);
    static void kickUserFromServer(uint32_t uid);
    static void sendBinary(uint32_t uid, const uint8_t* bytes, size_t length);

    // "name surname,avatar" for bots and made-up winners.
    static std::string getRandomNameAndAvatar();
};
