// The Hong Kong stud table on a table of the real local server: the two-pass opening deal from
// the opener with the choose timers and the dialog after it, the card the player picks (or the
// server's pick at the time-out) drawn at his seat, the opener by the best shown cards, the
// dealt-card count per street, the bar on the player's turn, pre-selections cleared each hand,
// and notices with a card or chair out of range refused.
#include <gtest/gtest.h>

#include <algorithm>

#include "CardUtils.h"
#include "HKFixture.h"
#include "HKTable.h"
#include "PbUtil.h"
#include "PokerHKHelp.h"
#include "PokerRule.h"
#include "ScreenDriver.h"
#include "UISelectCardPokerHK.h"
#include "UtilText.h"
#include "nodes/Label.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"

namespace {

// Fixture for the tests below: SetUp puts a recording table in place of the normal scene, the
// helpers play the player's turns, and the tests read the recorded events and draw calls back by
// their times.
class HKSceneTest : public HKFixture {
  protected:
    void SetUp() override {
        HKFixture::SetUp();
        // The factory has to be set before the table is entered, because the lookup below expects
        // the running scene to be a RecordingHK and SetUp fails on null.
        VantoScene::setTableFactory(kGamePokerHK,
                                    [] { return static_cast<VantoScene*>(RecordingHK::create()); });
        enterStudTable();
        table = current<RecordingHK>();
        ASSERT_NE(nullptr, table);
    }
    // Frames until done() holds; the player checks, or folds to a bet, whenever his turn comes,
    // so that the server keeps him at the table.
    bool runPlaying(const std::function<bool()>& done, float seconds) {
        // Turns the time limit into a number of frames of kDt each. The condition is tested before
        // each frame and once more after the last, so a condition met by the final frame still
        // counts.
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            if (done()) return true;
            const std::vector<HKEvent> turns = table->of("turn");
            // A turn is answered once: its time must be later than that of the last answered one.
            // Tests that answer a turn themselves store its time in answeredTurn, or this loop
            // would answer it again.
            if (autoPlay && !turns.empty() && turns.back().chair == myChair() &&
                turns.back().t > answeredTurn) {
                answeredTurn = turns.back().t;
                const PokerHKData d = state();
                // What the player still owes this round. With a round bet of 300 and 100 already
                // put in, 200 is due, so the answer is 4 (call) when callDown is set and 1 (fold)
                // otherwise; with nothing due it is 3 (check).
                const int64_t due = d.roundBet - d.handBet[myChair()];
                table->actionBar->sendMsg(due > 0 ? (callDown ? 4 : 1) : 3);
            }
            frames(1);
        }
        return done();
    }
    // Runs until a hand starts that the player plays; its start time.
    bool untilPlayedHandStarts(double& t0, float seconds = 300.0f) {
        // The count is taken first, so a hand already running does not satisfy the wait. If the
        // next hand starts without the player, the wait goes on to a later one, and the time
        // returned is that of the latest start.
        const size_t seen = table->of("start").size();
        const bool ok =
            runPlaying([&] { return table->of("start").size() > seen && playingThisHand(); }, seconds);
        if (ok) t0 = table->of("start").back().t;
        return ok;
    }
    int playingChairs(const PokerHKData& d) const {
        int n = 0;
        // State 1 marks a chair still in the hand; each comparison adds 0 or 1.
        for (int c = 0; c < 5; ++c) n += d.playerState[c] == 1;
        return n;
    }
    // Gives null when the dialog has no such child or the child is not a button; the tests use the
    // result unchecked, so they call it once the dialog is open.
    eng::ui::Button* dialogCard(int k) const {
        return dynamic_cast<eng::ui::Button*>(table->chooseDialog->getChildByTag(
            k == 0 ? UISelectCardPokerHK::kTagFirstCard : UISelectCardPokerHK::kTagSecondCard));
    }
    // While false, runPlaying leaves the player's turns alone so that a test can answer them
    // itself.
    bool autoPlay = true;
    bool callDown = false;  // answers a bet with a call instead of a fold
    // Starts below any table time, so the first recorded turn counts as unanswered.
    double answeredTurn = -1;
    RecordingHK* table = nullptr;
    testsupport::ScreenDriver screen;
};

}  // namespace

