// Lobby -> game server -> room list -> table -> room list -> lobby, and quick play, for every
// game kind, against the real local server and its bots; the table is a recording stand-in and
// the logic records the shared game rhythm.
#include <cstdio>

#include "ClientFixture.h"
#include "Slot.pb.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Scene.h"

namespace {

// The counts live outside RecordingLogic because the factory makes the logic objects and the tests
// hold no pointer to them. SetUp resets them, so one case's games never count towards the next.
struct Rhythm {
    int starts = 0;
    int ends = 0;
};
Rhythm rhythm;

class RecordingLogic : public CLIENT::PlainGameLogic {
  public:
    void onGameStart(const unsigned char*, unsigned) override { ++rhythm.starts; }
    void onGameEnd() override { ++rhythm.ends; }
};

class NavigationTest : public ClientFixture, public ::testing::WithParamInterface<int> {
  protected:
    // The factories are set for kinds 0 to 7, the same span the suite is instantiated with, and
    // before any login, so that each table opened later gets a RecordingLogic. A new game kind
    // needs both bounds raised together.
    void SetUp() override {
        ClientFixture::SetUp();
        rhythm = Rhythm();
        for (int kind = 0; kind < 8; ++kind)
            CLIENT::setGameLogicFactory(kind, [] { return new RecordingLogic(); });
    }

    // Null while another scene is current, so the tests can wait on it until the table opens.
    RecordingTable* table() { return current<RecordingTable>(); }

