// The client game logics on their own, with a recording table: the Parts' edge cases that
// catch real faults (late joiners, the Hong Kong stud opener, chop money, eaten cards, sends
// along runs, Mậu binh settlement) and bad input, which is logged and dropped.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BaseScene.h"
#include "CUserInfo.h"
#include "CardUtils.h"
#include "ClientBinh.h"
#include "ClientGameScenes.h"
#include "ClientPokerHK.h"
#include "ClientPokerUS.h"
#include "ClientRoom.h"
#include "ClientScenes.h"
#include "ClientTLMN.h"
#include "ClientTala.h"
#include "CommandIds.h"
#include "GlobalVar.h"
#include "LogicFixture.h"
#include "PbUtil.h"
#include "PokerRule.h"
#include "TLMNRule.h"
#include "TalaRule.h"
#include "logic/GameLogicBinh.h"
#include "rules/CardText.h"

namespace {

using logictest::bytesOf;
using logictest::LogicFixture;
using logictest::RecordingTable;

// ---- Hold'em and Hong Kong stud --------------------------------------------------------------

CommandNotifyStartGamePokerUS holdemStart() {
    CommandNotifyStartGamePokerUS start = CommandNotifyStartGamePokerUS_init_zero;
    start.cmdId = kCmdNotifyStartGame;
    start.seconds = 8;
    PokerUSData& d = start.data;
    d.hands_count = d.playerState_count = d.actionState_count = d.handBet_count = 7;
    d.deck_count = 52;
    d.turnChair = -1;
    for (int c = 0; c < 4; ++c) d.playerState[c] = 1;
    d.handBet[1] = 1000;
    d.handBet[2] = 2000;
    d.pot = 3000;
    d.roundBet = 2000;
    return start;
}

class HoldemLogicTest : public LogicFixture {};

TEST_F(HoldemLogicTest, BlindsComeOffTheTableMoneyBeforeTheStartIsShownButNotForALateJoiner) {
    open<CLIENT::GameLogicPokerUS>(4);
    table->room = nullptr;
    send(kCmdNotifyStartGame, holdemStart(), CommandNotifyStartGamePokerUS_fields);
    EXPECT_EQ(99000, money(1));
    EXPECT_EQ(98000, money(2));
    EXPECT_EQ(100000, money(0));
    ASSERT_FALSE(table->calls.empty());
    EXPECT_EQ("start 8 0", table->calls.back());
}

TEST_F(HoldemLogicTest, ALateJoinersStartMessageTakesNoBetsAgain) {
    // The join answer said the room was playing; its table money already holds the bets back.
    auto* logic = open<CLIENT::GameLogicPokerUS>(4, 100000, 1);
    send(kCmdNotifyStartGame, holdemStart(), CommandNotifyStartGamePokerUS_fields);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(100000, money(c)) << "chair " << c;
    EXPECT_EQ(3000, logic->getGameData().pot);
}

TEST_F(HoldemLogicTest, BetsChecksFoldsLeavesAndTheFlop) {
    auto* logic = open<CLIENT::GameLogicPokerUS>(4);
    send(kCmdNotifyStartGame, holdemStart(), CommandNotifyStartGamePokerUS_fields);
    CommandNotifyBetPokerUS bet = CommandNotifyBetPokerUS_init_zero;
    bet.cmdId = kCmdNotifyBet;
    bet.chair = 3;
    bet.amount = 0;  // a check
    send(kCmdNotifyBet, bet, CommandNotifyBetPokerUS_fields);
    EXPECT_EQ(100000, money(3));
    EXPECT_EQ("bet 3 0 @100000", table->calls.back());
    bet.amount = -5;  // a fold
    send(kCmdNotifyBet, bet, CommandNotifyBetPokerUS_fields);
    EXPECT_EQ(2, logic->getGameData().playerState[3]);
    EXPECT_EQ(3000, logic->getGameData().pot);
    bet.chair = 0;
    bet.amount = 6000;
    send(kCmdNotifyBet, bet, CommandNotifyBetPokerUS_fields);
    EXPECT_EQ(94000, money(0));
    EXPECT_EQ(6000, logic->getGameData().roundBet);
    EXPECT_EQ(9000, logic->getGameData().pot);

    CommandNotifyDealCardPokerUS flop = CommandNotifyDealCardPokerUS_init_zero;
    flop.cmdId = kCmdNotifyDealCard;
    for (int id : {10, 20, 30}) flop.cards[flop.cards_count++] = id;
    send(kCmdNotifyDealCard, flop, CommandNotifyDealCardPokerUS_fields);
    const PokerUSData d = logic->getGameData();
    ASSERT_EQ(3, d.publicCards.cardCount);
    EXPECT_EQ(10, d.publicCards.cards[0]);
    EXPECT_EQ(30, d.publicCards.cards[2]);
    EXPECT_EQ(d.roundBet, d.lastRoundBet);

    // A leave during the hand counts as a fold; a folded chair stays folded.
    room.handleUserLeftRoom(1);
    room.handleUserLeftRoom(3);
    EXPECT_EQ(2, logic->getGameData().playerState[1]);
    EXPECT_EQ(2, logic->getGameData().playerState[3]);
}

TEST_F(HoldemLogicTest, JackpotFiguresChangeOnlyAfterTheTableShowsTheResult) {
    open<CLIENT::GameLogicPokerUS>(4);
    room.jackpotMoney = 5;
    send(kCmdNotifyStartGame, holdemStart(), CommandNotifyStartGamePokerUS_fields);
    CommandNotifyGameResultPokerUS result = CommandNotifyGameResultPokerUS_init_zero;
    result.cmdId = kCmdNotifyGameResult;
    result.tableMoney_count = 7;
    for (int c = 0; c < 7; ++c) result.tableMoney[c] = 7777;
    result.jackpotValue = 123456;
    result.jackpotRoundsLeft = 9;
    struct Spy : RecordingTable {
        using RecordingTable::RecordingTable;
        void handleGameResult(int*, int, int64_t*, int64_t*, int) override { seen = room->jackpotMoney; }
        int64_t seen = -1;
    };
    auto* spy = new Spy(&room);
    GlobalVar::curScene = spy;
    send(kCmdNotifyGameResult, result, CommandNotifyGameResultPokerUS_fields);
    EXPECT_EQ(5, spy->seen);
    EXPECT_EQ(123456, room.jackpotMoney);
    EXPECT_EQ(9, room.jackpotCountdown);
    EXPECT_EQ(7777, money(3));
    GlobalVar::curScene = table;
    spy->release();
}

class PokerHKLogicTest : public LogicFixture {
  protected:
    // A hand after the choice and two deals: each chair's cards as text, the first two face down
    // but the one chosen (index 1 here).
    CLIENT::GameLogicPokerHK* deal(const std::vector<std::string>& hands, const std::vector<int>& states) {
        auto* logic = open<CLIENT::GameLogicPokerHK>(5);
        CommandNotifyStartGamePokerHK start = CommandNotifyStartGamePokerHK_init_zero;
        start.cmdId = kCmdNotifyStartGame;
        start.seconds = 15;
        PokerHKData& d = start.data;
        d.hands_count = d.playerState_count = d.actionState_count = d.handBet_count = 5;
        d.deck_count = 28;
        d.dealtCount = 2;
        for (size_t c = 0; c < hands.size(); ++c) {
            const std::vector<int> ids = cardtext::cards(hands[c], CardFamily::Poker);
            d.hands[c] = CardUtils::makeGroup({ids[0], ids[1]});
            d.playerState[c] = states[c];
            d.handBet[c] = 1000;
        }
        send(kCmdNotifyStartGame, start, CommandNotifyStartGamePokerHK_fields);
        for (size_t c = 0; c < hands.size(); ++c) {
            CommandNotifyChoosePublicCard choice = CommandNotifyChoosePublicCard_init_zero;
            choice.cmdId = kCmdNotifyChoosePublicCard;
            choice.chair = static_cast<int>(c);
            choice.index = 1;
            send(kCmdNotifyChoosePublicCard, choice, CommandNotifyChoosePublicCard_fields);
        }
        for (int k = 2; k < 4; ++k) {
            CommandNotifyDealCardPokerHK next = CommandNotifyDealCardPokerHK_init_zero;
            next.cmdId = kCmdNotifyDealCard;
            next.cards_count = 5;
            for (int c = 0; c < 5; ++c) {
                next.cards[c] =
                    c < static_cast<int>(hands.size()) ? cardtext::cards(hands[c], CardFamily::Poker)[k] : -1;
            }
            send(kCmdNotifyDealCard, next, CommandNotifyDealCardPokerHK_fields);
        }
        return logic;
    }
};

TEST_F(PokerHKLogicTest, AntesComeOffAfterTheStartIsShown) {
    deal({"2s 3s 4s 5s", "2c 3c 4c 5c"}, {1, 1});
    EXPECT_EQ("start 15 0 @100000", table->calls.front()) << "the table sees the money before the antes";
    EXPECT_EQ(99000, money(0));
    EXPECT_EQ(99000, money(1));
}

TEST_F(PokerHKLogicTest, TheOpenerIsTheBestFaceUpHandByRankThenSuit) {
    // Face up: chair 0 shows 5s, then Kh and 2d (dealt in that order); chair 1 shows Ks, 5h, 2c.
    // Evaluated, both are king-high with a 5 and a 2: the king of hearts wins the tie.
    auto* logic = deal({"9c 5s Kh 2d", "9d Ks 5h 2c", "9h 3d 4c 6h"}, {1, 1, 1});
    EXPECT_EQ(4, logic->getGameData().dealtCount);
    EXPECT_EQ(0, logic->findStartRoundBet());
}

TEST_F(PokerHKLogicTest, AFoldedChairIsNeverTheOpenerAndTiesKeepTheLowerChair) {
    auto* logic = deal({"2c As Ah Ad", "3c 4d 6h 9s", "3d 4s 6c 9d"}, {2, 1, 1});
    EXPECT_NE(0, logic->findStartRoundBet()) << "chair 0 folded";
    // Chairs 1 and 2 show 4, 6, 9 each; the 9 of diamonds is the higher card.
    EXPECT_EQ(2, logic->findStartRoundBet());
}

TEST_F(PokerHKLogicTest, AFoldReachesTheTableAsMinusOne) {
    deal({"2s 3s 4s 5s", "2c 3c 4c 5c"}, {1, 1});
    CommandNotifyBetPokerUS bet = CommandNotifyBetPokerUS_init_zero;
    bet.cmdId = kCmdNotifyBet;
    bet.chair = 1;
    bet.amount = -77;
    send(kCmdNotifyBet, bet, CommandNotifyBetPokerUS_fields);
    EXPECT_EQ("bet 1 -1 @99000", table->calls.back());
}

// A bet past the range of the chips (a bet notice changed on its way) is dropped by both poker
// logics: the pot and the table money stay as they were and the table is not told; a bet that
// fits still counts. Chair 0 has a bet or the pot holds chips, so both amounts overflow a sum.
void expectBetsPastTheChipsDropped(const std::function<int64_t()>& pot, const std::function<int64_t()>& money,
                                   const RecordingTable& table,
                                   const std::function<void(const CommandNotifyBetPokerUS&)>& send) {
    const int64_t potBefore = pot();
    const int64_t moneyBefore = money();
    const size_t callsBefore = table.calls.size();
    CommandNotifyBetPokerUS bet = CommandNotifyBetPokerUS_init_zero;
    bet.cmdId = kCmdNotifyBet;
    bet.chair = 0;
    for (const int64_t amount : {INT64_MAX, INT64_MAX - 10}) {
        bet.amount = amount;
        send(bet);
        EXPECT_EQ(potBefore, pot()) << "bet " << amount;
        EXPECT_EQ(moneyBefore, money()) << "bet " << amount;
        EXPECT_EQ(callsBefore, table.calls.size()) << "bet " << amount;
    }
    bet.amount = 500;
    send(bet);
    EXPECT_EQ(potBefore + 500, pot());
    EXPECT_EQ(moneyBefore - 500, money());
}

TEST_F(HoldemLogicTest, ABetThePotCannotHoldIsDropped) {
    auto* logic = open<CLIENT::GameLogicPokerUS>(4);
    send(kCmdNotifyStartGame, holdemStart(), CommandNotifyStartGamePokerUS_fields);
    expectBetsPastTheChipsDropped([&] { return logic->getGameData().pot; }, [&] { return money(0); }, *table,
                                  [&](const CommandNotifyBetPokerUS& bet) {
                                      send(kCmdNotifyBet, bet, CommandNotifyBetPokerUS_fields);
                                  });
}

TEST_F(PokerHKLogicTest, ABetThePotCannotHoldIsDropped) {
    auto* logic = deal({"2s 3s 4s 5s", "2c 3c 4c 5c"}, {1, 1});
    expectBetsPastTheChipsDropped([&] { return logic->getGameData().pot; }, [&] { return money(0); }, *table,
                                  [&](const CommandNotifyBetPokerUS& bet) {
                                      send(kCmdNotifyBet, bet, CommandNotifyBetPokerUS_fields);
                                  });
}

// ---- Tiến lên --------------------------------------------------------------------------------

class TLMNLogicTest : public LogicFixture {
  protected:
    CLIENT::CGameLogicTLMN* start() {
        auto* logic = open<CLIENT::CGameLogicTLMN>(4);
        CommandNotifyStartGameTLMN s = CommandNotifyStartGameTLMN_init_zero;
        s.cmdId = kCmdNotifyStartGame;
        s.seconds = 8;
        TLMNData& d = s.data;
        d.hands_count = d.playerStates_count = d.canTurn_count = 4;
        const char* hands[4] = {"3s 4s 5s 9h", "3c 4c 5c 9d", "6s 6c 7d 9s", "8s 8c Jd Qs"};
        for (int c = 0; c < 4; ++c) {
            d.hands[c] = cardtext::tienlen(hands[c]);
            d.playerStates[c] = 1;
            d.canTurn[c] = true;
        }
        d.lastGroup = CardUtils::emptyGroup();
        send(kCmdNotifyStartGame, s, CommandNotifyStartGameTLMN_fields);
        return logic;
    }
    void act(int chair, const std::string& cards, int type, int64_t money = 0, int to = -1, int from = -1,
             bool cleared = false) {
        CommandNotifyThrowCardTLMN m = CommandNotifyThrowCardTLMN_init_zero;
        m.cmdId = kCmdNotifyThrowCard;
        m.chair = chair;
        for (int id : cardtext::cards(cards, CardFamily::TienLen)) m.cards[m.cards_count++] = id;
        m.type = type;
        m.money = money;
        m.toChair = to;
        m.fromChair = from;
        m.newRound = cleared;
        send(kCmdNotifyThrowCard, m, CommandNotifyThrowCardTLMN_fields);
    }
};

TEST_F(TLMNLogicTest, ThrowsPassesChopMoneyAndAClearedTable) {
    auto* logic = start();
    act(0, "3s 4s 5s", 0);
    TLMNData d = logic->getGameData();
    EXPECT_EQ(1, CardUtils::countOf(d.hands[0]));
    EXPECT_EQ(0, d.lastThrower);
    EXPECT_GE(d.lastGroup.groupType, 0);

    act(1, "", -1);  // a pass without money
    EXPECT_FALSE(logic->getGameData().canTurn[1]);
    EXPECT_EQ(100000, money(1));
    EXPECT_EQ("fold 1 0 @100000", table->calls.back());

    // A pass that closes a chop: the money moves from field 7's player to field 6's before
    // the table hears of it.
    act(2, "", -1, 4000, 3, 2);
    EXPECT_EQ(104000, money(3));
    EXPECT_EQ(96000, money(2));

    // A chair that finished stays out when the table is cleared.
    CommandNotifyRankTLTT rank = CommandNotifyRankTLTT_init_zero;
    rank.cmdId = kCmdNotifyRankTLTT;
    rank.chair = 1;
    rank.rank = 0;
    send(kCmdNotifyRankTLTT, rank, CommandNotifyRankTLTT_fields);
    act(3, "8s 8c", 0, 0, -1, -1, true);
    d = logic->getGameData();
    EXPECT_EQ(-1, d.lastGroup.groupType);
    EXPECT_TRUE(d.canTurn[2]);
    EXPECT_FALSE(d.canTurn[1]) << "a ranked chair does not get the turn back";
}

TEST_F(TLMNLogicTest, AnInstantWinShowsItsCardsAndANormalResultNone) {
    start();
    CommandNotifyUTLMN u = CommandNotifyUTLMN_init_zero;
    u.cmdId = kCmdNotifyU;
    u.winner = 2;
    u.tableMoney_count = 4;
    for (int c = 0; c < 4; ++c) u.tableMoney[c] = 50000 + c;
    u.cards = cardtext::tienlen("6s 6c 7d 9s");
    send(kCmdNotifyU, u, CommandNotifyUTLMN_fields);
    EXPECT_EQ("instant 2 4 @50000", table->calls.back());
    EXPECT_EQ(50003, money(3));
    CommandNotifyGameResultTLMN r = CommandNotifyGameResultTLMN_init_zero;
    r.cmdId = kCmdNotifyGameResult;
    r.winner = 1;
    send(kCmdNotifyGameResult, r, CommandNotifyGameResultTLMN_fields);
    EXPECT_EQ("tlresult 1 0", table->calls.back().substr(0, 12));
}

// ---- Tá lả -----------------------------------------------------------------------------------

class TalaLogicTest : public LogicFixture {};

TEST_F(TalaLogicTest, EveryEatenCardHasToBeLaid) {
    auto* logic = open<CLIENT::CGameLogicTala>(4);
    _CardGroup hand = cardtext::tala("3h 4h 5h 7s 7c 7d 9c");
    const _CardGroup run = cardtext::tala("3h 4h 5h");
    EXPECT_EQ(1, logic->getAllPhom(hand, run).meldCount);
    EXPECT_EQ(0, logic->getAllPhom(hand, cardtext::tala("3h 4h 5h 9c")).meldCount) << "an unrelated card";
    EXPECT_EQ(0, logic->getAllPhom(hand, cardtext::tala("3h 4h 5h Kd")).meldCount) << "a card not held";
    // The 7 of spades was eaten: laying the run alone leaves it in the hand.
    hand.cardFlags[3] = 1;
    EXPECT_EQ(0, logic->getAllPhom(hand, run).meldCount);
    EXPECT_EQ(2, logic->getAllPhom(hand, cardtext::tala("3h 4h 5h 7s 7c 7d")).meldCount);
}

TEST_F(TalaLogicTest, SendsChainAlongARunAndASetWinsOverAnUnextendedRun) {
    auto* logic = open<CLIENT::CGameLogicTala>(4);
    CommandNotifyStartGameTaLa s = CommandNotifyStartGameTaLa_init_zero;
    s.cmdId = kCmdNotifyStartGame;
    TaLaData& d = s.data;
    d.hands_count = d.playing_count = d.laidMelds_count = d.piles_count = 4;
    for (int c = 0; c < 4; ++c) {
        d.playing[c] = 1;
        d.laidMelds[c] = TalaRule::emptyPhom();
    }
    _CardGroup runMeld = cardtext::tala("5h 6h 7h");
    runMeld.has_groupType = true;
    runMeld.groupType = TalaRule::kRun;
    _CardGroup setMeld = cardtext::tala("Js Jc Jd");
    setMeld.has_groupType = true;
    setMeld.groupType = TalaRule::kSet;
    _CardGroup runSpades = cardtext::tala("8s 9s 10s");
    runSpades.has_groupType = true;
    runSpades.groupType = TalaRule::kRun;
    d.laidMelds[2].melds[0] = runMeld;
    d.laidMelds[2].meldCount = 1;
    d.laidMelds[3].melds[0] = setMeld;
    d.laidMelds[3].melds[1] = runSpades;
    d.laidMelds[3].meldCount = 2;
    send(kCmdNotifyStartGame, s, CommandNotifyStartGameTaLa_fields);

    const auto chain = logic->getSpendAblesNew(cardtext::tala("8h 9h 10h"));
    ASSERT_EQ(3u, chain.size());
    const char* order[3] = {"8h", "9h", "10h"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cardtext::card(order[i], CardFamily::TaLa), chain[i].card) << i;
        EXPECT_EQ(1, chain[i].numTargets) << i;
        EXPECT_EQ(2, chain[i].targetChairs[0]) << i;
        EXPECT_EQ(0, chain[i].targetPhoms[0]) << i;
    }
    // The jack of hearts fits the set of jacks and the spade run (8-9-10 of spades takes the jack
    // of spades only), so only the set: one target.
    const auto one = logic->getSpendAblesNew(cardtext::tala("Jh"));
    ASSERT_EQ(1u, one.size());
    EXPECT_EQ(1, one[0].numTargets);
    EXPECT_EQ(3, one[0].targetChairs[0]);
    EXPECT_EQ(TalaRule::kSet, one[0].phomTypes[0]);
}

