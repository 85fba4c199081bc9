#include "LobbyScene.h"

#include <new>

#include "ClientMsgHandle.h"
#include "CommandIds.h"
#include "GlobalVar.h"
#include "NetworkManager.h"
#include "Room.pb.h"
#include "UtilNode.h"
#include "VantoRooms.h"
#include "nodes/CreateWith.h"
#include "scene/Director.h"
#include "scene/Scene.h"

LobbyScene* LobbyScene::create() {
    return eng::createWith(new (std::nothrow) LobbyScene(), [](LobbyScene* s) { return s->init(); });
}

eng::Scene* LobbyScene::scene() { return util_createSceneWithLayer(LobbyScene::create()); }

void LobbyScene::updateUserInfo(const std::string& money, const std::string& name) {
    shownMoney = money;
    shownName = name;
}

void LobbyScene::prepareGame(int, bool enter, std::function<void()> done) {
    if (!enter) {
        prepareDone();
        return;
    }
    if (done) done();
}

void LobbyScene::prepareDone() {
    BaseScene* roomList = GlobalVar::curScene;
    auto* rooms = dynamic_cast<CLIENT::VantoRoomsApi*>(roomList);
    if (!rooms) return;
    eng::Director::getInstance()->replaceScene(util_createSceneWithLayer(roomList));
    rooms->requestRoomList();
}

void LobbyScene::loadIntoGame(int gameId) {
    CLIENT::GameMsgHandle::getInstance()->handleJoinGameSvrSuccess(gameId);
    prepareDone();
}

void LobbyScene::prepareGameAndJoinRoom(int gameSvrId, int roomId, int chair) {
    prepareGame(gameSvrId, true, [this, gameSvrId, roomId, chair]() {
        loadIntoGame(gameSvrId);
        CommandRequestAcceptInvitePlay accept = CommandRequestAcceptInvitePlay_init_zero;
        accept.cmdId = kCmdRequestAcceptInvitePlay;
        accept.gameSvrId = gameSvrId;
        accept.roomId = roomId;
        accept.chair = chair;
        CLIENT::NetworkManager::getInstance()->sendPBCmd(&accept, CommandRequestAcceptInvitePlay_fields,
                                                         kAcceptInviteMaxSize);
    });
}

void LobbyScene::registerWithAppBase() {
    CLIENT::ClientHooks::get().createLobbyScene = &LobbyScene::scene;
    CLIENT::ClientHooks::get().createRoomList = [](int gameKind) { return createRoomList(gameKind); };
}
