// The automatic player's own decisions: its Mậu binh arrangements are never
// fouled, its Tiến lên throws are ones the rule engine takes, and a broke
// account claims what is free, buys the smallest chip pack and sits down again.
#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "AutoClient.h"
#include "PokerRule.h"
#include "ServerFixture.h"
#include "TLMNRule.h"
#include "logic/GameLogicBinh.h"
#include "logic/GameLogicPokerUS.h"
#include "rules/CardText.h"

namespace {

using SERVER::GameLogicBinh;

std::vector<int32_t> shuffledDeck(std::mt19937& rng) {
    std::vector<int32_t> deck(52);
    std::iota(deck.begin(), deck.end(), 0);
    std::shuffle(deck.begin(), deck.end(), rng);
    return deck;
}

_CardGroup groupOf(const std::vector<int32_t>& cards) {
    return CardUtils::makeGroup(std::vector<int>(cards.begin(), cards.end()));
}

bool holdsEveryCard(const std::vector<int32_t>& hand, const _CardGroup& group) {
    std::vector<int32_t> rest = hand;
    for (int i = 0; i < CardUtils::countOf(group); ++i) {
        const auto at = std::find(rest.begin(), rest.end(), group.cards[i]);
        if (at == rest.end()) return false;
        rest.erase(at);
    }
    return true;
}

class AutoClientRulesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        PokerRule::initRule();
        TLMNRule::initRule();
    }
};

// Random dealt hands: the arrangement keeps the thirteen cards and the referee finds its rows in order.
TEST_F(AutoClientRulesTest, MauBinhArrangementIsNeverFouled) {
    std::mt19937 rng(20261227);
    for (int round = 0; round < 2000; ++round) {
        const std::vector<int32_t> deck = shuffledDeck(rng);
        const std::vector<int32_t> hand(deck.begin(), deck.begin() + GameLogicBinh::kHandSize);
        const std::vector<int32_t> arranged = AutoClient::arrangeBinh(hand);
        const std::string where = "hand " + cardtext::pokerText(groupOf(hand)) + ", arranged " +
                                  cardtext::pokerText(groupOf(arranged));
        std::vector<int32_t> sortedHand = hand;
        std::vector<int32_t> sortedArranged = arranged;
        std::sort(sortedHand.begin(), sortedHand.end());
        std::sort(sortedArranged.begin(), sortedArranged.end());
        ASSERT_EQ(sortedArranged, sortedHand) << where;

        SERVER::sBinhUserData rows = {};
        GameLogicBinh::copyUserData(groupOf(arranged), rows);
        GameLogicBinh::makeUserData(rows);
        ASSERT_EQ(rows.binhType, GameLogicBinh::kBinhOrdinary) << where;
    }
}

// A hand of any size against a combination another hand could throw: the follow is a pass or a group of
// the hand's own cards that the rule engine lets go on the table, and never a pass while a single card beats
// a single on the table.
TEST_F(AutoClientRulesTest, TienLenFollowBeatsTheTableOrPasses) {
    std::mt19937 rng(20261228);
    int follows = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::vector<int32_t> deck = shuffledDeck(rng);
        const int size = 1 + static_cast<int>(rng() % TLMNRule::kMaxHandCards);
        const std::vector<int32_t> hand(deck.begin(), deck.begin() + size);
        // The table: one combination or loose card of another dealt hand.
        const _CardGroup other = groupOf(std::vector<int32_t>(deck.begin() + 13, deck.begin() + 26));
        TLMNRule::SAutoTLMNData parts = TLMNRule::getAutoGroups(other, true, -1);
        for (int i = 0; i < parts.looseCount; ++i) {
            parts.groups.push_back(TLMNRule::getGroupType(CardUtils::makeGroup({parts.loose[i]})));
        }
        const _CardGroup table = parts.groups[rng() % parts.groups.size()];
        ASSERT_GE(table.groupType, 0) << cardtext::tienlenText(table);

        const _CardGroup chosen = AutoClient::chooseThrowTLMN(hand, table, -1);
        const std::string where = "hand " + cardtext::tienlenText(groupOf(hand)) + " on " +
                                  cardtext::tienlenText(table) + ": " + cardtext::tienlenText(chosen);
        if (chosen.groupType < 0) {
            for (int32_t card : hand) {
                ASSERT_FALSE(
                    TLMNRule::checkCanThrowGroup(TLMNRule::getGroupType(CardUtils::makeGroup({card})), table))
                    << where << " passed, though " << cardtext::tienlenText(CardUtils::makeGroup({card}))
                    << " beats the table";
            }
            continue;
        }
        ++follows;
        ASSERT_TRUE(holdsEveryCard(hand, chosen)) << where;
        ASSERT_EQ(TLMNRule::getGroupType(chosen).groupType, chosen.groupType) << where;
        ASSERT_TRUE(TLMNRule::checkCanThrowGroup(chosen, table)) << where;
    }
    EXPECT_GT(follows, 300) << "most tables were passed";
}

