// A late joiner against the real local server: the client logs in, enters a game server and
// joins, by its id, a room where the bots' game is already running. What the client holds after
// the join equals the server's room (every seat, its status and table money, and the game's
// table: bets, pot, cards on the table, hands, melds, seat states), and it stays in step after
// every game message that follows, to the end of that game and through the next.
#include <algorithm>
#include <string>

#include "CBaseServer.h"
#include "CGameServer.h"
#include "CRoom.h"
#include "CRoomUser.h"
#include "CUserInfo.h"
#include "ClientBinh.h"
#include "ClientFixture.h"
#include "ClientPokerHK.h"
#include "ClientPokerUS.h"
#include "ClientTLMN.h"
#include "ClientTala.h"
#include "Room.pb.h"
#include "TLMNFixture.h"
#include "TalaRule.h"
#include "logic/CGameLogicTala.h"
#include "logic/GameLogicBinh.h"
#include "logic/GameLogicPokerHK.h"
#include "logic/GameLogicPokerUS.h"
#include "logic/GameLogicSlotMachine.h"

namespace {

void expectSameCards(const _CardGroup& server, const _CardGroup& client, const std::string& where) {
    ASSERT_EQ(CardUtils::countOf(server), CardUtils::countOf(client)) << where;
    for (int i = 0; i < CardUtils::countOf(server); ++i) EXPECT_EQ(server.cards[i], client.cards[i]) << where << " card " << i;
}

// The referees the server builds, with the Tiến lên one open to the test.
SERVER::CAbstractGameLogic* makeReferee(int kind, int) {
    switch (kind) {
        case kGameTala:
            return new SERVER::CGameLogicTala();
        case kGameTLMN:
        case kGameTLMNSolo:
        case kGameTLMNRank:
            return new TLMNProbe();
        case kGamePokerUS:
            return new SERVER::GameLogicPokerUS();
        case kGamePokerHK:
            return new SERVER::GameLogicPokerHK();
        case kGameSlotMachine:
            return new SERVER::GameLogicSlotMachine();
        case kGameBinh:
            return new SERVER::GameLogicBinh();
        default:
            return nullptr;
    }
}

template <typename Data>
void expectSamePokerTable(const Data& s, const Data& c, const std::string& where) {
    EXPECT_EQ(s.pot, c.pot) << where;
    for (int chair = 0; chair < static_cast<int>(s.playerState_count); ++chair) {
        EXPECT_EQ(s.playerState[chair], c.playerState[chair]) << where << " chair " << chair;
        EXPECT_EQ(s.handBet[chair], c.handBet[chair]) << where << " chair " << chair;
    }
}

class LateJoinTest : public ClientFixture, public ::testing::WithParamInterface<int> {
protected:
    bool ranksPaid = false;   // a rank was paid in the running game, before its result
    bool instantWin = false;  // the running game ended in an instant win

    void SetUp() override {
        ClientFixture::SetUp();
        CBaseServer::setGameLogicFactory(makeReferee);
    }

    SERVER::CRoom* serverRoom() const {
        SERVER::CGameServer* server = CBaseServer::getInstance()->getGameSeverById(GetParam());
        return server && GlobalVar::room ? server->getRoomById(GlobalVar::room->getRoomId()) : nullptr;
    }

    // A room of the first level (which a new account's wallet may always play) whose game runs
    // and which has a free seat.
    static SERVER::CRoom* runningRoom(int kind) {
        SERVER::CGameServer* server = CBaseServer::getInstance()->getGameSeverById(kind);
        for (int i = 0; server && i < server->getNumRoom(); ++i) {
            SERVER::CRoom* room = server->getRoomById(i);
            if (room && room->getRoomState() == SERVER::kRoomPlaying && room->getGameLogic() && room->hasFreeSeat() &&
                room->getGameType() == 0 && room->getMinBuyIn() <= (GlobalVar::myInfo ? GlobalVar::myInfo->money : 0))
                return room;
        }
        return nullptr;
    }

    static std::string describeRooms(int kind) {
        SERVER::CGameServer* server = CBaseServer::getInstance()->getGameSeverById(kind);
        std::string out;
        for (int i = 0; server && i < server->getNumRoom(); ++i) {
            SERVER::CRoom* room = server->getRoomById(i);
            if (!room || room->getRoomState() == SERVER::kRoomFree) continue;
            out += " room " + std::to_string(i) + " state " + std::to_string(room->getRoomState()) + " level " +
                   std::to_string(room->getGameType()) + " players " + std::to_string(room->getNumUserPlaying()) +
                   " buy-in " + std::to_string(room->getMinBuyIn()) + ";";
        }
        return out + " wallet " + std::to_string(GlobalVar::myInfo ? GlobalVar::myInfo->money : -1);
    }

