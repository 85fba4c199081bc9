// The referee base: chips on joining, buy-in and bet checks, countdowns,
// owners, ready, stand-up, invitations, bots at the table, emoticons and luck.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "AutoChat.h"
#include "ServerFixture.h"

namespace {

using SERVER::CRoom;

// Fixture for a table with known seats. The helpers split the work: tableWithMe fixes who sits
// where, the byte builders let a test call the referee's handlers directly and read their error
// codes, and ticksUntil measures how long a timed step takes.
class RefereeTest : public ServerFixture {
  protected:
    // Ticks until the condition holds (at most 100).
    int ticksUntil(const std::function<bool()>& done) {
        // The tick comes before the test, so a condition that already holds still costs one tick
        // and gives 1. A timeout records a non-fatal failure and returns -1, so the calling test
        // carries on.
        for (int t = 1; t <= 100; ++t) {
            tick(1);
            if (done()) return t;
        }
        ADD_FAILURE() << "still waiting after 100 ticks";
        return -1;
    }

    // Room 0 opened by a bot, the player seated at chair 1 by quick play; messages cleared.
    CRoom* tableWithMe() {
        // The bot must open the room before the login: it takes chair 0, so quick play puts the
        // player at chair 1. Tests that name chairs 0 and 1 rely on this order.
        CRoom* r = openBotRoom(0);
        login();
        EXPECT_EQ(joinGameServer(0), 0);
        EXPECT_EQ(joinRoom(0), 0);
        EXPECT_EQ(myRoom(), r);
        // Drops the join traffic, so that later message checks see just what the test itself
        // caused.
        sent.clear();
        return r;
    }

    // The record type and the field table are independent parameters, so the compiler does not
    // notice a mismatched pair. Each caller must pass the _fields table that belongs to its
    // record.
    template <typename T>
    static std::vector<uint8_t> encoded(const T& record, const pb_msgdesc_t* fields) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(pbutil::encode(fields, &record, 4096, bytes));
        return bytes;
    }

    static std::vector<uint8_t> buyInBytes(int32_t chair, int64_t amount) {
        CommandRequestBuyIn req = CommandRequestBuyIn_init_zero;
        req.cmdId = kCmdRequestBuyIn;
        req.chair = chair;
        req.amount = amount;
        return encoded(req, CommandRequestBuyIn_fields);
    }

    // One record serves both bet commands: the caller picks the command id, and the request
    // handler reads the same bytes as the notify handler.
    static std::vector<uint8_t> betChangeBytes(int32_t cmdId, int32_t bet) {
        CommandNotifyChangeMinBet req = CommandNotifyChangeMinBet_init_zero;
        req.cmdId = cmdId;
        req.minBet = bet;
        return encoded(req, CommandNotifyChangeMinBet_fields);
    }
};

// The chips a human brings when quick play or a chosen room seats it.
TEST_F(RefereeTest, AHumanBuysInHalfTheMaximumOrWhatItHas) {
    struct Case {
        int64_t minBuyIn, maxBuyIn, wallet, expected;
    };
    // In the fourth row half the maximum is 25,000, below the minimum of 30,000, so the middle
    // (30,000 + 50,000) / 2 = 40,000 counts. In the last row the wallet of 35,000 does not reach
    // that middle, so all of it goes to the table.
    const Case cases[] = {
        {20000, 20000, 300000, 300000},  // equal limits: the whole wallet
        {10000, 50000, 300000, 25000},   // half the maximum
        {10000, 50000, 18000, 18000},    // less than that: everything
        {30000, 50000, 300000, 40000},   // half the maximum is below the minimum: the middle
        {30000, 50000, 35000, 35000},
    };
    login();
    ASSERT_EQ(joinGameServer(0), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE("limits " + std::to_string(c.minBuyIn) + ".." + std::to_string(c.maxBuyIn) +
                     ", wallet " + std::to_string(c.wallet));
        CRoom* r = openBotRoom(0);
        ASSERT_NE(r, nullptr);
        r->setMinBuyIn(c.minBuyIn);
        r->setMaxBuyIn(c.maxBuyIn);
        // The wallet is set afresh in each round, because the join moves part of it to the table
        // and the expected values start from the full amount.
        me()->money = c.wallet;
        // Chair -1 leaves the choice to the room. The answer is the chair given, here 1 because
        // the bot holds 0.
        ASSERT_EQ(r->handleUserJoinRoom(me(), -1), 1);
        EXPECT_EQ(me()->tableMoney, c.expected);
        EXPECT_EQ(me()->money, c.wallet - c.expected);
        // The room is closed and given a tick to become free, so that the next case can open room
        // 0 again with a new bot.
        r->setRoomClose();
        tick(1);
    }
}

