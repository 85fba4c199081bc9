// The dispatcher: the failure-code boxes, messages that do not decode or arrive where they
// cannot apply, the player records built from UserInfo, and the room messages of navigation.
#include "ClientFixture.h"
#include "scene/Scene.h"

namespace {

// A room list that notes whether a box was already open when it was asked for its rows.
class WatchfulRoomList : public VantoRooms {
  public:
    WatchfulRoomList() : VantoRooms(0) {}
    static WatchfulRoomList* create() {
        return eng::createWith(new (std::nothrow) WatchfulRoomList(),
                               [](WatchfulRoomList* s) { return s->init(); });
    }
    // Stands in for the list's own fetch and does not call the base version. The box flag is
    // overwritten on each call, so it describes the latest request, and a box opened afterwards
    // does not change it.
    void requestRoomList() override {
        ++requests;
        boxOpenAtRequest = !DlgMgr::getInstance()->getDlgsList().empty();
    }
    int requests = 0;
    bool boxOpenAtRequest = false;
};

class DispatcherTest : public ClientFixture {
  protected:
    // Gives the codes 2 to 17 a text that names its own number, so a box shows which entry was
    // looked up: -12 answered by "text 11" means it shares the entry of -11. Code 1 gets no text
    // here.
    void SetUp() override {
        ClientFixture::SetUp();
        for (int code = 2; code <= 17; ++code)
            setText("error-" + std::to_string(code), "text " + std::to_string(code));
    }
    void error(int code) {
        CommandNotifyError record = CommandNotifyError_init_zero;
        record.cmdId = kCmdNotifyError;
        record.code = code;
        deliver(record, CommandNotifyError_fields);
    }
    // Hands bytes straight to the handler instead of encoding a record, so it sets up the
    // server-call guard itself. The guard lasts to the end of the function, which is why a close
    // asked for by the message is still pending when this returns.
    void garbage() {
        const unsigned char bytes[] = {0xff, 0x01, 0x02};
        CLIENT::NetworkManager::ServerCall inServer;
        handle()->onGameMsg(bytes, sizeof bytes);
    }
};

TEST_F(DispatcherTest, FailureCodesAndTheirTexts) {
    eng::Director::getInstance()->runWithScene(LobbyScene::scene());
    frames(1);
    // Codes arrive negative and their texts are filed under the positive number: -17 shows "text
    // 17". The positive 3 opens no box although "error-3" has a text.
    struct Case {
        int code;
        const char* shown;  // null: no box
    } cases[] = {{-17, "text 17"},      {-13, "text 13"}, {-12, "text 11"}, {-11, "text 11"}, {-8, "text 8"},
                 {-7, "text 7"},        {-6, "text 6"},   {-5, nullptr},    {-4, "text 4"},   {-2, "text 2"},
                 {-1, "unknown error"}, {0, nullptr},     {-18, nullptr},   {3, nullptr}};
    for (const Case& c : cases) {
        // Boxes left by the previous code would otherwise be counted with this one. The comparison
        // takes the whole list, so a second box for the same code fails too.
        DlgMgr::getInstance()->clearAll();
        error(c.code);
        const std::vector<std::string> expected =
            c.shown ? std::vector<std::string>{c.shown} : std::vector<std::string>{};
        EXPECT_EQ(expected, boxTexts()) << c.code;
    }
}

// The same code opens "text 7" over the lobby in the test above; here a table exists and the box
// list has to stay empty.
TEST_F(DispatcherTest, AlreadyInARoomIsSilentAtATable) {
    eng::Director::getInstance()->runWithScene(eng::Scene::create());
    RecordingTable::create();
    error(-7);
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(DispatcherTest, AnOutdatedListIsFetchedAgainBeforeTheBoxOpens) {
    eng::Director::getInstance()->runWithScene(eng::Scene::create());
    WatchfulRoomList* rooms = WatchfulRoomList::create();
    for (int code : {-16, -12, -11, -6}) {
        DlgMgr::getInstance()->clearAll();
        // Counting from the value before each code ties the one new request to that code.
        const int before = rooms->requests;
        error(code);
        EXPECT_EQ(before + 1, rooms->requests) << code;
        EXPECT_FALSE(rooms->boxOpenAtRequest) << code;
        EXPECT_EQ(1u, boxTexts().size()) << code;
    }
    // This code opens a box but leaves the list alone: the total stays at 4, one request for each
    // code of the loop.
    error(-8);
    EXPECT_EQ(4, rooms->requests);
}

TEST_F(DispatcherTest, GarbageWhileLoggingInEndsTheConnectionLaterItIsIgnored) {
    loginToLobby();
    garbage();
    EXPECT_FALSE(net()->isClosePending());
    EXPECT_TRUE(eng::LogCapture::contains("does not decode was dropped"));
    EXPECT_TRUE(FakeServer::getInstance()->isLoggedIn());

    // Puts the client back into the logging-in state by hand while the server still holds the
    // login, so the same bytes now take the other branch.
    GlobalVar::gameState = 1;
    garbage();
    EXPECT_TRUE(net()->isClosePending()) << "carried out after the server's call";
    // The pending close is carried out by the frames, not by the message. Only after them has the
    // server lost the login and the login scene come up.
    frames(2);
    EXPECT_FALSE(FakeServer::getInstance()->isLoggedIn());
    EXPECT_NE(nullptr, current<LoginScene>());
}

TEST_F(DispatcherTest, ABrokenLoginAnswerEndsTheConnectionOnlyWhileLoggingIn) {
    loginToLobby();
    Command header = Command_init_zero;
    header.cmdId = kCmdNotifyLoginResult;  // the answer's required fields are missing
    // The same bytes are delivered twice in this test; the game state alone decides whether the
    // connection ends.
    deliver(header, Command_fields);
    EXPECT_FALSE(net()->isClosePending());
    GlobalVar::gameState = 1;
    deliver(header, Command_fields);
    EXPECT_TRUE(net()->isClosePending());
}

TEST_F(DispatcherTest, TableMessagesWithoutARoomAndTheCheckByte) {
    loginToLobby();
    Command header = Command_init_zero;
    header.cmdId = kCmdNotifyGameResult;
    deliver(header, Command_fields);
    header.cmdId = kCmdNotifyGameEnd;
    deliver(header, Command_fields);
    EXPECT_EQ(2, GlobalVar::gameState) << "no room: dropped";

    // Taken before the check message so that the fields beside checkTnValue can be compared
    // afterwards: the message may set that value and must leave inRoom and enableInvite as they
    // were.
    const sMyData before = GlobalVar::myData;
    CommandRequestCheckTN check = CommandRequestCheckTN_init_zero;
    check.cmdId = kCmdRequestCheckTN;
    check.smsAllowed = true;
    deliver(check, CommandRequestCheckTN_fields);
    EXPECT_EQ(1, GlobalVar::myData.checkTnValue);
    EXPECT_EQ(before.inRoom, GlobalVar::myData.inRoom);
    EXPECT_EQ(before.enableInvite, GlobalVar::myData.enableInvite);
}

TEST_F(DispatcherTest, PlayerRecordsFromUserInfo) {
    UserInfo info = UserInfo_init_default;
    info.uid = 9;
    info.isSocial = 1;
    std::snprintf(info.userName, sizeof info.userName, "fb123");
    std::snprintf(info.avatar, sizeof info.avatar, "avt_3.png");
    info.money = 1234;
    info.tableMoney = 56;
    // No display name is marked present in this first record, so it comes out empty, and isSocial
    // 1 becomes login type "f". With isSocial 0 below the type is "u".
    CUserInfo* social = CLIENT::GameMsgHandle::createUserInfo(info);
    EXPECT_EQ("f", social->loginType);
    EXPECT_EQ("", social->displayName);
    EXPECT_EQ("avt_3.png", social->avatar);
    EXPECT_EQ(1234, social->money);
    EXPECT_EQ(56, social->tableMoney);
    EXPECT_EQ(0, social->rewardFlags[0]);
    EXPECT_FALSE(social->persistent);
    info.isSocial = 0;
    // An optional field counts only when its has_ flag is set; filling displayName alone would not
    // send it.
    info.has_displayName = true;
    std::snprintf(info.displayName, sizeof info.displayName, "Lan");
    CUserInfo* guest = CLIENT::GameMsgHandle::createUserInfo(info);
    EXPECT_EQ("u", guest->loginType);
    EXPECT_EQ("Lan", guest->displayName);
    // Frees both records made above, so social and guest must not be read past this point.
    CLIENT::GameMsgHandle::collectRecords();
    EXPECT_EQ(0u, CLIENT::GameMsgHandle::getRecordCount()) << "records nothing refers to are freed";
}

// Seated at a Tiến lên table of the real server.
class SeatedTest : public ClientFixture {
  protected:
    // Each step waits for what the next one needs: the room list before a seat is asked for, then
    // both the room and its table. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        ClientFixture::SetUp();
        loginToLobby();
        joinGameServer(1);
        ASSERT_TRUE(runUntil([] { return current<VantoRooms>() != nullptr; }));
        current<VantoRooms>()->sendQJoinRoom();
        ASSERT_TRUE(runUntil([] { return GlobalVar::room && current<RecordingTable>(); }));
        room = GlobalVar::room;
    }
    UserInfo someone(uint32_t uid, const char* name) {
        UserInfo info = UserInfo_init_default;
        info.uid = uid;
        std::snprintf(info.userName, sizeof info.userName, "%s", name);
        return info;
    }
    // Returns the lowest empty chair, or -1 at a full table, which callers have to check before
    // using it as a chair.
    int freeChair() const {
        for (int chair = 0; chair < room->getMaxUser(); ++chair)
            if (room->getUserByChair(chair)->getUserStatus() == kSeatEmpty) return chair;
        return -1;
    }
    CLIENT::CRoom* room = nullptr;
};

TEST_F(SeatedTest, AJoinNoticeForATakenSeatTouchesNoStatus) {
    // A watcher's chair equals getMaxUser(), so this makes sure the player really sits before his
    // seat is contested.
    ASSERT_LT(room->myChair, room->getMaxUser());
    // Set to differ from the status in the notice, so a notice wrongly applied to this seat would
    // show.
    room->myUser->setUserStatus(kSeatSeated);
    auto notice = std::make_unique<CommandNotifyUserJoinRoom>();
    notice->cmdId = kCmdNotifyUserJoinRoom;
    notice->userInfo = someone(0, "late");
    notice->chair = room->myChair;
    notice->seatStatus = kSeatWaitingNextGame;
    notice->ownerChair = room->ownerChair;
    deliver(*notice, CommandNotifyUserJoinRoom_fields);
    EXPECT_EQ(kSeatSeated, room->myUser->getUserStatus());
    EXPECT_EQ(1u, room->myUser->getUserInfo()->uid);
    notice->chair = room->getMaxUser() + 3;  // a chair outside the table
    deliver(*notice, CommandNotifyUserJoinRoom_fields);
    EXPECT_EQ(kSeatSeated, room->myUser->getUserStatus());
    EXPECT_EQ(1, GlobalVar::myData.newUserJoined);
}

TEST_F(SeatedTest, KicksAndStandingUp) {
    const int chair = freeChair();
    ASSERT_GE(chair, 0);
    auto notice = std::make_unique<CommandNotifyUserJoinRoom>();
    notice->cmdId = kCmdNotifyUserJoinRoom;
    notice->userInfo = someone(0, "guest");
    notice->chair = chair;
    notice->seatStatus = kSeatSeated;
    deliver(*notice, CommandNotifyUserJoinRoom_fields);
    EXPECT_EQ(kSeatSeated, room->getUserByChair(chair)->getUserStatus());
    EXPECT_TRUE(current<RecordingTable>()->saw("join " + std::to_string(chair)));

    room->setRoomState(0);
    CommandNotifyKickFromRoom kick = CommandNotifyKickFromRoom_init_zero;
    kick.cmdId = kCmdNotifyKickFromRoom;
    kick.chair = chair;
    deliver(kick, CommandNotifyKickFromRoom_fields);
    EXPECT_EQ(kSeatEmpty, room->getUserByChair(chair)->getUserStatus());
    // Kicking another player empties his seat only; the player's own room stays open.
    EXPECT_EQ(room, GlobalVar::room);

    // The player stands up: he watches from the room.
    const int myChair = room->myChair;
    auto left = std::make_unique<CommandNotifyUserLeftRoom>();
    left->cmdId = kCmdNotifyUserLeftRoom;
    left->chair = myChair;
    left->userInfo = someone(1, GlobalVar::myInfo->userName.c_str());
    left->ownerChair = 2;
    // Kept for comparing addresses only: the notice replaces the player's record, and the old one
    // is not read again after the delivery.
    CUserInfo* before = GlobalVar::myInfo;
    before->rewardFlags[0] = 1;
    deliver(*left, CommandNotifyUserLeftRoom_fields);
    // One past the last seat marks a watcher. The seat number he left was saved beforehand because
    // this field changes with the notice.
    EXPECT_EQ(room->getMaxUser(), room->myChair);
    EXPECT_EQ(kSeatWaitingNextGame, room->myUser->getUserStatus());
    EXPECT_NE(before, GlobalVar::myInfo);
    EXPECT_EQ(0, GlobalVar::myInfo->rewardFlags[0]) << "flags wait for the next record";
    EXPECT_EQ(2, room->ownerChair);
    EXPECT_NE(kSeatSeated, room->getUserByChair(myChair)->getUserStatus());

    // Kicked himself: back to a fresh room list of the same game.
    kick.chair = room->myChair;
    // The chair sent is the watcher's, equal to getMaxUser(), so the kick has to be matched with
    // the player's own chair although it is no seat at the table.
    deliver(kick, CommandNotifyKickFromRoom_fields);
    EXPECT_EQ(nullptr, GlobalVar::room);
    EXPECT_EQ(3, GlobalVar::gameState);
    ASSERT_NE(nullptr, current<VantoRooms>());
    // The same game as the one joined in SetUp, joinGameServer(1).
    EXPECT_EQ(1, current<VantoRooms>()->getGameKind());
}

}  // namespace

namespace {

TEST_F(SeatedTest, BodiesThatDoNotDecodeAreLoggedAndDropped) {
    // (42 has only repeated fields: a bare header is a valid empty status list.)
    const int ids[] = {2, 4, 6, 10, 12, 14, 16, 17, 18, 22, 23, 26, 35, 37, 38, 41, 44, 231, 27, 29, 45, 46};
    CLIENT::CRoom* before = GlobalVar::room;
    for (int id : ids) {
        // Without this, a line logged for an earlier id would satisfy the check for the current
        // one.
        eng::LogCapture::clear();
        Command header = Command_init_zero;
        header.cmdId = id;  // every field the body needs is missing
        deliver(header, Command_fields);
        EXPECT_TRUE(eng::LogCapture::contains("does not decode") || eng::LogCapture::contains("was dropped"))
            << id;
    }
    EXPECT_EQ(before, GlobalVar::room);
    // A broken body costs the connection only while logging in; at a table both the room and the
    // connection survive the whole list.
    EXPECT_FALSE(net()->isClosePending());
}

}  // namespace
