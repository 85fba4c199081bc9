// Slot machine lines: the pay table walk with its wild and scatter rules, the
// six orders of a line, the five lines of a window, and the reel strip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "logic/GameLogicSlotMachine.h"

namespace {

using SERVER::GameLogicSlotMachine;
using SERVER::sSlotReward;
using Slot = GameLogicSlotMachine;

constexpr int kNone = Slot::kRewardNone;
constexpr int kMoney = Slot::kRewardMoney;
constexpr int kFree = Slot::kRewardFreeSpins;
constexpr int kJackpot = Slot::kRewardJackpot;

class SlotLinesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        srand48(1);
        GameLogicSlotMachine::initStaticData();
    }
};

struct LineCase {
    const char* what;
    int a, b, c;
    bool betLine;
    int type;
    int value;
};

TEST_F(SlotLinesTest, OneLineInAnyOrderOfItsSymbols) {
    const LineCase cases[] = {
        {"three cherries", 0, 0, 0, true, kMoney, 3},
        {"two cherries anywhere", 5, 0, 0, true, kMoney, 2},
        {"a cherry alone", 3, 4, 0, true, kMoney, 1},
        {"a cherry off the bet lines", 0, 3, 4, false, kNone, 0},
        {"three bells", 5, 5, 5, true, kMoney, 110},
        {"a mix of bars", 8, 6, 7, true, kMoney, 10},
        {"two bars and a third", 7, 7, 6, true, kMoney, 10},
        {"three sevens", 11, 11, 11, true, kMoney, 800},
        {"three diamonds", 12, 12, 12, true, kMoney, 500},
        {"scatters pay off the bet lines", 10, 10, 10, false, kMoney, 120},
        {"three free-spin symbols", 9, 9, 9, true, kFree, 8},
        {"free spins only on a bet line", 9, 9, 9, false, kNone, 0},
        {"three big wins", 13, 13, 13, true, kJackpot, 1},
        {"big wins only on a bet line", 13, 13, 13, false, kNone, 0},
        {"three wilds on a bet line", 14, 14, 14, true, kJackpot, 1},
        {"three wilds off the bet lines are scatters", 14, 14, 14, false, kMoney, 120},
        {"two wilds take the third symbol", 14, 5, 14, true, kMoney, 110},
        {"two wilds and a free-spin symbol", 9, 14, 14, true, kFree, 8},
        {"two wilds and a big win", 14, 13, 14, true, kJackpot, 1},
        {"a wild and a pair", 11, 14, 11, true, kMoney, 800},
        {"a wild and a pair off the bet lines", 11, 14, 11, false, kNone, 0},
        {"a wild and two scatters off the bet lines", 10, 14, 10, false, kMoney, 120},
        {"a wild with a cherry and a grape", 0, 14, 3, true, kMoney, 2},
        {"a wild between two bars", 6, 14, 7, true, kMoney, 10},
        {"a wild between two bars off the bet lines", 6, 14, 7, false, kNone, 0},
        {"a wild with nothing to join stands for a cherry", 3, 14, 4, true, kMoney, 1},
        {"a wild with nothing to join off the bet lines", 3, 14, 4, false, kNone, 0},
        {"nothing", 1, 2, 3, true, kNone, 0},
    };
    for (const LineCase& c : cases) {
        const sSlotReward r = Slot::getLineBonus(c.a, c.b, c.c, c.betLine);
        EXPECT_EQ(r.type, c.type) << c.what << " (" << c.a << ", " << c.b << ", " << c.c << ")";
        EXPECT_EQ(r.value, c.value) << c.what << " (" << c.a << ", " << c.b << ", " << c.c << ")";
    }
}

TEST_F(SlotLinesTest, PatternMatchReadsTheSymbolsInTheirOrder) {
    // The walk alone does not reorder: a cherry pays only as the first symbol.
    EXPECT_EQ(Slot::compareSlots(0, 3, 4, true).value, 1);
    EXPECT_EQ(Slot::compareSlots(3, 4, 0, true).type, kNone);
    // A symbol -1 given to the walk matches only an entry's "any".
    EXPECT_EQ(Slot::compareSlots(0, 0, -1, true).value, 2);
    EXPECT_EQ(Slot::compareSlots(-1, -1, -1, true).type, kNone);
}

struct WindowCase {
    const char* what;
    int32_t window[Slot::kWindowSize];  // 3 x reel + row, rows top to bottom
    int lines;
    int64_t sum;
    int freeSpins;
    bool jackpot;
    bool doubled;
};

