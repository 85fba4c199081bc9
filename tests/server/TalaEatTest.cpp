// Eating at a Tá lả table: who may eat what, what it costs, how the piles are
// kept level, and the chair that ends up paying for everyone.
#include "TalaFixture.h"

namespace {

class TalaEatTest : public TalaFixture {
  protected:
    void SetUp() override {
        TalaFixture::SetUp();
        openTala();
        seatHumans({0, 1, 2, 3});
    }

    CommandNotifyGetCardTaLa lastGetCard() const {
        return lastAs<CommandNotifyGetCardTaLa>(kCmdNotifyGetCard, CommandNotifyGetCardTaLa_fields);
    }
};

// Chair 0 throws 5h, 9c and Kd; chair 1 eats each into its own meld (5h 6h 7h, 9s 9d 9c, Jd Qd Kd).
// The others draw and throw their loose cards.
TEST_F(TalaEatTest, EachCardEatenFromAChairCostsOneBetMoreAndTheThirdMakesItPayForEveryone) {
    fixDeal({"5h 9c Kd As Ac 3s 8s 10c Qh 6d", "6h 7h 9s 9d Jd Qd 2c 4s Ks", "2s 5s 7c Jc 3d 8d 2h 4h 10s",
             "3c 6c 8c Qc 4d 7d 10d 3h 9h"},
            "6s 7s Js Qs 4c 5c Kc Ad 2d 5d Ah 8h 10h Jh Kh");
    startDealt();
    const auto act = [this](int result) {
        EXPECT_EQ(result, 0);
        tickRoom(1);
    };
    const auto drawAndThrow = [&](int chair, const std::string& card) {
        ASSERT_TRUE(tickUntilTurn(chair, Tala::kPhaseGetCard, 0)) << "chair " << chair << " should draw now";
        act(draw(chair));
        act(throwCard(chair, card));
    };
    struct Eat {
        std::string card;
        int64_t amount;
        int giver;
        std::string sourcePile;  // afterwards
    };
    const Eat eats[] = {
        {"5h", kBet, -1, ""},
        {"9c", 2 * kBet, 1, "2c"},     // chair 1 had thrown more than chair 0 had left: its 2c moves over
        {"Kd", 3 * kBet, 2, "2c 5s"},  // chair 2's 5s moves over
    };
    const char* const chair1Throws[] = {"2c", "4s", "Ks"};
    const char* const chair2Throws[] = {"2s", "5s"};
    const char* const chair3Throws[] = {"3c", "6c"};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("eat " + std::to_string(round + 1));
        if (round == 0) {
            ASSERT_TRUE(tickUntilTurn(0, Tala::kPhaseThrow, 0));
            act(throwCard(0, eats[round].card));
        } else {
            drawAndThrow(0, eats[round].card);
        }
        ASSERT_TRUE(tickUntilTurn(1, Tala::kPhaseGetCard, 0));
        act(eat(1, 0, eats[round].card));
        const CommandNotifyGetCardTaLa got = lastGetCard();
        EXPECT_EQ(got.chair, 1);
        EXPECT_EQ(got.source, 0);
        EXPECT_EQ(got.amount, eats[round].amount);
        EXPECT_EQ(got.giver, eats[round].giver);
        EXPECT_EQ(pileText(0), eats[round].sourcePile);
        EXPECT_EQ(tala()->getEatenFrom(0), round + 1);
        EXPECT_EQ(state().denChair, round == 2 ? 0 : -1);
        expectCardsConserved();
        if (round == 2) break;
        act(throwCard(1, chair1Throws[round]));
        drawAndThrow(2, chair2Throws[round]);
        drawAndThrow(3, chair3Throws[round]);
    }
    EXPECT_EQ(money(0), kChips - 6 * kBet);
    EXPECT_EQ(money(1), kChips + 6 * kBet);

    // Chair 1 throws its last loose card: every card left is in a meld, and chair 0, eaten from
    // three times, pays the unit of 5 bets for each of the three others.
    ASSERT_TRUE(tickUntilTurn(1, Tala::kPhaseThrow, 0));
    clearSends();
    EXPECT_EQ(throwCard(1, chair1Throws[2]), 0);
    const auto u = lastAs<CommandNotifyUTaLa>(kCmdNotifyU, CommandNotifyUTaLa_fields);
    EXPECT_EQ(u.winner, 1);
    EXPECT_EQ(u.denChair, 0);
    EXPECT_FALSE(u.allMelded);
    const int64_t gross = 3 * 5 * kBet;
    EXPECT_EQ(u.moneyChange[0], -gross);
    EXPECT_EQ(u.moneyChange[1], gross * 93 / 100);  // 5 % tax and 2 % to the jackpot
    EXPECT_EQ(u.moneyChange[2], 0);
    EXPECT_EQ(u.moneyChange[3], 0);
    EXPECT_EQ(u.tableMoney[0], kChips - 6 * kBet - gross);
    EXPECT_EQ(u.tableMoney[1], kChips + 6 * kBet + gross * 93 / 100);
    EXPECT_EQ(u.jackpotValue, gross * 2 / 100);
    EXPECT_EQ(money(0), u.tableMoney[0]);
}

