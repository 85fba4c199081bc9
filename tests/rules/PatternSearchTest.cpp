#include <gtest/gtest.h>

#include "CardText.h"
#include "CardUtils.h"
#include "PokerRule.h"

using cardtext::poker;
using cardtext::pokerText;

namespace {

_CardGroup sortedHand(const std::string& text) {
    _CardGroup g = poker(text);
    CardUtils::sortGroup(&g, 1);
    return g;
}

_CardGroup bestPoker(const std::string& text) {
    return CardUtils::findBestGroup(sortedHand(text), PokerRule::gDef, 0, 9, true);
}

}  // namespace

TEST(PatternSearch, BestPokerHandTakesCombinationThenKickers) {
    struct Case {
        const char* hand;
        int type;
        const char* cards;
    } cases[] = {
        {"As Ah Kd Kc Qs 5h 2d", 2, "Ah As Kd Kc Qs"},
        // The first free card (K) pairs with nothing: backtrack to the queens.
        {"As Ah Kd Qc Qs 5h 5d", 2, "Ah As Qc Qs Kd"},
        {"Ks Kh 6d 6c 3s 3h Ad", 2, "Kh Ks 6d 6c Ad"},
        // Low pairs under loose high cards take the most scans of any seven cards.
        {"Ac 10c 8s 7h 7s 3d 3s", 2, "7h 7s 3d 3s Ac"},
        {"Jc 10s 9c 9s 6h 6d 6c", 6, "6h 6d 6c 9c 9s"},
        {"Ks Kh 9d 9c 9s 4h 4d", 6, "9d 9c 9s Kh Ks"},
        // The ace at the top fails first; the three threes restart the search.
        {"3s 3h 3d 2c 2s 2h Ad", 6, "3h 3d 3s 2h 2c"},
        {"Ks Kh Kd Qc Qs 2h 2d", 6, "Kh Kd Ks Qc Qs"},
        {"Qs Qd 9h 7c 5s 3d 2c", 1, "Qd Qs 9h 7c 5s"},
        {"7h 7s 7d Ac 10h 3s 2d", 3, "7h 7d 7s Ac 10h"},
        {"8s 8h 8d 8c Kd 2s 3s", 7, "8h 8d 8c 8s Kd"},
        {"10s 9h 9c 8d 7s 6c 2h", 4, "10s 9h 8d 7s 6c"},
        {"Ah 2h 9h Kh 4h 7h Qs", 5, "Ah Kh 9h 7h 4h"},
        // The ace counts only high: no straight here.
        {"5s 4h 3d 2c As 9h 8d", 0, "As 9h 8d 5s 4h"},
        {"Kh Qh Jh 10h 9h 8s", 8, "Kh Qh Jh 10h 9h"},  // the 9 is below the royal bound
        {"Ah Kh Qh Jh 10h", 9, "Ah Kh Qh Jh 10h"},
        {"9h 9s 8s 7s 6s 5s", 8, "9s 8s 7s 6s 5s"},
        {"7c", 0, "7c"},
        {"", -1, ""},
    };
    for (const Case& c : cases) {
        _CardGroup best = bestPoker(c.hand);
        EXPECT_EQ(best.groupType, c.type) << c.hand;
        EXPECT_EQ(pokerText(best), c.cards) << c.hand;
    }
}

TEST(PatternSearch, TypeRangeLimitsTheSearch) {
    // Mậu binh rows search types 0..8, so a royal flush counts as a straight flush.
    _CardGroup royal = sortedHand("Ah Kh Qh Jh 10h");
    EXPECT_EQ(CardUtils::findBestGroup(royal, PokerRule::gDef, 0, 8, true).groupType, 8);
    EXPECT_EQ(CardUtils::findBestGroup(royal, PokerRule::gDef, 4, 9, true).groupType, 9);
    // Types 4..9 only: a pair is no made hand.
    EXPECT_EQ(CardUtils::findBestGroup(sortedHand("Ah As 9d 5c 2s"), PokerRule::gDef, 4, 9, true).groupType,
              -1);
}

