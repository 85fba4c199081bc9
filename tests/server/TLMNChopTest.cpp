// Tiến lên referee: chops of 2s and their payment when the round closes,
// chop-overs, four consecutive pairs thrown out of turn, and a game that such
// a throw ends inside another seat's action.
#include "TLMNFixture.h"

namespace {

using SERVER::GameLogicTLMN;

// The fixtures for payments, seat changes and out-of-turn bots derive from this one and share its
// table setup; TLMNNestedEndTest does not, because it mixes in a bot and sets the table up itself.
class TLMNChopTest : public TLMNTest {
  protected:
    // Humans at the first chairs of a room of this kind, no taxes, each with these hands;
    // chair 0 leads on an empty table.
    void play(int kind, const std::vector<std::string>& hands) {
        // Without taxes a chop takes from one seat exactly what it gives the other, so a test can
        // compare both balances with the same stake.
        open(kind, noTax);
        for (size_t c = 0; c < hands.size(); ++c) seatHuman(static_cast<int>(c), kChips);
        startWith(hands);
        // The turn is forced to chair 0 after the deal, so a scripted game can open with a 2
        // whichever hand holds the lowest card.
        ref()->giveTurn(0);
    }
};

// One scripted two-player chop. The receiver has no field of his own: with two chairs he is 1 -
// payer.
struct ChopCase {
    const char* what;
    std::string hand0, hand1;
    // Move m belongs to chair m % 2, so three moves are made by chairs 0, 1, 0 and the closing
    // pass falls to chair 1. The order must keep to that alternation.
    std::vector<std::string> moves;  // chairs 0 and 1 in turn, from chair 0; the next chair then passes
    int64_t stake;                   // in bets
    int payer;                       // pays the last thrower
};
// GoogleTest finds this overload by argument lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const ChopCase& c, std::ostream* os) {
    *os << c.what;
}

class TLMNChopPaymentTest : public TLMNChopTest, public ::testing::WithParamInterface<ChopCase> {};

// Two seats make the round close on a single pass, so the payment has to appear in the notice of
// that very pass and in both balances.
TEST_P(TLMNChopPaymentTest, AChoppedTwoIsPaidWhenTheRoundClosesByPasses) {
    const ChopCase& c = GetParam();
    play(kGameTLMNSolo, {c.hand0, c.hand1});
    for (size_t m = 0; m < c.moves.size(); ++m) actAndWait(static_cast<int>(m % 2), c.moves[m]);
    // The balances are read after the last throw, so the differences below cover the closing pass
    // alone. The chop itself leaves its stake pending until then.
    const int64_t before0 = money(0), before1 = money(1);
    // pass is used without waiting, so the notice read next is the one this pass caused.
    ASSERT_EQ(pass(static_cast<int>(c.moves.size() % 2)), 0);
    const CommandNotifyThrowCardTLMN notice = lastThrow();
    EXPECT_EQ(notice.money, c.stake * kBet);
    EXPECT_EQ(notice.fromChair, c.payer);
    EXPECT_EQ(notice.toChair, 1 - c.payer);
    EXPECT_TRUE(notice.newRound);
    // Both sides are checked because the notice could name the right sum while just one seat was
    // changed.
    EXPECT_EQ(c.payer == 0 ? before0 - money(0) : before1 - money(1), c.stake * kBet) << "paid";
    EXPECT_EQ(c.payer == 0 ? money(1) - before1 : money(0) - before0, c.stake * kBet) << "received";
}

