#include <gtest/gtest.h>

#include "CardText.h"
#include "PokerRule.h"

using cardtext::poker;
using cardtext::pokerText;

namespace {

// A group as a row evaluation leaves it: cards in the given order, typed.
_CardGroup typed(const std::string& text, int type) {
    _CardGroup g = poker(text);
    g.has_groupType = true;
    g.groupType = type;
    return g;
}

enum class Game { US, HK, HKTest, Binh };

int compare(Game game, _CardGroup a, _CardGroup b, bool typesKnown) {
    switch (game) {
        case Game::US:
            return PokerRule::compare2GroupPokerUS(&a, &b, typesKnown);
        case Game::HK:
            return PokerRule::compare2GroupPokerHK(&a, &b, typesKnown);
        case Game::HKTest:
            return PokerRule::compare2GroupPokerHKTest(&a, &b, typesKnown);
        case Game::Binh:
            return PokerRule::compare2GroupBinh(&a, &b, typesKnown);
    }
    return 99;
}

const char* nameOf(Game game) {
    return game == Game::US       ? "hold'em"
           : game == Game::HK     ? "Hong Kong"
           : game == Game::HKTest ? "HK test"
                                  : "Binh";
}

}  // namespace

TEST(PokerCompare, EvaluatedHandsInEveryGame) {
    struct Case {
        Game game;
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        // Hold'em ties on kinds; Hong Kong stud lets the ace of hearts decide.
        {Game::US, "Ah As Kd Qc Js", "Ac Ad Ks Qh Jh", 0},
        {Game::HK, "Ah As Kd Qc Js", "Ac Ad Ks Qh Jh", 1},
        {Game::HK, "Ac Ad Ks Qh Jh", "Ah As Kd Qc Js", -1},
        // More cards win before anything is evaluated.
        {Game::US, "2c 3d 5h 7s 9c Jd", "Ah Kh Qh Jh 10h", 1},
        {Game::US, "Ah Kh Qh Jh 10h", "2c 3d 5h 7s 9c Jd", -1},
        {Game::HK, "2c 3d 5h 7s 9c Jd", "Ah Kh Qh Jh 10h", 1},
        {Game::HKTest, "2c 3d 5h 7s 9c Jd", "Ah Kh Qh Jh 10h", -1},
        {Game::US, "Ah Kh Qh Jh 10h", "As Ks Qs Js 10s", 0},
        {Game::HK, "Ah Kh Qh Jh 10h", "As Ks Qs Js 10s", 1},
        // No wheel in poker: A-5 is ace high.
        {Game::US, "5s 4h 3d 2c As", "6s 5h 4d 3c 2s", -1},
        {Game::US, "5s 4h 3d 2c As", "Ks Qh 9d 7c 5s", 1},
        // The kicker decides, in the order the search took the cards.
        {Game::US, "Qs Qd 9h 7c 4s", "Qh Qc 9s 7d 5s", -1},
        // Hong Kong stud compares ids: the king of hearts outranks a better kicker.
        {Game::HK, "Kh Kd 9c 7s 2d", "Ks Kc 10c 7d 2c", 1},
        {Game::US, "Kh Kd 9c 7s 2d", "Ks Kc 10c 7d 2c", -1},
        {Game::HK, "", "", 0},
        {Game::US, "", "", 0},
        // Mậu binh rows: three kings in the top row beat queens with kickers.
        {Game::Binh, "Ks Kh Kd", "Qs Qh Qd 9c 4s", 1},
        {Game::Binh, "Ks Kd 7c", "Kh Kc 7d 5s 3h", 0},  // only the shorter row's cards compare
        {Game::Binh, "As Ks Qs Js 10s", "Ah Kh Qh Jh 10h", 0},
        {Game::Binh, "2c 2d 4s 5h 7h", "Ac Kd Qs 9h 7c", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compare(c.game, poker(c.a), poker(c.b), false), c.expected)
            << nameOf(c.game) << ": " << c.a << " against " << c.b;
    }
}