// A discard costs a bet per player when it is the source's fourth, or when the eater has thrown three.
TEST_F(TalaEatTest, LateEatsCostABetPerPlayer) {
    struct Case {
        const char* sourcePile;
        const char* eaterPile;
        int64_t amount;
    };
    const Case cases[] = {
        {"Ac 2d 3c 5h", "As 2s 3s", 4 * kBet},
        {"Ac 2d 3c 5h", "", 4 * kBet},
        {"5h", "As 2s 3s", 4 * kBet},
        {"Ac 5h", "As", kBet},
    };
    startDealt();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("source pile ") + c.sourcePile + ", eater pile " + c.eaterPile);
        tala()->onGameStart();  // a fresh deal: nothing eaten from anyone yet
        setPile(0, c.sourcePile);
        setPile(1, c.eaterPile);
        setPile(2, "");
        setPile(3, "");
        setHand(1, "6h 7h 9s Jd 2c 4d 8s 10c Kh");
        tala()->doChangeTurn(1, Tala::kPhaseGetCard);
        EXPECT_EQ(tala()->handleUserGetCardEx(1, 0, cardtext::card("5h", CardFamily::TaLa)), 0);
        EXPECT_EQ(lastGetCard().amount, c.amount);
    }
}

TEST_F(TalaEatTest, AnEatFromTheWrongPlaceIsRefusedAndChangesNothing) {
    startDealt();
    setPile(0, "Qc 5h");
    setPile(2, "8h");
    setHand(1, "6h 7h Qs Qd 2c 4d 8s 10c Kh");
    tala()->doChangeTurn(1, Tala::kPhaseGetCard);
    struct Case {
        int source;
        const char* card;
        int code;
    };
    const Case cases[] = {
        {4, "5h", kErrBadChair},  // no such chair: refused before the piles are looked at
        {7, "5h", kErrBadChair},    {-2, "5h", kErrBadChair},
        {2, "8h", kErrBadChair},     // not the previous player
        {1, "5h", kErrBadChair},     // its own pile
        {0, "Qc", kErrIllegalMove},  // not the last discard
        {0, "9h", kErrIllegalMove},  // not in the pile at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("source " + std::to_string(c.source) + " card " + c.card);
        clearSends();
        EXPECT_EQ(tala()->handleUserGetCardEx(1, c.source, cardtext::card(c.card, CardFamily::TaLa)), c.code);
        EXPECT_EQ(countSends(kCmdNotifyGetCard), 0);
        EXPECT_EQ(handText(1), "6h 7h Qs Qd 2c 4d 8s 10c Kh");
        EXPECT_EQ(pileText(0), "Qc 5h");
        EXPECT_EQ(phase(), Tala::kPhaseGetCard);
    }
    // A discard the hand cannot meld is refused too.
    setPile(0, "Qc 3s");
    EXPECT_EQ(tala()->handleUserGetCardEx(1, 0, cardtext::card("3s", CardFamily::TaLa)), kErrIllegalMove);
    EXPECT_EQ(pileText(0), "Qc 3s");
    // The previous player is the previous one that plays.
    setPile(0, "Qc 5h");
    EXPECT_EQ(tala()->handleUserGetCardEx(1, 0, cardtext::card("5h", CardFamily::TaLa)), 0);
    EXPECT_EQ(handText(1), "6h 7h Qs Qd 2c 4d 8s 10c Kh 5h*");
}

TEST_F(TalaEatTest, ThePreviousPlayerSkipsChairsThatDoNotPlay) {
    leave(userAt(3));
    startDealt();
    ASSERT_FALSE(tala()->isPlaying(3));
    setPile(2, "5h");
    setPile(3, "9c");
    setHand(0, "6h 7h 9s 9d 2c 4d 8s 10c Kh");
    tala()->doChangeTurn(0, Tala::kPhaseGetCard);
    EXPECT_EQ(tala()->getPrevPlayingChair(0), 2);
    EXPECT_EQ(tala()->handleUserGetCardEx(0, 3, cardtext::card("9c", CardFamily::TaLa)), kErrNotYourTurn);
    EXPECT_EQ(tala()->handleUserGetCardEx(0, 2, cardtext::card("5h", CardFamily::TaLa)), 0);
    EXPECT_EQ(lastGetCard().amount, kBet);
}

// When a chair that has thrown all four cards has to refill the source's pile, the eater
// becomes the one that pays for everyone, unless somebody already does.
TEST_F(TalaEatTest, RefillingFromAFinishedPileMakesTheEaterTheFallbackPayer) {
    startDealt();
    setPile(0, "Ac 2d 3c 5h");
    setPile(1, "As 2s 3s 4s");
    setPile(2, "7d 8d 9d");
    setPile(3, "Jc Qc Kc");
    setHand(1, "6h 7h 9s Jd 2c 4d 8s");
    tala()->doChangeTurn(1, Tala::kPhaseGetCard);
    ASSERT_EQ(tala()->handleUserGetCardEx(1, 0, cardtext::card("5h", CardFamily::TaLa)), 0);
    EXPECT_EQ(lastGetCard().giver, 1);
    EXPECT_EQ(pileText(0), "Ac 2d 3c 4s");
    EXPECT_EQ(state().denChair, -1);
    // On a later U by another chair, the fallback pays for everyone.
    clearSends();
    tala()->handleNotifyU(2, false);
    const auto u = lastAs<CommandNotifyUTaLa>(kCmdNotifyU, CommandNotifyUTaLa_fields);
    EXPECT_EQ(u.denChair, 1);
    EXPECT_EQ(u.moneyChange[1], -3 * 5 * kBet);
    EXPECT_EQ(u.moneyChange[0], 0);
}

}  // namespace