TEST_F(TalaLogicTest, DrawsEatsAndABadSend) {
    auto* logic = open<CLIENT::CGameLogicTala>(4);
    CommandNotifyStartGameTaLa s = CommandNotifyStartGameTaLa_init_zero;
    s.cmdId = kCmdNotifyStartGame;
    TaLaData& d = s.data;
    d.hands_count = d.playing_count = d.laidMelds_count = d.piles_count = 4;
    for (int c = 0; c < 4; ++c) {
        d.playing[c] = 1;
        d.laidMelds[c] = TalaRule::emptyPhom();
        d.hands[c] = CardUtils::emptyGroup();
        d.piles[c] = CardUtils::emptyGroup();
    }
    d.hands[1] = cardtext::tala("3h 4h");
    CardUtils::addCard(d.piles[0], cardtext::card("5h", CardFamily::TaLa), 1);
    send(kCmdNotifyStartGame, s, CommandNotifyStartGameTaLa_fields);

    CommandNotifyGetCardTaLa get = CommandNotifyGetCardTaLa_init_zero;
    get.cmdId = kCmdNotifyGetCard;
    get.chair = 1;
    get.source = -1;
    get.card = cardtext::card("Kd", CardFamily::TaLa);
    get.giver = -1;
    send(kCmdNotifyGetCard, get, CommandNotifyGetCardTaLa_fields);
    EXPECT_EQ(3, CardUtils::countOf(logic->getGameData().hands[1]));
    EXPECT_EQ(100000, money(1));

    // An eat from chair 0 whose giver (chair 2) has no discard moves none.
    get.source = 0;
    get.card = cardtext::card("5h", CardFamily::TaLa);
    get.amount = 1000;
    get.giver = 2;
    send(kCmdNotifyGetCard, get, CommandNotifyGetCardTaLa_fields);
    const TaLaData after = logic->getGameData();
    EXPECT_EQ(0, CardUtils::countOf(after.piles[0]));
    EXPECT_EQ(0, CardUtils::countOf(after.piles[2]));
    EXPECT_NE(0, after.hands[1].cardFlags[3]) << "the eaten card is flagged";
    EXPECT_EQ(101000, money(1));
    EXPECT_EQ(99000, money(0));

    // A send onto a chair outside the table stops the message; the table is not told.
    const size_t calls = table->calls.size();
    CommandNotifySpendCardTaLa sendMsg = CommandNotifySpendCardTaLa_init_zero;
    sendMsg.cmdId = kCmdNotifySpendCard;
    sendMsg.chair = 1;
    sendMsg.targetChairs[sendMsg.targetChairs_count++] = 7;
    sendMsg.cards[sendMsg.cards_count++] = get.card;
    sendMsg.meldIndexes[sendMsg.meldIndexes_count++] = 0;
    EXPECT_EQ(-12, logic->onServerMsg(
                       kCmdNotifySpendCard, bytesOf(sendMsg, CommandNotifySpendCardTaLa_fields).data(),
                       static_cast<unsigned>(bytesOf(sendMsg, CommandNotifySpendCardTaLa_fields).size())));
    sendMsg.targetChairs[0] = 2;  // onto a meld chair 2 does not have
    const std::vector<uint8_t> refused = bytesOf(sendMsg, CommandNotifySpendCardTaLa_fields);
    EXPECT_EQ(-17,
              logic->onServerMsg(kCmdNotifySpendCard, refused.data(), static_cast<unsigned>(refused.size())));
    EXPECT_EQ(calls, table->calls.size());
    EXPECT_EQ(4, CardUtils::countOf(logic->getGameData().hands[1]));
}

