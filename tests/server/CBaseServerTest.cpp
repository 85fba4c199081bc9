// The server core: login, the dispatch rules by the user's state, the error
// replies, game-server moves for invitations and friends, friends, and
// referee creation.
#include <algorithm>

#include "ServerFixture.h"
#include "logic/CGameLogicTala.h"
#include "logic/GameLogicBinh.h"
#include "logic/GameLogicPokerHK.h"
#include "logic/GameLogicPokerUS.h"
#include "logic/GameLogicSlotMachine.h"
#include "logic/GameLogicTLMN.h"

namespace {

// Game servers 0 and 3 enabled, 1 and 2 disabled; one level with one bet each.
const char* const kFourServers = R"(gameVersion=5
numGameSvr=4
supportPhone=1900 5858
gameOrder=3,0
[
gameSvrId=0
isEnable=true
numRoom=4
roomMaxUser=4
numGameType=1
minMoneyRatio=10
maxMoneyRatio=50
gameLogicParams=0
minMoneyReq=0
maxMoneyReq=-1
moneyBet=1000
minUserReq=2
]
[
gameSvrId=1
isEnable=false
numRoom=4
roomMaxUser=4
]
[
gameSvrId=2
isEnable=false
]
[
gameSvrId=3
isEnable=true
numRoom=4
roomMaxUser=7
numGameType=1
minMoneyRatio=20
maxMoneyRatio=200
gameLogicParams=0
minMoneyReq=0
maxMoneyReq=-1
moneyBet=500
minUserReq=2
]
)";

class CBaseServerTest : public ServerFixture {
  protected:
    void SetUp() override { restart(kFourServers); }
    CBaseServer* core() const { return CBaseServer::getInstance(); }

    // Another logged-in user, made directly at the core (the client is always user 1).
    CUserInfo* loginOther(uint32_t uid, const std::string& name, int64_t money = 300000) {
        SUserLoginData data;
        data.uid = uid;
        data.loginType = "u";
        data.userName = name;
        data.money = money;
        data.loginState = kLoginStateNew;
        core()->handleUserLogin(data);
        return core()->getUserInfo(uid);
    }
    int sendAs(uint32_t uid, const void* record, const pb_msgdesc_t* fields) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(pbutil::encode(fields, record, 4096, bytes));
        return core()->handleUserMsg(uid, bytes.data(), bytes.size());
    }
    int joinGameServerAs(uint32_t uid, int32_t id) {
        CommandRequestJoinGameServer req = CommandRequestJoinGameServer_init_zero;
        req.cmdId = kCmdRequestJoinGameServer;
        req.gameSvrId = id;
        return sendAs(uid, &req, CommandRequestJoinGameServer_fields);
    }
    // User uid opens a new room in game server gs; its room index.
    int openRoomAs(uint32_t uid, int32_t gs, int64_t bet) {
        EXPECT_EQ(joinGameServerAs(uid, gs), 0);
        CommandRequestJoinRoom req = CommandRequestJoinRoom_init_default;
        req.cmdId = kCmdRequestJoinRoom;
        req.roomLevel = 0;
        req.has_roomId = true;
        req.roomId = -2;
        req.minBet = bet;
        EXPECT_EQ(sendAs(uid, &req, CommandRequestJoinRoom_fields), 0);
        return core()->getUserInfo(uid)->getRoomIndex();
    }
    int accept(int32_t gs, int32_t roomId, int32_t chair = -1) {
        CommandRequestAcceptInvitePlay req = CommandRequestAcceptInvitePlay_init_zero;
        req.cmdId = kCmdRequestAcceptInvitePlay;
        req.gameSvrId = gs;
        req.roomId = roomId;
        req.chair = chair;
        return sendRecord(&req, CommandRequestAcceptInvitePlay_fields);
    }
    int joinFriend(uint32_t uid) {
        CommandRequestJoinRoomWithFriend req = CommandRequestJoinRoomWithFriend_init_zero;
        req.cmdId = kCmdRequestJoinRoomWithFriend;
        req.friendUid = uid;
        return sendRecord(&req, CommandRequestJoinRoomWithFriend_fields);
    }
    int sendFriends(const std::vector<std::string>& names) {
        CommandNotifyFriendsInfo req = CommandNotifyFriendsInfo_init_default;
        req.cmdId = kCmdNotifyFriendsInfo;
        for (const std::string& name : names) {
            CUserInfo::copyToStruct(name, req.friends[req.friends_count].userName,
                                    sizeof(req.friends[0].userName));
            ++req.friends_count;
        }
        return sendRecord(&req, CommandNotifyFriendsInfo_fields, CmdBuf::NotifyFriendsInfo);
    }
    int lastError() const {
        return last<CommandNotifyError>(kCmdNotifyError, CommandNotifyError_fields).code;
    }
    std::vector<int32_t> idsWithout(std::initializer_list<int32_t> skip) const {
        std::vector<int32_t> list;
        for (int32_t id : ids())
            if (std::find(skip.begin(), skip.end(), id) == skip.end()) list.push_back(id);
        return list;
    }
};

