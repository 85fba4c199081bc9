#pragma once
// What the Tiến lên referee tests share: the referee with its state opened up,
// hands fixed as text after the deal, throws and passes as a client sends them,
// and ticking until a message comes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CommandIds.h"
#include "RoomHarness.h"
#include "TLMN.pb.h"
#include "logic/GameLogicTLMN.h"
#include "rules/CardText.h"

// The referee with its state reachable from the tests.
class TLMNProbe : public SERVER::GameLogicTLMN {
  public:
    using GameLogicTLMN::autoData;
    using GameLogicTLMN::botPlaying;
    using GameLogicTLMN::chopChain;
    using GameLogicTLMN::choppedChair;
    using GameLogicTLMN::chopStake;
    using GameLogicTLMN::deck;
    using GameLogicTLMN::deckCount;
    using GameLogicTLMN::gameData;
    using GameLogicTLMN::hasActed;
    using GameLogicTLMN::isBot;
    using GameLogicTLMN::isTLTT;
    using GameLogicTLMN::jackpotShare;
    using GameLogicTLMN::lastWinner;
    using GameLogicTLMN::nextRank;
    using GameLogicTLMN::numSeats;
    using GameLogicTLMN::playerCount;
    using GameLogicTLMN::quitMoney;
    using GameLogicTLMN::rankMoney;
    using GameLogicTLMN::ranks;
    using GameLogicTLMN::testId;
    using GameLogicTLMN::turnUsed;
    using GameLogicTLMN::twosOutstanding;
    using GameLogicTLMN::unseenCards;

    // Replaces the dealt hands of the first chairs (text per chair, "" keeps that hand) and
    // works out the partitions and the opener again as the deal does.
    void setHands(const std::vector<std::string>& perChair) {
        for (size_t c = 0; c < perChair.size() && static_cast<int>(c) < numSeats; ++c)
            if (!perChair[c].empty()) gameData.hands[c] = cardtext::tienlen(perChair[c]);
        refreshPartitions();
        chooseOpener();
    }
    void refreshPartitions() {
        for (int c = 0; c < numSeats; ++c)
            if (gameData.playerStates[c] == kTLMNPlayerIn)
                autoData[c] = TLMNRule::getAutoGroups(gameData.hands[c], true, -1);
    }
    // Puts a combination on the table as if that chair had just thrown it.
    void setTable(const std::string& cards, int thrower) {
        gameData.lastGroup = TLMNRule::getGroupType(cardtext::tienlen(cards));
        gameData.lastThrower = thrower;
    }
    // Gives the turn to a chair now, as a turn change does, without sending anything.
    void giveTurn(int chair) {
        gameData.turnChair = chair;
        gameData.state = kStatePlaying;
        gameData.firstCard = -1;
        gameData.firstChair = -1;
        turnUsed = false;
    }
    std::string hand(int chair) const { return cardtext::tienlenText(gameData.hands[chair]); }
};

class TLMNTest : public RoomHarness {
  protected:
    static constexpr int64_t kBet = 1000;     // level 0's first bet
    static constexpr int64_t kChips = 40000;  // inside the room's buy-in window

    // Opens room 0 of game kind 1, 2 or 7; tune may change the level record first.
    TLMNProbe* open(int kind, const Tune& tune = nullptr) {
        openRoom(
            kind, 0, [] { return new TLMNProbe(); }, tune);
        reseed(kSeed, kSeed);  // the referee seeded the generator with the time
        return ref();
    }
    // No taxes, so that payments can be read as whole bets.
    static void noTax(SGameLogicParam& p) {
        p.winTax = 0;
        p.jackpotTax = 0;
    }
    TLMNProbe* ref() const { return referee<TLMNProbe>(); }

    // A game started now with these hands (chairs in order); the first turn is given after
    // the deal's 8 seconds.
    void startWith(const std::vector<std::string>& hands, bool firstTurn = true) {
        startGameNow();
        ref()->setHands(hands);
        clearSends();
        if (firstTurn) tickRoom(SERVER::GameLogicTLMN::kFirstTurnSeconds);
    }

    CommandNotifyThrowCardTLMN throwOf(const std::string& cards, int type = 0) const {
        CommandNotifyThrowCardTLMN msg = CommandNotifyThrowCardTLMN_init_zero;
        msg.cmdId = kCmdNotifyThrowCard;
        for (int id : cardtext::cards(cards, CardFamily::TienLen)) msg.cards[msg.cards_count++] = id;
        msg.type = type;
        msg.toChair = -1;
        msg.fromChair = -1;
        return msg;
    }
    // The referee's own answer to a throw or pass of that chair.
    int act(int chair, const std::string& cards, int type = 0) {
        return ref()->handleUserThrowCardEx(chair, throwOf(cards, type));
    }
    int pass(int chair) { return act(chair, "", -1); }
    // The same through the room, as the client sends it.
    int sendThrow(CUserInfo* from, const std::string& cards, int type = 0) {
        const CommandNotifyThrowCardTLMN msg = throwOf(cards, type);
        return request(from, &msg, CommandNotifyThrowCardTLMN_fields);
    }
    // Acts, then lets the one-second pause pass so that the next turn is given.
    void actAndWait(int chair, const std::string& cards, int type = 0) {
        ASSERT_EQ(act(chair, cards, type), 0)
            << "chair " << chair << " could not play " << cards << " on "
            << cardtext::tienlenText(ref()->gameData.lastGroup) << " holding " << ref()->hand(chair);
        tickRoom(SERVER::GameLogicTLMN::kNextTurnSeconds);
    }
    void passAndWait(int chair) { actAndWait(chair, "", -1); }
    // Each move by the turn holder in turn: cards, or "pass".
    void playMoves(const std::vector<std::string>& moves) {
        for (const std::string& m : moves) {
            if (m == "pass") {
                passAndWait(ref()->gameData.turnChair);
            } else {
                actAndWait(ref()->gameData.turnChair, m);
            }
        }
    }

    CommandNotifyThrowCardTLMN lastThrow() const {
        return lastAs<CommandNotifyThrowCardTLMN>(kCmdNotifyThrowCard, CommandNotifyThrowCardTLMN_fields);
    }
    CommandNotifyGameResultTLMN lastResult() const {
        return lastAs<CommandNotifyGameResultTLMN>(kCmdNotifyGameResult, CommandNotifyGameResultTLMN_fields);
    }
    std::vector<CommandNotifyRankTLTT> ranksSent() const {
        return allAs<CommandNotifyRankTLTT>(kCmdNotifyRankTLTT, CommandNotifyRankTLTT_fields);
    }
    int64_t money(int chair) const {
        const CUserInfo* u = userAt(chair);
        return u ? u->tableMoney : 0;
    }
};
