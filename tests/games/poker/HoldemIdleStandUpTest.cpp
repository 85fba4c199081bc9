// The player who lets two turns of a game run out is stood up when it ends, and the table says
// why; one who plays a turn between two run-out ones keeps his seat and sees no such notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "HoldemTableFixture.h"
#include "UtilText.h"
#include "nodes/Label.h"
#include "ui/HeadbandMessage.h"

namespace {

// Bots that only check or call, so a hand runs to the river with the player in it.
class CallingHoldemReferee : public ListeningHoldemReferee {
  protected:
    int64_t botBetAmount(int chair) override {
        return std::max<int64_t>(0, getRoundBet() - getHandBet(chair));
    }
};

class HoldemIdleStandUpTest : public HoldemTableFixture {
  protected:
    void SetUp() override {
        HoldemTableFixture::SetUp();
        CBaseServer::setGameLogicFactory([](int kind, int) -> SERVER::CAbstractGameLogic* {
            return kind == kGamePokerUS ? new CallingHoldemReferee() : nullptr;
        });
        openTable();
    }
    // Whether a headband on the table reads the text.
    bool headbandSays(const std::string& text) const {
        for (eng::Node* child : table->getChildren()) {
            if (!dynamic_cast<HeadbandMessage*>(child)) continue;
            for (eng::Node* part : child->getChildren()) {
                auto* label = dynamic_cast<eng::Label*>(part);
                if (label && label->getString() == text) return true;
            }
        }
        return false;
    }
    // Plays the hands the player is dealt into: a call whenever he owes chips (played turns),
    // otherwise, on the turns `idle` picks by their number in the game, nothing until the server
    // checks for him. Stops once he is no longer seated or after `seconds`.
    bool playUntilStoodUp(const std::function<bool(int)>& idle, float seconds) {
        double answered = gameTime();
        int turnOfGame = 0;
        size_t starts = table->of("start").size();
        return runUntil(
            [&] {
                if (!seated()) return true;
                if (table->of("start").size() != starts) {
                    starts = table->of("start").size();
                    turnOfGame = 0;
                }
                const std::vector<TableEvent> turns = table->of("turn");
                if (turns.empty() || turns.back().chair != myChair() || turns.back().t <= answered)
                    return false;
                answered = turns.back().t;
                const PokerUSData d = state();
                const int64_t due = d.roundBet - d.handBet[myChair()];
                if (due > 0 || !idle(turnOfGame++)) {
                    table->actionBar->betMoney = due;
                    table->actionBar->sendMsg(due > 0 ? kBarActionCall : kBarActionCheck);
                }
                return false;
            },
            seconds);
    }
};

}  // namespace

TEST_F(HoldemIdleStandUpTest, TwoTurnsRunOutStandThePlayerUpWithANotice) {
    ASSERT_NE(nullptr, table);
    ASSERT_TRUE(seated());
    const std::string notice = util_getText("idleStandUp");
    ASSERT_FALSE(notice.empty());
    ASSERT_NE("idleStandUp", notice) << "the notice's text is in the texts";
    ASSERT_TRUE(playUntilStoodUp([](int) { return true; }, 600)) << "the player was never stood up";
    EXPECT_FALSE(seated());
    EXPECT_TRUE(headbandSays(notice)) << "nothing on the table says why the player stands";
}

TEST_F(HoldemIdleStandUpTest, APlayedTurnBetweenTwoRunOutOnesKeepsTheSeat) {
    ASSERT_NE(nullptr, table);
    ASSERT_TRUE(seated());
    // Every other turn of a game is played: the count never reaches two.
    EXPECT_FALSE(playUntilStoodUp([](int turn) { return turn % 2 == 0; }, 240));
    EXPECT_TRUE(seated());
    EXPECT_FALSE(headbandSays(util_getText("idleStandUp")));
    EXPECT_LT(table->timedOutTurns, GamePokerUSScene::kIdleStandUpTurns);
}
