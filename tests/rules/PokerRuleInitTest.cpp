// The poker tables are filled the way the application fills them: initRule runs
// once at launch and once more when the local server starts. Every poker test
// in this binary runs after that, as every caller in the system does.
#include <gtest/gtest.h>

#include <cstring>

#include "PokerRule.h"

namespace {

class StartUpRules : public ::testing::Environment {
  public:
    void SetUp() override {
        for (int run = 0; run < PokerRule::kInitRuleRunsAtStartUp; ++run) PokerRule::initRule();
    }
};

const ::testing::Environment* const kStartUp = ::testing::AddGlobalTestEnvironment(new StartUpRules);

// POKER_CHANCE as the table stores it, before any run.
const float kStoredChance[4][12] = {
    {0, 0.85f, 0.536557f, 0.131566f, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0.73f, 0.47273f, 0.089899f, 0.3595959f, 0.1797979f, 0.404545f, 0.3378788f, 0.1797979f, 0.0449495f,
     0.0898989f, 0.044949494f},
    {0, 0.4f, 0.27272728f, 0.045454547f, 0.18181819f, 0.09090909f, 0.204545f, 0.204545f, 0.09090909f,
     0.02272727f, 0.0454545f, 0.022727f},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

}  // namespace

TEST(PokerRuleInit, BotsReadAQuarterOfTheStoredChancesAfterStartUp) {
    ASSERT_EQ(PokerRule::kInitRuleRunsAtStartUp, 2);
    EXPECT_FLOAT_EQ(PokerRule::POKER_CHANCE[0][1], 0.2125f);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 12; ++c)
            EXPECT_FLOAT_EQ(PokerRule::POKER_CHANCE[r][c], kStoredChance[r][c] / 4)
                << "round " << r << " column " << c;
    // The cumulative type shares are never halved.
    EXPECT_FLOAT_EQ(PokerRule::POKER_PSUM[1], 0.612f);
    EXPECT_FLOAT_EQ(PokerRule::POKER_PSUM[9], 1.0f);
}

TEST(PokerRuleInit, AnotherRunHalvesAgainAndRewritesTheSamePatterns) {
    float chance[4][12];
    std::memcpy(chance, PokerRule::POKER_CHANCE, sizeof chance);
    CardUtils::sGroupAttribute g[PokerRule::kNumPokerTypes], b[PokerRule::kNumBinhTypes];
    std::memcpy(g, PokerRule::gDef, sizeof g);
    std::memcpy(b, PokerRule::bDef, sizeof b);

    PokerRule::initRule();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 12; ++c) EXPECT_FLOAT_EQ(PokerRule::POKER_CHANCE[r][c], chance[r][c] / 2);
    EXPECT_EQ(std::memcmp(g, PokerRule::gDef, sizeof g), 0);
    EXPECT_EQ(std::memcmp(b, PokerRule::bDef, sizeof b), 0);

    std::memcpy(PokerRule::POKER_CHANCE, chance,
                sizeof chance);  // leave the start-up state to the other tests
}