    // Asks to leave until the server lets the player go (never during his running hand).
    bool leaveRoom() {
        // A refused request gets no retry from the server side, so the request itself is sent
        // again: up to 40 times, each with a wait of up to 3.0f for the room pointer to become
        // null. The loop ends early once it is null, and false means the player still sits in the
        // room.
        for (int attempt = 0; attempt < 40 && GlobalVar::room; ++attempt) {
            sendHeader(kCmdRequestLeftRoom);
            runUntil([] { return GlobalVar::room == nullptr; }, 3.0f);
        }
        return GlobalVar::room == nullptr;
    }
};

TEST_P(NavigationTest, LobbyToTableAndBack) {
    const int kind = GetParam();
    loginToLobby();

    joinGameServer(kind);
    // The scene is tested before its count because the list may not exist yet while frames run; an
    // empty list does not do either, since joining needs a room to choose from.
    ASSERT_TRUE(runUntil([] { return current<VantoRooms>() && current<VantoRooms>()->getListCount() > 0; }));
    EXPECT_EQ(3, GlobalVar::gameState);
    EXPECT_EQ(kind, GlobalVar::curGameSvrId);
    EXPECT_EQ(kind, current<VantoRooms>()->getGameKind());
    // Kind 5 is the one kind expected to open the slot form of the room list.
    EXPECT_EQ(kind == 5, current<VantoRooms>()->isSlotRooms());
    ASSERT_NE(nullptr, GlobalVar::curGameSvrConfig);
    // While the list is on screen, the kept list and the current scene are one and the same
    // object.
    EXPECT_EQ(GlobalVar::curScene, handle()->getKeptRoomList());

    current<VantoRooms>()->sendQJoinRoom();
    // Waits for both the table scene and the room, since the checks below read both.
    ASSERT_TRUE(runUntil([this] { return table() && GlobalVar::room; }));
    CLIENT::CRoom* room = GlobalVar::room;
    EXPECT_TRUE(GlobalVar::myData.inRoom);
    EXPECT_EQ(nullptr, handle()->getKeptRoomList()) << "the table lets the room list go";
    EXPECT_EQ(GlobalVar::curGameSvrConfig->roomMaxUser, room->getMaxUser());
    // The buy-in floor is derived from the room's bet and the server's ratio: a bet of 1000 with a
    // ratio of 20 would give 20000.
    EXPECT_EQ(room->minBet * GlobalVar::curGameSvrConfig->minMoneyRatio, room->minBuyIn);
    ASSERT_NE(nullptr, room->myUser);
    EXPECT_EQ(GlobalVar::myInfo, room->myUser->getUserInfo());
    // A chair equal to the seat count means watching: with four seats, chairs 0 to 3 are seats and
    // 4 is not. A watcher has no join to be heard, so the check is skipped for him.
    if (room->myChair < room->getMaxUser()) {
        EXPECT_TRUE(table()->saw("join " + std::to_string(room->myChair)))
            << "the table hears the player's seat";
    }
    // Whoever was already seated must be announced to the table too. The player's own chair is
    // left out, having been checked above.
    for (int chair = 0; chair < room->getMaxUser(); ++chair) {
        CRoomUser* seat = room->getUserByChair(chair);
        if (chair != room->myChair && seat->getUserStatus() != kSeatEmpty) {
            EXPECT_TRUE(table()->saw("join " + std::to_string(chair))) << "chair " << chair;
        }
    }

    if (kind != 5) {
        // The bots play: the shared rhythm runs through the logic base.
        ASSERT_TRUE(runUntil([] { return rhythm.ends > 0; }, 900.0f)) << "no game ended at the table";
        // Not an equality, because the next game may already have begun: two starts against one
        // end pass, while an end without its start fails.
        EXPECT_GE(rhythm.starts, rhythm.ends);
    }

    ASSERT_TRUE(leaveRoom());
    ASSERT_TRUE(runUntil([] { return current<VantoRooms>() && current<VantoRooms>()->getListCount() > 0; }));
    EXPECT_EQ(3, GlobalVar::gameState);
    EXPECT_FALSE(GlobalVar::myData.inRoom);
    EXPECT_EQ(GlobalVar::curScene, handle()->getKeptRoomList());
    // The list becomes the current scene before the director has necessarily switched to it; the
    // frames give the switch time before the parent is compared with the running scene.
    frames(2);
    EXPECT_TRUE(GlobalVar::curScene->getParent() &&
                GlobalVar::curScene->getParent() ==
                    static_cast<eng::Node*>(eng::Director::getInstance()->getRunningScene()))
        << "the fresh room list is shown";

    // State 3 holds both in the room list and in the lobby, so it cannot tell them apart. The
    // server id of -1 and the null config are what show that the game server was left.
    sendHeader(kCmdRequestLeftGameServer);
    ASSERT_TRUE(runUntil([] { return current<LobbyScene>() != nullptr; }));
    EXPECT_EQ(-1, GlobalVar::curGameSvrId);
    EXPECT_EQ(nullptr, GlobalVar::curGameSvrConfig);
    EXPECT_EQ(3, GlobalVar::gameState);
    EXPECT_EQ(nullptr, handle()->getKeptRoomList()) << "leaving for the lobby lets the room list go";
    // The lambda uses the lobby without a null check, which relies on the wait above having
    // reached it. The money text is empty until the record arrives.
    ASSERT_TRUE(runUntil([] { return !current<LobbyScene>()->getShownMoney().empty(); }))
        << "the player's record is asked for again";
}

TEST_P(NavigationTest, QuickPlayJoinsFromTheRoomList) {
    const int kind = GetParam();
    loginToLobby();
    // Must be set before the game server is joined, as its answer is what acts on the flag. The
    // flag is used up: it reads false once the table is open, so a later visit to a room list does
    // not join by itself.
    GlobalVar::myData.enterGameOnJoin = true;
    joinGameServer(kind);
    ASSERT_TRUE(runUntil([this] { return table() && GlobalVar::room; }));
    EXPECT_FALSE(GlobalVar::myData.enterGameOnJoin);
    EXPECT_EQ(kind, GlobalVar::curGameSvrId);
    EXPECT_EQ(nullptr, handle()->getKeptRoomList());
    EXPECT_FALSE(eng::LogCapture::contains("away from the room list"))
        << "the join answer found its room list";
}

// Range leaves out its upper end, so the kinds are 0 to 7 and the two parameterised tests make
// sixteen cases.
INSTANTIATE_TEST_SUITE_P(EveryGameKind, NavigationTest, ::testing::Range(0, 8));

class NavigationEdgeTest : public ClientFixture {
  protected:
    static RecordingTable* table() { return current<RecordingTable>(); }
};

TEST_F(NavigationEdgeTest, LeavingACardGameDropsItsAtlases) {
    loginToLobby();
    // This local hides the frames(n) helper the other tests call, so the helper cannot be used by
    // that name in this body.
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    joinGameServer(3);
    ASSERT_TRUE(runUntil([] { return current<VantoRooms>() != nullptr; }));
    for (const char* atlas : {"cardgame", "emo", "table"})
        frames->addSpriteFramesWithFile(std::string(atlas) + ".plist");
    // An atlas that never loaded cannot show that it was dropped, so the checks after leaving run
    // only when cardgame.plist is in the cache.
    const bool loaded = frames->isSpriteFramesWithFileLoaded("cardgame.plist");
    sendHeader(kCmdRequestLeftGameServer);
    ASSERT_TRUE(runUntil([] { return current<LobbyScene>() != nullptr; }));
    if (loaded) {
        for (const char* atlas : {"cardgame", "emo", "table"})
            EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded(std::string(atlas) + ".plist")) << atlas;
    }
}

