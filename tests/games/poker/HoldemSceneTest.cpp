// The hold'em table scene on a table of the real local server: the deal and the blinds' timing,
// the bar the player gets on each turn, the pre-selection sent when the turn comes, the seats'
// labels for each bet, the fold, the golden backs of a jackpot hand and the blinds' text.
#include <gtest/gtest.h>

#include <algorithm>

#include "HoldemFixture.h"
#include "HoldemTable.h"
#include "ScreenDriver.h"
#include "UtilText.h"
#include "events/EventDispatcher.h"
#include "nodes/Label.h"
#include "scene/Director.h"
#include "support/PictureProbe.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/VSlider.h"

namespace {

class HoldemSceneTest : public HoldemFixture {
  protected:
    void SetUp() override {
        HoldemFixture::SetUp();
        VantoScene::setTableFactory(kGamePokerUS,
                                    [] { return static_cast<VantoScene*>(RecordingHoldem::create()); });
        enterHoldemTable();
        table = current<RecordingHoldem>();
        ASSERT_NE(nullptr, table);
    }
    // Frames until done() holds; with autoPlay the player checks, or folds to a bet, whenever his
    // turn is announced, so that the server keeps him at the table with his chips.
    bool runPlaying(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            if (done()) return true;
            const std::vector<TableEvent> turns = table->of("turn");
            if (autoPlay && !turns.empty() && turns.back().chair == myChair() &&
                turns.back().t > answeredTurn) {
                answeredTurn = turns.back().t;
                const PokerUSData d = state();
                const int64_t due = d.roundBet - d.handBet[myChair()];
                table->actionBar->sendMsg(due > 0 ? 1 : 3);
            }
            frames(1);
        }
        return done();
    }
    // Runs until a hand starts that the player plays; its start time and occupied seats.
    bool untilPlayedHandStarts(double& t0, float seconds = 300.0f) {
        const size_t seen = table->of("start").size();
        const bool ok = runPlaying(
            [&] {
                const std::vector<TableEvent> starts = table->of("start");
                return starts.size() > seen && playingThisHand();
            },
            seconds);
        if (ok) {
            t0 = table->of("start").back().t;
            occupied = table->of("start").back().seconds;
        }
        return ok;
    }
    bool autoPlay = false;
    double answeredTurn = -1;
    int occupied = 0;
    // Runs until the chair's turn is announced after the given time (true) or a result (false).
    bool untilTurnOrResult(int chair, double after) {
        auto turnCame = [&] {
            for (const TableEvent& e : table->of("turn"))
                if (e.t > after && e.chair == chair) return true;
            return false;
        };
        auto resultCame = [&] {
            for (const TableEvent& e : table->of("result"))
                if (e.t > after) return true;
            return false;
        };
        runUntil([&] { return turnCame() || resultCame(); }, 120);
        return turnCame();
    }
    static int status(int chair) {
        CRoomUser* seat = GlobalVar::room->getUserByChair(chair);
        return seat ? seat->getUserStatus() : -1;
    }
    RecordingHoldem* table = nullptr;
    testsupport::ScreenDriver screen;
};

}  // namespace