TEST(PatternSearch, GivesUpAfterOneScanMoreThanTheHandHasCards) {
    // Thirteen cards: the full house is found on the last allowed scan, while
    // the two pair behind it would need more scans and is not found.
    _CardGroup hand = sortedHand("As Kc 10d 9h 8h 7c 6h 6d 6s 5c 4d 4c 3c");
    _CardGroup out;
    ASSERT_TRUE(CardUtils::findGroupWithAttribute(PokerRule::gDef[6], hand, out, true));
    EXPECT_EQ(pokerText(out), "6h 6d 6s 4d 4c");
    EXPECT_FALSE(CardUtils::findGroupWithAttribute(PokerRule::gDef[2], hand, out, true));
    EXPECT_EQ(CardUtils::findBestGroup(hand, PokerRule::gDef, 0, 9, true).groupType, 6);
}

TEST(PatternSearch, ResultRecordIsWellFormed) {
    // Flags of the hand never reach the result; both element counts follow the count.
    _CardGroup hand = sortedHand("Ah* As* Kd Qc* Qs 5h 5d");
    CardUtils::sGroupAttribute twoPair = PokerRule::gDef[2];
    twoPair.resultType = 77;
    _CardGroup out = poker("2c 3c");
    ASSERT_TRUE(CardUtils::findGroupWithAttribute(twoPair, hand, out, true));
    EXPECT_EQ(pokerText(out), "Ah As Qc Qs Kd");
    EXPECT_EQ(out.cards_count, 5);
    EXPECT_EQ(out.cardFlags_count, 5);
    EXPECT_TRUE(out.has_groupType);
    EXPECT_EQ(out.groupType, 77);

    // Failure: no cards, type -1, whatever out held before.
    _CardGroup noPair = sortedHand("Ah Kd Qc 9s 5h");
    EXPECT_FALSE(CardUtils::findGroupWithAttribute(PokerRule::gDef[1], noPair, out, true));
    EXPECT_EQ(out.cardCount, 0);
    EXPECT_EQ(out.groupType, -1);

    // Hand and result may be one record.
    _CardGroup same = sortedHand("Ks Kh 9d 9c 9s 4h 4d");
    ASSERT_TRUE(CardUtils::findGroupWithAttribute(PokerRule::gDef[6], same, same, true));
    EXPECT_EQ(pokerText(same), "9d 9c 9s Kh Ks");
}

TEST(PatternSearch, WithoutEarlyStopTheScanTakesEveryFittingCard) {
    _CardGroup hand = sortedHand("Qs Qd 9h 7c 5s 3d 2c");
    _CardGroup out;
    ASSERT_TRUE(CardUtils::findGroupWithAttribute(PokerRule::gDef[0], hand, out, false));
    EXPECT_EQ(pokerText(out), "Qd Qs 9h 7c 5s 3d 2c");
    _CardGroup hearts = sortedHand("Ah 2h 9h Kh 4h 7h Qs");
    ASSERT_TRUE(CardUtils::findGroupWithAttribute(PokerRule::gDef[5], hearts, out, false));
    EXPECT_EQ(pokerText(out), "Ah Kh 9h 7h 4h 2h");
}

TEST(PatternSearch, BinhRowPatternsTakeOnlyTheCombination) {
    struct Case {
        int type;
        const char* hand;
        const char* cards;
    } cases[] = {
        {1, "Qs Qd 9h 7c 5s", "Qd Qs"},          {2, "Qs Qd 9h 9c 5s", "Qd Qs 9h 9c"},
        {3, "Qs Qd Qh 7c 5s", "Qh Qd Qs"},       {7, "Qs Qd Qh Qc 5s", "Qh Qd Qc Qs"},
        {6, "Qs Qd Qh 5c 5s", "Qh Qd Qs 5c 5s"}, {0, "Qs 2d", "Qs 2d"},
    };
    for (const Case& c : cases) {
        _CardGroup hand = sortedHand(c.hand), out;
        ASSERT_TRUE(CardUtils::findGroupWithAttribute(PokerRule::bDef[c.type], hand, out, true))
            << "type " << c.type << ": " << c.hand;
        EXPECT_EQ(pokerText(out), c.cards) << "type " << c.type;
    }
}