TEST_F(NavigationEdgeTest, AJoinAnswerAwayFromTheRoomListChangesOnlyTheState) {
    loginToLobby();
    auto answer = std::make_unique<CommandNotifyJoinRoomSuccess>();
    answer->cmdId = kCmdNotifyJoinRoomSuccess;
    // Set to a value other than the expected one, so that the 0 below proves the answer cleared
    // it.
    GlobalVar::myData.newUserJoined = 1;
    deliver(*answer, CommandNotifyJoinRoomSuccess_fields);
    EXPECT_EQ(4, GlobalVar::gameState);
    EXPECT_EQ(0, GlobalVar::myData.newUserJoined);
    EXPECT_EQ(nullptr, GlobalVar::room);
    EXPECT_NE(nullptr, current<LobbyScene>());
}

TEST_F(NavigationEdgeTest, AWatchersJoinShowsSeatsLeftDuringTheGameEmptyAndKeepsHisRecord) {
    loginToLobby();
    joinGameServer(1);
    ASSERT_TRUE(runUntil([] { return current<VantoRooms>() != nullptr; }));
    // Compared as a pointer later: the watcher's record must stay the same object, not merely an
    // equal one.
    CUserInfo* before = GlobalVar::myInfo;
    ASSERT_NE(nullptr, before);
    // A running game of four seats: a player, one who left during the game, a free seat and one
    // waiting for the next game; the joining player watches (his chair is the seat count).
    auto answer = std::make_unique<CommandNotifyJoinRoomSuccess>();
    *answer = CommandNotifyJoinRoomSuccess_init_zero;
    answer->cmdId = kCmdNotifyJoinRoomSuccess;
    answer->roomId = 5;
    answer->roomState = 1;
    answer->chair = 4;
    answer->minBet = 1000;
    answer->userStatus = kSeatWaitingNextGame;
    const int statuses[] = {kSeatPlaying, kSeatLeftDuringGame, kSeatEmpty, kSeatWaitingNextGame};
    for (int c = 0; c < 4; ++c) {
        // Each pass appends one user and one status, so index c means the same chair in both
        // arrays. Chair 1, for example, gets uid 101, the name "seat1" and the status of one who
        // left during the game.
        UserInfo& u = answer->users[answer->users_count++];
        u = UserInfo_init_zero;
        u.uid = 100 + c;
        u.chair = c;
        u.tableMoney = 50000;
        if (statuses[c] != kSeatEmpty) std::snprintf(u.userName, sizeof(u.userName), "seat%d", c);
        answer->seatStatus[answer->seatStatus_count++] = statuses[c];
    }
    deliver(*answer, CommandNotifyJoinRoomSuccess_fields);
    CLIENT::CRoom* room = GlobalVar::room;
    ASSERT_NE(nullptr, room);
    ASSERT_NE(nullptr, table());
    EXPECT_EQ(4, room->myChair);
    EXPECT_EQ(before, GlobalVar::myInfo) << "a watcher's record is not replaced";
    EXPECT_EQ(1, room->getRoomState());
    // Differs from the statuses sent only at chair 1: a seat left during the game is shown as
    // empty to someone who joins later. Joins are therefore heard for chairs 0 and 3 alone.
    const int shown[] = {kSeatPlaying, kSeatEmpty, kSeatEmpty, kSeatWaitingNextGame};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(shown[c], room->getUserByChair(c)->getUserStatus()) << "chair " << c;
        EXPECT_EQ(shown[c] != kSeatEmpty, table()->saw("join " + std::to_string(c))) << "chair " << c;
    }
    // Chairs 0 and 3: the one waiting for the next game counts as well as the one playing.
    EXPECT_EQ(2, room->getNumUserPlaying());
    EXPECT_NE(room->getUserByChair(0), room->myUser) << "the watcher takes no seat";
}

