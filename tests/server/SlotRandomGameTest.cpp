// Many random spins on the real strip (fixed seeds): after every message the
// money, the free spins, the lines played and the jackpot must add up.
#include <random>

#include "SlotFixture.h"

namespace {

class SlotRandomGameTest : public SlotFixture, public ::testing::WithParamInterface<unsigned> {};

TEST_P(SlotRandomGameTest, MoneyFreeSpinsAndJackpotAddUpAfterEverySpin) {
    const unsigned seed = GetParam();
    srand48(seed);
    Slot::initStaticData();
    Slot* slot = openSlot(2000000);
    ASSERT_NE(slot, nullptr);
    MTRand_int32().seed(seed);
    std::mt19937 pick(seed);
    const int64_t b = bet();
    const int level = slot->getParam().id;

    // Every result the player receives shows his true table money and free spins.
    int results = 0;
    onSend = [&](const SentRecord& s) {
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

    int freeSpinsPlayed = 0;
    for (int n = 0; n < 3000; ++n) {
        const int asked = static_cast<int>(pick() % 8) - 1;  // -1 .. 6, some refused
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
            continue;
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
        if (HasFailure()) return;
    }
    // The seeds are chosen so that the long run goes through free spins.
    EXPECT_GT(freeSpinsPlayed, 0) << "seed " << seed;
}

INSTANTIATE_TEST_SUITE_P(Seeds, SlotRandomGameTest, ::testing::Values(3u, 17u, 2024u));

}  // namespace
