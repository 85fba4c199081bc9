#pragma once
// The Hong Kong five-card stud referee (game kind 4): five chairs, a 28-card
// deck from 8 to ace, an ante, two first cards of which each player shows one,
// then three cards face up with a betting round after each, opened by the best
// cards showing. Suits break ties. Its bots size their bets from their profile,
// the cards on show and the known final ranking.
#include <cstddef>
#include <cstdint>

#include "Poker.pb.h"
#include "logic/PokerTable.h"

namespace SERVER {

class GameLogicPokerHK : public PokerTable {
  public:
    static constexpr int kChairs = 5;
    static constexpr int kDeckSize = 28;
    static constexpr int kHandSize = 5;
    static constexpr int kFirstCards = 2;
    static constexpr int kChooseSeconds = 15;
    static constexpr int kBotChooseMin = 4;  // a bot shows a card after 4 to 10 seconds
    static constexpr int kBotChooseRange = 7;
    static constexpr int kLuckySwapPercent = 30;
    static constexpr int kBigRaiseFactor = 10;

    GameLogicPokerHK();

    void onInit() override;
    int onUserMsg(CUserInfo* user, int cmdId, const uint8_t* bytes, size_t length) override;
    void onGameStart() override;
    void onUpdate(float seconds) override;

    // The state record as the start message carries it.
    PokerHKData getGameData() const;
    // 207: shows one of the first two cards.
    int handleChoosePublicCard(CUserInfo* user, const uint8_t* bytes, size_t length);
    // A bot's bet for its turn: -1 folds, 0 checks, else the chips to add.
    int64_t getAutobotBetMoney(int chair);
    // The playing chair whose face-up cards rank highest (the lower chair on equality); -1 for none.
    int findOpener() const;

    int getDealtCount() const { return dealtCount; }
    int getChooseLeft() const { return chooseLeft; }
    int getChooseCountdown(int chair) const { return validChair(chair) ? chooseCountdown[chair] : -1; }
    bool isBigRaise() const { return bigRaise; }
    bool isBestBot() const { return bestIsBot; }
    int64_t getLastBet(int chair) const { return validChair(chair) ? lastBet[chair] : 0; }
    // The five cards a chair was dealt at the start, shown or not.
    const _CardGroup& getPreDealtHand(int chair) const {
        return preDealtHands[validChair(chair) ? chair : 0];
    }

  protected:
    void onGameStep(int step) override;
    void processDeal() override;
    void sendState(const CUserInfo* to, int seconds) override;
    int64_t botBetAmount(int chair) override { return getAutobotBetMoney(chair); }
    _CardGroup showdownGroup(int chair) override;
    Compare comparison() const override { return &PokerRule::compare2GroupPokerHK; }
    bool isLastBettingRound() const override { return dealtCount >= kHandSize; }
    bool prepareTurnPosition() override;
    void onBetMade(int chair, int64_t requested, int64_t added) override;
    int resultWinnerCount(int) const override { return 1; }

  private:
    // A betting bot's view of the position, and its choices from there.
    struct SBotBetView;
    int64_t botRaise(const SBotBetView& v, int m);
    int64_t betWhenWinning(const SBotBetView& v);
    int64_t betWhenBehindWithNothingDue(const SBotBetView& v);
    int64_t betWhenBehindFacingABet(const SBotBetView& v);
    void initNewGame();
    void rankFinalHands();
    // Shows card index of a chair's first two; false when it already shows one.
    bool showFirstCard(int chair, int index);
    void processAutoChoose();
    int chairBeforeOpener() const;

    int32_t dealtCount;
    int32_t chooseLeft;  // players still to show a card
    _CardGroup preDealtHands[kChairs];
    bool bestIsBot;
    int32_t chooseCountdown[kChairs];  // -1: none (humans)
    int64_t lastBet[kChairs];
    bool bigRaise;
};

}  // namespace SERVER