// A black 2 counts 5 bets and a red one 10, and beaten 2s add up: 2s beaten by 2h and then chopped
// makes 5 + 10 = 15, the same as the pair 2s 2h. In the third-move case chair 1 pays for both,
// since his 2h was the one chopped. Each hand keeps a spare card, such as 9s or Kc, so no throw
// empties it and ends the game before the pass.
INSTANTIATE_TEST_SUITE_P(
    Chops, TLMNChopPaymentTest,
    ::testing::Values(
        ChopCase{"black 2, three pairs", "2s 9s", "3c 3d 4c 4d 5c 5d Kc", {"2s", "3c 3d 4c 4d 5c 5d"}, 5, 0},
        ChopCase{"red 2, three pairs", "2h 9s", "3c 3d 4c 4d 5c 5d Kc", {"2h", "3c 3d 4c 4d 5c 5d"}, 10, 0},
        ChopCase{"red 2, four of a kind", "2d 9s", "7s 7c 7d 7h Kc", {"2d", "7s 7c 7d 7h"}, 10, 0},
        ChopCase{"2 of spades beaten by the 2 of hearts, then chopped",
                 "2s 3c 3d 4c 4d 5c 5d Ks",
                 "2h Kc Ac",
                 {"2s", "2h", "3c 3d 4c 4d 5c 5d"},
                 15,
                 1},
        ChopCase{
            "pair of 2s, four of a kind", "2s 2h 9s", "7s 7c 7d 7h Kc", {"2s 2h", "7s 7c 7d 7h"}, 15, 0}));

// Three pairs chop the 2, then four pairs chop the three pairs. The debt moves from the owner of
// the 2 to the first chopper.
TEST_F(TLMNChopTest, AChopOverDoublesTheStakeAndTheFirstChopperPays) {
    play(kGameTLMN, {"2s 9s Ks", "3c 3d 4c 4d 5c 5d Kc", "6s 6c 7s 7c 8s 8c 9c 9d Kd"});
    actAndWait(0, "2s");
    actAndWait(1, "3c 3d 4c 4d 5c 5d");
    actAndWait(2, "6s 6c 7s 7c 8s 8c 9c 9d");
    // The black 2 was worth 5 bets; the second chop doubles that to 10 instead of adding a value
    // for the beaten pairs.
    EXPECT_EQ(ref()->chopStake, 10);
    EXPECT_EQ(ref()->choppedChair, 1);
    // With three players two passes are needed. Chair 0's pass leaves the round open, and the
    // balances are read between the two so that they frame the closing pass.
    passAndWait(0);
    const int64_t before1 = money(1), before2 = money(2);
    ASSERT_EQ(pass(1), 0);
    EXPECT_EQ(lastThrow().money, 10 * kBet);
    EXPECT_EQ(lastThrow().fromChair, 1);
    EXPECT_EQ(lastThrow().toChair, 2);
    EXPECT_EQ(before1 - money(1), 10 * kBet);
    EXPECT_EQ(money(2) - before2, 10 * kBet);
}

// The owner of the 2 drops out between the chop and the chop-over. His absence must cancel neither
// the doubling nor the debt between chairs 1 and 2, who are both still seated.
TEST_F(TLMNChopTest, AChopOverIsPaidBetweenItsTwoPlayersWhenTheFirstPayerHasLeft) {
    play(kGameTLMN, {"2s 9s Ks", "3c 3d 4c 4d 5c 5d Kc", "6s 6c 7s 7c 8s 8c 9c 9d Kd"});
    actAndWait(0, "2s");
    actAndWait(1, "3c 3d 4c 4d 5c 5d");
    // The turn is at chair 2 here, so the disconnect does not take away the player who is to move.
    ASSERT_EQ(disconnect(userAt(0)), 0);
    actAndWait(2, "6s 6c 7s 7c 8s 8c 9c 9d");
    const int64_t before1 = money(1), before2 = money(2);
    // Chair 0 is gone, so chair 1 is the one opponent left and his pass closes the round at once.
    ASSERT_EQ(pass(1), 0);
    EXPECT_EQ(lastThrow().money, 10 * kBet);
    EXPECT_EQ(lastThrow().fromChair, 1);
    EXPECT_EQ(lastThrow().toChair, 2);
    EXPECT_EQ(before1 - money(1), 10 * kBet);
    EXPECT_EQ(money(2) - before2, 10 * kBet);
}

// A 2 beaten by a higher 2 adds to the stake but creates no debt. Payment needs a bomb on top.
TEST_F(TLMNChopTest, NoChopIsPaidWithoutABomb) {
    play(kGameTLMNSolo, {"2s 9s", "2h Kc"});
    actAndWait(0, "2s");
    actAndWait(1, "2h");
    // The stake holds just the beaten black 2. The 2h on the table is not counted yet; a chop
    // would add its 10 and give the 15 of the payment cases.
    EXPECT_EQ(ref()->chopStake, 5) << "the beaten 2 waits for a chop";
    ASSERT_EQ(pass(0), 0);
    EXPECT_EQ(lastThrow().money, 0);
    // With nothing to pay the notice carries -1 as the payer, so a reader must look at the money
    // before using the chair as an index.
    EXPECT_EQ(lastThrow().fromChair, -1);
    // The stake is read after a tick, once the next round has begun. Left over, it would be added
    // to the next 2 that is chopped.
    tickRoom(1);
    EXPECT_EQ(ref()->chopStake, 0) << "the new round forgets it";
}

