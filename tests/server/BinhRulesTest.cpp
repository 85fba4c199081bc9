// Mậu binh rows: evaluation with the ace-low straight, fouled arrangements,
// three straights, row multipliers, and the settlement of a pair of players.
#include <ostream>

#include "BinhFixture.h"

namespace {

using SERVER::GameLogicBinh;
using SERVER::sBinhUserData;
using Binh = GameLogicBinh;

class BinhRulesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { PokerRule::initRule(); }
};

struct RowCase {
    const char* row;
    int type;
    const char* order;  // the evaluated cards
};

TEST_F(BinhRulesTest, RowEvaluationCountsTheWheelAsTheHighestStraight) {
    const RowCase cases[] = {
        {"As 5h 4d 3c 2s", PokerRule::TYPE_STRAIGHT, "As 2s 3c 4d 5h"},
        {"5h Ah 3h 2h 4h", PokerRule::TYPE_STRAIGHT_FLUSH, "Ah 2h 3h 4h 5h"},
        {"6s 5h 4d 3c 2s", PokerRule::TYPE_STRAIGHT, "6s 5h 4d 3c 2s"},
        {"10s As Js Ks Qs", PokerRule::TYPE_STRAIGHT_FLUSH, "As Ks Qs Js 10s"},
        {"Kh 9s Kd 2h 9c", PokerRule::TYPE_TWO_PAIR, "Kh Kd 9c 9s 2h"},
        {"Ks Kh Kd", PokerRule::TYPE_THREE_OF_A_KIND, "Kh Kd Ks"},
        {"3c Ah Kd", PokerRule::TYPE_HIGH_CARD, "Ah Kd 3c"},
        {"As 4h 3d 2c 6s", PokerRule::TYPE_HIGH_CARD, "As 6s 4h 3d 2c"},
        {"", PokerRule::TYPE_NONE, ""},
    };
    for (const RowCase& c : cases) {
        const _CardGroup best = Binh::findBestGroup(cardtext::poker(c.row));
        EXPECT_EQ(best.groupType, c.type) << c.row;
        EXPECT_EQ(cardtext::pokerText(best), c.order) << c.row;
    }
}

TEST_F(BinhRulesTest, WheelBeatsTheAceHighStraightInARow) {
    _CardGroup wheel = Binh::findBestGroup(cardtext::poker("As 5h 4d 3c 2s"));
    _CardGroup broadway = Binh::findBestGroup(cardtext::poker("Ah Kd Qc Js 10h"));
    EXPECT_EQ(PokerRule::compare2GroupBinh(&wheel, &broadway, true), 1);
}

struct ArrangementCase {
    const char* hand;
    int binhType;
    int rowTypes[3];
};

TEST_F(BinhRulesTest, RowsOutOfOrderFoulTheArrangement) {
    const ArrangementCase cases[] = {
        {"As Ad Ks Kd 2c | Qh Qc 7s 7d 3c | 4h 4c 5s", Binh::kBinhOrdinary, {2, 2, 1}},
        {"Ah Jh 9h 6h 2h | As 5h 4d 3c 2s | Kd Kc 7s", Binh::kBinhOrdinary, {5, 4, 1}},
        // The last row's pair beats the second row's high card.
        {"As Ad Ks Kd 2c | Qh Jc 8s 7d 3c | 9h 9c 5s", Binh::kBinhFouled, {-1, -1, -1}},
        // The second row's full house beats the first row's flush.
        {"Ah Jh 9h 6h 2h | Ks Kd Kc 7s 7d | 4h 4c 5s", Binh::kBinhFouled, {-1, -1, -1}},
        // Three of a kind of kings in the last row beats a five-card three of a kind of queens.
        {"As Kh Qd Jc 10s | Qs Qh Qc 7d 2c | Ks Kd Kc", Binh::kBinhFouled, {-1, -1, -1}},
        // Equal rows are not out of order.
        {"9s 9h 5d 5c 2s | 9d 9c 5h 5s 2c | 3h 3c 4s", Binh::kBinhOrdinary, {2, 2, 1}},
    };
    for (const ArrangementCase& c : cases) {
        const sBinhUserData data = binhArranged(c.hand);
        EXPECT_EQ(data.binhType, c.binhType) << c.hand;
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(data.chi[r].groupType, c.rowTypes[r]) << c.hand << ", row " << r + 1;
    }
}

