// Mậu binh games from the deal to the next game: a human arranging through
// requests against a bot, a table of bots only, time-outs, late viewers and
// who stays seated afterwards.
#include <algorithm>
#include <set>

#include "BinhFixture.h"

namespace {

using SERVER::GameLogicBinh;

// kStrong wins all three rows against kWeaker and against kWeakest; kWeaker beats kWeakest
// in rows 1 and 3 and loses row 2.
const char* const kStrong = "As Ad Ks Kd 2c | Qh Qc 7s 7d 3c | 4h 4c 5s";
const char* const kWeaker = "Ah Ac 3s 3h 2d | Jh Jd 6s 6d 8c | 2h 2s 9d";
const char* const kWeakest = "Kh Kc 10s 10h 8s | Js Jc 9s 9h 8h | 3d 5h 6h";
const char* const kStrongShuffled = "5s 3c 2c Qh 7d 4c Kd As Ks 4h Ad 7s Qc";

class BinhGameTest : public BinhFixture {};

TEST_F(BinhGameTest, HumanArrangesAgainstABotFromDealToNextGame) {
    Binh* ref = openBinh();
    CUserInfo* me = seatHuman(0, 50000);
    CUserInfo* bot = seatBot(1, 50000);
    clearSends();
    startWith({kStrongShuffled, kWeaker, nullptr, nullptr});

    const auto start = lastAs<CommandNotifyStartBinh>(kCmdNotifyStartGame, CommandNotifyStartBinh_fields);
    EXPECT_EQ(start.timeLeft, Binh::kArrangeSeconds);
    EXPECT_EQ(start.binhData.state, Binh::kStateArranging);
    ASSERT_EQ(start.binhData.seatStates_count, 4u);
    EXPECT_EQ(start.binhData.seatStates[0], Binh::kSeatArranging);
    EXPECT_EQ(start.binhData.seatStates[1], Binh::kSeatArranging);
    EXPECT_EQ(start.binhData.seatStates[2], Binh::kSeatOut);
    EXPECT_EQ(CardUtils::countOf(start.binhData.hands[0]), 13);
    EXPECT_EQ(CardUtils::countOf(start.binhData.hands[2]), 0);

    // The human shows his arrangement; everybody hears the claim, nobody sees the cards.
    clearSends();
    EXPECT_EQ(show(me, kStrong), 0);
    const auto shown =
        lastAs<CommandNotifyShowCardsBinh>(kCmdNotifyShowCards, CommandNotifyShowCardsBinh_fields);
    EXPECT_EQ(shown.chair, 0);
    EXPECT_EQ(shown.binhType, Binh::kBinhOrdinary);
    EXPECT_EQ(CardUtils::countOf(shown.cards), 0);
    EXPECT_EQ(ref->getBinhData().seatStates[0], Binh::kSeatShown);

    // The bot shows its prebuilt hand when its countdown runs out; the result follows a second later.
    const int botSeconds = ref->getBotCountdown(1);
    ASSERT_GE(botSeconds, Binh::kBotShowMin);
    ASSERT_LT(botSeconds, Binh::kBotShowMin + Binh::kBotShowRange);
    tickRoom(botSeconds);
    EXPECT_EQ(
        lastAs<CommandNotifyShowCardsBinh>(kCmdNotifyShowCards, CommandNotifyShowCardsBinh_fields).chair, 1);
    EXPECT_EQ(countSends(kCmdNotifyGameResult), 0);
    tickRoom(1);
    ASSERT_EQ(countSends(kCmdNotifyGameResult), 1);

    // All three rows won: 6 bets. Alone against one opponent the winner still sweeps the table,
    // so the jackpot (this game's 2 % share of 6,000) pays nine tenths of itself.
    const auto result = lastResult();
    const int64_t share = jackpotShareOf(6000);
    const int64_t paid = 9 * (share / 10);
    EXPECT_EQ(result.moneyChanges[0], afterTax(6000) + paid);
    EXPECT_EQ(result.moneyChanges[1], -6000);
    EXPECT_EQ(result.jackpotWin, paid);
    EXPECT_EQ(result.jackpotChair, 0);
    EXPECT_EQ(result.jackpot, share - paid);
    EXPECT_EQ(me->tableMoney, 50000 + afterTax(6000) + paid);
    EXPECT_EQ(bot->tableMoney, 44000);
    EXPECT_EQ(result.tableMoney[0], me->tableMoney);
    EXPECT_EQ(result.tableMoney[1], bot->tableMoney);
    EXPECT_EQ(result.binhTypes[0], Binh::kBinhOrdinary);
    EXPECT_EQ(result.binhTypes[2], Binh::kBinhNone);
    // Each row as scored: its combination first, highest card first.
    EXPECT_EQ(cardtext::pokerText(result.hands[0]), "Ad As Kd Ks 2c Qh Qc 7d 7s 3c 4h 4c 5s");
    EXPECT_EQ(CardUtils::countOf(result.hands[2]), 0);
    EXPECT_EQ(result.timeLeft, 16);

    // Two players: the game ends 16 seconds after the result, the next starts 4 seconds later.
    tickRoom(15);
    EXPECT_EQ(countSends(kCmdNotifyGameEnd), 0);
    tickRoom(1);
    EXPECT_EQ(countSends(kCmdNotifyGameEnd), 1);
    clearSends();
    tickRoom(4);
    EXPECT_EQ(countSends(kCmdNotifyStartGame), 1);
}

TEST_F(BinhGameTest, TableOfBotsOnlyPlaysToTheEnd) {
    Binh* ref = openBinh();
    for (int c = 0; c < 4; ++c) seatBot(c, 50000);
    clearSends();
    tickRoom(4);  // the base's start countdown
    ASSERT_EQ(countSends(kCmdNotifyStartGame), 1);
    const auto start = lastAs<CommandNotifyStartBinh>(kCmdNotifyStartGame, CommandNotifyStartBinh_fields);
    std::set<int> dealt;
    int latest = 0;
    for (int c = 0; c < 4; ++c) {
        ASSERT_EQ(CardUtils::countOf(start.binhData.hands[c]), 13) << "chair " << c;
        for (int i = 0; i < 13; ++i) dealt.insert(start.binhData.hands[c].cards[i]);
        const int seconds = ref->getBotCountdown(c);
        EXPECT_GE(seconds, 20) << "chair " << c;
        EXPECT_LE(seconds, 59) << "chair " << c;
        latest = std::max(latest, seconds);
    }
    EXPECT_EQ(dealt.size(), 52u) << "a card was dealt twice";

    int64_t before[4];
    for (int c = 0; c < 4; ++c) before[c] = userAt(c)->tableMoney;
    const int64_t jackpotBefore = table()->getJackpotValue();
    tickRoom(latest);
    EXPECT_EQ(countSends(kCmdNotifyShowCards), 4);
    EXPECT_EQ(countSends(kCmdNotifyGameResult), 0);
    tickRoom(1);
    ASSERT_EQ(countSends(kCmdNotifyGameResult), 1);
    const auto result = lastResult();

    int64_t sumTotals = 0;
    int64_t shares = 0;
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(userAt(c)->tableMoney, std::max<int64_t>(0, before[c] + result.moneyChanges[c]))
            << "chair " << c;
        int64_t total = 0;
        for (int j = 0; j < 4; ++j)
            if (j != c) total += ref->getUserData(c).money[j];
        sumTotals += total;
        shares += jackpotShareOf(total);
        const int64_t expected = afterTax(total) + (result.jackpotChair == c ? result.jackpotWin : 0);
        EXPECT_EQ(result.moneyChanges[c], expected) << "chair " << c;
    }
    EXPECT_EQ(sumTotals, 0) << "what one chair wins another must lose";
    const int64_t jackpot = jackpotBefore + shares;
    EXPECT_EQ(result.jackpot, result.jackpotChair >= 0 ? jackpot / 10 : jackpot);
    EXPECT_EQ(result.timeLeft, 34);
    tickRoom(34);
    EXPECT_EQ(countSends(kCmdNotifyGameEnd), 1);
}

