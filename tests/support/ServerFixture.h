#pragma once
// A whole local server for one test: a temporary writable directory for the
// settings store, a configuration written there (or the packaged one), the
// test referee in every room, and the client seam capturing every message the
// server sends. Requests are encoded and sent as user 1; the clock advances
// one whole second per tick.
#include <gtest/gtest.h>
#include <pb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CBaseServer.h"
#include "CGameConfig.h"
#include "CGameServer.h"
#include "CRoom.h"
#include "CUserInfo.h"
#include "Command.pb.h"
#include "CommandIds.h"
#include "Exchange.h"
#include "FakeServer.h"
#include "GameMsgHandle.h"
#include "MTRand.h"
#include "PbUtil.h"
#include "ResetAll.h"
#include "Room.pb.h"
#include "TempDir.h"
#include "TestReferee.h"
#include "resources/FileUtils.h"
#include "resources/UserDefault.h"

// One game server (id 0) with two levels; no automatic rooms, so a test decides who sits where.
// Level 0: wallets 1,000 to 1,000,000, bets 1000/2000/5000, buy-in 10 to 50 bets.
inline const char* const kTestServerConfig = R"(gameVersion=1
numGameSvr=1
timeAutoCreateRoom=10
numAutoRoomPerGameSvr=3
autobotQuitAfterMinRound=2
autobotQuitAfterMaxRound=5
luckyRange=100
unluckyInc=10
moneyResetLuck=5000
[
gameSvrId=0
isEnable=true
numRoom=10
roomMaxUser=4
roomMaxViewer=10
numGameType=2
jackpotCount=3
autoCreateRoom=false
minMoneyRatio=10
maxMoneyRatio=50
gameLogicParams=0
minMoneyReq=1000
maxMoneyReq=1000000
moneyBet=1000,2000,5000
minUserReq=2
canAutoStart=true
canAutoKick=false
minAutoBot=1
maxAutoBot=3
winTax=5
jackpotTax=2
gameLogicParams=1
minMoneyReq=1000000
maxMoneyReq=-1
moneyBet=10000,20000
minUserReq=2
canAutoStart=true
canAutoKick=false
minAutoBot=1
maxAutoBot=3
winTax=5
jackpotTax=2
]
)";

struct SentMsg {
    int32_t cmdId;
    std::vector<uint8_t> bytes;
};

class ServerFixture : public ::testing::Test {
  protected:
    static constexpr uint32_t kMe = 1;
    static constexpr long kSeed = 20240611;

    void SetUp() override { restart(kTestServerConfig); }

    void TearDown() override { testsupport::resetAll(); }

    // A fresh server reading this configuration (null: the packaged "gameSvrConfig.txt").
    // The files (and a crash's hook on them) stay; the settings store is read again from disk.
    void restart(const char* configText) {
        testsupport::resetServer();
        eng::UserDefault::destroyInstance();

        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setWritablePath(dir.path);
        std::vector<std::string> paths;
        if (configText) {
            files->writeStringToFile(configText, dir.path + CGameConfig::kFileName);
            paths.push_back(dir.path);
        } else {
            files->removeFile(dir.path + CGameConfig::kFileName);
        }
        paths.push_back(VANTO_RESOURCES);
        files->setSearchPaths(paths);

        TestReferee::install();
        sent.clear();
        GameMsgHandle::getInstance()->setMsgHook([this](const uint8_t* bytes, size_t length) {
            Command header = Command_init_zero;
            SentMsg msg{-1, std::vector<uint8_t>(bytes, bytes + length)};
            if (pbutil::decode(Command_fields, bytes, length, &header)) msg.cmdId = header.cmdId;
            sent.push_back(msg);
        });
        FakeServer::getInstance();  // brings the server up
        // Fixed draws, so a failing test fails the same way again.
        srand48(kSeed);
        MTRand_int32().seed(static_cast<unsigned long>(kSeed));
    }

    // The test configuration with some lines changed (the first occurrence of each text).
    static std::string configWith(const std::vector<std::pair<std::string, std::string>>& edits) {
        std::string text = kTestServerConfig;
        for (const auto& edit : edits) {
            const size_t at = text.find(edit.first);
            if (at == std::string::npos) {
                ADD_FAILURE() << "no \"" << edit.first << "\" in the test configuration";
                continue;
            }
            text.replace(at, edit.first.size(), edit.second);
        }
        return text;
    }

    // ---- Requests as user 1 ---------------------------------------------------------------

