#pragma once
// A referee for tests: a trivial game that starts, runs a few ticks and ends,
// the first playing chair paying the room's bet to the next one, taxed with
// the level's percentages, the jackpot share added to the room's jackpot and
// the jackpot paid to the winner when it is due. It counts every call the
// base makes and can be told to throw, to refuse, or to keep its players.
#include <stdexcept>
#include <string>
#include <vector>

#include "CAbstractGameLogic.h"

class TestReferee : public SERVER::CAbstractGameLogic {
  public:
    enum Step { kStepNone = -1, kStepResult = 1 };
    static constexpr int kGameSeconds = 3;  // ticks from the start to the result

    // Every referee made by the factory while a test runs, in creation order.
    static std::vector<TestReferee*>& made();
    // Installs the factory on the server core (also clears the list above).
    static void install();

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

    ~TestReferee() override;

    void onDelayCall(int step) override;

    // What the base called, and with what.
    int inits = 0, gameStarts = 0, gameEnds = 0, destroys = 0, updates = 0;
    int joins = 0, leaves = 0, disconnects = 0, viewerJoins = 0, viewerLeaves = 0, buyIns = 0, standUps = 0;
    std::vector<int> gameCommands;    // ids given to onUserMsg
    std::vector<int> seatsAtGameEnd;  // seat statuses seen by onGameEnd
    int playersAtGameEnd = -1;

    // Behaviour switches.
    bool throwOnCommand = false;
    bool throwOnUpdate = false;
    int readyAnswer = 1;
    int leaveAnswer = 1;
    int joinAnswer = 1;

    // The base's countdowns and owner, set directly by tests.
    void setStartCountdown(int seconds) { startCountdown = seconds; }
    void setAddBotCountdown(int seconds) { addBotCountdown = seconds; }
    void setLuckyChair(int chair) { luckyChair = chair; }
    int getWinChair() const { return winChair; }

    int64_t lastPaid = 0;  // what the winner of the last game received
};