TEST_F(NavigationEdgeTest, ARoomListOutsideAGameServerOrAtATableIsIgnored) {
    loginToLobby();
    CommandNotifyRoomList list = CommandNotifyRoomList_init_zero;
    list.cmdId = kCmdNotifyRoomList;
    GlobalVar::gameState = 3;
    deliver(list, CommandNotifyRoomList_fields);  // the lobby: nobody to give it to
    joinGameServer(0);
    ASSERT_TRUE(runUntil([] { return current<VantoRooms>() && current<VantoRooms>()->getListCount() > 0; }));
    const int lists = current<VantoRooms>()->getListCount();
    // The room list is still the current scene here; only the state says the player is at a table,
    // so it must be the state that turns the message away.
    GlobalVar::gameState = 4;
    deliver(list, CommandNotifyRoomList_fields);
    EXPECT_EQ(lists, current<VantoRooms>()->getListCount());
    CommandRequestSlotJackpot jackpot = CommandRequestSlotJackpot_init_zero;
    jackpot.cmdId = kCmdRequestSlotJackpot;
    jackpot.jackpot = 5;
    deliver(jackpot, CommandRequestSlotJackpot_fields);
    EXPECT_EQ(lists, current<VantoRooms>()->getListCount()) << "the slot jackpot reaches only the slot list";
}

TEST_F(NavigationEdgeTest, QuickPlayAnsweredAwayFromTheLobbyEndsTheConnection) {
    loginToLobby();
    // Creating a room list makes it the current scene, which takes the client out of the lobby
    // without the server taking part.
    TalaRoomList::create();
    GlobalVar::myData.enterGameOnJoin = true;
    CommandNotifyJoinGameServerSuccess answer = CommandNotifyJoinGameServerSuccess_init_zero;
    answer.cmdId = kCmdNotifyJoinGameServerSuccess;
    answer.gameSvrId = 4;
    deliver(answer, CommandNotifyJoinGameServerSuccess_fields);
    // The close is pending as soon as the answer is handled; the login scene and the server's
    // logout are checked only after frames have run.
    EXPECT_TRUE(net()->isClosePending());
    frames(2);
    EXPECT_NE(nullptr, current<LoginScene>());
    EXPECT_FALSE(FakeServer::getInstance()->isLoggedIn());
}

TEST_F(NavigationEdgeTest, TheSameGameServerAgainChangesNothing) {
    loginToLobby();
    joinGameServer(1);
    ASSERT_TRUE(runUntil([] { return current<VantoRooms>() != nullptr; }));
    BaseScene* list = GlobalVar::curScene;
    // Both values are put wrong on purpose, so their return to true and 3 shows that the repeated
    // answer was handled. The unchanged scene pointer shows that no second room list was made.
    GlobalVar::inServer = false;
    GlobalVar::gameState = 4;
    CommandNotifyJoinGameServerSuccess again = CommandNotifyJoinGameServerSuccess_init_zero;
    again.cmdId = kCmdNotifyJoinGameServerSuccess;
    again.gameSvrId = 1;
    deliver(again, CommandNotifyJoinGameServerSuccess_fields);
    EXPECT_EQ(3, GlobalVar::gameState);
    EXPECT_TRUE(GlobalVar::inServer);
    EXPECT_EQ(list, GlobalVar::curScene);
}

}  // namespace
