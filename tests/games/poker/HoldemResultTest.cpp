// The result of a hold'em hand on a table of the real local server: the order and timing of the
// showdown's pay-out (cards face up, the winner's best five, the name, the money flying after
// step - 1 s, the label half a second later, everything white again after step), the split pot,
// and the short form of a hand everybody else folded.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "HoldemFixture.h"
#include "HoldemTable.h"
#include "PokerRule.h"
#include "ScreenDriver.h"
#include "ServerSeed.h"

namespace {

constexpr double kTol = 0.03;

class HoldemResultTest : public HoldemFixture {
  protected:
    void SetUp() override {
        HoldemFixture::SetUp();
        // The hands are dealt from this seed, so every run plays the same ones: the kind of
        // result a test waits for comes at the same hand each time (on the clock it was luck
        // whether one came within the hands a test allows).
        ServerSeed::set(serverSeed());
        VantoScene::setTableFactory(kGamePokerUS,
                                    [] { return static_cast<VantoScene*>(RecordingHoldem::create()); });
        enterHoldemTable();
        table = current<RecordingHoldem>();
        ASSERT_NE(nullptr, table);
    }
    // Plays until the wanted kind of result has come and its presentation has run; false when none
    // came in the given hands. At each of his turns the player answers with `answer`, by default
    // checking, or folding to any bet.
    bool untilResult(const std::function<bool(const TableEvent&, const PokerUSData&)>& wanted, int hands,
                     TableEvent& result, PokerUSData& data, const std::function<void()>& answer = {}) {
        double answered = -1;
        size_t seen = table->of("result").size();
        // A minute of game time a hand at most, fixed before the hands are counted down.
        const int budget = static_cast<int>(hands * 60 / kDt);
        for (int i = 0; i < budget; ++i) {
            const std::vector<TableEvent> results = table->of("result");
            if (results.size() > seen) {
                seen = results.size();
                // A jackpot show delays the presentation; the flag is the one the result was shown with.
                if (!table->resultJackpots.back() && wanted(results.back(), table->resultStates.back())) {
                    result = results.back();
                    data = table->resultStates.back();
                    runUntil([&] { return gameTime() > result.t + 7.0; }, 10);
                    return true;
                }
                if (--hands <= 0) return false;
            }
            const std::vector<TableEvent> turns = table->of("turn");
            if (!turns.empty() && turns.back().chair == myChair() && turns.back().t > answered) {
                answered = turns.back().t;
                const PokerUSData d = state();
                if (answer)
                    answer();
                else
                    table->actionBar->sendMsg(d.roundBet > d.handBet[myChair()] ? kBarActionFold
                                                                                : kBarActionCheck);
            }
            frames(1);
        }
        return false;
    }
    static int stillIn(const PokerUSData& d) {
        int n = 0;
        for (int c = 0; c < static_cast<int>(d.playerState_count); ++c)
            if (d.playerState[c] == 1) ++n;
        return n;
    }
    static int paid(const TableEvent& r) {
        return static_cast<int>(std::count_if(r.wins.begin(), r.wins.end(), [](int64_t w) { return w > 0; }));
    }
    // The panel's calls of a kind at a seat, within the tolerance of a time.
    std::vector<PanelCall> at(const std::string& what, int seat, double t) const {
        std::vector<PanelCall> out;
        for (const PanelCall& c : table->panel->calls)
            if (c.what == what && c.seat == seat && std::abs(c.t - t) <= kTol) out.push_back(c);
        return out;
    }
    virtual uint32_t serverSeed() const { return 7; }
    RecordingHoldem* table = nullptr;
};

}  // namespace