TEST(PokerCompare, BinhStraightsWithTheWheelOnTop) {
    // Rows as the Mậu binh row evaluation types and orders them: A-2-3-4-5 is
    // ordered A, 2, 3, 4, 5 and is the highest straight.
    _CardGroup wheel = typed("Ah 2s 3d 4c 5h", 4);
    _CardGroup broadway = typed("Ac Ks Qd Jc 10h", 4);
    _CardGroup sixHigh = typed("6s 5h 4d 3c 2s", 4);
    _CardGroup sixHighToo = typed("6h 5c 4s 3d 2d", 4);
    struct Case {
        const _CardGroup* a;
        const _CardGroup* b;
        int expected;
    } cases[] = {
        {&wheel, &broadway, 1},    {&broadway, &wheel, -1},    {&sixHigh, &wheel, -1},
        {&sixHigh, &broadway, -1}, {&sixHigh, &sixHighToo, 0}, {&wheel, &wheel, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compare(Game::Binh, *c.a, *c.b, true), c.expected)
            << pokerText(*c.a) << " against " << pokerText(*c.b);
    }
    // Straight flushes follow the same order; a royal flush ties.
    EXPECT_EQ(compare(Game::Binh, typed("Ah 2h 3h 4h 5h", 8), typed("Kc Qc Jc 10c 9c", 8), true), 1);
    EXPECT_EQ(compare(Game::Binh, typed("As Ks Qs Js 10s", 9), typed("Ah Kh Qh Jh 10h", 9), true), 0);
}

TEST(PokerCompare, KnownTypesAreTrustedAndUnknownOnesReplaced) {
    // With typesKnown the stored types decide, whatever the cards are.
    _CardGroup a = typed("2c 3d 5h 7s 9c", 3), b = typed("Ah Ad As Kc Kd", 2);
    EXPECT_EQ(PokerRule::compare2GroupPokerUS(&a, &b, true), 1);
    EXPECT_EQ(pokerText(a), "2c 3d 5h 7s 9c");

    // Without, both arguments come back as their best five cards, typed.
    a = poker("Ks Kh 9d 9c 9s 4h 4d");
    b = poker("Ah As Kd Kc Qs 5h 2d");
    EXPECT_EQ(PokerRule::compare2GroupPokerUS(&a, &b, false), 1);
    EXPECT_EQ(pokerText(a), "9d 9c 9s Kh Ks");
    EXPECT_EQ(a.groupType, 6);
    EXPECT_EQ(pokerText(b), "Ah As Kd Kc Qs");
    EXPECT_EQ(b.groupType, 2);
    a = poker("Qs Qh Qd");
    b = poker("Ks Kh 2c");
    EXPECT_EQ(PokerRule::compare2GroupBinh(&a, &b, false), 1);
    EXPECT_EQ(a.groupType, 3);
    EXPECT_EQ(pokerText(b), "Kh Ks 2c");
}

TEST(PokerCompare, FindGroupTypeReplacesTheGroup) {
    _CardGroup g = poker("4d Ks 9d 4h 9c Kh 9s");
    EXPECT_EQ(PokerRule::findGroupType(g), 6);
    EXPECT_EQ(pokerText(g), "9d 9c 9s Kh Ks");
    EXPECT_EQ(g.cards_count, 5);
    _CardGroup none = poker("");
    EXPECT_EQ(PokerRule::findGroupType(none), -1);
}

