#pragma once
// The referee base. Every open room owns one referee derived from this class.
// The base does what is the same for every game: it routes the room's
// commands, handles the table-level ones (chat, ready, buy-in, stand-up,
// invitation, bet change), answers a join with the whole table, seats bots
// with chips, starts games by a countdown and ends them, keeps the table's
// owner, lets bots chat and quit, and offers the luck helpers. A derived
// referee plays its game through the sixteen virtual operations below and
// times itself with one pending delayed step. Every timer counts whole
// one-second ticks.
#include <pb.h>

#include <cstddef>
#include <cstdint>

#include "GameConfig.pb.h"
#include "logic/DelayedStep.h"

class CUserInfo;
struct SWorldStat;

namespace SERVER {

class CRoom;

// One amount split into what its winner keeps and the two cuts taken from it. Exact integers:
// net = amount x (100 - winTax - jackpotTax) / 100 truncated, jackpot = amount x jackpotTax / 100
// truncated, and the win tax is what is left, so net + winTax + jackpot == amount always.
struct STaxSplit {
    int64_t net;
    int64_t winTax;
    int64_t jackpot;
};

class CAbstractGameLogic {
  public:
    // Seconds of the countdowns the base sets.
    static constexpr int kStartDelay = 4;        // after a buy-in, a join or a game end
    static constexpr int kStartDelayMax = 10;    // a countdown already in 4..10 is kept
    static constexpr int kBetChangeDelay = 10;   // after a bet change
    static constexpr int kBotDelayPlaying = 50;  // next bot while a game runs
    static constexpr int kIdleStandUp = 2;       // idle count that stands a player up at the end
    static constexpr int kMaxInvitees = 10;

    CAbstractGameLogic();
    virtual ~CAbstractGameLogic();
    CAbstractGameLogic(const CAbstractGameLogic&) = delete;
    CAbstractGameLogic& operator=(const CAbstractGameLogic&) = delete;

    // Called by the room.
    void init(const SGameLogicParam& param);
    void setRoom(CRoom* room);
    CRoom* getRoom() const;
    const SGameLogicParam& getParam() const;
    int handleUserMsg(CUserInfo* user, int cmdId, const uint8_t* bytes, size_t length);
    // The room's notices: after it placed the user for a join; before it frees the seat for a
    // leave or a disconnection.
    void handleUserJoinRoom(CUserInfo* user);
    void handleUserLeftRoom(CUserInfo* user);
    void handleUserDis(CUserInfo* user);
    void update(float seconds);

    // Table-level commands.
    int handleUserReady(CUserInfo* user);
    int handleUserBuyIn(CUserInfo* user, const uint8_t* bytes, size_t length);
    int handleUserStandUp(CUserInfo* user);
    int handleRequestInvitePlay(CUserInfo* user, const uint8_t* bytes, size_t length);
    int handleRequestChangeMinBet(CUserInfo* user, const uint8_t* bytes, size_t length);
    int handleNotifyChangeMinBet(CUserInfo* user, const uint8_t* bytes, size_t length);

    // Offered to the derived referees.
    void startGame();
    void endGame();
    void sendMsgTo(uint32_t uid, const void* record, const pb_msgdesc_t* fields, size_t size);
    void sendRoomMsg(const void* record, const pb_msgdesc_t* fields, size_t size);
    void sendRoomMsgExcept(uint32_t uid, const void* record, const pb_msgdesc_t* fields, size_t size);
    bool decodePBCmd(const uint8_t* bytes, size_t length, const pb_msgdesc_t* fields, void* record);

    int canAddAutoBot();
    void addAutoBot();
    int getCurNumAutoBot() const;

    void doAutoChat(int chair, int kind);
    void rndAutoEmo(int chair, int kind, int delay);
    void setAutoChat(int chair, int kind, int countdown);
    void rndAutoReplyEmo();

    int getLuckyChair();
    void setWinChair(int chair);
    void checkResetLuck(CUserInfo* user);

    void addIdle(int chair);
    void resetIdle(int chair);
    int changeRoomOwner(int leavingChair);
    void addRapeQuit();
    void setCurLogicUpdateId(int id);
    void setCurLogicStep(int a, int b);

    // Chips the referee holds in the middle of a game (a pot, penalties owed to the winner);
    // they return to the tables at the result.
    virtual int64_t getChipsHeld() const { return 0; }

