// Throwing, sending and laying melds at a Tá lả table, and the requests the
// referee refuses: out of turn, in the wrong phase, with cards the player does
// not hold, from a viewer or a chair outside the table, or that do not decode.
#include "TalaFixture.h"

namespace {

class TalaMovesTest : public TalaFixture {
  protected:
    void SetUp() override {
        TalaFixture::SetUp();
        openTala();
        players = seatHumans({0, 1, 2, 3});
    }

    std::vector<CUserInfo*> players;
};

// Chair 0 is to throw first; nobody else may act.
TEST_F(TalaMovesTest, RequestsOutOfTurnOrWithCardsNotHeldAreRefusedSilently) {
    startDealt();
    ASSERT_EQ(phase(), Tala::kPhaseThrow);
    ASSERT_EQ(turn(), 0);
    setHand(0, "As 2s 5c 7d Jc Ks Kd 4h* 4c 4d");
    setHand(1, "3s 3c 6d 8h 10s Qc Qd 2h Ah");
    const std::string hand0 = handText(0);
    const std::string hand1 = handText(1);
    const int card = cardtext::card("As", CardFamily::TaLa);
    struct Case {
        const char* what;
        int result;
    };
    const Case cases[] = {
        {"chair 1 throws in chair 0's turn",
         tala()->handleUserThrowCardEx(1, cardtext::card("3s", CardFamily::TaLa))},
        {"chair 0 throws a card it does not hold",
         tala()->handleUserThrowCardEx(0, cardtext::card("3s", CardFamily::TaLa))},
        {"chair 0 throws an eaten card",
         tala()->handleUserThrowCardEx(0, cardtext::card("4h", CardFamily::TaLa))},
        {"chair 0 throws an id outside the deck", tala()->handleUserThrowCardEx(0, 57)},
        {"chair 0 draws while it should throw", tala()->handleUserGetCardEx(0, -1, -1)},
        {"chair 1 draws out of turn", tala()->handleUserGetCardEx(1, -1, -1)},
        {"a chair outside the table", tala()->handleUserThrowCardEx(4, card)},
        {"a negative chair", tala()->handleUserThrowCardEx(-1, card)},
        {"chair 0 sends while it should throw", tala()->handleUserSpendCardEx(0, spendRequest({}))},
        {"chair 0 lays melds while it should throw", tala()->handleUserShowCardEx(0, meldsOf({"Ks Kd Kc"}))},
    };
    const int expected[] = {kErrNotYourTurn, kErrIllegalMove, kErrIllegalMove, kErrIllegalMove,
                            kErrWrongState,  kErrWrongState,  kErrNotYourTurn, kErrNotYourTurn,
                            kErrWrongState,  kErrWrongState};
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].result, expected[i]) << cases[i].what;

    // The same refusals through the room: nothing is sent, nothing moves.
    clearSends();
    throwCard(1, "3s");
    throwCard(0, "3s");
    draw(1);
    EXPECT_EQ(countSends(kCmdNotifyThrowCard), 0);
    EXPECT_EQ(countSends(kCmdNotifyGetCard), 0);
    EXPECT_EQ(handText(0), hand0);
    EXPECT_EQ(handText(1), hand1);

    // A throw is accepted once; a second one before the turn moves on is not.
    EXPECT_EQ(tala()->handleUserThrowCardEx(0, card), 0);
    EXPECT_EQ(tala()->handleUserThrowCardEx(0, cardtext::card("2s", CardFamily::TaLa)), kErrWrongState);
    EXPECT_EQ(pileText(0), "As");
}

TEST_F(TalaMovesTest, AViewerOrUndecodableBytesGetNoFurther) {
    leave(players[3]);
    CUserInfo* viewer = addViewer();
    ASSERT_NE(viewer, nullptr);
    startDealt();
    clearSends();
    CommandNotifyThrowCardTaLa req = CommandNotifyThrowCardTaLa_init_zero;
    req.cmdId = kCmdNotifyThrowCard;
    req.card = state().hands[0].cards[0];
    EXPECT_EQ(request(viewer, &req, CommandNotifyThrowCardTaLa_fields), kErrNotAtTable);
    const std::vector<uint8_t> garbage = {0x08, 0xdd, 0x01, 0x12, 0xff, 0xff};
    EXPECT_EQ(tala()->handleUserThrowCard(players[0], garbage.data(), garbage.size()), kErrBadCommand);
    EXPECT_EQ(tala()->handleUserGetCard(players[0], garbage.data(), garbage.size()), kErrBadCommand);
    EXPECT_EQ(tala()->handleUserSpendCard(players[0], garbage.data(), garbage.size()), kErrBadCommand);
    EXPECT_EQ(tala()->handleUserShowCard(players[0], garbage.data(), garbage.size()), kErrBadCommand);
    EXPECT_EQ(requestBytes(players[0], kCmdNotifyThrowCard, garbage), 0);
    EXPECT_EQ(countSends(kCmdNotifyThrowCard), 0);
    EXPECT_EQ(CardUtils::countOf(state().hands[0]), 10);
}

