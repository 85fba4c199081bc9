// The Tá lả bots' choices: eat or draw, which card to throw, what to send
// where, and that they act through the referee's own steps.
#include "TalaFixture.h"

namespace {

class TalaBotsTest : public TalaFixture {
  protected:
    // Bots at every chair, or a human at chair 1; the game is dealt and chair 0 is to throw.
    void open(bool humanAtOne = false) {
        openTala();
        for (int c = 0; c < 4; ++c) {
            if (c == 1 && humanAtOne) {
                seatHuman(c, kChips);
            } else {
                seatBot(c, kChips);
            }
        }
        startDealt();
        ASSERT_EQ(turn(), 0);
        for (int c = 0; c < 4; ++c) setPile(c, "");
    }
    int card(const std::string& text) const { return cardtext::card(text, CardFamily::TaLa); }
};

// Chair 1's previous player is chair 0, whose last discard is on offer.
TEST_F(TalaBotsTest, ABotEatsOnlyWhenTheDiscardLowersItsLoosePoints) {
    open();
    struct Case {
        const char* hand;
        const char* pile;
        bool eats;
    };
    const Case cases[] = {
        {"6h 7h 2s 5c 9d Jc Ks 3d Qd", "Ac 5h", true},  // no meld (1000 points) until 5h comes
        {"5h 6h 7h 9s 9c 2d 4c Jd Kc", "8h", false},    // 8h extends the run: the same 48 points
        {"5h 6h 7h 9s 9c 2d 4c Jd Kc", "9d", true},     // the nines meld: 48 down to 30
        {"5h 6h 7h 9s 9c 2d 4c Jd Kc", "Qh", false},    // cannot be melded at all
        {"5h 6h 7h 9s 9c 2d 4c Jd Kc", "", false},      // nothing to eat
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hand) + " offered " + c.pile);
        setHand(1, c.hand);
        setPile(0, c.pile);
        int offered = -1;
        const int source = tala()->chooseEatSource(1, offered);
        EXPECT_EQ(source, c.eats ? 0 : -1);
        if (c.eats) {
            EXPECT_EQ(cardName(offered),
                      cardName(state().piles[0].cards[CardUtils::countOf(state().piles[0]) - 1]));
        }
    }
    // Through its own step: the bot eats the 5h once its think delay has passed.
    setHand(1, "6h 7h 2s 5c 9d Jc Ks 3d Qd");
    setPile(0, "Ac 5h");
    clearSends();
    tala()->doChangeTurn(1, Tala::kPhaseGetCard);
    ASSERT_TRUE(tickUntil(kCmdNotifyGetCard, 5));
    const auto got = lastAs<CommandNotifyGetCardTaLa>(kCmdNotifyGetCard, CommandNotifyGetCardTaLa_fields);
    EXPECT_EQ(got.source, 0);
    EXPECT_EQ(cardName(got.card), cardName(card("5h")));
}

TEST_F(TalaBotsTest, ABotWithEveryCardInMeldsGoesUInsteadOfThrowing) {
    open();
    setHand(0, "As 2s 3s 5c 5d 5h 9h 10h Jh");
    clearSends();
    tala()->doChangeTurn(0, Tala::kPhaseThrow);
    ASSERT_TRUE(tickUntil(kCmdNotifyU, 3));
    EXPECT_EQ(countSends(kCmdNotifyThrowCard), 0);
    const auto u = lastAs<CommandNotifyUTaLa>(kCmdNotifyU, CommandNotifyUTaLa_fields);
    EXPECT_EQ(u.winner, 0);
    EXPECT_TRUE(u.allMelded);
}

TEST_F(TalaBotsTest, WhenTheNextPlayerIsDoneTheBotShedsItsHighestLooseCard) {
    open();
    setHand(0, "As 2s 3s 5c 9d Jh Qc Kd 4h");
    setPile(1, "Ac 2c 3c 4c");
    for (int level = 0; level < 3; ++level) EXPECT_EQ(cardName(tala()->getCanThrowCardId(0, level)), "Kd");
}

// Lowest level, nothing eaten, two cards thrown, and the next player holds nine cards without a
// meld: the bot throws the last loose card in near-card order, looking no further.
TEST_F(TalaBotsTest, InTheLowestLevelABotThrowsItsLastLooseCardInNearCardOrder) {
    open();
    setHand(0, "As 2s 3s 5c 6c 9d Jh Qd 4h");
    setPile(0, "Kc Kh");
    setHand(1, "2c 4d 7s 10h Kd 8c Jd 3h 6s");
    setHand(3, "Js Qs 2h 9c 7d 4s 10d 8h 5d");  // the previous player could feed 5c 6c: not looked at
    ASSERT_EQ(tala()->getThrowLevel(0), 0);
    const _CardGroup loose = TalaRule::getSortByCase(cardtext::tala("5c 6c 9d Jh Qd 4h"));
    const int expected = loose.cards[CardUtils::countOf(loose) - 1];
    EXPECT_EQ(cardName(tala()->getCanThrowCardId(0, 0)), cardName(expected));
}

