// Whole hold'em games: bots alone, a human acting through requests, the blinds
// and the turn order, the deal of the public cards and the result.
#include "PokerTableFixture.h"
#include "logic/GameLogicPokerUS.h"

namespace {

using SERVER::GameLogicPokerUS;
using SERVER::PokerTable;

constexpr int64_t kBet = 500;  // level 0's first bet

class PokerUSGameTest : public PokerTableFixture<GameLogicPokerUS> {
  protected:
    GameLogicPokerUS* openUS(const Tune& tune = nullptr) { return open(kGamePokerUS, 0, tune); }
    std::vector<int> dealSizes() const {
        std::vector<int> sizes;
        for (const auto& deal :
             allAs<CommandNotifyDealCardPokerUS>(kCmdNotifyDealCard, CommandNotifyDealCardPokerUS_fields))
            sizes.push_back(deal.cards_count);
        return sizes;
    }
};

TEST_F(PokerUSGameTest, BotsPlayAWholeGameFromDealToPayout) {
    GameLogicPokerUS* us = openUS();
    ASSERT_NE(us, nullptr);
    seatBot(1, 40000);
    seatBot(3, 40000);
    seatBot(5, 40000);
    reseed(99, 99);
    clearSends();
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));

    const auto start =
        lastAs<CommandNotifyStartGamePokerUS>(kCmdNotifyStartGame, CommandNotifyStartGamePokerUS_fields);
    EXPECT_EQ(start.seconds, 6);  // twice the players
    const PokerUSData& d = start.data;
    EXPECT_EQ(d.state, PokerTable::kStateWaitTurn);
    EXPECT_EQ(d.dealerChair, 1);  // the first playing chair from chair 0 on
    EXPECT_EQ(d.smallBlindChair, 3);
    EXPECT_EQ(d.bigBlindChair, 5);
    EXPECT_EQ(d.turnChair, 5);
    EXPECT_EQ(d.betUnit, kBet);
    EXPECT_EQ(d.pot, 3 * kBet);
    EXPECT_EQ(d.roundBet, 2 * kBet);
    EXPECT_EQ(d.deck_count, 52);
    EXPECT_EQ(d.deckCount, 52 - 7 * 2 - 5);  // every chair's cards and the board are dealt at once
    EXPECT_EQ(d.publicCards.cardCount, 0);
    EXPECT_EQ(d.publicCards.isShown, 1);
    ASSERT_EQ(d.hands_count, 7);
    for (int c = 0; c < 7; ++c) {
        const bool in = c == 1 || c == 3 || c == 5;
        EXPECT_EQ(d.playerState[c], in ? PokerTable::kPlayerIn : PokerTable::kPlayerOut) << c;
        EXPECT_EQ(d.hands[c].cardCount, in ? 2 : 0) << c;
        EXPECT_EQ(d.hands[c].cards_count, 7) << c;  // the table's hands keep seven elements
        EXPECT_EQ(d.handBet[c], c == 3 ? kBet : c == 5 ? 2 * kBet : 0) << c;
    }
    noteGameStart();
    // Deck, hands and board hold each card once.
    std::vector<int> cards(d.deck, d.deck + d.deckCount);
    for (int c = 0; c < 7; ++c) {
        const _CardGroup& pre = us->getHand(c);
        cards.insert(cards.end(), pre.cards, pre.cards + pre.cardCount);
    }
    const _CardGroup& board = us->getPreDealtBoard();
    cards.insert(cards.end(), board.cards, board.cards + board.cardCount);
    EXPECT_EQ(cards.size(), 52u - 4 * 2);  // the empty chairs' cards are out of the deck but not shown
    expectDistinct(cards, "bots' deal");

    ASSERT_TRUE(tickUntil(kCmdNotifyGameResult));
    expectMoneyConserved("bots");
    const auto result =
        lastAs<CommandNotifyGameResultPokerUS>(kCmdNotifyGameResult, CommandNotifyGameResultPokerUS_fields);
    EXPECT_GE(result.winnerChairs_count, 1);
    EXPECT_EQ(result.seconds, 12);
    ASSERT_EQ(result.tableMoney_count, 7);
    for (int c = 0; c < 7; ++c) EXPECT_EQ(result.tableMoney[c], tableMoney()[c]) << c;
    const std::vector<int> sizes = dealSizes();
    const std::vector<int> full = {3, 1, 1};
    EXPECT_TRUE(std::equal(sizes.begin(), sizes.end(), full.begin())) << "deals of 3, 1 and 1 cards";

    // The game ends 12 seconds after the result; the next starts 4 seconds later, the dealer moved on.
    tickRoom(11);
    EXPECT_EQ(countSends(kCmdNotifyGameEnd), 0);
    tickRoom(1);
    EXPECT_EQ(countSends(kCmdNotifyGameEnd), 1);
    EXPECT_EQ(table()->getRoomState(), SERVER::kRoomOpen);
    tickRoom(4);
    ASSERT_EQ(countSends(kCmdNotifyStartGame), 2);
    EXPECT_EQ(us->getDealerChair(), 3);
}