TEST_F(HKSceneTest, TheOpeningDealGoesTwiceAroundFromTheOpenerThenTheDialogOpensWithThePlayersCards) {
    double t0 = 0;
    ASSERT_TRUE(untilPlayedHandStarts(t0));
    // The state recorded with the start notice itself, so the chairs counted here are those the
    // deal was made for.
    const PokerHKData d = table->starts.back();
    const int players = playingChairs(d);
    ASSERT_GE(players, 2);
    EXPECT_EQ(2, d.dealtCount);
    // The choose timers start at once, with the choice's seconds less one, for every seat.
    const std::vector<HKCall> timers = table->panel->since(t0, "turn");
    // One timer for each playing chair. 14000 is in milliseconds: the 15 s of the choice less one
    // second.
    ASSERT_EQ(static_cast<size_t>(players), timers.size());
    for (const HKCall& c : timers) {
        EXPECT_NEAR(t0, c.t, 1e-6);
        EXPECT_EQ(14000, c.value);
    }
    EXPECT_FALSE(table->chooseDialog->isShown()) << "not before the deal is done";
    // Two cards a player at 0.2 s each: with three players the sixth card falls at 1.2 s, and the
    // wait ends just after it.
    ASSERT_TRUE(runUntil([&] { return studTime() > t0 + 0.2 * 2 * players + 0.05; }, 10));
    std::vector<HKCall> deal;
    // Keeps the draws of the deal itself. Calls with no cards and redraws after the last step are
    // left out, or the count of 2 × players would not hold.
    for (const HKCall& c : table->panel->since(t0, "cards"))
        if (c.t <= t0 + 0.2 * 2 * players + 0.01 && !c.cards.empty()) deal.push_back(c);
    ASSERT_EQ(static_cast<size_t>(2 * players), deal.size());
    // A negative answer from the logic falls back to chair 0, so the modulo below starts from a
    // valid chair.
    const int first = std::max(0, logic()->findStartRoundBet());
    std::vector<int> order;
    // Walks the five chairs from the opener and skips those not playing. With opener 3 and chairs
    // 0, 1 and 3 in the hand, the order is 3, 0, 1.
    for (int k = 0; k < 5; ++k)
        if (d.playerState[(first + k) % 5] == 1) order.push_back((first + k) % 5);
    for (size_t i = 0; i < deal.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_NEAR(t0 + 0.2 * (i + 1), deal[i].t, 0.03) << "a card every 0.2 s";
        // The value is the number of cards the seat shows after the step. With three players,
        // steps 0 to 2 carry 1 and steps 3 to 5 carry 2.
        EXPECT_EQ(i < order.size() ? 1 : 2, deal[i].value) << "one card each, then the second";
        if (i < order.size()) {
            EXPECT_EQ(table->panel->cChair(order[i]), deal[i].seat);
        }
        // Negative ids stand for card backs, so this holds for the player's own seat as well.
        for (int id : deal[i].cards) EXPECT_LT(id, 0) << "the opening deal is drawn face down";
    }
    ASSERT_TRUE(table->chooseDialog->isShown());
    const int me = myChair();
    EXPECT_EQ(table->chooseDialog, GlobalVar::curScene->getChildByName(PokerHKScene::kNameChooseDialog));
    // Both cards are grey and the selection is -1 until a tap; a picked card turns white.
    EXPECT_EQ(eng::Color3B(166, 166, 166), dialogCard(0)->getColor());
    EXPECT_EQ(eng::Color3B(166, 166, 166), dialogCard(1)->getColor());
    EXPECT_EQ(-1, table->chooseDialog->selection);
    (void)me;
}