    int sendRecord(const void* record, const pb_msgdesc_t* fields, size_t size = 4096) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(pbutil::encode(fields, record, size, bytes));
        return FakeServer::getInstance()->handleUserMsg(kMe, bytes.data(), bytes.size());
    }

    int sendHeader(int32_t cmdId) {
        Command header = Command_init_zero;
        header.cmdId = cmdId;
        return sendRecord(&header, Command_fields);
    }

    void login(const std::string& userName = "tester") {
        CommandRequestLogin req = CommandRequestLogin_init_zero;
        req.cmdId = kCmdRequestLogin;
        CUserInfo::copyToStruct(userName, req.userName, sizeof(req.userName));
        sendRecord(&req, CommandRequestLogin_fields);
    }

    int joinGameServer(int32_t id = 0) {
        CommandRequestJoinGameServer req = CommandRequestJoinGameServer_init_zero;
        req.cmdId = kCmdRequestJoinGameServer;
        req.gameSvrId = id;
        return sendRecord(&req, CommandRequestJoinGameServer_fields);
    }

    // Room id -1 is quick play; another negative id creates a room.
    int joinRoom(int32_t roomId, int32_t level = -1, int64_t bet = -1, int32_t chair = -1) {
        CommandRequestJoinRoom req = CommandRequestJoinRoom_init_default;
        req.cmdId = kCmdRequestJoinRoom;
        req.roomLevel = level;
        req.has_roomId = true;
        req.roomId = roomId;
        req.has_chair = true;
        req.chair = chair;
        req.minBet = bet;
        return sendRecord(&req, CommandRequestJoinRoom_fields);
    }

    int buyIn(int32_t chair, int64_t amount) {
        CommandRequestBuyIn req = CommandRequestBuyIn_init_zero;
        req.cmdId = kCmdRequestBuyIn;
        req.chair = chair;
        req.amount = amount;
        return sendRecord(&req, CommandRequestBuyIn_fields);
    }

    int requestRoomList(int32_t level) {
        CommandRequestRoomList req = CommandRequestRoomList_init_zero;
        req.cmdId = kCmdRequestRoomList;
        req.roomLevel = level;
        return sendRecord(&req, CommandRequestRoomList_fields);
    }

    // Logged in, inside game server 0 and seated by quick play; the sent messages cleared.
    void seatMe() {
        login();
        ASSERT_EQ(joinGameServer(0), 0);
        ASSERT_EQ(joinRoom(-1), 0);
        sent.clear();
    }

    // Another logged-in user (the core's login, as the front end would do it).
    CUserInfo* addUser(uint32_t uid, int64_t money, const std::string& userName) {
        SUserLoginData data;
        data.uid = uid;
        data.loginType = "u";
        data.userName = userName;
        data.displayName = userName;
        data.money = money;
        data.loginState = kLoginStateNew;
        CBaseServer::getInstance()->handleUserLogin(data);
        return CBaseServer::getInstance()->getUserInfo(uid);
    }

    // Room `index` of game server 0 opened by a new bot.
    SERVER::CRoom* openBotRoom(int index, int level = 0, int64_t bet = 1000, bool allowBots = false) {
        CUserInfo* bot = SERVER::CGameServer::createAutoBot(0);
        SERVER::CRoom* opened = gameServer()->createRoom(index, bot, level, bet, allowBots);
        if (!opened) delete bot;
        return opened;
    }

    // A new bot seated at that chair (-1: the first empty one); null when the room refused it.
    CUserInfo* seatBot(SERVER::CRoom* r, int chair = -1) {
        CUserInfo* bot = SERVER::CGameServer::createAutoBot(0);
        if (r->handleUserJoinRoom(bot, chair) < 0) {
            delete bot;
            return nullptr;
        }
        return bot;
    }

    void tick(int seconds) {
        for (int i = 0; i < seconds; ++i) FakeServer::getInstance()->loop(1.0f);
    }

    // ---- What the server did --------------------------------------------------------------

    int count(int32_t cmdId) const {
        int n = 0;
        for (const SentMsg& msg : sent) n += msg.cmdId == cmdId ? 1 : 0;
        return n;
    }

    // The last message with this id decoded as T; fails the test when there is none.
    template <typename T>
    T last(int32_t cmdId, const pb_msgdesc_t* fields) const {
        T record{};
        for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
            if (it->cmdId != cmdId) continue;
            EXPECT_TRUE(pbutil::decode(fields, it->bytes.data(), it->bytes.size(), &record));
            return record;
        }
        ADD_FAILURE() << "no message " << cmdId << " was sent";
        return record;
    }

    std::vector<int32_t> ids() const {
        std::vector<int32_t> list;
        for (const SentMsg& msg : sent) list.push_back(msg.cmdId);
        return list;
    }

    // ---- A crash ---------------------------------------------------------------------------

    // The process dies after `saves` more files reach the disk: every later write stops before its
    // rename, as if nothing ran after the crash. startAfterCrash() then brings the server up again
    // over what the disk holds.
    void crashAfterSaves(int saves) {
        auto left = std::make_shared<int>(saves);
        eng::FileUtils::getInstance()->setBeforeRenameHookForTest(
            [left](const std::string&) { return (*left)-- > 0; });
    }
    void startAfterCrash(const char* configText = kTestServerConfig) {
        eng::FileUtils::getInstance()->setBeforeRenameHookForTest(nullptr);
        restart(configText);
    }
    // A first start: no settings file.
    void startWithoutAccount(const char* configText = kTestServerConfig) {
        eng::FileUtils::getInstance()->removeFile(dir.path + eng::UserDefault::kFileName);
        restart(configText);
    }

    CUserInfo* me() const { return CBaseServer::getInstance()->getUserInfo(kMe); }
    SERVER::CGameServer* gameServer(int id = 0) const {
        return CBaseServer::getInstance()->getGameSeverById(id);
    }
    SERVER::CRoom* room(int id, int gs = 0) const { return gameServer(gs)->getRoomById(id); }
    SERVER::CRoom* myRoom() const {
        return me() ? gameServer(me()->gameSvrId)->getRoomById(me()->roomIndex) : nullptr;
    }
    static TestReferee* refereeOf(const SERVER::CRoom* r) {
        return r ? dynamic_cast<TestReferee*>(r->getGameLogic()) : nullptr;
    }

    TempDir dir;
    std::vector<SentMsg> sent;
};
