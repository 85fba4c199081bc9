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
    // The next games deal these chairs these hands, every other chair leftovers, the rest drawn.
    void dealChairs(const std::vector<std::pair<int, std::string>>& fixed,
                    const std::string& firstDraws = "") {
        std::vector<_CardGroup> hands(4, CardUtils::emptyGroup());
        std::set<int> used;
        std::vector<bool> set(4, false);
        for (const auto& f : fixed) {
            hands[f.first] = cardtext::tala(f.second);
            set[f.first] = true;
            for (int i = 0; i < CardUtils::countOf(hands[f.first]); ++i) used.insert(hands[f.first].cards[i]);
        }
        std::vector<int> draws = cardtext::cards(firstDraws, CardFamily::TaLa);
        for (int id : draws) used.insert(id);
        std::vector<int> rest;
        for (int k = 0; k < 52; ++k)
            if (!used.count((k * 17) % 52)) rest.push_back((k * 17) % 52);
        size_t next = 0;
        for (int c = 0; c < 4; ++c)
            for (int i = 0; !set[c] && i < 9 && next < rest.size(); ++i)
                CardUtils::addCard(hands[c], rest[next++], 0);
        draws.insert(draws.end(), rest.begin() + static_cast<long>(next), rest.end());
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
                for (int i = 0; i < CardUtils::countOf(d.piles[myChair()]); ++i)
                    b.insert(d.piles[myChair()].cards[i]);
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
        if (a[n] >= 0 && cardSprite(a[n])) {
            EXPECT_NE(eng::Color3B::WHITE, cardSprite(a[n])->getColor());
        }
    EXPECT_EQ("tlutron", std::string(talaInstantWinKey(false, false, false, true, false)));
}

