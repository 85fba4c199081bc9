// The end of a Hong Kong stud hand on a table of the real local server: the showdown's reveal
// (the kept cards face up, a pair drawn swapped kept so), the best hand's name, the winners paid
// in chair order with the step the result's seconds give, the lit cards; the short form of a
// hand everybody else folded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "HKTableFixture.h"
#include "PokerRule.h"

namespace {

class HKResultTest : public HKTableFixture {
  protected:
    void SetUp() override {
        HKTableFixture::SetUp();
        ASSERT_TRUE(openTable());
    }
    // Plays (check, or fold to a bet) until a result that matches; its index in the results.
    bool untilResult(const std::function<bool(const PokerHKData&)>& wanted, size_t& index,
                     float seconds = 900) {
        double answered = -1;
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            const std::vector<HKEvent> results = table->of("result");
            for (size_t k = seen; k < results.size(); ++k) {
                seen = k + 1;
                // Whole presentation wanted: wait for its 12 s to pass before answering.
                if (wanted(table->resultStates[k])) {
                    index = k;
                    return true;
                }
            }
            const std::vector<HKEvent> turns = table->of("turn");
            if (!turns.empty() && turns.back().chair == myChair() && turns.back().t > answered) {
                answered = turns.back().t;
                const PokerHKData d = state();
                table->actionBar->sendMsg(d.roundBet - d.handBet[myChair()] > 0 ? (callDown ? 4 : 1) : 3);
            }
            frames(1);
        }
        return false;
    }
    static int stillIn(const PokerHKData& d) {
        int n = 0;
        for (int c = 0; c < 5; ++c) n += d.playerState[c] == 1;
        return n;
    }
    bool callDown = true;
    size_t seen = 0;
};

}  // namespace

TEST_F(HKResultTest, AShowdownRevealsTheHandsAndPaysTheBestHandAfterItsStepWithItsName) {
    size_t k = 0;
    ASSERT_TRUE(untilResult([](const PokerHKData& d) { return stillIn(d) >= 2; }, k));
    const HKEvent result = table->of("result")[k];
    const PokerHKData d = table->resultStates[k];
    const double t = result.t;
    ASSERT_TRUE(runUntil([&] { return studTime() > t + result.seconds - 0.5; }, 20));
    ASSERT_FALSE(result.list.empty());
    const int best = result.list[0];
    int winners = 0;
    for (int64_t w : result.wins) winners += w > 0;
    const float step = static_cast<float>(result.seconds - 1) / static_cast<float>(winners + 1);

    // At once: every hand still in face up, with a pair drawn swapped kept so.
    for (int c = 0; c < 5; ++c) {
        if (d.playerState[c] != 1) continue;
        SCOPED_TRACE("chair " + std::to_string(c));
        const int seat = table->panel->cChair(c);
        bool revealed = false;
        for (const HKCall& call : table->panel->since(t, "cards")) {
            if (call.seat != seat || call.t > t + 1e-6 ||
                call.cards.size() != static_cast<size_t>(d.hands[c].cardCount))
                continue;
            std::vector<int> want(d.hands[c].cards, d.hands[c].cards + d.hands[c].cardCount);
            if (table->shownCardChoice[c] == 1) std::swap(want[0], want[1]);
            EXPECT_EQ(want, call.cards);
            revealed = true;
        }
        EXPECT_TRUE(revealed);
    }
    // The best hand's chair: the win at once, the money step − 1 s later, its label 0.5 s after,
    // the lit cards at the step.
    const int seat = table->panel->cChair(best);
    std::vector<HKCall> flights, wins, lit;
    for (const HKCall& c : table->panel->since(t, "flight"))
        if (c.seat == seat) flights.push_back(c);
    for (const HKCall& c : table->panel->since(t, "win"))
        if (c.seat == seat) wins.push_back(c);
    for (const HKCall& c : table->panel->since(t, "hl"))
        if (c.seat == seat) lit.push_back(c);
    ASSERT_FALSE(wins.empty());
    EXPECT_NEAR(t, wins[0].t, 0.05);
    if (result.wins[best] > 0) {
        ASSERT_FALSE(flights.empty());
        EXPECT_EQ(result.wins[best], flights[0].value);
    }
    ASSERT_FALSE(lit.empty());
    EXPECT_EQ((std::vector<int>{1, 1, 1, 1, 1}), lit[0].cards);
    // Chairs before the best one add no delay: the best chair's steps start at the result.
    EXPECT_NEAR(t + step, lit[0].t, 0.06);
    if (!flights.empty()) {
        EXPECT_NEAR(t + step - 1.0, flights[0].t, 0.06);
    }
    // The winner's money label shows the result's table money half a second after the flight.
    bool label = false;
    for (const HKCall& c : table->panel->since(t + 0.01, "money"))
        if (c.seat == seat && c.value == table->resultMoney[k][best]) label = true;
    EXPECT_TRUE(label);
}

