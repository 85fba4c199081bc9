// The Tá lả table on fixed deals of the real local server: a dealt instant win shown on the
// winner's seat with its banner key, its melds and the greyed rest; and a hand with two melds
// played through the screen up to its lay turn, where the melds rise, the lay button sends
// exactly them and the rows show them laid.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "TalaTableFixture.h"
#include "nodes/Sprite.h"
#include "rules/CardText.h"

namespace {

const char* const kBots[3] = {"2s 2c 4d 6s 8c 10d Qh 9h Jd", "3s 3c 5d 7s 9c Jh 4h 10s Qc",
                              "4s 4c 6d 8s 10c Qd 3h 7d Js"};

class TalaDealtTest : public TalaTableFixture {
protected:
    void SetUp() override {
        TalaTableFixture::SetUp();
        enterTalaTable();
        ASSERT_TRUE(seated());
        ASSERT_NE(nullptr, lastTalaReferee());
    }
    // The next games deal the player this hand, the other chairs hands without melds, and draw
    // the rest of the deck in a fixed scrambled order.
    void dealNext(const std::string& mine) {
        std::vector<_CardGroup> hands(4);
        std::set<int> used;
        int bot = 0;
        for (int c = 0; c < 4; ++c) {
            hands[c] = cardtext::tala(c == myChair() ? mine : kBots[bot++ % 3]);
            for (int i = 0; i < CardUtils::countOf(hands[c]); ++i) used.insert(hands[c].cards[i]);
        }
        std::vector<int> draws;
        for (int k = 0; k < 52; ++k) {
            const int id = (k * 17) % 52;
            if (!used.count(id)) draws.push_back(id);
        }
        lastTalaReferee()->initTestCase(0, true);
        lastTalaReferee()->setTestDeal(hands, draws);
    }
    // Runs until a game starts in which the player holds this hand.
    bool untilDealt(const std::string& mine) {
        const _CardGroup want = cardtext::tala(mine);
        return runUntil(
            [&] {
                const TaLaData d = state();
                if (!playing() || d.phase < 5) return false;
                std::multiset<int> a(want.cards, want.cards + CardUtils::countOf(want));
                std::multiset<int> b;
                for (int m = 0; m < TalaRule::countOfMelds(d.laidMelds[myChair()]); ++m)
                    for (int i = 0; i < CardUtils::countOf(d.laidMelds[myChair()].melds[m]); ++i)
                        b.insert(d.laidMelds[myChair()].melds[m].cards[i]);
                const _CardGroup& h = d.hands[myChair()];
                b.insert(h.cards, h.cards + CardUtils::countOf(h));
                for (int i = 0; i < CardUtils::countOf(d.piles[myChair()]); ++i) b.insert(d.piles[myChair()].cards[i]);
                return a == b || !table->ends.empty();
            },
            240);
    }
};

TEST_F(TalaDealtTest, ADealtInstantWinMarksTheWinnerShowsHisMeldsAndGreysTheRest) {
    const std::string hand = "As Ac Ad 5h 6h 7h Ks Kc Kd Kh";
    dealNext(hand);
    const size_t ends = table->ends.size();
    ASSERT_TRUE(runUntil([&] { return table->ends.size() > ends && table->ends.back().instant; }, 240));
    frames(4);
    EXPECT_EQ(myChair(), table->ends.back().winner);
    EXPECT_EQ(markText(TalaChair::kActionInstantWin), markOf(0));
    // After the instant win the bar stays, with nothing on it.
    EXPECT_TRUE(bar()->isVisible());
    for (const char* name : TalaBar::kButtonNames) EXPECT_FALSE(shown(name)) << name;
    EXPECT_EQ(TalaChair::kStateNone, panel()->getPanelState());
    // The winner's melds stand in his meld rows in their colours; his discard is greyed.
    const TaLaData d = state();
    const _AllPhom& laid = d.laidMelds[myChair()];
    ASSERT_GE(TalaRule::countOfMelds(laid), 3);
    const int* a = panel()->cardsOf(0);
    ASSERT_NE(nullptr, a);
    for (int m = 0; m < 3; ++m) {
        for (int i = 0; i < CardUtils::countOf(laid.melds[m]); ++i) {
            const int card = laid.melds[m].cards[i];
            EXPECT_EQ(card, a[TalaChair::kFirstMeldSlot + 13 * m + i]);
            eng::Node* sprite = cardSprite(card);
            ASSERT_NE(nullptr, sprite);
            EXPECT_EQ(eng::Color3B::WHITE, sprite->getColor());
        }
    }
    for (int n = TalaChair::kFirstDiscardSlot; n <= TalaChair::kLastDiscardSlot; ++n)
        if (a[n] >= 0 && cardSprite(a[n])) EXPECT_NE(eng::Color3B::WHITE, cardSprite(a[n])->getColor());
    EXPECT_EQ("tlutron", std::string(talaInstantWinKey(false, false, false, true, false)));
}

TEST_F(TalaDealtTest, InstantWinBannerKeysByTheFirstFlagSet) {
    struct Case {
        bool den, k, thong, tron, khan;
        const char* key;
    } cases[] = {{true, true, true, true, true, "tluden"}, {false, true, true, false, false, "tluk"},
                 {false, false, true, true, true, "tluthong"}, {false, false, false, true, true, "tlutron"},
                 {false, false, false, false, true, "tlukhan"}, {false, false, false, false, false, "u"}};
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(c.key), talaInstantWinKey(c.den, c.k, c.thong, c.tron, c.khan));
        EXPECT_FALSE(util_getText(c.key).empty()) << c.key;
    }
}

