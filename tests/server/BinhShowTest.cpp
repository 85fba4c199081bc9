// Showing a Mậu binh arrangement: what a request must hold, taking it back,
// special hands and their checks, and requests from outside the game.
#include <ostream>

#include "BinhFixture.h"

namespace {

using Binh = SERVER::GameLogicBinh;

const char* const kStrong = "As Ad Ks Kd 2c | Qh Qc 7s 7d 3c | 4h 4c 5s";
const char* const kWeaker = "Ah Ac 3s 3h 2d | Jh Jd 6s 6d 8c | 2h 2s 9d";

class BinhShowTest : public BinhFixture {
  protected:
    // Two humans arranging; chair 0 holds kStrong.
    void SetUp() override {
        BinhFixture::SetUp();
        openBinh();
        me = seatHuman(0, 50000);
        other = seatHuman(1, 50000);
        startWith({kStrong, kWeaker, nullptr, nullptr});
        clearSends();
    }
    CUserInfo* me = nullptr;
    CUserInfo* other = nullptr;
};

struct BadShow {
    const char* what;
    const char* cards;
    int claim;
};
void PrintTo(const BadShow& c, std::ostream* os) {
    *os << c.what;
}

const BadShow kBadShows[] = {
    {"a card missing", "As Ad Ks Kd 2c | Qh Qc 7s 7d 3c | 4h 4c", 1},
    {"a card too many", "As Ad Ks Kd 2c | Qh Qc 7s 7d 3c | 4h 4c 5s 6s", 1},
    {"a card twice", "As Ad Ks Kd 2c | Qh Qc 7s 7d 3c | 4h 4c 4c", 1},
    {"a card of another hand", "As Ad Ks Kd 2c | Qh Qc 7s 7d 3c | 4h 4c 9d", 1},
    {"taking back what was never shown", "", -1},
    {"taking back with the cards", kStrong, -1},
};

class BinhBadShowTest : public BinhShowTest, public ::testing::WithParamInterface<BadShow> {};

TEST_P(BinhBadShowTest, IsRefusedAndChangesNothing) {
    const BadShow& c = GetParam();
    EXPECT_EQ(showEx(me, c.cards, c.claim), kErrIllegalMove);
    // Through the room the result is 0 and nobody hears anything.
    EXPECT_EQ(show(me, c.cards, c.claim), 0);
    EXPECT_EQ(countSends(kCmdNotifyShowCards), 0);
    EXPECT_EQ(binh()->getBinhData().seatStates[0], Binh::kSeatArranging);
    EXPECT_EQ(binh()->getUserData(0).binhType, Binh::kBinhNone);
}

INSTANTIATE_TEST_SUITE_P(Requests, BinhBadShowTest, ::testing::ValuesIn(kBadShows));

TEST_F(BinhShowTest, CardCountMustMatchTheCardsSent) {
    CommandNotifyShowCardsBinh msg = showRequest(hand(kStrong), Binh::kBinhOrdinary);
    msg.cards.cards_count = 5;  // says 13 cards, carries 5
    EXPECT_EQ(binh()->handleUserShowCardsEx(me, msg), kErrIllegalMove);
    EXPECT_EQ(binh()->getBinhData().seatStates[0], Binh::kSeatArranging);
}

TEST_F(BinhShowTest, ArrangementCanBeTakenBackAndShownAgain) {
    EXPECT_EQ(showEx(me, kStrong), 0);
    EXPECT_EQ(binh()->getBinhData().seatStates[0], Binh::kSeatShown);
    clearSends();
    EXPECT_EQ(showEx(me, "", Binh::kBinhNone), 0);
    const auto back =
        lastAs<CommandNotifyShowCardsBinh>(kCmdNotifyShowCards, CommandNotifyShowCardsBinh_fields);
    EXPECT_EQ(back.binhType, Binh::kBinhNone);
    EXPECT_EQ(back.chair, 0);
    EXPECT_EQ(binh()->getBinhData().seatStates[0], Binh::kSeatArranging);
    EXPECT_EQ(binh()->getUserData(0).binhType, Binh::kBinhNone);
    // Shown again in another order: the second row now beats the first, a fouled hand.
    EXPECT_EQ(showEx(me, "Qh Qc 7s 7d 3c | As Ad Ks Kd 2c | 4h 4c 5s"), 0);
    EXPECT_EQ(binh()->getUserData(0).binhType, Binh::kBinhFouled);
}

TEST_F(BinhShowTest, TakenBackArrangementIsScoredAsDealtWhenTimeRunsOut) {
    showEx(me, "Qh Qc 7s 7d 3c | As Ad Ks Kd 2c | 4h 4c 5s");  // fouled
    showEx(me, "", Binh::kBinhNone);
    show(other, kWeaker);
    ASSERT_TRUE(tickToResult());
    // As dealt (kStrong) the hand wins all three rows.
    EXPECT_EQ(lastResult().binhTypes[0], Binh::kBinhOrdinary);
    EXPECT_GT(lastResult().moneyChanges[0], 0);
}

TEST_F(BinhShowTest, ShowingEndsTheGameOnceEveryoneHasShown) {
    show(me, kStrong);
    tickRoom(1);
    EXPECT_EQ(countSends(kCmdNotifyGameResult), 0) << "the other player is still arranging";
    show(other, kWeaker);
    EXPECT_EQ(binh()->getDelaySeconds(), 1);
    tickRoom(1);
    EXPECT_EQ(countSends(kCmdNotifyGameResult), 1);
    // After the result nothing more can be shown.
    EXPECT_EQ(showEx(me, kStrong), kErrWrongState);
}

TEST_F(BinhShowTest, ChairThatSatDownDuringTheGameCannotShow) {
    CUserInfo* late = seatHuman(2, 50000);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(table()->getUserByChair(2)->status, kSeatWaitingNextGame);
    EXPECT_EQ(showEx(late, kStrong), kErrIllegalMove);
}

TEST_F(BinhShowTest, ViewerAndUnseatedUserAreRefusedByTheRoom) {
    CUserInfo* viewer = addViewer();
    ASSERT_NE(viewer, nullptr);
    clearSends();
    EXPECT_EQ(show(viewer, kStrong), kErrNotAtTable);
    SUserLoginData data;
    data.uid = 42;
    data.userName = "stranger";
    CUserInfo stranger(data);
    stranger.chair = 7;  // a chair outside the table
    EXPECT_EQ(show(&stranger, kStrong), kErrNotAtTable);
    EXPECT_EQ(countSends(kCmdNotifyShowCards), 0);
}

// ---- Special hands -------------------------------------------------------------------------

struct SpecialCase {
    const char* what;
    const char* cards;
    int claim;
    int scoredType;
    int64_t bets;  // against kWeaker, before taxes and jackpot
};
void PrintTo(const SpecialCase& c, std::ostream* os) {
    *os << c.what;
}

const SpecialCase kSpecialCases[] = {
    {"three straights", "As Ks Qd Jc 10h | 6s 5h 4d 3c 2s | 9h 8c 7s", Binh::kBinhThreeStraights,
     Binh::kBinhThreeStraights, 6},
    {"three straights with ace, 3 and 2 last", "5s 4h 3d 2c Ah | 10s 9h 8d 7c 6s | Ac 3c 2h",
     Binh::kBinhThreeStraights, Binh::kBinhThreeStraights, 6},
    {"three flushes", "Ah Kh 9h 7h 2h | Qs Js 8s 5s 3s | 6d 4d 2d", Binh::kBinhThreeFlushes,
     Binh::kBinhThreeFlushes, 6},
    {"six pairs", "As Ad Ks Kd Qs Qd Js Jd 10s 10d 9s 9d 2c", Binh::kBinhSixPairs, Binh::kBinhSixPairs, 6},
    {"a dragon", "As Kd Qc Jh 10s 9d 8c 7h 6s 5d 4c 3h 2d", Binh::kBinhDragon, Binh::kBinhDragon, 12},
    // A claim the cards do not hold is scored as the arrangement shown.
    {"a false dragon claim", kStrong, Binh::kBinhDragon, Binh::kBinhOrdinary, 6},
    {"false three straights", "As Ks Qd Jc 10h | 6s 5h 4d 3c 2s | Kh Qh 10c", Binh::kBinhThreeStraights,
     Binh::kBinhOrdinary, 1},
    {"a claim that names no hand", kStrong, 9, Binh::kBinhOrdinary, 6},
};

class BinhSpecialTest : public BinhFixture, public ::testing::WithParamInterface<SpecialCase> {};

TEST_P(BinhSpecialTest, ClaimIsCheckedAndSettled) {
    const SpecialCase& c = GetParam();
    openBinh();
    CUserInfo* me = seatHuman(0, 50000);
    CUserInfo* other = seatHuman(1, 50000);
    startWith({c.cards, kWeaker, nullptr, nullptr});
    EXPECT_EQ(showEx(me, c.cards, c.claim), 0);
    EXPECT_EQ(
        lastAs<CommandNotifyShowCardsBinh>(kCmdNotifyShowCards, CommandNotifyShowCardsBinh_fields).binhType,
        c.claim);
    show(other, kWeaker);
    ASSERT_TRUE(tickToResult());
    const auto result = lastResult();
    EXPECT_EQ(result.binhTypes[0], c.scoredType);
    const int64_t total = c.bets * bet();
    EXPECT_EQ(result.moneyChanges[0] - result.jackpotWin * (result.jackpotChair == 0 ? 1 : 0),
              afterTax(total));
    // Every card of the hand is shown at the end, whatever the hand.
    EXPECT_EQ(CardUtils::countOf(result.hands[0]), 13);
    _CardGroup got = result.hands[0];
    _CardGroup want = hand(c.cards);
    PokerRule::sortGroup(&got);
    PokerRule::sortGroup(&want);
    EXPECT_EQ(cardtext::pokerText(got), cardtext::pokerText(want)) << cardtext::pokerText(result.hands[0]);
}

INSTANTIATE_TEST_SUITE_P(Hands, BinhSpecialTest, ::testing::ValuesIn(kSpecialCases));

TEST_F(BinhShowTest, ThreeStraightsKeepTheirOrderInTheResult) {
    const char* straights = "As Ks Qd Jc 10h | 6s 5h 4d 3c 2s | 9h 8c 7s";
    binh()->setHand(0, hand(straights));
    showEx(me, straights, Binh::kBinhThreeStraights);
    show(other, kWeaker);
    ASSERT_TRUE(tickToResult());
    EXPECT_EQ(cardtext::pokerText(lastResult().hands[0]), cardtext::pokerText(hand(straights)));
}

}  // namespace