// A player who is out of the game can no longer be charged, even though his 2 is the card that
// gets chopped.
TEST_F(TLMNChopTest, ThePlayerWhoWentOutOwesNoChop) {
    // Rank variant: chair 0 goes out on his 2, chair 1 chops it, chair 2 passes.
    play(kGameTLMNRank, {"2s", "3c 3d 4c 4d 5c 5d Kc", "9s 10s Jd"});
    actAndWait(0, "2s");
    // The single card 2s empties chair 0's hand. In this variant the others play on, which is what
    // allows a chop against a finished player.
    ASSERT_EQ(ref()->gameData.playerStates[0], kTLMNPlayerFinished);
    ASSERT_EQ(ref()->gameData.turnChair, 1);
    actAndWait(1, "3c 3d 4c 4d 5c 5d");
    const int64_t before = money(0);
    // Chair 0 is out and chair 1 threw last, so chair 2's pass is enough to close the round.
    ASSERT_EQ(pass(2), 0);
    EXPECT_EQ(lastThrow().money, 0);
    // The chain must be dropped as well as left unpaid, or a later pass could still find it open.
    EXPECT_FALSE(ref()->chopChain);
    EXPECT_EQ(money(0), before);
}

// When the last thrower has no cards left, the round is closed by the others' passes. The debt
// must be settled on one of them and not again on the other.
TEST_F(TLMNChopTest, AChopIsPaidOnceWhenItsChopperWentOut) {
    // Rank variant: chair 1 goes out on his chop; chairs 2 and 0 pass one after the other.
    play(kGameTLMNRank, {"2s 9s Ks", "3c 3d 4c 4d 5c 5d", "9c 10c Jd"});
    // From here chair 0 still holds 9s and Ks, so he stays in the game as the payer, while chair
    // 1's six cards are exactly his chop.
    actAndWait(0, "2s");
    actAndWait(1, "3c 3d 4c 4d 5c 5d");
    ASSERT_EQ(ref()->gameData.playerStates[1], kTLMNPlayerFinished);
    ASSERT_EQ(ref()->gameData.turnChair, 2);
    const int64_t start0 = money(0);
    // Earlier notices are dropped so that the sum below covers the two passes alone.
    clearSends();
    passAndWait(2);
    ASSERT_EQ(ref()->gameData.turnChair, 0);
    passAndWait(0);
    int64_t paid = 0;
    int payments = 0;
    // Adding up the notices catches a double payment that a look at the last one would miss: two
    // payments of 1 bet would give payments 2 and paid 2.
    for (const auto& t :
         allAs<CommandNotifyThrowCardTLMN>(kCmdNotifyThrowCard, CommandNotifyThrowCardTLMN_fields)) {
        paid += t.money;
        payments += t.money > 0 ? 1 : 0;
    }
    EXPECT_EQ(payments, 1);
    EXPECT_EQ(paid, 1 * kBet);  // a black 2 in the rank variant
    EXPECT_EQ(start0 - money(0), 1 * kBet);
}

// A chop is settled only between the two players who were in it: when either has left
// the game since, or his seat has changed hands, nobody pays or receives it.
enum class SeatChange { kNone, kDisconnects, kLeaves, kStandsUp };
// The seat is filled after SeatChange has emptied it. kHimselfAgain fits kStandsUp, where the same
// user is still in the room as a viewer and can buy in again.
enum class Taker { kNobody, kNewcomer, kBot, kHimselfAgain };

