// The client room and the game-logic base on their own: seats, watching, leaves during a game,
// the seat mappings, the shared game rhythm, ready, chat and the bet change.
#include "CGameConfig.h"
#include "ClientFixture.h"
#include "resources/UserDefault.h"

namespace {

// Writes each callback, in order, into a journal the fixture owns. The entries must outlive the
// logic: one test reads "destroy" after the room has let the logic go.
class JournalLogic : public CLIENT::PlainGameLogic {
  public:
    explicit JournalLogic(std::vector<std::string>* journal) : journal(journal) {}
    void onUserJoinRoom(CUserInfo*, int chair) override { note("join", chair); }
    void onUserLeftRoom(CUserInfo* player, int chair) override {
        // The seat still holds the player while the logic hears of the leave.
        const bool held = room->getUserByChair(chair) && room->getUserByChair(chair)->getUserInfo() == player;
        // The two spellings make the order of steps visible in the journal: "left(held) 2" means
        // the callback came before the seat was cleared, "left 2" that it came after.
        note(held ? "left(held)" : "left", chair);
    }
    void onUserReady(CUserInfo*, int chair) override { note("ready", chair); }
    void onGameStart(const unsigned char*, unsigned) override {
        markGameStarted();
        journal->push_back("start");
    }
    void onGameEnd() override { journal->push_back("end"); }
    void onDestroy() override { journal->push_back("destroy"); }
    void note(const char* what, int chair) {
        journal->push_back(std::string(what) + " " + std::to_string(chair));
    }
    std::vector<std::string>* journal;
};

class RoomTest : public ClientFixture {
  protected:
    // Chairs 0 to 3 are seats; a chair of 4 or more is a watching place.
    static constexpr int kSeats = 4;

    void SetUp() override {
        ClientFixture::SetUp();
        // The room is only initialised here. Each test calls open() to seat the player and hand
        // over the logic, which the fixture never deletes itself.
        room.init(7, kSeats, 2, 3);
        room.minBet = 1000;
        room.minBuyIn = 20000;
        room.maxBuyIn = 100000;
        logic = new JournalLogic(&journal);
    }
    void TearDown() override {
        // Runs before the base teardown, and also after a test that has already destroyed the
        // room, so destroy() has to bear a second call.
        room.destroy();
        ClientFixture::TearDown();
    }

    // The tests give uid 1 to the client's player and 0 to everyone else, so other players share a
    // uid and are told apart by pointer and chair.
    CUserInfo* player(uint32_t uid, const char* name) {
        UserInfo info = UserInfo_init_default;
        info.uid = uid;
        std::snprintf(info.userName, sizeof info.userName, "%s", name);
        info.money = 50000;
        return CLIENT::GameMsgHandle::createUserInfo(info);
    }
    void open(int myChair, int state = 0) {
        me = player(1, "me");
        GlobalVar::myInfo = me;
        // The room answers with the chair taken, or 0 for a watching place: open(1) expects 1 and
        // open(4) expects 0. A failed assertion leaves only this helper, not the test that called
        // it.
        ASSERT_EQ(myChair < kSeats ? myChair : 0, room.openAndJoinRoom(me, logic, 0, myChair, state));
    }
    // A table message as the dispatcher hands it over.
    template <typename Record>
    int message(int cmd, const Record& record, const pb_msgdesc_t* fields) {
        // Encodes the record and passes the bytes straight to the room, with no connection
        // involved. The command travels twice, as the argument and inside the record, and callers
        // keep the two equal.
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(pbutil::encode(fields, &record, 4096, bytes));
        return room.handleServerMsg(cmd, bytes.data(), static_cast<unsigned>(bytes.size()));
    }
    void header(int cmd) {
        Command record = Command_init_zero;
        record.cmdId = cmd;
        message(cmd, record, Command_fields);
    }
    // The request and the confirmed change share one record type; only the command tells them
    // apart.
    void changeBet(int cmd, int32_t bet, int32_t seconds) {
        CommandNotifyChangeMinBet record = CommandNotifyChangeMinBet_init_zero;
        record.cmdId = cmd;
        record.minBet = bet;
        record.seconds = seconds;
        message(cmd, record, CommandNotifyChangeMinBet_fields);
    }

