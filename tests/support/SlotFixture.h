#pragma once
// A slot machine room with one player at chair 0 whose game has started, and
// a way to choose the window of the next spin: the strip is laid out around
// the positions the shared generator will draw for the three reels.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "CGameConfig.h"
#include "CommandIds.h"
#include "MTRand.h"
#include "RoomHarness.h"
#include "Slot.pb.h"
#include "logic/GameLogicSlotMachine.h"

class SlotFixture : public RoomHarness {
  protected:
    using Slot = SERVER::GameLogicSlotMachine;

    void SetUp() override {
        RoomHarness::SetUp();
        std::memcpy(savedItems, Slot::items, sizeof savedItems);
        std::memcpy(savedJackpots, Slot::jackpots, sizeof savedJackpots);
    }
    void TearDown() override {
        std::memcpy(Slot::items, savedItems, sizeof savedItems);
        std::memcpy(Slot::jackpots, savedJackpots, sizeof savedJackpots);
        RoomHarness::TearDown();
    }

    // The player sits down and the game starts one second later.
    Slot* openSlot(int64_t tableMoney, int level = 0, const Tune& tune = nullptr) {
        openRoom(
            kGameSlotMachine, level, [] { return new Slot(); }, tune);
        reseed(11, 11);
        player = seatHuman(0, tableMoney);
        tickRoom(1);
        return referee<Slot>();
    }

    int64_t bet() const { return table()->getBet(); }

    // The next spin shows this window (3 x reel + row). Reseeds the shared generator.
    void showNext(const int32_t (&window)[Slot::kWindowSize]) {
        for (unsigned long seed = 1;; ++seed) {
            MTRand_int32 draw;
            draw.seed(seed);
            int start[Slot::kNumReels];
            bool used[Slot::kStripSize] = {};
            bool clash = false;
            for (int reel = 0; reel < Slot::kNumReels; ++reel) {
                start[reel] = static_cast<int>(draw() & (Slot::kStripSize - 1));
                for (int row = 0; row < Slot::kNumRows; ++row) {
                    const int at = (start[reel] + row) % Slot::kStripSize;
                    clash = clash || used[at];
                    used[at] = true;
                }
            }
            // Keep the 1-in-300 made-up banner out of the way.
            if (clash || draw() % Slot::kFakeBannerOdds == 0) continue;
            for (int32_t& symbol : Slot::items) symbol = Slot::kOrange;
            for (int reel = 0; reel < Slot::kNumReels; ++reel)
                for (int row = 0; row < Slot::kNumRows; ++row)
                    Slot::items[(start[reel] + row) % Slot::kStripSize] = window[Slot::kNumRows * reel + row];
            draw.seed(seed);
            return;
        }
    }

    int spin(int lines, CUserInfo* who = nullptr) {
        CommandRequestSpinSlotMachine req = CommandRequestSpinSlotMachine_init_zero;
        req.cmdId = kCmdRequestSpinSlotMachine;
        req.lines = lines;
        return request(who ? who : player, &req, CommandRequestSpinSlotMachine_fields);
    }

    CommandNotifyGameResultSlotMachine lastResult() const {
        return lastAs<CommandNotifyGameResultSlotMachine>(kCmdNotifyGameResult,
                                                          CommandNotifyGameResultSlotMachine_fields);
    }

    // The jackpot tax of a win and the part of it that feeds the level's jackpot.
    int64_t taxOf(int64_t win) const { return win * referee<Slot>()->getParam().jackpotTax / 100; }

    CUserInfo* player = nullptr;
    int32_t savedItems[Slot::kStripSize];
    int64_t savedJackpots[Slot::kNumJackpots];
};