TEST_F(HoldemSceneTest, ThePlayersHandIsDealtCardByCardFromTheDealerThenTheBlindsFollow) {
    double t0 = 0;
    ASSERT_TRUE(untilPlayedHandStarts(t0));
    ASSERT_TRUE(runUntil([&] { return gameTime() > t0 + 0.5 * occupied + 2.5; }, 30));
    const PokerUSData d = state();
    const int n = GlobalVar::room->getMaxUser();
    std::vector<int> order;  // the playing chairs from the dealer around
    for (int k = 0; k < n; ++k) {
        const int c = (d.dealerChair + k) % n;
        if (d.playerState[c] != 0) order.push_back(c);
    }
    ASSERT_GE(order.size(), 2u);
    std::vector<PanelCall> deal;
    for (const PanelCall& c : table->panel->since(t0, "cards"))
        // The panel's own clearing of every seat at the start draws no card.
        if (c.t <= t0 + 0.2 * (2 * order.size()) + 0.05 && !c.cards.empty()) deal.push_back(c);
    ASSERT_EQ(2 * order.size(), deal.size());
    for (size_t i = 0; i < deal.size(); ++i) {
        SCOPED_TRACE("card " + std::to_string(i));
        const int chair = order[i % order.size()];
        EXPECT_EQ(table->panel->cChair(chair), deal[i].seat);
        EXPECT_EQ(i < order.size() ? 1 : 2, deal[i].value) << "first one card each, then two";
        EXPECT_NEAR(t0 + 0.2 * (i + 1), deal[i].t, 0.03) << "a card every 0.2 s";
        for (size_t k = 0; k < deal[i].cards.size(); ++k) {
            if (chair == myChair()) {
                EXPECT_EQ(d.hands[chair].cards[k], deal[i].cards[k]) << "the player's own cards face up";
            } else {
                EXPECT_EQ(-1, deal[i].cards[k]) << "everybody else's face down";
            }
        }
    }
    // The blinds: the small blind's bet after half a second per occupied seat, its label a
    // second later with the big blind's bet, the big blind's label a second after that.
    const double blindsAt = t0 + 0.5 * occupied;
    std::vector<TableEvent> bets;
    for (const TableEvent& e : table->of("bet"))
        if (e.t >= t0 && e.t < blindsAt + 2.5) bets.push_back(e);
    ASSERT_GE(bets.size(), 2u);
    EXPECT_EQ(d.smallBlindChair, bets[0].chair);
    EXPECT_NEAR(blindsAt, bets[0].t, 0.03);
    EXPECT_EQ(d.bigBlindChair, bets[1].chair);
    EXPECT_NEAR(blindsAt + 1.0, bets[1].t, 0.03);
    std::vector<PanelCall> labels;
    for (const PanelCall& c : table->panel->since(blindsAt, "action"))
        if (c.value == PLACT_SB || c.value == PLACT_BB) labels.push_back(c);
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(table->panel->cChair(d.smallBlindChair), labels[0].seat);
    EXPECT_EQ(PLACT_SB, labels[0].value);
    EXPECT_NEAR(blindsAt + 1.0, labels[0].t, 0.03);
    EXPECT_EQ(table->panel->cChair(d.bigBlindChair), labels[1].seat);
    EXPECT_EQ(PLACT_BB, labels[1].value);
    EXPECT_NEAR(blindsAt + 2.0, labels[1].t, 0.03);
    EXPECT_TRUE(table->actionBar->isVisible());
}

TEST_F(HoldemSceneTest, AJackpotHandDealsGoldenBacks) {
    autoPlay = true;
    double t0 = 0;
    ASSERT_TRUE(untilPlayedHandStarts(t0));
    // The next hand is the jackpot's: the room says so until its result.
    ASSERT_TRUE(
        runPlaying([&] { return table->of("result").size() > 0 && table->of("result").back().t > t0; }, 300));
    GlobalVar::room->jackpotCountdown = 1;
    ASSERT_TRUE(untilPlayedHandStarts(t0));
    GlobalVar::room->jackpotCountdown = 5;
    ASSERT_TRUE(runUntil([&] { return gameTime() > t0 + 3.0; }, 10));
    int backs = 0;
    for (const PanelCall& c : table->panel->since(t0, "cards")) {
        if (c.t > t0 + 3.0 || c.seat == table->panel->cChair(myChair())) continue;
        for (int card : c.cards) {
            EXPECT_EQ(-2, card) << "seat " << c.seat;
            ++backs;
        }
    }
    EXPECT_GT(backs, 0);
}