    CLIENT::CRoom room;
    JournalLogic* logic = nullptr;
    CUserInfo* me = nullptr;
    std::vector<std::string> journal;
};

TEST_F(RoomTest, WatchingTakesNoSeatAndMapsChairsUnrotated) {
    // The table must exist before the room opens, or an unwanted join would go unrecorded and the
    // empty call list would prove nothing.
    RecordingTable* table = RecordingTable::create();
    open(kSeats);
    EXPECT_TRUE(journal.empty()) << "no join callback for a watching place";
    EXPECT_TRUE(table->calls.empty());
    ASSERT_NE(nullptr, room.myUser);
    EXPECT_EQ(me, room.myUser->getUserInfo());
    for (int chair = 0; chair < kSeats; ++chair) {
        EXPECT_NE(room.myUser, room.getUserByChair(chair));
        EXPECT_EQ(chair, room.getSeatByChair(chair));
        EXPECT_EQ(chair, room.getChairBySeat(chair));
    }
    for (int chair : {-1, kSeats, kSeats + 5}) EXPECT_EQ(nullptr, room.getUserByChair(chair)) << chair;
    EXPECT_EQ(0, room.getNumUserPlaying());
}

TEST_F(RoomTest, SeatMappingsRotateAroundThePlayer) {
    open(1);
    // The player's own chair becomes seat 0 and the others follow in order: with the player at
    // chair 1, chair 3 is seat 3 - 1 = 2, and seat 2 leads back to chair 3.
    EXPECT_EQ(2, room.getSeatByChair(3));
    EXPECT_EQ(3, room.getChairBySeat(2));
    EXPECT_EQ(0, room.getSeatByChair(1));
    EXPECT_EQ(0, room.getSeatByChair(9)) << "a chair outside the table";
    // The second opening asks for chair 2 and is refused with -1, so the player's chair remains 1.
    EXPECT_EQ(-1, room.openAndJoinRoom(me, logic, 0, 2, 0)) << "an open room stays as it is";
    EXPECT_EQ(1, room.myChair);
}

TEST_F(RoomTest, ALeaveDuringAGameHoldsTheSeatUntilTheGameEnds) {
    open(0);
    ASSERT_EQ(1, room.handleUserJoinRoom(player(0, "one"), 1));
    ASSERT_EQ(2, room.handleUserJoinRoom(player(0, "two"), 2));
    ASSERT_EQ(3, room.handleUserJoinRoom(player(0, "three"), 3));
    header(kCmdNotifyStartGame);
    EXPECT_EQ(1, room.getRoomState());
    // The global state follows the room: 5 while a game runs, 4 again between games.
    EXPECT_EQ(5, GlobalVar::gameState);
    EXPECT_EQ(kSeatPlaying, room.getUserByChair(2)->getUserStatus());
    room.handleUserLeftRoom(2);
    EXPECT_EQ(kSeatLeftDuringGame, room.getUserByChair(2)->getUserStatus());
    EXPECT_EQ(4, room.getNumUserPlaying()) << "a seat left during the game still counts";

    CUserInfo* newcomer = player(0, "newcomer");
    // Chair -1 asks for any free seat. Three seats are occupied and chair 2 is held, so there is
    // none, and the refused newcomer leaves no entry in the journal.
    EXPECT_EQ(-1, room.handleUserJoinRoom(newcomer, -1)) << "a free-seat search skips the held seat";
    header(kCmdNotifyGameEnd);
    EXPECT_EQ(0, room.getRoomState());
    EXPECT_EQ(4, GlobalVar::gameState);
    EXPECT_EQ(kSeatEmpty, room.getUserByChair(2)->getUserStatus());
    EXPECT_EQ(kSeatSeated, room.getUserByChair(0)->getUserStatus());
    EXPECT_EQ(3, room.getNumUserPlaying());
    // The leave is told to the logic at once, during the game; only the freeing of the seat waits
    // for the end message.
    EXPECT_EQ(
        (std::vector<std::string>{"join 0", "join 1", "join 2", "join 3", "start", "left(held) 2", "end"}),
        journal);

    room.handleUserLeftRoom(3);
    EXPECT_EQ(kSeatEmpty, room.getUserByChair(3)->getUserStatus()) << "between games a leave frees the seat";
}

TEST_F(RoomTest, AHeldSeatMayBeTakenByItsChairButAnOccupiedOneNot) {
    open(0);
    ASSERT_EQ(1, room.handleUserJoinRoom(player(0, "a"), 1));
    header(kCmdNotifyStartGame);
    room.handleUserLeftRoom(1);
    CUserInfo* b = player(0, "b");
    EXPECT_EQ(1, room.handleUserJoinRoom(b, 1));
    EXPECT_EQ(b, room.getUserByChair(1)->getUserInfo());
    // Kept so that the refused join of c can be shown to leave the seat's status alone, as well as
    // its player.
    const int before = room.getUserByChair(1)->getUserStatus();
    CUserInfo* c = player(0, "c");
    EXPECT_EQ(-1, room.handleUserJoinRoom(c, 1));
    EXPECT_EQ(b, room.getUserByChair(1)->getUserInfo());
    EXPECT_EQ(before, room.getUserByChair(1)->getUserStatus());
    // A refused player's own record stays untouched too: he still has no chair.
    EXPECT_EQ(-1, c->getUserChair());
    // 0 is also the answer for taking seat 0, so the return value alone does not tell a watcher
    // from the player at that seat.
    EXPECT_EQ(0, room.handleUserJoinRoom(c, kSeats + 1)) << "a watching place takes nothing";
}

TEST_F(RoomTest, ReadyAndChat) {
    RecordingTable* table = RecordingTable::create();
    open(0);
    room.handleUserJoinRoom(player(0, "bot"), 3);
    CommandNotifyUserReady ready = CommandNotifyUserReady_init_zero;
    ready.cmdId = kCmdNotifyUserReady;
    ready.chair = 3;
    message(kCmdNotifyUserReady, ready, CommandNotifyUserReady_fields);
    EXPECT_EQ(kSeatReady, room.getUserByChair(3)->getUserStatus());
    EXPECT_EQ("ready 3", journal.back());
    ready.chair = 9;
    message(kCmdNotifyUserReady, ready, CommandNotifyUserReady_fields);
    EXPECT_TRUE(eng::LogCapture::contains("outside the table")) << "a chair outside the table is dropped";

    CommandChatRoom chat = CommandChatRoom_init_zero;
    chat.cmdId = kCmdChatRoom;
    chat.chair = 3;
    std::snprintf(chat.text, sizeof chat.text, "~!#2");
    message(kCmdChatRoom, chat, CommandChatRoom_fields);
    EXPECT_TRUE(table->saw("chat 3 ~!#2"));

    // In protobuf's variable-length numbers a set high bit means another byte follows, so three
    // 0xff bytes end in the middle of the first field tag and cannot decode.
    const unsigned char garbage[] = {0xff, 0xff, 0xff};
    const size_t calls = table->calls.size();
    room.handleServerMsg(kCmdChatRoom, garbage, sizeof garbage);
    room.handleServerMsg(kCmdNotifyUserReady, garbage, sizeof garbage);
    EXPECT_EQ(calls, table->calls.size()) << "a message that does not decode is dropped";

    // Only the current scene changes. The old table object is read again below, so it has to
    // outlive the switch.
    VantoRooms* rooms = TalaRoomList::create();  // a room list is current now
    ASSERT_EQ(rooms, GlobalVar::curScene);
    message(kCmdChatRoom, chat, CommandChatRoom_fields);
    EXPECT_EQ(calls, table->calls.size()) << "chat without a table scene is dropped";
}

TEST_F(RoomTest, BetChangeScalesTheBuyInLimits) {
    RecordingTable* table = RecordingTable::create();
    open(0);
    room.ownerChair = 0;
    // The request only starts the table's countdown; the bet and the limits wait for the
    // confirming message.
    changeBet(kCmdRequestChangeMinBet, 5000, 10);
    EXPECT_TRUE(table->saw("changeBet 10"));
    EXPECT_EQ(1000, room.minBet);
    changeBet(kCmdNotifyChangeMinBet, 5000, 10);
    EXPECT_EQ(5000, room.minBet);
    // Both limits grow by new bet over old bet, 5000 / 1000 = 5: 20000 becomes 100000 and 100000
    // becomes 500000.
    EXPECT_EQ(100000, room.minBuyIn);
    EXPECT_EQ(500000, room.maxBuyIn);
    EXPECT_TRUE(table->saw("confirmBet 10 1000 5000"));

    // Two cases with a zero: a new bet of 0, then a current bet of 0. Neither may scale the
    // limits, since the first would bring them to 0 and the second would divide by 0.
    changeBet(kCmdNotifyChangeMinBet, 0, 10);
    room.minBet = 0;
    changeBet(kCmdNotifyChangeMinBet, 2000, 10);
    EXPECT_EQ(100000, room.minBuyIn) << "no bet to scale from: the limits stay";
    EXPECT_EQ(0, room.minBet);

    // Puts a real bet back, so that a change let through without a table would show as 1000.
    room.minBet = 5000;
    TalaRoomList::create();
    changeBet(kCmdNotifyChangeMinBet, 1000, 10);
    EXPECT_EQ(5000, room.minBet) << "without a table the change is dropped whole";
}

TEST_F(RoomTest, FirstRunCountsThePlayersGames) {
    open(0);
    GlobalVar::myData.firstRunRounds = 0;
    CGameConfig::getInstance()->gameVersion = 42;
    for (int game = 0; game < 3; ++game) {
        header(kCmdNotifyStartGame);
        header(kCmdNotifyGameEnd);
    }
    // The count starts at 0 and the third finished game turns it into -1, which marks the first
    // run as over. The same moment sets the rating key and copies the configured version, 42, to
    // the global one.
    EXPECT_EQ(-1, GlobalVar::myData.firstRunRounds);
    EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey("canShowRate", false));
    EXPECT_EQ(42, GlobalVar::gameVersion);
}

