// The referee base's one split of a won amount into what the winner keeps,
// the win tax and the jackpot share: exact integers, nothing lost or made.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>

#include "CAbstractGameLogic.h"

namespace {

// Opens the protected split to the test; never instantiated.
class TaxProbe : public SERVER::CAbstractGameLogic {
  public:
    using CAbstractGameLogic::splitTax;
};

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

struct SplitCase {
    const char* what;
    int64_t amount;
    int winPercent, jackpotPercent;
    int64_t net, winTax, jackpot;
};
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.what;
}

class TaxSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(TaxSplitTest, KeepsTheTruncatedNetAndLosesNoChip) {
    const SplitCase& c = GetParam();
    const SERVER::STaxSplit s = TaxProbe::splitTax(c.amount, c.winPercent, c.jackpotPercent);
    EXPECT_EQ(s.net, c.net);
    EXPECT_EQ(s.winTax, c.winTax);
    EXPECT_EQ(s.jackpot, c.jackpot);
    EXPECT_EQ(s.net + s.winTax + s.jackpot, c.amount) << "the three parts add up to the amount";
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, TaxSplitTest,
    ::testing::Values(
        // A double would make 2,000 x (1 - 0.05 - 0.02) 1,859.
        SplitCase{"2,000 at 5 % + 2 %", 2000, 5, 2, 1860, 100, 40},
        SplitCase{"1,000 at 5 % + 2 %", 1000, 5, 2, 930, 50, 20},
        SplitCase{"no taxes", 12345, 0, 0, 12345, 0, 0},
        SplitCase{"only the jackpot tax", 1000, 0, 3, 970, 0, 30},
        // 300 x 0.41 is 122.99... in a double.
        SplitCase{"300 at 41 % jackpot tax", 300, 0, 41, 177, 0, 123},
        // 999 x 90 % = 899.1 and 999 x 3 % = 29.97: the win tax takes both fractions.
        SplitCase{"odd percents and an amount that does not divide", 999, 7, 3, 899, 71, 29},
        SplitCase{"one chip at 5 % + 2 %", 1, 5, 2, 0, 1, 0}, SplitCase{"zero", 0, 5, 2, 0, 0, 0},
        SplitCase{"a loss is not taxed", -2000, 5, 2, -2000, 0, 0},
        SplitCase{"the largest amount does not overflow", kMax, 5, 2, 8577735994274941500, 461168601842738791,
                  184467440737095516},
        SplitCase{"the largest amount untaxed", kMax, 0, 0, kMax, 0, 0},
        SplitCase{"the largest amount all to the jackpot", kMax, 0, 100, 0, 0, kMax},
        // Percents outside 0..100 are clamped, the jackpot's first.
        SplitCase{"a negative win tax counts as none", 1000, -5, 2, 980, 0, 20},
        SplitCase{"a win tax above 100 takes everything the jackpot leaves", 1000, 150, 2, 0, 980, 20},
        SplitCase{"taxes above 100 together", 1000, 60, 60, 0, 400, 600}));

}  // namespace
