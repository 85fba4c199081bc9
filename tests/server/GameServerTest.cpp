// Game servers: entering and leaving, placing players in rooms, room lists,
// automatic rooms and the bots that open them.
#include <limits>
#include <set>

#include "ServerFixture.h"
#include "Slot.pb.h"

namespace {

using SERVER::CRoom;

class GameServerTest : public ServerFixture {
  protected:
    // Logged in and inside game server 0, wallet set; the sent messages cleared.
    void enter(int64_t wallet = 300000) {
        login();
        ASSERT_EQ(joinGameServer(0), 0);
        me()->money = wallet;
        sent.clear();
    }

    int openRooms() const {
        int n = 0;
        for (int i = 0; i < gameServer()->getNumRoom(); ++i)
            n += room(i)->getRoomState() != SERVER::kRoomFree;
        return n;
    }
};

TEST_F(GameServerTest, EnteringAndLeavingTheGameServer) {
    login();
    sent.clear();
    EXPECT_EQ(joinGameServer(0), 0);
    EXPECT_EQ(last<CommandNotifyJoinGameServerSuccess>(kCmdNotifyJoinGameServerSuccess,
                                                       CommandNotifyJoinGameServerSuccess_fields)
                  .gameSvrId,
              0);
    EXPECT_EQ(me()->gameSvrId, 0);
    EXPECT_EQ(gameServer()->getUserCount(), 1);

    // An uninitialised game server refuses users; another game server does not let this one leave.
    SERVER::CGameServer other;
    EXPECT_EQ(other.handleUserJoinGameServer(me()), kErrGameServerDisabled);
    other.init(1, 1, 4, 4, 3);
    EXPECT_EQ(other.handleUserLeftGameServer(me()), kErrNotInGameServer);
    EXPECT_EQ(me()->gameSvrId, 0);

    // Leaving from a room leaves the room first.
    ASSERT_EQ(joinRoom(-1), 0);
    CRoom* table = myRoom();
    EXPECT_EQ(sendHeader(kCmdRequestLeftGameServer), 0);
    EXPECT_EQ(me()->gameSvrId, -1);
    EXPECT_EQ(me()->roomIndex, -1);
    EXPECT_EQ(gameServer()->getUserCount(), 0);
    EXPECT_EQ(count(kCmdNotifyLeftRoomSuccess), 1);
    EXPECT_EQ(count(kCmdNotifyLeftGameServerSuccess), 1);
    EXPECT_EQ(table->getNumUserPlaying(), 0);
}

// Quick play takes the first bet of the player's level whose buy-in the wallet covers.
TEST_F(GameServerTest, QuickPlayPicksTheLowestIndexBetThatFits) {
    struct Case {
        const char* bets;
        int64_t wallet;
        int64_t expectedBet;  // -1: quick play fails
    };
    const Case cases[] = {
        {"1000,2000,5000", 25000, 1000}, {"5000,1000,2000", 25000, 1000}, {"5000,-1,2000", 25000, 2000},
        {"0,5000,-1", 25000, -1},        {"1000,2000,5000", 9999, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("bets ") + c.bets + ", wallet " + std::to_string(c.wallet));
        restart(configWith({{"moneyBet=1000,2000,5000", std::string("moneyBet=") + c.bets}}).c_str());
        enter(c.wallet);
        const int result = joinRoom(-1);
        if (c.expectedBet < 0) {
            EXPECT_EQ(result, kErrNoLevelForMoney);
            EXPECT_EQ(last<CommandNotifyError>(kCmdNotifyError, CommandNotifyError_fields).code,
                      kErrNoLevelForMoney);
            EXPECT_EQ(me()->roomIndex, -1);
        } else {
            ASSERT_EQ(result, 0);
            ASSERT_NE(myRoom(), nullptr);
            EXPECT_EQ(myRoom()->getBet(), c.expectedBet);
        }
    }
}

TEST_F(GameServerTest, QuickPlayJoinsAnOpenRoomOrOpensANewOne) {
    // A bot table at the quick-play bet with a free seat takes the player.
    CRoom* open = openBotRoom(5, 0, 1000);
    ASSERT_NE(open, nullptr);
    enter();
    ASSERT_EQ(joinRoom(-1), 0);
    EXPECT_EQ(myRoom(), open);
    EXPECT_EQ(me()->chair, 1);
    ASSERT_EQ(sendHeader(kCmdRequestLeftRoom), 0);

    // With every such room full, a new room opens in the first free slot.
    while (seatBot(open)) {
    }
    ASSERT_EQ(open->getNumUserPlaying(), open->getMaxUser());
    ASSERT_EQ(joinRoom(-1), 0);
    EXPECT_EQ(me()->roomIndex, 0);
    EXPECT_EQ(myRoom()->getBet(), 1000);
    EXPECT_EQ(me()->chair, 0);
}

TEST_F(GameServerTest, QuickPlayBelowTheLowestLevelFailsWithAnError) {
    enter(999);
    EXPECT_EQ(joinRoom(-1), kErrNoLevelForMoney);
    EXPECT_EQ(ids(), std::vector<int32_t>{kCmdNotifyError});
    EXPECT_EQ(last<CommandNotifyError>(kCmdNotifyError, CommandNotifyError_fields).code, kErrNoLevelForMoney);
}

// "numGameType" below the level lines only shortens the levels the login result sends: every
// level read still takes players by quick play and by choice, lists its rooms and gets automatic rooms.
TEST_F(GameServerTest, LevelsBeyondTheEncodedCountStillServe) {
    restart(configWith({{"numGameType=2", "numGameType=1"}}).c_str());
    ASSERT_EQ(CGameConfig::getInstance()->gameSvrParams[0].gameLogicParams_count, 1u);
    ASSERT_EQ(CGameConfig::getInstance()->gameSvrParams[0].numGameLogicParam, 2);
    CRoom* botRoom = openBotRoom(4, 1, 10000);
    ASSERT_NE(botRoom, nullptr);
    enter(2000000);
    sent.clear();
    ASSERT_EQ(requestRoomList(1), 0);
    const auto list = last<CommandNotifyRoomList>(kCmdNotifyRoomList, CommandNotifyRoomList_fields);
    ASSERT_EQ(list.roomId_count, 1u);
    EXPECT_EQ(list.roomId[0], 4);
    EXPECT_EQ(list.roomLevel[0], 1);

    ASSERT_EQ(joinRoom(-1), 0) << "quick play at the player's level";
    EXPECT_EQ(myRoom(), botRoom);
    ASSERT_EQ(sendHeader(kCmdRequestLeftRoom), 0);
    ASSERT_EQ(joinRoom(-2, 1, 20000), 0) << "a new room of the player's choice";
    EXPECT_EQ(myRoom()->getGameType(), 1);
    EXPECT_EQ(myRoom()->getBet(), 20000);

    // Level 0 takes no automatic rooms, so every automatic room is at level 1.
    restart(configWith({{"numGameType=2", "numGameType=1"},
                        {"autoCreateRoom=false", "autoCreateRoom=true"},
                        {"maxAutoBot=3", "maxAutoBot=0"}})
                .c_str());
    tick(60);
    EXPECT_GT(openRooms(), 0);
    for (int i = 0; i < gameServer()->getNumRoom(); ++i) {
        if (room(i)->getRoomState() != SERVER::kRoomFree) {
            EXPECT_EQ(room(i)->getGameType(), 1) << "room " << i;
        }
    }
}

TEST_F(GameServerTest, JoiningAChosenRoom) {
    CRoom* open = openBotRoom(3, 0, 2000);
    ASSERT_NE(open, nullptr);

    // A wallet below the room's minimum buy-in (20,000) is refused.
    enter(15000);
    EXPECT_EQ(joinRoom(3), kErrNoLevelForMoney);
    me()->money = 300000;
    ASSERT_EQ(joinRoom(3, -1, -1, 2), 0);
    EXPECT_EQ(myRoom(), open);
    EXPECT_EQ(me()->chair, 2);
    EXPECT_EQ(joinRoom(3), kErrAlreadyInRoom) << "already in a room";
    ASSERT_EQ(sendHeader(kCmdRequestLeftRoom), 0);

    // A level the wallet does not fit, and a room never opened (no level), give -11.
    me()->money = 2000000;
    EXPECT_EQ(joinRoom(3), kErrLevelNotAllowed);
    me()->money = 300000;
    EXPECT_EQ(joinRoom(7, 0, 1000), kErrLevelNotAllowed);
    EXPECT_EQ(me()->roomIndex, -1);
}

// A free room keeps the level it last had: it is listed with state -1, and joining it by id opens a
// new room at the row's bet.
TEST_F(GameServerTest, AFreeRoomIsListedAndReopenedByItsId) {
    CRoom* closing = openBotRoom(4, 0, 5000);
    ASSERT_NE(closing, nullptr);
    closing->handleUserLeftRoom(closing->getUserByChair(0)->user);
    tick(1);
    ASSERT_EQ(closing->getRoomState(), SERVER::kRoomFree);

    enter();
    ASSERT_EQ(requestRoomList(0), 0);
    const auto list = last<CommandNotifyRoomList>(kCmdNotifyRoomList, CommandNotifyRoomList_fields);
    ASSERT_EQ(list.roomId_count, 1u);
    EXPECT_EQ(list.roomId[0], 4);
    EXPECT_EQ(list.roomState[0], -1);
    EXPECT_EQ(list.userCount[0], 0);
    EXPECT_EQ(list.minBet[0], 5000);

    ASSERT_EQ(joinRoom(4, 0, list.minBet[0]), 0);
    EXPECT_EQ(myRoom()->getBet(), 5000);
    EXPECT_EQ(myRoom()->getRoomState(), SERVER::kRoomOpen);
}

TEST_F(GameServerTest, RoomListPutsJoinableRoomsFirstAndStopsAtTwenty) {
    struct Case {
        int joinable;  // bet 1000: buy-in 10,000, within the wallet
        int others;    // bet 5000: buy-in 50,000, beyond it
        int expectedJoinable;
        int expectedOthers;
    };
    const Case cases[] = {{25, 0, 20, 0}, {5, 30, 5, 15}, {3, 4, 3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.joinable) + " joinable, " + std::to_string(c.others) + " others");
        restart(configWith({{"numRoom=10", "numRoom=40"}}).c_str());
        int index = 0;
        for (int i = 0; i < c.joinable; ++i) ASSERT_NE(openBotRoom(index++, 0, 1000), nullptr);
        for (int i = 0; i < c.others; ++i) ASSERT_NE(openBotRoom(index++, 0, 5000), nullptr);
        enter(20000);
        ASSERT_EQ(requestRoomList(9), 0) << "not a level: the player's own level is listed";
        const auto list = last<CommandNotifyRoomList>(kCmdNotifyRoomList, CommandNotifyRoomList_fields);
        const int rows = c.expectedJoinable + c.expectedOthers;
        ASSERT_EQ(static_cast<int>(list.roomId_count), rows);
        for (pb_size_t column : {list.roomLevel_count, list.minBet_count, list.userCount_count,
                                 list.roomState_count, list.jackpot_count, list.jackpotCountdown_count}) {
            EXPECT_EQ(static_cast<int>(column), rows);
        }
        std::set<int32_t> seen;
        for (int row = 0; row < rows; ++row) {
            EXPECT_EQ(list.minBet[row], row < c.expectedJoinable ? 1000 : 5000) << "row " << row;
            EXPECT_EQ(list.userCount[row], 1);
            EXPECT_EQ(list.jackpotCountdown[row], 3);
            seen.insert(list.roomId[row]);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), rows) << "a room listed twice";
    }
}