    int getStartCountdown() const { return startCountdown; }
    int getAddBotCountdown() const { return addBotCountdown; }
    int getRoomOwnerChair() const { return roomOwnerChair; }
    int getAutoChatCountdown() const { return autoChatCountdown; }

    // The referee's one pending delayed step: set together with its seconds, a new one
    // replaces it. A referee whose bots think for a moment sets its own seconds first.
    void setDelayFunc(int step, int seconds) { delay.set(step, seconds); }
    int getDelayStep() const { return delay.step; }
    int getDelaySeconds() const { return delay.seconds; }

    // The referee's game, in slot order (the destructor comes first).
    virtual void onInit() = 0;
    virtual int canUserJoinRoom(CUserInfo* user, int chair) = 0;
    virtual int onUserMsg(CUserInfo* user, int cmdId, const uint8_t* bytes, size_t length) = 0;
    virtual void onUserJoinRoom(CUserInfo* user, int chair) = 0;
    virtual void onUserLeftRoom(CUserInfo* user, int chair) = 0;
    virtual void onUserDis(CUserInfo* user, int chair) = 0;
    virtual void onViewerJoinRoom(CUserInfo* user) = 0;
    virtual void onViewerLeftRoom(CUserInfo* user) = 0;
    virtual void onUserBuyIn(CUserInfo* user, int chair, int64_t amount) = 0;
    virtual void onUserStandUp(CUserInfo* user, int chair) = 0;
    virtual int onUserReady(CUserInfo* user, int chair) = 0;
    virtual void onGameStart() = 0;
    virtual void onGameEnd() = 0;
    virtual void onUpdate(float seconds) = 0;
    virtual void onDestroy() = 0;
    virtual int canUserLeftRoom(int chair) = 0;

  protected:
    // Runs the pending step that fell due: the referee's own dispatcher.
    virtual void onDelayCall(int step) = 0;
    // One second of the pending step: its countdown goes down and, on reaching 0, the step is
    // recorded for diagnostics and run. Steps of one referee never overlap. Each referee's
    // onUpdate calls it once, before or after its own countdowns as its game needs.
    void runDelayedStep();
    // True when a bot sits at that chair: false for an empty seat, one left during the game
    // or a chair outside the table.
    bool isBotChair(int chair) const;
    // Stands the player at that chair up as the end of a game does for an idle or short player: the
    // room's stand-up, a new owner when it owned the table, the notice to the room, onUserStandUp.
    // False when nobody sits there.
    bool standUpPlayer(int chair);
    // Asked before a stand-up request moves anything: a referee whose game would let the chair
    // take its table money out of a running game without paying answers false.
    virtual bool canUserStandUp(int chair);
    // Counts what a result paid to its winners (after tax) and the win tax it took, for the world's
    // summary. Jackpot shares and payouts are counted by the room.
    void countPayout(int64_t paid, int64_t tax);
    // Every tax and jackpot share of every referee goes through here (percents outside 0..100 are
    // clamped; a negative amount pays no tax).
    static STaxSplit splitTax(int64_t amount, int winTaxPercent, int jackpotTaxPercent);
    // Adds to one of the world's figures of the room's game server.
    void countFigure(int64_t SWorldStat::*figure, int64_t amount);

    SGameLogicParam param;  // a copy of the room level
    CRoom* room;            // not owned
    int32_t startCountdown;
    int32_t addBotCountdown;
    int32_t roomOwnerChair;
    int32_t winChair;
    int32_t luckyChair;
    int32_t autoChatCountdown;
    int32_t autoChatChair;  // -1: a random bot
    int32_t autoChatKind;
    DelayedStep delay;  // the referee's pending step

  private:
    void sendToRoom(const uint32_t* except, const void* record, const pb_msgdesc_t* fields, size_t size);
    void buyInOnJoin(CUserInfo* user, int chair);
    int64_t makeBotWallet() const;
    void sendJoinRoomSuccess(CUserInfo* user);
    void sendUserJoinRoom(CUserInfo* user, int chair, bool exceptJoiner);
    void sendUserLeftRoom(CUserInfo* user, int chair, bool exceptLeaver);
    void armStartCountdown();
    void armBotCountdown();
    void leaveSeat(CUserInfo* user, bool disconnected);
    void standUpIdlePlayers();
    void tickBotPatience();
    bool isOwnerChair(const CUserInfo* user) const;
    int seatedChair(const CUserInfo* user) const;
};

}  // namespace SERVER
