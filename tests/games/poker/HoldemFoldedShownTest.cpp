// A folded hand its owner chose to show: at the showdown it is turned face up with the hands still
// in, while a folded hand nobody asked to show stays face down.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "HoldemTableFixture.h"
#include "ScreenDriver.h"

namespace {

class HoldemFoldedShownTest : public HoldemTableFixture {
  protected:
    void SetUp() override {
        HoldemTableFixture::SetUp();
        ASSERT_TRUE(openTable());
    }
    static int stillIn(const PokerUSData& d) {
        int n = 0;
        for (int c = 0; c < static_cast<int>(d.playerState_count); ++c)
            if (d.playerState[c] == kPokerPlayerIn) ++n;
        return n;
    }
    // The seats panel's face-up redraws of a seat at the result's moment.
    std::vector<PanelCall> cardsAt(int seat, double t) const {
        std::vector<PanelCall> out;
        for (const PanelCall& c : table->panel->calls)
            if (c.what == "cards" && c.seat == seat && std::abs(c.t - t) <= 0.03) out.push_back(c);
        return out;
    }
    // Plays hands until one ends in a showdown with the player folded; he folds at his first turn
    // of each hand, asking to show his hand when `reveal`. False when none came in the hands given.
    bool untilShowdownFolded(bool reveal, int hands, TableEvent& result, PokerUSData& data) {
        double answered = -1;
        size_t seen = table->of("result").size();
        const int budget = static_cast<int>(hands * 60 / kDt);
        for (int i = 0; i < budget; ++i) {
            const std::vector<TableEvent> results = table->of("result");
            if (results.size() > seen) {
                seen = results.size();
                const PokerUSData& d = table->resultStates.back();
                if (!table->resultJackpots.back() && stillIn(d) >= 2 &&
                    d.playerState[myChair()] == kPokerPlayerFolded) {
                    result = results.back();
                    data = d;
                    return true;
                }
            }
            const std::vector<TableEvent> turns = table->of("turn");
            if (!turns.empty() && turns.back().chair == myChair() && turns.back().t > answered) {
                answered = turns.back().t;
                table->actionBar->sendMsg(kBarActionFold);
                // The reveal button, as the player taps it once his bar shows only that.
                if (reveal && runUntil([&] { return table->actionBar->barState == kBarStateOutOfHand; }, 3))
                    screen.tap("bt6");
            }
            frames(1);
        }
        return false;
    }
    testsupport::ScreenDriver screen;
};

}  // namespace

TEST_F(HoldemFoldedShownTest, AShownFoldedHandIsTurnedUpAtTheShowdownAndAHiddenOneIsNot) {
    for (const bool reveal : {true, false}) {
        SCOPED_TRACE(reveal ? "shown" : "not shown");
        TableEvent r;
        PokerUSData d;
        ASSERT_TRUE(untilShowdownFolded(reveal, 30, r, d)) << "no showdown with the player folded";
        const int me = myChair();
        const std::vector<PanelCall> mine = cardsAt(table->panel->cChair(me), r.t);
        if (!reveal) {
            EXPECT_TRUE(mine.empty()) << "a folded hand nobody asked to show is not turned up";
            continue;
        }
        ASSERT_FALSE(mine.empty()) << "the shown folded hand is turned up with the others";
        for (int k = 0; k < d.hands[me].cardCount; ++k) EXPECT_EQ(d.hands[me].cards[k], mine.back().cards[k]);
        // Every hand still in is turned up too.
        for (int c = 0; c < static_cast<int>(d.playerState_count); ++c)
            if (d.playerState[c] == kPokerPlayerIn)
                EXPECT_FALSE(cardsAt(table->panel->cChair(c), r.t).empty()) << "chair " << c;
    }
}