TEST_F(HKSceneTest, ThePickedCardIsSentOnceAcceptedAndTheSeatShowsItWithTheKeptCardGreyed) {
    double t0 = 0;
    ASSERT_TRUE(untilPlayedHandStarts(t0));
    ASSERT_TRUE(runUntil([&] { return table->chooseDialog->isShown(); }, 5));
    const int me = myChair();
    // Taken before the pick, so the order in which the pair is drawn later can be compared with
    // the order it was dealt in.
    const PokerHKData d = state();
    // Accept without a pick does nothing; picks may change before the accept.
    ASSERT_TRUE(screen.tap(UISelectCardPokerHK::kNameAccept));
    frames(4);
    EXPECT_TRUE(heardStud().choices.empty());
    EXPECT_TRUE(table->chooseDialog->isShown());
    ASSERT_TRUE(screen.tap(UISelectCardPokerHK::kNameFirstCard));
    EXPECT_EQ(0, table->chooseDialog->selection);
    EXPECT_EQ(eng::Color3B::WHITE, dialogCard(0)->getColor());
    ASSERT_TRUE(screen.tap(UISelectCardPokerHK::kNameSecondCard));
    ASSERT_TRUE(screen.tap(UISelectCardPokerHK::kNameSecondCard));
    EXPECT_EQ(1, table->chooseDialog->selection) << "a second tap keeps the card";
    EXPECT_EQ(eng::Color3B(166, 166, 166), dialogCard(0)->getColor());
    EXPECT_EQ(eng::Color3B::WHITE, dialogCard(1)->getColor());
    ASSERT_TRUE(screen.tap(UISelectCardPokerHK::kNameAccept));
    EXPECT_FALSE(table->chooseDialog->isShown()) << "closed before the answer";
    // The dialog closes on the tap, but the seat is redrawn on the server's notice, so the checks
    // below wait for the choice event of the player's own chair.
    ASSERT_TRUE(runUntil(
        [&] {
            for (const HKEvent& e : table->of("choice"))
                if (e.chair == me) return true;
            return false;
        },
        5));
    // Exactly one choice reached the server: the first accept, without a pick, and the changed
    // picks sent nothing.
    EXPECT_EQ(std::vector<int>{1}, heardStud().choices);
    // 0 means the pair is drawn as dealt. Index 1 shows the second card, which already stands
    // behind the kept first one, so no swap is needed; showing the first card gives 1 and a swap.
    EXPECT_EQ(0, table->shownCardChoice[me]);
    const HKCall drawn = table->panel->since(t0, "cards").back();
    EXPECT_EQ(table->panel->cChair(me), drawn.seat);
    EXPECT_EQ((std::vector<int>{d.hands[me].cards[0], d.hands[me].cards[1]}), drawn.cards)
        << "the kept card first, the shown one second";
    eng::Node* kept = table->panel->cardAt(table->panel->cChair(me), 0);
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(eng::Color3B(166, 166, 166), kept->getColor());
}

TEST_F(HKSceneTest, WithoutAPickTheServerShowsTheFirstCardAtTheTimeOutAndTheDialogCloses) {
    double t0 = 0;
    ASSERT_TRUE(untilPlayedHandStarts(t0));
    ASSERT_TRUE(runUntil([&] { return table->chooseDialog->isShown(); }, 5));
    const int me = myChair();
    const PokerHKData d = state();
    // Nothing is tapped here, so the notice comes from the server's own time-out; the limit of 30
    // s leaves room beyond the expected 15 s.
    ASSERT_TRUE(runUntil(
        [&] {
            for (const HKEvent& e : table->of("choice"))
                if (e.chair == me) return true;
            return false;
        },
        30));
    HKEvent mine{};
    for (const HKEvent& e : table->of("choice"))
        if (e.chair == me) mine = e;
    // For a choice event the amount holds the index of the card that is shown.
    EXPECT_EQ(0, mine.amount) << "the first card is shown";
    EXPECT_NEAR(t0 + 15, mine.t, 1.2) << "at the choice's time-out";
    EXPECT_FALSE(table->chooseDialog->isShown());
    EXPECT_EQ(1, table->shownCardChoice[me]);
    const HKCall drawn = table->panel->since(t0, "cards").back();
    EXPECT_EQ((std::vector<int>{d.hands[me].cards[1], d.hands[me].cards[0]}), drawn.cards)
        << "the pair drawn swapped: the kept second card in front";
    EXPECT_TRUE(heardStud().choices.empty());
}

