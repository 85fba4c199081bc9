#pragma once
// Small helpers the client game logics share: decoding a table message and reaching the player
// at a chair of the client room.
#include <pb.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "BaseScene.h"
#include "CRoomUser.h"
#include "CUserInfo.h"
#include "ClientRoom.h"
#include "CommandIds.h"
#include "GlobalVar.h"
#include "NetworkManager.h"
#include "PlayerStates.h"
#include "base/Log.h"

namespace CLIENT {

template <typename Record>
bool decodeMsg(const unsigned char* data, unsigned len, const pb_msgdesc_t* fields, Record& record,
               const char* game) {
    if (NetworkManager::getInstance()->decodePBCmd(data, len, fields, &record)) return true;
    eng::log("%s logic: a message that does not decode was dropped", game);
    return false;
}

// A bet adds to its chair's bet and to the pot; one that would carry either past the range of
// the chips cannot have been made.
inline bool betFits(int64_t amount, int64_t chairBet, int64_t pot) {
    const int64_t most = std::numeric_limits<int64_t>::max();
    return amount <= most - std::max<int64_t>(0, chairBet) && amount <= most - std::max<int64_t>(0, pot);
}

// The player seated at the chair; null for an empty seat or a chair outside the table.
inline CUserInfo* playerAt(const CRoom* room, int chair) {
    CRoomUser* seat = room ? room->getUserByChair(chair) : nullptr;
    return seat ? seat->getUserInfo() : nullptr;
}

inline void addTableMoney(const CRoom* room, int chair, int64_t delta) {
    if (CUserInfo* player = playerAt(room, chair)) player->updateBuyInMoney(delta, false);
}

inline void setTableMoney(const CRoom* room, int chair, int64_t money) {
    if (CUserInfo* player = playerAt(room, chair)) player->tableMoney = money;
}

// Whether a table message fits the room's state: the notices of a game (and its result) come
// only while a game runs; one that comes at any other time is logged and dropped.
inline bool fitsGame(const CRoom* room, int cmd, const char* game) {
    const bool gameMsg = cmd == kCmdNotifyGameResult || cmd > 200;  // the game's own commands count from 201
    if (!gameMsg || (room && room->getRoomState() == kRoomPlaying)) return true;
    eng::log("%s logic: message %d while no game runs was dropped", game, cmd);
    return false;
}

// The current scene as a game table of the given interface, else null.
template <typename Api>
Api* currentScene() {
    return dynamic_cast<Api*>(GlobalVar::curScene);
}

}  // namespace CLIENT
