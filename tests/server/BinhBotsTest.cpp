// Mậu binh bots' prebuilt hands: built from the deck, arranged as drawn, and
// short (never broken) when the deck cannot give them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "BinhFixture.h"
#include "MTRand.h"

namespace {

using SERVER::GameLogicBinh;
using Binh = GameLogicBinh;

class BinhBotsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { PokerRule::initRule(); }

    static std::string describe(const int types[3], const _CardGroup& hand) {
        return "types " + std::to_string(types[0]) + "/" + std::to_string(types[1]) + "/" +
               std::to_string(types[2]) + ": " + cardtext::pokerText(hand);
    }

    // Every card once and from the deck.
    static void expectFromDeck(const _CardGroup& hand, const int32_t* deck, int count,
                               const std::string& what) {
        std::set<int> inDeck(deck, deck + count);
        std::set<int> seen;
        for (int i = 0; i < CardUtils::countOf(hand); ++i) {
            EXPECT_TRUE(inDeck.count(hand.cards[i])) << what << ": a card not in the deck";
            EXPECT_TRUE(seen.insert(hand.cards[i]).second) << what << ": a card twice";
        }
    }

    GameLogicBinh bot;  // no room: the hand builders need only the generator
};

TEST_F(BinhBotsTest, HandOfEveryDrawnRowTypeIsArrangedAsDrawn) {
    int32_t deck[52];
    for (int i = 0; i < 52; ++i) deck[i] = i;
    const int firstRows[] = {8, 7, 6, 5, 4, 2};
    const int secondRows[] = {6, 5, 4, 2, 1};
    int built = 0;
    int tried = 0;
    for (int first : firstRows) {
        for (int second : secondRows) {
            if (second >= PokerRule::TYPE_STRAIGHT && second > first) continue;  // never drawn
            for (int last : {1, 0}) {
                for (unsigned long seed = 1; seed <= 20; ++seed) {
                    MTRand_int32().seed(seed);
                    const int types[3] = {first, second, last};
                    const _CardGroup hand = bot.makeAutoGroup(types, deck, 52);
                    const std::string what = describe(types, hand);
                    ++tried;
                    expectFromDeck(hand, deck, 52, what);
                    if (CardUtils::countOf(hand) < 13) continue;
                    ++built;
                    const SERVER::sBinhUserData data = binhArranged(cardtext::pokerText(hand));
                    EXPECT_EQ(data.binhType, Binh::kBinhOrdinary) << what;
                    // A flush may come out as a straight flush by chance; a row is never weaker than drawn.
                    for (int r = 0; r < 3; ++r)
                        EXPECT_GE(data.chi[r].groupType, types[r]) << what << ", row " << r + 1;
                }
            }
        }
    }
    // From a full deck nearly every build succeeds at the first go.
    EXPECT_GT(built, tried * 9 / 10) << built << " of " << tried;
}

TEST_F(BinhBotsTest, DealtBotHandsFromTheFullDeckHaveThirteenCards) {
    int32_t deck[52];
    for (int i = 0; i < 52; ++i) deck[i] = i;
    for (unsigned long seed = 1; seed <= 200; ++seed) {
        MTRand_int32().seed(seed);
        const _CardGroup hard = bot.dealCardForAIHard(deck, 52);
        const _CardGroup easy = bot.dealCardForAIEasy(deck, 52);
        EXPECT_EQ(CardUtils::countOf(hard), 13) << "seed " << seed << ": " << cardtext::pokerText(hard);
        EXPECT_EQ(CardUtils::countOf(easy), 13) << "seed " << seed << ": " << cardtext::pokerText(easy);
        EXPECT_EQ(binhArranged(cardtext::pokerText(hard)).binhType, Binh::kBinhOrdinary)
            << cardtext::pokerText(hard);
        EXPECT_EQ(binhArranged(cardtext::pokerText(easy)).binhType, Binh::kBinhOrdinary)
            << cardtext::pokerText(easy);
    }
}

TEST_F(BinhBotsTest, DeckThatCannotGiveTheRowsGivesAShortHand) {
    // Thirteen cards of thirteen kinds hold no pair, so no row of two pairs.
    const _CardGroup cards = cardtext::poker("2s 3c 4d 6h 7s 8c 10d Jh Qs Kc Ad 9s 5c");
    int32_t deck[13];
    for (int i = 0; i < 13; ++i) deck[i] = cards.cards[i];
    const int types[3] = {PokerRule::TYPE_TWO_PAIR, PokerRule::TYPE_PAIR, PokerRule::TYPE_PAIR};
    MTRand_int32().seed(3);
    testing::internal::CaptureStdout();
    const _CardGroup hand = bot.makeAutoGroup(types, deck, 13);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_LT(CardUtils::countOf(hand), 13);
    expectFromDeck(hand, deck, 13, describe(types, hand));
    EXPECT_NE(out.find("ko co to hop 2"), std::string::npos) << out;
}

}  // namespace