TEST_F(HKSceneTest, EachBettingRoundIsOpenedByTheBestShownCardsAndEachStreetDealsOneMoreCard) {
    // Whole hands, one at least with a later street: every first turn after the choices or a deal goes to the
    // chair whose shown cards evaluate best, and the count of dealt cards grows by one a street.
    callDown = true;
    // Plays at least two hands, then goes on until some hand has dealt a later street, with eight
    // hands as the limit.
    for (int hand = 0; hand < 8 && (hand < 2 || table->of("card").empty()); ++hand) {
        const size_t results = table->of("result").size();
        ASSERT_TRUE(runPlaying([&] { return table->of("result").size() > results; }, 400));
    }
    // The recorded events are replayed in order. A start or a dealt card opens a round, and the
    // first turn after it closes the round again, so later turns of the same round are passed
    // over.
    bool roundOpen = false;
    int checked = 0;
    int lastCount = 0;
    // Index into turnMoney and turnStates, which run parallel to the turn events. It must advance
    // on every turn, even on those not checked, or the states would slip against the events.
    size_t turn = 0;
    for (const HKEvent& e : table->events) {
        if (e.what == "start") {
            roundOpen = true;
            lastCount = 2;
        }
        if (e.what == "card") roundOpen = true;
        if (e.what != "turn") continue;
        // Read before the increment on the next line; the other way round it would give the money
        // of the following turn.
        const std::vector<int64_t>& money = table->turnMoney[turn];
        const PokerHKData& d = table->turnStates[turn++];
        if (!roundOpen) continue;
        roundOpen = false;
        EXPECT_GE(d.dealtCount, lastCount);
        EXPECT_LE(d.dealtCount, lastCount + 1) << "one card a street";
        lastCount = d.dealtCount;
        // The client's opener, worked out on the hand as it stood at the turn.
        int best = -1;
        _CardGroup bestGroup = CardUtils::emptyGroup();
        for (int c = 0; c < 5; ++c) {
            if (d.playerState[c] != 1) continue;
            // The flag true rates the shown cards alone, since the kept card must not influence
            // who opens.
            _CardGroup g = PokerRule::getGroupTypePokerHK(&d.hands[c], true);
            // A negative result means the new hand beats the best so far. The comparison is
            // strict, so on a tie the lower chair stays the opener.
            if (best < 0 || PokerRule::compare2GroupPokerHK(&bestGroup, &g, true) < 0) {
                best = c;
                bestGroup = g;
            }
        }
        // An opener who is all in has nothing to bet: the turn goes on to the next chair.
        if (best >= 0 && money[best] <= 0) continue;
        EXPECT_EQ(best, e.chair) << "the server's opener is the client's";
        ++checked;
    }
    EXPECT_GE(checked, 2);
    EXPECT_GT(table->of("card").size(), 0u);
}