TEST_F(GameServerTest, RoomListAndSlotJackpotAreRefusedInARoom) {
    enter();
    CommandRequestSlotJackpot jackpot = CommandRequestSlotJackpot_init_zero;
    jackpot.cmdId = kCmdRequestSlotJackpot;
    jackpot.level = 1;
    ASSERT_EQ(sendRecord(&jackpot, CommandRequestSlotJackpot_fields), 0);
    const auto answer =
        last<CommandRequestSlotJackpot>(kCmdRequestSlotJackpot, CommandRequestSlotJackpot_fields);
    EXPECT_EQ(answer.level, 1);
    EXPECT_EQ(answer.jackpot, 0);
    jackpot.level = 2;
    EXPECT_EQ(sendRecord(&jackpot, CommandRequestSlotJackpot_fields), kErrBadCommand)
        << "not a level of the block";

    ASSERT_EQ(joinRoom(-1), 0);
    sent.clear();
    EXPECT_EQ(requestRoomList(0), kErrAlreadyInRoom);
    EXPECT_EQ(sendRecord(&jackpot, CommandRequestSlotJackpot_fields), kErrAlreadyInRoom);
    EXPECT_TRUE(sent.empty());
}

// A created room gets bots only while fewer than three rooms of its level and bet have a free seat.
TEST_F(GameServerTest, CreatingARoomAllowsBotsOnlyWhileFewSuchRoomsHaveSeats) {
    enter();
    for (int i = 0; i < 2; ++i) ASSERT_NE(openBotRoom(i, 0, 2000), nullptr);
    ASSERT_EQ(joinRoom(-2, 0, 2000), 0);
    EXPECT_TRUE(myRoom()->getAllowBots());
    ASSERT_EQ(sendHeader(kCmdRequestLeftRoom), 0);
    tick(1);

    ASSERT_NE(openBotRoom(5, 0, 2000), nullptr);
    ASSERT_EQ(joinRoom(-2, 0, 2000), 0);
    EXPECT_FALSE(myRoom()->getAllowBots()) << "three open rooms at 2000 already have seats";
}

