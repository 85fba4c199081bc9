/*
 * Plays single Tá lả moves (eating, throwing, drawing and sending a card) and runs the checks on
 * whole hands that decide wins and penalties. Hands and piles are written as text, where a star
 * marks a flagged card, and results are compared as text too, so card order and flags are tested
 * together. The handle calls change the records passed to them and return 1; a refusal returns 0
 * and must leave those records as they were. Each test builds its own records, so the tests can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "CardText.h"
#include "TalaRule.h"

using cardtext::tala;
using cardtext::talaText;

namespace {

// Single cards go to the rules as ids, while hands are written as text; this bridges the two.
int id(const char* card) {
    return cardtext::card(card, CardFamily::TaLa);
}

// The meld's own groupType decides what may be sent onto it, so the run type has to be set by hand
// here; the cards are not checked to form a run.
_AllPhom laidRun(const char* cards) {
    _AllPhom p = TalaRule::emptyPhom();
    p.melds[0] = tala(cards);
    p.melds[0].has_groupType = true;
    p.melds[0].groupType = TalaRule::kRun;
    p.meldCount = 1;
    return p;
}

}  // namespace

// A hand is legal when its eaten cards can all be melded at once, with one eaten card at most in
// each meld. 5♥* 6♥ 2♣ fails because two cards make no run.
TEST(TalaPlay, EatenCardRuleOnWholeHands) {
    struct Case {
        const char* hand;
        bool legal;
    } cases[] = {
        {"", true},
        {"Ks 9d 3h", true},  // nothing eaten, no meld needed
        {"5h* 6h 7h 2c", true},
        {"5h* 6h 2c", false},
        {"5h* 6h 7h 8h*", false},  // both eaten cards would share the run
        {"5h* 6h 7h 9s* 9c 9d", true},
    };
    for (const auto& c : cases) EXPECT_EQ(TalaRule::checkUserAllPhom(tala(c.hand)), c.legal) << c.hand;
    // Counting goes by flags alone and needs no melds: 9♠* counts although 9♠ 9♣ is only a pair.
    EXPECT_EQ(TalaRule::countEatCards(tala("5h* 6h 7h 9s* 9c")), 2);
}

// Eating moves a card from the middle of the pile to the end of the hand and flags it there. The
// second half reuses the changed hand, so the 5♥ must be eaten before the 8♥ is tried.
TEST(TalaPlay, EatingNeedsAMeldForEveryEatenCard) {
    _CardGroup hand = tala("6h 7h 2c 9s Ks");
    _CardGroup pile = tala("Qd* 5h* 8h*");
    ASSERT_EQ(TalaRule::handleEatCard(id("5h"), hand, pile), 1);
    EXPECT_EQ(talaText(hand), "6h 7h 2c 9s Ks 5h*");
    EXPECT_EQ(talaText(pile), "Qd* 8h*");
    // The wire count has to shrink along with the cards, or the pile would be sent with a stale
    // entry at its end.
    EXPECT_EQ(pile.cards_count, 2u);

    // The 8♥ could only join the same 6♥-7♥ run, which already holds an eaten card.
    _CardGroup handBefore = hand, pileBefore = pile;
    // The check and the move are both asked, since they must agree on a refusal.
    EXPECT_EQ(TalaRule::checkEatCard(id("8h"), hand, pile), 0);
    EXPECT_EQ(TalaRule::handleEatCard(id("8h"), hand, pile), 0);
    EXPECT_EQ(talaText(hand), talaText(handBefore));
    EXPECT_EQ(talaText(pile), talaText(pileBefore));

    // 6♥ 7♥ would meld with the 5♥, so the pile's contents alone cause these two refusals.
    EXPECT_EQ(TalaRule::checkEatCard(id("5h"), tala("6h 7h"), tala("Qd*")), 0);  // not in that pile
    EXPECT_EQ(TalaRule::checkEatCard(id("5h"), tala("6h 7h"), tala("")), 0);
}

// A throw is judged by the hand it leaves behind: the remaining cards must still meld the eaten
// ones. From 4♥ 5♥* 6♥ 7♥ either end may go, as 5-6-7 or 4-5-6 remains, but taking the 6♥ breaks
// both runs.
TEST(TalaPlay, ThrowingKeepsEveryEatenCardMelded) {
    struct Case {
        const char* hand;
        const char* card;
        int expected;
    } cases[] = {
        {"5h* 6h 7h 2c", "6h", 0},                                // 6♥ anchors the eaten 5♥
        {"5h* 6h 7h 2c", "2c", 1},    {"5h* 6h 7h 2c", "5h", 0},  // an eaten card is never thrown
        {"4h 5h* 6h 7h 2c", "7h", 1},                             // 4♥-5♥-6♥ still holds the 5♥
        {"4h 5h* 6h 7h 2c", "4h", 1}, {"4h 5h* 6h 7h 2c", "6h", 0}, {"4h 5h 6h 2c", "9s", 0},  // not in hand
        {"Ks 9d 3h", "Ks", 1},
    };
    for (const auto& c : cases) {
        _CardGroup hand = tala(c.hand);
        // The pile starts with one card so that the test can see the thrown card go on the end.
        _CardGroup pile = tala("Qd*");
        EXPECT_EQ(TalaRule::checkThrowCard(id(c.card), hand, pile), c.expected)
            << c.card << " from " << c.hand;
        _CardGroup handBefore = hand;
        int thrown = TalaRule::handleThrowCard(id(c.card), hand, pile);
        EXPECT_EQ(thrown, c.expected) << c.card << " from " << c.hand;
        if (thrown) {
            // A thrown card is flagged in the pile, hence the star added to the expected text.
            EXPECT_EQ(talaText(pile), std::string("Qd* ") + c.card + "*");
            EXPECT_EQ(hand.cardCount, handBefore.cardCount - 1);
            EXPECT_EQ(hand.cards_count, static_cast<pb_size_t>(hand.cardCount));
        } else {
            EXPECT_EQ(talaText(hand), talaText(handBefore));
            EXPECT_EQ(talaText(pile), "Qd*");
        }
    }
}

TEST(TalaPlay, DrawnCardJoinsUnflagged) {
    _CardGroup hand = tala("5h* 6h 7h");
    EXPECT_EQ(TalaRule::handleGetCard(id("Kd"), hand), 1);
    EXPECT_EQ(talaText(hand), "5h* 6h 7h Kd");
    // Ids 0 to 19 fill all 20 places and do not include K♦, which is id 50, so the refusal comes
    // from the lack of room and not from a repeated card.
    _CardGroup full =
        CardUtils::makeGroup({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
    EXPECT_EQ(TalaRule::handleGetCard(id("Kd"), full), 0);  // nowhere to put it
    EXPECT_EQ(full.cardCount, 20);
}

// The extended run is stored highest first and only the sent card carries a flag: 5♠ 6♠ 7♠ plus 8♠
// becomes 8♠* 7♠ 6♠ 5♠.
TEST(TalaPlay, SendingExtendsAnotherPlayersMeld) {
    _CardGroup hand = tala("8s 2c Kd");
    _AllPhom laid = laidRun("5s 6s 7s");
    ASSERT_EQ(TalaRule::handleSpendCard(id("8s"), hand, 0, laid), 1);
    EXPECT_EQ(talaText(laid.melds[0]), "8s* 7s 6s 5s");
    EXPECT_EQ(talaText(hand), "2c Kd");
}

TEST(TalaPlay, SendingRefusals) {
    // This set is typed and counted like a laid meld, so the 8♠ is refused for its kind alone.
    _AllPhom set = TalaRule::emptyPhom();
    set.melds[0] = tala("9s 9c 9d");
    set.melds[0].has_groupType = true;
    set.melds[0].groupType = TalaRule::kSet;
    set.meldCount = 1;
    // Most rows offer the 8♠ to a run it fits, 5♠ 6♠ 7♠, so that only the fault named in the row
    // can cause the refusal. In the row with 9♠*, sending the 8♠ would leave 9♠* 10♠, which is no
    // meld.
    struct Case {
        const char* what;
        const char* hand;
        const char* card;
        int meld;
        _AllPhom laid;
    } cases[] = {
        {"meld index 3", "8s 2c", "8s", 3, laidRun("5s 6s 7s")},
        {"meld index past meldCount", "8s 2c", "8s", 1, laidRun("5s 6s 7s")},
        {"negative meld index", "8s 2c", "8s", -1, laidRun("5s 6s 7s")},
        {"card of another kind onto a set", "8s 2c", "8s", 0, set},
        {"card not in hand", "2c", "8s", 0, laidRun("5s 6s 7s")},
        {"card anchors an eaten card", "8s 9s* 10s 2c", "8s", 0, laidRun("5s 6s 7s")},
        {"eaten card", "8s* 8c 8d 2c", "8s", 0, laidRun("5s 6s 7s")},
    };
    // The loop variable is not const because the move takes the row's laid melds by reference and
    // could change them; the copy taken before it shows that it did not.
    for (auto& c : cases) {
        _CardGroup hand = tala(c.hand);
        _AllPhom before = c.laid;
        EXPECT_EQ(TalaRule::handleSpendCard(id(c.card), hand, c.meld, c.laid), 0) << c.what;
        EXPECT_EQ(talaText(hand), talaText(tala(c.hand))) << c.what;
        EXPECT_EQ(talaText(c.laid.melds[0]), talaText(before.melds[0])) << c.what;
    }
    _CardGroup hand = tala("9s 2c");
    _AllPhom laid = laidRun("5s 6s 7s");
    // -1 and 52 lie just outside the card ids 0 to 51.
    EXPECT_EQ(TalaRule::handleSpendCard(-1, hand, 0, laid), 0);
    EXPECT_EQ(TalaRule::handleSpendCard(52, hand, 0, laid), 0);
}

TEST(TalaPlay, UKhanHands) {
    struct Case {
        const char* hand;
        int expected;
    } cases[] = {
        {"As 4c 7d 10h Ks 3d 6h 9c Qd", 1},  // A♠ and K♠: the ace does not follow the king
        {"As 4c 7d 10h Ks 3d 6h 9c Jd", 1},  // J♦ is four kinds from 7♦
        {"As 4c 7d 10h Ks 3d 6h 9c 8d", 0},  // 8♦ and 7♦ are one kind apart
        {"As 4c 7d 10h Ks 3d 6h 9c 5d", 0},  // 5♦ and 3♦ are two kinds apart
        {"As 4c 7d 10h Ks 3d 6h 9c 4d", 0},  // a pair of fours
        {"", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(TalaRule::checkUKhan(tala(c.hand)), c.expected) << c.hand;
}

// The ten cards split into A-2-3♠, three fives and 9-10-J-Q♥. K♣ fits none of these, so that hand
// passes only when one card may be left, and the 7♦ makes two too many. An empty hand has nothing
// unmelded and passes.
TEST(TalaPlay, UThuongNeedsEveryCardMelded) {
    const std::string ten = "As 2s 3s 5s 5c 5d 9h 10h Jh Qh";
    EXPECT_EQ(TalaRule::checkUThuong(tala(ten), false), 1);
    EXPECT_EQ(TalaRule::checkUThuong(tala(ten + " Kc"), false), 0);
    EXPECT_EQ(TalaRule::checkUThuong(tala(ten + " Kc"), true), 1);
    EXPECT_EQ(TalaRule::checkUThuong(tala(ten + " Kc 7d"), true), 0);
    EXPECT_EQ(TalaRule::checkUThuong(tala(""), false), 1);
}

// A leftover ace scores 0 like no leftover, so the best-scored partition may keep
// an ace back while another partition melds every card: the hand is still U.
TEST(TalaPlay, UThuongLooksBeyondTheFirstPartition) {
    // In the first hand the sets of twos, threes and fours use nine cards and leave A♠ at a score
    // of 0, while the three runs use all ten (4 + 3 + 3). Looking only at the best-scored
    // partition could miss that second split.
    struct Case {
        const char* hand;
        bool allowOneLeft;
        int expected;
    } cases[] = {
        {"As 2s 3s 4s 2d 3d 4d 2h 3h 4h", false, 1},    // A-2-3-4♠, 2-3-4♦, 2-3-4♥
        {"Ac 2c 3c 4c 2d 3d 4d 2h 3h 4h", false, 1},    // the same in clubs
        {"As 2s 3s 4s 2d 3d 4d 2h 3h 4h Kc", true, 1},  // one lone king beside it
        {"As 2s 3s 4s 2d 3d 4d 2h 3h 4h Kc", false, 0},
        {"As 2s 3s 4s 2d 3d 4d 2h 3h Ad", false, 0},  // two aces left over whatever the split
    };
    for (const auto& c : cases) {
        const _CardGroup hand = tala(c.hand);
        EXPECT_EQ(TalaRule::checkUThuong(hand, c.allowOneLeft), c.expected)
            << c.hand << (c.allowOneLeft ? " (one card may be left)" : "");
    }
}

// Points are the card's kind counted from one, so A♠ 5♣ K♦ gives 1 + 5 + 13. Nine cards give a
// flat 1000, while eight are still added up: 4 × 13 + 4 × 12 = 100.
TEST(TalaPlay, PenaltyPoints) {
    struct Case {
        const char* hand;
        int points;
    } cases[] = {
        {"As 5c Kd", 19},
        {"", 0},
        {"As 2s 3s 4s 5s 6s 7s 8s 9s", 1000},  // nine cards: laid no meld, whatever they are
        {"Kc Kd Kh Ks Qc Qd Qh Qs", 100},
    };
    for (const auto& c : cases) EXPECT_EQ(TalaRule::getGroupScore(tala(c.hand)), c.points) << c.hand;
    // Ids outside 0 to 51 cost one point each instead of a value worked out from the id; 51 is a
    // king and costs 13.
    _CardGroup odd = CardUtils::makeGroup({-1, -3, 60, -9, 51});
    EXPECT_EQ(TalaRule::getGroupScore(odd), 1 + 1 + 1 + 1 + 13);
}

TEST(TalaPlay, PenaltyPointsReportEatenCardsLeftOver) {
    // Capture has to start before the call, because the diagnostic goes straight to standard
    // output. Two eaten cards are left in the hand, so the same line is expected twice, spaces
    // included.
    testing::internal::CaptureStdout();
    int points = TalaRule::getGroupScore(tala("5h* 2c Kd*"));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(points, 5 + 2 + 13);
    EXPECT_EQ(out, "     sai vi co 1 card bi an o day \n     sai vi co 1 card bi an o day \n");
}
