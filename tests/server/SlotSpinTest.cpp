// Slot machine spins through the room: the start, paid and free spins, the
// jackpot, taxes, banners and refused spins.
#include <ostream>
#include <string>
#include <vector>

#include "CBaseServer.h"
#include "CGameServer.h"
#include "Command.pb.h"
#include "SlotFixture.h"

namespace {

// Plays spins whose outcome is fixed beforehand and works out what money, messages and jackpots
// must follow. showNext lays down the nine symbols, clearSends drops older messages and spin sends
// the request, in that order where a test counts messages, so that lastResult and countSends see
// one spin only. Cases that differ only in their data run as parameterised suites. The jackpots
// and the reel strip are static data that belong to no single room, so a test that needs an exact
// jackpot writes it after opening the room.
class SlotSpinTest : public SlotFixture {};

// A window on which no line wins, whatever the lines.
const int32_t kQuiet[9] = {1, 2, 3, 4, 5, 9, 11, 1, 2};

TEST_F(SlotSpinTest, SeatingStartsTheGameWithThePayValues) {
    Slot* slot = openSlot(100000);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(table()->getRoomState(), SERVER::kRoomPlaying);
    const auto start =
        lastAs<CommandNotifyStartSlotMachine>(kCmdNotifyStartGame, CommandNotifyStartSlotMachine_fields);
    ASSERT_EQ(start.rewardValues_count, static_cast<pb_size_t>(Slot::kNumRewardValues));
    for (int i = 0; i < Slot::kNumRewardValues; ++i) EXPECT_EQ(start.rewardValues[i], Slot::rewardValues[i]);
    EXPECT_EQ(slot->getFreeSpins(), 0);
    // The line count is 1 before any spin, so it is a valid number from the start.
    EXPECT_EQ(slot->getCurLines(), 1);
    // The game never ends: the room keeps playing.
    tickRoom(60);
    EXPECT_EQ(table()->getRoomState(), SERVER::kRoomPlaying);
    EXPECT_EQ(countSends(kCmdNotifyGameEnd), 0);
}

// The window lists the reels one after another, each from top to bottom, so the middle row is
// cells 1, 4 and 7 and the top row is cells 0, 3 and 6.
struct SpinCase {
    const char* what;
    int32_t window[9];
    int lines;
    int64_t winBets;  // the win in bets, doubling included
    int freeSpins;
};
// googletest finds this by argument lookup, so it must stay in the namespace of the type; without
// it a failing case would be printed as raw bytes.
void PrintTo(const SpinCase& c, std::ostream* os) {
    *os << c.what;
}

// Wins add up over the bet lines. With a cherry in every row of the first reel, five lines pay 1
// bet each, which makes 5. In the last case only the middle row wins, so three lines still give
// 800.
const SpinCase kSpinCases[] = {
    {"nothing won", {1, 2, 3, 4, 5, 9, 11, 1, 2}, 5, 0, 0},
    {"three cherries on the middle row", {1, 0, 2, 3, 0, 4, 5, 0, 11}, 1, 3, 0},
    {"cherries on the first reel pay on every bet line", {0, 0, 0, 1, 2, 3, 4, 5, 11}, 5, 5, 0},
    {"a diamond doubles the win", {12, 0, 2, 3, 0, 4, 5, 0, 11}, 1, 6, 0},
    {"free spins on the top row", {9, 1, 2, 9, 3, 4, 9, 5, 11}, 2, 0, 8},
    {"sevens", {1, 11, 2, 3, 11, 4, 5, 11, 2}, 3, 800, 0},
};

class SlotPaidSpinTest : public SlotFixture, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SlotPaidSpinTest, TakesTheBetAndPaysTheWinLessTax) {
    const SpinCase& c = GetParam();
    Slot* slot = openSlot(100000);
    const int64_t b = bet();
    // The jackpot is static, so the test measures its growth and does not assume a starting value.
    const int64_t jackpotBefore = Slot::getJackpot(0);
    showNext(c.window);
    clearSends();
    EXPECT_EQ(spin(c.lines), 0);
    const auto result = lastResult();
    const int64_t win = c.winBets * b;
    const int64_t tax = taxOf(win);
    // The stake is one bet for each line, and the tax is taken from the win alone. With sevens on
    // 3 lines and a bet of 100, 300 is paid and 80,000 won before tax.
    EXPECT_EQ(player->tableMoney, 100000 - b * c.lines + win - tax);
    EXPECT_EQ(result.tableMoney, player->tableMoney);
    // A third of the tax in whole chips goes to the level's jackpot; the division drops any
    // remainder.
    EXPECT_EQ(Slot::getJackpot(0), jackpotBefore + tax / 3);
    EXPECT_EQ(result.freeSpins, c.freeSpins);
    EXPECT_EQ(slot->getFreeSpins(), c.freeSpins);
    EXPECT_EQ(result.lines, c.lines);
    ASSERT_EQ(result.items_count, 9u);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(result.items[i], c.window[i]) << "cell " << i;
    EXPECT_EQ(slot->getSpinCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Windows, SlotPaidSpinTest, ::testing::ValuesIn(kSpinCases));

TEST_F(SlotSpinTest, TaxOfAThousandFeedsTheJackpotATenthOfIt) {
    // A win of 1,000 with a jackpot tax of 3 %: tax 30, the level's jackpot grows by 10.
    openSlot(100000, 0, [](SGameLogicParam& p) { p.jackpotTax = 3; });
    // The plain numbers below hold only for a bet of 100, so the test stops here if the level's
    // bet is another one.
    ASSERT_EQ(bet(), 100);
    Slot::jackpots[0] = 0;
    const int32_t tenBars[9] = {6, 6, 1, 2, 7, 3, 4, 8, 5};  // a mix of bars on the middle row
    showNext(tenBars);
    spin(1);
    // 100 is the stake of the single line, 1,000 the ten bets won and 30 the tax.
    EXPECT_EQ(player->tableMoney, 100000 - 100 + 1000 - 30);
    EXPECT_EQ(Slot::getJackpot(0), 10);
}

TEST_F(SlotSpinTest, TheTaxIsExactWhereADoubleWouldMissAChip) {
    // 300 x 0.41 is 122.99... in a double; the tax is 123 and the level's jackpot grows by 41.
    openSlot(100000, 0, [](SGameLogicParam& p) { p.jackpotTax = 41; });
    ASSERT_EQ(bet(), 100);
    Slot::jackpots[0] = 0;
    const int32_t cherries[9] = {1, 0, 2, 3, 0, 4, 5, 0, 11};  // three cherries on the middle row: 3 bets
    showNext(cherries);
    spin(1);
    // In whole numbers 300 x 41 / 100 is exactly 123. Cutting the double to 122 would leave the
    // player one chip too many.
    EXPECT_EQ(player->tableMoney, 100000 - 100 + 300 - 123);
    // This 41 is a third of 123 and not the percentage set above. A tax of 122 would give 40.
    EXPECT_EQ(Slot::getJackpot(0), 41);
}

TEST_F(SlotSpinTest, FreeSpinsPlayTheLinesOfThePaidSpinThatEarnedThem) {
    Slot* slot = openSlot(100000);
    const int64_t b = bet();
    const int32_t freeTop[9] = {9, 1, 2, 9, 3, 4, 9, 5, 11};
    // The top row is the second line, so these free spins need at least the 2 lines bet here.
    showNext(freeTop);
    spin(2);  // eight free spins, paid with 2 lines
    ASSERT_EQ(slot->getFreeSpins(), 8);
    const int64_t afterPaid = player->tableMoney;

    // The free spin is asked with 5 lines; it costs nothing and plays the 2 lines paid for.
    // Oranges on the top and bottom rows: only the top row is among them.
    const int32_t oranges[9] = {1, 2, 1, 1, 3, 1, 1, 4, 1};
    showNext(oranges);
    clearSends();
    spin(5);
    const auto result = lastResult();
    EXPECT_EQ(result.lines, 2);
    EXPECT_EQ(result.freeSpins, 7);
    // Three oranges pay 7 bets. Had the spin played the 5 lines asked for, the bottom row would
    // have paid as well and the win would be at least 14 bets.
    const int64_t win = 7 * b;
    EXPECT_EQ(player->tableMoney, afterPaid + win - taxOf(win));

    // The remaining free spins cost nothing even with lines the paid spin could not have.
    for (int i = 0; i < 7; ++i) {
        // The quiet window earns no new free spins, so seven rounds bring the count from 7 to 0.
        showNext(kQuiet);
        // A paid spin with 0 lines is refused, so this passes only because the requested number is
        // ignored while free spins remain.
        spin(0);
    }
    EXPECT_EQ(slot->getFreeSpins(), 0);
    EXPECT_EQ(player->tableMoney, afterPaid + win - taxOf(win));
    // The next spin is paid again.
    showNext(kQuiet);
    spin(3);
    EXPECT_EQ(player->tableMoney, afterPaid + win - taxOf(win) - 3 * b);
    // A paid spin stores its own line count, replacing the 2 that the free spins kept using.
    EXPECT_EQ(slot->getCurLines(), 3);
}

// factor is how many times the level's jackpot is won before tax, 2 when a diamond is in the
// window.
struct JackpotCase {
    const char* what;
    int32_t window[9];
    int64_t factor;
};
void PrintTo(const JackpotCase& c, std::ostream* os) {
    *os << c.what;
}

const JackpotCase kJackpotCases[] = {
    {"big wins on the middle row and a diamond", {12, 13, 1, 2, 13, 3, 4, 13, 5}, 2},
    {"three wilds on the middle row", {1, 14, 2, 3, 14, 4, 5, 14, 9}, 1},
};

class SlotJackpotTest : public SlotFixture, public ::testing::WithParamInterface<JackpotCase> {};

TEST_P(SlotJackpotTest, IsWonWholeAndDoubledByADiamond) {
    const JackpotCase& c = GetParam();
    openSlot(100000, 1);
    const int64_t b = bet();
    Slot::jackpots[1] = 50000;
    // A marker on another level, which would change if the win emptied or fed the wrong entry.
    Slot::jackpots[0] = 123;
    showNext(c.window);
    spin(1);
    const int64_t win = 50000 * c.factor;
    const int64_t tax = taxOf(win);
    // The doubling applies to the win and not to the stake: with the diamond, 50,000 becomes
    // 100,000 before tax, while b is paid once.
    EXPECT_EQ(player->tableMoney, 100000 - b + win - tax);
    // The level's jackpot starts again from the tax; the other levels keep theirs.
    EXPECT_EQ(Slot::getJackpot(1), tax / 3);
    EXPECT_EQ(Slot::getJackpot(0), 123);
}

INSTANTIATE_TEST_SUITE_P(Lines, SlotJackpotTest, ::testing::ValuesIn(kJackpotCases));

TEST_F(SlotSpinTest, JackpotListAnswersEachLevelsJackpot) {
    openSlot(100000);
    Slot::jackpots[2] = 4242;
    // Asked from outside any room, as the lobby does.
    SUserLoginData data;
    data.uid = 9;
    data.userName = "lobby";
    // A user built on the stack who has joined no room, so the request is handed straight to the
    // game server's handler.
    CUserInfo outside(data);
    CommandRequestSlotJackpot req = CommandRequestSlotJackpot_init_zero;
    req.cmdId = kCmdRequestSlotJackpot;
    req.level = 2;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(
        pbutil::encode(CommandRequestSlotJackpot_fields, &req, CommandRequestSlotJackpot_size, bytes));
    clearSends();
    EXPECT_EQ(gameServer(kGameSlotMachine)->handleRequestSlotJackpot(&outside, bytes.data(), bytes.size()),
              0);
    // The answer uses the message type and command id of the request, with the jackpot filled in.
    const auto answer =
        lastAs<CommandRequestSlotJackpot>(kCmdRequestSlotJackpot, CommandRequestSlotJackpot_fields);
    EXPECT_EQ(answer.level, 2);
    EXPECT_EQ(answer.jackpot, 4242);
}

TEST_F(SlotSpinTest, SpinWithTheWholeTableMoneyIsAllowed) {
    openSlot(500);
    ASSERT_EQ(bet(), 100);
    showNext(kQuiet);
    // Five lines at 100 cost exactly the 500 on the table: only a bet above the table money is
    // refused, not an equal one.
    spin(5);
    EXPECT_EQ(player->tableMoney, 0);
    EXPECT_EQ(lastResult().tableMoney, 0);
    // Nothing left: the next spin is refused, and answered.
    showNext(kQuiet);
    clearSends();
    spin(1);
    EXPECT_EQ(countSends(kCmdNotifyGameResult), 1);
    EXPECT_EQ(lastResult().tableMoney, 0);
}

struct RefusalCase {
    const char* what;
    int lines;
    int64_t tableMoney;
    int code;
};
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.what;
}

