#pragma once
// The client with the real local server (LobbyFixture: generated art, texts, bots), logged in and
// seated at a Hong Kong stud table through the room list's quick play. The stud referee of every
// room writes down each bet and card choice it receives from the player, so a test sees exactly
// what the screen sent.
#include <functional>
#include <string>
#include <vector>

#include "CBaseServer.h"
#include "CGameConfig.h"
#include "ClientPokerHK.h"
#include "ClientRoom.h"
#include "CommandIds.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "PbUtil.h"
#include "Poker.pb.h"
#include "UtilAsset.h"
#include "VantoRooms.h"
#include "lobby/LobbyFixture.h"
#include "logic/CGameLogicTala.h"
#include "logic/GameLogicBinh.h"
#include "logic/GameLogicPokerHK.h"
#include "logic/GameLogicPokerUS.h"
#include "logic/GameLogicSlotMachine.h"
#include "logic/GameLogicTLMN.h"

// What the stud referees heard from the player: bet amounts and card choices.
struct HeardStud {
    std::vector<int64_t> bets;
    std::vector<int> choices;
    void clear() {
        bets.clear();
        choices.clear();
    }
};
inline HeardStud& heardStud() {
    static HeardStud requests;
    return requests;
}

class ListeningStudReferee : public SERVER::GameLogicPokerHK {
  public:
    int onUserMsg(CUserInfo* user, int cmdId, const uint8_t* bytes, size_t length) override {
        if (user && !user->isBot()) {
            if (cmdId == kCmdRequestBet) {
                CommandRequestBetPokerUS req = CommandRequestBetPokerUS_init_zero;
                if (pbutil::decode(CommandRequestBetPokerUS_fields, bytes, length, &req))
                    heardStud().bets.push_back(req.amount);
            } else if (cmdId == kCmdRequestChoosePublicCard) {
                CommandRequestChoosePublicCard req = CommandRequestChoosePublicCard_init_zero;
                if (pbutil::decode(CommandRequestChoosePublicCard_fields, bytes, length, &req))
                    heardStud().choices.push_back(req.index);
            }
        }
        return SERVER::GameLogicPokerHK::onUserMsg(user, cmdId, bytes, length);
    }
};

class HKFixture : public LobbyFixture {
  protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        heardStud().clear();
        CBaseServer::setGameLogicFactory([](int kind, int) -> SERVER::CAbstractGameLogic* {
            switch (kind) {
                case kGameTala:
                    return new SERVER::CGameLogicTala();
                case kGameTLMN:
                case kGameTLMNSolo:
                case kGameTLMNRank:
                    return new SERVER::GameLogicTLMN();
                case kGamePokerUS:
                    return new SERVER::GameLogicPokerUS();
                case kGamePokerHK:
                    return new ListeningStudReferee();
                case kGameSlotMachine:
                    return new SERVER::GameLogicSlotMachine();
                case kGameBinh:
                    return new SERVER::GameLogicBinh();
                default:
                    return nullptr;
            }
        });
    }
    void TearDown() override {
        CBaseServer::setGameLogicFactory(nullptr);
        LobbyFixture::TearDown();
    }

    // Logged in, in the stud game server, seated (or watching) at the table quick play finds.
    void enterStudTable() {
        loginToLobby();
        joinGameServer(kGamePokerHK);
        ASSERT_TRUE(
            runUntil([] { return current<VantoRooms>() && current<VantoRooms>()->getListCount() > 0; }));
        // What the game's preparation in the lobby loads before its room list.
        ASSERT_TRUE(util_loadTexAtl(Constants::ASS_TEX_CARDGAME, false));
        ASSERT_TRUE(util_loadTexAtl(Constants::ASS_TEX_TABLE, false));
        current<VantoRooms>()->sendQJoinRoom();
        ASSERT_TRUE(runUntil([] { return GlobalVar::room && GlobalVar::room->getGameLogic(); }));
        frames(2);
    }

    static CLIENT::GameLogicPokerHK* logic() {
        return GlobalVar::room ? dynamic_cast<CLIENT::GameLogicPokerHK*>(GlobalVar::room->getGameLogic())
                               : nullptr;
    }
    static PokerHKData state() {
        return logic() ? logic()->getGameData() : PokerHKData(PokerHKData_init_zero);
    }
    static int myChair() { return GlobalVar::room ? GlobalVar::room->myChair : -1; }
    static bool seated() { return GlobalVar::room && myChair() < GlobalVar::room->getMaxUser(); }
    static bool playingThisHand() {
        if (!seated()) return false;
        CRoomUser* seat = GlobalVar::room->getUserByChair(myChair());
        return seat && seat->getUserStatus() == 3 && state().playerState[myChair()] == 1;
    }
};