TEST_F(PokerUSGameTest, AHumanPlaysAgainstABotThroughRequests) {
    GameLogicPokerUS* us = openUS();
    CUserInfo* me = seatHuman(0, 50000);
    seatBot(3, 50000);
    presetDeal({"7h 2s", "", "", "Kc Kd"}, "Ac 9s 4h 3c Jd", 2);
    reseed(5, 5);

    Command header = Command_init_zero;  // a bet request without its amount
    header.cmdId = kCmdRequestBet;
    std::vector<uint8_t> noAmount;
    ASSERT_TRUE(pbutil::encode(Command_fields, &header, 16, noAmount));

    EXPECT_EQ(bet(0, 0), kErrWrongState);  // no game yet
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    noteGameStart();
    // Heads-up the dealer posts the big blind and the other player acts first.
    EXPECT_EQ(us->getDealerChair(), 0);
    EXPECT_EQ(us->getBigBlindChair(), 0);
    EXPECT_EQ(us->getSmallBlindChair(), 3);
    EXPECT_EQ(requestBytes(me, kCmdRequestBet, noAmount), kErrBadCommand);
    // The first turn comes after 8 seconds, not to the big blind at once.
    EXPECT_EQ(bet(0, 0), kErrNotYourTurn);
    tickRoom(6);  // the start's own tick was the first of them
    EXPECT_EQ(countSends(kCmdNotifyChangeTurn), 0);
    tickRoom(1);
    const auto turn =
        lastAs<CommandNotifyChangeTurnPokerUS>(kCmdNotifyChangeTurn, CommandNotifyChangeTurnPokerUS_fields);
    EXPECT_EQ(turn.chair, 3);
    EXPECT_EQ(turn.seconds, 15);
    EXPECT_EQ(bet(0, 0), kErrNotYourTurn);  // not his turn

    int myTurns = 0;
    ASSERT_TRUE(playUntilResult([&](int chair) {
        ++myTurns;
        const int64_t owed = due(chair);
        if (owed > 0) {
            EXPECT_EQ(bet(chair, 0), kErrBetTooSmall) << "a check while a bet is due";
            if (owed > 1) {
                EXPECT_EQ(bet(chair, owed - 1), kErrBetTooSmall) << "short of the call";
            }
        }
        return owed;
    }));
    EXPECT_GT(myTurns, 0);
    expectMoneyConserved("human and bot");
    const auto result =
        lastAs<CommandNotifyGameResultPokerUS>(kCmdNotifyGameResult, CommandNotifyGameResultPokerUS_fields);
    ASSERT_GE(result.winnerChairs_count, 1);
    EXPECT_EQ(result.winnerChairs[0], 3);  // the kings hold
    EXPECT_GT(result.winMoney[3], 0);
    EXPECT_EQ(result.winMoney[0], 0);
}

