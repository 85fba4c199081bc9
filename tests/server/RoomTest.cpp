// The server room: seats and viewers, opening and closing, buy-in and
// stand-up, the jackpot, and the guard around a referee that throws.
#include <iostream>
#include <set>
#include <sstream>

#include "ServerFixture.h"

namespace {

using SERVER::CRoom;

// Drives a room both by direct handler calls, such as handleUserJoinRoom, and by requests sent as
// the logged-in player, then compares return codes, seat statuses and recorded messages.
// TestReferee takes the place of a real game: its counters show which callbacks the room made, and
// its switches make it refuse or throw. A room closes in two steps, a request and then a tick, so
// a test that expects a closed room to be free must tick first.
class RoomTest : public ServerFixture {
  protected:
    // Room 0 opened by a bot, the player seated at chair 1 by quick play; messages cleared.
    CRoom* tableWithMe() {
        CRoom* r = openBotRoom(0);
        login();
        EXPECT_EQ(joinGameServer(0), 0);
        // No room is named, so the server picks one. The check below makes sure it is the bot's
        // room, because the callers go on working with r.
        EXPECT_EQ(joinRoom(-1), 0);
        EXPECT_EQ(myRoom(), r);
        sent.clear();
        return r;
    }
};

// Captures standard output while alive.
struct StdoutCapture {
    // Must be declared before old: members are initialised in declaration order, and the
    // initialiser of old already uses this buffer.
    std::ostringstream text;
    std::streambuf* old;
    StdoutCapture() : old(std::cout.rdbuf(text.rdbuf())) {}
    // Runs before text is destroyed, so std::cout is not left writing to a dead buffer, even when
    // a failed ASSERT leaves the scope early.
    ~StdoutCapture() { std::cout.rdbuf(old); }
};

TEST_F(RoomTest, JoiningARunningGameWaitsForTheNextGame) {
    CRoom* r = openBotRoom(0);
    seatBot(r);
    refereeOf(r)->startGame();
    ASSERT_EQ(r->getRoomState(), SERVER::kRoomPlaying);
    login();
    ASSERT_EQ(joinGameServer(0), 0);
    ASSERT_EQ(joinRoom(0), 0);
    // The server chose the chair, so the test reads it from the user instead of assuming a number.
    EXPECT_EQ(r->getUserByChair(me()->chair)->status, kSeatWaitingNextGame);
    EXPECT_EQ(refereeOf(r)->viewerJoins, 1) << "a player seated during a game is sent the game state";
    const auto joined =
        last<CommandNotifyJoinRoomSuccess>(kCmdNotifyJoinRoomSuccess, CommandNotifyJoinRoomSuccess_fields);
    EXPECT_EQ(joined.userStatus, kSeatWaitingNextGame);
    EXPECT_EQ(joined.roomState, SERVER::kRoomPlaying);

    // Ending the game turns the waiting seat into a normal one without any request from the
    // player.
    refereeOf(r)->endGame();
    EXPECT_EQ(r->getUserByChair(me()->chair)->status, kSeatSeated);
}

// A seat left during a game (status 6) is not given to an automatic join, but an explicit chair
// or a buy-in may take it; at the end of the game it is freed.
TEST_F(RoomTest, ASeatLeftDuringAGameIsSkippedByAutomaticSeating) {
    CRoom* r = openBotRoom(0);
    CUserInfo* human = addUser(2, 300000, "other");
    // A successful join answers the chair taken, here the 1 that was asked for, and not 0.
    ASSERT_EQ(r->handleUserJoinRoom(human, 1), 1);
    refereeOf(r)->startGame();
    ASSERT_EQ(r->handleUserDis(human), 0);
    EXPECT_EQ(r->getUserByChair(1)->status, kSeatLeftDuringGame);
    // The seat keeps a status but loses its user, so a status other than empty does not prove that
    // the user pointer can be followed.
    EXPECT_EQ(r->getUserByChair(1)->user, nullptr);
    EXPECT_EQ(refereeOf(r)->disconnects, 1);

    // No chair is named, so the room searches: 0 is the bot's, 1 is passed over, and 2 is taken.
    CUserInfo* bot = seatBot(r);
    ASSERT_NE(bot, nullptr);
    EXPECT_EQ(bot->chair, 2);
    CUserInfo* explicitBot = seatBot(r, 1);
    ASSERT_NE(explicitBot, nullptr);
    EXPECT_EQ(explicitBot->chair, 1);
    EXPECT_EQ(r->getUserByChair(1)->status, kSeatWaitingNextGame);
    EXPECT_EQ(r->handleUserLeftRoom(explicitBot), 0);
    EXPECT_EQ(r->getUserByChair(1)->status, kSeatEmpty) << "a leave, unlike a disconnection, frees the seat";
}

TEST_F(RoomTest, JoinRefusals) {
    CRoom* r = openBotRoom(0);
    CUserInfo* other = addUser(2, 300000, "other");
    EXPECT_EQ(r->handleUserJoinRoom(other, 0), kErrJoinRefused) << "seat taken";
    EXPECT_EQ(r->handleUserJoinRoom(other, 4), kErrJoinRefused) << "no such chair";
    refereeOf(r)->joinAnswer = 0;
    EXPECT_EQ(r->handleUserJoinRoom(other, -1), kErrJoinRefused) << "the referee refuses";
    // Needed before the table is filled: with the answer still 0, the last refusal could come from
    // the referee and would prove nothing about a full table.
    refereeOf(r)->joinAnswer = 1;
    // seatBot answers null once no bot can be seated, which ends the loop.
    while (seatBot(r)) {
    }
    EXPECT_EQ(r->handleUserJoinRoom(other, -1), kErrJoinRefused) << "no free seat";
    // After four refusals the user must still belong to no room.
    EXPECT_EQ(other->roomIndex, -1);
}

TEST_F(RoomTest, OpeningATakenRoomOrWithAFailedJoin) {
    CRoom* r = openBotRoom(0);
    CUserInfo* other = addUser(2, 300000, "other");
    EXPECT_EQ(r->openAndJoinRoom(other, new TestReferee(), 0, -1), kErrRoomAlreadyOpen);
    EXPECT_EQ(other->roomIndex, -1);

    // The opener's join fails: the room stays free and drops its referee.
    CRoom* spare = room(1);
    ASSERT_EQ(spare->getRoomState(), SERVER::kRoomFree);
    // Chair 9 lies outside the table, which makes the join fail although the room itself could be
    // opened.
    EXPECT_EQ(spare->openAndJoinRoom(other, new TestReferee(), 0, 9), kErrJoinRefused);
    EXPECT_EQ(spare->getRoomState(), SERVER::kRoomFree);
    EXPECT_EQ(spare->getGameLogic(), nullptr);
}

TEST_F(RoomTest, LeavingASeatThatIsNotYours) {
    CRoom* r = openBotRoom(0);
    CUserInfo* other = addUser(2, 300000, "other");
    other->chair = 0;  // claims the bot's chair without sitting there
    // The caller's chair field is not enough: the seat's own user must be the caller. The bot
    // count below shows that the seat was left as it was.
    EXPECT_EQ(r->handleUserLeftRoom(other), kErrNotSeated);
    EXPECT_EQ(r->getNumAutoBot(), 1);
    other->chair = -1;
    EXPECT_EQ(r->handleUserLeftRoom(other), 0) << "neither seated nor viewing: nothing happens";
    EXPECT_EQ(r->getRoomState(), SERVER::kRoomOpen);
}

TEST_F(RoomTest, BuyInAndStandUpMoveAPlayerBetweenViewersAndSeats) {
    CRoom* r = tableWithMe();
    // Wallet and table money together. Standing up moves the table part back, so afterwards the
    // wallet alone must equal this total.
    const int64_t total = me()->money + me()->tableMoney;
    ASSERT_EQ(r->handleUserStandUp(1), 0);
    EXPECT_TRUE(r->isViewer(me()));
    // A viewer's chair is getMaxUser(), not -1 as for a user in no room, so code must check the
    // range before using a chair as a seat index.
    EXPECT_EQ(me()->chair, r->getMaxUser());
    EXPECT_EQ(me()->tableMoney, 0);
    EXPECT_EQ(me()->money, total);
    EXPECT_EQ(r->handleUserStandUp(1), kErrBadChair) << "empty seat";
    EXPECT_EQ(r->handleUserStandUp(-1), kErrBadChair);
    EXPECT_EQ(r->handleUserStandUp(4), kErrBadChair);

    struct Case {
        int chair;
        int64_t amount;
        int expected;
    };
    const Case refusals[] = {
        {0, 20000, kErrBadChair},  // the bot's seat
        {4, 20000, kErrBadChair},  // outside the table
        {-1, 20000, kErrBadChair},          {1000000, 20000, kErrBadChair},
        {2, total + 1, kErrNotEnoughMoney},  // beyond the wallet
    };
    // A refused buy-in changes neither the viewer state nor the wallet, so all the cases can run
    // one after another on the same player.
    for (const Case& c : refusals) {
        EXPECT_EQ(r->handleUserBuyIn(me(), c.chair, c.amount), c.expected) << "chair " << c.chair;
        EXPECT_TRUE(r->isViewer(me()));
        EXPECT_EQ(me()->money, total);
    }
    ASSERT_EQ(r->handleUserBuyIn(me(), 2, 20000), 0);
    EXPECT_FALSE(r->isViewer(me()));
    EXPECT_EQ(r->getUserByChair(2)->user, me());
    EXPECT_EQ(r->getUserByChair(2)->status, kSeatSeated);
    EXPECT_EQ(me()->tableMoney, 20000);
    EXPECT_EQ(r->handleUserBuyIn(me(), 3, 20000), kErrNoSeat) << "already seated";
}

TEST_F(RoomTest, ClosingKicksEveryPlayerAndViewer) {
    CRoom* r = openBotRoom(0);
    seatBot(r);
    // Three users who sat down and stood up again: they watch.
    CUserInfo* viewers[3] = {addUser(2, 300000, "a"), addUser(3, 300000, "b"), addUser(4, 300000, "c")};
    // Each user stands up before the next one joins, so a single free chair is enough for all
    // three.
    for (CUserInfo* v : viewers) {
        const int chair = r->handleUserJoinRoom(v, -1);
        ASSERT_GE(chair, 0);
        ASSERT_EQ(r->handleUserStandUp(chair), 0);
    }
    ASSERT_EQ(r->getNumUserViewing(), 3);
    sent.clear();
    // Valid only until the tick that closes the room. After that the test looks at
    // TestReferee::made(), whose entry becomes null on deletion.
    TestReferee* referee = refereeOf(r);

    // Only asks for the closing: until the next tick the referee lives on and commands are
    // refused.
    r->setRoomClose();
    EXPECT_EQ(r->handleUserMsg(viewers[0], kCmdChatRoom, nullptr, 0), kErrRoomClosing)
        << "no command while closing";
    EXPECT_EQ(referee->destroys, 0);
    tick(1);
    EXPECT_EQ(r->getRoomState(), SERVER::kRoomFree);
    EXPECT_EQ(r->getNumUserPlaying(), 0);
    EXPECT_EQ(r->getNumUserViewing(), 0);
    EXPECT_EQ(r->getGameLogic(), nullptr);
    EXPECT_EQ(TestReferee::made()[0], nullptr) << "the referee is deleted";
    for (CUserInfo* v : viewers) {
        EXPECT_EQ(v->roomIndex, -1);
        EXPECT_EQ(v->chair, -1);
    }
    // The two seated bots were kicked with reason 0, each kick told to the three viewers; the
    // viewers themselves left silently.
    EXPECT_EQ(count(kCmdNotifyKickFromRoom), 6);
    EXPECT_EQ(
        last<CommandNotifyKickFromRoom>(kCmdNotifyKickFromRoom, CommandNotifyKickFromRoom_fields).reason, 0);
    EXPECT_EQ(r->getGameType(), 0) << "the level stays until the next opening";
}

TEST_F(RoomTest, TheLastViewerLeavingClosesTheRoomOnTheNextTick) {
    CRoom* r = tableWithMe();
    // With the bot gone first, the player is the last one in the room, and standing up leaves him
    // there as a viewer.
    ASSERT_EQ(r->handleUserLeftRoom(r->getUserByChair(0)->user), 0);
    ASSERT_EQ(r->handleUserStandUp(1), 0);
    // This leave reaches the referee itself, so the room may only be marked here. Deleting the
    // referee inside the call would return into a destroyed object.
    ASSERT_EQ(sendHeader(kCmdRequestLeftRoom), 0);
    EXPECT_EQ(r->getRoomState(), SERVER::kRoomClosing);
    EXPECT_TRUE(r->isCloseRequested());
    ASSERT_NE(TestReferee::made()[0], nullptr) << "not deleted during its own call";
    EXPECT_EQ(TestReferee::made()[0]->viewerLeaves, 1);
    tick(1);
    EXPECT_EQ(r->getRoomState(), SERVER::kRoomFree);
    EXPECT_EQ(TestReferee::made()[0], nullptr);
}

TEST_F(RoomTest, UseJackpotKeepsATenthAndPaysNineTenths) {
    CRoom* r = openBotRoom(0);
    r->addJackpot(1005);
    EXPECT_EQ(r->getJackpotValue(), 1005);
    // Each addition counts as one game, so the count falls from 3 to 2.
    EXPECT_EQ(r->getJackpotCount(), 2);
    EXPECT_FALSE(r->canUseJackpot());
    // useJackpot pays although canUseJackpot has just said no, so the caller has to ask first. A
    // tenth of 1005 in whole chips is 100: nine times that is paid and 100 stays, the odd 5 being
    // in neither figure.
    EXPECT_EQ(r->useJackpot(), 900);
    EXPECT_EQ(r->getJackpotValue(), 100);
}

// With "jackpotCount" 3 the jackpot pays after 3 games, then every 3 + 0..4 games.
TEST_F(RoomTest, JackpotCadence) {
    CRoom* r = openBotRoom(0);
    std::vector<int> gaps;
    int gamesSincePayout = 0;
    for (int game = 0; game < 200; ++game) {
        ++gamesSincePayout;
        r->addJackpot(100);
        if (r->canUseJackpot()) {
            r->useJackpot();
            gaps.push_back(gamesSincePayout);
            gamesSincePayout = 0;
            // The payout has just drawn the wait for the next one, and that wait is the next gap
            // to be recorded.
            EXPECT_GE(r->getJackpotCount(), 3);
            EXPECT_LE(r->getJackpotCount(), 7);
        }
    }
    // Even if each later gap were 7, 200 games would give 1 + 197 / 7 = 29 payouts, so 20 leaves a
    // margin. It also keeps gaps[0] and begin() + 1 valid.
    ASSERT_GE(gaps.size(), 20u);
    EXPECT_EQ(gaps[0], 3);
    // The first gap is left out because it is the fixed starting count, not a drawn one.
    std::set<int> seen(gaps.begin() + 1, gaps.end());
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6, 7}));

    // Closing starts the count again.
    r->handleUserLeftRoom(r->getUserByChair(0)->user);
    tick(1);
    EXPECT_EQ(r->getJackpotValue(), 0);
    EXPECT_EQ(r->getJackpotCount(), 3);
}