// Chair 0 (level 1) holds Js Qs among its loose cards; the previous player, chair 3, holds a
// loose Ks it may throw. The bot keeps Js and Qs and throws its highest other loose card.
TEST_F(TalaBotsTest, ABotKeepsTheCardsThePreviousPlayerMayFeed) {
    open();
    setHand(0, "As 2s 3s Js Qs 3d 9c 8h");
    setPile(0, "Kc Kh");
    setHand(1, "2c 4d 7s 10h Kd 8c Jd 3h 6s");
    setHand(3, "Ks 2h 9h 7d 4s 10d 5d 6h 7c");
    EXPECT_EQ(cardName(tala()->getCanThrowCardId(0, 1)), "9c");
    // Once chair 3 has thrown four cards it feeds nobody: the highest loose card goes.
    setPile(3, "Ad Ah 2d 3h");
    EXPECT_EQ(cardName(tala()->getCanThrowCardId(0, 1)), "Qs");
}

// Level 2 (a discard of the bot was eaten): the bot avoids throwing what the human after it
// could eat into a meld, unless every loose card would feed him.
TEST_F(TalaBotsTest, ABotDoesNotFeedAHumanNextPlayer) {
    open(true);
    setHand(0, "As 2s 3s 5s Kd 9c");
    setPile(0, "Qc Qh");
    setPile(3, "Ad Ah 2d 3h");  // the previous player is done: only the next one matters
    struct Case {
        const char* human;
        const char* thrown;
    };
    const Case cases[] = {
        {"Kc Kh 8d 8h Jc 2d", "9c"},   // Kd would complete his kings
        {"Kc Kh 9s 9h 5c 5h", "Kd"},   // everything would feed him: the first choice stands
        {"4c 7d Jh 10s 2h 6d", "Kd"},  // nothing feeds him
    };
    for (const Case& c : cases) {
        setHand(1, c.human);
        EXPECT_EQ(cardName(tala()->getCanThrowCardId(0, 2)), c.thrown) << "human holds " << c.human;
    }
}

TEST_F(TalaBotsTest, WithABotNextTheBotDoesNotLookAtItsHand) {
    open();
    setHand(0, "As 2s 3s 5s Kd 9c");
    setPile(0, "Qc Qh");
    setPile(3, "Ad Ah 2d 3h");
    setHand(1, "Kc Kh 8d 8h Jc 2d");
    EXPECT_EQ(cardName(tala()->getCanThrowCardId(0, 2)), "Kd");
}

TEST_F(TalaBotsTest, SendableCardsChainAlongRunsAndPreferSets) {
    open();
    setLaid(0, {"Qh Qc Qd"});
    setLaid(1, {"6h 7h 8h"});
    setLaid(2, {"5s 6s 7s"});
    setLaid(3, {"Jc Jd Jh"});
    struct Expect {
        const char* card;
        int chair;
        int meld;
    };
    struct Case {
        const char* hand;
        std::vector<Expect> sends;
    };
    const Case cases[] = {
        {"9s 8s 2d", {{"8s", 2, 0}, {"9s", 2, 0}}},  // 9s follows 8s onto the same run
        {"Qs 2d", {{"Qs", 0, 0}}},                   // onto the bot's own set
        {"Js 4d", {{"Js", 3, 0}}},
        {"5h 2d", {{"5h", 1, 0}}},
        {"2d 3c", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hand);
        const std::vector<SERVER::STalaSpendAble> found = tala()->getSpendAbles(cardtext::tala(c.hand));
        ASSERT_EQ(found.size(), c.sends.size());
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(cardName(found[i].card), c.sends[i].card);
            EXPECT_EQ(found[i].chair[0], c.sends[i].chair);
            EXPECT_EQ(found[i].meld[0], c.sends[i].meld);
        }
    }
    // A card that fits a set and a run goes onto the set.
    setLaid(3, {"5c 5d 5s"});
    setLaid(2, {"2h 3h 4h"});
    const auto both = tala()->getSpendAbles(cardtext::tala("5h"));
    ASSERT_EQ(both.size(), 1u);
    EXPECT_EQ(both[0].count, 1);
    EXPECT_EQ(both[0].chair[0], 3);
    EXPECT_EQ(both[0].type[0], TalaRule::kSet);
    // Melds of a chair that no longer plays take nothing; two runs both stay targets.
    state().playing[3] = 0;
    const auto after = tala()->getSpendAbles(cardtext::tala("5h"));
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].count, 2);
    EXPECT_EQ(after[0].chair[0], 1);
    EXPECT_EQ(after[0].chair[1], 2);
}

// A bot that has thrown three cards lays its melds, sends onto another's run and throws, each
// after its think delay, through the same steps that time a human out.
TEST_F(TalaBotsTest, ABotLaysItsMeldsAndSendsThroughItsSteps) {
    open();
    setLaid(0, {"5s 6s 7s"});
    setPile(1, "Ac 2c 3c");
    setHand(1, "9h 9c 9d 8s Kd 2h 4c 10d Jc 3s");
    clearSends();
    tala()->doChangeTurn(1, Tala::kPhaseShow);
    ASSERT_TRUE(tickUntil(kCmdNotifyShowCards, 5));
    EXPECT_EQ(meldText(1, 0), "9h 9d 9c");
    ASSERT_TRUE(tickUntil(kCmdNotifySpendCard, 5));
    EXPECT_EQ(meldText(0, 0), "8s* 7s 6s 5s");
    ASSERT_TRUE(tickUntil(kCmdNotifyThrowCard, 5));
    EXPECT_EQ(
        lastAs<CommandNotifyThrowCardTaLa>(kCmdNotifyThrowCard, CommandNotifyThrowCardTaLa_fields).chair, 1);
}

}  // namespace
