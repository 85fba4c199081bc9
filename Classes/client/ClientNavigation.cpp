// Moving between the lobby, a game server's room list and a table, driven by the server's
// answers: game servers (6, 8), joining a room (22), other players joining and leaving (23, 26),
// leaving the room or being kicked (25, 35), room lists and the slot jackpot (37, 231).
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "BaseScene.h"
#include "CGameConfig.h"
#include "CUserInfo.h"
#include "ClientGameLogic.h"
#include "ClientMsgHandle.h"
#include "ClientRoom.h"
#include "ClientScenes.h"
#include "CommandIds.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "NetworkManager.h"
#include "Room.pb.h"
#include "Slot.pb.h"
#include "UtilAsset.h"
#include "base/Log.h"
#include "scene/Director.h"

namespace CLIENT {

namespace {

constexpr unsigned kMyInfoMaxSize = 6;
constexpr unsigned kLeftRoomMaxSize = 6;

bool isGameKind(int id) {
    return id >= 0 && id < kGameKindCount;
}

// The descriptor must be the one generated for Record; nothing here checks that the two belong
// together. Callers return on false, because a failed decode can leave the record partly filled.
template <typename Record>
bool decode(const unsigned char* bytes, unsigned length, const pb_msgdesc_t* fields, Record& record) {
    return NetworkManager::getInstance()->decodeMsg(bytes, length, fields, &record);
}

SGameSvrParam* gameServerBlock(int id) {
    if (id < 0 || id >= CGameConfig::kMaxGameSvr) return nullptr;
    return &CGameConfig::getInstance()->gameSvrParams[id];
}

VantoRoomsApi* currentRoomList() {
    return dynamic_cast<VantoRoomsApi*>(GlobalVar::curScene);
}

// A new record takes over the one-time reward flags of the record it replaces.
void copyRewardFlags(CUserInfo* to, const CUserInfo* from) {
    if (!to || !from) return;
    for (int i = 0; i < kRewardFlagCount; ++i) to->rewardFlags[i] = from->rewardFlags[i];
}

void _removeTexAtlas(int gameKind) {
    if (gameKind == kGameSlotMachine) {
        util_removeTexAtl(Constants::ASS_TEX_SLOT);
    } else if (isGameKind(gameKind)) {
        util_removeTexAtl(Constants::ASS_TEX_CARDGAME);
        util_removeTexAtl(Constants::ASS_TEX_EMO);
        util_removeTexAtl(Constants::ASS_TEX_TABLE);
    }
}

// GlobalVar::room is cleared before the logic is told, so code that runs from its onDestroy finds
// no current room. destroy() has dropped the logic by the time the room is deleted, so the
// destructor does not end it again.
void endClientRoom() {
    CRoom* room = GlobalVar::room;
    if (!room) return;
    GlobalVar::room = nullptr;
    room->destroy();
    delete room;
}

}  // namespace

// The new list is retained before the old one is released: if both are the same object, the other
// order could drop its last reference. Null just lets the old list go.
void GameMsgHandle::keepRoomList(BaseScene* roomList) {
    if (roomList) roomList->retain();
    releaseKeptRoomList();
    keptRoomList = roomList;
}

// The member is emptied before the release, so a call that comes back here while the scene is
// being freed finds nothing to release twice.
void GameMsgHandle::releaseKeptRoomList() {
    BaseScene* kept = keptRoomList;
    keptRoomList = nullptr;
    if (kept) kept->release();
}

void GameMsgHandle::sendMyInfoRequest() {
    CommandRequestMyInfo request = CommandRequestMyInfo_init_zero;
    request.cmdId = kCmdRequestMyInfo;
    NetworkManager::getInstance()->sendPBCmd(&request, CommandRequestMyInfo_fields, kMyInfoMaxSize);
}

// An answer for the server already entered builds no second room list. After the overload below
// has set curGameSvrId to 3 and inServer to false, for example, an answer for server 3 sets
// gameState and turns inServer on, then returns. A message that fails to decode changes gameState
// and nothing else.
void GameMsgHandle::handleJoinGameSvrSuccess(const unsigned char* bytes, unsigned length) {
    GlobalVar::gameState = kConnInGameServer;
    CommandNotifyJoinGameServerSuccess answer = CommandNotifyJoinGameServerSuccess_init_zero;
    if (!decode(bytes, length, CommandNotifyJoinGameServerSuccess_fields, answer)) return;
    GlobalVar::inServer = true;
    if (answer.gameSvrId == GlobalVar::curGameSvrId) return;
    const int gameId = answer.gameSvrId;
    GlobalVar::curGameSvrId = gameId;
    GlobalVar::curGameSvrConfig = gameServerBlock(gameId);
    if (!GlobalVar::myData.enterGameOnJoin) {
        prepareGame(true);
        return;
    }
    auto* lobby = dynamic_cast<LobbySceneApi*>(GlobalVar::curScene);
    if (!lobby) {
        eng::log("client: quick play answered away from the lobby: closing the connection");
        NetworkManager::getInstance()->close(false);
        return;
    }
    GlobalVar::myData.enterGameOnJoin = false;
    // The quick join leaves only once the room list it answers to is the current scene.
    lobby->prepareGame(gameId, true, [lobby, gameId]() {
        // The room list is looked up after this call and not captured beforehand, because the
        // current scene changes here.
        lobby->loadIntoGame(gameId);
        if (VantoRoomsApi* rooms = currentRoomList()) {
            rooms->sendQJoinRoom();
        } else {
            eng::log("client: quick play found no room list to join from");
        }
    });
}

void GameMsgHandle::handleJoinGameSvrSuccess(int gameId) {
    GlobalVar::gameState = kConnInGameServer;
    GlobalVar::curGameSvrId = gameId;
    GlobalVar::inServer = false;
    GlobalVar::curGameSvrConfig = gameServerBlock(gameId);
    prepareGame(false);
}

bool GameMsgHandle::makeRoomListCurrent() {
    if (!isGameKind(GlobalVar::curGameSvrId)) {
        eng::log("no gameLogicId found, at GameMsgHandle::updateSceneForRoom()");
        return false;
    }
    BaseScene* roomList = ClientHooks::get().createRoomList
                              ? ClientHooks::get().createRoomList(GlobalVar::curGameSvrId)
                              : nullptr;
    if (!roomList) {
        eng::log("client: no room list could be built for game %d", GlobalVar::curGameSvrId);
        return false;
    }
    // The factory's list is autoreleased, so without this reference it could be freed while
    // GlobalVar::curScene still points to it.
    keepRoomList(roomList);
    GlobalVar::curScene = roomList;
    return true;
}

void GameMsgHandle::prepareGame(bool showList) {
    // Tested before makeRoomListCurrent(), which replaces GlobalVar::curScene; afterwards the
    // lobby could no longer be found through it.
    auto* lobby = dynamic_cast<LobbySceneApi*>(GlobalVar::curScene);
    if (!makeRoomListCurrent()) return;
    if (lobby && showList) {
        eng::log("prepare to enter room list scene!");
        lobby->prepareGame(GlobalVar::curGameSvrId, false, std::function<void()>());
    }
}

void GameMsgHandle::handleLeftGameSvrSuccess(const unsigned char*, unsigned) {
    // Saved first, because curGameSvrId is reset to -1 below while the textures to remove are
    // still chosen by the game that was left.
    const int leftKind = GlobalVar::curGameSvrId;
    GlobalVar::gameState = kConnInGameServer;
    GlobalVar::curGameSvrId = -1;
    GlobalVar::curGameSvrConfig = nullptr;
    GlobalVar::myData.inRoom = false;
    eng::Scene* lobby = ClientHooks::get().createLobbyScene ? ClientHooks::get().createLobbyScene() : nullptr;
    if (lobby) {
        eng::Director::getInstance()->replaceScene(lobby);
    } else {
        eng::log("client: left the game server, but there is no lobby to return to");
    }
    releaseKeptRoomList();
    _removeTexAtlas(leftKind);
    sendMyInfoRequest();
}

// The caller sets room->minBet beforehand, because both buy-in limits are computed from it: a bet
// of 1000 with a ratio of 20 gives 20000. The logic returned belongs to the caller until
// openAndJoinRoom() takes it over.
CAbstractGameLogic* GameMsgHandle::createGameLogicForRoom(CRoom* room, int gameId, int gameType) {
    const SGameSvrParam* block = gameServerBlock(gameId);
    if (!room || !block) return nullptr;
    // A level must lie within both the declared number and the entries present: with 5 declared
    // and 3 present, levels 0 to 2 pass.
    const int levels = std::min<int>(block->numGameLogicParam, block->gameLogicParams_count);
    if (gameType < 0 || gameType >= levels) return nullptr;
    if (!isGameKind(gameId)) {
        std::printf("no gameLogicId found, at GameMsgHandle::createGameLogicForRoom()\n");
        return nullptr;
    }
    CAbstractGameLogic* logic = createGameLogic(gameId);
    if (!logic) return nullptr;
    logic->room = room;
    room->minBuyIn = room->minBet * static_cast<int64_t>(block->minMoneyRatio);
    room->maxBuyIn = room->minBet * static_cast<int64_t>(block->maxMoneyRatio);
    logic->init(block->gameLogicParams[gameType]);
    return logic;
}

void GameMsgHandle::handleJoinRoomSuccess(const unsigned char* bytes, unsigned length) {
    GlobalVar::gameState = kConnInRoom;
    GlobalVar::myData.newUserJoined = 0;
    // Over 20 kB: decoded off the stack.
    auto answer = std::make_unique<CommandNotifyJoinRoomSuccess>();
    if (!decode(bytes, length, CommandNotifyJoinRoomSuccess_fields, *answer)) return;
    VantoRoomsApi* rooms = currentRoomList();
    if (!rooms) {
        eng::log("client: a join answer away from the room list was dropped");
        return;
    }
    const SGameSvrParam* block = GlobalVar::curGameSvrConfig;
    if (!block) {
        eng::log("client: a join answer outside a game server was dropped");
        return;
    }
    if (GlobalVar::room) {
        eng::log("client: a join answer while in a room: the old room ends first");
        endClientRoom();
    }
    GlobalVar::myData.inRoom = true;
    GlobalVar::myData.roomRandom = static_cast<int32_t>(lrand48() % 10000);

    // The table scene becomes current before the logic is created and anyone is seated, so what
    // the logic reports during seating can reach it.
    rooms->enterRoom();

    auto* room = new CRoom();
    room->init(answer->roomId, block->roomMaxUser, block->roomMaxViewer, block->jackpotCount);
    room->minBet = answer->minBet;
    room->ownerChair = answer->ownerChair;
    CAbstractGameLogic* logic = createGameLogicForRoom(room, GlobalVar::curGameSvrId, answer->roomLevel);
    if (!logic) {
        // Nothing can run this table: leave the room again instead of showing a table without one.
        eng::log("client: no game logic for game %d level %d: leaving the room", GlobalVar::curGameSvrId,
                 answer->roomLevel);
        // This room was not yet set in GlobalVar::room, so when the leave is answered,
        // handleLeftRoomSuccess() finds no room and does not build a second list. out2roomsList()
        // replaces the table scene that enterRoom() made current.
        delete room;
        CommandRequestLeftRoom leave = CommandRequestLeftRoom_init_zero;
        leave.cmdId = kCmdRequestLeftRoom;
        NetworkManager::getInstance()->sendPBCmd(&leave, CommandRequestLeftRoom_fields, kLeftRoomMaxSize);
        out2roomsList();
        return;
    }
    GlobalVar::room = room;

    const int maxUser = room->getMaxUser();
    const int myChair = answer->chair;
    // The users array is indexed by chair. A watcher's chair is maxUser or higher, so his present
    // record stays in use, as it does when the array is too short, say chair 6 with 5 records. A
    // replaced record is left for collectRecords() at the end.
    if (myChair >= 0 && myChair < maxUser && myChair < answer->users_count) {
        CUserInfo* me = createUserInfo(answer->users[myChair]);
        copyRewardFlags(me, GlobalVar::myInfo);
        GlobalVar::myInfo = me;
    }
    room->jackpotMoney = answer->jackpot;
    room->jackpotCountdown = static_cast<int32_t>(answer->jackpotCountdown);
    const int opened =
        room->openAndJoinRoom(GlobalVar::myInfo, logic, answer->roomLevel, myChair, answer->roomState);
    // A refused opening has already detached the logic from the room, so each is deleted on its
    // own. GlobalVar::room is cleared first because the records in use are found through it.
    if (opened < 0) {
        eng::log("client: the room could not be opened at chair %d", myChair);
        GlobalVar::room = nullptr;
        delete logic;
        delete room;
        collectRecords();
        return;
    }
    if (room->myUser) room->myUser->setUserStatus(static_cast<int32_t>(answer->userStatus));

    for (int chair = 0; chair < maxUser; ++chair) {
        if (chair == myChair || chair >= answer->seatStatus_count || chair >= answer->users_count) continue;
        const int status = answer->seatStatus[chair];
        if (status == kSeatEmpty || status == kSeatLeftDuringGame) continue;
        CUserInfo* player = createUserInfo(answer->users[chair]);
        // Seating marks the chair kSeatSeated, so the server's status has to be written
        // afterwards, and only if this chair was really taken.
        if (room->handleUserJoinRoom(player, chair) == chair)
            room->getUserByChair(chair)->setUserStatus(status);
    }
    collectRecords();
}

void GameMsgHandle::handleNewUserJoinRoom(const unsigned char* bytes, unsigned length) {
    CRoom* room = GlobalVar::room;
    if (!room) {
        eng::log("client: a join notice outside a room was dropped");
        return;
    }
    GlobalVar::myData.newUserJoined = 1;
    auto notice = std::make_unique<CommandNotifyUserJoinRoom>();
    if (!decode(bytes, length, CommandNotifyUserJoinRoom_fields, *notice)) return;
    CUserInfo* player = createUserInfo(notice->userInfo);
    room->ownerChair = notice->ownerChair;
    // With a negative chair the room picks the first empty seat, so the seat is looked up below by
    // the chair in the player's record, not by the one in the notice.
    room->handleUserJoinRoom(player, notice->chair);
    // Only a seat the newcomer really took gets his status: a refused join changes no seat.
    if (CRoomUser* seat = room->getUserByChair(player->getUserChair())) {
        if (seat->getUserInfo() == player) seat->setUserStatus(notice->seatStatus);
    } else if (notice->chair >= 0 && notice->chair < room->getMaxUser()) {
        eng::log("client: %s could not take chair %d: it is not free", player->userName.c_str(),
                 notice->chair);
    }
    if (GlobalVar::myInfo && GlobalVar::myInfo->uid == player->uid) {
        // The flags are copied before the pointer moves; in the other order the record would be
        // copied onto itself and the old flags lost.
        copyRewardFlags(player, GlobalVar::myInfo);
        GlobalVar::myInfo = player;
    }
    // This has to come last: a refused newcomer's record has no seat referring to it and may be
    // freed here.
    collectRecords();
}

void GameMsgHandle::handleUserLeftRoom(const unsigned char* bytes, unsigned length) {
    CRoom* room = GlobalVar::room;
    if (!room) {
        eng::log("client: a leave notice outside a room was dropped");
        return;
    }
    auto notice = std::make_unique<CommandNotifyUserLeftRoom>();
    if (!decode(bytes, length, CommandNotifyUserLeftRoom_fields, *notice)) return;
    CRoomUser* seat = room->getUserByChair(notice->chair);
    CUserInfo* leaver = seat ? seat->getUserInfo() : nullptr;
    CUserInfo* me = room->myUser ? room->myUser->getUserInfo() : nullptr;
    // Compared by uid and not by address, because a new record is built for a player from each
    // message that carries one.
    if (leaver && me && leaver->uid == me->uid) {
        // The player stood up and stays to watch.
        CUserInfo* record = createUserInfo(notice->userInfo);
        // The watching record is in place before room->handleUserLeftRoom() runs below, so when
        // the logic hears of the leave, myUser no longer points at the seat being freed.
        room->watcherRecord.reset(new CRoomUser());
        room->watcherRecord->setUserInfo(record);
        room->watcherRecord->setUserStatus(kSeatWaitingNextGame);
        room->myUser = room->watcherRecord.get();
        // This is the first number past the seats, so it matches no seat. getSeatByChair() then
        // returns each chair unchanged: with 9 seats, chair 4 gives (4 + 9 - 9) % 9 = 4.
        room->myChair = room->getMaxUser();
        GlobalVar::myInfo = record;
    }
    // Viewer places are numbered after the seats: 9 seats and 20 places give chairs 0 to 28. A
    // chair outside that range still updates the owner below.
    if (notice->chair < 0 || notice->chair >= room->getMaxUser() + room->maxViewer)
        eng::log("client: a leave notice for chair %d, outside the table, changes no seat", notice->chair);
    room->ownerChair = notice->ownerChair;
    room->handleUserLeftRoom(notice->chair);
    collectRecords();
}

// The room ends before collectRecords() runs, so its seats no longer keep any record alive and
// GlobalVar::myInfo is the one left in use.
void GameMsgHandle::leaveRoom() {
    GlobalVar::gameState = kConnInGameServer;
    endClientRoom();
    GlobalVar::myData.inRoom = false;
    out2roomsList();
    collectRecords();
}

void GameMsgHandle::handleLeftRoomSuccess(const unsigned char*, unsigned) {
    if (!GlobalVar::room) return;
    leaveRoom();
}

void GameMsgHandle::handleKickUserFromRoom(const unsigned char* bytes, unsigned length) {
    CRoom* room = GlobalVar::room;
    if (!room) return;
    CommandNotifyKickFromRoom kick = CommandNotifyKickFromRoom_init_zero;
    if (!decode(bytes, length, CommandNotifyKickFromRoom_fields, kick)) return;
    if (kick.chair == room->myChair) {
        leaveRoom();
    } else {
        room->handleUserLeftRoom(kick.chair);
    }
}

// The leftRoom hook shows whichever scene is current, so the fresh list must be in place first;
// without one the hook is not called.
void GameMsgHandle::out2roomsList() {
    if (!makeRoomListCurrent()) return;
    if (ClientHooks::get().leftRoom) ClientHooks::get().leftRoom();
}

void GameMsgHandle::handleNotifyRoomList(const unsigned char* bytes, unsigned length) {
    CommandNotifyRoomList list = CommandNotifyRoomList_init_zero;
    if (!decode(bytes, length, CommandNotifyRoomList_fields, list)) return;
    if (VantoRoomsApi* rooms = currentRoomList()) rooms->handleRoomList(list);
}

// The single figure is wrapped in an otherwise empty room list, so the slot list takes it through
// the same handleRoomList() as a full list. A jackpot_count of 1 marks the entry as present.
void GameMsgHandle::handleRequestJackpot(const unsigned char* bytes, unsigned length) {
    CommandRequestSlotJackpot answer = CommandRequestSlotJackpot_init_zero;
    if (!decode(bytes, length, CommandRequestSlotJackpot_fields, answer)) return;
    VantoRoomsApi* rooms = currentRoomList();
    if (!rooms || !rooms->isSlotRooms()) return;
    CommandNotifyRoomList list = CommandNotifyRoomList_init_zero;
    list.cmdId = kCmdNotifyRoomList;
    list.jackpot_count = 1;
    list.jackpot[0] = answer.jackpot;
    rooms->handleRoomList(list);
}

}  // namespace CLIENT