TEST_F(HKSceneTest, OnThePlayersFirstTurnWithTheAntesAloneHeMayCheckAndAPreselectionIsSentAtOnce) {
    double t0 = 0;
    bool sawCheckTurn = false;
    bool sawPreselection = false;
    // Who opens depends on the cards, so up to twelve hands are played until the player has opened
    // once and another chair has opened once.
    for (int hand = 0; hand < 12 && !(sawCheckTurn && sawPreselection); ++hand) {
        autoPlay = true;
        ASSERT_TRUE(untilPlayedHandStarts(t0, 600));
        // The first betting turn of the hand, answered by the test itself.
        autoPlay = false;
        const size_t turns = table->of("turn").size();
        // The hand may also end without a betting turn; the wait then stops on running and the
        // next hand is tried.
        ASSERT_TRUE(runUntil([&] { return table->of("turn").size() > turns || !table->running; }, 40));
        if (table->of("turn").size() <= turns) continue;
        const HKEvent turn = table->of("turn").back();
        const PokerHKData d = table->turnStates.back();
        ASSERT_EQ(2, d.dealtCount);
        if (turn.chair != myChair()) {
            if (sawPreselection) continue;
            // Another chair opens: the bar is in pre-select mode with the check box hidden.
            EXPECT_EQ(2, table->actionBar->barState);
            EXPECT_FALSE(table->actionBar->getCheckBox(3)->isVisible());
            EXPECT_TRUE(table->actionBar->getCheckBox(1)->isVisible());
            // Pre-select check-or-fold: the player's turn sends it at once.
            ASSERT_TRUE(screen.tap("bt2"));
            EXPECT_EQ(2, table->actionBar->preselectedAction);
            const size_t bets = heardStud().bets.size();
            // The player's turn may not come if the hand ends first; that hand is given up and the
            // pre-selection is tried again in a later one.
            ASSERT_TRUE(
                runUntil([&] { return table->of("turn").back().chair == myChair() || !table->running; }, 60));
            if (!table->running) continue;
            frames(4);
            sawPreselection = true;
            ASSERT_EQ(bets + 1, heardStud().bets.size()) << "sent when the turn came";
            EXPECT_EQ(-1, table->actionBar->preselectedAction);
            // The pre-selection has already answered this turn, so it is marked as answered before
            // runPlaying takes over again.
            answeredTurn = table->of("turn").back().t;
            continue;
        }
        // The check turn has been examined already, so this one is simply checked to keep the hand
        // going.
        if (sawCheckTurn) {
            table->actionBar->sendMsg(3);
            continue;
        }
        sawCheckTurn = true;
        EXPECT_EQ(0, table->actionBar->barState);
        // Button 4 is the call, dimmed because nothing is due; button 2 is the check-or-fold
        // button and carries the check caption for the same reason.
        eng::ui::Button* call = table->actionBar->getButton(4);
        eng::ui::Button* second = table->actionBar->getButton(2);
        EXPECT_EQ(PokerBar::kDimmedOpacity, call->getOpacity()) << "nothing to call";
        EXPECT_EQ(255, second->getOpacity());
        auto* caption = dynamic_cast<eng::Label*>(second->getChildByTag(PokerBar::kTagCaption));
        ASSERT_NE(nullptr, caption);
        EXPECT_EQ(util_getText("checkStr"), caption->getString());
        const size_t bets = heardStud().bets.size();
        ASSERT_TRUE(screen.tap("bt2"));
        frames(4);
        ASSERT_EQ(bets + 1, heardStud().bets.size());
        // A bet of 0 is what the server hears for a check.
        EXPECT_EQ(0, heardStud().bets.back()) << "with only the antes in, check-or-fold checks";
        answeredTurn = turn.t;
    }
    EXPECT_TRUE(sawCheckTurn);
    EXPECT_TRUE(sawPreselection);
}

TEST_F(HKSceneTest, APreselectionTickedInOneHandIsClearedAtTheNextStart) {
    double t0 = 0;
    ASSERT_TRUE(untilPlayedHandStarts(t0));
    const size_t results = table->of("result").size();
    ASSERT_TRUE(runPlaying([&] { return table->of("result").size() > results; }, 300));
    // A box ticked after the last betting round, whose turn never came.
    table->actionBar->barState = 2;
    table->actionBar->getCheckBox(1)->setSelected(true);
    table->actionBar->preselectedAction = 1;
    const size_t starts = table->of("start").size();
    ASSERT_TRUE(runPlaying([&] { return table->of("start").size() > starts; }, 60));
    EXPECT_EQ(-1, table->actionBar->preselectedAction);
    EXPECT_FALSE(table->actionBar->getCheckBox(1)->isSelected());
}