TEST_F(HoldemSceneTest, TheBarFollowsTheTurnsAndAPreselectionGoesOutWhenTheTurnComes) {
    PokerBar* bar = table->actionBar;
    bool sawFirstTurnMine = false, sawFirstTurnOther = false, checkedLaterTurn = false;
    // Hands until the player has had a later turn with a tick (the hands' course is the bots').
    for (int hand = 0; hand < 10 && !(checkedLaterTurn && (sawFirstTurnMine || sawFirstTurnOther)); ++hand) {
        double t0 = 0;
        ASSERT_TRUE(untilPlayedHandStarts(t0));
        heard().clear();
        bar->preselectedAction = 3;  // as if "check" were ticked before the hand's first turn
        ASSERT_TRUE(
            runUntil([&] { return !table->of("turn").empty() && table->of("turn").back().t >= t0; }, 30));
        screen.frames(4);
        double tickedAt = t0;
        if (table->of("turn").back().chair == myChair()) {
            // The hand's first turn is the player's: his betting captions; the tick is not sent.
            sawFirstTurnMine = true;
            EXPECT_EQ(1, bar->barState);
            EXPECT_TRUE(heard().bets.empty()) << "a pre-selection is not sent on the hand's first turn";
            EXPECT_FALSE(bar->getCheckBox(1)->isVisible());
            // Calls what is due (the logic's own figures) or checks, then ticks "check" again.
            const PokerUSData d = state();
            const int64_t due = d.roundBet - d.handBet[myChair()];
            bar->betMoney = due;
            bar->sendMsg(due > 0 ? 0 : 3);
            ASSERT_TRUE(runUntil([] { return !heard().bets.empty(); }, 2));
            heard().clear();
            tickedAt = gameTime();
            bar->preselectedAction = 3;
        } else {
            // Another chair acts first: pre-select mode, its boxes shown, nothing dimmed.
            sawFirstTurnOther = true;
            EXPECT_EQ(2, bar->barState);
            for (int n = 1; n <= 5; ++n) {
                EXPECT_TRUE(bar->getCheckBox(n)->isVisible()) << n;
                EXPECT_EQ(255, bar->getButton(n)->getOpacity()) << n;
            }
            EXPECT_FALSE(bar->getButton(6)->isVisible());
        }
        if (!untilTurnOrResult(myChair(), tickedAt)) continue;
        screen.frames(4);
        bool dealtSince = false;
        for (const TableEvent& e : table->of("deal"))
            if (e.t >= tickedAt && e.amount > 0) dealtSince = true;
        if (dealtSince) {
            EXPECT_TRUE(heard().bets.empty()) << "public cards dealt since the tick clear the pre-selection";
        } else {
            EXPECT_EQ((std::vector<int64_t>{0}), heard().bets)
                << "the ticked check goes out as the turn comes";
        }
        EXPECT_EQ(-1, bar->preselectedAction);
        checkedLaterTurn = true;
    }
    EXPECT_TRUE(checkedLaterTurn) << "the player never had a later turn";
}

TEST_F(HoldemSceneTest, EachBetLabelsItsSeatCheckCallOrBet) {
    autoPlay = true;
    double t0 = 0;
    ASSERT_TRUE(untilPlayedHandStarts(t0));
    // A few hands, so that checks and bets both come.
    const size_t results = table->of("result").size();
    ASSERT_TRUE(runPlaying([&] { return table->of("result").size() > results + 2; }, 600));
    int checked = 0;
    const std::vector<PanelCall> actions = table->panel->since(t0, "action");
    for (const TableEvent& bet : table->of("bet")) {
        if (bet.t < t0 + 0.5 * occupied + 2.1) continue;  // past the blinds
        if (bet.amount < 0) continue;
        // The label the scene gave that seat at that moment.
        const int seat = table->panel->cChair(bet.chair);
        auto it = std::find_if(actions.begin(), actions.end(), [&](const PanelCall& c) {
            return c.seat == seat && std::abs(c.t - bet.t) < 1e-6 && c.value >= PLACT_CHECK;
        });
        ASSERT_NE(actions.end(), it) << "no label for the bet of chair " << bet.chair;
        if (bet.amount == 0)
            EXPECT_EQ(PLACT_CHECK, it->value);
        else
            EXPECT_TRUE(it->value == PLACT_CALL || it->value == PLACT_BET) << it->value;
        ++checked;
    }
    EXPECT_GT(checked, 0) << "nobody bet after the blinds";
}

TEST_F(HoldemSceneTest, FoldingLeavesOnlyTheRevealButton) {
    bool turnCame = false;
    for (int hand = 0; hand < 6 && !turnCame; ++hand) {
        double t0 = 0;
        ASSERT_TRUE(untilPlayedHandStarts(t0));
        turnCame = untilTurnOrResult(myChair(), t0);
    }
    ASSERT_TRUE(turnCame);
    table->actionBar->sendMsg(1);
    ASSERT_TRUE(runUntil([&] { return table->actionBar->barState == 4; }, 3));
    EXPECT_EQ((std::vector<int64_t>{-1}), heard().bets);
    EXPECT_TRUE(table->actionBar->getButton(6)->isVisible());
    for (int n = 1; n <= 5; ++n) EXPECT_FALSE(table->actionBar->getButton(n)->isVisible()) << n;
    // Asking to show the folded hand.
    ASSERT_TRUE(screen.tap("bt6"));
    screen.frames(4);
    EXPECT_EQ((std::vector<int>{1}), heard().reveals);
}