TEST_F(SlotLinesTest, WindowLinesAndTheirBets) {
    const WindowCase cases[] = {
        // Reels:        1: top mid bot   2: top mid bot   3: top mid bot
        // Line 5 (top of reel 1, middle, bottom of reel 3) holds scatter, wild, scatter; it is not
        // bet with 3 lines, yet the wild turns into a scatter: 120. Line 1 (1, wild, 2) is bet and
        // pays a cherry: 1.
        {"an unbet line of scatters and a wild", {10, 1, 3, 5, 14, 11, 4, 2, 10}, 3, 121, 0, false, false},
        {"the same window with every line bet", {10, 1, 3, 5, 14, 11, 4, 2, 10}, 5, 122, 0, false, false},
        // Cherries down the middle row only.
        {"three cherries on line 1", {1, 0, 2, 3, 0, 4, 5, 0, 11}, 1, 3, 0, false, false},
        // Free-spin symbols along the top row: line 2 needs 2 lines.
        {"free spins on an unbet line", {9, 1, 2, 9, 3, 4, 9, 5, 11}, 1, 0, 0, false, false},
        {"free spins on a bet line", {9, 1, 2, 9, 3, 4, 9, 5, 11}, 2, 0, 8, false, false},
        // Big wins on the rising diagonal (line 4), and a diamond in a corner.
        {"a jackpot doubled by a diamond", {12, 1, 13, 2, 13, 3, 13, 4, 5}, 4, 0, 0, true, true},
        {"the diamond alone pays nothing", {12, 1, 2, 3, 4, 5, 9, 11, 1}, 5, 0, 0, false, true},
    };
    for (const WindowCase& c : cases) {
        const SERVER::sSlotWin win = Slot::getWindowBonus(c.window, c.lines);
        EXPECT_EQ(win.sum, c.sum) << c.what;
        EXPECT_EQ(win.freeSpins, c.freeSpins) << c.what;
        EXPECT_EQ(win.jackpot, c.jackpot) << c.what;
        EXPECT_EQ(win.doubled, c.doubled) << c.what;
    }
}

TEST_F(SlotLinesTest, StripHoldsEverySymbolNoMoreThanItsCopies) {
    const int copies[Slot::kNumSymbols] = {12, 46, 35, 31, 25, 17, 17, 15, 13, 24, 8, 6, 3, 2, 2};
    for (long seed : {1L, 2L, 77L, 123456L}) {
        srand48(seed);
        GameLogicSlotMachine::initStaticData();
        int counts[Slot::kNumSymbols] = {};
        for (int32_t symbol : Slot::items) {
            ASSERT_GE(symbol, 0) << "seed " << seed;
            ASSERT_LT(symbol, Slot::kNumSymbols) << "seed " << seed;
            ++counts[symbol];
        }
        // A position whose walk found no copy left keeps a cherry, so only cherries may exceed.
        for (int s = 1; s < Slot::kNumSymbols; ++s)
            EXPECT_LE(counts[s], copies[s]) << "symbol " << s << ", seed " << seed;
        // The walk reaches every symbol early on, so even the rarest are on the strip.
        for (int s = 0; s < Slot::kNumSymbols; ++s)
            EXPECT_GT(counts[s], 0) << "symbol " << s << ", seed " << seed;
    }
}

TEST_F(SlotLinesTest, StaticDataTablesAndJackpotsAfterInit) {
    Slot::jackpots[2] = 777;
    GameLogicSlotMachine::initStaticData();
    EXPECT_EQ(Slot::getJackpot(2), 0);
    EXPECT_EQ(Slot::getJackpot(-1), 0);
    EXPECT_EQ(Slot::getJackpot(Slot::kNumJackpots), 0);
    const int32_t values[Slot::kNumRewardValues] = {1,   2,   3,   7,   13, 18, 30, 110, 10, 100, 150,
                                                    250, 120, 800, 500, -1, -2, -3, -4,  -5, 8};
    for (int i = 0; i < Slot::kNumRewardValues; ++i)
        EXPECT_EQ(Slot::rewardValues[i], values[i]) << "value " << i;
    EXPECT_EQ(Slot::rewardItems[25].value, Slot::kCodeThreeWilds);
    EXPECT_EQ(Slot::rewardItems[0].first, Slot::kCherry);
}

}  // namespace