TEST_F(HKSceneTest, NoticesWithACardOrChairOutOfRangeAreRefusedAndNothingIsDrawn) {
    double t0 = 0;
    ASSERT_TRUE(untilPlayedHandStarts(t0));
    CLIENT::GameLogicPokerHK* hk = logic();
    ASSERT_NE(nullptr, hk);
    const size_t drawn = table->panel->calls.size();
    const PokerHKData before = state();

    CommandNotifyDealCardPokerHK deal = CommandNotifyDealCardPokerHK_init_zero;
    deal.cmdId = kCmdNotifyDealCard;
    deal.cards_count = 5;
    // A single bad card, 60 for chair 1, must get the whole notice refused, though the other four
    // cards are valid.
    for (int c = 0; c < 5; ++c) deal.cards[c] = c == 1 ? 60 : 12;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(pbutil::encode(CommandNotifyDealCardPokerHK_fields, &deal, 256, bytes));
    EXPECT_NE(0, hk->onServerMsg(kCmdNotifyDealCard, bytes.data(), static_cast<unsigned>(bytes.size())));

    CommandNotifyChoosePublicCard choice = CommandNotifyChoosePublicCard_init_zero;
    choice.cmdId = kCmdNotifyChoosePublicCard;
    // Chairs run from 0 to 4.
    choice.chair = 9;
    choice.index = 0;
    ASSERT_TRUE(pbutil::encode(CommandNotifyChoosePublicCard_fields, &choice, 64, bytes));
    EXPECT_NE(0,
              hk->onServerMsg(kCmdNotifyChoosePublicCard, bytes.data(), static_cast<unsigned>(bytes.size())));
    // The scene itself refuses them too.
    table->handleChoosePublicCard(-1, 0);
    table->handleChoosePublicCard(5, 1);
    table->handleChoosePublicCard(0, 2);
    table->handleUserBet(7, 100, false);
    int cards[5] = {-1, 99, -1, -1, -1};
    table->handleUserCard(5, cards);
    // Draws can be scheduled for later, as in the deals, so some frames pass before the calls are
    // examined.
    frames(80);
    // Looks at the calls recorded since the notices. Negative ids are card backs and pass; an id
    // above 51, such as the 99 above, fails.
    for (size_t i = drawn; i < table->panel->calls.size(); ++i) {
        const HKCall& c = table->panel->calls[i];
        for (int id : c.cards) EXPECT_LE(id, 51) << c.what << " drew no card beyond the deck";
    }
    const PokerHKData after = state();
    for (int c = 0; c < 5; ++c) EXPECT_EQ(before.hands[c].cardCount, after.hands[c].cardCount);
    EXPECT_EQ(before.dealtCount, after.dealtCount);
}