// One seat change around a chop by chair 1 on chair 0's 2. Chair 2 is always the bystander.
struct SeatChangeCase {
    const char* what;
    int kind;
    int chair;  // whose seat changes: 0 the payer, 1 the chopper
    bool bot;   // that chair holds a bot
    SeatChange change;
    Taker taker;              // who sits down in the seat afterwards
    int64_t stake;            // in bets, paid when the round closes
    // It comes last with a default, so the rows that change the seat after the chop can leave it
    // out.
    bool beforeChop = false;  // the seat changes between the 2 and the chop, not after the chop
};
void PrintTo(const SeatChangeCase& c, std::ostream* os) {
    *os << c.what;
}

class TLMNChopSeatTest : public TLMNChopTest, public ::testing::WithParamInterface<SeatChangeCase> {
  protected:
    // Empties the seat, then fills it if the case asks for that. The user comes in as a pointer
    // because the chair no longer leads to him once he has left it. A failed ASSERT returns from
    // this helper alone, so the caller has to look for a fatal failure itself.
    void changeSeat(const SeatChangeCase& c, CUserInfo* mover) {
        switch (c.change) {
            case SeatChange::kNone:
                break;
            case SeatChange::kDisconnects:
                ASSERT_EQ(disconnect(mover), 0);
                break;
            case SeatChange::kLeaves:
                ASSERT_EQ(leave(mover), 0);
                break;
            case SeatChange::kStandsUp: {
                CommandRequestStandUp standUp = CommandRequestStandUp_init_zero;
                standUp.cmdId = kCmdRequestStandUp;
                ASSERT_EQ(request(mover, &standUp, CommandRequestStandUp_fields), 0);
                // If he were still seated, the case would pass through as if nobody had moved, so
                // the change is confirmed first.
                ASSERT_TRUE(table()->isViewer(mover)) << "a player who went out may stand up";
                break;
            }
        }
        switch (c.taker) {
            case Taker::kNobody:
                break;
            case Taker::kNewcomer:
                ASSERT_NE(seatHuman(c.chair, kChips), nullptr);
                break;
            case Taker::kBot:
                ASSERT_NE(seatBot(c.chair, kChips), nullptr);
                break;
            case Taker::kHimselfAgain: {
                CommandRequestBuyIn buyIn = CommandRequestBuyIn_init_zero;
                buyIn.cmdId = kCmdRequestBuyIn;
                buyIn.chair = c.chair;
                buyIn.amount = 20000;
                ASSERT_EQ(request(mover, &buyIn, CommandRequestBuyIn_fields), 0);
                // The same user is back in the same chair, yet his row expects a stake of 0:
                // comparing chair and user at the close is not enough to tell that he gave up the
                // seat in between.
                ASSERT_EQ(userAt(c.chair), mover);
                break;
            }
        }
    }
};

