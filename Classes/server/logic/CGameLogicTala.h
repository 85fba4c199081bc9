#pragma once
// The Tá lả referee: one table of up to four chairs. Each playing chair gets
// nine cards and the first player ten. Every turn a player takes the previous
// player's last discard (eats) or draws, then throws; the turn that starts
// with three cards thrown also lays the player's melds down and may send cards
// onto laid melds. The game ends when the turn would pass to a player who has
// thrown four cards, or at once when a hand is all in melds (U). Card rules
// come from TalaRule; this class decides who may act, when, and who pays whom.
// The bots act through the same steps that time a human's turn out.
#include <cstdint>
#include <vector>

#include "CAbstractGameLogic.h"
#include "MTRand.h"
#include "Tala.pb.h"

class CUserInfo;

namespace SERVER {

// A card a player may send onto laid melds, and where it fits.
struct STalaSpendAble {
    static constexpr int kMaxTargets = 4;
    int32_t card;
    int32_t chair[kMaxTargets];
    int32_t meld[kMaxTargets];
    int32_t type[kMaxTargets];  // the target meld's groupType: 0 set, 1 run
    int32_t count;              // targets in use
};

class CGameLogicTala : public CAbstractGameLogic {
  public:
    static constexpr int kChairs = 4;
    static constexpr int kDeckCards = 52;
    static constexpr int kHandCards = 9;  // the first player gets one more
    static constexpr int kLastThrow = 4;  // a player who has thrown four cards is done
    static constexpr int kShowAfter = 2;  // more thrown cards than this: the turn lays melds
    static constexpr int kTurnSeconds = 30;
    static constexpr int kShowTurnSeconds = 45;
    static constexpr int kResultSeconds = 13;
    static constexpr int kStuckSeconds = 20;  // a refused automatic action moves the game on after this
    static constexpr int kLeavePenaltyBets = 5;
    static constexpr int kNoMeldRankBets = 4;  // what a player who laid nothing pays at the end
    static constexpr int kNotPlayingScore = 1001;

    // TaLaData.phase.
    enum Phase : int32_t {
        kPhaseNone = 0,
        kPhaseDealt = 5,
        kPhaseGetCard = 6,
        kPhaseThrow = 7,
        kPhaseSpend = 8,
        kPhaseShow = 9,
    };
    // The pending delayed step.
    enum Step : int32_t {
        kStepNone = -1,
        kStepTurn = 2,     // advance from the phase just finished
        kStepGetCard = 7,  // time-outs of phases 6 to 9, and the bots' moves
        kStepThrowCard = 8,
        kStepSpendCard = 9,
        kStepShowCards = 10,
        kStepEndGame = 13,
    };

    // Largest encoded size of each message as sent.
    static constexpr size_t kStartGameSize = 6487;
    static constexpr size_t kChangeTurnSize = 50;
    static constexpr size_t kGetCardSize = 61;
    static constexpr size_t kThrowCardSize = 28;
    static constexpr size_t kSpendCardSize = 316;
    static constexpr size_t kShowCardsSize = 892;
    static constexpr size_t kUSize = 166;
    static constexpr size_t kResultSize = 149;

    CGameLogicTala();
    ~CGameLogicTala() override;

    // The referee base's operations.
    void onInit() override;
    int canUserJoinRoom(CUserInfo* user, int chair) override;
    int onUserMsg(CUserInfo* user, int cmdId, const uint8_t* bytes, size_t length) override;
    void onUserJoinRoom(CUserInfo* user, int chair) override;
    void onUserLeftRoom(CUserInfo* user, int chair) override;
    void onUserDis(CUserInfo* user, int chair) override;
    void onViewerJoinRoom(CUserInfo* user) override;
    void onViewerLeftRoom(CUserInfo* user) override;
    void onUserBuyIn(CUserInfo* user, int chair, int64_t amount) override;
    void onUserStandUp(CUserInfo* user, int chair) override;
    int onUserReady(CUserInfo* user, int chair) override;
    void onGameStart() override;
    void onGameEnd() override;
    void onUpdate(float seconds) override;
    void onDestroy() override;
    int canUserLeftRoom(int chair) override;

    // Timing and turns.
    void setDelayFunc(int step, int seconds);
    void onDelayCall(int step) override;
    void doChangeTurn(int chair, int phase);
    void changeTurnToNextPlayer();
    int getFirstTurnChair() const;
    // The next chair up (wrapping) that plays, the chair itself when no other does.
    int getNextPlayingChair(int chair) const;
    // The previous chair down (wrapping) with its playing flag set, -1 when no other has one.
    int getPrevPlayingChair(int chair) const;
    int dealRandomCard(int chair);
    void initFakeCards(int mode);
    bool isNeedShowCards(int chair) const;

