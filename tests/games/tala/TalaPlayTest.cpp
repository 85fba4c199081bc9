// The Tá lả table played through its screen against the real local server: the bar offered in
// each phase of the player's turn, what each button sends, the card picking of each phase, the
// card rows checked against the game state and the rule engine after every notice, and the end
// of the game with each seat's mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "TalaTableFixture.h"
#include "UtilText.h"
#include "nodes/Label.h"

namespace {

class TalaPlayTest : public TalaTableFixture {
  protected:
    void SetUp() override {
        TalaTableFixture::SetUp();
        enterTalaTable();
    }

    // Every seat's array against the game state: discards in slots 11-14, laid melds in their
    // rows, the local hand (in any order) in slots 1-10, no card drawn twice.
    void expectRowsMatchState() {
        const TaLaData d = state();
        std::set<int> seen;
        for (int c = 0; c < GlobalVar::room->getMaxUser(); ++c) {
            CRoomUser* seat = GlobalVar::room->getUserByChair(c);
            if (!seat || seat->getUserStatus() != kSeatPlaying) continue;
            const int* a = panel()->cardsOf(panel()->cChair(c));
            ASSERT_NE(nullptr, a) << "chair " << c;
            ASSERT_EQ(TalaChair::kSlots, a[0]);
            const _CardGroup& pile = d.piles[c];
            for (int i = 0; i < CardUtils::countOf(pile) && i < 4; ++i)
                EXPECT_EQ(pile.cards[i], a[TalaChair::kFirstDiscardSlot + i])
                    << "chair " << c << " discard " << i;
            const _AllPhom& laid = d.laidMelds[c];
            for (int m = 0; m < TalaRule::countOfMelds(laid); ++m)
                for (int i = 0; i < CardUtils::countOf(laid.melds[m]); ++i)
                    EXPECT_EQ(laid.melds[m].cards[i], a[TalaChair::kFirstMeldSlot + 13 * m + i])
                        << "chair " << c << " meld " << m;
            if (c == myChair()) {
                std::multiset<int> want(d.hands[c].cards, d.hands[c].cards + CardUtils::countOf(d.hands[c]));
                std::vector<int> got = shownHand();
                EXPECT_EQ(want, std::multiset<int>(got.begin(), got.end()));
            }
            // An opponent's hand row is drawn only at the end of the game (his eaten cards stand
            // in his meld rows meanwhile).
            for (int n = c == myChair() ? 1 : TalaChair::kFirstDiscardSlot; n <= a[0]; ++n) {
                if (a[n] < 0) continue;
                EXPECT_TRUE(seen.insert(a[n]).second)
                    << "card " << a[n] << " drawn twice, slot " << n << " of chair " << c << "\n"
                    << dump();
            }
        }
    }

    std::string dump() {
        const TaLaData d = state();
        std::string out;
        for (int c = 0; c < GlobalVar::room->getMaxUser(); ++c) {
            const int* a = panel()->cardsOf(panel()->cChair(c));
            out += "chair " + std::to_string(c) + " phase " + std::to_string(d.phase) + ":";
            for (int n = 1; a && n <= 30; ++n) out += " " + std::to_string(a[n]);
            out += " | pile";
            for (int i = 0; i < CardUtils::countOf(d.piles[c]); ++i)
                out += " " + std::to_string(d.piles[c].cards[i]);
            out += " | hand";
            for (int i = 0; i < CardUtils::countOf(d.hands[c]); ++i)
                out += " " + std::to_string(d.hands[c].cards[i]);
            out += "\n";
        }
        return out;
    }