TEST_P(TLMNChopSeatTest, AChopIsSettledOnlyBetweenThePlayersWhoWereInIt) {
    const SeatChangeCase& c = GetParam();
    const bool rank = c.kind == kGameTLMNRank;
    open(c.kind, noTax);
    std::vector<CUserInfo*> seated;
    for (int s = 0; s < 3; ++s)
        seated.push_back(c.bot && s == c.chair ? seatBot(s, kChips) : seatHuman(s, kChips));
    // The user is remembered before any change, as the seat may be empty or hold someone else
    // later.
    CUserInfo* mover = seated[static_cast<size_t>(c.chair)];
    // Counting: chair 0 throws a red 2 and chair 1 chops it (10 bets). Rank: chair 1 goes out
    // on his chop of a black 2 (1 bet).
    if (rank) {
        // Chair 1 holds nothing but his three pairs, so the chop puts him out and he may then
        // stand up or leave as a finished player.
        startWith({"2s 9s Ks", "3c 3d 4c 4d 5c 5d", "9c 10c Jd"});
    } else {
        startWith({"2h 5c", "4s 4c 5s 5d 6s 6c 7h", "8s 9s 10s Jh"});
    }
    ref()->giveTurn(0);
    actAndWait(0, rank ? "2s" : "2h");
    // Changing the seat here tests a 2 whose owner is already gone when it is chopped; after the
    // chop it tests a debt that already exists.
    if (c.beforeChop) changeSeat(c, mover);
    actAndWait(1, rank ? "3c 3d 4c 4d 5c 5d" : "4s 4c 5s 5d 6s 6c");
    // The chain still names chair 0 even if its player left before the chop. The chair number
    // alone therefore does not say whether anyone owes the money.
    ASSERT_EQ(ref()->choppedChair, 0);
    ASSERT_EQ(ref()->gameData.turnChair, 2);
    if (!c.beforeChop) changeSeat(c, mover);
    // ASSERT failures inside changeSeat do not stop this test, and going on with a half-changed
    // seat would give misleading results.
    if (HasFatalFailure()) return;

    // The balances are read after the seat change, so the table money of a newcomer or a replacing
    // bot is the baseline and his sitting down does not look like a payment.
    const int64_t before0 = money(0), before1 = money(1), before2 = money(2);
    clearSends();
    // The players still in the round pass until it closes.
    bool closed = false;
    // The number of passes depends on who is left: with both players still seated chairs 2 and 0
    // pass, with the payer gone chair 2 is enough. Three seats bound the loop.
    for (int i = 0; i < 3 && !closed; ++i) {
        passAndWait(ref()->gameData.turnChair);
        closed = lastThrow().newRound;
    }
    ASSERT_TRUE(closed);
    int64_t paid = 0;
    for (const auto& t :
         allAs<CommandNotifyThrowCardTLMN>(kCmdNotifyThrowCard, CommandNotifyThrowCardTLMN_fields)) {
        paid += t.money;
        // Notices without payment are skipped since their chairs need not name a payer and a
        // receiver.
        if (t.money == 0) continue;
        EXPECT_EQ(t.fromChair, 0);
        EXPECT_EQ(t.toChair, 1);
    }
    EXPECT_EQ(paid, c.stake * kBet);
    EXPECT_EQ(before0 - money(0), c.stake * kBet) << "the payer's seat";
    EXPECT_EQ(money(1) - before1, c.stake * kBet) << "the chopper's seat";
    // The bystander must not be drawn in when the payer or the chopper is missing.
    EXPECT_EQ(money(2), before2);
}

// The two rows in which nobody moves pay, 10 bets for the red 2 and 1 for the black 2 by rank. The
// rest expect 0, whether the seat stays empty, goes to a person or a bot, or is taken again by the
// same player.
INSTANTIATE_TEST_SUITE_P(
    Seats, TLMNChopSeatTest,
    ::testing::Values(
        SeatChangeCase{"both stay", kGameTLMN, 0, false, SeatChange::kNone, Taker::kNobody, 10},
        SeatChangeCase{"the payer disconnects", kGameTLMN, 0, false, SeatChange::kDisconnects, Taker::kNobody,
                       0},
        SeatChangeCase{"the payer leaves", kGameTLMN, 0, false, SeatChange::kLeaves, Taker::kNobody, 0},
        SeatChangeCase{"the payer leaves and a newcomer takes his seat", kGameTLMN, 0, false,
                       SeatChange::kLeaves, Taker::kNewcomer, 0},
        SeatChangeCase{"the payer disconnects and a bot takes his seat", kGameTLMN, 0, false,
                       SeatChange::kDisconnects, Taker::kBot, 0},
        SeatChangeCase{"a bot payer quits and another bot takes his seat", kGameTLMN, 0, true,
                       SeatChange::kLeaves, Taker::kBot, 0},
        SeatChangeCase{"the payer disconnects before the chop", kGameTLMN, 0, false, SeatChange::kDisconnects,
                       Taker::kNobody, 0, true},
        SeatChangeCase{"the payer leaves before the chop and a newcomer takes his seat", kGameTLMN, 0, false,
                       SeatChange::kLeaves, Taker::kNewcomer, 0, true},
        SeatChangeCase{"the chopper disconnects", kGameTLMN, 1, false, SeatChange::kDisconnects,
                       Taker::kNobody, 0},
        SeatChangeCase{"the chopper leaves and a bot takes his seat", kGameTLMN, 1, false,
                       SeatChange::kLeaves, Taker::kBot, 0},
        SeatChangeCase{"a bot chopper quits", kGameTLMN, 1, true, SeatChange::kLeaves, Taker::kNobody, 0},
        SeatChangeCase{"a chopper who went out stays", kGameTLMNRank, 1, false, SeatChange::kNone,
                       Taker::kNobody, 1},
        SeatChangeCase{"a chopper who went out stands up", kGameTLMNRank, 1, false, SeatChange::kStandsUp,
                       Taker::kNobody, 0},
        SeatChangeCase{"a chopper who went out stands up and sits down again", kGameTLMNRank, 1, false,
                       SeatChange::kStandsUp, Taker::kHimselfAgain, 0},
        SeatChangeCase{"a chopper who went out leaves and a newcomer takes his seat", kGameTLMNRank, 1, false,
                       SeatChange::kLeaves, Taker::kNewcomer, 0},
        SeatChangeCase{"a bot chopper who went out quits and another bot takes his seat", kGameTLMNRank, 1,
                       true, SeatChange::kLeaves, Taker::kBot, 0}));

