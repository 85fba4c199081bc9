// Many random spins on the real strip (fixed seeds): after every message the
// money, the free spins, the lines played and the jackpot must add up.
#include "RandomGames.h"
#include "SlotFixture.h"

namespace {

class SlotRandomGameTest : public RandomGames<SlotFixture>, public ::testing::WithParamInterface<unsigned> {};

// Each spin is one game: the request, its one result and the money that moved.
TEST_P(SlotRandomGameTest, MoneyFreeSpinsAndJackpotAddUpAfterEverySpin) {
    Slot* slot = nullptr;
    int64_t b = 0;
    int level = 0;
    int results = 0;
    int freeSpinsPlayed = 0;
    int n = 0;  // spins so far

    RandomGame game;
    game.setUp = [&] {
        srand48(seed());  // lays out the strip
        Slot::initStaticData();
        slot = openSlot(2000000);
        ASSERT_NE(slot, nullptr);
        b = bet();
        level = slot->getParam().id;
    };
    // Every result the player receives shows his true table money and free spins.
    game.check = [&](const SentRecord& s) {
        if (s.cmdId != kCmdNotifyGameResult) return;
        CommandNotifyGameResultSlotMachine r = CommandNotifyGameResultSlotMachine_init_zero;
        ASSERT_TRUE(s.decode(CommandNotifyGameResultSlotMachine_fields, r));
        ++results;
        EXPECT_EQ(r.tableMoney, player->tableMoney);
        EXPECT_EQ(r.freeSpins, slot->getFreeSpins());
        ASSERT_EQ(r.items_count, 9u);
        for (int i = 0; i < 9; ++i) {
            EXPECT_GE(r.items[i], 0);
            EXPECT_LT(r.items[i], Slot::kNumSymbols);
        }
    };
    game.act = [&] {
        const int asked = chance(8) - 1;  // -1 .. 6, some refused
        const int64_t moneyBefore = player->tableMoney;
        const int64_t jackpotBefore = Slot::getJackpot(level);
        const int freeBefore = slot->getFreeSpins();
        const int linesBefore = slot->getCurLines();
        const int resultsBefore = results;
        clearSends();
        ASSERT_EQ(spin(asked), 0);
        ASSERT_EQ(results, resultsBefore + 1) << "spin " << n << " got no answer";
        const auto r = lastResult();

        const bool freeSpin = freeBefore > 0;
        const bool refused = !freeSpin && (asked < 1 || asked > Slot::kMaxLines || b * asked > moneyBefore);
        if (refused) {
            EXPECT_EQ(player->tableMoney, moneyBefore) << "spin " << n;
            EXPECT_EQ(Slot::getWindowBonus(r.items, Slot::kMaxLines).sum, 0) << "spin " << n;
            ++n;
            return;
        }
        const int played = freeSpin ? linesBefore : asked;
        EXPECT_EQ(r.lines, played) << "spin " << n;
        const SERVER::sSlotWin win = Slot::getWindowBonus(r.items, played);
        int64_t w = b * win.sum + (win.jackpot ? jackpotBefore : 0);
        if (win.doubled) w *= 2;
        const int64_t tax = taxOf(w);
        const int64_t cost = freeSpin ? 0 : b * played;
        EXPECT_EQ(player->tableMoney, moneyBefore - cost + w - tax) << "spin " << n;
        EXPECT_EQ(Slot::getJackpot(level), (win.jackpot ? 0 : jackpotBefore) + tax / 3) << "spin " << n;
        EXPECT_EQ(slot->getFreeSpins(), freeBefore - (freeSpin ? 1 : 0) + win.freeSpins) << "spin " << n;
        freeSpinsPlayed += freeSpin ? 1 : 0;
        ++n;
    };
    game.endId = kCmdNotifyGameResult;
    game.ticksPerGame = 1;  // a spin is answered at once
    play(game, GetParam(), 3000);
    // The seeds are chosen so that the long run goes through free spins.
    EXPECT_GT(freeSpinsPlayed, 0) << "seed " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Seeds, SlotRandomGameTest, ::testing::Values(3u, 17u, 2024u));

}  // namespace