    // One whole turn of the player, through the screen. Returns false when the game ended first.
    bool playMyTurn() {
        if (!runUntil([&] { return myTurnIn(TalaChair::kStateDraw) || !playing() || ended(); }, 240))
            return false;
        if (!playing() || ended()) return false;
        frames(2);
        EXPECT_TRUE(shown("bt_obtain"));
        EXPECT_TRUE(shown("bt_sort"));
        EXPECT_FALSE(shown("bt_throw"));
        EXPECT_FALSE(shown("bt_show"));
        int source = -1;
        int card = -1;
        const bool eat = bar()->canEat(source, card);
        EXPECT_EQ(eat, shown("bt_steal"));
        // The arrow: over the eat button whenever an eat is offered, else over the draw button at
        // the first draw of a game only.
        EXPECT_EQ(eat, arrowOn("bt_steal"));
        EXPECT_EQ(!eat && firstDraw, arrowOn("bt_obtain"));
        firstDraw = false;
        const size_t before = heardOf(kCmdNotifyGetCard);
        EXPECT_TRUE(screen.tap(eat ? "bt_steal" : "bt_obtain"));
        runUntil([&] { return heardOf(kCmdNotifyGetCard) > before; }, 2);
        EXPECT_EQ(before + 1, heardOf(kCmdNotifyGetCard));
        if (heardTala().empty()) return false;
        EXPECT_EQ(eat ? source : -1, heardTala().back().source);
        EXPECT_FALSE(shown("bt_obtain"));
        if (eat) {
            ateCards.push_back(card);
            // The eaten card comes to the hand with the table's dot on it.
            runUntil(
                [&] {
                    const std::vector<int> h = shownHand();
                    return std::count(h.begin(), h.end(), card) > 0;
                },
                5);
            eng::Node* sprite = cardSprite(card);
            EXPECT_TRUE(sprite && !sprite->getChildren().empty()) << "eaten card " << card << " has no dot";
        }
        // The next phase: lay, send or throw.
        runUntil(
            [&] {
                const TaLaData d = state();
                return ended() || (d.turnChair == myChair() && d.phase != 6);
            },
            30);
        if (ended()) return false;
        if (state().phase == TalaChair::kStateLay && myTurnIn(TalaChair::kStateLay)) {
            frames(40);  // the melds rise after 0.7 s
            EXPECT_TRUE(shown("bt_show"));
            EXPECT_FALSE(shown("bt_throw"));
            const _AllPhom melds = TalaRule::getUserAllPhom(state().hands[myChair()], true);
            for (int m = 0; m < TalaRule::countOfMelds(melds); ++m)
                for (int i = 0; i < CardUtils::countOf(melds.melds[m]); ++i)
                    EXPECT_TRUE(raised(melds.melds[m].cards[i])) << "meld card " << melds.melds[m].cards[i];
            if (TalaRule::countOfMelds(melds) > 0) {
                EXPECT_TRUE(screen.tap("bt_show"));
                ++laidTurns;
            }
            runUntil(
                [&] {
                    const TaLaData d = state();
                    return ended() || !(d.turnChair == myChair() && d.phase == 9);
                },
                60);
            if (ended()) return false;
        }
        if (myTurnIn(TalaChair::kStateSend)) {
            frames(40);
            EXPECT_TRUE(shown("bt_spend"));
            EXPECT_TRUE(shown("bt_notspend"));
            const std::vector<CLIENT::STalaSpendAble> can =
                logic()->getSpendAblesNew(state().hands[myChair()]);
            for (const CLIENT::STalaSpendAble& e : can) EXPECT_TRUE(raised(e.card)) << "sendable " << e.card;
            EXPECT_EQ(can.size(), bar()->sendables.size());
            const size_t sends = heardOf(kCmdNotifySpendCard);
            EXPECT_TRUE(screen.tap(can.empty() ? "bt_notspend" : "bt_spend"));
            runUntil([&] { return heardOf(kCmdNotifySpendCard) > sends; }, 2);
            EXPECT_EQ(sends + 1, heardOf(kCmdNotifySpendCard));
            if (!can.empty()) {
                EXPECT_FALSE(heardTala().back().declined);
                EXPECT_EQ(std::min<size_t>(can.size(), 9), heardTala().back().cards.size());
                ++sentTurns;
            }
            runUntil(
                [&] {
                    const TaLaData d = state();
                    return ended() || !(d.turnChair == myChair() && d.phase == 8);
                },
                60);
            if (ended()) return false;
        }
        if (!runUntil([&] { return myTurnIn(TalaChair::kStateThrow) || !playing() || ended(); }, 60) ||
            !playing() || ended())
            return false;
        frames(2);
        EXPECT_TRUE(shown("bt_throw"));
        EXPECT_FALSE(shown("bt_obtain"));
        // Discard pressed with no card raised is refused on the spot.
        const size_t throws = heardOf(kCmdNotifyThrowCard);
        bar()->lastSelectedCard = -1;
        EXPECT_TRUE(screen.tap("bt_throw"));
        frames(2);
        EXPECT_EQ(throws, heardOf(kCmdNotifyThrowCard));
        EXPECT_TRUE(shown("bt_throw"));
        EXPECT_TRUE(screen.showsText(util_getText("notSelectCard"))) << "the refusal's headband";
        // Pick a card the rules let go; raising a second lowers the first.
        const TaLaData d = state();
        const _CardGroup& hand = d.hands[myChair()];
        std::vector<int> free;
        for (int i = 0; i < CardUtils::countOf(hand); ++i)
            if (TalaRule::checkThrowCard(hand.cards[i], hand, d.piles[myChair()]) == 1)
                free.push_back(hand.cards[i]);
        EXPECT_FALSE(free.empty());
        if (free.empty()) return false;
        if (free.size() > 1) {
            tapCard(free[1]);
            EXPECT_TRUE(raised(free[1]));
        }
        tapCard(free[0]);
        EXPECT_TRUE(raised(free[0]));
        if (free.size() > 1) {
            EXPECT_FALSE(raised(free[1]));
        }
        EXPECT_EQ(free[0], bar()->lastSelectedCard);
        EXPECT_TRUE(screen.tap("bt_throw"));
        runUntil([&] { return heardOf(kCmdNotifyThrowCard) > throws; }, 2);
        EXPECT_EQ(throws + 1, heardOf(kCmdNotifyThrowCard));
        EXPECT_EQ(free[0], heardTala().back().card);
        runUntil([&] { return ended() || !myTurnIn(TalaChair::kStateThrow); }, 30);
        runUntil([&] { return ended(); }, 0.5f);
        if (playing() && !ended()) expectRowsMatchState();
        return true;
    }

