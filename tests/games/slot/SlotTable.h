#pragma once
// The client with the real local server in the process (LobbyFixture: generated art, texts),
// logged in and seated at a slot machine through the room list's quick play. The client's slot
// logic writes down every result the server sends, so a test sees exactly what the screen was
// handed; the reel strip can be filled with one symbol so that every window shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "CBaseServer.h"
#include "CGameConfig.h"
#include "CUserInfo.h"
#include "ClientRoom.h"
#include "ClientSlot.h"
#include "CommandIds.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "PbUtil.h"
#include "ServerSeed.h"
#include "Slot.pb.h"
#include "SlotScene.h"
#include "UtilAsset.h"
#include "VantoRooms.h"
#include "events/EventDispatcher.h"
#include "lobby/LobbyFixture.h"
#include "logic/GameLogicSlotMachine.h"
#include "scene/Director.h"

// Every result the client's slot logic was sent, decoded.
inline std::vector<CommandNotifyGameResultSlotMachine>& serverResults() {
    static std::vector<CommandNotifyGameResultSlotMachine> results;
    return results;
}

class ListeningSlotLogic : public CLIENT::GameLogicSlotMachine {
  public:
    int onServerMsg(int cmd, const unsigned char* data, unsigned len) override {
        if (cmd == kCmdNotifyGameResult) {
            CommandNotifyGameResultSlotMachine msg = CommandNotifyGameResultSlotMachine_init_zero;
            if (pbutil::decode(CommandNotifyGameResultSlotMachine_fields, data, len, &msg))
                serverResults().push_back(msg);
        }
        return CLIENT::GameLogicSlotMachine::onServerMsg(cmd, data, len);
    }
};

class SlotTableFixture : public LobbyFixture {
  protected:
    using Server = SERVER::GameLogicSlotMachine;

    void SetUp() override {
        LobbyFixture::SetUp();
        // The reels are drawn from a fixed seed: on the clock a spin now and then granted free
        // spins, which run on by themselves and upset every count of spins sent.
        ServerSeed::set(7);
        serverResults().clear();
        SlotScene::registerTable();
        CLIENT::setGameLogicFactory(kGameSlotMachine, [] { return new ListeningSlotLogic(); });
    }
    void TearDown() override {
        if (stripSaved) restoreStrip();
        LobbyFixture::TearDown();
    }

    // Logged in, in the slot game server, at the machine quick play finds, ready to spin.
    void enterSlotTable() {
        loginToLobby();
        joinGameServer(kGameSlotMachine);
        ASSERT_TRUE(
            runUntil([] { return current<VantoRooms>() && current<VantoRooms>()->getListCount() > 0; }));
        // What the game's preparation in the lobby loads before its room list.
        ASSERT_TRUE(util_loadTexAtl(Constants::ASS_TEX_SLOT, false));
        ASSERT_TRUE(util_loadTexAtl(Constants::ASS_TEX_TABLE, false));
        current<VantoRooms>()->sendQJoinRoom();
        ASSERT_TRUE(runUntil([] {
            SlotScene* t = current<SlotScene>();
            // The machine's start message (its pay table) follows the seat by a second.
            return t && GlobalVar::room && GlobalVar::room->getGameLogic() &&
                   GlobalVar::room->roomState == 1 && t->readyToSpin && t->totalBet > 0;
        }));
        frames(2);
        // The machine's strip is made when its first room opens.
        std::memcpy(savedStrip, Server::items, sizeof savedStrip);
        stripSaved = true;
    }

    static SlotScene* table() { return current<SlotScene>(); }
    static ListeningSlotLogic* logic() {
        return GlobalVar::room ? dynamic_cast<ListeningSlotLogic*>(GlobalVar::room->getGameLogic()) : nullptr;
    }
    static int64_t bet() { return GlobalVar::room ? GlobalVar::room->minBet : 0; }
    static CUserInfo* serverMe() {
        return GlobalVar::myInfo ? CBaseServer::getInstance()->getUserInfo(GlobalVar::myInfo->uid) : nullptr;
    }
    // Every window of the next spins shows this symbol alone; restoreStrip() puts the strip back.
    static void fillStrip(int symbol) {
        std::fill(std::begin(Server::items), std::end(Server::items), symbol);
    }
    void restoreStrip() { std::memcpy(Server::items, savedStrip, sizeof savedStrip); }

    // Runs until the spin under way has stopped and its presentation is over (false after the
    // given game seconds).
    bool untilSpinOver(float seconds = 60.0f) {
        return runUntil([] { return table() && !table()->spinning && !table()->presenting; }, seconds);
    }
    bool untilReelsStopped(float seconds = 30.0f) {
        return runUntil([] { return table() && !table()->spinning; }, seconds);
    }

    // A finger on the node's centre, in design coordinates.
    static eng::Vec2 centreOf(eng::Node* node) {
        const eng::Size s = node->getContentSize();
        return node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
    }
    static eng::EventDispatcher* touches() { return eng::Director::getInstance()->getEventDispatcher(); }
    // A tap on a widget of the table's layout.
    void tapWidget(const char* name) {
        eng::Node* node = table()->child(name);
        ASSERT_NE(node, nullptr) << name;
        touches()->injectTap(centreOf(node));
        frames(1);
    }

    int32_t savedStrip[Server::kStripSize] = {};
    bool stripSaved = false;
};