// A bot's new wallet lies within the room's limits and the level's money window.
TEST_F(RefereeTest, ABotBringsAWalletWithinTheRoomsLimits) {
    CRoom* r = openBotRoom(0);  // bet 1000: buy-in 10,000 to 50,000; level 1,000 to 1,000,000
    // The amount is drawn at random, so the limits are tested over many bots. Each one leaves
    // again, because the table has four chairs, while the bot that opened the room stays and keeps
    // it open.
    for (int i = 0; i < 200; ++i) {
        CUserInfo* bot = seatBot(r);
        ASSERT_NE(bot, nullptr);
        EXPECT_GE(bot->tableMoney, 10000);
        // The upper bound is exclusive and is the midpoint of the limits: (10,000 + 50,000) / 2 =
        // 30,000.
        EXPECT_LT(bot->tableMoney, 30000);
        EXPECT_EQ(bot->money, 0) << "a bot brings all it has";
        r->handleUserLeftRoom(bot);
    }
    // Equal limits: from the larger minimum up to the level's maximum.
    r->setMinBuyIn(20000);
    r->setMaxBuyIn(20000);
    for (int i = 0; i < 200; ++i) {
        CUserInfo* bot = seatBot(r);
        EXPECT_GE(bot->tableMoney, 20000);
        // The range starts at the minimum of 20,000 and is as wide as the level's window,
        // 1,000,000 - 1,000 = 999,000, so the wallet stays below 1,019,000.
        EXPECT_LT(bot->tableMoney, 20000 + 1000000 - 1000);
        r->handleUserLeftRoom(bot);
    }
}

