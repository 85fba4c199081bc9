#pragma once
// What the two poker referees share: the table of bets, the turn order of a
// betting round, time-outs, the showdown with its side pots, taxes and the
// room's jackpot, leaving and standing up during a game, and the end of a game.
// Every card of a game is dealt when it starts; the derived referee reveals
// them step by step, evaluates the final hands and plays its bots.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "CAbstractGameLogic.h"
#include "CUserInfo.h"
#include "CommandIds.h"
#include "MTRand.h"
#include "PlayerStates.h"
#include "PokerRule.h"

namespace SERVER {

class PokerTable : public CAbstractGameLogic {
  public:
    static constexpr int kMaxChairs = 7;
    static constexpr int kHumanTurnSeconds = 15;
    static constexpr int kBotTurnSeconds = 2;
    static constexpr int kResultSeconds = 12;

    // Delayed steps.
    enum Step {
        kStepNone = -1,
        kStepChangeTurn = 1,
        kStepAutoChoose = 4,  // Hong Kong stud only
        kStepTimeOut = 5,
        kStepDeal = 6,
        kStepResult = 12,
        kStepEndGame = 13,
    };
    // Table states (field 1 of the state records).
    enum TableState {
        kStateIdle = 0,
        kStateBetween = 1,
        kStateChoosing = 3,  // Hong Kong stud only
        kStateWaitTurn = 4,
        kStateShowdown = 10,
    };
    enum PlayerState {
        kPlayerOut = kPokerPlayerOut,
        kPlayerIn = kPokerPlayerIn,
        kPlayerFolded = kPokerPlayerFolded
    };
    enum ActionState {
        kActionNone = kPokerActionNone,
        kActionActed = kPokerActionActed,
        kActionRaised = kPokerActionRaised,
        kActionOut = kPokerActionOut,
    };

    // The chips a showdown moves, chair by chair, and where the rest went.
    struct SPotResult {
        int64_t won[kMaxChairs] = {};  // pots and jackpot share paid to each chair
        int64_t winTax = 0;            // taken and lost
        int64_t jackpotTax = 0;        // taken for the room's jackpot
        int64_t remainder = 0;         // lost to the integer division of split pots and of the jackpot
        int32_t jackpotSplit = 1;      // winners of the last pot that had a loser
        int64_t jackpotPaid = 0;       // taken from the room's jackpot
        int64_t jackpotWin = 0;        // the share of each of the first jackpotSplit chairs
        int64_t unpaid = 0;            // won by chairs whose player had left
    };

    explicit PokerTable(int chairs);

    // Side pots over a ranking (best first; groups and bets indexed by chair), with the level's
    // tax percentages. Ties are decided by the game's comparison. A chair whose group is of type
    // TYPE_NONE is out of the game: it wins nothing, and its chips above every bet of the chairs
    // still in it go to the top pot as dead money. No jackpot here.
    using Compare = int (*)(_CardGroup* a, _CardGroup* b, bool typesKnown);
    static SPotResult settlePots(const int* ranking, int chairs, const _CardGroup* groups,
                                 const int64_t* handBet, int winTax, int jackpotTax, Compare compare);

    // A bet of the turn chair: negative folds, 0 checks, positive adds chips (all-in at or above
    // the table money). Used by command 203, time-outs and bots.
    int handleUserBet(int chair, int64_t amount);
    // 205: shows or hides a seated player's hand to the table.
    int handleUserPublicCards(CUserInfo* user, const uint8_t* bytes, size_t length);

    // The next game deals these cards first, in dealing order, taking each out of the deck;
    // random draws follow once the list runs out. For tests and fixed deals.
    void presetDeal(const std::vector<int>& cards);

    int getChairs() const { return chairs; }
    int getState() const { return state; }
    int getTurnChair() const { return turnChair; }
    int64_t getPot() const { return pot; }
    // The pot between the first bet and the showdown's payout.
    int64_t getChipsHeld() const override { return state == kStateIdle ? 0 : pot; }
    int64_t getRoundBet() const { return roundBet; }
    int64_t getHandBet(int chair) const { return validChair(chair) ? handBet[chair] : 0; }
    int getPlayerState(int chair) const { return validChair(chair) ? playerState[chair] : kPlayerOut; }
    int getActionState(int chair) const { return validChair(chair) ? actionState[chair] : kActionOut; }
    const _CardGroup& getHand(int chair) const { return hands[validChair(chair) ? chair : 0]; }
    int getRaiseCount() const { return raiseCount; }
    const SPotResult& getLastResult() const { return lastResult; }
    // Chairs by final hand, best first, as known from the deal.
    const int* getFinalRanking() const { return finalRanking; }
    const sAutoParam& getAutoParam(int chair) const { return autoParam[validChair(chair) ? chair : 0]; }
    // Bet amount over the pot: amount / (amount + pot).
    double getPotOdd(int64_t amount) const;
    // Players still in the game.
    int countInGame() const;