TEST(PatternSearch, BinhSpecialHands) {
    struct Case {
        int type;
        const char* hand;
        bool fits;
        const char* cards;
    } cases[] = {
        // A to 10, 8 to the first 4, the second 4 to 2.
        {10, "Ah Ks Qd Jc 10h 8s 7d 6c 5h 4s 4d 3c 2h", true, "Ah Ks Qd Jc 10h 8s 7d 6c 5h 4d 4s 3c 2h"},
        {10, "Ah Ks Qd Jc 9h 8s 7d 6c 5h 4s 4d 3c 2h", false, ""},
        {11, "Ah Kh 9h 7h 2h Qs Js 8s 5s 3s 6d 4d 2d", true, "Ah Kh 9h 7h 2h Qs Js 8s 5s 3s 6d 4d 2d"},
        {11, "Ah Kh 9h 7h 2h Qs Js 8s 5s 3c 6d 4d 2d", false, ""},
        {12, "As Ah Kd Kc 9s 9h 7d 7c 5s 5h 3d 3c Qh", true, "Ah As Kd Kc 9h 9s 7d 7c 5h 5s 3d 3c"},
        // A single card between the pairs is skipped by backtracking.
        {12, "As Ah Qh Kd Kc 9s 9h 7d 7c 5s 5h 3d 3c", true, "Ah As Kd Kc 9h 9s 7d 7c 5h 5s 3d 3c"},
        {12, "As Ah Kd Kc 9s 9h 7d 7c 5s 5h 3d 2c Qh", false, ""},
        {13, "As Kh Qd Jc 10s 9h 8d 7c 6s 5h 4d 3c 2s", true, "As Kh Qd Jc 10s 9h 8d 7c 6s 5h 4d 3c 2s"},
        {13, "As Kh Qd Jc 10s 9h 8d 7c 6s 5h 4d 3c 3s", false, ""},
    };
    for (const Case& c : cases) {
        _CardGroup hand = sortedHand(c.hand), out;
        EXPECT_EQ(CardUtils::findGroupWithAttribute(PokerRule::bDef[c.type], hand, out, true), c.fits)
            << "type " << c.type << ": " << c.hand;
        EXPECT_EQ(pokerText(out), c.cards) << "type " << c.type << ": " << c.hand;
    }
}

TEST(PatternSearch, HostileRecordsStayInBounds) {
    // A count beyond the record's capacity reads only the 20 cards it holds.
    _CardGroup big = sortedHand("As Ah Kd Kc Qs Qh Jd Jc 10s 10h 9d 9c 8s 8h 7d 7c 6s 6h 5d 5c");
    big.cardCount = 1000;
    _CardGroup best = CardUtils::findBestGroup(big, PokerRule::gDef, 0, 9, true);
    EXPECT_EQ(best.groupType, 5);
    EXPECT_EQ(pokerText(best), "Ah Qh 10h 8h 6h");
    big.cardCount = -4;
    best = CardUtils::findBestGroup(big, PokerRule::gDef, 0, 9, true);
    EXPECT_EQ(best.cardCount, 0);
    EXPECT_EQ(best.groupType, -1);

    // Face-down and foreign ids never join a combination.
    _CardGroup odd = CardUtils::makeGroup({60, 52, 51, 48, -1, -2, -200});
    best = CardUtils::findBestGroup(odd, PokerRule::gDef, 0, 9, true);
    EXPECT_EQ(best.groupType, 1);
    EXPECT_EQ(pokerText(best), "Ah As");

    // A pattern with an impossible step count is refused.
    for (int steps : {0, -1, 6, 1000}) {
        CardUtils::sGroupAttribute bad = PokerRule::gDef[1];
        bad.numSteps = steps;
        _CardGroup out;
        EXPECT_FALSE(CardUtils::findGroupWithAttribute(bad, odd, out, true)) << steps;
        EXPECT_EQ(out.cardCount, 0);
    }
    EXPECT_EQ(CardUtils::findBestGroup(odd, nullptr, 0, 9, true).groupType, -1);
}