struct StraightsCase {
    const char* hand;
    bool threeStraights;
};

TEST_F(BinhRulesTest, ThreeStraights) {
    const StraightsCase cases[] = {
        {"As Ks Qd Jc 10h | 6s 5h 4d 3c 2s | 9h 8c 7s", true},
        // The wheel as a five-card row, and ace, 3, 2 as the last row.
        {"5s 4h 3d 2c Ah | 10s 9h 8d 7c 6s | Ac 3c 2h", true},
        // Ace, king, queen are consecutive kinds too.
        {"9s 8h 7d 6c 5h | 6s 5d 4d 3c 2s | Qs Kd Ac", true},
        {"As Ks Qd Jc 10h | 6s 5h 4d 3c 2s | Kh Qd 10c", false},
        {"As Ad Qd Jc 10h | 6s 5h 4d 3c 2s | 9h 8c 7s", false},
        {"As Ks Qd Jc 10h | 6s 5h 4d 3c 2s | 9h 8c", false},
    };
    for (const StraightsCase& c : cases)
        EXPECT_EQ(Binh::is3Straight(binhHand(c.hand)), c.threeStraights) << c.hand;
}

TEST_F(BinhRulesTest, RowMultipliers) {
    struct Case {
        int type, row, multiplier;
    } cases[] = {
        {PokerRule::TYPE_THREE_OF_A_KIND, 2, 4},
        {PokerRule::TYPE_THREE_OF_A_KIND, 0, 1},
        {PokerRule::TYPE_FULL_HOUSE, 1, 3},
        {PokerRule::TYPE_FULL_HOUSE, 0, 1},
        {PokerRule::TYPE_FOUR_OF_A_KIND, 0, 5},
        {PokerRule::TYPE_FOUR_OF_A_KIND, 1, 5},
        {PokerRule::TYPE_STRAIGHT_FLUSH, 0, 7},
        {PokerRule::TYPE_FLUSH, 0, 1},
        {PokerRule::TYPE_PAIR, 2, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Binh::getWinMoney(c.type, c.row), c.multiplier) << c.type << " in row " << c.row + 1;
}

// ---- Settling a pair of players ------------------------------------------------------------

struct SettleCase {
    const char* what;
    const char* mine;  // an arrangement, or null for a special hand of mineType
    int mineType;
    const char* theirs;
    int theirType;
    int64_t bets;    // what "mine" wins from "theirs", in bets
    int sweep;       // compare's answer: 1 when all three rows were won
    int theirSweep;  // the same from the other side
};
void PrintTo(const SettleCase& c, std::ostream* os) {
    *os << c.what;
}

const SettleCase kSettleCases[] = {
    {"rows 1 and 2 won, row 3 lost", "As Ad Ks Kd 2c | Qh Qc 7s 7d 3c | 4h 4c 5s", 0,
     "Ah Ac 3s 3h 2d | Jh Jd 6s 6d 8c | 9h 9d 5d", 0, 1, 0, 0},
    {"three of a kind in the last row pays 4", "9s 8d 7h 6c 5s | Qh Qc Qs 7d 3c | 4h 4c 4s", 0,
     "Ah Jh 9h 6h 2h | Kh Kd 8s 8c 2d | 3h 3d Jd", 0, 4, 0, 0},
    {"a full house in row 2 pays 3, a straight flush 7", "As Ad Ah Ac 2c | Kh Kc Ks 7d 7c | 3h 3c 5s", 0,
     "9s 8s 7s 6s 5s | Qh Qd Qs 4d 4c | Jh Jd 6c", 0, -5, 0, 0},
    {"a full house in row 1 pays 1", "Ks Kh Kd 7s 7h | Qs Qh 9d 9c 2c | 3s 3h 4s", 0,
     "Ad Jd 8d 6d 4d | Kc Jc 8c 5c 3c | 2s 2h 9s", 0, 1, 0, 0},
    {"all three rows won pays double", "As Ad Ks Kd 2c | Qh Qc 7s 7d 3c | 4h 4c 5s", 0,
     "Ah Ac 3s 3h 2d | Jh Jd 6s 6d 8c | 2h 2s 9d", 0, 6, 1, 0},
    {"all three rows lost pays double", "Ah Ac 3s 3h 2d | Jh Jd 6s 6d 8c | 2h 2s 9d", 0,
     "As Ad Ks Kd 2c | Qh Qc 7s 7d 3c | 4h 4c 5s", 0, -6, 0, 1},
    {"equal rows pay nothing", "9s 9h 5d 5c 2s | 8d 8c 4h 4s 2c | 3h 3c 6s", 0,
     "9d 9c 5h 5s 2d | 8s 8h 4d 4c 2h | 3s 3d 6c", 0, 0, 0, 0},
    {"a fouled hand pays twice the winner's multipliers", "9s 8d 7h 6c 5s | Qh Qc Qs 7d 3c | 4h 4c 4s", 0,
     "As Ad Ks Kd 2c | Qd Jc 8s 7d 3c | 9h 9c 5s", 0, 12, 1, 0},
    {"a fouled hand loses every row", "As Ad Ks Kd 2c | Qd Jc 8s 7d 3c | 9h 9c 5s", 0,
     "9s 8d 7h 6c 5s | Qh Qc Qs 7d 3c | 4h 4c 4s", 0, -12, 0, 1},
    {"two fouled hands", "As Ad Ks Kd 2c | Qd Jc 8s 7d 3c | 9h 9c 5s", 0,
     "Ah Ac Kh Kc 2d | Qs Js 8d 7c 3d | 10h 10c 5h", 0, 0, 0, 0},
    {"three straights against an ordinary hand", nullptr, Binh::kBinhThreeStraights,
     "As Ad Ks Kd 2c | Qh Qc 7s 7d 3c | 4h 4c 5s", 0, 6, 0, 0},
    {"an ordinary hand against six pairs", "As Ad Ks Kd 2c | Qh Qc 7s 7d 3c | 4h 4c 5s", 0, nullptr,
     Binh::kBinhSixPairs, -6, 0, 0},
    {"three flushes against a fouled hand", nullptr, Binh::kBinhThreeFlushes,
     "As Ad Ks Kd 2c | Qd Jc 8s 7d 3c | 9h 9c 5s", 0, 6, 0, 0},
    {"three flushes against six pairs", nullptr, Binh::kBinhThreeFlushes, nullptr, Binh::kBinhSixPairs, 0, 0,
     0},
    {"a dragon against three flushes", nullptr, Binh::kBinhDragon, nullptr, Binh::kBinhThreeFlushes, 12, 0,
     0},
    {"a fouled hand against a dragon", "As Ad Ks Kd 2c | Qd Jc 8s 7d 3c | 9h 9c 5s", 0, nullptr,
     Binh::kBinhDragon, -12, 0, 0},
    {"two dragons", nullptr, Binh::kBinhDragon, nullptr, Binh::kBinhDragon, 0, 0, 0},
    {"no arrangement neither pays nor receives", nullptr, Binh::kBinhNone,
     "As Ad Ks Kd 2c | Qh Qc 7s 7d 3c | 4h 4c 5s", 0, 0, 0, 0},
};

class BinhSettleTest : public BinhFixture, public ::testing::WithParamInterface<SettleCase> {};

TEST_P(BinhSettleTest, PairSettlesFromBothSides) {
    const SettleCase& c = GetParam();
    Binh* ref = openBinh();
    seatHuman(0, 50000);
    seatHuman(1, 50000);
    ref->setUserData(0, c.mine ? arranged(c.mine) : special(c.mineType));
    ref->setUserData(1, c.theirs ? arranged(c.theirs) : special(c.theirType));
    EXPECT_EQ(ref->compare(0, 1), c.sweep);
    EXPECT_EQ(ref->getUserData(0).money[1], c.bets * bet());
    EXPECT_EQ(ref->compare(1, 0), c.theirSweep);
    EXPECT_EQ(ref->getUserData(1).money[0], -c.bets * bet()) << "the other side disagrees";
}

INSTANTIATE_TEST_SUITE_P(Hands, BinhSettleTest, ::testing::ValuesIn(kSettleCases));

}  // namespace
