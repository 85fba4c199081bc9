#pragma once
// The Texas hold'em referee (game kind 3): seven chairs, a small and a big
// blind, two hole cards, five public cards dealt three, one and one, no-limit
// betting and a showdown with side pots. Its bots bet from their hand strength
// against the pot odds, knowing how every hand will finish.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "Poker.pb.h"
#include "logic/PokerTable.h"

namespace SERVER {

class GameLogicPokerUS : public PokerTable {
  public:
    static constexpr int kChairs = 7;
    static constexpr int kDeckSize = 52;
    static constexpr int kBoardSize = 5;
    static constexpr int kHoleCards = 2;
    static constexpr int kFirstTurnSeconds = 8;
    static constexpr int kDealPause = 2;                  // after public cards, before the next turn
    static constexpr int64_t kRichMoney = 10000000000LL;  // wallet and table above this: the deal is logged
    static constexpr int64_t kRichWin = 10000000;         // a logged deal is kept when its winner won more
    static constexpr size_t kMaxLoseRoundLog = 20;
    static constexpr int kNumBetSteps = 5;
    // Bot raise sizes as fractions of the pot.
    static const float BET_STEP[kNumBetSteps];

    // Deal logs of rich players' big wins, oldest first, for the administrator's game log.
    static std::deque<std::string> loseRoundLog;
    // Takes the oldest entry; false when there is none.
    static bool popLoseRoundLog(std::string& entry);

    GameLogicPokerUS();

    void onInit() override;
    void onGameStart() override;

    // The state record as the start message carries it.
    PokerUSData getGameData() const;
    // A bot's bet for its turn: -1 folds, 0 checks, else the chips to add.
    int64_t doEnemyBetTurn(int chair);
    // A chair's strength from its dealt cards and the public cards so far.
    double getHandStrength(int chair) const;

    int getDealerChair() const { return dealerChair; }
    int getSmallBlindChair() const { return smallBlindChair; }
    int getBigBlindChair() const { return bigBlindChair; }
    int getSureWinBot() const { return sureWinBot; }
    double getMaxHumanStrength() const { return maxHumanStrength; }
    const _CardGroup& getPublicCards() const { return publicCards; }
    const _CardGroup& getPreDealtBoard() const { return preDealtBoard; }
    bool isRichDeal() const { return richDeal; }
    const std::string& getDealLog() const { return dealLog; }

  protected:
    void processDeal() override;
    void sendState(const CUserInfo* to, int seconds) override;
    int64_t botBetAmount(int chair) override { return doEnemyBetTurn(chair); }
    _CardGroup showdownGroup(int chair) override;
    Compare comparison() const override { return &PokerRule::compare2GroupPokerUS; }
    bool isLastBettingRound() const override { return publicCards.cardCount >= kBoardSize; }
    void onNextRound() override { turnChair = dealerChair; }
    void onPaidOut(const int* ranking) override;

  private:
    // The first chair after c, cyclically, whose player is in the game with chips; -1 for none.
    int nextPlayingChair(int c) const;
    void rankFinalHands();
    void updateMaxHumanStrength();
    int bettingRound() const;

    int32_t dealerChair;
    int32_t smallBlindChair;
    int32_t bigBlindChair;
    _CardGroup publicCards;
    _CardGroup preDealtHands[kChairs];
    _CardGroup preDealtBoard;
    int32_t sureWinBot;
    double maxHumanStrength;
    bool richDeal;
    std::string dealLog;
};

}  // namespace SERVER
