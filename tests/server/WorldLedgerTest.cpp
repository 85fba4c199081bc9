// The chip ledger of the offline world: chips that appear or vanish without a
// figure are caught and named; an uncovered loss, bots leaving, a room closing
// with its jackpot and a game abandoned by its closing room are counted
// exactly, so the books still balance.
#include <functional>
#include <string>

#include "RoomHarness.h"
#include "ServerFixture.h"
#include "WorldLedger.h"
#include "logic/CGameLogicTala.h"
#include "logic/GameLogicBinh.h"
#include "logic/GameLogicPokerHK.h"
#include "logic/GameLogicPokerUS.h"
#include "logic/GameLogicTLMN.h"

namespace {

constexpr int64_t kBet = 1000;  // level 0 of the test configuration: 5% win tax, 2% jackpot share

class WorldLedgerTest : public ServerFixture {
  protected:
    // The player seated in room 0 beside a bot at chair 0, who pays the test referee's bet to
    // the player; the bot stays for many games.
    void seatBesideBot() {
        SERVER::CRoom* r = openBotRoom(0, 0, kBet);
        ASSERT_NE(r, nullptr);
        bot = r->getUserByChair(0)->user;
        ASSERT_NE(bot, nullptr);
        bot->roundsBeforeQuit = 100;
        login();
        ASSERT_EQ(joinGameServer(0), 0);
        ASSERT_EQ(joinRoom(0), 0);
        ASSERT_EQ(me()->getUserChair(), 1);
    }

    // Ticks until the test referee's first game has paid.
    void playOneGame() {
        TestReferee* referee = refereeOf(room(0));
        ASSERT_NE(referee, nullptr);
        for (int t = 0; t < 20 && referee->gameEnds == 0; ++t) tick(1);
        ASSERT_EQ(referee->gameEnds, 1);
    }

    const SWorldStat& stat() const { return CBaseServer::getInstance()->getWorldStat(0); }