// No room opens without a positive bet or at a level the block does not have, by any path.
TEST_F(GameServerTest, EveryPathThatOpensARoomRefusesABadBetOrLevel) {
    enter();
    struct Case {
        int32_t roomId;
        int32_t level;
        int64_t bet;
    };
    const int64_t huge = std::numeric_limits<int64_t>::max();
    const Case cases[] = {{-2, 0, 0}, {-2, 0, -5}, {-2, 5, 1000}, {-2, -1, 1000}, {-2, 0, huge},
                          {6, 0, 0},  {6, 0, -1},  {6, 7, 1000},  {6, 0, huge}};
    ASSERT_NE(openBotRoom(6, 0, 1000), nullptr);
    room(6)->handleUserLeftRoom(room(6)->getUserByChair(0)->user);
    tick(1);
    for (const Case& c : cases) {
        SCOPED_TRACE("room " + std::to_string(c.roomId) + ", level " + std::to_string(c.level) + ", bet " +
                     std::to_string(c.bet));
        // A bet whose buy-in is beyond the range of money passes the free room's checks and then opens
        // nothing.
        EXPECT_EQ(joinRoom(c.roomId, c.level, c.bet),
                  c.roomId == 6 && c.bet == huge ? kErrRoomNotCreated : kErrLevelNotAllowed);
        EXPECT_EQ(openRooms(), 0);
    }
    CUserInfo* bot = SERVER::CGameServer::createAutoBot(0);
    EXPECT_EQ(gameServer()->createRoom(-1, bot, 0, 0, true), nullptr);
    EXPECT_EQ(gameServer()->createRoom(-1, bot, 2, 1000, true), nullptr);
    delete bot;

    CommandRequestCreateRoom create = CommandRequestCreateRoom_init_zero;
    create.cmdId = kCmdRequestCreateRoom;
    create.roomLevel = 0;
    create.minBet = 0;
    EXPECT_EQ(sendRecord(&create, CommandRequestCreateRoom_fields), kErrRoomNotCreated);
    create.minBet = 1000;
    EXPECT_EQ(sendRecord(&create, CommandRequestCreateRoom_fields), 0);
    EXPECT_EQ(myRoom()->getBet(), 1000);
}