// ---- Mậu binh --------------------------------------------------------------------------------

class BinhLogicTest : public LogicFixture {
  protected:
    // The game starts with every chair arranging.
    void begin() {
        CommandNotifyStartBinh start = CommandNotifyStartBinh_init_zero;
        start.cmdId = kCmdNotifyStartGame;
        start.timeLeft = 70;
        start.binhData.state = 5;
        start.binhData.hands_count = start.binhData.seatStates_count = 4;
        for (int c = 0; c < 4; ++c) start.binhData.seatStates[c] = 1;
        send(kCmdNotifyStartGame, start, CommandNotifyStartBinh_fields);
    }
    // A result for the first chairs: each hand as arranged (13 cards, chi 1 first) and its type.
    int result(const std::vector<std::string>& hands, const std::vector<int>& types) {
        CommandNotifyGameResultBinh r = CommandNotifyGameResultBinh_init_zero;
        r.cmdId = kCmdNotifyGameResult;
        r.hands_count = r.moneyChanges_count = r.tableMoney_count = r.binhTypes_count = 4;
        for (int c = 0; c < 4; ++c) {
            r.hands[c] =
                c < static_cast<int>(hands.size()) ? cardtext::poker(hands[c]) : CardUtils::emptyGroup();
            r.binhTypes[c] = c < static_cast<int>(types.size()) ? types[c] : -1;
            r.tableMoney[c] = 1000 * (c + 1);
        }
        r.jackpotChair = -1;
        return send(kCmdNotifyGameResult, r, CommandNotifyGameResultBinh_fields);
    }
    static constexpr const char* kStrong =
        "As Ad Ac Ah 2s Ks Kd Kc 3h 3d Qs Qd Qc";  // quads, full house, trips
    static constexpr const char* kWeak = "Kd Jc 9h 7s 5d Qc 10d 8h 6c 4d Jh 3s 2c";     // high cards in order
    static constexpr const char* kFouled = "2h 4h 6d 8c 10c Js Jd 7c 9d Jc  5s 5h 7d";  // chi 2 beats chi 1
};

