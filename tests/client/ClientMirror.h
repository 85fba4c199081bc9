#pragma once
// The client's side of a room the real referee runs: a client room with the client game logic,
// seated as the server seats everyone, and every message the server sends to the local player
// handed to it as the dispatcher would. The mirror tests compare what the logic holds with the
// referee's state after each message.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "CGameConfig.h"
#include "CRoom.h"
#include "CUserInfo.h"
#include "ClientGameLogic.h"
#include "ClientRoom.h"
#include "CommandIds.h"
#include "GlobalVar.h"
#include "Room.pb.h"
#include "RoomHarness.h"

class ClientMirror {
  public:
    // Opens the client room as the join answer would, the local player at myChair, and every
    // other seated player joined; the copies start with the server's table money.
    void open(const SERVER::CRoom& server, const std::function<CUserInfo*(int)>& userAt, int kind, int level,
              CLIENT::CAbstractGameLogic* logic, int myChair, uint32_t myUid, int roomState = 0) {
        const SGameSvrParam* block = CGameConfig::getInstance()->getGameSvrParam(kind);
        ASSERT_NE(nullptr, block);
        const int seats = server.getMaxUser();
        room.init(0, seats, block->roomMaxViewer, block->jackpotCount);
        room.minBet = server.getBet();
        room.jackpotMoney = server.getJackpotValue();
        // As the join answer builds it: the logic knows its room before its start-up.
        logic->room = &room;
        logic->init(block->gameLogicParams[level]);
        this->logic = logic;
        uid = myUid;
        copies.assign(seats, nullptr);
        for (int c = 0; c < seats; ++c) {
            CUserInfo* u = userAt(c);
            if (!u) continue;
            SUserLoginData data;
            data.uid = u->uid;
            data.userName = data.displayName = "copy";
            owned.push_back(std::make_unique<CUserInfo>(data));
            copies[c] = owned.back().get();
            copies[c]->tableMoney = u->tableMoney;
        }
        ASSERT_NE(nullptr, copies[myChair]);
        GlobalVar::myInfo = copies[myChair];
        ASSERT_EQ(myChair, room.openAndJoinRoom(copies[myChair], logic, level, myChair, roomState));
        for (int c = 0; c < seats; ++c)
            if (copies[c] && c != myChair) room.handleUserJoinRoom(copies[c], c);
        room.minBet = server.getBet();
        room.jackpotMoney = server.getJackpotValue();
    }

    // Whether the send reaches the local player; then hands it to the room.
    bool feed(const SentRecord& sent) {
        if (!sent.uids.empty() && std::find(sent.uids.begin(), sent.uids.end(), uid) == sent.uids.end())
            return false;
        if (sent.cmdId == kCmdNotifyUserLeftRoom) {
            CommandNotifyUserLeftRoom left = CommandNotifyUserLeftRoom_init_zero;
            if (sent.decode(CommandNotifyUserLeftRoom_fields, left)) room.handleUserLeftRoom(left.chair);
        } else {
            room.handleServerMsg(sent.cmdId, sent.bytes.data(), static_cast<unsigned>(sent.bytes.size()));
        }
        ++messages[std::min(sent.cmdId, 255)];
        return true;
    }

    // The game's own messages (start, result and the table's notices), after which the client's
    // state is compared with the referee's.
    static bool isGameMsg(int cmdId) {
        return cmdId == kCmdNotifyStartGame || cmdId == kCmdNotifyGameResult || cmdId > 200;
    }

    int64_t money(int chair) const { return copies[chair] ? copies[chair]->tableMoney : 0; }

    ~ClientMirror() {
        room.destroy();
        GlobalVar::myInfo = nullptr;
    }

    CLIENT::CRoom room;
    CLIENT::CAbstractGameLogic* logic = nullptr;  // owned by the room
    uint32_t uid = 0;
    std::vector<CUserInfo*> copies;
    std::vector<std::unique_ptr<CUserInfo>> owned;
    int messages[256] = {};
};
