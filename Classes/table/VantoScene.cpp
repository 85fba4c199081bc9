#include "VantoScene.h"

#include <new>

#include "AppHooks.h"
#include "ClientMsgHandle.h"
#include "CommandIds.h"
#include "Command.pb.h"
#include "GlobalVar.h"
#include "NetworkManager.h"
#include "UtilNode.h"
#include "nodes/CreateWith.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace {

constexpr int kGameKinds = 8;
constexpr unsigned kMyInfoMaxSize = 6;

VantoScene::Factory& factoryOf(int gameKind) {
    static VantoScene::Factory factories[kGameKinds];
    return factories[gameKind];
}

}  // namespace

VantoScene* VantoScene::create() {
    return eng::createWith(new (std::nothrow) VantoScene(), [](VantoScene* s) { return s->init(); });
}

bool VantoScene::init() {
    if (!BaseScene::init()) return false;
    // The room list stayed alive since the join; it ends here.
    CLIENT::GameMsgHandle::getInstance()->releaseKeptRoomList();
    GlobalVar::curScene = this;
    return true;
}

void VantoScene::reloadAvatars() {}

void VantoScene::leftRoom() {
    BaseScene* roomList = GlobalVar::curScene;
    auto* rooms = dynamic_cast<CLIENT::VantoRoomsApi*>(roomList);
    if (!rooms) return;
    eng::Director::getInstance()->replaceScene(util_createSceneWithLayer(roomList));
    rooms->requestRoomList();
    CommandRequestMyInfo request = CommandRequestMyInfo_init_zero;
    request.cmdId = kCmdRequestMyInfo;
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&request, CommandRequestMyInfo_fields, kMyInfoMaxSize);
}

void VantoScene::setTableFactory(int gameKind, Factory factory) {
    if (gameKind >= 0 && gameKind < kGameKinds) factoryOf(gameKind) = std::move(factory);
}

VantoScene* VantoScene::createForGame(int gameKind) {
    if (gameKind >= 0 && gameKind < kGameKinds && factoryOf(gameKind)) return factoryOf(gameKind)();
    return create();
}

void VantoScene::registerWithAppBase() {
    AppHooks::get().isTableScene = [](BaseScene* scene) { return dynamic_cast<VantoScene*>(scene) != nullptr; };
    AppHooks::get().reloadAvatars = [](BaseScene* scene) {
        if (auto* table = dynamic_cast<VantoScene*>(scene)) table->reloadAvatars();
    };
    CLIENT::ClientHooks::get().leftRoom = &VantoScene::leftRoom;
    CLIENT::ClientHooks::get().createTableScene = [](int gameKind) -> BaseScene* { return createForGame(gameKind); };
}