// Chair 2 acts while the turn is at chair 1. The throw has to take over the table, the stake and
// the turn together.
TEST_F(TLMNChopTest, FourConsecutivePairsOutOfTurnTakeTheTableAndTheTurn) {
    play(kGameTLMN, {"2s 2h 9s", "Kc Ac", "3c 3d 4c 4d 5c 5d 6c 6d Qd"});
    CUserInfo* thrower = userAt(2);
    actAndWait(0, "2s 2h");
    ASSERT_EQ(ref()->gameData.turnChair, 1);
    EXPECT_EQ(act(2, "Qd", 0), kErrNotYourTurn) << "only four consecutive pairs go out of turn";
    // The chair that was just refused with a single is accepted here with type 8, and the notice
    // passes the same type on.
    EXPECT_EQ(sendThrow(thrower, "3c 3d 4c 4d 5c 5d 6c 6d", 8), 0);
    const CommandNotifyThrowCardTLMN notice = lastThrow();
    EXPECT_EQ(notice.chair, 2);
    EXPECT_EQ(notice.type, 8);
    EXPECT_EQ(ref()->gameData.lastGroup.groupType, TLMNRule::TYPE_FOUR_PAIRS);
    EXPECT_EQ(ref()->gameData.lastThrower, 2);
    EXPECT_EQ(ref()->gameData.turnChair, 2);
    // The pair 2s 2h is worth 5 + 10 = 15, and chair 0 owes it just as for a chop made in turn.
    EXPECT_EQ(ref()->chopStake, 15);
    EXPECT_EQ(ref()->choppedChair, 0);
    // The new group must be open to everybody, including chair 1, whose turn was cut short.
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(ref()->gameData.canTurn[c]) << "chair " << c;
    // The turn rests with the thrower until the tick, then moves on from chair 2 to chair 0. It
    // does not return to chair 1, where it was interrupted.
    tickRoom(1);
    EXPECT_EQ(
        lastAs<CommandNotifyChangeTurnTLMN>(kCmdNotifyChangeTurn, CommandNotifyChangeTurnTLMN_fields).chair,
        0)
        << "the turn goes on after the thrower";
}

// A bot that passed this round throws its four consecutive pairs as soon as
// a 2 has been beaten; a bot still in the round and a human never do.
struct OutOfTurnCase {
    const char* what;
    bool bot;
    bool passed;
    // The expected outcome: true in the one row where the seat is both a bot's and has passed.
    bool throws;
};
void PrintTo(const OutOfTurnCase& c, std::ostream* os) {
    *os << c.what;
}

class TLMNOutOfTurnTest : public TLMNChopTest, public ::testing::WithParamInterface<OutOfTurnCase> {};