TEST_F(RoomTest, AWatcherOnAFirstRunCountsNothing) {
    open(kSeats);
    room.myUser->setUserStatus(kSeatWaitingNextGame);
    GlobalVar::myData.firstRunRounds = 0;
    header(kCmdNotifyStartGame);
    // Set again so that the end message also finds him waiting, whatever the start message did to
    // his status.
    room.myUser->setUserStatus(kSeatWaitingNextGame);
    header(kCmdNotifyGameEnd);
    EXPECT_EQ(0, GlobalVar::myData.firstRunRounds);
}

TEST_F(RoomTest, AWatcherWhoBuysInBecomesSeated) {
    RecordingTable* table = RecordingTable::create();
    open(kSeats);
    // A new record with the same uid as the watcher's, which is how the room knows that the one
    // sitting down is the client's own player. His chair and myUser then move to the real seat.
    CUserInfo* seated = player(1, "me");
    EXPECT_EQ(2, room.handleUserJoinRoom(seated, 2));
    EXPECT_EQ(2, room.myChair);
    EXPECT_EQ(room.getUserByChair(2), room.myUser);
    EXPECT_TRUE(table->saw("join 2"));
}

TEST_F(RoomTest, DestroyTellsTheLogicAndARoomWithoutOneDropsMessages) {
    open(0);
    room.destroy();
    EXPECT_EQ("destroy", journal.back());
    EXPECT_EQ(nullptr, room.getGameLogic());
    Command record = Command_init_zero;
    record.cmdId = kCmdNotifyGameEnd;
    // With the logic gone the message is dropped and the answer is 0.
    EXPECT_EQ(0, message(kCmdNotifyGameEnd, record, Command_fields));
}

}  // namespace