TEST_F(PokerUSGameTest, ARoundEndsWhenEveryBetIsMatchedAndTheNextStartsAfterTheDealer) {
    GameLogicPokerUS* us = openNoTax(kGamePokerUS);
    seatHuman(0, 20000);
    seatHuman(2, 20000);
    seatHuman(4, 20000);
    presetDeal({"As Ks", "", "Qh Qd", "", "7c 2d"}, "Ah 9s 4h 3c Jd", 2);
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    noteGameStart();
    EXPECT_EQ(us->getSmallBlindChair(), 2);
    EXPECT_EQ(us->getBigBlindChair(), 4);
    ASSERT_TRUE(tickUntilTurn(0));  // after the big blind comes the dealer

    ASSERT_EQ(bet(0, 3000), 0);  // a raise
    EXPECT_EQ(us->getRoundBet(), 3000);
    EXPECT_EQ(us->getActionState(0), PokerTable::kActionRaised);
    ASSERT_TRUE(tickUntilTurn(2));
    ASSERT_EQ(bet(2, 2500), 0);
    EXPECT_EQ(us->getActionState(2), PokerTable::kActionActed);
    ASSERT_TRUE(tickUntilTurn(4));
    ASSERT_EQ(bet(4, 2000), 0);
    EXPECT_EQ(us->getPot(), 9000);

    // Everyone matched: the round closes, the flop comes and the small blind acts first.
    ASSERT_TRUE(tickUntil(kCmdNotifyDealCard, 5));
    EXPECT_EQ(us->getRoundBet(), 0);
    EXPECT_EQ(us->getPublicCards().cardCount, 3);
    for (int c : {0, 2, 4}) EXPECT_EQ(us->getActionState(c), PokerTable::kActionNone) << c;
    EXPECT_EQ(us->getGameData().lastRoundBet, 0);
    ASSERT_TRUE(tickUntilTurn(2));
    for (int street = 0; street < 3; ++street) {
        for (int c : {2, 4, 0}) {
            ASSERT_TRUE(tickUntilTurn(c)) << "street " << street << " chair " << c;
            ASSERT_EQ(bet(c, 0), 0);
        }
    }
    ASSERT_TRUE(tickUntil(kCmdNotifyGameResult, 10));
    EXPECT_EQ(dealSizes(), (std::vector<int>{3, 1, 1}));
    const auto result =
        lastAs<CommandNotifyGameResultPokerUS>(kCmdNotifyGameResult, CommandNotifyGameResultPokerUS_fields);
    EXPECT_EQ(result.winnerChairs[0], 0);  // aces with a king
    EXPECT_EQ(result.winMoney[0], 9000);
    expectMoneyConserved("three humans");
}

TEST_F(PokerUSGameTest, AfterAnAllInTheBoardComesWithoutBettingEveryThreeSeconds) {
    GameLogicPokerUS* us = openNoTax(kGamePokerUS);
    seatHuman(0, 30000);
    seatHuman(1, 10000);
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    noteGameStart();
    ASSERT_TRUE(tickUntilTurn(1));
    ASSERT_EQ(bet(1, 1000000), 0);  // more than he has: all in
    EXPECT_EQ(lastAs<CommandNotifyBetPokerUS>(kCmdNotifyBet, CommandNotifyBetPokerUS_fields).amount,
              10000 - kBet);
    EXPECT_EQ(userAt(1)->tableMoney, 0);
    ASSERT_TRUE(tickUntilTurn(0));
    ASSERT_EQ(bet(0, 10000 - 2 * kBet), 0);

    std::vector<int> dealTicks;
    int resultTick = -1;
    for (int t = 1; t <= 20 && resultTick < 0; ++t) {
        const int deals = countSends(kCmdNotifyDealCard);
        tickRoom(1);
        if (countSends(kCmdNotifyDealCard) > deals) dealTicks.push_back(t);
        if (countSends(kCmdNotifyGameResult) > 0) resultTick = t;
        EXPECT_EQ(countSends(kCmdNotifyChangeTurn), 2) << "no turn while nobody can bet";
    }
    EXPECT_EQ(dealTicks, (std::vector<int>{2, 5, 8}));
    EXPECT_EQ(resultTick, 11);
    EXPECT_EQ(us->getPublicCards().cardCount, 5);
    expectMoneyConserved("all in");
}

TEST_F(PokerUSGameTest, EveryoneFoldingToOnePlayerEndsTheGameBeforeTheRiver) {
    GameLogicPokerUS* us = openNoTax(kGamePokerUS);
    seatHuman(0, 20000);
    seatHuman(1, 20000);
    seatHuman(2, 20000);
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    noteGameStart();
    ASSERT_TRUE(tickUntilTurn(0));
    ASSERT_EQ(bet(0, -1), 0);
    EXPECT_EQ(us->getPlayerState(0), PokerTable::kPlayerFolded);
    EXPECT_EQ(us->getActionState(0), PokerTable::kActionOut);
    ASSERT_TRUE(tickUntilTurn(1));
    ASSERT_EQ(bet(1, -5), 0);  // any negative amount folds
    EXPECT_EQ(lastAs<CommandNotifyBetPokerUS>(kCmdNotifyBet, CommandNotifyBetPokerUS_fields).amount, -5);
    EXPECT_EQ(us->getState(), PokerTable::kStateBetween);
    ASSERT_TRUE(tickUntil(kCmdNotifyGameResult, 2));
    EXPECT_EQ(countSends(kCmdNotifyDealCard), 0);
    const auto result =
        lastAs<CommandNotifyGameResultPokerUS>(kCmdNotifyGameResult, CommandNotifyGameResultPokerUS_fields);
    EXPECT_EQ(result.winnerChairs[0], 2);  // the big blind, with no cards to show
    EXPECT_EQ(result.winMoney[2], 3 * kBet);
    expectMoneyConserved("folds");
}

}  // namespace
