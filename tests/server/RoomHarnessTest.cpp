// The room harness itself: seats at chosen chairs with chosen chips, requests
// from seats and viewers, the room's own clock and the captured sends.
#include "CGameConfig.h"
#include "CommandIds.h"
#include "Room.pb.h"
#include "RoomHarness.h"
#include "TestReferee.h"

namespace {

// Checks the room harness with a TestReferee in charge of the table, so that tests of real games
// can rely on it. Each room test opens a room first, then seats players or viewers, and after that
// advances the clock or sends requests. Results are read from the referee's counters and from the
// captured sends.
class RoomHarnessTest : public RoomHarness {
  protected:
    TestReferee* open(int kind = kGamePokerUS) {
        openRoom(kind, 0, [] { return new TestReferee(); });
        return referee<TestReferee>();
    }
};

TEST_F(RoomHarnessTest, SeatsPlayersWhereAndWithWhatTheTestSays) {
    TestReferee* ref = open();
    ASSERT_NE(ref, nullptr);
    CUserInfo* me = seatHuman(2, 30000, 5000);
    CUserInfo* bot = seatBot(5, 70000);
    ASSERT_NE(me, nullptr);
    ASSERT_NE(bot, nullptr);
    EXPECT_EQ(userAt(2), me);
    EXPECT_EQ(userAt(5), bot);
    EXPECT_EQ(userAt(0), nullptr);
    EXPECT_EQ(me->tableMoney, 30000);
    EXPECT_EQ(me->money, 5000);
    EXPECT_EQ(bot->tableMoney, 70000);
    EXPECT_TRUE(bot->isBot());
    EXPECT_EQ(table()->getMaxUser(), 7);
    // Compared with the configuration, so a changed bet list does not break the test.
    EXPECT_EQ(table()->getBet(),
              CGameConfig::getInstance()->getGameSvrParam(kGamePokerUS)->gameLogicParams[0].moneyBet[0]);
    // The joiner was told about the table.
    EXPECT_EQ(countSends(kCmdNotifyJoinRoomSuccess), 1);
}

TEST_F(RoomHarnessTest, TicksTheRoomIntoAGameAndCapturesItsEnd) {
    TestReferee* ref = open();
    seatHuman(0, 30000);
    seatBot(1, 30000);
    // Drops the messages from seating, leaving only those of the game.
    clearSends();
    tickRoom(4);  // the base's start countdown
    ASSERT_EQ(ref->gameStarts, 1);
    tickRoom(TestReferee::kGameSeconds);
    EXPECT_EQ(ref->gameEnds, 1);
    EXPECT_EQ(countSends(kCmdNotifyGameEnd), 1);
    // Guards the back() call below, which is undefined on an empty list.
    ASSERT_FALSE(sends.empty());
    EXPECT_GE(sends.back().deliveries, 1);
}

TEST_F(RoomHarnessTest, RequestsFromAViewerAndFromASeat) {
    TestReferee* ref = open();
    seatHuman(0, 30000);
    CUserInfo* viewer = addViewer(1000);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(table()->isViewer(viewer));
    Command game = Command_init_zero;
    game.cmdId = kCmdRequestBet;
    EXPECT_EQ(request(viewer, &game, Command_fields), kErrNotAtTable);
    EXPECT_EQ(requestFromChair(0, &game, Command_fields), 0);
    // Exactly one entry: the viewer's command was refused before it reached the referee.
    EXPECT_EQ(ref->gameCommands, std::vector<int>{kCmdRequestBet});
}

TEST_F(RoomHarnessTest, ReseedingRepeatsBothGenerators) {
    reseed(11, 12);
    const uint32_t mt = MTRand_int32()();
    const long lr = lrand48();
    // Both seeds are given again, since each generator has already moved on by one number.
    reseed(11, 12);
    EXPECT_EQ(MTRand_int32()(), mt);
    EXPECT_EQ(lrand48(), lr);
}

}  // namespace