    // Shared virtual operations; the game commands are 203 (bet) and 205 (show the hand).
    int onUserMsg(CUserInfo* user, int cmdId, const uint8_t* bytes, size_t length) override;
    int canUserJoinRoom(CUserInfo* user, int chair) override;
    void onUserJoinRoom(CUserInfo* user, int chair) override;
    void onUserLeftRoom(CUserInfo* user, int chair) override;
    void onUserDis(CUserInfo* user, int chair) override;
    void onViewerJoinRoom(CUserInfo* user) override;
    void onViewerLeftRoom(CUserInfo* user) override;
    void onUserBuyIn(CUserInfo* user, int chair, int64_t amount) override;
    void onUserStandUp(CUserInfo* user, int chair) override;
    int onUserReady(CUserInfo* user, int chair) override;
    void onGameEnd() override;
    void onUpdate(float seconds) override;
    void onDestroy() override;
    int canUserLeftRoom(int chair) override;
    bool canSuddenEnd() const;

  protected:
    // The game's parts. Steps other than the shared ones go to onGameStep.
    void onDelayCall(int step) override;
    virtual void onGameStep(int step);
    // The next card or cards of the game (step 6).
    virtual void processDeal() = 0;
    // The start message (30) with the seconds it shows, to one user or (null) to the room.
    virtual void sendState(const CUserInfo* to, int seconds) = 0;
    // A bot's bet for the turn.
    virtual int64_t botBetAmount(int chair) = 0;
    // The final hand of a chair still in the game, for the showdown.
    virtual _CardGroup showdownGroup(int chair) = 0;
    virtual Compare comparison() const = 0;
    // True once the last card is out: the end of a betting round is the showdown.
    virtual bool isLastBettingRound() const = 0;
    // Where turn selection starts when the turn chair is negative; false ends the round.
    virtual bool prepareTurnPosition() { return false; }
    // A new betting round will follow, with at least two players able to bet.
    virtual void onNextRound() {}
    // Every bet, after it was applied; amount is what the request or the time-out asked.
    virtual void onBetMade(int /*chair*/, int64_t /*requested*/, int64_t /*added*/) {}
    // Winner chairs of the result message.
    virtual int resultWinnerCount(int jackpotSplit) const { return jackpotSplit; }
    // After the payout, before the result message.
    virtual void onPaidOut(const int* /*ranking*/) {}

    // The fields both state records name alike.
    template <typename Data>
    void fillState(Data& data) const {
        data.state = state;
        data.deckCount = deckCount;
        data.deck_count = static_cast<pb_size_t>(deckCapacity);
        std::copy(deck, deck + deckCapacity, data.deck);
        data.turnChair = turnChair;
        data.betUnit = betUnit;
        data.pot = pot;
        data.roundBet = roundBet;
        data.hands_count = static_cast<pb_size_t>(chairs);
        data.playerState_count = static_cast<pb_size_t>(chairs);
        data.actionState_count = static_cast<pb_size_t>(chairs);
        data.handBet_count = static_cast<pb_size_t>(chairs);
        for (int c = 0; c < chairs; ++c) {
            data.hands[c] = hands[c];
            data.playerState[c] = playerState[c];
            data.actionState[c] = actionState[c];
            data.handBet[c] = handBet[c];
        }
        data.lastRoundBet = lastRoundBet;
    }
    // The start message (30) with a state record, to one user or (null) to the room.
    template <typename Message, typename Data>
    void sendStart(const CUserInfo* to, int seconds, const Data& data, const pb_msgdesc_t* fields,
                   size_t size) {
        Message start{};
        start.cmdId = kCmdNotifyStartGame;
        start.data = data;
        start.seconds = seconds;
        if (to) {
            sendMsgTo(to->uid, &start, fields, size);
        } else {
            sendRoomMsg(&start, fields, size);
        }
    }

    // Steps shared by both games.
    void processChangeBetTurn();
    void processAutoCallFold();
    void processGameResult();

    // Dealing: an empty deck of capacity cards made of the given ids, then draws.
    void buildDeck(int firstId, int lastId);
    int drawCard();
    // The chips a chair still needs to match the round's highest bet, capped at its table money.
    int64_t toCallOf(int chair) const;
    // Blind or ante: the chips actually taken (a short stack goes all-in).
    int64_t postForced(int chair, int64_t amount);
    void clearHand(_CardGroup& hand) const;
    void addToHand(_CardGroup& hand, int card, int flag) const;
    // The player at a chair, or null.
    CUserInfo* userAt(int chair) const;
    int seatStatus(int chair) const;
    int64_t tableMoneyOf(int chair) const;
    bool validChair(int chair) const { return chair >= 0 && chair < chairs; }
    int countPlayingSeats() const;
    void endOfRound();
    // The chair's bot profile; drawn now when it has none yet.
    sAutoParam& botProfile(int chair);

    const int chairs;
    int32_t state;
    int32_t turnChair;
    int64_t betUnit;
    int64_t pot;
    int64_t roundBet;
    int64_t lastRoundBet;
    int32_t deck[52];
    int32_t deckCount;
    int32_t deckCapacity;
    _CardGroup hands[kMaxChairs];
    int32_t playerState[kMaxChairs];
    int32_t actionState[kMaxChairs];
    int64_t handBet[kMaxChairs];
    int32_t finalRanking[kMaxChairs];
    int32_t raiseCount;
    sAutoParam autoParam[kMaxChairs];
    bool hasAutoParam[kMaxChairs];
    SPotResult lastResult;
    MTRand_int32 generator;

  private:
    bool canAct(int chair) const;
    void leaveDuringGame(int chair, bool countQuit);
    void afterPlayerOut(int chair);

    std::vector<int> presetCards;    // for the next deal
    std::vector<int> dealingPreset;  // for the deal under way
    size_t presetNext;
};

}  // namespace SERVER