TEST_F(HKResultTest, AHandEverybodyElseFoldedIsPaidAfterASecondWithoutReveal) {
    callDown = false;
    size_t k = 0;
    ASSERT_TRUE(untilResult([](const PokerHKData& d) { return stillIn(d) == 1; }, k));
    const HKEvent result = table->of("result")[k];
    const PokerHKData d = table->resultStates[k];
    const double t = result.t;
    ASSERT_TRUE(runUntil([&] { return studTime() > t + 2.0; }, 5));
    int winner = -1;
    for (int c = 0; c < 5 && winner < 0; ++c)
        if (d.playerState[c] == 1) winner = c;
    ASSERT_GE(winner, 0);
    const int seat = table->panel->cChair(winner);
    EXPECT_TRUE(table->panel->since(t, "hl").empty()) << "no lit cards";
    for (const HKCall& c : table->panel->since(t, "cards")) EXPECT_GT(c.t, t + 1.9) << "no reveal";
    const std::vector<HKCall> flights = table->panel->since(t, "flight");
    ASSERT_EQ(1u, flights.size());
    EXPECT_EQ(seat, flights[0].seat);
    EXPECT_NEAR(t + 1.0, flights[0].t, 0.05);
    const std::vector<HKCall> wins = table->panel->since(t, "win");
    ASSERT_EQ(1u, wins.size());
    EXPECT_NEAR(t + 1.0, wins[0].t, 0.05);
    bool label = false;
    for (const HKCall& c : table->panel->since(t, "money"))
        if (c.seat == seat && std::abs(c.t - (t + 1.5)) < 0.05)
            label = c.value == table->resultMoney[k][winner];
    EXPECT_TRUE(label) << "the money label half a second after the flight";
}

TEST_F(HKResultTest, AShowdownThatPaysTheJackpotShowsItFirstThenPaysWithTwoSecondsLess) {
    // The room's count says this hand pays the jackpot (set while the hand runs; the result
    // brings the server's count afterwards).
    for (int attempt = 0; attempt < 8; ++attempt) {
        const size_t starts = table->of("start").size();
        ASSERT_TRUE(runUntil([&] { return table->of("start").size() > starts; }, 60));
        GlobalVar::room->jackpotCountdown = 1;
        const size_t results = table->of("result").size();
        size_t at = 0;
        if (!untilResult([](const PokerHKData&) { return true; }, at, 300)) continue;
        ASSERT_GT(table->of("result").size(), results);
        const HKEvent result = table->of("result")[at];
        if (stillIn(table->resultStates[at]) < 2 || result.list.empty()) continue;
        const double t = result.t;
        ASSERT_TRUE(runUntil([&] { return studTime() > t + result.seconds - 0.5; }, 20));
        const int seat = table->panel->cChair(result.list[0]);
        int winners = 0;
        for (int64_t w : result.wins) winners += w > 0;
        const float step = static_cast<float>(result.seconds - 2 - 1) / static_cast<float>(winners + 1);
        std::vector<HKCall> wins, lit;
        for (const HKCall& c : table->panel->since(t, "win"))
            if (c.seat == seat) wins.push_back(c);
        for (const HKCall& c : table->panel->since(t, "hl"))
            if (c.seat == seat) lit.push_back(c);
        ASSERT_FALSE(wins.empty());
        ASSERT_FALSE(lit.empty());
        EXPECT_GT(wins[0].t, t + 0.1) << "the winners wait for the jackpot show";
        EXPECT_NEAR(wins[0].t + step, lit[0].t, 0.06) << "the step counts two seconds less";
        return;
    }
    FAIL() << "no showdown came while the count said the jackpot pays";
}
