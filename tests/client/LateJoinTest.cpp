// A late joiner against the real local server: the client logs in, enters a game server and
// joins, by its id, a room where the bots' game is already running. What the client holds after
// the join equals the server's room (every seat, its status and table money, and the game's
// table: bets, pot, cards on the table, hands, melds, seat states), and it stays in step after
// every game message that follows, to the end of that game and through the next.
#include <algorithm>
#include <string>

#include "CBaseServer.h"
#include "CGameServer.h"
#include "CMyServer.h"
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
    for (int i = 0; i < CardUtils::countOf(server); ++i)
        EXPECT_EQ(server.cards[i], client.cards[i]) << where << " card " << i;
}

// The referees the server builds, with the Tiến lên one open to the test.
SERVER::CAbstractGameLogic* makeReferee(int kind, int) {
    if (kind == kGameTLMN || kind == kGameTLMNSolo || kind == kGameTLMNRank) return new TLMNProbe();
    return CMyServer::createStandardGameLogic(kind);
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

    // Whether the room's game is in play: dealt and not yet decided. After its result a referee
    // waits a few seconds with the room still playing; a player who sits down then is shown no
    // table (that game is over) and plays from the next one.
    static bool inPlay(SERVER::CRoom* room, int kind) {
        SERVER::CAbstractGameLogic* referee = room ? room->getGameLogic() : nullptr;
        if (!referee || room->getRoomState() != SERVER::kRoomPlaying) return false;
        switch (kind) {
            case kGameTala:
                return dynamic_cast<SERVER::CGameLogicTala&>(*referee).getTableState().phase !=
                       SERVER::CGameLogicTala::kPhaseNone;
            case kGameTLMN:
            case kGameTLMNSolo:
            case kGameTLMNRank:
                return dynamic_cast<TLMNProbe&>(*referee).gameData.state != SERVER::GameLogicTLMN::kStateNone;
            case kGamePokerUS:
            case kGamePokerHK:
                return dynamic_cast<SERVER::PokerTable&>(*referee).getState() !=
                       SERVER::PokerTable::kStateIdle;
            case kGameBinh:
                return dynamic_cast<SERVER::GameLogicBinh&>(*referee).getBinhData().state !=
                       SERVER::GameLogicBinh::kStateResult;
            default:
                return false;
        }
    }

    // A room of the first level (which a new account's wallet may always play) whose game runs,
    // in play or past its result as asked, and which has a free seat.
    static SERVER::CRoom* runningRoom(int kind, bool wantInPlay) {
        SERVER::CGameServer* server = CBaseServer::getInstance()->getGameSeverById(kind);
        for (int i = 0; server && i < server->getNumRoom(); ++i) {
            SERVER::CRoom* room = server->getRoomById(i);
            if (room && room->getRoomState() == SERVER::kRoomPlaying && room->getGameLogic() &&
                room->hasFreeSeat() && room->getGameType() == 0 &&
                room->getMinBuyIn() <= (GlobalVar::myInfo ? GlobalVar::myInfo->money : 0) &&
                inPlay(room, kind) == wantInPlay)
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
            out += " room " + std::to_string(i) + " state " + std::to_string(room->getRoomState()) +
                   " level " + std::to_string(room->getGameType()) + " players " +
                   std::to_string(room->getNumUserPlaying()) + " buy-in " +
                   std::to_string(room->getMinBuyIn()) + ";";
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
                    ASSERT_EQ(s.hands[chair].cardCount, c.hands[chair].cardCount)
                        << where << " chair " << chair;
                    for (int i = 0; i < s.hands[chair].cardCount; ++i)
                        if (s.hands[chair].cardFlags[i]) {
                            EXPECT_EQ(s.hands[chair].cards[i], c.hands[chair].cards[i])
                                << where << " face-up card";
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
                    ASSERT_EQ(TalaRule::countOfMelds(s.laidMelds[chair]),
                              TalaRule::countOfMelds(c.laidMelds[chair]))
                        << at;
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
    // The room list does not tick the server while its assets are not shown: the server's own
    // one-second tick runs here.
    static void serverSeconds(int n) {
        for (int i = 0; i < n; ++i) FakeServer::getInstance()->loop(1.0f);
    }

    // The automatic rooms open at random levels and fill slowly: the server's bots open one at
    // the first level and sit down in it, leaving a seat free.
    static void openBotRoom(int kind) {
        SERVER::CGameServer* server = CBaseServer::getInstance()->getGameSeverById(kind);
        ASSERT_NE(nullptr, server);
        ASSERT_NE(nullptr, GlobalVar::curGameSvrConfig);
        CUserInfo* owner = SERVER::CGameServer::createAutoBot(kind);
        SERVER::CRoom* room = server->createRoom(
            -1, owner, 0, GlobalVar::curGameSvrConfig->gameLogicParams[0].moneyBet[0], true);
        ASSERT_NE(nullptr, room) << describeRooms(kind);
        while (room->getNumUserPlaying() < room->getMaxUser() - 1) {
            CUserInfo* bot = SERVER::CGameServer::createAutoBot(kind);
            if (room->handleUserJoinRoom(bot, -1) < 0) {
                SERVER::CGameServer::releaseBot(bot);
                break;
            }
        }
    }

    // Logs in, enters the game server and runs the server's clock until a room to join is found:
    // one whose game is still in play five seconds after it was seen in play (so the join lands
    // among its moves), or one whose game is past its result, as asked. Null when none came.
    SERVER::CRoom* findGame(int kind, bool wantInPlay) {
        loginToLobby();
        joinGameServer(kind);
        if (!runUntil([] { return current<VantoRooms>() && current<VantoRooms>()->getListCount() > 0; })) {
            ADD_FAILURE() << "the room list did not come";
            return nullptr;
        }
        SERVER::CRoom* found = nullptr;
        for (int attempt = 0; attempt < 2 && !found; ++attempt) {
            if (attempt == 1) openBotRoom(kind);
            if (HasFatalFailure()) return nullptr;
            for (int t = 0; t < 300 && !found; ++t) {
                found = runningRoom(kind, wantInPlay);
                if (found && wantInPlay) {
                    // A game decided in these seconds is not joined: the search goes on.
                    serverSeconds(5);
                    found = runningRoom(kind, true);
                }
                if (!found) serverSeconds(1);
            }
        }
        return found;
    }

    // Asks for a seat in the room by its id; the join's own messages are counted in joinTables.
    void join(SERVER::CRoom* room) {
        CommandRequestJoinRoom request = CommandRequestJoinRoom_init_zero;
        request.cmdId = kCmdRequestJoinRoom;
        request.roomLevel = room->getGameType();
        request.has_roomId = true;
        request.roomId = room->getRoomId();
        request.has_chair = true;
        request.chair = -1;
        request.minBet = -1;
        net()->sendPBCmd(&request, CommandRequestJoinRoom_fields, CommandRequestJoinRoom_size);
        ASSERT_TRUE(runUntil([] { return GlobalVar::room != nullptr; }, 2.0f)) << "the join was refused";
        ASSERT_EQ(room->getRoomId(), GlobalVar::room->getRoomId());
        ASSERT_EQ(SERVER::kRoomPlaying, room->getRoomState()) << "the game ended during the join";
        EXPECT_EQ(1, GlobalVar::room->getRoomState()) << "the client knows the game runs";
        ASSERT_NE(nullptr, GlobalVar::room->myUser);
        EXPECT_EQ(kSeatWaitingNextGame, GlobalVar::room->myUser->getUserStatus()) << "the joiner waits";
    }

    // From here on each game message is checked as soon as the client has handled it.
    void hookChecks() {
        ::GameMsgHandle::getInstance()->setMsgHook([this](const uint8_t* bytes, size_t length) {
            {
                CLIENT::NetworkManager::ServerCall inServer;
                handle()->onGameMsg(bytes, static_cast<unsigned>(length));
            }
            Command header = Command_init_zero;
            if (!pbutil::decode(Command_fields, bytes, length, &header)) return;
            joinTables += header.cmdId == kCmdNotifyStartGame && checked == 0;
            starts += header.cmdId == kCmdNotifyStartGame && checked > 0;
            if (header.cmdId == kCmdNotifyRankTLTT) ranksPaid = true;
            if (header.cmdId == kCmdNotifyStartGame || header.cmdId == kCmdNotifyGameResult)
                ranksPaid = false;
            if (header.cmdId == kCmdNotifyU) instantWin = true;
            if (header.cmdId == kCmdNotifyStartGame) instantWin = false;
            ends += header.cmdId == kCmdNotifyGameEnd;
            if (!GlobalVar::room || !(header.cmdId == kCmdNotifyStartGame ||
                                      header.cmdId == kCmdNotifyGameResult || header.cmdId > 200))
                return;
            if (checked == 0) return;  // the join's own messages are checked once the join is done
            expectInStep("message " + std::to_string(header.cmdId) + " #" + std::to_string(++checked));
        });
    }

    // The game the player joined to its end, then the next one with the player in it.
    void followToTheNextGamesEnd() {
        ASSERT_TRUE(runUntil([&] { return starts >= 1 && ends >= 2; }, 900.0f) || HasFailure())
            << "starts " << starts << ", ends " << ends;
        ::GameMsgHandle::getInstance()->setMsgHook(nullptr);
    }

    int checked = 0;     // messages checked; 0 until the join is done
    int joinTables = 0;  // game-start messages that came with the join
    int starts = 0;      // game starts after the join
    int ends = 0;        // game ends after the join began
};

TEST_P(LateJoinTest, JoinerHoldsTheRunningGameAndStaysInStep) {
    const int kind = GetParam();
    SERVER::CRoom* running = findGame(kind, true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(nullptr, running) << "no game in play:" << describeRooms(kind);
    hookChecks();
    join(running);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(inPlay(running, kind)) << "the game was decided during the join";
    EXPECT_EQ(1, joinTables) << "the joiner was not shown the running game";
    expectInStep("after the join");
    ++checked;
    followToTheNextGamesEnd();
    EXPECT_GT(checked, 3) << "no game message came after the join";
}

// A player who sits down while the table waits for the next game after a result is shown no
// table (that game is over); the client follows the end and plays the next game in step.
TEST_P(LateJoinTest, JoinerAfterTheResultPlaysTheNextGameInStep) {
    const int kind = GetParam();
    SERVER::CRoom* decided = findGame(kind, false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(nullptr, decided) << "no game past its result:" << describeRooms(kind);
    hookChecks();
    join(decided);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(0, joinTables) << "a decided game was shown to the joiner";
    ++checked;
    followToTheNextGamesEnd();
    // The join itself, then at least the next game's start and its result (an instant win at
    // the deal sends nothing between them).
    EXPECT_GE(checked, 3) << "the next game was not followed";
}
// Every game with a table of more than two seats: a two-seat Tiến lên table plays only when it is
// full, and a full table takes nobody in; the slot machine has one seat.
INSTANTIATE_TEST_SUITE_P(Games, LateJoinTest,
                         ::testing::Values(kGameTala, kGameTLMN, kGamePokerUS, kGamePokerHK, kGameBinh,
                                           kGameTLMNRank));

}  // namespace