TEST_F(BinhGameTest, UnshownHumanIsScoredAsDealtAndStoodUpAfterTheGame) {
    Binh* ref = openBinh();
    CUserInfo* me = seatHuman(0, 50000);
    CUserInfo* other = seatHuman(1, 50000);
    // As dealt, the second row is weaker than the last: a fouled hand.
    startWith({"As Ad Ks Kd 2c | Qh Jc 8s 7d 3c | 9h 9c 5s", kWeaker, nullptr, nullptr});
    show(other, kWeaker);
    clearSends();
    tickRoom(Binh::kArrangeSeconds - 1);
    EXPECT_EQ(countSends(kCmdNotifyGameResult), 0);
    tickRoom(1);
    ASSERT_EQ(countSends(kCmdNotifyGameResult), 1);
    const auto result = lastResult();
    EXPECT_EQ(result.binhTypes[0], Binh::kBinhFouled);
    // The fouled hand loses every row at the winner's multipliers, doubled: 6 bets.
    EXPECT_EQ(result.moneyChanges[0], -6000);
    EXPECT_EQ(table()->getUserByChair(0)->getIdleCount(), Binh::kTimeOutIdleMarks);
    EXPECT_EQ(table()->getUserByChair(1)->getIdleCount(), 0);
    EXPECT_EQ(ref->getBinhData().seatStates[0], Binh::kSeatShown);

    clearSends();
    tickRoom(result.timeLeft);
    EXPECT_TRUE(table()->isViewer(me));
    EXPECT_EQ(userAt(1), other);
    const auto left =
        lastAs<CommandNotifyUserLeftRoom>(kCmdNotifyUserLeftRoom, CommandNotifyUserLeftRoom_fields);
    EXPECT_EQ(left.chair, 0);
}

