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

VantoScene::Factory& factoryOf(int gameKind) {
    static VantoScene::Factory factories[kGameKinds];
    return factories[gameKind];
}

}  // namespace

VantoScene::VantoScene()
    : tableTints{{255, 31, 0}, {16, 179, 179}, {8, 116, 216}, {217, 31, 221}}, tintOffset{0, 30, 20} {}

VantoScene::~VantoScene() = default;

bool VantoScene::init() {
    if (!BaseScene::init()) return false;
    onInit();
    // The room list stayed alive since the join; it ends here.
    CLIENT::GameMsgHandle::getInstance()->releaseKeptRoomList();
    GlobalVar::curScene = this;
    onLoadScene();
    loadScene();
    return true;
}

void VantoScene::update(float dt) { onUpdate(dt); }
void VantoScene::onKeyReleased(eng::EventKeyboard::KeyCode, eng::Event*) {}
void VantoScene::handleEndGameDone() {}
void VantoScene::handleUserJoinRoom(CUserInfo*, int) {}
void VantoScene::handleUserLeftRoom(CUserInfo*, int) {}
void VantoScene::handleChangeTurn(int, int) {}
void VantoScene::handleDealCard(int*, int, bool) {}
void VantoScene::handleUserBet(int, int64_t, bool) {}
void VantoScene::handleGameResult(int*, int, int64_t*, int64_t*, int) {}
void VantoScene::onChatMsg(char*, int) {}
void VantoScene::startGame(int) {}
void VantoScene::activateJackpot(bool) {}
std::string VantoScene::getBetMoney() { return {}; }
void VantoScene::loadScene() {}
void VantoScene::handleUserDis(CUserInfo*, int) {}
void VantoScene::handleUserReady(int) {}
void VantoScene::activateBrokeSupport(int) {}
void VantoScene::showGUIChangeBet(int) {}
void VantoScene::showGUIConfirmChangeBet(int, int64_t, int64_t) {}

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

namespace {
class PlainTable : public VantoScene {
public:
    bool onInit() override { return true; }
    void onLoadScene() override {}
    void onUpdate(float) override {}
};
}  // namespace

VantoScene* VantoScene::create() {
    return eng::createWith(new (std::nothrow) PlainTable(), [](VantoScene* s) { return s->init(); });
}

void VantoScene::registerWithAppBase() {
    AppHooks::get().isTableScene = [](BaseScene* scene) { return dynamic_cast<VantoScene*>(scene) != nullptr; };
    AppHooks::get().reloadAvatars = [](BaseScene* scene) {
        if (auto* table = dynamic_cast<VantoScene*>(scene)) table->reloadAvatars();
    };
    CLIENT::ClientHooks::get().leftRoom = &VantoScene::leftRoom;
    CLIENT::ClientHooks::get().createTableScene = [](int gameKind) -> BaseScene* { return createForGame(gameKind); };
}
