/*
 * Keeps the room state, the seat statuses and the connection state in step with the table
 * messages, then lets the concrete logic react. handleServerMsg sorts messages by command: the
 * shared ones go to the handlers here, the rest to onServerMsg. A game start takes two steps:
 * startGame only notes whether the room was already playing, and the concrete onGameStart calls
 * markGameStarted once it could read its message. endGame returns room and seats to their state
 * between games before onGameEnd runs. The room pointer may be null, so the handlers test it
 * before use.
 */
#include "ClientGameLogic.h"

#include <cstdio>

#include "BaseScene.h"
#include "CGameConfig.h"
#include "CUserInfo.h"
#include "ClientRoom.h"
#include "ClientScenes.h"
#include "CommandIds.h"
#include "GlobalVar.h"
#include "NetworkManager.h"
#include "PlatformCall.h"
#include "Room.pb.h"
#include "base/Log.h"
#include "resources/UserDefault.h"

namespace CLIENT {

namespace {

// The table is a function-local static, built at the first call, so a registration that runs
// during static initialization still finds it ready. The index is not checked here: callers must
// have kept gameKind within 0 to kGameKindCount - 1.
GameLogicFactory& factoryOf(int gameKind) {
    static GameLogicFactory factories[kGameKindCount];
    return factories[gameKind];
}

template <typename Record>
bool decode(const unsigned char* data, unsigned len, const pb_msgdesc_t* fields, Record& record) {
    return NetworkManager::getInstance()->decodeMsg(data, len, fields, &record);
}

}  // namespace

void setGameLogicFactory(int gameKind, GameLogicFactory factory) {
    if (gameKind < 0 || gameKind >= kGameKindCount) return;
    factoryOf(gameKind) = std::move(factory);
}

CAbstractGameLogic* createGameLogic(int gameKind) {
    if (gameKind < 0 || gameKind >= kGameKindCount) return nullptr;
    // An unregistered kind holds an empty std::function, which tests false and so yields the plain
    // logic. Nothing here keeps the new object: it is the caller's to delete.
    const GameLogicFactory& factory = factoryOf(gameKind);
    return factory ? factory() : new PlainGameLogic();
}

CAbstractGameLogic::~CAbstractGameLogic() {
    // The logic only borrows the room, so the pointer is dropped and not deleted.
    room = nullptr;
}

VantoSceneApi* CAbstractGameLogic::currentTable() {
    return dynamic_cast<VantoSceneApi*>(GlobalVar::curScene);
}

void CAbstractGameLogic::printDestroyLine() const {
    std::printf("  >> destroy gameLogic & close room roomId = %d roomState = %d\n",
                room ? room->getRoomId() : -1, room ? room->getRoomState() : -1);
}

void CAbstractGameLogic::init(const SGameLogicParam& param) {
    gameParam = param;
    onInit();
}

int CAbstractGameLogic::handleServerMsg(int cmd, const unsigned char* data, unsigned len) {
    switch (cmd) {
        case kCmdChatRoom:
            handleUserChat(data, len);
            return 0;
        case kCmdNotifyUserReady:
            handleUserReady(data, len);
            return 0;
        case kCmdNotifyStartGame:
            startGame(data, len);
            return 0;
        case kCmdNotifyGameEnd:
            endGame();
            return 0;
        case kCmdRequestChangeMinBet:
            onChangeMinBet(data, len, false);
            return 0;
        case kCmdNotifyChangeMinBet:
            onChangeMinBet(data, len, true);
            return 0;
        default:
            return onServerMsg(cmd, data, len);
    }
}

void CAbstractGameLogic::handleUserChat(const unsigned char* data, unsigned len) {
    CommandChatRoom chat = CommandChatRoom_init_zero;
    if (!decode(data, len, CommandChatRoom_fields, chat)) return;
    if (VantoSceneApi* table = currentTable()) table->onChatMsg(chat.text, chat.chair);
}

void CAbstractGameLogic::handleUserReady(const unsigned char* data, unsigned len) {
    CommandNotifyUserReady ready = CommandNotifyUserReady_init_zero;
    if (!decode(data, len, CommandNotifyUserReady_fields, ready)) return;
    CRoomUser* seat = room ? room->getUserByChair(ready.chair) : nullptr;
    if (!seat) {
        eng::log("client logic: a ready message for chair %d, outside the table, was dropped", ready.chair);
        return;
    }
    seat->setUserStatus(kSeatReady);
    onUserReady(seat->getUserInfo(), ready.chair);
}

void CAbstractGameLogic::startGame(const unsigned char* data, unsigned len) {
    // Must be read before onGameStart: markGameStarted sets kRoomPlaying, and after that a fresh
    // start would look like a late join.
    startInRunningGame = room && room->getRoomState() == kRoomPlaying;
    // The game's own handler decodes its start message and, only when it decodes, marks the
    // game started: a start that cannot be read is dropped and leaves the table as it was.
    onGameStart(data, len);
}

void CAbstractGameLogic::markGameStarted() {
    if (room) {
        room->setRoomState(kRoomPlaying);
        for (int chair = 0; chair < room->getMaxUser(); ++chair) {
            CRoomUser* seat = room->getUserByChair(chair);
            const int status = seat->getUserStatus();
            // Other statuses stay: of three seats that are seated, ready and waiting for the next
            // game, the first two become playing and the third keeps waiting.
            if (status == kSeatSeated || status == kSeatReady) seat->setUserStatus(kSeatPlaying);
        }
    }
    GlobalVar::gameState = kConnPlaying;
    // Comes after the seat loop, so a player who was only ready a moment ago already counts as
    // playing here.
    if (GlobalVar::myData.firstRunRounds == 0 && room && room->myUser) {
        const int status = room->myUser->getUserStatus();
        if (status == kSeatPlaying) PlatformCall::logEvent("start play round 0", "1");
        if (status == kSeatWaitingNextGame) PlatformCall::logEvent("start view round 0", "1");
    }
}

void CAbstractGameLogic::endGame() {
    GlobalVar::gameState = kConnInRoom;
    sMyData& flags = GlobalVar::myData;
    // firstRunRounds counts the player's own finished rounds: at 0, 1 and 2 each logs its event,
    // the third then sets -1, and a negative value skips this block. His status has to be read
    // before the loop below turns playing into seated, or no round would be counted.
    if (flags.firstRunRounds >= 0 && room && room->myUser) {
        const int status = room->myUser->getUserStatus();
        if (status == kSeatPlaying) {
            const int before = flags.firstRunRounds++;
            if (before == 0) {
                PlatformCall::logEvent("play 1 round", "1");
            } else if (before == 1) {
                PlatformCall::logEvent("play 2 round", "1");
                PlatformCall::askForNotify();
            } else {
                PlatformCall::logEvent("play 3 round", "1");
                flags.firstRunRounds = -1;
                eng::UserDefault::getInstance()->setBoolForKey("canShowRate", true);
                GlobalVar::gameVersion = CGameConfig::getInstance()->gameVersion;
            }
        } else if (status == kSeatWaitingNextGame && flags.firstRunRounds == 0) {
            // Watching does not raise the counter, so this event is logged after each watched
            // round until he has played one himself.
            PlatformCall::logEvent("end view round 0", "1");
        }
    }
    if (room) {
        room->setRoomState(kRoomOpen);
        for (int chair = 0; chair < room->getMaxUser(); ++chair) {
            CRoomUser* seat = room->getUserByChair(chair);
            // Read once, so both tests see the status from before the change. A player who left in
            // mid-game keeps his chair marked until here, and only now does it become empty.
            const int status = seat->getUserStatus();
            if (status == kSeatPlaying || status == kSeatWaitingNextGame) seat->setUserStatus(kSeatSeated);
            if (status == kSeatLeftDuringGame) seat->setUserStatus(kSeatEmpty);
        }
    }
    onGameEnd();
}

void CAbstractGameLogic::handleUserJoinRoom(CUserInfo* player, int chair) {
    if (room && player && room->myUser && room->myUser->getUserInfo() &&
        room->myUser->getUserInfo()->uid == player->uid) {
        // The player took a seat (a watcher who bought in).
        if (CRoomUser* seat = room->getUserByChair(chair)) {
            // Done before the scene and the concrete logic are told, so both already find the
            // player's own seat and chair updated.
            room->myUser = seat;
            room->myChair = chair;
        }
    }
    if (VantoSceneApi* table = currentTable()) table->handleUserJoinRoom(player, chair);
    onUserJoinRoom(player, chair);
}

void CAbstractGameLogic::handleUserLeftRoom(CUserInfo* player, int chair) {
    if (VantoSceneApi* table = currentTable()) table->handleUserLeftRoom(player, chair);
    onUserLeftRoom(player, chair);
}

void CAbstractGameLogic::handleUserDis(CUserInfo* player, int chair) {
    if (VantoSceneApi* table = currentTable()) table->handleUserDis(player, chair);
    onUserDis(player, chair);
}

void CAbstractGameLogic::onChangeMinBet(const unsigned char* data, unsigned len, bool isNotify) {
    if (!room) return;
    int seconds = 0;
    int64_t newBet = 0;
    if (isNotify) {
        CommandNotifyChangeMinBet notice = CommandNotifyChangeMinBet_init_zero;
        if (!decode(data, len, CommandNotifyChangeMinBet_fields, notice)) return;
        newBet = notice.minBet;
        seconds = notice.seconds;
    } else {
        CommandRequestChangeMinBet answer = CommandRequestChangeMinBet_init_zero;
        if (!decode(data, len, CommandRequestChangeMinBet_fields, answer)) return;
        seconds = answer.seconds;
    }
    VantoSceneApi* table = currentTable();
    if (!table) return;
    if (!isNotify) {
        table->showGUIChangeBet(seconds);
        return;
    }
    const int64_t oldBet = room->minBet;
    if (newBet <= 0 || oldBet <= 0) {
        // Limits scale with the bet; without a bet to scale from (or to) they stay as they are.
        eng::log("client logic: bet change from %lld to %lld ignored", static_cast<long long>(oldBet),
                 static_cast<long long>(newBet));
        return;
    }
    room->minBet = newBet;
    // The buy-in limits keep their ratio to the bet: with bet 100, minimum 2000 and new bet 500
    // this gives 500 * (2000 / 100) = 10000. oldBet is needed because room->minBet already holds
    // the new value.
    room->minBuyIn = newBet * (room->minBuyIn / oldBet);
    room->maxBuyIn = newBet * (room->maxBuyIn / oldBet);
    table->showGUIConfirmChangeBet(seconds, oldBet, newBet);
}

}  // namespace CLIENT
