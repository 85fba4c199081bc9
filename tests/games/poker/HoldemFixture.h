#pragma once
// The client with the real local server (LobbyFixture: generated art, texts, bots), logged in and
// seated at a hold'em table through the room list's quick play. The hold'em referee of every
// room writes down each bet and reveal request it receives, so a test sees exactly what the
// screen sent.
#include <functional>
#include <string>
#include <vector>

#include "CBaseServer.h"
#include "CGameConfig.h"
#include "ClientPokerUS.h"
#include "ClientRoom.h"
#include "CommandIds.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "PbUtil.h"
#include "Poker.pb.h"
#include "UtilAsset.h"
#include "lobby/LobbyFixture.h"
#include "logic/CGameLogicTala.h"
#include "logic/GameLogicBinh.h"
#include "logic/GameLogicPokerHK.h"
#include "logic/GameLogicPokerUS.h"
#include "logic/GameLogicSlotMachine.h"
#include "logic/GameLogicTLMN.h"

// What the hold'em referees heard from the player (user 1): bet amounts and reveal flags.
struct HeardRequests {
    std::vector<int64_t> bets;
    std::vector<int> reveals;
    void clear() {
        bets.clear();
        reveals.clear();
    }
};
inline HeardRequests& heard() {
    static HeardRequests requests;
    return requests;
}

class ListeningHoldemReferee : public SERVER::GameLogicPokerUS {
  public:
    int onUserMsg(CUserInfo* user, int cmdId, const uint8_t* bytes, size_t length) override {
        if (user && !user->isBot()) {
            if (cmdId == kCmdRequestBet) {
                CommandRequestBetPokerUS req = CommandRequestBetPokerUS_init_zero;
                if (pbutil::decode(CommandRequestBetPokerUS_fields, bytes, length, &req))
                    heard().bets.push_back(req.amount);
            } else if (cmdId == kCmdRequestPublicCards) {
                CommandRequestPublicCards req = CommandRequestPublicCards_init_zero;
                if (pbutil::decode(CommandRequestPublicCards_fields, bytes, length, &req))
                    heard().reveals.push_back(static_cast<int>(req.isShown));
            }
        }
        return SERVER::GameLogicPokerUS::onUserMsg(user, cmdId, bytes, length);
    }
};

class HoldemFixture : public LobbyFixture {
  protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        heard().clear();
        CBaseServer::setGameLogicFactory([](int kind, int) -> SERVER::CAbstractGameLogic* {
            switch (kind) {
                case kGameTala:
                    return new SERVER::CGameLogicTala();
                case kGameTLMN:
                case kGameTLMNSolo:
                case kGameTLMNRank:
                    return new SERVER::GameLogicTLMN();
                case kGamePokerUS:
                    return new ListeningHoldemReferee();
                case kGamePokerHK:
                    return new SERVER::GameLogicPokerHK();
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

    // Logged in, in the hold'em game server, seated (or watching) at the table quick play finds.
    void enterHoldemTable() {
        loginToLobby();
        joinGameServer(kGamePokerUS);
        ASSERT_TRUE(
            runUntil([] { return current<VantoRooms>() && current<VantoRooms>()->getListCount() > 0; }));
        // What the game's preparation in the lobby loads before its room list.
        ASSERT_TRUE(util_loadTexAtl(Constants::ASS_TEX_CARDGAME, false));
        ASSERT_TRUE(util_loadTexAtl(Constants::ASS_TEX_TABLE, false));
        current<VantoRooms>()->sendQJoinRoom();
        ASSERT_TRUE(runUntil([] { return GlobalVar::room && GlobalVar::room->getGameLogic(); }));
        frames(2);
    }

    static CLIENT::GameLogicPokerUS* logic() {
        return GlobalVar::room ? dynamic_cast<CLIENT::GameLogicPokerUS*>(GlobalVar::room->getGameLogic())
                               : nullptr;
    }
    static PokerUSData state() {
        return logic() ? logic()->getGameData() : PokerUSData(PokerUSData_init_zero);
    }
    static int myChair() { return GlobalVar::room ? GlobalVar::room->myChair : -1; }
    static bool seated() { return GlobalVar::room && myChair() < GlobalVar::room->getMaxUser(); }
    // The player sits with the seat status of playing this hand.
    static bool playingThisHand() {
        if (!seated()) return false;
        CRoomUser* seat = GlobalVar::room->getUserByChair(myChair());
        return seat && seat->getUserStatus() == 3;
    }
    static bool myTurn() {
        const PokerUSData d = state();
        return seated() && d.turnChair == myChair() && d.state == 4;
    }
    // Runs until the player holds the turn; false after the given game seconds.
    bool untilMyTurn(float seconds = 240.0f) {
        return runUntil([] { return myTurn(); }, seconds);
    }
};