TEST_F(BinhLogicTest, AFouledHandLosesEveryChiDoubled) {
    auto* logic = open<CLIENT::GameLogicBinh>(4);
    begin();
    result({kWeak, kFouled}, {1, 1});
    const CLIENT::sBinhUserData* u = logic->getUserDatas();
    EXPECT_EQ(0, u[1].binhType);
    EXPECT_EQ(-1, u[1].chi1.groupType);
    EXPECT_EQ(1, logic->compare(0, 1)) << "a normal hand sweeps a fouled one";
    EXPECT_EQ(2 * 3 * 1000, u[0].totalMoney[1]);
    EXPECT_EQ(-2 * 3 * 1000, u[1].totalMoney[0]);
}

TEST_F(BinhLogicTest, WonChisAreWorthTheirHandsAndASweepOfThreeIsDoubledTwice) {
    auto* logic = open<CLIENT::GameLogicBinh>(4);
    begin();
    result({kStrong, kWeak, kWeak}, {1, 1, 1});
    const CLIENT::sBinhUserData* u = logic->getUserDatas();
    // Four of a kind 5 b, a full house in chi 2 3 b, three of a kind in chi 3 4 b: 12 b, doubled
    // for the three chis, doubled again for sweeping the table.
    EXPECT_EQ(4 * 12 * 1000, u[0].totalMoney[1]);
    EXPECT_EQ(-4 * 12 * 1000, u[1].totalMoney[0]);
    EXPECT_EQ(4 * 12 * 1000, u[0].totalMoney[2]);
    EXPECT_EQ(5000, logic->getWinMoney(PokerRule::TYPE_FOUR_OF_A_KIND, 0));
    EXPECT_EQ(7000, logic->getWinMoney(PokerRule::TYPE_STRAIGHT_FLUSH, 1));
    EXPECT_EQ(1000, logic->getWinMoney(PokerRule::TYPE_THREE_OF_A_KIND, 0));
}