// A lead takes a combination the empty table accepts: the one holding the opening card at the first throw,
// else the one holding the lowest card.
TEST_F(AutoClientRulesTest, TienLenLeadHoldsTheOpeningOrLowestCard) {
    std::mt19937 rng(20261229);
    _CardGroup empty = CardUtils::emptyGroup();
    empty.groupType = -1;
    for (int round = 0; round < 1000; ++round) {
        const std::vector<int32_t> deck = shuffledDeck(rng);
        const int size = 1 + static_cast<int>(rng() % TLMNRule::kMaxHandCards);
        const std::vector<int32_t> hand(deck.begin(), deck.begin() + size);
        const int32_t lowest = *std::min_element(hand.begin(), hand.end());
        // Every other round the first throw of the game, the opening card somewhere in the hand.
        const int32_t opening = round % 2 == 0 ? hand[rng() % hand.size()] : -1;
        const _CardGroup chosen = AutoClient::chooseThrowTLMN(hand, empty, opening);
        const std::string where =
            "hand " + cardtext::tienlenText(groupOf(hand)) + ": " + cardtext::tienlenText(chosen);
        ASSERT_GE(chosen.groupType, 0) << where;
        ASSERT_TRUE(holdsEveryCard(hand, chosen)) << where;
        ASSERT_TRUE(TLMNRule::checkCanThrowGroup(chosen, empty)) << where;
        const int32_t held = opening >= 0 ? opening : lowest;
        ASSERT_GE(CardUtils::getCardIndex(chosen, held), 0)
            << where << " leaves out " << cardtext::tienlenText(CardUtils::makeGroup({held}));
    }
}

// Cheap free chips and a game whose cheapest table (bet 5000, ten bets) costs more than all of them.
const char* const kBrokeKeys = R"(gameVersion=1
rateAppReward=1000
shareReward=1000
inviteReward=1000
likeFanpageReward=1000
videoReward=100
enableIAP=true
IAB_ID=pack_small,pack_big
IAB_VALUE=150000,460000)";

class AutoClientWalletTest : public ServerFixture {
  protected:
    void SetUp() override {
        restart(
            configWith({{"gameVersion=1", kBrokeKeys}, {"moneyBet=1000,2000,5000", "moneyBet=5000,10000"}})
                .c_str());
        // A stored account without a chip, its daily gift never claimed.
        sOfflineData stored = sOfflineData_init_zero;
        stored.giftDay = -1;
        Exchange::saveUserData(stored);
        eng::UserDefault::getInstance()->setBoolForKey(Exchange::kKeyHasData, true);
    }
};

TEST_F(AutoClientWalletTest, BrokeAccountClaimsEverythingFreeThenBuysTheSmallestPackAndSitsDown) {
    // The daily gift of the first day, the four rewards paid once, fifty videos, and an unknown gift code.
    const int64_t freeChips = FakeServer::kDailyGiftPerDay + 4 * 1000 + CBaseServer::kVideoRewardLimit * 100;
    const int64_t freeClaims = 1 + 4 + CBaseServer::kVideoRewardLimit + 1;
    AutoClient client(7);
    client.attach();
    client.playGame(0, 600);
    int64_t claimsBeforePurchase = -1;
    int64_t chipsBeforePurchase = -1;
    for (int t = 0; t < 300 && client.getPhase() != AutoClient::kSeated; ++t) {
        const int64_t chips = client.getChips();
        const int64_t claims = client.getCounts().rewardClaims;
        client.step();
        tick(1);
        if (claimsBeforePurchase < 0 && client.getCounts().purchases > 0) {
            claimsBeforePurchase = claims;
            chipsBeforePurchase = chips;
        }
    }
    ASSERT_NE(me(), nullptr) << "the player never logged in";
    const AutoClient::Counts& counts = client.getCounts();
    ASSERT_EQ(client.getPhase(), AutoClient::kSeated)
        << "wallet " << me()->money << ", " << counts.rewardClaims << " claims, " << counts.purchases
        << " purchases";
    EXPECT_EQ(claimsBeforePurchase, freeClaims) << "the pack was bought before the free chips were used up";
    EXPECT_EQ(chipsBeforePurchase, freeChips);
    EXPECT_EQ(counts.purchases, 1);
    EXPECT_EQ(counts.rewardClaims, freeClaims);
    EXPECT_EQ(me()->money + me()->tableMoney, freeChips + 150000) << "the smallest pack pays 150000";
    EXPECT_GE(me()->tableMoney, 5000 * 10) << "seated with a buy-in of the cheapest table";
    EXPECT_GE(me()->roomIndex, 0);
    EXPECT_GE(me()->chair, 0);
    EXPECT_EQ(client.getChips(), me()->money + me()->tableMoney);
    EXPECT_EQ(AutoClient::checkStoredAccount(), "");
}

class AutoClientPokerTest : public ServerFixture {
  protected:
    void SetUp() override {
        restart(nullptr);
        CBaseServer::setGameLogicFactory(nullptr);
        GameMsgHandle::getInstance()->setMsgHook(nullptr);
    }
};

// Whenever the player holds a hold'em turn, the public cards he judges his hand by are the table's, in the
// order dealt: never more than five, never the width of the start message's card array.
TEST_F(AutoClientPokerTest, HoldemBoardIsTheTablesAtEveryTurn) {
    AutoClient client(11);
    client.attach();
    client.playGame(kGamePokerUS, 4 * 60 * 60);
    int turnsChecked = 0;
    int riverTurns = 0;
    for (int t = 0; t < 2 * 60 * 60; ++t) {
        client.step();
        tick(1);
        if (client.getPhase() != AutoClient::kSeated || !client.isMyTurn() || !me()) continue;
        SERVER::CRoom* room = myRoom();
        const auto* logic =
            room ? dynamic_cast<const SERVER::GameLogicPokerUS*>(room->getGameLogic()) : nullptr;
        if (!logic) continue;
        const _CardGroup& table = logic->getPublicCards();
        const std::vector<int32_t> expected(table.cards, table.cards + CardUtils::countOf(table));
        ASSERT_EQ(client.getBoard(), expected) << "at second " << t;
        ++turnsChecked;
        if (expected.size() == 5) ++riverTurns;
    }
    EXPECT_GT(turnsChecked, 50);
    EXPECT_GT(riverTurns, 0) << "no turn after the last public card";
}

}  // namespace