TEST_F(CBaseServerTest, LoginAnswersWithTheConfigurationThenTheRecord) {
    login("tester");
    EXPECT_EQ(ids(), (std::vector<int32_t>{kCmdNotifyLoginResult, kCmdNotifyMyInfo}));
    CommandNotifyLoginResult result =
        last<CommandNotifyLoginResult>(kCmdNotifyLoginResult, CommandNotifyLoginResult_fields);
    EXPECT_TRUE(result.success);
    EXPECT_FALSE(result.has_failCode);
    ASSERT_EQ(result.gameSvrParams_count, 4u);
    EXPECT_EQ(result.gameSvrParams[3].gameSvrId, 3);
    EXPECT_EQ(result.gameSvrParams[3].roomMaxUser, 7);
    EXPECT_EQ(result.gameVersion, 5);
    EXPECT_STREQ(result.supportPhone, "1900 5858");
    EXPECT_STREQ(result.gameOrder, "3,0");
    EXPECT_EQ(core()->getUserInfo("tester"), me());
    EXPECT_EQ(core()->getNumUser(), 1);

    // A second login of the same uid is ignored.
    sent.clear();
    SUserLoginData again;
    again.uid = 1;
    again.userName = "again";
    core()->handleUserLogin(again);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(me()->userName, "tester");
}

TEST_F(CBaseServerTest, RatingFlagFollowsTheGameVersion) {
    login();
    Exchange::setExtraIntInfo(1, "rateVersion", 5);
    restart(kFourServers);
    login();
    EXPECT_TRUE(last<CommandNotifyMyInfo>(kCmdNotifyMyInfo, CommandNotifyMyInfo_fields).rated);
    restart(std::string(kFourServers).replace(0, 13, "gameVersion=6").c_str());
    login();
    EXPECT_FALSE(last<CommandNotifyMyInfo>(kCmdNotifyMyInfo, CommandNotifyMyInfo_fields).rated)
        << "a new game version offers the rating reward again";
}

TEST_F(CBaseServerTest, UndecodableInputAndUnknownUsers) {
    login();
    sent.clear();
    const uint8_t garbage[] = {0x0A, 0xFF};
    EXPECT_EQ(core()->handleUserMsg(1, garbage, sizeof(garbage)), kErrBadCommand);
    // Decodes as a command but not as the message of its id.
    EXPECT_EQ(sendHeader(kCmdNotifyFriendsInfo), kErrBadCommand);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(sendHeader(kCmdRequestMyInfo), 0);
    EXPECT_EQ(count(kCmdNotifyMyInfo), 1);

    Command header = Command_init_zero;
    header.cmdId = kCmdRequestMyInfo;
    EXPECT_EQ(sendAs(2, &header, Command_fields), kErrNotLoggedIn) << "not logged in";
}

TEST_F(CBaseServerTest, JoiningGameServers) {
    login();
    sent.clear();
    const struct {
        int32_t id;
        int result;
    } cases[] = {
        {1, kErrBadGameServer}, {2, kErrBadGameServer}, {9, kErrBadGameServer}, {-1, kErrBadGameServer}};
    for (const auto& c : cases) {
        sent.clear();
        EXPECT_EQ(joinGameServer(c.id), c.result) << "game server " << c.id;
        EXPECT_EQ(lastError(), c.result) << "told to the user";
        EXPECT_EQ(me()->gameSvrId, -1);
    }
    sent.clear();
    EXPECT_EQ(joinGameServer(3), 0);
    EXPECT_EQ(ids(), (std::vector<int32_t>{kCmdNotifyJoinGameServerSuccess}));
    EXPECT_EQ(me()->gameSvrId, 3);

    // Inside a game server, 5 belongs to the game server: not a second join.
    sent.clear();
    EXPECT_EQ(joinGameServer(0), 0);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(me()->gameSvrId, 3);
}