// 499 is one chip short of 5 x 100. Such a spin is refused as a whole and not played with fewer
// lines.
const RefusalCase kRefusals[] = {
    {"no lines", 0, 10000, kErrBadCommand},
    {"six lines", 6, 10000, kErrBadCommand},
    {"negative lines", -3, 10000, kErrBadCommand},
    {"the bet exceeds the table money", 5, 499, kErrNotEnoughTableMoney},
};

class SlotRefusedSpinTest : public SlotFixture, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SlotRefusedSpinTest, IsAnsweredWithNoWinAndTheTrueMoney) {
    const RefusalCase& c = GetParam();
    Slot* slot = openSlot(c.tableMoney);
    ASSERT_EQ(bet(), 100);
    clearSends();
    CommandRequestSpinSlotMachine req = CommandRequestSpinSlotMachine_init_zero;
    req.cmdId = kCmdRequestSpinSlotMachine;
    req.lines = c.lines;
    // Calling the referee directly shows the refusal code, which does not come back through the
    // room.
    EXPECT_EQ(slot->handleUserSpinEx(player, req), c.code);
    // The room turns every game result into 0; the player still gets an answer.
    EXPECT_EQ(spin(c.lines), 0);
    const auto answers = allAs<CommandNotifyGameResultSlotMachine>(kCmdNotifyGameResult,
                                                                   CommandNotifyGameResultSlotMachine_fields);
    // One answer comes from the direct call and one from the request through the room.
    ASSERT_EQ(answers.size(), 2u);
    for (const auto& a : answers) {
        EXPECT_EQ(a.tableMoney, c.tableMoney);
        EXPECT_EQ(a.freeSpins, 0);
        ASSERT_EQ(a.items_count, 9u);
        // Evaluated with the maximum number of lines, so the window shown must not win on a line
        // the player did not ask for either.
        const SERVER::sSlotWin win = Slot::getWindowBonus(a.items, Slot::kMaxLines);
        EXPECT_EQ(win.sum, 0);
        EXPECT_EQ(win.freeSpins, 0);
        EXPECT_FALSE(win.jackpot);
        // The answer carries a playable line count, so a request such as -3 or 6 is not echoed
        // back.
        EXPECT_GE(a.lines, 1);
        EXPECT_LE(a.lines, Slot::kMaxLines);
    }
    EXPECT_EQ(sendsOf(kCmdNotifyGameResult).back()->uids, std::vector<uint32_t>{player->uid});
    EXPECT_EQ(player->tableMoney, c.tableMoney);
    EXPECT_EQ(slot->getSpinCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Requests, SlotRefusedSpinTest, ::testing::ValuesIn(kRefusals));

TEST_F(SlotSpinTest, UndecodableSpinIsAnsweredToo) {
    openSlot(10000);
    clearSends();
    const std::vector<uint8_t> garbage = {0x08, 0xe6, 0x01, 0x10};  // id 230, then a cut field
    // The bytes cannot be decoded, yet the player gets one result with his true table money, so
    // the client is not left waiting for the spin.
    EXPECT_EQ(requestBytes(player, kCmdRequestSpinSlotMachine, garbage), 0);
    ASSERT_EQ(countSends(kCmdNotifyGameResult), 1);
    EXPECT_EQ(lastResult().tableMoney, 10000);
}

TEST_F(SlotSpinTest, ViewerAndUnseatedUserCannotSpin) {
    // The room is opened directly and not with openSlot, because this test needs a table at which
    // no player is seated.
    openRoom(kGameSlotMachine, 0, [] { return new Slot(); });
    CUserInfo* viewer = addViewer(5000);
    ASSERT_NE(viewer, nullptr);
    SUserLoginData data;
    data.uid = 42;
    data.userName = "stranger";
    CUserInfo stranger(data);
    stranger.chair = 3;  // a chair outside the table
    clearSends();
    EXPECT_EQ(spin(1, viewer), kErrNotAtTable);
    EXPECT_EQ(spin(1, &stranger), kErrNotAtTable);
    // A seated player's refused spin is answered with a result; these two users get only the error
    // code.
    EXPECT_EQ(countSends(kCmdNotifyGameResult), 0);
    EXPECT_EQ(referee<Slot>()->getSpinCount(), 0);
}

class SlotDepartureTest : public SlotFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(SlotDepartureTest, PlayerWhoLeavesOrDisconnectsClosesTheRoom) {
    const bool disconnected = GetParam();
    openSlot(10000);
    showNext(kQuiet);
    spin(1);
    const int64_t left = player->tableMoney;
    if (disconnected) {
        disconnect(player);
    } else {
        leave(player);
    }
    // The table money was all the player had, so the sum must stay the same whichever of the two
    // fields holds it after he has gone.
    EXPECT_EQ(player->money + player->tableMoney, left);
    // As with any room, the closing is carried out by the next tick, which also removes the
    // referee.
    tickRoom(1);
    EXPECT_EQ(table()->getRoomState(), SERVER::kRoomFree);
    EXPECT_EQ(referee<Slot>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(LeaveOrDisconnect, SlotDepartureTest, ::testing::Bool());

TEST_F(SlotSpinTest, BigWinIsAnnouncedToEveryoneElse) {
    openSlot(100000);
    CUserInfo* other = addUser(77, 1000, "other");
    ASSERT_NE(other, nullptr);
    const int32_t bells[9] = {1, 5, 2, 3, 5, 4, 1, 5, 2};  // 110 bets on the middle row
    showNext(bells);
    clearSends();
    spin(1);
    const auto banners = sendsOf(kCmdNotifySytemMsg);
    ASSERT_EQ(banners.size(), 1u);
    // The winner is left out, since he already has his own result message.
    EXPECT_EQ(banners[0]->uids, std::vector<uint32_t>{77});
    CommandNotifySytemMsg banner = CommandNotifySytemMsg_init_zero;
    ASSERT_TRUE(banners[0]->decode(CommandNotifySytemMsg_fields, banner));
    EXPECT_EQ(banner.msgType, Slot::kBannerType);
    EXPECT_EQ(banner.number, 0);
    EXPECT_STREQ(banner.text, player->displayName.c_str());
    // The banner shows the win before tax: 110 bets of 100 would be announced as 11,000.
    EXPECT_EQ(banner.amount, 110 * bet());

    // A smaller win is not announced (unless the rare made-up banner comes up).
    showNext(kQuiet);
    clearSends();
    spin(1);
    EXPECT_EQ(countSends(kCmdNotifySytemMsg), 0);
}

TEST_F(SlotSpinTest, MadeUpWinnerIsAnnouncedToEveryoneNowAndThen) {
    openSlot(100000);
    addUser(77, 1000, "other");
    // Find a seed whose draw after the three reel positions is a multiple of 300.
    unsigned long seed = 1;
    // Each try reseeds the shared generator, so whatever state it had before is gone after the
    // search.
    for (;; ++seed) {
        MTRand_int32 draw;
        draw.seed(seed);
        // These three draws stand for the reel positions. The search relies on a spin drawing in
        // exactly this order, so an extra draw ahead of the banner would make the seed found here
        // useless.
        draw();
        draw();
        draw();
        if (draw() % Slot::kFakeBannerOdds == 0) break;
    }
    // The reels stop where the seeded draws send them, not on a window laid by showNext, so the
    // strip itself is changed to keep a real win from sending a banner of its own.
    for (int32_t& symbol : Slot::items) symbol = Slot::kOrange + (&symbol - Slot::items) % 2;  // no win
    // Seeds the shared state through a temporary object. Any draw between here and the spin would
    // shift the sequence.
    MTRand_int32().seed(seed);
    clearSends();
    spin(1);
    const auto banners = sendsOf(kCmdNotifySytemMsg);
    ASSERT_EQ(banners.size(), 1u);
    CommandNotifySytemMsg banner = CommandNotifySytemMsg_init_zero;
    ASSERT_TRUE(banners[0]->decode(CommandNotifySytemMsg_fields, banner));
    EXPECT_NE(std::string(banner.text), "");
    EXPECT_TRUE(banner.amount == 4500000 || banner.amount == 2700000 || banner.amount == 1800000 ||
                banner.amount == 1100000)
        << banner.amount;
    // The made-up banner goes to all users, the spinning player included, unlike a real win, which
    // skips the winner.
    EXPECT_EQ(banners[0]->uids.size(), static_cast<size_t>(CBaseServer::getInstance()->getNumUser()));
}

}  // namespace
