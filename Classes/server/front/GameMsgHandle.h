#pragma once
// The server's only way to the client. The client dispatcher (or a test, or the
// world runner) fills these hooks; the server calls them synchronously from its
// sends, so the client's handling runs inside the server's call. Unset hooks
// drop what they are given.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "Command.pb.h"

class GameMsgHandle {
  public:
    using MsgHook = std::function<void(const uint8_t* bytes, size_t length)>;
    using CardTopupHook = std::function<void(const CommandNotifyCardTopup& result)>;
    using DailyGiftHook = std::function<void(int day, int64_t perDay)>;
    // Sees each send once, with its receivers (bots left out), before the deliveries.
    using SendHook =
        std::function<void(const std::vector<uint32_t>& uids, const uint8_t* bytes, size_t length)>;

    static GameMsgHandle* getInstance() {
        static GameMsgHandle instance;
        return &instance;
    }

    // Every encoded server command; the bytes are not kept after the call.
    void onGameMsg(const uint8_t* bytes, size_t length) const {
        if (msgHook) msgHook(bytes, length);
    }
    // A scratch-card result handed to the client directly (a failure code).
    void handleCardTopupResult(const CommandNotifyCardTopup& result) const {
        if (cardTopupHook) cardTopupHook(result);
    }
    // A daily gift was claimed: its day number (1 to 5) and the base amount per day.
    void handleFistLoginInDay(int day, int64_t perDay) const {
        if (dailyGiftHook) dailyGiftHook(day, perDay);
    }

    void onSend(const std::vector<uint32_t>& uids, const uint8_t* bytes, size_t length) const {
        if (sendHook) sendHook(uids, bytes, length);
    }

    void setMsgHook(MsgHook hook) { msgHook = std::move(hook); }
    void setSendHook(SendHook hook) { sendHook = std::move(hook); }
    void setCardTopupHook(CardTopupHook hook) { cardTopupHook = std::move(hook); }
    void setDailyGiftHook(DailyGiftHook hook) { dailyGiftHook = std::move(hook); }
    void clearHooks() {
        msgHook = nullptr;
        cardTopupHook = nullptr;
        dailyGiftHook = nullptr;
        sendHook = nullptr;
    }

  private:
    GameMsgHandle() = default;

    MsgHook msgHook;
    CardTopupHook cardTopupHook;
    DailyGiftHook dailyGiftHook;
    SendHook sendHook;
};
