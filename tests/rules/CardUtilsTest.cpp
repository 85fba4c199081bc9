/*
 * Pins down how CardUtils reads, sorts and edits card groups, how a group travels on the wire, and
 * how the random generator is seeded. Expected groups are partly written as cardtext strings,
 * where a star marks a set flag. The group tests keep cards and flags in step and treat cardCount,
 * not the array contents, as the group's length. All MTRand_int32 handles draw from one shared
 * state, so a generator test must seed before it relies on any value.
 */
#include <gtest/gtest.h>

#include "CardText.h"
#include "CardUtils.h"
#include "MTRand.h"
#include "PbUtil.h"

using cardtext::poker;
using cardtext::pokerText;

// Ids outside 0 to 51 fall back to kind 0. Negative ones also give shape 0, while 53 keeps its
// remainder, shape 1. Inside the deck, 17 is 4 * 4 + 1: kind 4, shape 1.
TEST(CardUtils, KindAndShapeOfOddIds) {
    struct Case {
        int id, kind, shape;
    } cases[] = {
        {-1, 0, 0}, {-2, 0, 0}, {-3, 0, 0},  {-4, 0, 0}, {52, 0, 0},
        {53, 0, 1}, {0, 0, 0},  {51, 12, 3}, {17, 4, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CardUtils::getCardKind(c.id), c.kind) << "id " << c.id;
        EXPECT_EQ(CardUtils::getCardShape(c.id), c.shape) << "id " << c.id;
    }
}

TEST(CardUtils, SortMovesFlagsWithTheirCards) {
    _CardGroup g = CardUtils::makeGroup({3, 40, 17});
    // The flag belongs to card 3, so it must move to the last slot when sorted highest first and
    // return to slot 0 when sorted lowest first.
    g.cardFlags[0] = 1;
    CardUtils::sortGroup(&g, 1);
    EXPECT_EQ(std::vector<int>(g.cards, g.cards + 3), (std::vector<int>{40, 17, 3}));
    EXPECT_EQ(std::vector<int>(g.cardFlags, g.cardFlags + 3), (std::vector<int>{0, 0, 1}));
    CardUtils::sortGroup(&g, -1);
    EXPECT_EQ(std::vector<int>(g.cards, g.cards + 3), (std::vector<int>{3, 17, 40}));
    EXPECT_EQ(g.cardFlags[0], 1);
    CardUtils::sortGroup(&g, 0);  // any other direction leaves the group alone
    EXPECT_EQ(g.cards[0], 3);
}

TEST(CardUtils, RemoveTakesFirstOccurrenceOnly) {
    _CardGroup g = CardUtils::makeGroup({5, 9, 5, 7});
    g.cardFlags[3] = 1;
    EXPECT_EQ(CardUtils::removeCardFromGroup(5, g), 1);
    // Taking out the first 5 closes the gap and leaves 9, 5, 7. The flag moves from slot 3 to slot
    // 2 along with card 7, the "3h*".
    EXPECT_EQ(pokerText(g), pokerText(CardUtils::makeGroup({9, 5})) + " 3h*");
    EXPECT_EQ(CardUtils::removeCardFromGroup(44, g), 0);
    EXPECT_EQ(g.cardCount, 3);
}

TEST(CardUtils, OnlyTheFirstCardCountCardsCount) {
    _CardGroup g = CardUtils::makeGroup({1, 2, 3, 4});
    g.cardCount = 2;  // element counts stay at 4, as after a decode
    // Card 3 is still in the array at slot 2, but a count of 2 ends the group before it.
    EXPECT_EQ(CardUtils::getCardIndex(g, 3), -1);
    EXPECT_EQ(CardUtils::removeCardFromGroup(4, g), 0);
    g.cardCount = 1000;  // a peer's count beyond the record never reads past it
    EXPECT_EQ(CardUtils::countOf(g), CardUtils::kMaxCards);
    g.cardCount = -5;
    EXPECT_EQ(CardUtils::countOf(g), 0);
    EXPECT_EQ(CardUtils::getCardIndex(g, 1), -1);
}