// A buy-in lies within the room's limits even when they are equal, is positive, and names a free
// chair of the table.
TEST_F(RefereeTest, BuyInChecks) {
    CRoom* r = tableWithMe();
    TestReferee* referee = refereeOf(r);
    // The request is valid in itself, with a free chair and an amount within 10,000 to 50,000, so
    // the refusal can come from the sender's seat alone.
    const std::vector<uint8_t> seatedRequest = buyInBytes(2, 20000);
    ASSERT_EQ(referee->handleUserBuyIn(me(), seatedRequest.data(), seatedRequest.size()), kErrAlreadySeated)
        << "already seated";
    // Standing up turns the player into a viewer, the state from which the buy-ins below are made.
    ASSERT_EQ(r->handleUserStandUp(1), 0);

    struct Case {
        int64_t minBuyIn, maxBuyIn;
        int32_t chair;
        int64_t amount;
        int expected;
    };
    // Both ends of the limits are accepted, and one chip beyond either is refused. With limits
    // 0..0 an amount of 0 lies within range and still fails, since it must be positive. Chairs run
    // from 0 to 3, so 4 is the first bad one, and chair 0 belongs to the bot.
    const Case cases[] = {
        {10000, 50000, 2, 9999, kErrMoneyOutOfRange},
        {10000, 50000, 2, 50001, kErrMoneyOutOfRange},
        {10000, 50000, 2, 0, kErrMoneyOutOfRange},
        {10000, 50000, 2, -500, kErrMoneyOutOfRange},
        {20000, 20000, 2, 19999, kErrMoneyOutOfRange},
        {20000, 20000, 2, 30000, kErrMoneyOutOfRange},
        {0, 0, 2, 0, kErrMoneyOutOfRange},
        {0, 0, 2, -100, kErrMoneyOutOfRange},
        {10000, 50000, 4, 20000, kErrBadChair},
        {10000, 50000, -1, 20000, kErrBadChair},
        {10000, 50000, 99999, 20000, kErrBadChair},
        {10000, 50000, 0, 20000, kErrBadChair},
        {10000, 50000, 2, 10000, 0},
        {10000, 50000, 2, 50000, 0},
        {20000, 20000, 3, 20000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("limits " + std::to_string(c.minBuyIn) + ".." + std::to_string(c.maxBuyIn) + ", chair " +
                     std::to_string(c.chair) + ", amount " + std::to_string(c.amount));
        r->setMinBuyIn(c.minBuyIn);
        r->setMaxBuyIn(c.maxBuyIn);
        // The wallet is noted before the request, so that a refusal can be shown to take no chips.
        const int64_t wallet = me()->money;
        const std::vector<uint8_t> bytes = buyInBytes(c.chair, c.amount);
        sent.clear();
        EXPECT_EQ(referee->handleUserBuyIn(me(), bytes.data(), bytes.size()), c.expected);
        if (c.expected != 0) {
            EXPECT_EQ(me()->money, wallet);
            EXPECT_TRUE(r->isViewer(me()));
            EXPECT_TRUE(sent.empty()) << "a failed buy-in is silent";
            continue;
        }
        EXPECT_EQ(me()->chair, c.chair);
        EXPECT_EQ(me()->tableMoney, c.amount);
        const auto joined =
            last<CommandNotifyUserJoinRoom>(kCmdNotifyUserJoinRoom, CommandNotifyUserJoinRoom_fields);
        EXPECT_EQ(joined.chair, c.chair);
        EXPECT_EQ(joined.userInfo.tableMoney, c.amount);
        EXPECT_EQ(referee->buyIns, 1);
        // Standing up returns the chips and the viewer state, so the next case starts from the
        // same position. The buy-in counter is reset for the same reason: each success expects
        // exactly 1.
        ASSERT_EQ(r->handleUserStandUp(c.chair), 0);
        referee->buyIns = 0;
    }
    EXPECT_EQ(referee->handleUserBuyIn(me(), nullptr, 0), kErrBadCommand);
    // Through the room the code is dropped: the command itself answers 0.
    EXPECT_EQ(buyIn(4, 20000), 0);
    // As the command answers 0 even for the bad chair 4, the refusal shows in the player still
    // being a viewer.
    EXPECT_TRUE(r->isViewer(me()));
}

// The answer holds one user record and one seat status for each of the four chairs, indexed by
// chair, so a client can draw the table from this single message.
TEST_F(RefereeTest, JoiningAnswersWithTheWholeTable) {
    CRoom* r = openBotRoom(0);
    login();
    ASSERT_EQ(joinGameServer(0), 0);
    sent.clear();
    ASSERT_EQ(joinRoom(0), 0);
    const auto joined =
        last<CommandNotifyJoinRoomSuccess>(kCmdNotifyJoinRoomSuccess, CommandNotifyJoinRoomSuccess_fields);
    EXPECT_EQ(joined.roomId, 0);
    EXPECT_EQ(joined.roomLevel, 0);
    EXPECT_EQ(joined.chair, 1);
    ASSERT_EQ(joined.users_count, 4u);
    ASSERT_EQ(joined.seatStatus_count, 4u);
    EXPECT_EQ(joined.users[1].uid, 1u);
    // Half the maximum buy-in: 50,000 / 2 = 25,000.
    EXPECT_EQ(joined.users[1].tableMoney, 25000);
    // A bot is sent with uid 0, so the uid alone does not tell its seat from a free one. The chips
    // do.
    EXPECT_EQ(joined.users[0].uid, 0u);
    EXPECT_GT(joined.users[0].tableMoney, 0) << "the bot's seat";
    EXPECT_EQ(joined.seatStatus[2], kSeatEmpty);
    EXPECT_EQ(joined.users[2].tableMoney, 0);
    EXPECT_FALSE(joined.users[2].has_chair) << "a free seat is a record of zeros";
    EXPECT_EQ(joined.userStatus, kSeatSeated);
    EXPECT_EQ(joined.ownerChair, 0);
    EXPECT_EQ(joined.minBet, 1000);
    EXPECT_EQ(joined.jackpotCountdown, 3);
    // The counter includes bots: one join for the bot that opened the room, one for the player.
    EXPECT_EQ(refereeOf(r)->joins, 2);
    EXPECT_EQ(refereeOf(r)->viewerJoins, 0);
}

TEST_F(RefereeTest, TheStartCountdownIsSetToFourUnlessAlreadyWithinFourToTen) {
    struct Case {
        int before, after;
    };
    // The pairs sit on the edges of the window: 3 and 11 fall just outside and become 4, while 4
    // and 10 just inside are kept.
    const Case cases[] = {{-1, 4}, {2, 4}, {3, 4}, {4, 4}, {6, 6}, {10, 10}, {11, 4}};
    CRoom* r = tableWithMe();
    TestReferee* referee = refereeOf(r);
    ASSERT_EQ(r->handleUserStandUp(1), 0);
    for (const Case& c : cases) {
        // The countdown is set while the player watches, so the buy-in that follows is the step
        // that adjusts it. Standing up at the end of each round frees chair 1 for the next.
        referee->setStartCountdown(c.before);
        const std::vector<uint8_t> bytes = buyInBytes(1, 20000);
        ASSERT_EQ(referee->handleUserBuyIn(me(), bytes.data(), bytes.size()), 0);
        EXPECT_EQ(referee->getStartCountdown(), c.after) << "from " << c.before;
        ASSERT_EQ(r->handleUserStandUp(1), 0);
    }
}

// With enough players the next game starts 4 ticks after a game ends, and 10 ticks after a bet change.
TEST_F(RefereeTest, GamesFollowEachOtherByTheCountdown) {
    CRoom* r = tableWithMe();
    TestReferee* referee = refereeOf(r);
    // With its usual few rounds the bot could leave midway, and the table would lack the second
    // player that a start needs.
    r->getUserByChair(0)->user->roundsBeforeQuit = 100;
    EXPECT_EQ(ticksUntil([&] { return referee->gameStarts == 1; }), 4) << "after the second player sat down";
    EXPECT_EQ(r->getRoomState(), SERVER::kRoomPlaying);
    // The length of a game does not matter here, so the result is ignored; a game that does not
    // end is still reported by ticksUntil.
    ticksUntil([&] { return referee->gameEnds == 1; });
    EXPECT_EQ(r->getRoomState(), SERVER::kRoomOpen);
    EXPECT_EQ(ticksUntil([&] { return referee->gameStarts == 2; }), 4);
    ticksUntil([&] { return referee->gameEnds == 2; });

    // The owner (the bot at chair 0) leaves; the player owns the table and changes the bet.
    r->handleUserLeftRoom(r->getUserByChair(0)->user);
    // A new bot brings the table back to two players. It does not take over the ownership, which
    // stays with the human at chair 1.
    seatBot(r)->roundsBeforeQuit = 100;
    ASSERT_EQ(referee->getRoomOwnerChair(), 1);
    const std::vector<uint8_t> bytes = betChangeBytes(kCmdNotifyChangeMinBet, 2000);
    ASSERT_EQ(referee->handleNotifyChangeMinBet(me(), bytes.data(), bytes.size()), 0);
    // The bet change came after the new bot sat down, so its 10 ticks replace the shorter wait
    // that a join sets.
    EXPECT_EQ(ticksUntil([&] { return referee->gameStarts == 3; }), 10);
}

TEST_F(RefereeTest, BetChange) {
    CRoom* r = tableWithMe();
    TestReferee* referee = refereeOf(r);
    // The request handler puts a bet forward: it announces the amount and restarts the countdown
    // but leaves the room's bet alone. The notify handler below applies the bet.
    const auto call45 = [&](CUserInfo* user, int32_t bet) {
        const std::vector<uint8_t> bytes = betChangeBytes(kCmdRequestChangeMinBet, bet);
        return referee->handleRequestChangeMinBet(user, bytes.data(), bytes.size());
    };
    const auto call46 = [&](CUserInfo* user, int32_t bet) {
        const std::vector<uint8_t> bytes = betChangeBytes(kCmdNotifyChangeMinBet, bet);
        return referee->handleNotifyChangeMinBet(user, bytes.data(), bytes.size());
    };
    EXPECT_EQ(call45(me(), 2000), kErrNotOwner) << "not the owner";
    EXPECT_EQ(call46(me(), 2000), kErrNotOwner);
    EXPECT_EQ(referee->handleNotifyChangeMinBet(me(), nullptr, 0), kErrBadCommand);

    CUserInfo* owner = r->getUserByChair(0)->user;
    ASSERT_EQ(call45(owner, 2000), 0);
    EXPECT_EQ(referee->getStartCountdown(), 10);
    // Once the bot is gone the player owns the table and passes the owner check that refused it
    // above.
    ASSERT_EQ(r->handleUserLeftRoom(owner), 0);
    ASSERT_EQ(referee->getRoomOwnerChair(), 1);
    sent.clear();
    ASSERT_EQ(call45(me(), 2500), 0);
    const auto proposal =
        last<CommandRequestChangeMinBet>(kCmdRequestChangeMinBet, CommandRequestChangeMinBet_fields);
    EXPECT_EQ(proposal.minBet, 2500);
    EXPECT_EQ(proposal.seconds, 10);

    // The owner's 25,000 chips cover up to 2,500 at a minimum ratio of 10.
    EXPECT_EQ(call46(me(), 0), kErrBadCommand);
    EXPECT_EQ(call46(me(), -1000), kErrBadCommand);
    // A bet of 2,501 would need 2,501 * 10 = 25,010 chips, ten more than the owner has. Zero and
    // negative bets fail earlier, as bad commands.
    EXPECT_EQ(call46(me(), 2501), kErrMoneyOutOfRange);
    // Neither the accepted proposal nor the refused changes have touched the bet.
    EXPECT_EQ(r->getBet(), 1000);
    sent.clear();
    ASSERT_EQ(call46(me(), 2500), 0);
    EXPECT_EQ(r->getBet(), 2500);
    // The buy-in limits scale with the bet: 10,000 * 2,500 / 1,000 = 25,000, and 50,000 grows by
    // the same factor to 125,000.
    EXPECT_EQ(r->getMinBuyIn(), 25000);
    EXPECT_EQ(r->getMaxBuyIn(), 125000);
    const auto change =
        last<CommandNotifyChangeMinBet>(kCmdNotifyChangeMinBet, CommandNotifyChangeMinBet_fields);
    EXPECT_EQ(change.minBet, 2500);
    EXPECT_EQ(change.seconds, 10);

    // While a game runs both handlers refuse with the state error, even for the owner.
    referee->startGame();
    EXPECT_EQ(call45(me(), 2000), kErrWrongState);
    EXPECT_EQ(call46(me(), 2000), kErrWrongState);
    referee->endGame();

    // A room without a bet would divide by zero: the change is refused.
    r->setBet(0);
    EXPECT_EQ(call46(me(), 2000), kErrBadCommand);
    EXPECT_EQ(r->getMinBuyIn(), 25000);
}

// The first seated human owns the table; without one, the last seated bot.
TEST_F(RefereeTest, OwnershipPassesToTheFirstHumanElseTheLastBot) {
    CRoom* r = openBotRoom(0);
    TestReferee* referee = refereeOf(r);
    CUserInfo* bot1 = seatBot(r);
    CUserInfo* human = addUser(2, 300000, "other");
    ASSERT_EQ(r->handleUserJoinRoom(human, 3), 3);
    CUserInfo* bot2 = seatBot(r);
    ASSERT_EQ(bot2->chair, 2);
    // A human sitting down does not take the table from the bot that owns it. Ownership moves when
    // the owner leaves.
    EXPECT_EQ(referee->getRoomOwnerChair(), 0);

    r->handleUserLeftRoom(r->getUserByChair(0)->user);
    EXPECT_EQ(referee->getRoomOwnerChair(), 3) << "the human, though a bot sits before it";
    const auto left =
        last<CommandNotifyUserLeftRoom>(kCmdNotifyUserLeftRoom, CommandNotifyUserLeftRoom_fields);
    EXPECT_EQ(left.chair, 0);
    // The new owner is chosen before the message goes out, so clients learn of the departure and
    // the new owner together.
    EXPECT_EQ(left.ownerChair, 3);

    r->handleUserLeftRoom(human);
    EXPECT_EQ(referee->getRoomOwnerChair(), 2) << "the last seated bot";
    r->handleUserLeftRoom(bot2);
    EXPECT_EQ(referee->getRoomOwnerChair(), bot1->chair);
}

TEST_F(RefereeTest, ReadyCodes) {
    CRoom* r = tableWithMe();
    TestReferee* referee = refereeOf(r);
    CUserInfo* outsider = addUser(2, 300000, "other");
    EXPECT_EQ(referee->handleUserReady(outsider), kErrNoSeat) << "no chair";
    // The chair is written straight into the user, without a seat at the table, to reach the range
    // check behind the "no chair" check.
    outsider->chair = 7;
    EXPECT_EQ(referee->handleUserReady(outsider), kErrBadChair) << "a chair outside the table";
    // The concrete referee has its own say on ready: with an answer of 0 the request is refused
    // and the seat stays as it was, so the next attempt can succeed.
    referee->readyAnswer = 0;
    EXPECT_EQ(sendHeader(kCmdRequestReady), kErrReadyRefused);
    referee->readyAnswer = 1;
    sent.clear();
    EXPECT_EQ(sendHeader(kCmdRequestReady), 0);
    EXPECT_EQ(r->getUserByChair(1)->status, kSeatReady);
    EXPECT_EQ(last<CommandNotifyUserReady>(kCmdNotifyUserReady, CommandNotifyUserReady_fields).chair, 1);
    EXPECT_EQ(sendHeader(kCmdRequestReady), kErrNotSeated) << "already ready";
    EXPECT_EQ(referee->gameStarts, 0) << "the bot is not ready";
    // The game starts inside the call that makes the last seated player ready, without waiting for
    // a tick.
    ASSERT_EQ(referee->handleUserReady(r->getUserByChair(0)->user), 0);
    EXPECT_EQ(referee->gameStarts, 1) << "everybody ready";
}

TEST_F(RefereeTest, GameCommandsComeOnlyFromASeatedPlayer) {
    CRoom* r = tableWithMe();
    TestReferee* referee = refereeOf(r);
    EXPECT_EQ(sendHeader(kCmdRequestBet), 0);
    ASSERT_EQ(sendHeader(kCmdRequestStandUp), 0);
    ASSERT_TRUE(r->isViewer(me()));
    EXPECT_EQ(sendHeader(kCmdRequestBet), kErrNotAtTable) << "a viewer";
    CUserInfo* outsider = addUser(2, 300000, "other");
    // Chairs -1, 4 and 1000 lie outside the table. Chair 0 exists but holds the bot, so the
    // referee must compare the seat's user with the sender, not just check the number.
    for (int chair : {-1, 4, 1000, 0}) {
        outsider->chair = chair;
        EXPECT_EQ(referee->handleUserMsg(outsider, kCmdRequestBet, nullptr, 0), kErrNotAtTable)
            << "chair " << chair;
    }
    // One entry: the command sent while seated. The refused ones did not reach the game.
    EXPECT_EQ(referee->gameCommands, std::vector<int>{kCmdRequestBet});
}

TEST_F(RefereeTest, StandingUpAndLeaving) {
    CRoom* r = tableWithMe();
    TestReferee* referee = refereeOf(r);
    CUserInfo* outsider = addUser(2, 300000, "other");
    EXPECT_EQ(referee->handleUserStandUp(outsider), kErrBadChair);

    ASSERT_EQ(sendHeader(kCmdRequestStandUp), 0);
    EXPECT_EQ(referee->standUps, 1);
    // A viewer's number lies past the real chairs 0 to 3. The 25,000 chips have gone back to the
    // wallet, making it 300,000 again.
    EXPECT_EQ(me()->chair, 4);
    EXPECT_EQ(me()->money, 300000);
    const auto stood =
        last<CommandNotifyUserLeftRoom>(kCmdNotifyUserLeftRoom, CommandNotifyUserLeftRoom_fields);
    EXPECT_EQ(stood.chair, 1);
    EXPECT_EQ(stood.userInfo.uid, 1u);

    sent.clear();
    ASSERT_EQ(buyIn(2, 30000), 0);
    EXPECT_EQ(me()->chair, 2);
    // Leaving from a seat returns the 30,000 chips as well, so the wallet ends at 300,000.
    ASSERT_EQ(sendHeader(kCmdRequestLeftRoom), 0);
    EXPECT_EQ(referee->leaves, 1);
    EXPECT_EQ(count(kCmdNotifyLeftRoomSuccess), 1);
    EXPECT_EQ(me()->roomIndex, -1);
    EXPECT_EQ(me()->money, 300000);
}

// A player idle twice in a game is stood up at its end and watches.
TEST_F(RefereeTest, AnIdlePlayerIsStoodUpAtTheEndOfTheGame) {
    CRoom* r = tableWithMe();
    TestReferee* referee = refereeOf(r);
    referee->startGame();
    // Chair 1 reaches the limit of two and chair 0 stops at one. Chairs outside the table are
    // ignored.
    referee->addIdle(1);
    referee->addIdle(1);
    referee->addIdle(-3);  // ignored
    referee->addIdle(9);
    referee->addIdle(0);
    referee->endGame();
    EXPECT_TRUE(r->isViewer(me()));
    EXPECT_EQ(referee->standUps, 1);
    EXPECT_EQ(r->getUserByChair(0)->status, kSeatSeated) << "idle once";

    // The idle count starts again with each game.
    ASSERT_EQ(buyIn(1, 20000), 0);
    // Chair 1 is idle three times over these two games, but the count goes 1, back to 0 at the new
    // game, 1, 0 by the reset, 1. It does not reach 2, so the player keeps the seat.
    referee->startGame();
    referee->addIdle(1);
    referee->endGame();
    referee->startGame();
    referee->addIdle(1);
    referee->resetIdle(1);
    referee->addIdle(1);
    referee->endGame();
    EXPECT_FALSE(r->isViewer(me()));
}

// A bot with one round left leaves while the game ends, before the referee's own end.
TEST_F(RefereeTest, ABotLeavesAfterItsLastRound) {
    CRoom* r = tableWithMe();
    TestReferee* referee = refereeOf(r);
    CUserInfo* bot = r->getUserByChair(0)->user;
    // Each game end takes one round off: 2 becomes 1 and the bot stays, then the second end uses
    // up the last round and the bot goes.
    bot->roundsBeforeQuit = 2;
    referee->startGame();
    referee->endGame();
    ASSERT_EQ(r->getUserByChair(0)->user, bot);
    EXPECT_EQ(bot->roundsBeforeQuit, 1);
    referee->startGame();
    referee->endGame();
    EXPECT_EQ(r->getUserByChair(0)->status, kSeatEmpty);
    // The test referee notes the seats in its own end step. Chair 0 is already empty there, which
    // shows that the bot left first.
    ASSERT_EQ(referee->seatsAtGameEnd.size(), 4u);
    EXPECT_EQ(referee->seatsAtGameEnd[0], kSeatEmpty);
    EXPECT_EQ(referee->playersAtGameEnd, 1);
    EXPECT_EQ(referee->getRoomOwnerChair(), 1);
}

TEST_F(RefereeTest, InvitationsFindOnlyFreeUsers) {
    CRoom* r = tableWithMe();
    TestReferee* referee = refereeOf(r);
    const auto invite = [&](int32_t gs, int32_t chair, uint32_t uid) {
        CommandRequestInvitePlay req = CommandRequestInvitePlay_init_zero;
        req.cmdId = kCmdRequestInvitePlay;
        req.gameSvrId = gs;
        req.roomId = 0;
        req.chair = chair;
        req.uid = uid;
        const std::vector<uint8_t> bytes = encoded(req, CommandRequestInvitePlay_fields);
        return referee->handleRequestInvitePlay(me(), bytes.data(), bytes.size());
    };
    EXPECT_EQ(invite(1, 2, 0), kErrWrongRoom);
    EXPECT_EQ(invite(0, 0, 0), kErrChairTaken) << "the bot's seat";
    EXPECT_EQ(invite(0, 4, 0), kErrChairTaken);
    EXPECT_EQ(invite(0, -1, 0), kErrChairTaken);
    // Uid 0 names nobody and lets the server look for a free user; any other uid asks for that
    // user.
    EXPECT_EQ(invite(0, 2, 0), kErrNoInvitee) << "nobody else is logged in";
    EXPECT_EQ(invite(0, 2, 77), kErrNoInvitee) << "unknown user";

    CUserInfo* seated = addUser(2, 300000, "seated");
    ASSERT_EQ(r->handleUserJoinRoom(seated, 3), 3);
    EXPECT_EQ(invite(0, 2, 2), kErrInviteeBusy);
    CUserInfo* free = addUser(3, 300000, "free");
    sent.clear();
    ASSERT_EQ(invite(0, 2, 3), 0);
    const auto forwarded =
        last<CommandRequestInvitePlay>(kCmdRequestInvitePlay, CommandRequestInvitePlay_fields);
    // The uid changes meaning on the way: the request names the invitee, 3, and the forwarded copy
    // names the inviter, 1.
    EXPECT_EQ(forwarded.uid, 1u) << "the inviter";
    EXPECT_EQ(forwarded.chair, 2);
    EXPECT_EQ(forwarded.roomId, 0);
    EXPECT_EQ(forwarded.inviter.uid, 1u);
    // An invitation is a message and nothing more: the invited user is not seated by it.
    EXPECT_EQ(free->chair, -1);
}

TEST_F(RefereeTest, BotsJoinWhileTheTableAllowsThem) {
    CRoom* r = openBotRoom(0, 0, 1000, true);
    TestReferee* referee = refereeOf(r);
    // minAutoBot 1, maxAutoBot 3: with a human seated no second bot; alone, up to three.
    EXPECT_EQ(referee->getCurNumAutoBot(), 1);
    CUserInfo* human = addUser(2, 300000, "other");
    ASSERT_GE(r->handleUserJoinRoom(human, -1), 0);
    EXPECT_EQ(referee->canAddAutoBot(), 0);
    r->handleUserLeftRoom(human);
    int yes = 0;
    // The answer is random when a bot may join. Over 400 fair draws the mean is 200 with a
    // standard deviation of 10, so the bounds of 150 and 250 leave five deviations on either side.
    for (int i = 0; i < 400; ++i) yes += referee->canAddAutoBot();
    EXPECT_GT(yes, 150) << "about half the time";
    EXPECT_LT(yes, 250);
    seatBot(r);
    seatBot(r);
    EXPECT_EQ(referee->canAddAutoBot(), 0) << "three bots";

    // The bot gate at the level's id keeps bots away; so does a room that does not allow them.
    r->handleUserLeftRoom(r->getUserByChair(1)->user);
    r->handleUserLeftRoom(r->getUserByChair(2)->user);
    CGameConfig::getInstance()->botGate = 0;
    EXPECT_EQ(referee->canAddAutoBot(), 0);
    // The gate is lifted again, so that the last refusal comes from the room's own setting.
    CGameConfig::getInstance()->botGate = -1;
    r->setAllowBots(false);
    EXPECT_EQ(referee->canAddAutoBot(), 0);
}

// Bots come on the countdown to a table that needs them, and go after their rounds; new ones take
// their places.
TEST_F(RefereeTest, BotsJoinOnTheCountdownAndLeaveAfterTheirRounds) {
    restart(configWith({{"minAutoBot=1", "minAutoBot=2"}}).c_str());
    CRoom* r = openBotRoom(0, 0, 1000, true);
    TestReferee* referee = refereeOf(r);
    r->getUserByChair(0)->user->roundsBeforeQuit = 1000;  // keeps the table open
    const int countdown = referee->getAddBotCountdown();
    ASSERT_GE(countdown, 1);
    ASSERT_LE(countdown, 5);
    // Stops one tick short of the countdown to show that the second bot comes exactly when it runs
    // out, not before.
    tick(countdown - 1);
    EXPECT_EQ(r->getNumAutoBot(), 1);
    tick(1);
    EXPECT_EQ(r->getNumAutoBot(), 2);
    // The upper limit of three is checked after every tick, since bots come and go many times
    // during the run.
    for (int t = 0; t < 300; ++t) {
        tick(1);
        ASSERT_LE(r->getNumAutoBot(), 3);
    }
    EXPECT_GE(referee->gameEnds, 20);
    EXPECT_GE(referee->leaves, 4) << "bots leave after 2 to 4 rounds";
    // Joins minus leaves is the number still seated, and that must be at least the configured
    // minimum of two.
    EXPECT_GE(referee->joins, referee->leaves + 2);
    EXPECT_GE(r->getNumAutoBot(), 2);
}

// A bot waits at most 600 seconds for a table that never starts.
TEST_F(RefereeTest, ABotGivesUpOnATableThatNeverStarts) {
    // Five required players cannot fit on four chairs, so no game can start and the bot's patience
    // is the one thing left to run out.
    restart(configWith({{"minUserReq=2", "minUserReq=5"}}).c_str());
    CRoom* r = openBotRoom(0);
    TestReferee* referee = refereeOf(r);
    CUserInfo* bot = r->getUserByChair(0)->user;
    tick(599);
    EXPECT_EQ(bot->botPatience, 1);
    EXPECT_EQ(r->getNumAutoBot(), 1);
    EXPECT_EQ(referee->gameStarts, 0);
    tick(1);
    // The last bot leaving empties the room, which passes through the closing state for a tick
    // before it is free.
    EXPECT_EQ(r->getNumAutoBot(), 0);
    EXPECT_EQ(r->getRoomState(), SERVER::kRoomClosing);
    tick(1);
    EXPECT_EQ(r->getRoomState(), SERVER::kRoomFree);
}

TEST_F(RefereeTest, BotEmoticons) {
    CRoom* r = tableWithMe();
    TestReferee* referee = refereeOf(r);
    ASSERT_EQ(r->handleUserLeftRoom(r->getUserByChair(0)->user), 0);
    sent.clear();
    referee->doAutoChat(-1, AutoChat::kWin);
    EXPECT_TRUE(sent.empty()) << "no bot at the table";

    // The single bot sits at chair 3, so a call with chair -1, which leaves the choice of bot to
    // the referee, must speak from there.
    seatBot(r, 3);
    sent.clear();
    for (int kind = 0; kind < AutoChat::kKindCount; ++kind) {
        referee->doAutoChat(-1, kind);
        const auto chat = last<CommandChatRoom>(kCmdChatRoom, CommandChatRoom_fields);
        EXPECT_EQ(chat.chair, 3);
        // The text is a three-character prefix followed by the emoticon's number, hence the offset
        // of 3 below.
        ASSERT_EQ(std::strncmp(chat.text, AutoChat::CONST_CHAT_EMO, 3), 0) << chat.text;
        const int number = std::atoi(chat.text + 3);
        // The tables are indexed by kind, so their order here must follow the numbering of the
        // AutoChat kinds.
        const int* table[] = {AutoChat::eWin, AutoChat::eLose, AutoChat::eIngame, AutoChat::eHappy,
                              AutoChat::eSad};
        EXPECT_NE(std::find(table[kind], table[kind] + AutoChat::kTableSize, number),
                  table[kind] + AutoChat::kTableSize)
            << "kind " << kind << " sent " << chat.text;
    }
    EXPECT_EQ(AutoChat::autoEmo(5), "");
    EXPECT_EQ(AutoChat::autoEmo(-1), "");

    // A scheduled emoticon comes when its countdown runs out; a kind outside 0..4 is never scheduled.
    referee->setAutoChat(-1, AutoChat::kSad, 2);
    sent.clear();
    tick(1);
    EXPECT_EQ(count(kCmdChatRoom), 0);
    tick(1);
    EXPECT_EQ(count(kCmdChatRoom), 1);
    // Scheduling is random, so one quiet call would prove little. After 200 tries the countdown
    // must still be 0.
    for (int i = 0; i < 200; ++i) referee->rndAutoEmo(-1, 7, 0);
    EXPECT_EQ(referee->getAutoChatCountdown(), 0) << "nothing scheduled";

    // A chat line goes to everybody at the table unchanged.
    CommandChatRoom line = CommandChatRoom_init_zero;
    line.cmdId = kCmdChatRoom;
    line.chair = 1;
    // The text has a letter outside ASCII, so the echo also shows that multi-byte characters come
    // through whole.
    std::strcpy(line.text, "xin chào");
    sent.clear();
    EXPECT_EQ(sendRecord(&line, CommandChatRoom_fields), 0);
    const auto echoed = last<CommandChatRoom>(kCmdChatRoom, CommandChatRoom_fields);
    EXPECT_STREQ(echoed.text, "xin chào");
    EXPECT_EQ(echoed.chair, 1);
}

TEST_F(RefereeTest, LuckHelpersStayQuietOutsideHardMode) {
    CRoom* r = tableWithMe();
    TestReferee* referee = refereeOf(r);
    me()->luckyPt = 50;
    // Outside hard mode there is no lucky chair, the winning chair is not stored, and the luck
    // points stay at 50.
    EXPECT_EQ(referee->getLuckyChair(), -1);
    referee->setLuckyChair(1);
    referee->setWinChair(1);
    EXPECT_EQ(referee->getWinChair(), -1);
    EXPECT_EQ(me()->luckyPt, 50);

    // In hard mode a human outside its lucky window gains a point; one inside it is the lucky chair.
    CGameConfig::getInstance()->hardModeLevel = 0;
    me()->luckyPt = 105;  // luckyRange 100, unluckyInc 10: 101..110 is not lucky
    EXPECT_EQ(referee->getLuckyChair(), -1);
    // Asking for the lucky chair is not a pure read: in hard mode the call itself moves an unlucky
    // human one point on, from 105 to 106.
    EXPECT_EQ(me()->luckyPt, 106);
    me()->luckyPt = 40;
    EXPECT_EQ(referee->getLuckyChair(), 1);
    referee->setLuckyChair(1);
    referee->setWinChair(1);
    EXPECT_EQ(referee->getWinChair(), 1);
    EXPECT_EQ(me()->luckyPt, 41);
    referee->setWinChair(9);  // no such chair: nothing else happens
    EXPECT_EQ(me()->luckyPt, 41);

    // Luck is halved once the player's chips fall to "moneyResetLuck" (5,000).
    me()->money = 3000;
    me()->tableMoney = 2000;
    me()->luckyPt = 41;
    referee->checkResetLuck(me());
    EXPECT_EQ(me()->luckyPt, 20);
    // One chip more makes 5,001, above the limit, so the luck stays at 20 and is not halved again.
    me()->money = 3001;
    referee->checkResetLuck(me());
    EXPECT_EQ(me()->luckyPt, 20);
}

}  // namespace