TEST(PokerCompare, BestGroupOfHandAndBoard) {
    struct Case {
        const char* hand;
        const char* board;
        int type;
        const char* cards;
    } cases[] = {
        {"Kh Ks", "9d 9c 9s 4h 4d", 6, "9d 9c 9s Kh Ks"},
        {"2c 7d", "Ah Kh Qh Jh 10h", 9, "Ah Kh Qh Jh 10h"},
        {"As", "", 0, "As"},
        {"As Ah Kd Kc Qs", "", 2, "Ah As Kd Kc Qs"},
        // Only hands of 1 to 5 cards are accepted, whatever the board.
        {"", "Ah Kh Qh Jh 10h", -1, ""},
        {"As Ah Kd Kc Qs 2c", "Ah", -1, ""},
    };
    for (const Case& c : cases) {
        _CardGroup hand = poker(c.hand), board = poker(c.board);
        _CardGroup best = PokerRule::findBestGroup(hand, board);
        EXPECT_EQ(best.groupType, c.type) << c.hand << " | " << c.board;
        EXPECT_EQ(pokerText(best), c.cards) << c.hand << " | " << c.board;
        EXPECT_EQ(best.cards_count, best.cardCount);
    }
}

TEST(PokerCompare, HongKongFaceUpCards) {
    _CardGroup hand = poker("Ah* As Kd* Kc* 2s");
    EXPECT_EQ(PokerRule::checkGroupTypePokerHK(&hand), 1);
    EXPECT_EQ(pokerText(hand), "Ah* As Kd* Kc* 2s");  // unchanged
    _CardGroup up = PokerRule::getGroupTypePokerHK(&hand, true);
    EXPECT_EQ(pokerText(up), "Kd Kc Ah");
    _CardGroup all = PokerRule::getGroupTypePokerHK(&hand, false);
    EXPECT_EQ(all.groupType, 2);
    EXPECT_EQ(pokerText(all), "Ah As Kd Kc 2s");
    _CardGroup down = poker("Ah As");
    EXPECT_EQ(PokerRule::checkGroupTypePokerHK(&down), -1);
    EXPECT_EQ(PokerRule::getGroupTypePokerHK(nullptr, false).groupType, -1);
}

TEST(PokerCompare, HostileRecordsStayInBounds) {
    // Hand sizes outside the record or the rules are refused.
    _CardGroup board = poker("Ah Kh Qh Jh 10h");
    for (int count : {-1, 6, 21, 1000}) {
        _CardGroup hand = poker("2c 3c");
        hand.cardCount = count;
        _CardGroup best = PokerRule::findBestGroup(hand, board);
        EXPECT_EQ(best.cardCount, 0) << count;
        EXPECT_EQ(best.groupType, -1) << count;
    }
    // A board claiming more cards than the record holds is cut at the record's room.
    _CardGroup hand = poker("2c 3c");
    _CardGroup wide = poker("2s 3s 4s 5s 6s 7s 8s 9s 10s Js Qs Ks As 2d 3d 4d 5d 6d 7d 8d");
    wide.cardCount = 400;
    EXPECT_EQ(PokerRule::findBestGroup(hand, wide).groupType, 9);

    // Null groups compare equal; oversized counts read only the record.
    _CardGroup a = wide, b = wide;
    EXPECT_EQ(PokerRule::compare2GroupPokerUS(nullptr, &b, false), 0);
    EXPECT_EQ(PokerRule::compare2GroupPokerHK(&a, nullptr, true), 0);
    EXPECT_EQ(PokerRule::compare2GroupBinh(nullptr, nullptr, false), 0);
    EXPECT_EQ(PokerRule::compare2GroupPokerHK(&a, &b, true), 0);
    EXPECT_EQ(PokerRule::compare2GroupBinh(&a, &b, false), 0);
    _CardGroup emptyStraight = typed("", 4);
    EXPECT_EQ(compare(Game::Binh, emptyStraight, typed("As", 4), true), 0);
    _CardGroup faceDown = CardUtils::makeGroup({-1, -1, -2, 51});
    faceDown.cardFlags[0] = faceDown.cardFlags[3] = 1;
    EXPECT_EQ(PokerRule::checkGroupTypePokerHK(&faceDown), 0);
}