// Statistics, administrator messages and hard mode are account commands only outside a game server.
TEST_F(CBaseServerTest, OperatorCommandsInsideAGameServerGoToIt) {
    login();
    core()->setAdminUserName("tester");
    CommandNotifySytemMsg report = CommandNotifySytemMsg_init_default;
    report.cmdId = kCmdNotifySytemMsg;
    report.msgType = kSysGiftCodeReport;
    CommandRequestUpdateHardMode hard = CommandRequestUpdateHardMode_init_default;
    hard.cmdId = kCmdRequestUpdateHardMode;
    hard.level = 0;

    ASSERT_EQ(joinGameServer(0), 0);
    sent.clear();
    EXPECT_EQ(sendHeader(kCmdRequestCCU), 0);
    EXPECT_EQ(sendRecord(&report, CommandNotifySytemMsg_fields), 0);
    EXPECT_EQ(sendRecord(&hard, CommandRequestUpdateHardMode_fields), 0);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(CGameConfig::getInstance()->hardModeLevel, -1);

    ASSERT_EQ(sendHeader(kCmdRequestLeftGameServer), 0);
    sent.clear();
    EXPECT_EQ(sendHeader(kCmdRequestCCU), 0);
    EXPECT_EQ(sendRecord(&report, CommandNotifySytemMsg_fields), 0);
    EXPECT_EQ(sendRecord(&hard, CommandRequestUpdateHardMode_fields), 0);
    EXPECT_EQ(ids(), (std::vector<int32_t>{kCmdNotifyCCU, kCmdNotifySytemMsg, kCmdRequestUpdateHardMode}));
    EXPECT_EQ(CGameConfig::getInstance()->hardModeLevel, 0);
}

TEST_F(CBaseServerTest, AcceptingAnInvitationMovesToTheOtherGameServer) {
    login();
    loginOther(2, "host");
    const int roomId = openRoomAs(2, 3, 500);
    ASSERT_GE(roomId, 0);
    ASSERT_EQ(joinGameServer(0), 0);
    sent.clear();
    EXPECT_EQ(accept(3, roomId), 0);
    // The host's notice of the new player (23) goes through the same seam.
    EXPECT_EQ(idsWithout({kCmdNotifyUserJoinRoom}),
              (std::vector<int32_t>{kCmdNotifyLeftGameServerSuccess, kCmdNotifyJoinGameServerSuccess,
                                    kCmdNotifyJoinRoomSuccess}));
    EXPECT_EQ(me()->gameSvrId, 3);
    EXPECT_EQ(me()->roomIndex, roomId);
}

TEST_F(CBaseServerTest, AFailedAcceptanceIsToldOnlyOutsideAGameServer) {
    login();
    const struct {
        int32_t gs;
        int32_t room;
        int result;
    } cases[] = {
        {9, 0, kErrBadGameServer},          // no such game server
        {1, 0, kErrGameServerUnavailable},  // disabled
    };
    for (const auto& c : cases) {
        sent.clear();
        EXPECT_EQ(accept(c.gs, c.room), c.result);
        EXPECT_EQ(count(kCmdNotifyError), 1);
        EXPECT_EQ(lastError(), c.result);
    }
    ASSERT_EQ(joinGameServer(0), 0);
    sent.clear();
    EXPECT_EQ(accept(9, 0), kErrBadGameServer);
    EXPECT_EQ(count(kCmdNotifyError), 0);

    // Seated users may not accept.
    ASSERT_EQ(joinRoom(-1), 0);
    EXPECT_EQ(accept(0, 1), kErrAlreadySeated);
}

TEST_F(CBaseServerTest, JoiningAFriend) {
    login();
    CUserInfo* host = loginOther(2, "host");
    sent.clear();
    EXPECT_EQ(joinFriend(2), kErrFriendNotPlaying) << "the friend sits nowhere";
    EXPECT_EQ(lastError(), kErrFriendNotPlaying);
    EXPECT_EQ(joinFriend(42), kErrFriendNotPlaying) << "not logged in";

    const int roomId = openRoomAs(2, 3, 500);
    ASSERT_GE(host->getUserChair(), 0);
    ASSERT_EQ(joinGameServer(0), 0);
    sent.clear();
    EXPECT_EQ(joinFriend(2), 0);
    EXPECT_EQ(idsWithout({kCmdNotifyUserJoinRoom}),
              (std::vector<int32_t>{kCmdNotifyLeftGameServerSuccess, kCmdNotifyJoinGameServerSuccess,
                                    kCmdNotifyJoinRoomSuccess}));
    EXPECT_EQ(me()->gameSvrId, 3);
    EXPECT_EQ(me()->roomIndex, roomId);
    EXPECT_EQ(joinFriend(2), kErrAlreadySeated) << "already seated";
}

