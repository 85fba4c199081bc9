#include "VantoRooms.h"

#include <new>

#include "CGameConfig.h"
#include "CommandIds.h"
#include "GlobalVar.h"
#include "NetworkManager.h"
#include "RoomLists.h"
#include "Slot.pb.h"
#include "UtilNode.h"
#include "nodes/CreateWith.h"
#include "scene/Director.h"

namespace {

template <typename T, typename... Args>
T* make(Args... args) {
    return eng::createWith(new (std::nothrow) T(args...), [](T* s) { return s->init(); });
}

}  // namespace

TalaRoomList* TalaRoomList::create() { return make<TalaRoomList>(); }
TLDLRoomList* TLDLRoomList::create(int gameKind) { return make<TLDLRoomList>(gameKind); }
PokerRoomList* PokerRoomList::create() { return make<PokerRoomList>(); }
PokerHKRoomList* PokerHKRoomList::create() { return make<PokerHKRoomList>(); }
SlotRooms* SlotRooms::create() { return make<SlotRooms>(); }
BinhRooms* BinhRooms::create() { return make<BinhRooms>(); }

BaseScene* createRoomList(int gameKind) {
    switch (gameKind) {
        case 0: return TalaRoomList::create();
        case 1:
        case 2:
        case 7: return TLDLRoomList::create(gameKind);
        case 3: return PokerRoomList::create();
        case 4: return PokerHKRoomList::create();
        case 5: return SlotRooms::create();
        case 6: return BinhRooms::create();
        default: return nullptr;
    }
}

int VantoRooms::getLevel() const {
    const SGameLogicParam level = CGameConfig::getInstance()->getJoinAbleGameType(GlobalVar::myInfo, gameKind);
    if (level.id >= 0) return level.id;
    const SGameSvrParam* block = CGameConfig::getInstance()->getGameSvrParam(gameKind);
    return block && block->gameLogicParams_count > 0 ? block->gameLogicParams_count - 1 : 0;
}

void VantoRooms::requestRoomList() {
    if (isSlotRooms()) {
        CommandRequestSlotJackpot request = CommandRequestSlotJackpot_init_zero;
        request.cmdId = kCmdRequestSlotJackpot;
        request.level = getLevel();
        CLIENT::NetworkManager::getInstance()->sendPBCmd(&request, CommandRequestSlotJackpot_fields,
                                                         kSlotJackpotMaxSize);
        return;
    }
    CommandRequestRoomList request = CommandRequestRoomList_init_zero;
    request.cmdId = kCmdRequestRoomList;
    request.roomLevel = getLevel();
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&request, CommandRequestRoomList_fields, kRoomListMaxSize);
}

void VantoRooms::handleRoomList(CommandNotifyRoomList list) {
    lastList = list;
    ++listCount;
}

void VantoRooms::sendQJoinRoom() {
    CommandRequestJoinRoom request = CommandRequestJoinRoom_init_default;
    request.cmdId = kCmdRequestJoinRoom;
    request.roomLevel = getLevel();
    request.has_roomId = true;
    request.roomId = -1;
    request.minBet = -1;
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&request, CommandRequestJoinRoom_fields, kJoinRoomMaxSize);
}

void VantoRooms::enterRoom() {
    const auto& factory = CLIENT::ClientHooks::get().createTableScene;
    BaseScene* table = factory ? factory(gameKind) : nullptr;
    if (!table) return;
    eng::Director::getInstance()->replaceScene(util_createSceneWithLayer(table));
}