TEST_F(BinhGameTest, LateViewerGetsTheTableAndTheSecondsLeft) {
    openBinh();
    seatHuman(0, 50000);
    seatHuman(1, 50000);
    startGameNow();
    tickRoom(10);
    clearSends();
    CUserInfo* viewer = addViewer();
    ASSERT_NE(viewer, nullptr);
    const SentRecord* start = nullptr;
    for (const SentRecord* s : sendsOf(kCmdNotifyStartGame))
        if (s->uids == std::vector<uint32_t>{viewer->uid}) start = s;
    ASSERT_NE(start, nullptr) << "the viewer was not sent the table";
    CommandNotifyStartBinh msg = CommandNotifyStartBinh_init_zero;
    ASSERT_TRUE(start->decode(CommandNotifyStartBinh_fields, msg));
    EXPECT_EQ(msg.timeLeft, Binh::kArrangeSeconds - 10);
    EXPECT_EQ(CardUtils::countOf(msg.binhData.hands[0]), 13);
    EXPECT_EQ(msg.binhData.seatStates[2], Binh::kSeatOut);
}

TEST_F(BinhGameTest, PlayersShortOfTheMinimumBuyInLeaveTheTableAfterTheGame) {
    openBinh();
    CUserInfo* rich = seatHuman(0, 50000);
    CUserInfo* poor = seatHuman(1, 15000, 500);
    CUserInfo* bot = seatBot(2, 12000);
    ASSERT_NE(bot, nullptr);
    startWith({kStrong, kWeaker, kWeakest, nullptr});
    show(rich, kStrong);
    show(poor, kWeaker);
    ASSERT_TRUE(tickToResult());
    const auto result = lastResult();
    // The strong hand sweeps both; the weaker human ends with 4,000 and the bot with nothing.
    EXPECT_EQ(result.moneyChanges[1], -11000);
    EXPECT_EQ(result.tableMoney[1], 4000);
    EXPECT_EQ(result.tableMoney[2], 0);

    clearSends();
    tickRoom(result.timeLeft);
    ASSERT_EQ(countSends(kCmdNotifyGameEnd), 1);
    EXPECT_EQ(userAt(0), rich);
    EXPECT_TRUE(table()->isViewer(poor));
    EXPECT_EQ(poor->money, 500 + 4000) << "the table money goes back to the wallet";
    EXPECT_EQ(userAt(2), nullptr) << "the bot short of chips left";
    EXPECT_EQ(countSends(kCmdNotifyUserLeftRoom), 2);
    // Two humans were seated when the game ended: no more bots for this table.
    EXPECT_FALSE(table()->getAllowBots());
}

TEST_F(BinhGameTest, TableWithOneHumanKeepsTakingBots) {
    openBinh();
    CUserInfo* me = seatHuman(0, 50000);
    seatBot(1, 50000);
    startWith({kStrongShuffled, kWeaker, nullptr, nullptr});
    show(me, kStrong);
    ASSERT_TRUE(tickToResult());
    tickRoom(lastResult().timeLeft);
    EXPECT_TRUE(table()->getAllowBots());
}

}  // namespace