    CUserInfo* bot = nullptr;
};

TEST_F(WorldLedgerTest, ChipsMadeOrLostWithoutAFigureAreNamed) {
    struct Case {
        const char* what;
        std::function<void()> fault;
        const char* named;  // the part of the text that must name it
    };
    const Case cases[] = {
        {"table money from nothing", [this] { me()->tableMoney += 500; },
         "game 0: chips moved by 500, the figures say 0"},
        {"a bot's wallet from nothing", [this] { bot->money += 7; },
         "game 0: chips moved by 7, the figures say 0"},
        {"a jackpot share taken from nobody", [this] { room(0)->addJackpot(30); },
         "game 0: chips moved by 30, the figures say 0 (jackpot in 30)"},
        {"chips lost from the wallet", [this] { me()->money -= 40; },
         "the player's wallet: chips moved by -40, the figures say 0"},
    };
    seatBesideBot();
    WorldLedger ledger(kMe);
    for (const Case& c : cases) {
        ledger.start();
        ASSERT_EQ(ledger.check(), "") << c.what;
        c.fault();
        const std::string text = ledger.check();
        EXPECT_NE(text.find("the world's chips moved by"), std::string::npos) << c.what << ": " << text;
        EXPECT_NE(text.find(c.named), std::string::npos) << c.what << ": " << text;
    }
}

TEST_F(WorldLedgerTest, ChipsMovedFromATableToTheWalletUnseenAreCaughtInBothParts) {
    seatBesideBot();
    WorldLedger ledger(kMe);
    ledger.start();
    me()->tableMoney -= 100;
    me()->money += 100;
    const std::string text = ledger.check();
    EXPECT_NE(text.find("(difference 0)"), std::string::npos) << text;
    EXPECT_NE(text.find("game 0: chips moved by -100, the figures say 0"), std::string::npos) << text;
    EXPECT_NE(text.find("the player's wallet: chips moved by 100, the figures say 0"), std::string::npos)
        << text;
}

TEST_F(WorldLedgerTest, AnUncoveredLossIsCountedAndTheWinnerIsPaidInFull) {
    seatBesideBot();
    bot->tableMoney = 300;  // less than the bet he will lose
    const int64_t mine = me()->tableMoney;
    const SWorldStat before = stat();
    WorldLedger ledger(kMe);
    ledger.start();

    playOneGame();
    EXPECT_EQ(bot->tableMoney, 0);
    EXPECT_EQ(me()->tableMoney, mine + kBet - 50 - 20);
    EXPECT_EQ(stat().uncoveredLoss - before.uncoveredLoss, kBet - 300);
    EXPECT_EQ(stat().winTax - before.winTax, 50);
    EXPECT_EQ(room(0)->getJackpotValue(), 20);
    EXPECT_EQ(ledger.check(), "");
}

TEST_F(WorldLedgerTest, BotsAndTheJackpotLeavingWithAClosingRoomAreCounted) {
    seatBesideBot();
    playOneGame();
    ASSERT_EQ(room(0)->getJackpotValue(), 20);
    const int64_t botChips = bot->money + bot->tableMoney;
    const int64_t myTable = me()->tableMoney;
    const SWorldStat before = stat();
    WorldLedger ledger(kMe);
    ledger.start();

    room(0)->setRoomClose();
    tick(1);
    ASSERT_EQ(room(0)->getRoomState(), SERVER::kRoomFree);
    EXPECT_EQ(stat().jackpotDropped - before.jackpotDropped, 20);
    EXPECT_EQ(stat().botChipsOut - before.botChipsOut, botChips);
    EXPECT_EQ(stat().playerCashOut - before.playerCashOut, myTable);
    EXPECT_EQ(me()->tableMoney, 0);
    EXPECT_EQ(ledger.check(), "");
}

// The client keeps its own copies of the seated players; their money moving on the client is
// not money moving in the world, and the books stay as the server's records left them.
TEST_F(WorldLedgerTest, AClientCopyOfAPlayerCountsNothingInTheWorld) {
    seatBesideBot();
    const SWorldStat before = stat();
    const SWorldStat accountBefore = CBaseServer::getInstance()->getWorldStat(SWorldStat::kAccount);
    WorldLedger ledger(kMe);
    ledger.start();

    SUserLoginData data;
    data.uid = kMe;
    data.money = 500000;
    CUserInfo copy(data);
    copy.persistent = false;
    copy.gameSvrId = 0;
    ASSERT_TRUE(copy.buyIn(2, 100000));
    copy.updateBuyInMoney(-150000, false);  // a loss beyond the table money
    copy.addMoney(7000);
    ASSERT_TRUE(copy.buyIn(2, 1000));
    copy.onLeftRoom();

    EXPECT_EQ(stat().playerBuyIn, before.playerBuyIn);
    EXPECT_EQ(stat().playerCashOut, before.playerCashOut);
    EXPECT_EQ(stat().uncoveredLoss, before.uncoveredLoss);
    EXPECT_EQ(CBaseServer::getInstance()->getWorldStat(SWorldStat::kAccount).walletCredits,
              accountBefore.walletCredits);
    EXPECT_EQ(ledger.check(), "");
}

// Bots only, so every chip at the table is the ledger's.
class WorldLedgerRoomTest : public RoomHarness {};

TEST_F(WorldLedgerRoomTest, AGameAbandonedByItsClosingRoomKeepsTheBooks) {
    struct Case {
        const char* game;
        int kind;
        Factory factory;
        int seconds;      // of play before the room closes
        bool dropsChips;  // the closing abandons chips in play; otherwise the departures settle the game
    };
    const Case cases[] = {
        {"hold'em", kGamePokerUS, [] { return new SERVER::GameLogicPokerUS(); }, 12, true},
        {"Hong Kong stud", kGamePokerHK, [] { return new SERVER::GameLogicPokerHK(); }, 12, true},
        {"Tá lả", kGameTala, [] { return new SERVER::CGameLogicTala(); }, 10, false},
        {"Tiến lên", kGameTLMN, [] { return new SERVER::GameLogicTLMN(); }, 10, false},
        {"Tiến lên by rank", kGameTLMNRank, [] { return new SERVER::GameLogicTLMN(); }, 10, false},
        {"Mậu binh", kGameBinh, [] { return new SERVER::GameLogicBinh(); }, 5, false},
    };
    for (const Case& c : cases) {
        ASSERT_NE(openRoom(c.kind, 0, c.factory), nullptr) << c.game;
        const int64_t bet = table()->getBet();
        for (int chair = 0; chair < 3 && chair < table()->getMaxUser(); ++chair) seatBot(chair, 40 * bet);
        WorldLedger ledger(kMe);
        ledger.start();
        startGameNow();
        tickRoom(c.seconds);
        EXPECT_EQ(table()->getRoomState(), SERVER::kRoomPlaying) << c.game;
        EXPECT_EQ(ledger.check(), "") << c.game << ", in the game";
        const int64_t held = table()->getGameLogic()->getChipsHeld();
        const int64_t dropped = CBaseServer::getInstance()->getWorldStat(c.kind).heldDropped;

        keepBots = false;
        table()->setRoomClose();
        tickRoom(1);
        keepBots = true;
        EXPECT_EQ(table()->getRoomState(), SERVER::kRoomFree) << c.game;
        EXPECT_EQ(ledger.check(), "") << c.game << ", the room closed";
        // What the game still holds once every player has gone goes with it.
        const int64_t droppedNow = CBaseServer::getInstance()->getWorldStat(c.kind).heldDropped - dropped;
        if (c.dropsChips) {
            EXPECT_GT(droppedNow, 0) << c.game;
            EXPECT_GE(droppedNow, held) << c.game;
        } else {
            EXPECT_EQ(droppedNow, 0) << c.game;
        }
    }
}

TEST_F(WorldLedgerRoomTest, PenaltiesOfAMauBinhGameEveryoneLeftGoWithItsRoom) {
    ASSERT_NE(openRoom(kGameBinh, 0, [] { return new SERVER::GameLogicBinh(); }), nullptr);
    const int64_t bet = table()->getBet();
    CUserInfo* bots[3];
    for (int chair = 0; chair < 3; ++chair) bots[chair] = seatBot(chair, 40 * bet);
    WorldLedger ledger(kMe);
    ledger.start();
    startGameNow();
    tickRoom(1);
    const int64_t dropped = CBaseServer::getInstance()->getWorldStat(kGameBinh).heldDropped;

    keepBots = false;
    for (CUserInfo* bot : bots) leave(bot);
    EXPECT_EQ(ledger.check(), "") << "the penalties are held";
    tickRoom(1);
    EXPECT_EQ(table()->getRoomState(), SERVER::kRoomFree);
    EXPECT_EQ(CBaseServer::getInstance()->getWorldStat(kGameBinh).heldDropped - dropped,
              3 * SERVER::GameLogicBinh::kLeavePenaltyBets * bet);
    EXPECT_EQ(ledger.check(), "");
}

TEST_F(WorldLedgerRoomTest, ALeaverShortOfHisPenaltyLeavesItsUncoveredPartCounted) {
    struct Case {
        const char* game;
        int kind;
        Factory factory;
        int64_t penaltyBets;  // what leaving a running game before acting costs
    };
    const Case cases[] = {
        {"Tá lả", kGameTala, [] { return new SERVER::CGameLogicTala(); },
         SERVER::CGameLogicTala::kLeavePenaltyBets},
        {"Tiến lên", kGameTLMN, [] { return new SERVER::GameLogicTLMN(); }, 4},
        {"Mậu binh", kGameBinh, [] { return new SERVER::GameLogicBinh(); },
         SERVER::GameLogicBinh::kLeavePenaltyBets},
    };
    for (const Case& c : cases) {
        ASSERT_NE(openRoom(c.kind, 0, c.factory), nullptr) << c.game;
        const int64_t bet = table()->getBet();
        CUserInfo* shortOne = seatBot(0, bet);
        seatBot(1, 40 * bet);
        seatBot(2, 40 * bet);
        WorldLedger ledger(kMe);
        ledger.start();
        startGameNow();
        const SWorldStat before = CBaseServer::getInstance()->getWorldStat(c.kind);

        keepBots = false;
        leave(shortOne);
        keepBots = true;
        const SWorldStat& after = CBaseServer::getInstance()->getWorldStat(c.kind);
        EXPECT_EQ(after.uncoveredLoss - before.uncoveredLoss, (c.penaltyBets - 1) * bet) << c.game;
        EXPECT_EQ(table()->getGameLogic()->getChipsHeld(), c.penaltyBets * bet) << c.game;
        EXPECT_EQ(ledger.check(), "") << c.game << ", after the leave";

        // The winner collects the whole penalty at the result.
        const int64_t ended = after.gamesEnded;
        for (int t = 0; t < 600 && CBaseServer::getInstance()->getWorldStat(c.kind).gamesEnded == ended;
             ++t) {
            tickRoom(1);
        }
        EXPECT_GT(CBaseServer::getInstance()->getWorldStat(c.kind).gamesEnded, ended) << c.game;
        EXPECT_EQ(table()->getGameLogic()->getChipsHeld(), 0) << c.game;
        EXPECT_EQ(ledger.check(), "") << c.game << ", after the result";
        table()->setRoomClose();
        tickRoom(1);
    }
}

}  // namespace