TEST_F(CBaseServerTest, FriendsAreMatchedOnceAndForgottenAtDisconnection) {
    login("tester");
    loginOther(2, "lan");
    loginOther(3, "minh");
    sent.clear();
    EXPECT_EQ(sendFriends({"minh", "nobody", "lan"}), 0);
    CommandNotifyFriendsInfo found =
        last<CommandNotifyFriendsInfo>(kCmdNotifyFriendsInfo, CommandNotifyFriendsInfo_fields);
    EXPECT_TRUE(found.found);
    ASSERT_EQ(found.friends_count, 2u);
    EXPECT_STREQ(found.friends[0].userName, "minh");
    EXPECT_EQ(found.friends[0].uid, 3u);
    EXPECT_EQ(found.friends[1].uid, 2u);
    EXPECT_EQ(me()->friends, (std::vector<uint32_t>{3, 2}));
    EXPECT_EQ(core()->getUserInfo(2)->friends, (std::vector<uint32_t>{1}));
    EXPECT_EQ(sendFriends({"lan"}), kErrAlreadyClaimed) << "once per login";

    // Status: game server, room, money on both sides, and the room's level and bet when seated.
    const int roomId = openRoomAs(2, 3, 500);
    sent.clear();
    EXPECT_EQ(sendHeader(kCmdRequestFriendsStatus), 0);
    CommandNotifyFriendsStatus status =
        last<CommandNotifyFriendsStatus>(kCmdNotifyFriendsStatus, CommandNotifyFriendsStatus_fields);
    ASSERT_EQ(status.uid_count, 2u);
    EXPECT_EQ(status.uid[0], 3u);
    EXPECT_EQ(status.gameSvrId[0], -1);
    EXPECT_EQ(status.roomLevel[0], -1);
    EXPECT_EQ(status.minBet[0], 0);
    EXPECT_EQ(status.uid[1], 2u);
    EXPECT_EQ(status.gameSvrId[1], 3);
    EXPECT_EQ(status.roomIndex[1], roomId);
    EXPECT_EQ(status.money[1], 300000);
    EXPECT_EQ(status.roomLevel[1], 0);
    EXPECT_EQ(status.minBet[1], 500);

    core()->handleUserDis(3);
    EXPECT_EQ(core()->getUserInfo(3), nullptr);
    EXPECT_EQ(core()->getUserInfo("minh"), nullptr);
    EXPECT_EQ(me()->friends, (std::vector<uint32_t>{2}));
    core()->handleUserDis(2);  // leaves its room and game server first
    EXPECT_EQ(gameServer(3)->getUserCount(), 0);
    EXPECT_TRUE(me()->friends.empty());
}

TEST_F(CBaseServerTest, FreeUsersForInvitations) {
    login("tester");
    loginOther(2, "poor", 500);
    loginOther(3, "rich", 5000000);
    loginOther(4, "elsewhere");
    ASSERT_EQ(joinGameServerAs(4, 3), 0);
    loginOther(5, "seated");
    openRoomAs(5, 0, 1000);
    auto uids = [](const std::vector<CUserInfo*>& users) {
        std::vector<uint32_t> list;
        for (const CUserInfo* user : users) list.push_back(user->uid);
        return list;
    };
    EXPECT_EQ(uids(core()->getFreeUser(0, -1, -1, 0)), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(uids(core()->getFreeUser(0, 1000, 1000000, 0)), (std::vector<uint32_t>{1}));
    EXPECT_EQ(uids(core()->getFreeUser(0, -1, -1, 1000)), (std::vector<uint32_t>{1, 3}));
    EXPECT_EQ(uids(core()->getFreeUser(3, -1, 1000000, 0)), (std::vector<uint32_t>{1, 2, 4}));
}

TEST_F(CBaseServerTest, RefereesAreMadeForKnownLevelsWithTheRoomsBuyInLimits) {
    SERVER::CRoom* table = room(1, 3);
    table->setBet(500);
    SERVER::CAbstractGameLogic* logic = core()->createGameLogicForRoom(table, 3, 0);
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->getRoom(), table);
    EXPECT_EQ(logic->getParam().id, 0);
    EXPECT_EQ(table->getMinBuyIn(), 500 * 20);
    EXPECT_EQ(table->getMaxBuyIn(), 500 * 200);
    ASSERT_EQ(TestReferee::made().size(), 1u);
    EXPECT_EQ(TestReferee::made()[0]->inits, 1);
    delete logic;

    EXPECT_EQ(core()->createGameLogicForRoom(table, 3, 1), nullptr) << "no such level";
    EXPECT_EQ(core()->createGameLogicForRoom(table, 3, -1), nullptr);
    EXPECT_EQ(core()->createGameLogicForRoom(table, 2, 0), nullptr) << "a block without levels";
    EXPECT_EQ(core()->createGameLogicForRoom(table, 20, 0), nullptr) << "no such kind";
    CBaseServer::setGameLogicFactory(nullptr);
    CGameConfig::getInstance()->gameSvrParams[8].numGameLogicParam = 1;
    EXPECT_EQ(core()->createGameLogicForRoom(table, 8, 0), nullptr) << "a kind without a referee";
}