// A referee that throws never takes the server down: a command answers -1, a tick goes on.
TEST_F(RoomTest, ARefereeThatThrowsIsCaughtByTheRoom) {
    CRoom* r = tableWithMe();
    TestReferee* referee = refereeOf(r);
    referee->throwOnCommand = true;
    {
        StdoutCapture out;
        EXPECT_EQ(sendHeader(kCmdRequestBet), kErrRefereeFailed);
        EXPECT_EQ(out.text.str(), "test referee: bad command\n");
    }
    referee->throwOnCommand = false;
    EXPECT_EQ(sendHeader(kCmdRequestBet), 0);
    // Only the second request is listed: the one that threw was not recorded, and it did not stop
    // the room from passing on later commands.
    EXPECT_EQ(referee->gameCommands, std::vector<int>{kCmdRequestBet});

    referee->throwOnUpdate = true;
    {
        StdoutCapture out;
        // Two ticks give two lines of output, so each exception is caught within its own tick and
        // the next tick calls the referee again.
        tick(2);
        EXPECT_EQ(out.text.str(), "test referee: bad tick\ntest referee: bad tick\n");
    }
    // The referee counts an update before it throws, so both failed ticks are included and the
    // good one below makes 3.
    EXPECT_EQ(referee->updates, 2);
    EXPECT_EQ(r->getRoomState(), SERVER::kRoomOpen);
    referee->throwOnUpdate = false;
    tick(1);
    EXPECT_EQ(referee->updates, 3);
}

}  // namespace