TEST_F(BinhLogicTest, SpecialHandsAndAChairTheServerDidNotScore) {
    auto* logic = open<CLIENT::GameLogicBinh>(4);
    begin();
    // Chair 0 a dragon, chair 1 three flushes, chair 2 showed but was not scored (-1): it
    // neither pays nor receives, whatever its seat state.
    CommandNotifyShowCardsBinh shown = CommandNotifyShowCardsBinh_init_zero;
    shown.cmdId = kCmdNotifyShowCards;
    shown.chair = 2;
    shown.binhType = 1;
    send(kCmdNotifyShowCards, shown, CommandNotifyShowCardsBinh_fields);
    EXPECT_EQ("ready 2 1", table->calls.back().substr(0, 9));
    result({"2s 3d 4c 5h 6s 7d 8c 9h 10s Jd Qc Kh As", "2h 4h 6h 8h 10h 3s 5s 7s 9s Js 2d 4d 6d", kWeak},
           {5, 3, -1});
    const CLIENT::sBinhUserData* u = logic->getUserDatas();
    EXPECT_EQ(12 * 1000, u[0].totalMoney[1]);
    EXPECT_EQ(-12 * 1000, u[1].totalMoney[0]);
    EXPECT_EQ(0, u[0].totalMoney[2]);
    EXPECT_EQ(0, u[2].totalMoney[0]);
    EXPECT_EQ(13, CardUtils::countOf(u[0].chi1));
    EXPECT_EQ(3000, money(2)) << "the table money is the server's";
}