    bool ended() const { return table->ends.size() > endsBefore; }
    bool arrowOn(const char* name) const {
        eng::ui::Button* bt = bar()->getButton(name);
        if (!bt) return false;
        for (eng::Node* child : bt->getChildren())
            if (child->getTag() != TalaBar::kTagLabel && child->isVisible()) return true;
        return false;
    }
    bool firstDraw = true;
    size_t endsBefore = 0;
    std::vector<int> ateCards;
    int laidTurns = 0;
    int sentTurns = 0;
};

TEST_F(TalaPlayTest, TheBarOffersEachPhaseAndThePlayerPlaysWholeGamesThroughIt) {
    ASSERT_TRUE(seated());
    int results = 0;
    int turns = 0;
    for (int round = 0; round < 60 && results < 3; ++round) {
        const size_t before = table->ends.size();
        endsBefore = before;
        firstDraw = true;
        const int starts = table->starts;
        if (!runUntil(
                [&] { return (round == 0 || table->starts > starts) && playing() && state().phase >= 5; },
                120))
            break;
        frames(10);
        expectRowsMatchState();
        while (playMyTurn()) {
            ++turns;
            if (::testing::Test::HasFailure()) return;
        }
        // The end of the game: each seat marked once the result has played out.
        ASSERT_TRUE(runUntil([&] { return table->ends.size() > before; }, 120));
        const TalaEnd& end = table->ends.back();
        // The marks come with the first steps of the result (2 s later in a jackpot game).
        auto marked = [&] {
            if (end.instant)
                return markOf(panel()->cChair(end.winner)) == markText(TalaChair::kActionInstantWin);
            for (int c = 0; c < 4; ++c)
                if (end.marks[c] != 0 && markOf(panel()->cChair(c)) != markText(end.marks[c])) return false;
            return true;
        };
        EXPECT_TRUE(runUntil(marked, 3.0f));
        if (!end.instant) {
            EXPECT_FALSE(bar()->isVisible());
            for (int c = 0; c < 4; ++c)
                if (end.marks[c] != 0) {
                    EXPECT_EQ(markText(end.marks[c]), markOf(panel()->cChair(c))) << "chair " << c;
                }
        }
        ++results;
    }
    EXPECT_GE(results, 3);
    EXPECT_GE(turns, 6);
    printf("tala play: %d turns, %d eats, %d lays, %d sends over %d games\n", turns,
           static_cast<int>(ateCards.size()), laidTurns, sentTurns, results);
}

}  // namespace