// The raise slider follows the finger, touched through the engine's injection as a player would on
// the whole table (its seats beneath the panel): the coin stack pressed where it is drawn and
// dragged up, and the track tapped, move the amount to the value under the finger.
TEST_F(HoldemSceneTest, TheRaiseSliderMovesToTheValueUnderTheFinger) {
    PokerBar* bar = table->actionBar;
    bool turnCame = false;
    for (int hand = 0; hand < 6 && !turnCame; ++hand) {
        double t0 = 0;
        ASSERT_TRUE(untilPlayedHandStarts(t0));
        turnCame = untilTurnOrResult(myChair(), t0);
    }
    ASSERT_TRUE(turnCame);
    screen.frames(1);
    ASSERT_TRUE(screen.tap("bt5"));
    screen.frames(1);
    ASSERT_TRUE(bar->isRaisePanelOpen());
    VSlider* slider = bar->betSlider;
    const int64_t low = slider->getMinValue(), high = slider->getMaxValue();
    ASSERT_GT(high - low, 1000) << "the player has more than the least raise";
    const eng::Rect track = slider->getTrackRect();
    const float thumbHeight = slider->getThumbRect().size.height;
    const float travel = track.size.height - thumbHeight;
    ASSERT_GT(travel, 0.0f);
    // Where the thumb's centre stands at a fraction of the track, on the screen.
    auto at = [&](float fraction) {
        return slider->convertToWorldSpaceAR(
            eng::Vec2(track.getMidX(), track.origin.y + thumbHeight / 2 + fraction * travel));
    };
    auto valueAt = [&](double fraction) { return low + static_cast<int64_t>((high - low) * fraction); };
    auto amountShown = [&] {
        auto* label =
            dynamic_cast<eng::Label*>(bar->getRaisePanel()->getChildByTag(PokerBar::kTagRaiseAmount));
        return label ? label->getString() : std::string();
    };
    eng::EventDispatcher* touches = eng::Director::getInstance()->getEventDispatcher();
    auto drag = [&](const eng::Vec2& from, const eng::Vec2& to) {
        touches->injectTouchBegan(0, from);
        for (int step = 1; step <= 8; ++step)
            touches->injectTouchMoved(0, from + (to - from) * (step / 8.0f));
        touches->injectTouchEnded(0, to);
        screen.frames(1);
    };
    const int64_t tolerance = (high - low) / 100;

    const eng::Rect coin = testsupport::worldBox(slider->getThumb());
    drag(eng::Vec2(coin.getMidX(), coin.getMidY()), at(0.5f));
    EXPECT_NEAR(static_cast<double>(valueAt(0.5)), static_cast<double>(bar->betMoney), tolerance)
        << "the coin stack dragged half way up";
    EXPECT_EQ("$" + util_moneyShorten(bar->betMoney), amountShown());
    drag(at(0.5f), at(1.5f));
    EXPECT_EQ(high, bar->betMoney) << "dragged past the top: the whole table money";

    touches->injectTouchBegan(0, at(0.25f));
    touches->injectTouchEnded(0, at(0.25f));
    screen.frames(1);
    EXPECT_NEAR(static_cast<double>(valueAt(0.25)), static_cast<double>(bar->betMoney), tolerance)
        << "the track tapped a quarter of the way up";
    EXPECT_EQ("$" + util_moneyShorten(bar->betMoney), amountShown());
}

// The player's own check or call ends his turn on the screen as the bet is heard back: the bar
// leaves the turn's look at once, not a second later when the next turn is announced.
TEST_F(HoldemSceneTest, TheBarLeavesTheTurnAsThePlayersCheckOrCallIsHeard) {
    PokerBar* bar = table->actionBar;
    bool turnCame = false;
    for (int hand = 0; hand < 6 && !turnCame; ++hand) {
        double t0 = 0;
        ASSERT_TRUE(untilPlayedHandStarts(t0));
        turnCame = untilTurnOrResult(myChair(), t0);
    }
    ASSERT_TRUE(turnCame);
    screen.frames(1);
    ASSERT_TRUE(bar->barState == 0 || bar->barState == 1) << bar->barState;
    const PokerUSData d = state();
    const int64_t due = d.roundBet - d.handBet[myChair()];
    const double sent = gameTime();
    bar->betMoney = due;
    bar->sendMsg(due > 0 ? 0 : 3);
    auto myBetHeard = [&] {
        for (const TableEvent& e : table->of("bet"))
            if (e.t >= sent && e.chair == myChair()) return true;
        return false;
    };
    ASSERT_TRUE(runUntil(myBetHeard, 2));
    screen.frames(1);
    EXPECT_EQ(2, bar->barState) << "the bar still shows the player's turn after his "
                                << (due > 0 ? "call" : "check");
}

TEST_F(HoldemSceneTest, TheBlindsTextIsTheBetAndTwiceTheBet) {
    const int64_t saved = GlobalVar::room->minBet;
    GlobalVar::room->minBet = 500;
    EXPECT_EQ(util_moneyShorten(500) + "/$" + util_moneyShorten(1000), table->getBetMoney());
    GlobalVar::room->minBet = saved;
}