// Without the test factory every game gets its own referee.
TEST_F(CBaseServerTest, EachGameKindGetsItsReferee) {
    restart(nullptr);  // the packaged configuration: all eight games
    CBaseServer::setGameLogicFactory(nullptr);
    const struct {
        int kind;
        bool (*isRight)(SERVER::CAbstractGameLogic*);
    } kinds[] = {
        {kGameTala,
         [](SERVER::CAbstractGameLogic* l) { return dynamic_cast<SERVER::CGameLogicTala*>(l) != nullptr; }},
        {kGameTLMN,
         [](SERVER::CAbstractGameLogic* l) { return dynamic_cast<SERVER::GameLogicTLMN*>(l) != nullptr; }},
        {kGameTLMNSolo,
         [](SERVER::CAbstractGameLogic* l) { return dynamic_cast<SERVER::GameLogicTLMN*>(l) != nullptr; }},
        {kGameTLMNRank,
         [](SERVER::CAbstractGameLogic* l) { return dynamic_cast<SERVER::GameLogicTLMN*>(l) != nullptr; }},
        {kGamePokerUS,
         [](SERVER::CAbstractGameLogic* l) { return dynamic_cast<SERVER::GameLogicPokerUS*>(l) != nullptr; }},
        {kGamePokerHK,
         [](SERVER::CAbstractGameLogic* l) { return dynamic_cast<SERVER::GameLogicPokerHK*>(l) != nullptr; }},
        {kGameSlotMachine,
         [](SERVER::CAbstractGameLogic* l) {
             return dynamic_cast<SERVER::GameLogicSlotMachine*>(l) != nullptr;
         }},
        {kGameBinh,
         [](SERVER::CAbstractGameLogic* l) { return dynamic_cast<SERVER::GameLogicBinh*>(l) != nullptr; }},
    };
    for (const auto& k : kinds) {
        SERVER::CRoom* table = room(0, k.kind);
        table->setBet(CGameConfig::getInstance()->gameSvrParams[k.kind].gameLogicParams[0].moneyBet[0]);
        SERVER::CAbstractGameLogic* logic = core()->createGameLogicForRoom(table, k.kind, 0);
        EXPECT_TRUE(logic && k.isRight(logic)) << "game " << k.kind;
        delete logic;
    }
}

TEST_F(CBaseServerTest, WorldFiguresPerGameServer) {
    core()->addWorldStat(3, &SWorldStat::roomsOpened, 1);
    core()->addWorldStat(3, &SWorldStat::chipsPaid, 9500);
    core()->addWorldStat(3, &SWorldStat::chipsPaid, 500);
    core()->addWorldStat(15, &SWorldStat::roomsOpened, 1);  // outside: dropped
    EXPECT_EQ(core()->getWorldStat(3).roomsOpened, 1);
    EXPECT_EQ(core()->getWorldStat(3).chipsPaid, 10000);
    EXPECT_EQ(core()->getWorldStat(0).chipsPaid, 0);
    EXPECT_EQ(core()->getWorldStat(15).roomsOpened, 0);
    EXPECT_EQ(core()->getWorldStat(-1).roomsOpened, 0);
}

// Every change of wallet or table money reaches "uData" at once, through a real game with bots.
TEST_F(CBaseServerTest, StoredMoneyIsWalletPlusTableMoney) {
    restart(kTestServerConfig);
    login();
    ASSERT_EQ(joinGameServer(0), 0);
    ASSERT_EQ(joinRoom(-1), 0);
    int games = 0;
    for (int second = 0; second < 120; ++second) {
        tick(1);
        games = count(kCmdNotifyGameEnd);
        ASSERT_EQ(Exchange::getUserData().money, me()->money + me()->tableMoney)
            << "after " << second + 1 << " s";
    }
    EXPECT_GT(games, 0) << "bots joined and games were played";
    ASSERT_EQ(sendHeader(kCmdRequestLeftRoom), 0);
    EXPECT_EQ(me()->tableMoney, 0);
    EXPECT_EQ(Exchange::getUserData().money, me()->money);
}

}  // namespace