TEST_F(BinhLogicTest, APlayerWaitingForTheNextGameKeepsHisTableMoneyAtTheResult) {
    open<CLIENT::GameLogicBinh>(4);
    begin();
    // Chair 3 sat down during the game (the join notice gives his seat status 5); the result,
    // which scores chairs 0 to 2, carries 0 as his table money.
    room.getUserByChair(3)->setUserStatus(kSeatWaitingNextGame);
    players[3]->tableMoney = 25000;
    CommandNotifyGameResultBinh r = CommandNotifyGameResultBinh_init_zero;
    r.cmdId = kCmdNotifyGameResult;
    r.hands_count = r.moneyChanges_count = r.tableMoney_count = r.binhTypes_count = 4;
    const char* hands[] = {kStrong, kWeak, kFouled};
    for (int c = 0; c < 4; ++c) {
        r.hands[c] = c < 3 ? cardtext::poker(hands[c]) : CardUtils::emptyGroup();
        r.binhTypes[c] = c < 3 ? 1 : -1;
        r.tableMoney[c] = c < 3 ? 1000 * (c + 1) : 0;
    }
    r.jackpotChair = -1;
    send(kCmdNotifyGameResult, r, CommandNotifyGameResultBinh_fields);
    EXPECT_EQ(25000, money(3)) << "the waiting player's table money was wiped";
    for (int c = 0; c < 3; ++c) EXPECT_EQ(1000 * (c + 1), money(c)) << "chair " << c;
}