TEST_F(HKSceneTest, TheNextCardsComeASeatEveryThirdOfASecondWithThePairKeptAsChosenAndOthersKeptCardsHidden) {
    callDown = true;
    double t0 = 0;
    bool third = false;
    for (int hand = 0; hand < 6 && !third; ++hand) {
        ASSERT_TRUE(untilPlayedHandStarts(t0));
        // The player lets the time run out: the server shows his first card, the pair is drawn swapped.
        const size_t cardsBefore = table->of("card").size();
        ASSERT_TRUE(
            runPlaying([&] { return table->of("card").size() > cardsBefore || !table->running; }, 120));
        // Counts only if the player is still in a running hand, since his own seat's redraw is
        // checked below.
        third = table->running && playingThisHand() && table->of("card").size() > cardsBefore;
    }
    ASSERT_TRUE(third) << "a hand the player saw to its third card";
    const int me = myChair();
    const HKEvent deal = table->of("card").back();
    // Enough for five seats at 0.3 s each, the longest this deal can take.
    ASSERT_TRUE(runUntil([&] { return studTime() > deal.t + 0.3 * 5 + 0.1; }, 5));
    const PokerHKData d = state();
    ASSERT_EQ(3, d.dealtCount);
    // Counts the seats that really get a card. A chair without one takes no time slot: with opener
    // 2 and chair 3 out, chair 2 is drawn at 0.3 s and chair 4 at 0.6 s.
    int k = 0;
    const int first = std::max(0, logic()->findStartRoundBet());
    for (int step = 0; step < 5; ++step) {
        const int c = (first + step) % 5;
        if (deal.list.size() <= static_cast<size_t>(c) || deal.list[c] < 0) continue;
        ++k;
        SCOPED_TRACE("chair " + std::to_string(c));
        const int seat = table->panel->cChair(c);
        std::vector<HKCall> redraws;
        // Picks the redraws that show three cards at this seat; the first one gives the time of
        // its step.
        for (const HKCall& call : table->panel->since(deal.t, "cards"))
            if (call.seat == seat && call.value == 3) redraws.push_back(call);
        ASSERT_FALSE(redraws.empty());
        EXPECT_NEAR(deal.t + 0.3 * k, redraws[0].t, 0.03) << "a seat every 0.3 s from the opener";
        const _CardGroup& hand = d.hands[c];
        // A set flag on the first card means it is the one shown, so the second is the kept one;
        // otherwise the other way round.
        const bool firstShown = hand.cardFlags[0] != 0;
        const int kept = firstShown ? hand.cards[1] : hand.cards[0];
        const int shown = firstShown ? hand.cards[0] : hand.cards[1];
        EXPECT_EQ(c == me ? kept : -1, redraws[0].cards[0]) << "the kept card first, hidden for the others";
        EXPECT_EQ(shown, redraws[0].cards[1]);
        EXPECT_EQ(hand.cards[2], redraws[0].cards[2]);
    }
    EXPECT_GE(k, 2);
    eng::Node* kept = table->panel->cardAt(table->panel->cChair(me), 0);
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(eng::Color3B(166, 166, 166), kept->getColor()) << "the player's kept card greyed again";
}

TEST_F(HKSceneTest, AWatcherWhoComesAfterTheOpeningDealSeesThePotAndEverySeatAtOnceTheKeptCardsHidden) {
    // The player folds his hands; once a hand he is out of has its third cards, the table gets
    // the start message a watcher joining then would get.
    double t0 = 0;
    bool midHand = false;
    for (int hand = 0; hand < 6 && !midHand; ++hand) {
        ASSERT_TRUE(untilPlayedHandStarts(t0));
        const size_t turns = table->of("turn").size();
        autoPlay = false;
        // Waits for the player's own turn, because the fold has to be sent while he is to act.
        ASSERT_TRUE(runUntil(
            [&] {
                return !table->running ||
                       (table->of("turn").size() > turns && table->of("turn").back().chair == myChair());
            },
            60));
        if (table->running) table->actionBar->sendMsg(1);
        autoPlay = true;
        // Counted after the fold, so the next deal seen is one the player is no longer part of.
        const size_t deals = table->of("card").size();
        ASSERT_TRUE(runPlaying([&] { return !table->running || table->of("card").size() > deals; }, 60));
        // State 2 is the player's folded state; with three cards dealt, the opening deal and the
        // choices are over.
        midHand = table->running && state().dealtCount >= 3 && state().playerState[myChair()] == 2;
    }
    ASSERT_TRUE(midHand);
    frames(80);  // the next cards drawn
    const PokerHKData d = state();
    const double t = studTime();
    table->startGame(3);
    const std::vector<HKCall> pots = table->panel->since(t, "pot");
    ASSERT_FALSE(pots.empty());
    EXPECT_EQ(d.pot, pots[0].value) << "the pot at once";
    EXPECT_FALSE(table->panel->dealAnimated) << "nothing flies";
    int seats = 0;
    for (int c = 0; c < 5; ++c) {
        CRoomUser* seat = GlobalVar::room->getUserByChair(c);
        // Empty chairs, users in another status and hands with fewer than three cards have no full
        // redraw to check.
        if (!seat || seat->getUserStatus() != 3 || d.hands[c].cardCount < 3) continue;
        SCOPED_TRACE("chair " + std::to_string(c));
        std::vector<HKCall> drawn;
        for (const HKCall& call : table->panel->since(t, "cards"))
            if (call.seat == table->panel->cChair(c) && !call.cards.empty()) drawn.push_back(call);
        ASSERT_FALSE(drawn.empty());
        EXPECT_NEAR(t, drawn[0].t, 1e-6) << "drawn at once";
        const _CardGroup& hand = d.hands[c];
        const int shown = hand.cardFlags[0] ? hand.cards[0] : hand.cards[1];
        EXPECT_LT(drawn[0].cards[0], 0) << "the kept card hidden in front";
        EXPECT_EQ(shown, drawn[0].cards[1]);
        EXPECT_FALSE(table->chooseDialog->isShown()) << "no dialog for a watcher";
        ++seats;
    }
    EXPECT_GE(seats, 2);
}

