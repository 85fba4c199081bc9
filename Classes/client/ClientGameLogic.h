#pragma once
// The base of the six client game logics. The client room hands the logic every table message;
// the base handles what all games share (chat, ready, game start and end, bet change, joins and
// leaves), keeps the seat statuses and the room state in step with the game, and passes each
// game's own messages to the concrete logic. Every scene call tests first that the current scene
// is a table scene; without one the logic's own bookkeeping still runs.
//
// A concrete logic registers its factory for its game kinds (setGameLogicFactory); a kind
// without one gets the plain logic, which keeps only the shared state.
#include <cstdint>
#include <functional>

#include "GameConfig.pb.h"

class CUserInfo;

namespace CLIENT {

class CRoom;
class VantoSceneApi;

class CAbstractGameLogic {
  public:
    virtual ~CAbstractGameLogic();

    void init(const SGameLogicParam& param);
    int handleServerMsg(int cmd, const unsigned char* data, unsigned len);
    void handleUserReady(const unsigned char* data, unsigned len);
    void startGame(const unsigned char* data, unsigned len);
    // The room running, its seated and ready players playing, the connection state 5: called by
    // each game's onGameStart once its start message decoded.
    void markGameStarted();
    void endGame();
    void onChangeMinBet(const unsigned char* data, unsigned len, bool isNotify);
    void handleUserJoinRoom(CUserInfo* player, int chair);
    void handleUserLeftRoom(CUserInfo* player, int chair);
    void handleUserDis(CUserInfo* player, int chair);
    void handleUserChat(const unsigned char* data, unsigned len);

    virtual void onInit() = 0;
    virtual int onServerMsg(int cmd, const unsigned char* data, unsigned len) = 0;
    virtual void onUserJoinRoom(CUserInfo* player, int chair) = 0;
    virtual void onUserLeftRoom(CUserInfo* player, int chair) = 0;
    virtual void onUserDis(CUserInfo* player, int chair) = 0;
    virtual void onUserReady(CUserInfo* player, int chair) = 0;
    virtual void onGameStart(const unsigned char* data, unsigned len) = 0;
    virtual void onGameEnd() = 0;
    virtual void update(float dt) = 0;
    virtual void onDestroy() = 0;

    // The table scene when the current scene is one, else null.
    static VantoSceneApi* currentTable();
    // The line every logic writes when its room ends.
    void printDestroyLine() const;

    SGameLogicParam gameParam = SGameLogicParam_init_zero;
    CRoom* room = nullptr;
    // Set by each game start: the room was already playing when the start message came (the
    // message then describes a running game to a player who joined it late).
    bool startInRunningGame = false;
};

// What a game kind without its own logic gets: the shared bookkeeping only.
class PlainGameLogic : public CAbstractGameLogic {
  public:
    void onInit() override {}
    int onServerMsg(int, const unsigned char*, unsigned) override { return 0; }
    void onUserJoinRoom(CUserInfo*, int) override {}
    void onUserLeftRoom(CUserInfo*, int) override {}
    void onUserDis(CUserInfo*, int) override {}
    void onUserReady(CUserInfo*, int) override {}
    void onGameStart(const unsigned char*, unsigned) override { markGameStarted(); }
    void onGameEnd() override {}
    void update(float) override {}
    void onDestroy() override { printDestroyLine(); }
};

using GameLogicFactory = std::function<CAbstractGameLogic*()>;
// The logic of game kind 0..7 (a null factory forgets it).
void setGameLogicFactory(int gameKind, GameLogicFactory factory);
// A new logic for the game kind (the plain one when none was registered); null outside 0..7.
CAbstractGameLogic* createGameLogic(int gameKind);

}  // namespace CLIENT