    // Requests of a seated player: undecodable bytes give -17, the workers' codes otherwise.
    int handleUserGetCard(CUserInfo* user, const uint8_t* bytes, size_t length);
    int handleUserThrowCard(CUserInfo* user, const uint8_t* bytes, size_t length);
    int handleUserSpendCard(CUserInfo* user, const uint8_t* bytes, size_t length);
    int handleUserShowCard(CUserInfo* user, const uint8_t* bytes, size_t length);
    // The workers, shared by requests and the referee's own actions. 0 on success; -15 not
    // the phase, -12 not the chair's turn or a bad chair, -17 an illegal move.
    int handleUserGetCardEx(int chair, int source, int card);
    int handleUserThrowCardEx(int chair, int card);
    int handleUserSpendCardEx(int chair, const CommandNotifySpendCardTaLa& request);
    int handleUserShowCardEx(int chair, const _AllPhom& melds);

    // Delayed steps: advance, and the time-outs (which are also the bots' moves).
    void onDelayTurn();
    void onDelayGetCard();
    void onDelayThrowCard();
    void onDelaySpendCard();
    void onDelayShowCards();

    void handleNotifyU(int winner, bool allMelded);
    void processGameResult();

    // Bots' choices.
    std::vector<STalaSpendAble> getSpendAbles(const _CardGroup& hand) const;
    int getCanThrowCardId(int chair, int level);
    // 2 when a discard of the chair was eaten this game; otherwise 1 above the lowest room level, else 0.
    int getThrowLevel(int chair) const;
    // The source a bot eats from, or -1 to draw; its card in eatCard.
    int chooseEatSource(int chair, int& eatCard) const;

    // A chair whose playing flag is set and whose seat is playing.
    bool isPlaying(int chair) const;
    int countPlaying() const;
    int countThrown(int chair) const;

    // Test hooks. With testCase 0 or more the first join adds a bot (unless bots were already
    // added); with testCase 0 the next games deal the hands given to setTestDeal, start with its
    // discard piles, and hold exactly its draws in the deck, drawn in the given order.
    void initTestCase(int testCase, bool botsAdded);
    void setTestDeal(const std::vector<_CardGroup>& hands, const std::vector<int>& drawOrder,
                     const std::vector<_CardGroup>& piles = {});
    void initSpendCardTestCase();
    const TaLaData& getTableState() const { return tableState; }
    TaLaData& getTableState() { return tableState; }
    int getDeckCount() const { return deckCount; }
    int64_t getLeaverPenalty(int chair) const;
    // The penalties of the chairs that left the running game, owed to its winner.
    int64_t getChipsHeld() const override;
    int getEatenFrom(int chair) const;

  private:
    void initNewGame();
    void dealHands(int firstChair);
    int pickStrongHandChair();
    void removePlayer(CUserInfo* user, int chair, bool stoodUp);
    // Changes a playing chair's table money and remembers what is left on the table.
    void changeMoney(int chair, int64_t delta);
    // Pays the winner the gross less taxes (plus the jackpot when it falls due); returns the jackpot paid.
    int64_t payWinner(int winner, int64_t gross, int64_t change[kChairs]);
    // Fills in what both results report (each chair's change and chips, the jackpot), sends the
    // result and waits for the next game.
    template <typename Result>
    void sendResult(Result& msg, const pb_msgdesc_t* fields, size_t size, int winner,
                    const int64_t change[kChairs]);
    void sendStartGame(CUserInfo* viewer);
    void sendUserLeftRoom(CUserInfo* user, int chair);
    void reportRefusedAction(const char* worker, int code);
    CUserInfo* userAt(int chair) const;
    _CardGroup& hand(int chair) { return tableState.hands[chair]; }
    const _CardGroup& hand(int chair) const { return tableState.hands[chair]; }
    _CardGroup& pile(int chair) { return tableState.piles[chair]; }
    const _CardGroup& pile(int chair) const { return tableState.piles[chair]; }
    // A chair's cards outside its best partition.
    static _CardGroup leftovers(const _CardGroup& hand);

    int32_t turnSecondsLeft;
    int32_t turnSeconds;
    TaLaData tableState;
    MTRand_int32 generator;
    int32_t lastWinner;
    bool uChecked;
    int32_t denFallback;
    int64_t leaverPenalty[kChairs];
    int32_t prevUWinner;
    int32_t throwSeq;
    int32_t lastThrowSeq[kChairs];
    int32_t eatenFrom[kChairs];
    bool awaitingAction;
    bool autoAction;
    int32_t playingCount;
    int32_t deck[kDeckCards];
    int32_t deckCount;
    int32_t testCase;
    bool testBotsAdded;
    // Table money of each playing chair after the referee's last change. Nothing else moves it
    // during a game, and a stand-up has already returned it to the wallet when the referee hears of it.
    int64_t tableMoneyKept[kChairs];
    std::vector<_CardGroup> testHands;
    std::vector<int> testDrawOrder;
    std::vector<_CardGroup> testPiles;
};

}  // namespace SERVER