TEST_F(GameServerTest, LeavingARoom) {
    enter();
    EXPECT_EQ(sendHeader(kCmdRequestLeftRoom), kErrNoChair) << "no chair";
    ASSERT_EQ(joinRoom(-1), 0);
    TestReferee* referee = refereeOf(myRoom());
    referee->leaveAnswer = 0;
    EXPECT_EQ(sendHeader(kCmdRequestLeftRoom), kErrCannotLeaveNow) << "the referee keeps its players";
    referee->leaveAnswer = 1;
    EXPECT_EQ(sendHeader(kCmdRequestLeftRoom), 0);
    EXPECT_EQ(me()->roomIndex, -1);
}

// A disconnection takes the player out of its room and game server; a seat left during a game stays
// taken until the game ends.
TEST_F(GameServerTest, DisconnectingLeavesTheRoomAndTheGameServer) {
    CRoom* r = openBotRoom(0);
    seatBot(r);
    enter();
    ASSERT_EQ(joinRoom(0), 0);
    const int chair = me()->chair;
    EXPECT_TRUE(gameServer()->canJoinRoom(me(), 0));
    EXPECT_FALSE(gameServer()->canJoinRoom(me(), 1)) << "a free room";
    EXPECT_FALSE(gameServer()->canJoinRoom(me(), 10)) << "no such room";
    refereeOf(r)->startGame();
    sent.clear();
    FakeServer::getInstance()->close();
    EXPECT_EQ(me(), nullptr) << "the record is gone";
    EXPECT_EQ(gameServer()->getUserCount(), 0);
    EXPECT_EQ(r->getUserByChair(chair)->status, kSeatLeftDuringGame);
    EXPECT_EQ(refereeOf(r)->disconnects, 1);
    EXPECT_EQ(count(kCmdNotifyLeftRoomSuccess), 0);
    refereeOf(r)->endGame();
    EXPECT_EQ(r->getUserByChair(chair)->status, kSeatEmpty);
}