TEST_F(HoldemResultTest, AShowdownWithOneWinnerPaysHimAfterFiveSecondsAndClearsAtSix) {
    TableEvent r;
    PokerUSData d;
    ASSERT_TRUE(untilResult(
        [](const TableEvent& e, const PokerUSData& s) {
            return stillIn(s) >= 2 && e.winners.size() == 1 && paid(e) == 1 && e.seconds == 12;
        },
        40, r, d))
        << "no single-winner showdown in 40 hands";
    const int winner = r.winners[0];
    const int seat = table->panel->cChair(winner);
    const double step = 12.0 / 2;

    // At once: the pot gathered, every hand still in face up.
    EXPECT_FALSE(at("pot", -1, r.t).empty());
    for (int c = 0; c < static_cast<int>(d.playerState_count); ++c) {
        if (d.playerState[c] != 1) continue;
        const std::vector<PanelCall> shown = at("cards", table->panel->cChair(c), r.t);
        ASSERT_FALSE(shown.empty()) << "chair " << c << " is turned face up";
        for (int k = 0; k < d.hands[c].cardCount; ++k) EXPECT_EQ(d.hands[c].cards[k], shown.back().cards[k]);
    }
    // The winner's hole cards and the board: white where part of the best five, grey elsewhere.
    _CardGroup hand = d.hands[winner];
    _CardGroup board = d.publicCards;
    const _CardGroup best = PokerRule::findBestGroup(hand, board);
    auto inBest = [&](int card) {
        for (int i = 0; i < best.cardCount; ++i)
            if (best.cards[i] == card) return 1;
        return 0;
    };
    const std::vector<PanelCall> own = at("hl", seat, r.t);
    ASSERT_FALSE(own.empty());
    EXPECT_EQ((std::vector<int>{inBest(d.hands[winner].cards[0]), inBest(d.hands[winner].cards[1])}),
              own.front().cards);
    std::vector<int> boardFlags(5, 0);
    for (int i = 0; i < d.publicCards.cardCount; ++i) boardFlags[i] = inBest(d.publicCards.cards[i]);
    bool boardGreyed = false;
    for (const PanelCall& c : at("hlp", -1, r.t)) boardGreyed |= c.cards == boardFlags;
    EXPECT_TRUE(boardGreyed);
    // The label and the win animation at once; the money after step - 1, the label half a second later.
    bool winLabel = false;
    for (const PanelCall& c : at("action", seat, r.t)) winLabel |= c.value == ChairUI::ACTION_WIN;
    EXPECT_TRUE(winLabel);
    EXPECT_FALSE(at("win", seat, r.t).empty());
    const std::vector<PanelCall> flights = at("flight", seat, r.t + step - 1);
    ASSERT_EQ(1u, flights.size()) << "the money flies to the winner 5 s after the result";
    EXPECT_EQ(r.wins[winner], flights[0].value);
    bool potEmptied = false;
    for (const PanelCall& c : at("pot", -1, r.t + step - 1)) potEmptied |= c.value == 0;
    EXPECT_TRUE(potEmptied) << "the last pay-out leaves the pot at 0";
    EXPECT_FALSE(at("money", seat, r.t + step - 0.5).empty()) << "the winner's money label 0.5 s later";
    // After step: the hole cards white again, the label cleared, the board white.
    const std::vector<PanelCall> white = at("hl", seat, r.t + step);
    ASSERT_FALSE(white.empty());
    EXPECT_EQ((std::vector<int>{1, 1}), white.back().cards);
    bool cleared = false;
    for (const PanelCall& c : at("action", seat, r.t + step)) cleared |= c.value == ChairUI::ACTION_NONE;
    EXPECT_TRUE(cleared);
    bool boardWhite = false;
    for (const PanelCall& c : at("hlp", -1, r.t + step)) boardWhite |= c.cards == std::vector<int>(5, 1);
    EXPECT_TRUE(boardWhite);
    // Nothing flies before its time.
    for (const PanelCall& c : table->panel->since(r.t, "flight")) EXPECT_GE(c.t, r.t + step - 1 - kTol);
    // A loser still in gets his money label after step - 1 as it passes in chair order.
    EXPECT_FALSE(table->actionBar->isVisible()) << "the bar hides at the result";
}

TEST_F(HoldemResultTest, EverybodyElseFoldedPaysTheLastPlayerAfterOneSecondWithoutRevealing) {
    TableEvent r;
    PokerUSData d;
    ASSERT_TRUE(untilResult(
        [](const TableEvent& e, const PokerUSData& s) { return stillIn(s) == 1 && paid(e) == 1; }, 40, r, d))
        << "no hand won by folds in 40 hands";
    int winner = -1;
    for (int c = 0; c < static_cast<int>(d.playerState_count); ++c)
        if (d.playerState[c] == 1) winner = c;
    ASSERT_GE(winner, 0);
    const int seat = table->panel->cChair(winner);
    for (const PanelCall& c : table->panel->since(r.t, "cards"))
        EXPECT_GT(c.t, r.t + kTol) << "no card is revealed (seat " << c.seat << ")";
    const std::vector<PanelCall> flights = at("flight", seat, r.t + 1.0);
    ASSERT_EQ(1u, flights.size()) << "the money flies after 1 s";
    EXPECT_EQ(r.wins[winner], flights[0].value);
    EXPECT_FALSE(at("win", seat, r.t + 1.0).empty());
    bool potEmptied = false;
    for (const PanelCall& c : at("pot", -1, r.t + 1.0)) potEmptied |= c.value == 0;
    EXPECT_TRUE(potEmptied);
    EXPECT_FALSE(at("money", seat, r.t + 1.5).empty()) << "the money label 0.5 s after the flight";
    EXPECT_EQ(std::max<int64_t>(d.pot - r.wins[winner], 0), table->potValue)
        << "the pot as shown less the win";
}

namespace {

// The seed whose first hand ends in a pot split between two hands of the same strength.
class HoldemSplitPotTest : public HoldemResultTest {
  protected:
    uint32_t serverSeed() const override { return 45; }
};

}  // namespace

