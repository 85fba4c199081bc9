/*
 * Lets a test drive one client game logic with encoded server messages and read back what it did
 * to the table. open() seats the players, joins the room with the logic and only then installs the
 * recording table as GlobalVar::curScene. From there send() encodes a record to bytes and passes
 * them to the room's message handler, and whatever the logic calls on the current scene ends up as
 * text lines in table->calls. The room, the players and the globals are shared by these steps, so
 * open() comes before send(), and TearDown() undoes the globals for the next test.
 */
#pragma once
// The client game logics on their own: a client room whose every chair is taken, the local
// player at chair 0, the logic under test, and a recording table as the current scene that
// writes down every call the logic makes on it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BaseScene.h"
#include "CUserInfo.h"
#include "CardUtils.h"
#include "ClientGameScenes.h"
#include "ClientRoom.h"
#include "ClientScenes.h"
#include "CommandIds.h"
#include "GlobalVar.h"
#include "PbUtil.h"
#include "PokerRule.h"
#include "TLMNRule.h"

namespace logictest {

// Every table operation the logics call, written down in order.
class RecordingTable : public BaseScene,
                       public CLIENT::VantoSceneApi,
                       public CLIENT::PokerHKSceneApi,
                       public CLIENT::TLDLSceneApi,
                       public CLIENT::GameTalaSceneApi,
                       public CLIENT::BinhSceneApi {
  public:
    // Without a room the entries carry no money suffix; see log().
    explicit RecordingTable(const CLIENT::CRoom* room = nullptr) : room(room) {}
    void handleUserJoinRoom(CUserInfo*, int) override {}
    void handleUserLeftRoom(CUserInfo*, int) override {}
    void handleChangeTurn(int chair, int seconds) override { log("turn", chair, seconds); }
    void handleDealCard(int*, int count, bool) override { log("deal", count, 0); }
    void handleUserBet(int chair, int64_t amount, bool) override { log("bet", chair, amount); }
    void handleGameResult(int*, int count, int64_t*, int64_t*, int) override { log("result", count, 0); }
    void onChatMsg(char*, int) override {}
    void startGame(int value) override { log("start", value, 0); }
    void handleUserDis(CUserInfo*, int) override {}
    void showGUIChangeBet(int) override {}
    void showGUIConfirmChangeBet(int, int64_t, int64_t) override {}
    void activateBrokeSupport(int) override {}
    void handleUserCard(unsigned count, int*) override { log("cards", static_cast<int>(count), 0); }
    void handleChoosePublicCard(int chair, int index) override { log("choose", chair, index); }
    void handleCardsThrow(int chair, int*, int count, int, int, int, int64_t money, bool) override {
        log("throw", chair, count, money);
    }
    void fold(int chair) override { log("fold", chair, 0); }
    // The entry's name tells the two endings apart, and its second number is how many cards the
    // group holds, not which ones.
    void handleGameResult(int winner, int64_t*, int64_t*, int, bool instant, _CardGroup cards) override {
        log(instant ? "instant" : "tlresult", winner, CardUtils::countOf(cards));
    }
    void showRank(int chair, int rank, int64_t) override { log("rank", chair, rank); }
    void handleChangeTurn(int chair, float, float full) override {
        log("talaturn", chair, static_cast<int>(full));
    }
    void handleUserGetCard(int chair, int card, int, int64_t money) override {
        log("get", chair, card, money);
    }
    void handleUserThrowCard(int chair, int card) override { log("discard", chair, card); }
    void handleUserSpendCard(int chair, int*, int*, int*, int count) override { log("send", chair, count); }
    void handleUserShowCard(int chair, _AllPhom) override { log("melds", chair, 0); }
    void handleUserU(int winner, bool khan, int64_t*, int64_t*, int, bool, bool, bool, bool) override {
        log("u", winner, khan);
    }
    void handleGameResult(int winner, int64_t*, int64_t*, int) override { log("talaresult", winner, 0); }
    void binhReady(int chair, bool ready) override { log("ready", chair, ready); }
    void endGame(int64_t*, int64_t*, _CardGroup*, float, int*, int jackpotChair) override {
        log("endgame", jackpotChair, 0);
    }

    // A call with the money the local player's table then held (when the room is known).
    void log(const std::string& what, int a, int64_t b, int64_t c = 0) {
        std::string line = what + " " + std::to_string(a) + " " + std::to_string(b);
        // A third value of zero is left out, so a "get" without money has just two numbers.
        if (c) line += " " + std::to_string(c);
        // The money is read at the moment of the call, which makes visible whether the logic
        // changed it before or after telling the table.
        if (room && room->myUser && room->myUser->getUserInfo())
            line += " @" + std::to_string(room->myUser->getUserInfo()->tableMoney);
        calls.push_back(line);
    }
    const CLIENT::CRoom* room;
    std::vector<std::string> calls;
};

template <typename Record>
std::vector<uint8_t> bytesOf(const Record& record, const pb_msgdesc_t* fields) {
    std::vector<uint8_t> bytes;
    // A failed encode marks the test as failed but does not stop it; the caller still gets the
    // vector.
    EXPECT_TRUE(pbutil::encode(fields, &record, 30000, bytes));
    return bytes;
}

// A client room of `seats` chairs, every chair taken, the local player at chair 0, with the
// logic and a recording table as the current scene.
class LogicFixture : public ::testing::Test {
  protected:
    // The poker patterns as the application's launch writes them (the odds table the bots read
    // is kept as it was).
    void SetUp() override {
        // The copy must be taken before initRule() and written back after it; the array's size
        // also serves as the byte count for both copies.
        float chances[PokerRule::kNumRounds][PokerRule::kNumChances];
        std::memcpy(chances, PokerRule::POKER_CHANCE, sizeof chances);
        PokerRule::initRule();
        std::memcpy(PokerRule::POKER_CHANCE, chances, sizeof chances);
        TLMNRule::initRule();
    }
    // Meant to be called once per test: players are appended and the table pointer is overwritten.
    // It returns the logic so that the test can inspect its game data.
    template <typename Logic>
    Logic* open(int seats, int64_t money = 100000, int roomState = 0) {
        room.init(0, seats, 4, 3);
        room.minBet = 1000;
        auto* logic = new Logic();
        logic->room = &room;
        SGameLogicParam param = SGameLogicParam_init_zero;
        logic->init(param);
        for (int c = 0; c < seats; ++c) {
            SUserLoginData data;
            data.uid = 100 + c;
            // The fixture owns the records and the room is given raw pointers; unique_ptr keeps
            // each address fixed while the vector grows.
            players.push_back(std::make_unique<CUserInfo>(data));
            players.back()->tableMoney = money;
        }
        GlobalVar::myInfo = players[0].get();
        EXPECT_EQ(0, room.openAndJoinRoom(players[0].get(), logic, 0, 0, roomState));
        for (int c = 1; c < seats; ++c) room.handleUserJoinRoom(players[c].get(), c);
        // Installed after everyone is seated, so calls made on the current scene during seating
        // are not in the list.
        table = new RecordingTable(&room);
        GlobalVar::curScene = table;
        return logic;
    }
    // The room is destroyed first, while the scene, the local player's record and the other
    // players still exist. The table is null when a test never called open().
    void TearDown() override {
        room.destroy();
        GlobalVar::curScene = nullptr;
        GlobalVar::myInfo = nullptr;
        if (table) table->release();
    }
    template <typename Record>
    int send(int cmd, const Record& record, const pb_msgdesc_t* fields) {
        const std::vector<uint8_t> bytes = bytesOf(record, fields);
        return room.handleServerMsg(cmd, bytes.data(), static_cast<unsigned>(bytes.size()));
    }
    // Reads the fixture's own record for the chair, which is not the seated one if a test has put
    // another CUserInfo there.
    int64_t money(int chair) const { return players[chair]->tableMoney; }

    CLIENT::CRoom room;
    std::vector<std::unique_ptr<CUserInfo>> players;
    RecordingTable* table = nullptr;
};

}  // namespace logictest
