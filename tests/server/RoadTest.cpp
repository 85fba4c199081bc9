// The whole road of a player, through the real entry points only: encoded
// commands in, decoded messages out, one tick per second, the account read
// back from the settings file.
#include <algorithm>

#include "ServerFixture.h"

namespace {

using RoadTest = ServerFixture;

// The stored account as a fresh read of the settings file sees it.
sOfflineData storedAccount() {
    eng::UserDefault::destroyInstance();
    return Exchange::getUserData();
}

int64_t storedMoney() {
    return storedAccount().money;
}

TEST_F(RoadTest, LoginToAFinishedGameWithBots) {
    // Login creates the account with 300,000 chips and answers with the login result, then the record.
    login("road");
    ASSERT_EQ(ids(), (std::vector<int32_t>{kCmdNotifyLoginResult, kCmdNotifyMyInfo}));
    const auto info = last<CommandNotifyMyInfo>(kCmdNotifyMyInfo, CommandNotifyMyInfo_fields);
    EXPECT_EQ(info.userInfo.uid, 1u);
    EXPECT_EQ(info.userInfo.money, 300000);
    EXPECT_EQ(storedMoney(), 300000);

    // 5 gives 6.
    sent.clear();
    ASSERT_EQ(joinGameServer(0), 0);
    ASSERT_EQ(ids(), std::vector<int32_t>{kCmdNotifyJoinGameServerSuccess});

    // 36 gives 37: nothing open yet.
    sent.clear();
    ASSERT_EQ(requestRoomList(-1), 0);
    ASSERT_EQ(ids(), std::vector<int32_t>{kCmdNotifyRoomList});
    EXPECT_EQ(last<CommandNotifyRoomList>(kCmdNotifyRoomList, CommandNotifyRoomList_fields).roomId_count, 0u);

    // Quick play (21) gives 22: a new room at the first bet, with half the maximum buy-in.
    sent.clear();
    ASSERT_EQ(joinRoom(-1), 0);
    ASSERT_EQ(ids(), std::vector<int32_t>{kCmdNotifyJoinRoomSuccess});
    const auto joined =
        last<CommandNotifyJoinRoomSuccess>(kCmdNotifyJoinRoomSuccess, CommandNotifyJoinRoomSuccess_fields);
    EXPECT_EQ(joined.chair, 0);
    EXPECT_EQ(joined.minBet, 1000);
    EXPECT_EQ(joined.users[0].tableMoney, 25000);
    EXPECT_EQ(joined.ownerChair, 0);
    EXPECT_EQ(storedMoney(), 300000) << "a buy-in moves chips without changing the account";

    // A bot joins on the countdown (1 to 5 seconds), the game starts 4 seconds later and ends.
    sent.clear();
    int botJoinedAt = -1, startedAt = -1, resultAt = -1, endedAt = -1;
    for (int t = 1; t <= 20 && endedAt < 0; ++t) {
        const size_t before = sent.size();
        tick(1);
        for (size_t i = before; i < sent.size(); ++i) {
            const int32_t id = sent[i].cmdId;
            if (id == kCmdNotifyUserJoinRoom && botJoinedAt < 0) botJoinedAt = t;
            if (id == kCmdNotifyStartGame && startedAt < 0) startedAt = t;
            if (id == kCmdNotifyGameResult && resultAt < 0) resultAt = t;
            if (id == kCmdNotifyGameEnd && endedAt < 0) endedAt = t;
        }
    }
    ASSERT_GE(botJoinedAt, 1);
    EXPECT_LE(botJoinedAt, 5);
    const auto bot =
        last<CommandNotifyUserJoinRoom>(kCmdNotifyUserJoinRoom, CommandNotifyUserJoinRoom_fields);
    EXPECT_EQ(bot.userInfo.uid, 0u);
    EXPECT_EQ(bot.chair, 1);
    EXPECT_EQ(startedAt, botJoinedAt + 4);
    EXPECT_GT(endedAt, startedAt);
    EXPECT_EQ(resultAt, endedAt) << "the result comes right before the end of the game";

    // The player at chair 0 paid the room's bet to the bot; the loss reached "uData" at once.
    EXPECT_EQ(me()->tableMoney, 24000);
    EXPECT_EQ(me()->money, 275000);
    EXPECT_EQ(storedMoney(), 299000);

    // Leaving the table brings the chips home; the account is unchanged by it.
    ASSERT_EQ(sendHeader(kCmdRequestLeftRoom), 0);
    EXPECT_EQ(me()->money, 299000);
    EXPECT_EQ(storedMoney(), 299000);
}

// A winner's table money grows by the bet less both taxes; the jackpot share goes to the room.
TEST_F(RoadTest, AWinIsTaxedAndFeedsTheJackpot) {
    SERVER::CRoom* r = openBotRoom(0);
    r->getUserByChair(0)->user->roundsBeforeQuit = 100;
    login();
    ASSERT_EQ(joinGameServer(0), 0);
    ASSERT_EQ(joinRoom(0), 0);
    ASSERT_EQ(me()->chair, 1);
    TestReferee* referee = refereeOf(r);
    int64_t expectedTable = me()->tableMoney;
    int64_t expectedJackpot = 0;
    // winTax 5 %, jackpotTax 2 % of 1000: the winner gets 930 and the jackpot 20, until it pays
    // after 3 games.
    for (int game = 1; game <= 3; ++game) {
        while (referee->gameEnds < game) tick(1);
        expectedTable += 930;
        expectedJackpot += 20;
        if (game == 3) {
            expectedTable += 9 * (expectedJackpot / 10);
            expectedJackpot /= 10;
        }
        EXPECT_EQ(me()->tableMoney, expectedTable) << "game " << game;
        EXPECT_EQ(r->getJackpotValue(), expectedJackpot) << "game " << game;
        EXPECT_EQ(storedMoney(), me()->money + me()->tableMoney);
    }

    // What the world's summary reads.
    const SWorldStat& stat = CBaseServer::getInstance()->getWorldStat(0);
    EXPECT_EQ(stat.roomsOpened, 1);
    EXPECT_EQ(stat.roomsClosed, 0);
    EXPECT_EQ(stat.gamesStarted, 3);
    EXPECT_EQ(stat.gamesEnded, 3);
    EXPECT_EQ(stat.botsCreated, 1);
    EXPECT_EQ(stat.chipsPaid, 3 * 930);
    EXPECT_EQ(stat.winTax, 3 * 50);
    EXPECT_EQ(stat.jackpotIn, 3 * 20);
    EXPECT_EQ(stat.jackpotOut, 54);
    r->setRoomClose();
    tick(1);
    EXPECT_EQ(stat.roomsClosed, 1);
}

// The packaged configuration: every game server up, automatic rooms on, bots at every table.
TEST_F(RoadTest, ThePackagedWorldRunsWithBots) {
    restart(nullptr);
    CBaseServer* server = CBaseServer::getInstance();
    ASSERT_EQ(server->getNumGameServer(), 8);
    tick(600);
    int openRooms = 0, games = 0;
    for (int gs = 0; gs < server->getNumGameServer(); ++gs) {
        SERVER::CGameServer* g = server->getGameSeverById(gs);
        if (!g->isInitialised()) continue;
        for (int i = 0; i < g->getNumRoom(); ++i) {
            const SERVER::CRoom* r = g->getRoomById(i);
            if (r->getRoomState() == SERVER::kRoomFree) continue;
            ++openRooms;
            EXPECT_EQ(r->getNumRealUser(), 0);
            EXPECT_LE(r->getNumUserPlaying(), r->getMaxUser());
        }
    }
    for (const TestReferee* referee : TestReferee::made()) games += referee ? referee->gameEnds : 0;
    EXPECT_GT(openRooms, 8);
    EXPECT_GT(games, 50);

    // The player still finds a table at the first level of a game.
    login();
    ASSERT_EQ(joinGameServer(1), 0);
    EXPECT_EQ(joinRoom(-1), 0);
    EXPECT_GE(me()->chair, 0);
}

}  // namespace
