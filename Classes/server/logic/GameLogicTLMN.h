#pragma once
// The Tiến lên referee of every Tiến lên room: four seats paid by the cards
// left in the losers' hands (game kind 1), the same on two seats (kind 2),
// and four seats paid by finishing rank (kind 7). It deals, decides who
// opens, runs the turns with their time-outs, judges every throw and pass,
// settles the chops of 2s, detects instant wins, pays every game, and plays
// the bots' moves. The bots see every playing seat's hand partition.
#include <cstddef>
#include <cstdint>

#include "CAbstractGameLogic.h"
#include "MTRand.h"
#include "PlayerStates.h"
#include "TLMN.pb.h"
#include "TLMNRule.h"

class CUserInfo;

namespace SERVER {

class GameLogicTLMN : public CAbstractGameLogic {
  public:
    static constexpr int kMaxSeats = 4;
    static constexpr int kDeckSize = 52;

    // Game states kept in TLMNData.state.
    enum State { kStateNone = 0, kStateDealt = 5, kStatePlaying = 7 };
    // Pending delayed steps.
    enum Step {
        kStepChangeTurn = 2,
        kStepThrowCard = 8,  // the end of a turn's time
        kStepRankResult = 12,
        kStepEndGame = 13,
    };
    // Seconds of the game's timings.
    static constexpr int kFirstTurnSeconds = 8;
    static constexpr int kTurnSeconds = 17;
    static constexpr int kNextTurnSeconds = 1;
    static constexpr int kRankResultSeconds = 3;
    static constexpr int kResultSeconds = 7;
    // A human holding this much table money makes the strengthened bot hand possible.
    static constexpr int64_t kRichHuman = 1000000;

    // Encoded sizes passed to the sends.
    static constexpr size_t kStartGameSize = 1573;
    static constexpr size_t kChangeTurnSize = 28;
    static constexpr size_t kThrowCardSize = 206;
    static constexpr size_t kGameResultSize = 149;
    static constexpr size_t kUSize = 436;
    static constexpr size_t kRankSize = 39;

    GameLogicTLMN();
    ~GameLogicTLMN() override;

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
    // What the seats that left the running game paid, and the rank variant's jackpot shares,
    // until the result pays them out.
    int64_t getChipsHeld() const override;
    // A chair in a running game may not take its chips out of it, as it may not leave.
    bool canUserStandUp(int chair) override;

    // Timing and turns.
    void setDelayFunc(int step, int seconds);
    void onDelayCall(int step) override;
    void onDelayChangeTurn();
    void doChangeTurn(int chair);
    bool canResetTurn();
    int getNextCanTurnChair(int chair);
    void onDelayThrowCard();

    // Throws and passes: 0, or -15 (wrong state, second action in a turn),
    // -12 (out of turn without four consecutive pairs), -17 (refused).
    int handleUserThrowCard(CUserInfo* user, const uint8_t* bytes, size_t length);
    int handleUserThrowCardEx(int chair, CommandNotifyThrowCardTLMN message);
    // Its parts: a pass, a throw (both answer 0 or the refusal, leaving everything as it was when
    // refused), and the chop paid when a round closes by passes.
    int takePass(int chair);
    int takeThrow(int chair, const CommandNotifyThrowCardTLMN& message, bool inTurn);
    void settleChop(CommandNotifyThrowCardTLMN& notice);

    // The deal.
    void initNewGame();
    // The deal's parts: the per-game state and the players (reporting the last bot's chair, whether
    // a human plays and the richest human's table money), the chair that gets a strengthened hand
    // (-1 for none) with its lowest kind and spread, and the thirteen cards of every player.
    void resetForDeal(int* botChair, bool* humanPlays, int64_t* richest);
    int chooseStrongChair(int botChair, bool humanPlays, int64_t richest, int* minKind, int* spread);
    void dealHands(int strongChair, int minKind, int spread);
    // The opener of the dealt game: the last winner, else the holder of the lowest card.
    void chooseOpener();
    void initFakeCards(int mode, int minKind, int spread);
    void makeCardsRandom(int moves);
    int dealRandomCard(int chair);
    void initTestCase(int id, int bots);
    void init1TestCase();

    // Payments and results.
    int64_t getNormalLoseMoney(int chair);
    void updateRankMoney(int chair, int rank);
    void processU(int chair, _CardGroup cards);
    void processGameResult(int chair);
    void processGameResultTLDL(int chair);
    void processGameResultTLTT();

    // Small seat helpers.
    int getNextPlayingChair(int chair);
    int countCurCanTurn();
    int countCurPlaying();
    void resetCanTurn();

    // Bots: hand evaluation and following.
    void getAutoDataScore(int chair, int* wins, int* losses);
    int canThrowCardGroup(_CardGroup group, int chair);
    _CardGroup getGreaterAutoGroup(int chair, _CardGroup table);
    _CardGroup getFinalGreaterAutoGroup(int chair, _CardGroup table);
    void tryThrow4Pair();
    int countAutoDataCards(int chair);