    // What the client holds equals the server's room.
    void expectInStep(const std::string& where) {
        SERVER::CRoom* server = serverRoom();
        CLIENT::CRoom* client = GlobalVar::room;
        ASSERT_NE(nullptr, server) << where;
        ASSERT_NE(nullptr, client) << where;
        ASSERT_EQ(server->getMaxUser(), client->getMaxUser()) << where;
        for (int chair = 0; chair < server->getMaxUser(); ++chair) {
            const std::string at = where + " chair " + std::to_string(chair);
            const CRoomUser* s = server->getUserByChair(chair);
            const CRoomUser* c = client->getUserByChair(chair);
            ASSERT_NE(nullptr, c) << at;
            const CUserInfo* su = s->isOccupied() ? s->user : nullptr;
            const bool held = c->getUserStatus() != kSeatEmpty && c->getUserStatus() != kSeatLeftDuringGame;
            const CUserInfo* cu = held ? c->getUserInfo() : nullptr;
            ASSERT_EQ(su != nullptr, cu != nullptr) << at << " seated";
            if (!su) continue;
            EXPECT_EQ(su->userName, cu->userName) << at;
            EXPECT_EQ(s->getUserStatus(), c->getUserStatus()) << at << " seat status";
            // The ranked referee pays each rank as it is given; the client takes the money from the result.
            if (!ranksPaid) {
                EXPECT_EQ(su->tableMoney, cu->tableMoney) << at << " table money";
            }
        }
        SERVER::CAbstractGameLogic* referee = server->getGameLogic();
        CLIENT::CAbstractGameLogic* logic = client->getGameLogic();
        ASSERT_NE(nullptr, referee) << where;
        ASSERT_NE(nullptr, logic) << where;
        switch (GetParam()) {
            case kGamePokerUS: {
                const PokerUSData s = dynamic_cast<SERVER::GameLogicPokerUS&>(*referee).getGameData();
                const PokerUSData c = dynamic_cast<CLIENT::GameLogicPokerUS&>(*logic).getGameData();
                expectSamePokerTable(s, c, where);
                expectSameCards(s.publicCards, c.publicCards, where + " board");
                break;
            }
            case kGamePokerHK: {
                const PokerHKData s = dynamic_cast<SERVER::GameLogicPokerHK&>(*referee).getGameData();
                const PokerHKData c = dynamic_cast<CLIENT::GameLogicPokerHK&>(*logic).getGameData();
                expectSamePokerTable(s, c, where);
                EXPECT_EQ(s.dealtCount, c.dealtCount) << where;
                for (int chair = 0; chair < static_cast<int>(s.hands_count); ++chair) {
                    ASSERT_EQ(s.hands[chair].cardCount, c.hands[chair].cardCount) << where << " chair " << chair;
                    for (int i = 0; i < s.hands[chair].cardCount; ++i)
                        if (s.hands[chair].cardFlags[i]) {
                            EXPECT_EQ(s.hands[chair].cards[i], c.hands[chair].cards[i]) << where << " face-up card";
                        }
                }
                break;
            }
            case kGameTLMN:
            case kGameTLMNSolo:
            case kGameTLMNRank: {
                const TLMNData& s = dynamic_cast<TLMNProbe&>(*referee).gameData;
                const TLMNData c = dynamic_cast<CLIENT::CGameLogicTLMN&>(*logic).getGameData();
                for (int chair = 0; chair < server->getMaxUser(); ++chair)
                    expectSameCards(s.hands[chair], c.hands[chair], where + " hand " + std::to_string(chair));
                break;
            }
            case kGameTala: {
                // At an instant win the client lays the winner's melds for the show; the referee
                // keeps his hand as it was.
                if (instantWin) break;
                const TaLaData& s = dynamic_cast<SERVER::CGameLogicTala&>(*referee).getTableState();
                const TaLaData c = dynamic_cast<CLIENT::CGameLogicTala&>(*logic).getGameData();
                for (int chair = 0; chair < SERVER::CGameLogicTala::kChairs; ++chair) {
                    const std::string at = where + " chair " + std::to_string(chair);
                    expectSameCards(s.hands[chair], c.hands[chair], at + " hand");
                    expectSameCards(s.piles[chair], c.piles[chair], at + " pile");
                    ASSERT_EQ(TalaRule::countOfMelds(s.laidMelds[chair]), TalaRule::countOfMelds(c.laidMelds[chair])) << at;
                }
                break;
            }
            case kGameBinh: {
                const BinhData& s = dynamic_cast<SERVER::GameLogicBinh&>(*referee).getBinhData();
                const BinhData c = dynamic_cast<CLIENT::GameLogicBinh&>(*logic).getGameData();
                for (int chair = 0; chair < server->getMaxUser(); ++chair)
                    EXPECT_EQ(s.seatStates[chair], c.seatStates[chair]) << where << " chair " << chair;
                break;
            }
            default:
                FAIL() << "game " << GetParam() << " has no late joiners";
        }
    }
};

TEST_P(LateJoinTest, JoinerHoldsTheRunningGameAndStaysInStep) {
    const int kind = GetParam();
    loginToLobby();
    joinGameServer(kind);
    ASSERT_TRUE(runUntil([] { return current<VantoRooms>() && current<VantoRooms>()->getListCount() > 0; }));

    // The room list does not tick the server while its assets are not shown: the server's own
    // one-second tick runs here.
    const auto serverSeconds = [](int n) {
        for (int i = 0; i < n; ++i) FakeServer::getInstance()->loop(1.0f);
    };
    SERVER::CGameServer* server = CBaseServer::getInstance()->getGameSeverById(kind);
    ASSERT_NE(nullptr, server);
    ASSERT_NE(nullptr, GlobalVar::curGameSvrConfig);
    SERVER::CRoom* running = nullptr;
    for (int t = 0; t < 60 && !(running = runningRoom(kind)); ++t) serverSeconds(1);
    if (!running) {
        // The automatic rooms open at random levels and fill slowly: the server's bots open one
        // at the first level and sit down in it, leaving a seat free.
        CUserInfo* owner = SERVER::CGameServer::createAutoBot(kind);
        SERVER::CRoom* room =
            server->createRoom(-1, owner, 0, GlobalVar::curGameSvrConfig->gameLogicParams[0].moneyBet[0], true);
        ASSERT_NE(nullptr, room) << describeRooms(kind);
        while (room->getNumUserPlaying() < room->getMaxUser() - 1) {
            CUserInfo* bot = SERVER::CGameServer::createAutoBot(kind);
            if (room->handleUserJoinRoom(bot, -1) < 0) {
                SERVER::CGameServer::releaseBot(bot);
                break;
            }
        }
        for (int t = 0; t < 60 && !(running = runningRoom(kind)); ++t) serverSeconds(1);
    }
    ASSERT_NE(nullptr, running) << "no running game:" << describeRooms(kind);
    serverSeconds(5);
    running = runningRoom(kind);
    ASSERT_NE(nullptr, running) << "the game ended before the player could join";

    // From here on each game message is checked as soon as the client has handled it.
    int checked = 0;
    int starts = 0;
    int ends = 0;
    ::GameMsgHandle::getInstance()->setMsgHook([&](const uint8_t* bytes, size_t length) {
        {
            CLIENT::NetworkManager::ServerCall inServer;
            handle()->onGameMsg(bytes, static_cast<unsigned>(length));
        }
        Command header = Command_init_zero;
        if (!pbutil::decode(Command_fields, bytes, length, &header)) return;
        starts += header.cmdId == kCmdNotifyStartGame && checked > 0;
        if (header.cmdId == kCmdNotifyRankTLTT) ranksPaid = true;
        if (header.cmdId == kCmdNotifyStartGame || header.cmdId == kCmdNotifyGameResult) ranksPaid = false;
        if (header.cmdId == kCmdNotifyU) instantWin = true;
        if (header.cmdId == kCmdNotifyStartGame) instantWin = false;
        ends += header.cmdId == kCmdNotifyGameEnd;
        if (!GlobalVar::room || !(header.cmdId == kCmdNotifyStartGame || header.cmdId == kCmdNotifyGameResult ||
                                  header.cmdId > 200))
            return;
        if (checked == 0) return;  // the join's own messages are checked once the join is done
        expectInStep("message " + std::to_string(header.cmdId) + " #" + std::to_string(++checked));
    });

    CommandRequestJoinRoom join = CommandRequestJoinRoom_init_zero;
    join.cmdId = kCmdRequestJoinRoom;
    join.roomLevel = running->getGameType();
    join.has_roomId = true;
    join.roomId = running->getRoomId();
    join.has_chair = true;
    join.chair = -1;
    join.minBet = -1;
    net()->sendPBCmd(&join, CommandRequestJoinRoom_fields, CommandRequestJoinRoom_size);
    ASSERT_TRUE(runUntil([] { return GlobalVar::room != nullptr; }, 2.0f)) << "the join was refused";
    ASSERT_EQ(running->getRoomId(), GlobalVar::room->getRoomId());
    ASSERT_EQ(SERVER::kRoomPlaying, running->getRoomState()) << "the game ended during the join";
    EXPECT_EQ(1, GlobalVar::room->getRoomState()) << "the client knows the game runs";
    expectInStep("after the join");
    ++checked;

    // The running game to its end, then the next one with the player in it.
    ASSERT_TRUE(runUntil([&] { return starts >= 1 && ends >= 2; }, 900.0f) || HasFailure())
        << "starts " << starts << ", ends " << ends;
    ::GameMsgHandle::getInstance()->setMsgHook(nullptr);
    EXPECT_GT(checked, 3) << "no game message came after the join";
}

// Every game with a table of more than two seats: a two-seat Tiến lên table plays only when it is
// full, and a full table takes nobody in; the slot machine has one seat.
INSTANTIATE_TEST_SUITE_P(Games, LateJoinTest,
                         ::testing::Values(kGameTala, kGameTLMN, kGamePokerUS, kGamePokerHK, kGameBinh, kGameTLMNRank));

}  // namespace
