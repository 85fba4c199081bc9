#pragma once
// What the hold'em and the Hong Kong stud table fixtures share: the client with the real local
// server (LobbyFixture: generated art, texts, bots), every game server with its own referee and
// the two poker servers with the ones a fixture gives (the listening referees that write down what
// the player sent), and the way to a table through the room list's quick play.
#include <functional>
#include <utility>

#include "CBaseServer.h"
#include "CGameConfig.h"
#include "CMyServer.h"
#include "CUserInfo.h"
#include "ClientRoom.h"
#include "CommandIds.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "PbUtil.h"
#include "Poker.pb.h"
#include "ServerSeed.h"
#include "UtilAsset.h"
#include "VantoRooms.h"
#include "lobby/LobbyFixture.h"
#include "logic/CGameLogicTala.h"
#include "logic/GameLogicBinh.h"
#include "logic/GameLogicPokerHK.h"
#include "logic/GameLogicPokerUS.h"
#include "logic/GameLogicSlotMachine.h"
#include "logic/GameLogicTLMN.h"

// A poker referee that hands each request of the player (never a bot's) to noteRequest() before it
// referees it.
template <typename Referee>
class ListeningPokerReferee : public Referee {
  public:
    int onUserMsg(CUserInfo* user, int cmdId, const uint8_t* bytes, size_t length) override {
        if (user && !user->isBot()) noteRequest(cmdId, bytes, length);
        return Referee::onUserMsg(user, cmdId, bytes, length);
    }

  protected:
    virtual void noteRequest(int cmdId, const uint8_t* bytes, size_t length) = 0;
    // The amount a bet request asks for; false for another command or one that does not decode.
    static bool betOf(int cmdId, const uint8_t* bytes, size_t length, int64_t& amount) {
        CommandRequestBetPokerUS req = CommandRequestBetPokerUS_init_zero;
        if (cmdId != kCmdRequestBet || !pbutil::decode(CommandRequestBetPokerUS_fields, bytes, length, &req))
            return false;
        amount = req.amount;
        return true;
    }
};

class PokerLobbyFixture : public LobbyFixture {
  protected:
    using RefereeMaker = std::function<SERVER::CAbstractGameLogic*()>;

    // Dealt from a seed: a test that waits for a kind of hand finds it at the same hand each run
    // (on the clock, a deal without it failed the test now and then). A test may set its own.
    void SetUp() override {
        LobbyFixture::SetUp();
        ServerSeed::set(7);
    }
    void TearDown() override {
        CBaseServer::setGameLogicFactory(nullptr);
        LobbyFixture::TearDown();
    }

    // Every room of the server gets its game's referee; the hold'em and the stud rooms get the
    // ones these make.
    static void serveReferees(RefereeMaker holdem, RefereeMaker stud) {
        CBaseServer::setGameLogicFactory([holdem = std::move(holdem), stud = std::move(stud)](
                                             int kind, int) -> SERVER::CAbstractGameLogic* {
            if (kind == kGamePokerUS) return holdem();
            if (kind == kGamePokerHK) return stud();
            return CMyServer::createStandardGameLogic(kind);
        });
    }

    // Logged in, in the game server of this kind, seated (or watching) at the table quick play
    // finds.
    void enterPokerTable(int kind) {
        quickPlay(kind);
        if (HasFatalFailure()) return;
        frames(2);
    }

    static int myChair() { return GlobalVar::room ? GlobalVar::room->myChair : -1; }
    static bool seated() { return GlobalVar::room && myChair() < GlobalVar::room->getMaxUser(); }
};
