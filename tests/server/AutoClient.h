#pragma once
// An automatic player for long tests: user 1 driven only through encoded
// requests to the front door, reading the answers from the client seam. It
// logs in, enters each game server in turn, joins a room by quick play or from
// the room list, plays its turns with simple legal moves (random requests of
// the game's ids where a legal move is not simple), now and then sends invalid
// or out-of-turn requests, chats, stands up and buys in again, leaves, logs out
// by disconnecting and moves on. One decision per second of server clock;
// every draw comes from its own seeded generator.
#include <pb.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "CGameConfig.h"

class AutoClient {
public:
    enum Phase { kLoggedOut, kLobby, kInGameServer, kSeated, kViewing };

    struct Counts {
        int64_t requests = 0;
        int64_t refused = 0;  // requests the server answered with a failure code
        int64_t results = 0;  // game results the player saw while seated
        int64_t resultsOf[kGameKindCount] = {0};  // the same by game server
        int64_t roomsJoined = 0;
        int64_t disconnects = 0;
        int64_t turnsPlayed = 0;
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
    // True once since the last call when a game result reached the player.
    bool takeResult();

    // What the long runs check, as a text naming the fault, empty when all is well: the stored
    // account decodes and holds the logged-in player's wallet plus table money; no wallet or table
    // money at any seat of any room is below zero.
    static std::string checkStoredAccount();
    static std::string checkSeatedChips();

private:
    void onMsg(const uint8_t* bytes, size_t length);
    int send(const void* record, const pb_msgdesc_t* fields);
    int sendHeader(int32_t cmdId);
    bool chance(int percent);
    int pick(int n);

    void stepLobby();
    void stepInGameServer();
    void stepSeated();
    void playTurn();
    void sendNoise();
    void chat();

    std::mt19937 rng;
    Phase phase = kLoggedOut;
    int gameSvrId = -1;        // where the player is, as the server answered
    int wantedGameSvrId = -1;  // where the player goes next
    int secondsLeft = 0;
    int chair = -1;
    int64_t bet = 0;
    bool myTurn = false;
    int turnPhase = 0;          // the Tá lả phase of the turn
    bool tableEmpty = true;     // Tiến lên: the next throw leads a round
    int firstCard = -1;         // Tiến lên: the card the opening throw must hold
    std::vector<int32_t> hand;  // my cards as the server dealt and moved them
    std::vector<int32_t> listedRooms;
    bool resultSeen = false;
    int idleSeconds = 0;
    int64_t resultsDecided = 0;  // results already weighed for leaving the table
    Counts counts;
};
