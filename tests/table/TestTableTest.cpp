// The table framework through the hold'em client logic with the real local server and its bots:
// the player sits, a game runs, he chooses to leave through the quit menu during his hand, and
// the leave goes out once, when the game is over for him, back to the room list.
#include <string>

#include "CommandIds.h"
#include "FakeServer.h"
#include "ScreenDriver.h"
#include "TestTable.h"
#include "lobby/LobbyFixture.h"

namespace {

constexpr int kHoldem = 3;

class TestTableTest : public LobbyFixture {
  protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        VantoScene::setTableFactory(kHoldem, [] { return TestTable::create(); });
        // Every request still reaches the server; the test counts them on the way.
        CLIENT::NetworkManager::frontDoorForTest = [this](const unsigned char* bytes, unsigned length) {
            Command header = Command_init_zero;
            if (pbutil::decode(Command_fields, bytes, length, &header)) ids.push_back(header.cmdId);
            CLIENT::NetworkManager::ServerCall inServer;
            FakeServer::getInstance()->handleUserMsg(CLIENT::NetworkManager::kUid, bytes, length);
        };
    }
    void TearDown() override {
        CLIENT::NetworkManager::frontDoorForTest = nullptr;
        LobbyFixture::TearDown();
    }
    int count(int cmdId) const {
        int n = 0;
        for (int id : ids) n += id == cmdId;
        return n;
    }
    static TestTable* table() { return current<TestTable>(); }

    std::vector<int> ids;
};

}  // namespace

TEST_F(TestTableTest, ALeaveChosenDuringTheHandGoesOnceWhenTheHandIsOver) {
    CLIENT::registerGameLogics();
    loginToLobby();
    joinGameServer(kHoldem);
    ASSERT_TRUE(runUntil([] { return current<VantoRooms>() && current<VantoRooms>()->getListCount() > 0; }));
    current<VantoRooms>()->sendQJoinRoom();
    ASSERT_TRUE(runUntil([] { return table() && GlobalVar::room; }));
    frames(2);
    ASSERT_LT(GlobalVar::room->myChair, GlobalVar::room->getMaxUser()) << "seated";
    EXPECT_TRUE(table()->panel->saw("setUid " + std::to_string(GlobalVar::room->myChair) + " " +
                                    std::to_string(GlobalVar::myInfo->uid)));
    EXPECT_NE(nullptr, table()->getChildByTag(VantoScene::kTagRoomInfo)) << "the room's bet and number";

    // A hand in which the player plays.
    ASSERT_TRUE(runUntil([] { return table() && table()->running && VantoScene::isPlaying(); }, 900.0f));
    TestTable* t = table();
    t->retain();
    testsupport::ScreenDriver screen;
    ASSERT_TRUE(screen.tap(MenuQuitRoom::kNameButton));
    screen.frames(12);
    ASSERT_TRUE(t->quitMenu->isPanelVisible());
    ASSERT_TRUE(screen.tap(MenuQuitRoom::kNameRoomList));
    const bool registered = MenuQuitRoom::regQuitRoom2RoomList;
    EXPECT_TRUE(registered);
    EXPECT_EQ(0, count(kCmdRequestLeftRoom)) << "nothing is sent during the hand";

    // The hand ends for him (his fold on a time-out, or the result's hand-over): he leaves.
    ASSERT_TRUE(
        runUntil([] { return current<VantoRooms>() != nullptr && GlobalVar::room == nullptr; }, 300.0f));
    EXPECT_EQ(1, count(kCmdRequestLeftRoom));
    EXPECT_GE(t->starts, 1);
    EXPECT_FALSE(MenuQuitRoom::regQuitRoom2RoomList);
    t->release();
}