// Same hands and table in all rows, so the difference comes from who holds chair 1 and whether he
// passed.
TEST_P(TLMNOutOfTurnTest, OnlyABotThatPassedThrowsFourPairsOnceATwoIsBeaten) {
    const OutOfTurnCase& c = GetParam();
    open(kGameTLMN, noTax);
    seatHuman(0, kChips);
    if (c.bot) {
        seatBot(1, kChips);
    } else {
        seatHuman(1, kChips);
    }
    seatHuman(2, kChips);
    startWith({"2h 9s Ks", "3c 3d 4c 4d 5c 5d 6c 6d Qd", "2s Kd Ac"});
    ref()->giveTurn(0);
    // Chair 2's black 2 is put on the table directly, so chair 0's 2h is the throw that beats a 2.
    ref()->setTable("2s", 2);
    // Clearing canTurn is how a pass in this round is represented, without playing one.
    ref()->gameData.canTurn[1] = !c.passed;
    clearSends();
    // No tick follows, so a second throw notice can only come from inside this call: the bot
    // reacts while chair 0's throw is still being handled.
    ASSERT_EQ(act(0, "2h"), 0);
    EXPECT_EQ(countSends(kCmdNotifyThrowCard), c.throws ? 2 : 1);
    EXPECT_EQ(ref()->gameData.lastThrower, c.throws ? 1 : 0);
    // Before the next tick the turn stays with the last thrower, so it shows which of the two
    // throws was handled last.
    EXPECT_EQ(ref()->gameData.turnChair, c.throws ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Seats, TLMNOutOfTurnTest,
                         ::testing::Values(OutOfTurnCase{"a bot that passed", true, true, true},
                                           OutOfTurnCase{"a bot still in the round", true, false, false},
                                           OutOfTurnCase{"a human that passed", false, true, false}));

// The bot's nested throw empties its hand; the game it ends stays ended.
class TLMNNestedEndTest : public TLMNTest, public ::testing::WithParamInterface<int> {};

// Chair 0's throw triggers the bot's, which empties its hand and ends the game. When control
// returns to the outer throw, it must not carry on as if the game were still running.
TEST_P(TLMNNestedEndTest, AGameEndedByANestedThrowStaysEnded) {
    const bool rank = GetParam() == kGameTLMNRank;
    open(GetParam(), noTax);
    seatHuman(0, kChips);
    seatBot(1, kChips);
    seatHuman(2, kChips);
    // The bot holds exactly its four pairs, eight cards, so throwing them leaves nothing. In the
    // rank variant chair 2 is given no cards, as it has already finished.
    startWith({"2h 9s Ks", "3c 3d 4c 4d 5c 5d 6c 6d", rank ? "" : "Kd Ac"});
    if (rank) {
        // Chair 2 already went out first.
        ref()->gameData.hands[2] = CardUtils::emptyGroup();
        ref()->gameData.playerStates[2] = 2;
        ref()->ranks[2] = 0;
        // Chair 2 has rank 0, so the bot gets the next one. That leaves chair 0 alone in the game,
        // which ends it.
        ref()->nextRank = 1;
    }
    ref()->giveTurn(0);
    ref()->setTable("2s", 2);
    ref()->gameData.canTurn[1] = false;
    clearSends();
    ASSERT_EQ(act(0, "2h"), 0);
    // An empty hand proves that the nested throw took place; otherwise the checks below would say
    // nothing about it.
    ASSERT_EQ(ref()->hand(1), "") << "the bot threw its four pairs";
    if (rank) {
        // By rank the result waits for a delay step of its own, so the test ticks until it
        // arrives; in the other variant it is already there when act returns.
        EXPECT_EQ(ref()->getDelayStep(), GameLogicTLMN::kStepRankResult);
        ASSERT_TRUE(tickUntil(kCmdNotifyGameResult, 3));
        // The winner is chair 2, who went out first, and not the bot whose throw ended the game.
        EXPECT_EQ(lastResult().winner, 2);
    } else {
        EXPECT_EQ(lastResult().winner, 1);
        EXPECT_EQ(ref()->getDelayStep(), GameLogicTLMN::kStepEndGame);
    }
    EXPECT_EQ(ref()->gameData.state, GameLogicTLMN::kStateNone);
    // Marks where the messages after the result begin, so earlier turn notices do not count
    // against the check.
    const size_t afterResult = sends.size();
    tickRoom(7);
    // Exactly one end is expected: a game closed by both the nested and the outer throw would show
    // up here as a second one.
    EXPECT_EQ(countSends(kCmdNotifyGameEnd), 1) << "the game ends 7 seconds after its result";
    for (size_t i = afterResult; i < sends.size(); ++i)
        EXPECT_NE(sends[i].cmdId, kCmdNotifyChangeTurn) << "no turn after the result";
}

INSTANTIATE_TEST_SUITE_P(Variants, TLMNNestedEndTest, ::testing::Values(kGameTLMN, kGameTLMNRank));

}  // namespace
