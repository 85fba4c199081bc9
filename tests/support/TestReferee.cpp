/*
 * Runs a minimal game from start notice to result: onGameStart arms the result step, onUpdate
 * drives the countdown, and onDelayCall settles the money and ends the game. The other callbacks
 * count calls or return the answer a test has set. The factory and the destructor share one static
 * list, through which a test reaches the referees created by the server core.
 */
#include "TestReferee.h"

#include "CBaseServer.h"
#include "CRoom.h"
#include "CUserInfo.h"
#include "Command.pb.h"
#include "CommandIds.h"

std::vector<TestReferee*>& TestReferee::made() {
    static std::vector<TestReferee*> referees;
    return referees;
}

void TestReferee::install() {
    made().clear();
    CBaseServer::setGameLogicFactory([](int, int) -> SERVER::CAbstractGameLogic* {
        TestReferee* referee = new TestReferee();
        made().push_back(referee);
        return referee;
    });
}

// Nulls the entry instead of erasing it, so the indexes of the other referees still follow
// creation order and a test can see that this one is gone.
TestReferee::~TestReferee() {
    auto& list = made();
    for (auto& entry : list) {
        if (entry == this) entry = nullptr;
    }
}

void TestReferee::onInit() {
    ++inits;
}
int TestReferee::canUserJoinRoom(CUserInfo*, int) {
    return joinAnswer;
}

int TestReferee::onUserMsg(CUserInfo*, int cmdId, const uint8_t*, size_t) {
    // Thrown before the id is stored, so a failed command leaves no trace in gameCommands.
    if (throwOnCommand) throw std::runtime_error("test referee: bad command");
    gameCommands.push_back(cmdId);
    return 0;
}

void TestReferee::onUserJoinRoom(CUserInfo*, int) {
    ++joins;
}
void TestReferee::onUserLeftRoom(CUserInfo*, int) {
    ++leaves;
}
void TestReferee::onUserDis(CUserInfo*, int) {
    ++disconnects;
}
void TestReferee::onViewerJoinRoom(CUserInfo*) {
    ++viewerJoins;
}
void TestReferee::onViewerLeftRoom(CUserInfo*) {
    ++viewerLeaves;
}
void TestReferee::onUserBuyIn(CUserInfo*, int, int64_t) {
    ++buyIns;
}
void TestReferee::onUserStandUp(CUserInfo*, int) {
    ++standUps;
}
int TestReferee::onUserReady(CUserInfo*, int) {
    return readyAnswer;
}

void TestReferee::onGameStart() {
    ++gameStarts;
    Command start = Command_init_zero;
    start.cmdId = kCmdNotifyStartGame;
    sendRoomMsg(&start, Command_fields, Command_size);
    setDelayFunc(kStepResult, kGameSeconds);
}

void TestReferee::onGameEnd() {
    ++gameEnds;
    seatsAtGameEnd.clear();
    for (int c = 0; c < room->getMaxUser(); ++c) seatsAtGameEnd.push_back(room->getUserByChair(c)->status);
    playersAtGameEnd = room->getNumUserPlaying();
}

void TestReferee::onUpdate(float) {
    // Counted before the throw, so failed ticks show up too; a tick that throws does not advance
    // the delayed step.
    ++updates;
    if (throwOnUpdate) throw std::runtime_error("test referee: bad tick");
    runDelayedStep();
}

void TestReferee::onDestroy() {
    ++destroys;
}
int TestReferee::canUserLeftRoom(int) {
    return leaveAnswer;
}

void TestReferee::onDelayCall(int step) {
    if (step != kStepResult) return;
    // The first playing chair pays the room's bet to the next one.
    std::vector<CUserInfo*> playing;
    for (int c = 0; c < room->getMaxUser(); ++c) {
        const CRoomUser* seat = room->getUserByChair(c);
        if (seat->status == kSeatPlaying && seat->user) playing.push_back(seat->user);
    }
    // With chairs 0, 2 and 3 playing, chair 0 pays and chair 2 receives; a lone player settles
    // nothing, yet the result is still sent and the game ends.
    if (playing.size() >= 2) {
        const int64_t win = room->getBet();
        const SERVER::STaxSplit split = splitTax(win, param.winTax, param.jackpotTax);
        int64_t paid = split.net;
        playing[0]->updateBuyInMoney(-win);
        countPayout(paid, split.winTax);
        room->addJackpot(split.jackpot);
        // Comes after addJackpot, so this game's own share is already in when the jackpot is paid.
        if (room->canUseJackpot()) paid += room->useJackpot();
        playing[1]->updateBuyInMoney(paid);
        lastPaid = paid;
    }
    Command result = Command_init_zero;
    result.cmdId = kCmdNotifyGameResult;
    sendRoomMsg(&result, Command_fields, Command_size);
    endGame();
}