TEST_F(GameServerTest, ABotHasTheStandardRecord) {
    for (int i = 0; i < 20; ++i) {
        CUserInfo* bot = SERVER::CGameServer::createAutoBot(0);
        ASSERT_NE(bot, nullptr);
        EXPECT_EQ(bot->uid, 0u);
        EXPECT_EQ(bot->money, 10000);
        EXPECT_EQ(bot->gameSvrId, 0);
        EXPECT_EQ(bot->botPatience, 600);
        // "autobotQuitAfterMinRound" 2 and "...MaxRound" 5: 2, 3 or 4 rounds.
        EXPECT_GE(bot->roundsBeforeQuit, 2);
        EXPECT_LT(bot->roundsBeforeQuit, 5);
        delete bot;
    }
}

// Automatic rooms: the first two seconds after start, then one every "timeAutoCreateRoom" seconds
// while fewer rooms than "numAutoRoomPerGameSvr" are busy.
TEST_F(GameServerTest, AutomaticRoomsComeOneAtATimeUpToTheLimit) {
    restart(configWith({{"autoCreateRoom=false", "autoCreateRoom=true"}, {"minUserReq=2", "minUserReq=5"}})
                .c_str());
    tick(1);
    EXPECT_EQ(openRooms(), 0);
    tick(1);
    ASSERT_EQ(openRooms(), 1) << "the first automatic room comes 2 seconds after start";
    tick(9);
    EXPECT_EQ(openRooms(), 1);
    tick(1);
    EXPECT_EQ(openRooms(), 2);
    tick(10);
    EXPECT_EQ(openRooms(), 3);
    tick(40);
    EXPECT_EQ(openRooms(), 3) << "three busy rooms: no more";
    for (int i = 0; i < gameServer()->getNumRoom(); ++i) {
        const CRoom* r = room(i);
        if (r->getRoomState() == SERVER::kRoomFree) continue;
        EXPECT_GE(r->getNumAutoBot(), 1) << "room " << i;
        EXPECT_EQ(r->getNumRealUser(), 0);
        EXPECT_TRUE(r->getAllowBots());
    }
}

TEST_F(GameServerTest, AutomaticRoomsSkipBlocksThatCannotHaveThem) {
    const std::vector<std::pair<std::string, std::string>> blocks[] = {
        {{"autoCreateRoom=false", "autoCreateRoom=true"}, {"numRoom=10", "numRoom=0"}},
        {{"autoCreateRoom=false", "autoCreateRoom=true"},
         {"maxAutoBot=3", "maxAutoBot=0"},
         {"moneyBet=10000,20000", "moneyBet=-1"}},
    };
    for (const auto& edits : blocks) {
        restart(configWith(edits).c_str());
        tick(30);
        for (int i = 0; i < gameServer()->getNumRoom(); ++i)
            EXPECT_EQ(room(i)->getRoomState(), SERVER::kRoomFree);
    }
    // The bot gate at the number of levels stops automatic rooms too.
    restart(configWith({{"autoCreateRoom=false", "autoCreateRoom=true"}}).c_str());
    CGameConfig::getInstance()->botGate = 2;
    tick(30);
    EXPECT_EQ(openRooms(), 0);
}

}  // namespace