TEST_F(BinhLogicTest, HandTypesAndThreeStraightsAgreeWithTheServer) {
    auto* logic = open<CLIENT::GameLogicBinh>(4);
    begin();
    struct Case {
        const char* hand;
        bool threeStraights;
    } cases[] = {
        {"2s 3d 4c 5h 6s 7d 8c 9h 10s Jd As 3c 2h", true},  // ace, 3, 2 in front
        {"2s 3d 4c 5h 6s 7d 8c 9h 10s Jd Ks Qc Jh", true},  // king, queen, jack
        {"2s 3d 4c 5h 6s 7d 8c 9h 10s Jd As Kc Qh", true},  // ace, king, queen, as the server judges it
        {"2s 3d 4c 5h 6s 7d 8c 9h 10s Jd As Kc 2h", false},
        {"As 2d 3c 4h 5s 7d 8c 9h 10s Jd Ks Qc Jh", true},  // the wheel in chi 1
    };
    for (const Case& k : cases) {
        _CardGroup hand = cardtext::poker(k.hand);
        EXPECT_EQ(k.threeStraights, logic->is3Straight(hand)) << k.hand;
        EXPECT_EQ(SERVER::GameLogicBinh::is3Straight(hand), logic->is3Straight(hand)) << k.hand;
    }
    // Six pairs that are also three flushes count as six pairs.
    _CardGroup pairs = cardtext::poker("2h 2d 4h 4d 6h 6d 8h 8d 10h 10d Qh Qd Kh");
    EXPECT_EQ(4, logic->getBinhType(pairs));
    // The wheel of one suit is a straight flush ordered A, 2, 3, 4, 5; of mixed suits a straight.
    const _CardGroup flush = logic->findBestGroup(cardtext::poker("5h 4h 3h 2h Ah"));
    EXPECT_EQ(PokerRule::TYPE_STRAIGHT_FLUSH, flush.groupType);
    EXPECT_EQ(cardtext::poker("Ah 2h 3h 4h 5h").cards[1], flush.cards[1]);
    EXPECT_EQ(PokerRule::TYPE_STRAIGHT, logic->findBestGroup(cardtext::poker("5h 4s 3h 2h Ah")).groupType);
}

