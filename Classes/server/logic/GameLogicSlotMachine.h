#pragma once
// The slot machine referee (game kind 5): three reels of three rows, five bet
// lines, free spins, a diamond that doubles a win, per-level jackpots fed by a
// tax on every win, and public win banners. The player spins with 230; every
// spin is answered with a result (31). The strip, the pay table and the
// jackpots are shared by every slot room and built once at server start.
#include <cstddef>
#include <cstdint>

#include "CAbstractGameLogic.h"
#include "MTRand.h"
#include "Slot.pb.h"

class CUserInfo;

namespace SERVER {

// One line's result.
struct sSlotReward {
    int32_t type;  // kRewardNone, kRewardMoney (value x bet), kRewardFreeSpins (value spins), kRewardJackpot
    int32_t value;
};

// A pay-table entry: three symbols (-1 = any) and a value (>= 1 a multiple of the bet, <= 0 a code).
struct sSlotRewardItem {
    int32_t first;
    int32_t second;
    int32_t third;
    int32_t value;
};

// What the lines of one window win.
struct sSlotWin {
    int64_t sum;        // multiples of the bet
    int32_t freeSpins;  // free spins won
    bool jackpot;
    bool doubled;  // a diamond anywhere in the window
};

class GameLogicSlotMachine : public CAbstractGameLogic {
  public:
    static constexpr int kNumSymbols = 15;
    static constexpr int kStripSize = 256;
    static constexpr int kNumRewardValues = 21;
    static constexpr int kNumRewardItems = 26;
    static constexpr int kNumJackpots = 5;  // one per room level
    static constexpr int kNumReels = 3;
    static constexpr int kNumRows = 3;
    static constexpr int kWindowSize = kNumReels * kNumRows;
    static constexpr int kMaxLines = 5;
    static constexpr int kBigWin = 110;  // a sum from which the win is announced
    static constexpr int kFakeBannerOdds = 300;
    static constexpr int kBannerType = 4;

    enum Symbol : int32_t {
        kCherry = 0,
        kOrange = 1,
        kWaterMelon = 2,
        kGrape = 3,
        kLemon = 4,
        kBell = 5,
        kBar1 = 6,
        kBar2 = 7,
        kBar3 = 8,
        kFreeSpin = 9,
        kScatter = 10,
        kSeven = 11,
        kDiamond = 12,
        kBigWinSymbol = 13,
        kWild = 14,
    };
    enum RewardType : int32_t { kRewardNone = 0, kRewardMoney = 1, kRewardFreeSpins = 2, kRewardJackpot = 3 };
    // Special codes of the pay table.
    enum RewardCode : int32_t {
        kCodeFreeSpins = -1,
        kCodeWildFirst = -2,
        kCodeTwoWilds = -3,
        kCodeThreeWilds = -4,
        kCodeBigWin = -5,
    };
    enum Step : int32_t { kStepFreeSpin = 2, kStepAutoSpin = 5, kStepEndGame = 13, kStepStartGame = 14 };
    static constexpr int kFreeSpinsWon = 8;
    static constexpr int kAutoSpinLines = 3;

    static int32_t rewardValues[kNumRewardValues];
    static sSlotRewardItem rewardItems[kNumRewardItems];
    static int32_t items[kStripSize];  // the reel strip
    static int64_t jackpots[kNumJackpots];

    // Builds the pay data and the strip (with lrand48) and clears the jackpots. Called once at
    // server start, after the C generator is seeded.
    static void initStaticData();
    static bool isStaticDataReady();
    // The jackpot of a room level; 0 outside the levels.
    static int64_t getJackpot(int level);

    static sSlotReward getLineBonus(int a, int b, int c, bool betLine);
    static sSlotReward compareSlots(int a, int b, int c, bool betLine);
    // Every line of a window, the first `lines` of them bet.
    static sSlotWin getWindowBonus(const int32_t window[kWindowSize], int lines);
    static void printReward(sSlotReward reward);

    GameLogicSlotMachine();
    ~GameLogicSlotMachine() override;

    int handleUserSpin(CUserInfo* user, const uint8_t* bytes, size_t length);
    int handleUserSpinEx(CUserInfo* user, const CommandRequestSpinSlotMachine& request);

    void onInit() override;
    int canUserJoinRoom(CUserInfo* user, int chair) override;
    int onUserMsg(CUserInfo* user, int cmdId, const uint8_t* bytes, size_t length) override;
    void onUserJoinRoom(CUserInfo* user, int chair) override;
    void onUserLeftRoom(CUserInfo* user, int chair) override;
    void onUserDis(CUserInfo* user, int chair) override;
    void onViewerJoinRoom(CUserInfo* user) override;
    void onViewerLeftRoom(CUserInfo* user) override;
    void onUserBuyIn(CUserInfo* user, int chair, int64_t amount) override;
    void onUserStandUp(CUserInfo* user, int chair) override;
    int onUserReady(CUserInfo* user, int chair) override;
    void onGameStart() override;
    void onGameEnd() override;
    void onUpdate(float seconds) override;
    void onDestroy() override;
    int canUserLeftRoom(int chair) override;

    void onDelayCall(int step) override;

    int getFreeSpins() const { return freeSpins; }
    int getCurLines() const { return curLines; }
    int getSpinCount() const { return spinCount; }

  private:
    CUserInfo* playerAtChair0() const;
    CommandNotifyGameResultSlotMachine makeResult(const int32_t window[kWindowSize], const CUserInfo* user,
                                                  int lines) const;
    // The answer to a spin that was refused: no win, the true money and free spins.
    void sendRefusedSpin(CUserInfo* user, int lines);
    void sendBanners(const CUserInfo* user, int64_t sum, bool jackpot);

    MTRand_int32 generator;
    int32_t freeSpins;
    int32_t curLines;  // the lines of the last paid spin; free spins play them
    int32_t spinCount;
};

}  // namespace SERVER