TEST_F(TalaDealtTest, InstantWinBannerKeysByTheFirstFlagSet) {
    struct Case {
        bool den, k, thong, tron, khan;
        const char* key;
    } cases[] = {{true, true, true, true, true, "tluden"},      {false, true, true, false, false, "tluk"},
                 {false, false, true, true, true, "tluthong"},  {false, false, false, true, true, "tlutron"},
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
                if (!meldCards.count(h.cards[i]) &&
                    TalaRule::checkThrowCard(h.cards[i], h, d.piles[myChair()]) == 1)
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
            EXPECT_EQ(meldCards,
                      std::set<int>(heardTala().back().cards.begin(), heardTala().back().cards.end()));
            ASSERT_TRUE(
                runUntil([] { return TalaRule::countOfMelds(state().laidMelds[myChair()]) == 2; }, 5));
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

// An eat by the player when he leads: the table moves his own last discard onto the pile he ate
// from, and his discard row follows the game's, so no card stands in two rows; the eaten card
// carries its dot.
TEST_F(TalaDealtTest, AnEatMovesThePlayersLastDiscardAndHisRowFollows) {
    int bot = -1;
    ASSERT_TRUE(runUntil(
        [&] {
            for (int c = 0; c < 4; ++c) {
                CRoomUser* seat = GlobalVar::room->getUserByChair(c);
                if (c != myChair() && seat && seat->getUserInfo()) bot = c;
            }
            return bot >= 0;
        },
        60));
    if (myChair() != 0) GTEST_SKIP() << "the player leads only from chair 0";
    // Whatever the bot lets go (the 2 of diamonds or the ace it draws), the player can eat it.
    dealChairs({{myChair(), "2c 2h As Ac 9s Jc 7d 5s 4h 10c"}, {bot, "Ks Kc Kd Kh Qs Qc Qd Qh 2d"}},
               "Ah 6c 3s 8h 9d");
    ASSERT_TRUE(untilDealt("2c 2h As Ac 9s Jc 7d 5s 4h 10c"));
    // Turns are played until the bar offers an eat: the player keeps his pairs and lets go the rest.
    std::set<int> keep;
    for (int id : cardtext::cards("2c 2h As Ac", CardFamily::TaLa)) keep.insert(id);
    int card = -1;
    const size_t ends = table->ends.size();
    for (int step = 0; step < 8000 && card < 0 && table->ends.size() == ends; ++step) {
        if (myTurnIn(TalaChair::kStateDraw)) {
            frames(4);
            int source = -1;
            if (bar()->canEat(source, card)) {
                ASSERT_TRUE(shown("bt_steal"));
                ASSERT_TRUE(screen.tap("bt_steal"));
            } else {
                card = -1;
                ASSERT_TRUE(screen.tap("bt_obtain"));
            }
            runUntil([] { return !myTurnIn(TalaChair::kStateDraw); }, 5);
        } else if (myTurnIn(TalaChair::kStateThrow)) {
            frames(2);
            const TaLaData d = state();
            const _CardGroup& h = d.hands[myChair()];
            int pick = -1;
            for (int i = 0; i < CardUtils::countOf(h) && pick < 0; ++i)
                if (!keep.count(h.cards[i]) && h.cardFlags[i] == 0 &&
                    TalaRule::checkThrowCard(h.cards[i], h, d.piles[myChair()]) == 1)
                    pick = h.cards[i];
            ASSERT_GE(pick, 0);
            tapCard(pick);
            ASSERT_TRUE(screen.tap("bt_throw"));
            runUntil([] { return !myTurnIn(TalaChair::kStateThrow); }, 5);
        } else if (myTurnIn(TalaChair::kStateLay) || myTurnIn(TalaChair::kStateSend)) {
            frames(40);
            screen.tap(myTurnIn(TalaChair::kStateLay) ? "bt_show" : "bt_notspend");
            frames(4);
        } else {
            frames(1);
        }
    }
    ASSERT_GE(card, 0) << "no eat was offered";
    frames(20);
    const TaLaData d = state();
    const int* mine = panel()->cardsOf(0);
    const int* theirs = panel()->cardsOf(panel()->cChair(bot));
    ASSERT_NE(nullptr, mine);
    ASSERT_NE(nullptr, theirs);
    for (int i = 0; i < 4; ++i) {
        const int want = i < CardUtils::countOf(d.piles[myChair()]) ? d.piles[myChair()].cards[i] : -3;
        EXPECT_EQ(want, mine[TalaChair::kFirstDiscardSlot + i]) << "the player's discard " << i;
        const int theirsWant = i < CardUtils::countOf(d.piles[bot]) ? d.piles[bot].cards[i] : -3;
        EXPECT_EQ(theirsWant, theirs[TalaChair::kFirstDiscardSlot + i]) << "the bot's discard " << i;
    }
    for (int n = 1; n <= 63; ++n)
        if (mine[n] >= 0) {
            EXPECT_EQ(0, std::count(theirs + 11, theirs + 64, mine[n])) << "card " << mine[n] << " twice";
        }
    eng::Node* eaten = cardSprite(card);
    ASSERT_NE(nullptr, eaten);
    EXPECT_FALSE(eaten->getChildren().empty()) << "the eaten card's dot";
}

// Sending: the bot that won the last game by an instant win leads the next one and lays a run
// and a set before the player's lay turn; the player lays his set, the table raises the two cards
// that fit the bot's melds, the send button sends them onto those melds, and they show there.
TEST_F(TalaDealtTest, TheSendTurnRaisesWhatFitsAndSendsItOntoTheLaidMelds) {
    // The first game: another chair wins at the deal, so it leads the next game.
    int bot = -1;
    for (int c = 0; c < 4 && bot < 0; ++c) {
        CRoomUser* seat = GlobalVar::room->getUserByChair(c);
        if (c != myChair() && seat && seat->getUserInfo()) bot = c;
    }
    if (bot < 0) {
        ASSERT_TRUE(runUntil(
            [&] {
                for (int c = 0; c < 4; ++c) {
                    CRoomUser* seat = GlobalVar::room->getUserByChair(c);
                    if (c != myChair() && seat && seat->getUserInfo()) bot = c;
                }
                return bot >= 0;
            },
            60));
    }
    dealChairs({{bot, "As Ac Ad 5h 6h 7h Ks Kc Kd Kh"}, {myChair(), "2s 3s 4d 6c 8d 9c 10s Jd Qd"}});
    const size_t ends = table->ends.size();
    ASSERT_TRUE(runUntil([&] { return table->ends.size() > ends; }, 240));
    ASSERT_EQ(bot, table->ends.back().winner);
    // The second: the bot leads with a set and a run; the player holds a set and one card for each.
    dealChairs({{bot, "2s 2c 2d 9h 10h Jh 4c 6d 8s Qc"}, {myChair(), "5s 5c 5d 2h Qh 3d 7c Ks 9d"}});
    const std::set<int> keep = [] {
        std::set<int> k;
        for (int id : cardtext::cards("5s 5c 5d 2h Qh", CardFamily::TaLa)) k.insert(id);
        return k;
    }();
    const std::set<int> toSend = [] {
        std::set<int> k;
        for (int id : cardtext::cards("2h Qh", CardFamily::TaLa)) k.insert(id);
        return k;
    }();
    const int starts = table->starts;
    ASSERT_TRUE(runUntil([&] { return table->starts > starts && playing(); }, 120));
    const size_t ends2 = table->ends.size();
    bool sent = false;
    for (int step = 0; step < 8000 && !sent && table->ends.size() == ends2; ++step) {
        if (myTurnIn(TalaChair::kStateDraw)) {
            ASSERT_TRUE(screen.tap("bt_obtain"));
            runUntil([] { return !myTurnIn(TalaChair::kStateDraw); }, 5);
        } else if (myTurnIn(TalaChair::kStateThrow)) {
            frames(2);
            const TaLaData d = state();
            const _CardGroup& h = d.hands[myChair()];
            int pick = -1;
            for (int i = 0; i < CardUtils::countOf(h) && pick < 0; ++i)
                if (!keep.count(h.cards[i]) &&
                    TalaRule::checkThrowCard(h.cards[i], h, d.piles[myChair()]) == 1)
                    pick = h.cards[i];
            ASSERT_GE(pick, 0);
            tapCard(pick);
            ASSERT_TRUE(screen.tap("bt_throw"));
            runUntil([] { return !myTurnIn(TalaChair::kStateThrow); }, 5);
        } else if (myTurnIn(TalaChair::kStateLay)) {
            frames(40);
            ASSERT_TRUE(screen.tap("bt_show"));
            runUntil([] { return !myTurnIn(TalaChair::kStateLay); }, 5);
        } else if (myTurnIn(TalaChair::kStateSend)) {
            ASSERT_EQ(2, TalaRule::countOfMelds(state().laidMelds[bot])) << "the bot laid before the player";
            frames(40);
            for (int card : toSend) EXPECT_TRUE(raised(card)) << card;
            EXPECT_EQ(2u, bar()->sendables.size());
            // Lowering a picked card leaves raised exactly what can still be sent.
            const int two = cardtext::card("2h", CardFamily::TaLa);
            const int queen = cardtext::card("Qh", CardFamily::TaLa);
            tapCard(two);
            EXPECT_FALSE(raised(two));
            EXPECT_TRUE(raised(queen));
            tapCard(queen);
            EXPECT_FALSE(raised(queen));
            EXPECT_TRUE(bar()->sendables.empty());
            // With nothing picked, a card that fits nothing bounces straight back down.
            for (int card : shownHand())
                if (!toSend.count(card)) {
                    tapCard(card);
                    EXPECT_FALSE(raised(card)) << card;
                    break;
                }
            tapCard(two);
            tapCard(queen);
            EXPECT_TRUE(raised(two));
            EXPECT_TRUE(raised(queen));
            EXPECT_EQ(2u, bar()->sendables.size());
            const size_t sends = heardOf(kCmdNotifySpendCard);
            ASSERT_TRUE(screen.tap("bt_spend"));
            ASSERT_TRUE(runUntil([&] { return heardOf(kCmdNotifySpendCard) > sends; }, 2));
            const HeardTala& h = heardTala().back();
            EXPECT_FALSE(h.declined);
            EXPECT_EQ(toSend, std::set<int>(h.cards.begin(), h.cards.end()));
            for (int target : h.targets) EXPECT_EQ(bot, target);
            // The cards fly to the bot's meld rows.
            ASSERT_TRUE(runUntil(
                [&] {
                    const int* a = panel()->cardsOf(panel()->cChair(bot));
                    int found = 0;
                    for (int n = TalaChair::kFirstMeldSlot; a && n < TalaChair::kLastRowSlot; ++n)
                        found += toSend.count(a[n]);
                    return found == 2;
                },
                5));
            sent = true;
        } else {
            frames(1);
        }
    }
    EXPECT_TRUE(sent) << "ends " << table->ends.size() - ends2 << " instant "
                      << (table->ends.size() > ends2 ? table->ends.back().instant : false) << " bot " << bot
                      << " me " << myChair() << " laid "
                      << TalaRule::countOfMelds(state().laidMelds[myChair()]) << " bot laid "
                      << TalaRule::countOfMelds(state().laidMelds[bot]) << " heard " << heardTala().size();
}

}  // namespace