// Suit letters here are not those of cardtext: shape 3 reads "c" and shape 0 reads "b", so id 51
// is "Ac" here but "Ah" there. Id 99 has kind 0 and shape 3, hence "2c".
TEST(CardUtils, NamesPerFamily) {
    EXPECT_EQ(CardUtils::getCardName(51), "Ac");
    EXPECT_EQ(CardUtils::getCardName(51, CardFamily::TienLen), "2c");
    EXPECT_EQ(CardUtils::getCardName(51, CardFamily::TaLa), "Kc");
    EXPECT_EQ(CardUtils::getCardName(35), "10c");
    EXPECT_EQ(CardUtils::getCardName(-1), "2b");  // face-down reads as kind 0, shape 0
    EXPECT_EQ(CardUtils::getCardName(99), "2c");
}

TEST(CardUtils, GroupRoundTripsOnTheWire) {
    _CardGroup g = poker("As Kh 10d");
    g.cardFlags[1] = 1;
    g.isShown = 1;
    // An optional field is written only when its has_ flag is set; without this line the 4 would
    // not be sent.
    g.has_groupType = true;
    g.groupType = 4;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(pbutil::encode(CardGroup_fields, &g, CardGroup_size, bytes));
    _CardGroup back = CardGroup_init_default;
    ASSERT_TRUE(pbutil::decode(CardGroup_fields, bytes.data(), bytes.size(), &back));
    EXPECT_EQ(pokerText(back), "As Kh* 10d");
    EXPECT_EQ(back.groupType, 4);
    EXPECT_EQ(back.isShown, 1);
    // An absent optional type decodes as -1, "none".
    _CardGroup plain = poker("2c"), decoded = CardGroup_init_default;
    ASSERT_TRUE(pbutil::encode(CardGroup_fields, &plain, CardGroup_size, bytes));
    ASSERT_TRUE(pbutil::decode(CardGroup_fields, bytes.data(), bytes.size(), &decoded));
    EXPECT_FALSE(decoded.has_groupType);
    EXPECT_EQ(decoded.groupType, -1);
}

TEST(CardUtils, OversizedGroupDoesNotDecode) {
    // 21 cards on the wire: one more than the record holds.
    std::vector<uint8_t> bytes = {0x08, 0x00, 0x10, 21};
    for (int i = 0; i < 21; ++i) bytes.insert(bytes.end(), {0x20, 0x01});
    _CardGroup g = CardGroup_init_default;
    // The whole decode must fail; cutting the group down to 20 cards would not pass.
    EXPECT_FALSE(pbutil::decode(CardGroup_fields, bytes.data(), bytes.size(), &g));
}

TEST(MTRand, Seed5489GivesTheReferenceOutputAndLaterHandlesDoNotReseed) {
    MTRand_int32 a;
    a.seed(5489UL);
    EXPECT_EQ(a(), 3499211612u);
    uint32_t second = a();
    MTRand_int32 b;  // a later handle does not reseed
    uint32_t third = b();
    a.seed(5489UL);
    a();
    // After the reseed, a() uses up the first value, b() gets the second and a() the third, so
    // both handles advance one sequence.
    EXPECT_EQ(b(), second);
    EXPECT_EQ(a(), third);
}

TEST(MTRand, SameSeedSameSequenceThroughAnyHandle) {
    MTRand_int32 a, b;
    a.seed(12345UL);
    std::vector<uint32_t> first;
    // 700 draws go past the generator's 624-word state, so its refill is covered too. Draws
    // alternate between handles here, yet the replay through one handle must match.
    for (int i = 0; i < 700; ++i) first.push_back(i % 2 ? a() : b());
    b.seed(12345UL);
    for (int i = 0; i < 700; ++i) EXPECT_EQ(a(), first[i]) << "draw " << i;
}