    // Bots: leading and the whole move; autoThrowCard answers 1 when its
    // choice was accepted, 0 when it passed instead or had no cards.
    int autoThrowCard(int chair, int firstCard);
    _CardGroup getFinalStartTurnAutoGroup(int chair, int firstCard);
    _CardGroup getStartTurnAutoGroup(int chair, int firstCard);
    _CardGroup getStartTurnAutoGroupTLDL(int chair, int firstCard);
    _CardGroup getStartTurnAutoGroupTLTT(int chair, int firstCard);

  protected:
    // The measures a bot takes before it leads, for its own chair.
    struct SLeadView;
    // What a following bot knows before it answers the table.
    struct SFollowView;

    TLMNData gameData;
    int32_t numSeats;
    bool isTLTT;
    int32_t twoPenaltyUnit;
    int32_t chopTwoUnit;
    int32_t bombPenaltyUnit;
    int32_t chopOverStake;
    int32_t specialUnit;
    int32_t deck[kDeckSize];
    int32_t deckCount;
    TLMNRule::SAutoTLMNData autoData[kMaxSeats];
    bool isBot[kMaxSeats];
    bool unseenCards[kDeckSize];
    bool botPlaying;
    bool twosOutstanding;
    int32_t chopStake;     // in units of the bet
    bool chopChain;        // a chop of a 2 happened this round
    int32_t choppedChair;  // the chair that will pay the chop; -1 once it is settled
    // The two players of the pending chop as they sat when it was thrown; one becomes null when
    // he leaves the game, and a chop whose players are not both still there settles nothing.
    CUserInfo* chopPayer;
    CUserInfo* chopReceiver;
    bool turnUsed;
    int32_t playerCount;
    int32_t nextRank;
    int32_t ranks[kMaxSeats];
    int64_t rankMoney[kMaxSeats];
    int64_t jackpotShare;
    int64_t quitMoney[kMaxSeats];
    bool hasActed[kMaxSeats];
    int32_t lastWinner;
    int32_t testId;
    bool testFlag;
    MTRand_int32 rand;  // a handle on the server's shared generator

    uint32_t next() { return rand(); }
    bool validChair(int chair) const { return chair >= 0 && chair < numSeats; }
    bool plays(int chair) const { return validChair(chair) && gameData.playerStates[chair] == kTLMNPlayerIn; }
    int64_t bet() const;
    CUserInfo* userAt(int chair) const;
    int handCount(int chair) const { return CardUtils::countOf(gameData.hands[chair]); }
    // The first chair from `chair` on (wrapping, `chair` itself first) that may act; -1 none.
    int firstCanTurnFrom(int chair) const;
    CommandNotifyThrowCardTLMN makeThrow(int chair, const _CardGroup& cards, int type) const;
    void sendStartGame(uint32_t uid, bool toRoom, int seconds);
    // A playing seat that leaves or disconnects pays at once; the game may end.
    void departure(CUserInfo* user, int chair);
    // The player at a chair dealt into this game who has not left it (null otherwise).
    CUserInfo* playerInGame(int chair) const;
    // Drops a player who leaves the game (a departure, a stand-up) from the pending chop.
    void forgetChopPlayer(const CUserInfo* user);

    // Payments.
    // Pays the winner the pot less taxes (and the jackpot when it is due) and
    // fills the fields that the results of a game and of an instant win share.
    CommandNotifyGameResultTLMN payWinner(int winner, const int64_t* changes, int64_t pot,
                                          int64_t extraJackpot);
    void finishResult(int winner);
    // Ranks a player who emptied his hand (rank variant); false when that ended the game.
    bool onPlayerOut(int chair);
    void standUpPoorPlayers();

    // Bots.
    int closestOpponent(int chair, int* units) const;
    int unitCount(int chair) const;
    int singleTwoCount(int chair) const;
    _CardGroup lowestSingleTwo(int chair) const;
    _CardGroup startTurnAutoGroup(int chair, int firstCard, bool countingRules);
    // The answers to the table: each is true when it chose (the pass included), in the order
    // followSingle, or followWithType, followPairFromParts and followWithTwos for the others.
    bool followSingle(const SFollowView& v, _CardGroup* answer);
    bool followSingleAgainstClosest(const SFollowView& v, _CardGroup* answer);
    bool followWithType(const SFollowView& v, int t, _CardGroup* answer);
    bool followPairFromParts(const SFollowView& v, _CardGroup* answer);
    bool followWithTwos(const SFollowView& v, _CardGroup* answer);
    _CardGroup leadTwoUnits(const SLeadView& v);
    _CardGroup leadAgainstOneMove(const SLeadView& v);
    _CardGroup leadAgainstFewMoves(const SLeadView& v);
    _CardGroup leadAgainstManyMoves(const SLeadView& v);
    bool followUpScore(const SLeadView& v, int kind, _CardGroup* best);
    _CardGroup fallbackLead(const SLeadView& v);

    static _CardGroup passGroup();
    static _CardGroup singleOf(int card);
    static int lastCard(const _CardGroup& g) {
        const int n = CardUtils::countOf(g);
        return n > 0 ? g.cards[n - 1] : -1;
    }
    static bool isBomb(const _CardGroup& g) { return g.groupType >= TLMNRule::TYPE_THREE_PAIRS; }
};

}  // namespace SERVER