// Chair 1 has thrown three cards and holds 5s 6s 7s and three nines.
class TalaLayTest : public TalaMovesTest {
  protected:
    void SetUp() override {
        TalaMovesTest::SetUp();
        startDealt();
        setPile(1, "Ac 2c 3c");
        setHand(1, "5s 6s 7s 9s 9c 9d Jh Kh 2d 4c");
        tala()->doChangeTurn(1, Tala::kPhaseShow);
        clearSends();
    }
};

TEST_F(TalaLayTest, MeldsThatCannotBeLaidAreRefusedAndChangeNothing) {
    struct Case {
        const char* what;
        std::vector<std::string> melds;
    };
    const Case cases[] = {
        {"a card not held", {"5s 6s 8s"}},
        {"two cards", {"9s 9c"}},
        {"not a meld", {"5s 9s Kh"}},
        {"one card in two melds", {"5s 6s 7s", "7s 8s 9s"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tala()->handleUserShowCardEx(1, meldsOf(c.melds)), kErrIllegalMove) << c.what;
        EXPECT_EQ(laidCount(1), 0) << c.what;
        EXPECT_EQ(handText(1), "5s 6s 7s 9s 9c 9d Jh Kh 2d 4c") << c.what;
    }
    // A chair holds three melds at most.
    setLaid(1, {"Ah Ac Ad"});
    EXPECT_EQ(tala()->handleUserShowCardEx(1, meldsOf({"5s 6s 7s", "9s 9c 9d", "Jh Qh Kh"})),
              kErrIllegalMove);
    EXPECT_EQ(laidCount(1), 1);
    _AllPhom lying = meldsOf({"5s 6s 7s"});
    lying.meldCount = 7;  // more than the record holds
    EXPECT_EQ(tala()->handleUserShowCardEx(1, lying), kErrIllegalMove);
    EXPECT_EQ(tala()->handleUserShowCardEx(2, meldsOf({"5s 6s 7s"})), kErrNotYourTurn);
    EXPECT_EQ(countSends(kCmdNotifyShowCards), 0);
}

TEST_F(TalaLayTest, AnEatenCardMayNotBeKeptBack) {
    setHand(1, "5s 6s 7s* 9s 9c 9d Jh Kh 2d 4c");
    EXPECT_EQ(tala()->handleUserShowCardEx(1, meldsOf({"9s 9c 9d"})), kErrIllegalMove);
    EXPECT_EQ(tala()->handleUserShowCardEx(1, meldsOf({"9s 9c 9d", "5s 6s 7s"})), 0);
    EXPECT_EQ(meldText(1, 1), "7s* 6s 5s");
}

// The client calls its run a set: the referee types the meld by its cards, so sending onto it works.
TEST_F(TalaLayTest, LaidMeldsAreTypedByTheirCardsAndSortedHighestFirst) {
    lay(1, {"5s 6s 7s", "9c 9s 9d"}, TalaRule::kSet);
    const auto shown =
        lastAs<CommandNotifyShowCardsTaLa>(kCmdNotifyShowCards, CommandNotifyShowCardsTaLa_fields);
    EXPECT_EQ(shown.chair, 1);
    ASSERT_EQ(shown.melds.meldCount, 2);
    EXPECT_EQ(cardtext::talaText(shown.melds.melds[0]), "7s 6s 5s");
    EXPECT_EQ(shown.melds.melds[0].groupType, TalaRule::kRun);
    EXPECT_EQ(cardtext::talaText(shown.melds.melds[1]), "9d 9c 9s");
    EXPECT_EQ(shown.melds.melds[1].groupType, TalaRule::kSet);
    EXPECT_EQ(handText(1), "Jh Kh 2d 4c");
    // Next the chair throws (nothing of its hand fits a laid meld).
    tickRoom(1);
    EXPECT_EQ(phase(), Tala::kPhaseThrow);
    EXPECT_EQ(turn(), 1);

    // Another player sends 8s onto the run.
    setPile(2, "Ad 2h 3d");
    setHand(2, "8s 9h 10h 2s 3h 4d 6h");
    tala()->doChangeTurn(2, Tala::kPhaseSpend);
    spend(2, {{1, "8s", 0}});
    EXPECT_EQ(meldText(1, 0), "8s* 7s 6s 5s");
    EXPECT_EQ(handText(2), "9h 10h 2s 3h 4d 6h");
}

// Chair 0 has laid 5s 6s 7s and Qh Qc Qd; chair 2 sends.
class TalaSendTest : public TalaMovesTest {
  protected:
    void SetUp() override {
        TalaMovesTest::SetUp();
        startDealt();
        setLaid(0, {"5s 6s 7s", "Qh Qc Qd"});
        setLaid(2, {"Ah 2h 3h"});
        setPile(2, "Ad 2c 3d");
        setHand(2, "8s 9s Qs 4h 10d Jc");
        tala()->doChangeTurn(2, Tala::kPhaseSpend);
        clearSends();
    }
    CommandNotifySpendCardTaLa lastSpend() const {
        return lastAs<CommandNotifySpendCardTaLa>(kCmdNotifySpendCard, CommandNotifySpendCardTaLa_fields);
    }
};

TEST_F(TalaSendTest, ListedCardsGoOntoTheirMeldsUntilOneDoesNotFit) {
    // 9s does not fit until 8s is there; Jc fits nowhere and ends the list.
    spend(2, {{0, "8s", 0}, {0, "9s", 0}, {0, "Jc", 1}, {2, "4h", 0}});
    const auto sent = lastSpend();
    ASSERT_EQ(sent.cards_count, 2);
    EXPECT_EQ(sent.chair, 2);
    EXPECT_EQ(sent.targetChairs[1], 0);
    EXPECT_EQ(sent.meldIndexes[1], 0);
    EXPECT_EQ(meldText(0, 0), "9s* 8s* 7s 6s 5s");
    EXPECT_EQ(handText(2), "Qs 4h 10d Jc");
    // More still fits (Qs, 4h): the chair may send again before the phase times out.
    EXPECT_EQ(phase(), Tala::kPhaseSpend);
    tickRoom(1);
    EXPECT_EQ(phase(), Tala::kPhaseSpend);
    spend(2, {{0, "Qs", 1}, {2, "4h", 0}});
    EXPECT_EQ(meldText(0, 1), "Qh Qd Qc Qs*");
    EXPECT_EQ(meldText(2, 0), "4h* 3h 2h Ah");  // onto its own meld
    tickRoom(1);
    EXPECT_EQ(phase(), Tala::kPhaseThrow);
}

TEST_F(TalaSendTest, MalformedListsAreRefusedOrCutShort) {
    CommandNotifySpendCardTaLa uneven = spendRequest({{0, "8s", 0}});
    uneven.meldIndexes_count = 0;
    EXPECT_EQ(tala()->handleUserSpendCardEx(2, uneven), kErrIllegalMove);
    for (int target : {-1, 4, 9}) {
        EXPECT_EQ(tala()->handleUserSpendCardEx(2, spendRequest({{target, "8s", 0}})), 0);
        EXPECT_EQ(tala()->handleUserSpendCardEx(2, spendRequest({{0, "8s", target < 0 ? target : 3}})), 0);
    }
    EXPECT_EQ(countSends(kCmdNotifySpendCard), 0);
    EXPECT_EQ(handText(2), "8s 9s Qs 4h 10d Jc");
    EXPECT_EQ(tala()->handleUserSpendCardEx(1, spendRequest({{0, "8s", 0}})), kErrNotYourTurn);
}

TEST_F(TalaSendTest, EmptyListsSendEverythingThatFitsAndADeclineMovesOn) {
    spend(2, {});
    const auto sent = lastSpend();
    ASSERT_EQ(sent.cards_count, 4);
    EXPECT_EQ(meldText(0, 0), "9s* 8s* 7s 6s 5s");
    EXPECT_EQ(meldText(0, 1), "Qh Qd Qc Qs*");
    EXPECT_EQ(meldText(2, 0), "4h* 3h 2h Ah");
    EXPECT_EQ(handText(2), "10d Jc");
    tickRoom(1);
    EXPECT_EQ(phase(), Tala::kPhaseThrow);

    tala()->doChangeTurn(2, Tala::kPhaseSpend);
    setHand(2, "10d Jc 8h");
    clearSends();
    spend(2, {}, true);
    EXPECT_EQ(countSends(kCmdNotifySpendCard), 0);
    tickRoom(1);
    EXPECT_EQ(phase(), Tala::kPhaseThrow);
    EXPECT_EQ(handText(2), "10d Jc 8h");
}

TEST_F(TalaSendTest, SendingTheLastCardIsAU) {
    setHand(2, "8s");
    spend(2, {{0, "8s", 0}});
    const auto u = lastAs<CommandNotifyUTaLa>(kCmdNotifyU, CommandNotifyUTaLa_fields);
    EXPECT_EQ(u.winner, 2);
    EXPECT_TRUE(u.allMelded);
    EXPECT_EQ(u.moneyChange[1], -2 * 5 * kBet);
    EXPECT_EQ(phase(), Tala::kPhaseNone);
}

}  // namespace