// ---- Bad input -------------------------------------------------------------------------------

// Bytes that decode as no message, and messages for chairs outside the table, reach every logic
// of every game in every phase: each is logged and dropped, nothing crashes, and the table is
// not told.
TEST_F(LogicFixture, BadMessagesAreDroppedByEveryLogic) {
    const std::vector<uint8_t> garbage = {0xff, 0xff, 0xff, 0x0f, 0x08};
    const std::vector<std::function<CLIENT::CAbstractGameLogic*()>> makers = {
        [] { return new CLIENT::GameLogicPokerUS(); }, [] { return new CLIENT::GameLogicPokerHK(); },
        [] { return new CLIENT::CGameLogicTLMN(); }, [] { return new CLIENT::CGameLogicTala(); },
        [] { return new CLIENT::GameLogicBinh(); }};
    table = new RecordingTable();
    GlobalVar::curScene = table;
    // Opened playing, the messages are decoded and checked; opened between games, a game's
    // notices do not fit the room's state.
    for (size_t i = 0; i < 2 * makers.size(); ++i) {
        CLIENT::CAbstractGameLogic* logic = makers[i / 2]();
        CLIENT::CRoom r;
        r.init(0, 4, 4, 3);
        logic->room = &r;
        SUserLoginData data;
        data.uid = 1;
        CUserInfo me(data);
        r.openAndJoinRoom(&me, logic, 0, 0, static_cast<int>(i % 2 == 0));
        const int stateBefore = r.getRoomState();
        const int32_t connectionBefore = GlobalVar::gameState;
        for (int cmd : std::vector<int>{kCmdNotifyStartGame, kCmdNotifyGameResult, 201, 202, 204, 206, 208,
                                        220, 221, 222, 223, 224, 225}) {
            r.handleServerMsg(cmd, garbage.data(), static_cast<unsigned>(garbage.size()));
        }
        // A start that cannot be read starts nothing.
        EXPECT_EQ(stateBefore, r.getRoomState()) << "logic " << i / 2;
        EXPECT_EQ(connectionBefore, GlobalVar::gameState) << "logic " << i / 2;
        // Chair 9 in a message that names one.
        CommandNotifyBetPokerUS bet = CommandNotifyBetPokerUS_init_zero;
        bet.cmdId = kCmdNotifyBet;
        bet.chair = 9;
        bet.amount = 100;
        const std::vector<uint8_t> far = bytesOf(bet, CommandNotifyBetPokerUS_fields);
        for (int cmd : {202, 204, 206, 208, 221, 224, 225}) r.handleServerMsg(cmd, far.data(), far.size());
        r.destroy();
    }
    EXPECT_TRUE(table->calls.empty()) << table->calls.front();
}

}  // namespace
