#pragma once
// The client's slot machine (game kind 5): three reels of three symbols, five bet lines. The
// server decides each spin; the client reads every line against the pay table the game-start
// message carries, to show which lines won, how the money grows line by line and whether the
// spin is a big win. The money the player ends with is the server's.
#include <cstdint>
#include <utility>

#include "ClientGameLogic.h"
#include "Slot.pb.h"

namespace CLIENT {

struct payTableEntry {
    int32_t symbols[3];  // -1 matches any symbol
    int32_t reward;      // 1 or more: times the bet; -1 to -5: codes
};

class GameLogicSlotMachine : public CAbstractGameLogic {
  public:
    static constexpr int kEntries = 26;
    static constexpr int kPayValues = 21;
    // A line's result: kind (0 nothing, 1 money, 2 free spins, 3 jackpot) and value.
    using LineResult = std::pair<int, int>;

    void onInit() override {}
    int onServerMsg(int cmd, const unsigned char* data, unsigned len) override;
    void onUserJoinRoom(CUserInfo*, int) override {}
    void onUserLeftRoom(CUserInfo*, int) override {}
    void onUserDis(CUserInfo*, int) override {}
    void onUserReady(CUserInfo*, int) override {}
    void onGameStart(const unsigned char* data, unsigned len) override;
    void onGameEnd() override {}
    void update(float) override {}
    void onDestroy() override { printDestroyLine(); }

    void initSlotData();
    LineResult compareSlots(int a, int b, int c, bool played) const;
    LineResult getLineBonus(int a, int b, int c, bool played) const;
    int handleNotifyGameResult(const unsigned char* data, unsigned len);

    payTableEntry payTable[kEntries] = {};
    int32_t payValues[kPayValues] = {};

  private:
    LineResult scan(int a, int b, int c, bool played, int depth) const;
};

}  // namespace CLIENT