TEST_F(HKSceneTest, WhileTheHandPaysTheJackpotTheOpeningDealIsDrawnInGoldenBacks) {
    double t0 = 0;
    ASSERT_TRUE(untilPlayedHandStarts(t0));
    const size_t results = table->of("result").size();
    ASSERT_TRUE(runPlaying([&] { return table->of("result").size() > results; }, 300));
    // The room's count as the result left it, one game before the jackpot, read at the next deal.
    ASSERT_TRUE(runUntil([&] { return !table->resultPending; }, 20));
    GlobalVar::room->jackpotCountdown = 1;
    double t1 = 0;
    ASSERT_TRUE(untilPlayedHandStarts(t1));
    // Five players at two cards each take 2.0 s, so this covers the longest opening deal; draws
    // after 2.05 s are left out below.
    ASSERT_TRUE(runUntil([&] { return studTime() > t1 + 2.1; }, 5));
    int backs = 0;
    for (const HKCall& c : table->panel->since(t1, "cards")) {
        if (c.t > t1 + 2.05) continue;
        for (int id : c.cards) {
            // -2 is the golden back, while an ordinary hidden card is -1.
            EXPECT_EQ(-2, id) << "seat " << c.seat;
            ++backs;
        }
    }
    // Without this the test would pass even if no card had been drawn.
    EXPECT_GT(backs, 0);
}

TEST_F(HKSceneTest, TheHelpLightsTheClassOfAllThePlayersCardsAndNothingForAWatcher) {
    double t0 = 0;
    ASSERT_TRUE(untilPlayedHandStarts(t0));
    ASSERT_TRUE(runUntil([&] { return state().hands[myChair()].cardCount >= 2; }, 5));
    PokerHKHelp* help = table->getHelp();
    ASSERT_NE(nullptr, help);
    PokerHKData d = state();
    // The flag false rates all the player's cards, the kept one included, unlike the opener's
    // rating by shown cards. A negative type is expected to light row 0.
    const int type = PokerRule::getGroupTypePokerHK(&d.hands[myChair()], false).groupType;
    EXPECT_EQ(type < 0 ? 0 : PokerHKHelp::rowOfType(type), help->processPlayerCardGroup());
    // A watcher's chair is the seat count: no row.
    const int me = GlobalVar::room->myChair;
    GlobalVar::room->myChair = GlobalVar::room->getMaxUser();
    EXPECT_EQ(-1, help->processPlayerCardGroup());
    // The room is global, so the chair is put back. The check above is an EXPECT, which lets this
    // line run even when it fails.
    GlobalVar::room->myChair = me;
}
