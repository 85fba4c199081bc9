#pragma once
// The Mậu binh referee (game kind 6): four chairs, 13 cards each, 70 seconds
// to arrange them into a first row of five cards, a second of five and a
// last of three, each at least as strong as the next. At the showdown every
// pair of players settles row by row with multipliers for strong rows;
// special hands, fouled arrangements, winning all three rows and beating
// every opponent change the payment, and a sweep wins the room's jackpot.
// Bots receive prebuilt, already arranged hands and show them after a delay.
#include <cstddef>
#include <cstdint>

#include "Binh.pb.h"
#include "CAbstractGameLogic.h"
#include "CardGroup.pb.h"
#include "MTRand.h"
#include "PlayerStates.h"

class CUserInfo;

namespace SERVER {

// One chair's arrangement and what it won against each opponent.
struct sBinhUserData {
    _CardGroup chi[3];       // rows 1 to 3, evaluated; a special hand keeps its 13 cards in chi[0]
    int32_t binhType;        // GameLogicBinh::BinhType
    int64_t chiMoney[4][3];  // per opponent, each row's result (positive = won)
    int64_t money[4];        // per opponent, the total
};

class GameLogicBinh : public CAbstractGameLogic {
  public:
    static constexpr int kNumChairs = 4;
    static constexpr int kNumRows = 3;
    static constexpr int kHandSize = 13;
    static constexpr int kDeckSize = 52;
    static constexpr int kArrangeSeconds = 70;
    static constexpr int kBotShowMin = 20;  // a bot shows 20 to 59 seconds after the deal
    static constexpr int kBotShowRange = 40;
    static constexpr int kLeavePenaltyBets = 6;
    static constexpr int kSpecialBets = 6;
    static constexpr int kDragonBets = 12;
    static constexpr int kEndSecondsBase = 16;    // seconds from the result to the end of the game,
    static constexpr int kEndSecondsPerSeat = 9;  // plus these for each player beyond two
    static constexpr int kTimeOutIdleMarks = 3;
    static constexpr int kLuckyEasyMaxPoints = 59;  // a lucky human with more points gets no easy bots
    static constexpr int kMaxComponentDraws = 49;
    static constexpr int kBotHandTries = 5;
    static constexpr int kAutoGroupTries = 3;

    enum State : int32_t { kStateResult = 0, kStateArranging = 5 };
    enum SeatState : int32_t {
        kSeatOut = kBinhSeatOut,
        kSeatArranging = kBinhSeatArranging,
        kSeatLeft = kBinhSeatLeft,
        kSeatShown = kBinhSeatShown,
    };
    enum BinhType : int32_t {
        kBinhNone = -1,
        kBinhFouled = 0,
        kBinhOrdinary = 1,
        kBinhThreeStraights = 2,
        kBinhThreeFlushes = 3,
        kBinhSixPairs = 4,
        kBinhDragon = 5,
    };
    enum Step : int32_t { kStepResult = 12, kStepEndGame = 13, kStepStartGame = 14 };

    GameLogicBinh();
    ~GameLogicBinh() override;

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
    // A chair still in the arranging or showing game may not take its chips out of it: leaving
    // costs the penalty, standing up would cost nothing.
    bool canUserStandUp(int chair) override;

    // ---- The deal ----
    void initNewGame();
    // n times, a card drawn from the deck moves to its end.
    void makeCardsRandom(int n);
    // The deck without its lowest kinds, for a lucky human at a table without bots.
    void initFakeCards();

    // ---- Bots' hands (prebuilt, already arranged) ----
    _CardGroup dealCardForAIHard(const int32_t* deck, int count);
    _CardGroup dealCardForAIEasy(const int32_t* deck, int count);
    // An arranged hand of the row types (rows 1 to 3) from the given cards; fewer than 13 cards
    // when it cannot be built. The cards are not taken out of the deck.
    _CardGroup makeAutoGroup(const int types[kNumRows], const int32_t* deck, int count);
    // A bot shows its hand as dealt, as an ordinary arrangement.
    void makeAutoBinhGroup(int chair);

    // ---- Showing ----
    int handleUserShowCards(CUserInfo* user, const uint8_t* bytes, size_t length);
    int handleUserShowCardsEx(CUserInfo* user, const CommandNotifyShowCardsBinh& message);
    bool canEndGame() const;

    // ---- Evaluation and payment ----
    // Rows 1, 2 and 3: the first five cards, the next five and the last three.
    static void copyUserData(const _CardGroup& hand, sBinhUserData& data);
    // Evaluates the rows; out of order, the arrangement is fouled.
    static void makeUserData(sBinhUserData& data);
    // One row evaluated; A-5-4-3-2 counts as a straight, ordered A, 2, 3, 4, 5.
    static _CardGroup findBestGroup(const _CardGroup& row);
    static bool is3Straight(const _CardGroup& cards);
    // The multiplier of a won row: row index 0 to 2.
    static int getWinMoney(int type, int row);
    // Settles chair i against chair j from i's side; 1 when i won all three rows.
    int compare(int i, int j);
    void processGameResult();

    void onDelayCall(int step) override;

    const BinhData& getBinhData() const { return binhData; }
    const sBinhUserData& getUserData(int chair) const { return userDatas[chair]; }
    int64_t getPenalty(int chair) const { return penalty[chair]; }
    // The penalties of the chairs that left the arranging game, until the result shares them.
    int64_t getChipsHeld() const override;
    int getBotCountdown(int chair) const { return botCountdown[chair]; }
    int getDeckCount() const { return deckCount; }
    // Replaces a chair's dealt hand (tests set hands after the deal).
    void setHand(int chair, const _CardGroup& hand);
    void setUserData(int chair, const sBinhUserData& data) { userDatas[chair] = data; }

  private:
    CUserInfo* playerAt(int chair) const;
    bool isChair(int chair) const { return chair >= 0 && chair < kNumChairs; }
    void resetUserData(int chair);
    // Deals from the end of the deck until the chair holds 13 cards.
    void fillHand(int chair);
    void leaveGame(CUserInfo* user, int chair);
    void sendStart(CUserInfo* toUser, int seconds);
    void checkSpecialClaim(int chair, const _CardGroup& cards, int claim);
    _CardGroup makeBotHand(bool easy);
    // Row types drawn from the strong (hard) or the weaker (easy) table, then up to three builds.
    _CardGroup dealCardForAI(bool easy, const int32_t* deck, int count);
    // The result's parts: the sweep (answers the sweeper, -1 for none), the taxed change of
    // each shown chair, the jackpot and the payment, and the cards and types shown.
    int settleSweep(const int* shownChairs, int shownCount);
    void taxChanges(const int* shownChairs, int shownCount, int64_t held, int64_t* changes);
    void payChanges(const int* shownChairs, int shownCount, int sweeper, int64_t* changes,
                    CommandNotifyGameResultBinh& result);
    void fillResult(const int* shownChairs, int shownCount, CommandNotifyGameResultBinh& result);

    BinhData binhData;
    MTRand_int32 generator;
    int32_t deck[kDeckSize];
    int32_t deckCount;
    bool shown[kNumChairs];
    int64_t penalty[kNumChairs];  // taken from a chair that left during the game, shared at the result
    sBinhUserData userDatas[kNumChairs];
    int32_t botCountdown[kNumChairs];
};

}  // namespace SERVER
