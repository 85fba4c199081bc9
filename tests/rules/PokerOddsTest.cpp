// Bot hand strength. The chances the bots read are a quarter of the stored
// table (initRule runs twice at start-up); expected values below are written
// from the stored values divided by 4. Flag 0 marks a hole card, 1 a public card.
#include <gtest/gtest.h>

#include <cstdlib>

#include "CardText.h"
#include "PokerRule.h"

using cardtext::poker;
using cardtext::pokerText;

namespace {

const double kTolerance = 1e-6;

// PSUM by type, as the table gives it.
const double P1 = 0.612, P2 = 0.847, P3 = 0.8953, P4 = 0.9415, P5 = 0.9718, P6 = 0.9978, P7 = 0.99948,
             P8 = 0.999759;

double handStrength(const std::string& hand, const std::string& board, int round, bool& danger) {
    return PokerRule::getHandStrength(poker(hand), poker(board), round, danger);
}

}  // namespace

TEST(PokerOdds, SemiStraights) {
    struct Case {
        const char* cards;
        int expected;
    } cases[] = {
        {"9s 8s 7s 6h", 1},       {"9s 9h 8s 7s 6h", 1},  // a repeated kind changes nothing
        {"9s 8s 6s 5h", 2},                               // one kind missing
        {"9s* 8s* 7s* 6h*", 0},                           // no own card
        {"9s* 8s* 7s 6h*", 1},    {"Js 9s 8s 7h 6h", 2},  // the first run of four found has the gap
        {"Js* 9s* 8s* 7h 6h", 1},                         // the gap is dropped when it holds no own card
        {"10s 8s 6s 5h 4d", 0},                           // a second gap restarts the count
        {"Ks Qd 9c 8h 2c", 0},    {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(PokerRule::hasSemiStraight(poker(c.cards)), c.expected) << c.cards;
}

TEST(PokerOdds, GroupStrength) {
    struct Case {
        const char* cards;
        int round;
        double expected;
    } cases[] = {
        // Made hands of five cards or more read their type's share at once.
        {"Ah 9h 7h 4h 2h 3c", 0, P5},
        {"Ah 9h 7h 4h 2h 3c", 3, P5},
        {"10c 9h 8s 7d 6c", 2, P4},
        {"", 1, 0},
        // Before any public card, a pair of aces.
        {"Ah As", 0, (1 * P1 + 1 * P2 * 0.536557 / 4 + P3 * 0.131566 / 4) * 1.4},
        // High cards: both kinds count in round 0, the higher one later.
        {"Kh 7c", 0, P1 * 0.85 / 4 * (11 + 5) / 12},
        {"Kh 7c", 1, P1 * 0.73 / 4 * 11 / 12},
        // Open-ended straight draw with a hole card in it.
        {"9s* 8s* 7s 6h 2d*", 1, P1 * 0.73 / 4 * 7 / 12 + P4 * 0.3595959 / 4},
        // Flush draw, then a straight-flush draw.
        {"Ah 4h Kh* 8h* 2c*", 1, P1 * 0.73 / 4 * 12 / 12 + P5 * 0.404545 / 4},
        {"9s 8s 7s* 6s* 2d*", 1, P1 * 0.73 / 4 * 7 / 12 + P8 * 0.0898989 / 4},
        // Two pair: a pair lying wholly on the table does not count.
        {"Kh Kd* 7s* 7c* 2d*", 1, P2 * 11 / 12 + P6 * 0.1797979 / 4},
        {"Kh* Kd* 7s 7c* 2d", 1, P2 * 5 / 12 + P6 * 0.1797979 / 4},
        {"7h 7s 7d* Kc* 2d*", 1, P3 + P6 * 0.3378788 / 4 + P7 * 0.0449495 / 4},
        // After the last public card nothing is left to draw.
        {"9s 8s 7s 6s 2d 3c Kh", 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(PokerRule::getGroupStrength(poker(c.cards), c.round), c.expected, kTolerance)
            << c.cards << " round " << c.round;
}

TEST(PokerOdds, HandStrengthWhenTheBoardSaysItAll) {
    struct Case {
        const char* hand;
        const char* board;
        int round;
        double expected;
    } cases[] = {
        {"2c 3d", "Ah Kh Qh Jh 10h", 3, 1.0},
        {"Kd 2c", "9s 9h 9d 9c 4s", 3, 11.0 / 12},  // the kicker decides
        {"10h 2c", "9s 8h 7d 6c 5s", 3, 1.0},       // a higher straight
        {"2c 3d", "9s 8h 7d 6c 5s", 3, 11.0 / 12},
        {"Kh 3c", "Ah 9h 7h 4h 2h", 3, 1 - (12 - 2) / 52.0},  // fifth card of the best flush: 4h
        {"2c 3d", "Qs Qh Qd 4c 4s", 3, 51.0 / 52},
        // The board's pair is the hand: only the hole cards count, at the round.
        {"Ah 2c", "Kd Kc 7s", 1, P1 * 0.73 / 4},
        {"Ah 2c", "Kd Kc 7s", 3, 0},
        // Two pair made with the board's pair weighs less than the board itself.
        {"7h 2c", "Kd Kc 7s", 1, P1 * 0.73 / 4 * 5 / 12},
    };
    for (const Case& c : cases) {
        bool danger = true;
        EXPECT_NEAR(handStrength(c.hand, c.board, c.round, danger), c.expected, kTolerance)
            << c.hand << " | " << c.board << " round " << c.round;
        EXPECT_FALSE(danger) << c.hand << " | " << c.board;
    }
    // Before any public card the hand is worth what it holds.
    bool danger = true;
    EXPECT_NEAR(handStrength("Ah As", "", 0, danger), PokerRule::getGroupStrength(poker("Ah As"), 0),
                kTolerance);
    EXPECT_FALSE(danger);
}

TEST(PokerOdds, HandStrengthAgainstWhatTheBoardThreatens) {
    struct Case {
        const char* hand;
        const char* board;
        int round;
        bool danger;
        const char* expected;
    } cases[] = {
        // Open-ended draw on a quiet board: worth its own strength.
        {"7s 6h", "9s 8s 2d", 1, false, "y"},
        // Two pair against a paired board: the threat is three of a kind.
        {"Ah Ad", "Kd Kc 7s", 1, true, "y"},
        {"7h Kh", "Kd 7c 7s", 1, true, "1"},        // a full house is above the threat
        {"Qc 3d", "Qs Qh 8d 4c 4s", 3, true, "1"},  // two pair on the table, matched
        // Full house against three of a kind on the table.
        {"Ah Ad", "Kd Kc Ks 7h 2c", 3, true, "y"},
        // A pair on a quiet board, above or below the board's top card.
        {"Ah Ad", "Kd 8c 3s", 1, false, "2y"},
        {"Qh Qd", "Kd 8c 3s", 1, false, "y"},
        // Four to a flush on the table: D = 5, and a made flush beats it.
        {"Ah 2c", "Kh 9h 6h 3h", 2, true, "1"},
        {"Qs Qc", "Kh 9h 6h 3h", 2, true, "y"},
    };
    for (const Case& c : cases) {
        bool danger = !c.danger;
        const double strength = handStrength(c.hand, c.board, c.round, danger);
        _CardGroup all = PokerRule::combineGroup(poker(c.hand), poker(c.board));
        for (int i = CardUtils::countOf(poker(c.hand)); i < all.cardCount; ++i) all.cardFlags[i] = 1;
        const double y = static_cast<float>(PokerRule::getGroupStrength(all, c.round));
        const double expected = std::string(c.expected) == "1"    ? 1.0
                                : std::string(c.expected) == "2y" ? 2 * y
                                                                  : y;
        EXPECT_NEAR(strength, expected, kTolerance)
            << c.hand << " | " << c.board << " expected " << c.expected;
        EXPECT_EQ(danger, c.danger) << c.hand << " | " << c.board;
    }
    // The draw read for the quiet-board case is the open-ended column of round 1.
    bool danger = true;
    EXPECT_NEAR(handStrength("7s 6h", "9s 8s 2d", 1, danger), P1 * 0.73 / 4 * 7 / 12 + P4 * 0.3595959 / 4,
                kTolerance);
}

TEST(PokerOdds, HostileInputStaysInBounds) {
    bool danger = false;
    for (int round : {-5, 4, 1000}) {
        EXPECT_GE(handStrength("Ah As", "Kd 8c 3s", round, danger), 0.0) << round;
        EXPECT_GE(PokerRule::getGroupStrength(poker("Ah As"), round), 0.0) << round;
    }
    // Counts beyond the record and foreign ids are read within the record only.
    _CardGroup hand = poker("2s 3s 4s 5s 6s 7s 8s 9s 10s Js Qs Ks As 2c 3c 4c 5c 6c 7c 8c");
    hand.cardCount = 300;
    _CardGroup board = CardUtils::makeGroup({-1, 60, -2, 52, 7});
    board.cardCount = 77;
    EXPECT_NEAR(PokerRule::getHandStrength(hand, board, 1, danger), 1.0, kTolerance);
    EXPECT_EQ(PokerRule::combineGroup(hand, board).cardCount, CardUtils::kMaxCards);
    EXPECT_EQ(PokerRule::hasSemiStraight(board), 0);
}

TEST(PokerOdds, BotProfilesByLevelAndDraw) {
    struct Profile {
        int p[7];
    };
    const Profile A{{5, 1, 1, 20, 35, 5, 25}}, B{{10, 1, 2, 20, 30, 10, 25}}, C{{15, 2, 3, 25, 25, 15, 15}},
        D{{20, 2, 4, 25, 20, 20, 10}};
    struct Case {
        int level;
        int roll;
        const Profile* profile;
    } cases[] = {
        {0, 50, &A}, {0, 51, &B}, {0, 0, &A},  {0, 99, &B}, {1, 50, &A}, {1, 51, &B}, {1, 90, &B},
        {1, 91, &C}, {2, 10, &B}, {2, 11, &C}, {2, 30, &C}, {2, 31, &D}, {3, 99, &A}, {-1, 70, &A},
    };
    for (const Case& c : cases) {
        // Find a seed whose first draw % 100 is the roll wanted, then draw with it.
        long seed = 0;
        for (;; ++seed) {
            srand48(seed);
            if (lrand48() % 100 == c.roll) break;
        }
        srand48(seed);
        const sAutoParam got = PokerRule::createAutoParam(c.level);
        const int values[7] = {got.p0, got.p1, got.p2, got.p3, got.p4, got.p5, got.p6};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(values[i], c.profile->p[i]) << "level " << c.level << " roll " << c.roll << " p" << i;
    }
}