// A pot split between winners is paid winner by winner in chair order, a step of seconds /
// (winners + 1) each: his best five and the win label at his turn, his share flying a second
// before the next turn, the pot left with what the later winners still take, and 0 after the last.
TEST_F(HoldemSplitPotTest, ASplitPotPaysEachWinnerInTurnAStepApart) {
    TableEvent r;
    PokerUSData d;
    ASSERT_TRUE(untilResult(
        [](const TableEvent& e, const PokerUSData& s) {
            return stillIn(s) >= 2 && e.winners.size() >= 2 &&
                   paid(e) == static_cast<int>(e.winners.size()) && e.seconds == 12;
        },
        40, r, d))
        << "no split pot in 40 hands";
    // The last winner's turn ends 12 s after the result, with the next hand.
    runUntil([&] { return gameTime() > r.t + 11.5; }, 10);
    std::vector<int> winners = r.winners;
    std::sort(winners.begin(), winners.end());
    const double step = 12.0 / (winners.size() + 1);
    int64_t pot = 0;
    for (int c : winners) pot += r.wins[c];
    int64_t left = pot;
    for (size_t k = 0; k < winners.size(); ++k) {
        const int chair = winners[k];
        SCOPED_TRACE("winner " + std::to_string(k) + " at chair " + std::to_string(chair));
        const int seat = table->panel->cChair(chair);
        const double turn = r.t + k * step;
        bool winLabel = false;
        for (const PanelCall& c : at("action", seat, turn)) winLabel |= c.value == ChairUI::ACTION_WIN;
        EXPECT_TRUE(winLabel) << "the win label at his turn";
        EXPECT_FALSE(at("win", seat, turn).empty());
        const std::vector<PanelCall> own = at("hl", seat, turn);
        ASSERT_FALSE(own.empty()) << "his best five at his turn";
        _CardGroup hand = d.hands[chair];
        _CardGroup board = d.publicCards;
        const _CardGroup best = PokerRule::findBestGroup(hand, board);
        for (int i = 0; i < 2; ++i) {
            const int card = d.hands[chair].cards[i];
            EXPECT_EQ(std::count(best.cards, best.cards + best.cardCount, card) > 0 ? 1 : 0,
                      own.front().cards[i]);
        }
        // Nothing of his before his turn: no label, no money.
        for (const PanelCall& c : table->panel->since(r.t, "flight"))
            if (c.seat == seat) {
                EXPECT_GE(c.t, turn + step - 1 - kTol);
            }
        const std::vector<PanelCall> flights = at("flight", seat, turn + step - 1);
        ASSERT_EQ(1u, flights.size()) << "his share flies a second before the next turn";
        EXPECT_EQ(r.wins[chair], flights[0].value);
        left -= r.wins[chair];
        const bool last = k + 1 == winners.size();
        bool potShown = false;
        for (const PanelCall& c : at("pot", -1, turn + step - 1)) potShown |= c.value == (last ? 0 : left);
        EXPECT_TRUE(potShown) << "the pot left after his share";
        EXPECT_FALSE(at("money", seat, turn + step - 0.5).empty()) << "his money label half a second later";
        const std::vector<PanelCall> white = at("hl", seat, turn + step);
        ASSERT_FALSE(white.empty()) << "his cards white again at the next turn";
        EXPECT_EQ((std::vector<int>{1, 1}), white.back().cards);
    }
    bool boardWhite = false;
    for (const PanelCall& c : at("hlp", -1, r.t + winners.size() * step))
        boardWhite |= c.cards == std::vector<int>(5, 1);
    EXPECT_TRUE(boardWhite) << "the board white after the last winner";
}

// A folded hand its owner chose to show is turned up at the showdown with the hands still in; a
// folded hand nobody asked to show stays face down.
TEST_F(HoldemResultTest, AShownFoldedHandIsTurnedUpAtTheShowdownAndAHiddenOneIsNot) {
    testsupport::ScreenDriver screen;
    for (const bool reveal : {true, false}) {
        SCOPED_TRACE(reveal ? "shown" : "not shown");
        // He folds at his first turn of each hand, then taps the reveal button once his bar shows
        // only that.
        auto foldAndMaybeShow = [&] {
            table->actionBar->sendMsg(kBarActionFold);
            if (reveal && runUntil([&] { return table->actionBar->barState == kBarStateOutOfHand; }, 3))
                screen.tap("bt6");
        };
        TableEvent r;
        PokerUSData d;
        ASSERT_TRUE(untilResult(
            [](const TableEvent&, const PokerUSData& s) {
                return stillIn(s) >= 2 && s.playerState[myChair()] == kPokerPlayerFolded;
            },
            30, r, d, foldAndMaybeShow))
            << "no showdown with the player folded";
        const int me = myChair();
        const std::vector<PanelCall> mine = at("cards", table->panel->cChair(me), r.t);
        if (!reveal) {
            EXPECT_TRUE(mine.empty()) << "a folded hand nobody asked to show is not turned up";
            continue;
        }
        ASSERT_FALSE(mine.empty()) << "the shown folded hand is turned up with the others";
        for (int k = 0; k < d.hands[me].cardCount; ++k) EXPECT_EQ(d.hands[me].cards[k], mine.back().cards[k]);
        for (int c = 0; c < static_cast<int>(d.playerState_count); ++c)
            if (d.playerState[c] == kPokerPlayerIn) {
                EXPECT_FALSE(at("cards", table->panel->cChair(c), r.t).empty()) << "chair " << c;
            }
    }
}