TEST_F(TalaDealtTest, TheLayTurnRaisesTheMeldsAndTheLayButtonSendsThem) {
    const std::string hand = "As Ac Ad 5h 6h 7h 9s Jc Qs 2h";
    dealNext(hand);
    const std::set<int> meldCards = [] {
        std::set<int> s;
        for (int id : cardtext::cards("As Ac Ad 5h 6h 7h", CardFamily::TaLa)) s.insert(id);
        return s;
    }();
    ASSERT_TRUE(untilDealt(hand));
    bool laid = false;
    const size_t ends = table->ends.size();
    for (int step = 0; step < 4000 && !laid && table->ends.size() == ends; ++step) {
        if (myTurnIn(TalaChair::kStateDraw)) {
            ASSERT_TRUE(screen.tap("bt_obtain"));
            runUntil([] { return !myTurnIn(TalaChair::kStateDraw); }, 5);
        } else if (myTurnIn(TalaChair::kStateThrow)) {
            frames(2);
            // Throw a card outside the two melds.
            const TaLaData d = state();
            const _CardGroup& h = d.hands[myChair()];
            int pick = -1;
            for (int i = 0; i < CardUtils::countOf(h) && pick < 0; ++i)
                if (!meldCards.count(h.cards[i]) && TalaRule::checkThrowCard(h.cards[i], h, d.piles[myChair()]) == 1)
                    pick = h.cards[i];
            ASSERT_GE(pick, 0);
            tapCard(pick);
            ASSERT_TRUE(screen.tap("bt_throw"));
            runUntil([] { return !myTurnIn(TalaChair::kStateThrow); }, 5);
        } else if (myTurnIn(TalaChair::kStateLay)) {
            frames(40);
            ASSERT_TRUE(shown("bt_show"));
            for (int card : meldCards) EXPECT_TRUE(raised(card)) << card;
            // Lowering one card of a meld and tapping it again raises the whole meld.
            const int first = *meldCards.begin();
            tapCard(first);
            EXPECT_FALSE(raised(first));
            tapCard(first);
            for (int card : meldCards) EXPECT_TRUE(raised(card)) << card;
            const size_t lays = heardOf(kCmdNotifyShowCards);
            ASSERT_TRUE(screen.tap("bt_show"));
            ASSERT_TRUE(runUntil([&] { return heardOf(kCmdNotifyShowCards) > lays; }, 2));
            EXPECT_EQ(2, heardTala().back().melds);
            EXPECT_EQ(meldCards, std::set<int>(heardTala().back().cards.begin(), heardTala().back().cards.end()));
            ASSERT_TRUE(runUntil([] { return TalaRule::countOfMelds(state().laidMelds[myChair()]) == 2; }, 5));
            frames(20);
            const int* a = panel()->cardsOf(0);
            std::set<int> rows;
            for (int n = TalaChair::kFirstMeldSlot; n < TalaChair::kFirstMeldSlot + 26; ++n)
                if (a[n] >= 0) rows.insert(a[n]);
            EXPECT_EQ(meldCards, rows);
            // The cards left close up towards slot 1 and none stands raised.
            int n = 1;
            for (; n <= TalaChair::kHandSlots && a[n] >= 0; ++n) EXPECT_FALSE(raised(a[n]));
            for (; n <= TalaChair::kHandSlots; ++n) EXPECT_LT(a[n], 0) << "slot " << n;
            laid = true;
        } else if (myTurnIn(TalaChair::kStateSend)) {
            ASSERT_TRUE(screen.tap("bt_notspend"));
            runUntil([] { return !myTurnIn(TalaChair::kStateSend); }, 5);
        } else {
            frames(1);
        }
    }
    EXPECT_TRUE(laid);
}

}  // namespace
