#pragma once
// An automatic player for long tests: user 1 driven only through encoded
// requests to the front door, reading the answers from the client seam. It
// logs in, enters each game server in turn, joins a room by quick play or from
// the room list, and plays as a careful player would so that its chips last:
// simple legal moves drawn from the rule engines (the smallest greater group in
// Tiến lên, melds kept and the loosest card thrown in Tá lả, a legal
// arrangement in Mậu binh, weak poker hands folded), a sensible buy-in, a table
// left after losing half of it, and, when short of chips, the rewards a player
// may claim (free chips, videos, the daily gift, a gift code) and at last a
// store purchase. Now and then it sends invalid or out-of-turn requests,
// chats, stands up and buys in again, leaves, logs out by disconnecting and
// moves on. One decision per second of server clock; every draw comes from its
// own seeded generator.
#include <pb.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "CGameConfig.h"
#include "CardGroup.pb.h"

class AutoClient {
  public:
    enum Phase { kLoggedOut, kLobby, kInGameServer, kSeated, kViewing };

    struct Counts {
        int64_t requests = 0;
        int64_t refused = 0;                      // requests the server answered with a failure code
        int64_t results = 0;                      // game results the player saw while seated
        int64_t resultsOf[kGameKindCount] = {0};  // the same by game server
        int64_t roomsJoined = 0;
        int64_t disconnects = 0;
        int64_t turnsPlayed = 0;
        int64_t secondsSeatedOf[kGameKindCount] = {0};  // seconds in a chair, by game server
        int64_t secondsShort = 0;  // seconds logged in with too few chips for the cheapest table of the game
        int64_t tablesLeftAfterLoss = 0;  // tables left because half the buy-in was gone
        int64_t rewardClaims = 0;         // free-chip, video, daily gift and gift code claims
        int64_t purchases = 0;            // store purchases sent
    };

    explicit AutoClient(uint32_t seed);
    ~AutoClient();

    // Installs the client seam's message hook; the client must outlive the server's sends.
    void attach();

    // The game server to play next, and how many seconds to stay there before moving on.
    void playGame(int gameSvrId, int seconds);
    // Asks to leave the room, or the game server outside a room; the answers move the phase.
    void goHome();
    // Outside every game server.
    bool isHome() const;

    // One second's decision; call it once after every server tick.
    void step();

    Phase getPhase() const { return phase; }
    int getGameSvrId() const { return gameSvrId; }
    const Counts& getCounts() const { return counts; }
    // The player's chips as the last answer showed them: wallet plus table money.
    int64_t getChips() const { return wallet + tableMoney; }
    // Hold'em: the public cards as the player saw them dealt, and whether the turn is his.
    const std::vector<int32_t>& getBoard() const { return board; }
    bool isMyTurn() const { return myTurn; }
    // True once since the last call when a game result reached the player.
    bool takeResult();

    // What the long runs check after a result, as a text naming the fault, empty when all is
    // well: the stored account decodes and holds the logged-in player's wallet plus table money.
    static std::string checkStoredAccount();

    // A legal Mậu binh arrangement of a dealt hand: the strongest five cards first, the strongest
    // five of the rest next and the last three at the end; empty for a hand of another size.
    static std::vector<int32_t> arrangeBinh(const std::vector<int32_t>& cards);
    // The Tiến lên group to throw from the hand onto the table's combination (type -1: the throw
    // leads, holding the opening card when the hand has it); a group of type -1 is a pass.
    static _CardGroup chooseThrowTLMN(const std::vector<int32_t>& hand, const _CardGroup& tableGroup,
                                      int firstCard);

  private:
    static constexpr uint32_t kMe = 1;  // the player is user 1

    static bool isTLMN(int gs);
    static bool isPoker(int gs);
    static _CardGroup groupOf(const int32_t* cards, size_t count);

    void onMsg(const uint8_t* bytes, size_t length);
    void onStartGame(const uint8_t* bytes, size_t length);
    void onThrowCard(const uint8_t* bytes, size_t length);
    void onGameCommand(int32_t cmdId, const uint8_t* bytes, size_t length);
    int send(const void* record, const pb_msgdesc_t* fields);
    int sendHeader(int32_t cmdId);
    bool chance(int percent);
    int pick(int n);

    void stepLobby();
    void stepInGameServer();
    void stepSeated();
    void stepViewing();
    void leaveOrDisconnect();
    // Notes the buy-in once seated and, after each result, whether this table is done with.
    void checkStopLoss();
    // Claims one thing a player short of chips may claim; false when there is nothing left to claim.
    bool claimChips();
    void refreshChips();
    // The chips the cheapest table of the game asks for: its lowest bet times the buy-in ratio.
    int64_t cheapestTable() const;
    void playTurn();
    void playPoker();
    void playTLMN();
    void playTala();
    void playBinh();
    void sendNoise();
    void chat();
    _CardGroup handGroup() const;
    void removeFromHand(int32_t card);

    std::mt19937 rng;
    Phase phase = kLoggedOut;
    int gameSvrId = -1;        // where the player is, as the server answered
    int wantedGameSvrId = -1;  // where the player goes next
    int secondsLeft = 0;
    int chair = -1;
    int64_t bet = 0;
    bool myTurn = false;
    int turnPhase = 0;           // the Tá lả phase of the turn
    std::vector<int32_t> hand;   // my cards as the server dealt and moved them
    std::vector<int32_t> eaten;  // Tá lả: the cards of my hand taken from a discard pile
    std::vector<int32_t> listedRooms;
    bool resultSeen = false;
    int idleSeconds = 0;
    int64_t resultsDecided = 0;  // results already weighed for leaving the table

    // Money as the player's info answers show it, and the rewards of this login.
    int64_t wallet = 0;
    int64_t tableMoney = 0;
    int64_t buyInChips = 0;  // the table money right after sitting down
    bool leaving = false;    // this table is done with: leave once the referee lets the player go
    bool rewardTaken[4] = {false, false, false, false};  // rating, share, invite, like
    int videosLeft = 0;
    bool dailyGiftChecked = false;
    bool giftCodeTried = false;
    int purchaseCount = 0;

    // Tiến lên: the combination on the table (type -1: the next throw leads) and the opening card.
    _CardGroup tableGroup = {};
    int firstCard = -1;
    // Poker: what each chair has put in this game and the highest of the round, and the public cards.
    int64_t handBet[8] = {0};
    int64_t roundBet = 0;
    std::vector<int32_t> board;
    int publicCardChosen = 0;
    // Tá lả: the last discard, which the next player may eat.
    int lastThrowChair = -1;
    int lastThrowCard = -1;
    // Mậu binh: seconds before showing the arrangement.
    int arrangeSeconds = 0;

    Counts counts;
};
