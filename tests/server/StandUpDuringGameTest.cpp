// Standing up while a game runs. Tiến lên and Mậu binh keep a playing chair
// seated (its chips stay on the table and the result charges it as usual);
// once the game is over the stand-up works again. The poker tables still let
// a player stand up mid-hand, as a fold.
#include "BinhFixture.h"
#include "PokerTableFixture.h"
#include "TLMNFixture.h"
#include "logic/GameLogicPokerHK.h"

namespace {

using SERVER::GameLogicPokerHK;
using SERVER::GameLogicTLMN;
using SERVER::PokerTable;

// The stand-up checks on top of a game's room fixture.
template <typename Fixture>
class StandUpChecks : public Fixture {
  protected:
    // The refused stand-up of a playing chair, through the room and then through the referee
    // (which gives the code): nothing is sent, the seat and its table money stay.
    void expectStandUpRefused(CUserInfo* user, int chair) {
        const int64_t chips = user->tableMoney;
        const int64_t wallet = user->money;
        this->clearSends();
        CommandRequestStandUp msg = CommandRequestStandUp_init_zero;
        msg.cmdId = kCmdRequestStandUp;
        this->request(user, &msg, CommandRequestStandUp_fields);
        EXPECT_EQ(this->currentLogic()->handleUserStandUp(user), kErrCannotLeaveNow);
        EXPECT_TRUE(this->sendIds().empty()) << "a refused stand-up sends nothing";
        EXPECT_EQ(this->userAt(chair), user);
        EXPECT_FALSE(this->table()->isViewer(user));
        EXPECT_EQ(user->tableMoney, chips);
        EXPECT_EQ(user->money, wallet);
    }
    // A stand-up that works: the player becomes a viewer with his chips back in the wallet.
    void expectStandUpWorks(CUserInfo* user, int chair) {
        const int64_t total = user->tableMoney + user->money;
        this->clearSends();
        EXPECT_EQ(this->currentLogic()->handleUserStandUp(user), 0);
        EXPECT_TRUE(this->table()->isViewer(user));
        EXPECT_EQ(this->userAt(chair), nullptr);
        EXPECT_EQ(user->tableMoney, 0);
        EXPECT_EQ(user->money, total);
        EXPECT_EQ(this->countSends(kCmdNotifyUserLeftRoom), 1);
    }
};

// ---- Tiến lên ------------------------------------------------------------------------------

class TLMNStandUpTest : public StandUpChecks<TLMNTest> {};

TEST_F(TLMNStandUpTest, APlayingChairStaysSeatedAndPaysItsLossThenMayStandUp) {
    open(kGameTLMN, noTax);
    seatHuman(0, kChips);
    CUserInfo* loser = seatHuman(1, kChips);
    seatHuman(2, kChips);
    startWith({"3s 4s", "9s 10d 2h", "Kc"}, false);
    {
        SCOPED_TRACE("during the deal");
        expectStandUpRefused(loser, 1);
    }
    tickRoom(GameLogicTLMN::kFirstTurnSeconds);
    actAndWait(0, "3s");
    {
        SCOPED_TRACE("holding a losing hand of 12 bets");
        expectStandUpRefused(loser, 1);
        EXPECT_EQ(ref()->gameData.playerStates[1], kTLMNPlayerIn);
    }
    playMoves({"pass", "pass", "4s"});
    const CommandNotifyGameResultTLMN r = lastResult();
    EXPECT_EQ(r.winner, 0);
    EXPECT_EQ(r.moneyChanges[1], -12 * kBet);
    EXPECT_EQ(money(1), kChips - 12 * kBet);
    expectStandUpWorks(loser, 1);
}

// A player who sat down while the game ran is not in it: he may stand up at once.
TEST_F(TLMNStandUpTest, AChairOutsideTheRunningGameMayStandUp) {
    open(kGameTLMN, noTax);
    seatHuman(0, kChips);
    seatHuman(1, kChips);
    startWith({"3s 4s", "9s 10d 2h"});
    CUserInfo* late = seatHuman(2, kChips);
    ASSERT_NE(ref()->gameData.playerStates[2], kTLMNPlayerIn);
    expectStandUpWorks(late, 2);
}

// ---- Mậu binh ------------------------------------------------------------------------------

const char* const kStrong = "As Ad Ks Kd 2c | Qh Qc 7s 7d 3c | 4h 4c 5s";
// Beats kStrong's rows 1 and 2 but loses row 3: one bet.
const char* const kCloseLoser = "Ah Ac 3s 3h 2d | Jh Jd 6s 6d 8c | 9h 9d 5d";
// Loses every row to both: six bets to kStrong (a sweep of one) and to kCloseLoser.
const char* const kWeakest = "Kh Kc 10s 10h 8s | Js Jc 9s 9h 8h | 3d 5h 6h";

class BinhStandUpTest : public StandUpChecks<BinhFixture> {};

TEST_F(BinhStandUpTest, AChairInTheGameStaysSeatedWhileArrangingAndShownAndPaysItsLoss) {
    openBinh([](SGameLogicParam& p) {
        p.winTax = 0;
        p.jackpotTax = 0;
    });
    CUserInfo* a = seatHuman(0, 50000);
    CUserInfo* b = seatHuman(1, 50000);
    CUserInfo* c = seatHuman(2, 50000);
    startWith({kStrong, kCloseLoser, kWeakest, nullptr});
    {
        SCOPED_TRACE("arranging");
        expectStandUpRefused(c, 2);
        EXPECT_EQ(binh()->getBinhData().seatStates[2], Binh::kSeatArranging);
    }
    show(c, kWeakest);
    {
        SCOPED_TRACE("shown, the others still arranging");
        expectStandUpRefused(c, 2);
        EXPECT_EQ(binh()->getBinhData().seatStates[2], Binh::kSeatShown);
    }
    EXPECT_EQ(binh()->getPenalty(2), 0);
    show(a, kStrong);
    show(b, kCloseLoser);
    ASSERT_TRUE(tickToResult());
    const auto result = lastResult();
    EXPECT_LT(result.moneyChanges[2], 0) << "the weakest hand pays";
    EXPECT_EQ(c->tableMoney, 50000 + result.moneyChanges[2]);
    EXPECT_EQ(result.moneyChanges[0] + result.moneyChanges[1] + result.moneyChanges[2], 0);
    expectStandUpWorks(c, 2);
}

// ---- Poker ---------------------------------------------------------------------------------

class PokerHKStandUpTest : public StandUpChecks<PokerTableFixture<GameLogicPokerHK>> {};

TEST_F(PokerHKStandUpTest, StandingUpMidHandStillFoldsAndTheOtherTakesThePot) {
    GameLogicPokerHK* hk = openNoTax(kGamePokerHK);
    CUserInfo* stays = seatHuman(0, 20000);
    CUserInfo* goes = seatHuman(1, 20000);
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    const int64_t ante = 20000 - goes->tableMoney;
    ASSERT_GT(ante, 0);
    expectStandUpWorks(goes, 1);
    EXPECT_EQ(hk->getPlayerState(1), PokerTable::kPlayerFolded);
    EXPECT_EQ(goes->money, 20000 - ante) << "the ante stays in the pot";
    ASSERT_TRUE(tickUntil(kCmdNotifyGameResult, 2));
    EXPECT_EQ(stays->tableMoney, 20000 + ante);
}

}  // namespace
