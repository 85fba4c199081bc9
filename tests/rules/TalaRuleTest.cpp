/*
 * Covers card ids and names, then feeds the rules records whose counts and ids lie outside what
 * they can hold. A shared helper builds such a group, and the calls run on it must clamp the count
 * or refuse the move rather than read past the arrays. Many results are thrown away on purpose:
 * for those calls it is enough that they return.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <type_traits>

#include "CardText.h"
#include "TalaRule.h"

using cardtext::tala;
using cardtext::talaText;

// An id is kind × 4 + shape, so kind 12 with shape 3 is 51. The result is a signed byte, which is
// why 160 comes back as 160 - 256 = -96. Printed names use their own suit letters: b for spades, c
// for hearts, r for diamonds.
TEST(TalaRule, CardIdsAndNames) {
    static_assert(std::is_same_v<decltype(TalaRule::getCardId(0, 0)), int8_t>);
    EXPECT_EQ(TalaRule::getCardId(12, 3), 51);
    EXPECT_EQ(TalaRule::getCardId(40, 0), -96);  // 160 does not fit a signed byte
    EXPECT_EQ(TalaRule::getCardName(51), "Kc");
    EXPECT_EQ(TalaRule::getCardName(0), "Ab");
    EXPECT_EQ(TalaRule::getCardName(TalaRule::getCardId(9, 3)), "10c");
    // Neither function checks its range. -2 / 4 rounds toward zero and gives kind 0, and 53 % 4
    // gives shape 1.
    EXPECT_EQ(TalaRule::getCardKind(-2), 0);
    EXPECT_EQ(TalaRule::getCardShape(53), 1);

    testing::internal::CaptureStdout();
    TalaRule::printCardGroup(tala("As 10h Kd"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Ab 10c Kr \n");
}

namespace {

// A record as a peer might send it: a count far past the arrays and ids that
// are no card at all, mixed with real cards.
_CardGroup hostileGroup(int count) {
    _CardGroup g = CardUtils::emptyGroup();
    // The real cards among these are A♠ A♣ A♦, 2♠ 3♠ 4♠, K♥ Q♥ J♥ and 2♣, so there are sets and
    // runs to find between the bad ids.
    const int ids[20] = {99, -7, 52, 53, -1, -2, -3, 200, INT_MAX, INT_MIN, 0, 1, 2, 4, 8, 12, 51, 47, 43, 5};
    for (int i = 0; i < 20; ++i) {
        g.cards[i] = ids[i];
        g.cardFlags[i] = i % 3 == 0;
    }
    g.cards_count = g.cardFlags_count = 20;
    g.cardCount = count;
    return g;
}

}  // namespace

TEST(TalaRule, HostileGroupsStayWithinTheirRecords) {
    for (int count : {1000, 21, 20, -5, INT_MIN}) {
        SCOPED_TRACE("cardCount " + std::to_string(count));
        _CardGroup g = hostileGroup(count);
        // A count above 20 is cut to the 20 array places, and a negative one means an empty group.
        const int valid = count >= 20 ? 20 : 0;

        EXPECT_LE(TalaRule::countEatCards(g), valid);
        (void)TalaRule::hasNumOfKinds(g, 0);
        (void)TalaRule::hasStraight(g, 0);
        (void)TalaRule::checkUKhan(g);
        (void)TalaRule::checkUThuong(g, true);
        (void)TalaRule::checkUserAllPhom(g);
        testing::internal::CaptureStdout();  // flagged cards each print a diagnostic line
        // Twenty cards are past the nine that already cost the flat 1000; an empty group costs
        // nothing.
        EXPECT_EQ(TalaRule::getGroupScore(g), valid ? 1000 : 0);
        testing::internal::GetCapturedStdout();
        for (const _CardGroup& c : TalaRule::getUserAllCase(g)) EXPECT_EQ(c.cardCount, 3);
        for (const _AllPhom& p : TalaRule::getUserAllPhoms(g, false)) EXPECT_LE(p.meldCount, 3);
        for (const _CardGroup& a : TalaRule::autoSortCards(g)) EXPECT_LE(a.cardCount, 20);
        EXPECT_LE(CardUtils::countOf(TalaRule::getSortByCase(g)), 20);
        EXPECT_EQ(TalaRule::checkSpendCard(9, g), 0);

        _AllPhom p = TalaRule::emptyPhom();
        p.melds[0] = g;
        p.meldCount = 1;
        // The meld is the same group as the hand, so each entry finds its match, bad ids included,
        // and nothing is left over.
        EXPECT_EQ(CardUtils::countOf(TalaRule::findCardsNotInPhom(g, p)), 0);
        TalaRule::updateIsShow(g, p);
        EXPECT_EQ(TalaRule::checkHaPhom(g, p, 0), 0);

        _CardGroup hand = g;
        // Id 19 is the pile's 5♥, 7 is a 2♥ the hand does not have, and 51 is a K♥ it does have.
        // Whether the moves succeed does not matter, only that the counts stay within 20.
        _CardGroup pile = tala("5h*");
        (void)TalaRule::handleEatCard(19, hand, pile);
        (void)TalaRule::handleGetCard(7, hand);
        (void)TalaRule::handleThrowCard(51, hand, pile);
        EXPECT_LE(CardUtils::countOf(hand), 20);
        EXPECT_LE(CardUtils::countOf(pile), 20);
    }

    // A full target group takes no thrown card, and the hand keeps it.
    _CardGroup full = hostileGroup(20);
    _CardGroup hand = tala("Kd 2c");
    EXPECT_EQ(TalaRule::handleThrowCard(cardtext::card("Kd", CardFamily::TaLa), hand, full), 0);
    EXPECT_EQ(talaText(hand), "Kd 2c");
}

TEST(TalaRule, MeldCountsOutsideTheRecordAreClampedOrRefused) {
    _AllPhom laid = TalaRule::emptyPhom();
    const char* runs[3] = {"5s 6s 7s", "5h 6h 7h", "5d 6d 7d"};
    for (int m = 0; m < 3; ++m) {
        laid.melds[m] = tala(runs[m]);
        laid.melds[m].groupType = TalaRule::kRun;
    }
    _CardGroup hand = tala("8s 8h 8d 2c");

    // Meld indexes 3 and 8 are below the count of 9 but past the three places, so comparing the
    // index with meldCount alone would let them through.
    laid.meldCount = 9;  // more melds than the record holds
    EXPECT_EQ(TalaRule::handleSpendCard(cardtext::card("8s", CardFamily::TaLa), hand, 3, laid), 0);
    EXPECT_EQ(TalaRule::handleSpendCard(cardtext::card("8s", CardFamily::TaLa), hand, 8, laid), 0);
    EXPECT_EQ(TalaRule::handleSpendCard(cardtext::card("8h", CardFamily::TaLa), hand, 1, laid), 1);
    EXPECT_EQ(talaText(laid.melds[1]), "8h* 7h 6h 5h");
    // With the count cut to three, the last meld is still reached and gets its flag.
    TalaRule::updateIsShow(tala("5d* 6d 7d"), laid);
    EXPECT_EQ(talaText(laid.melds[2]), "5d* 6d 7d");
    EXPECT_EQ(talaText(TalaRule::findCardsNotInPhom(tala("5s 2c 6d"), laid)), "2c");

    // A negative count reads as no melds: the 5♠ is no longer found in meld 0 and stays left over.
    laid.meldCount = -2;
    EXPECT_EQ(TalaRule::handleSpendCard(cardtext::card("8s", CardFamily::TaLa), hand, 0, laid), 0);
    EXPECT_EQ(talaText(TalaRule::findCardsNotInPhom(tala("5s 2c"), laid)), "5s 2c");
    EXPECT_EQ(talaText(hand), "8s 8d 2c");
}
