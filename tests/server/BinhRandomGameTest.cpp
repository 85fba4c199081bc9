// Many Mậu binh games (fixed seeds): a human who shows random orders, claims
// special hands, takes arrangements back, times out or leaves, against one to
// three bots. After every message no card is lost or doubled, and the money
// adds up: what one chair wins another loses, less the taxes, plus the jackpot.
#include <algorithm>
#include <set>
#include <vector>

#include "BinhFixture.h"
#include "RandomGames.h"

namespace {

using Binh = SERVER::GameLogicBinh;

class BinhRandomGameTest : public RandomGames<BinhFixture>, public ::testing::WithParamInterface<unsigned> {
  protected:
    static constexpr int64_t kChips = 100000000;  // nobody runs short, so every payment is exact

    void checkStart(const CommandNotifyStartBinh& start) {
        std::set<int> dealt;
        ASSERT_EQ(start.binhData.hands_count, 4u);
        ASSERT_EQ(start.binhData.seatStates_count, 4u);
        for (int c = 0; c < 4; ++c) {
            const _CardGroup& h = start.binhData.hands[c];
            const int state = start.binhData.seatStates[c];
            if (state == Binh::kSeatOut) {
                EXPECT_EQ(CardUtils::countOf(h), 0) << "chair " << c;
                continue;
            }
            EXPECT_EQ(CardUtils::countOf(h), 13) << "chair " << c << ": " << cardtext::pokerText(h);
            for (int i = 0; i < CardUtils::countOf(h); ++i) {
                EXPECT_TRUE(CardUtils::isValidCard(h.cards[i])) << "chair " << c;
                EXPECT_TRUE(dealt.insert(h.cards[i]).second) << "card " << h.cards[i] << " dealt twice";
            }
        }
        for (int c = 0; c < 4; ++c) {
            CUserInfo* u = userAt(c);
            moneyAtStart[c] = u ? u->tableMoney : 0;
        }
        jackpotAtStart = table()->getJackpotValue();
    }

    void checkResult(const CommandNotifyGameResultBinh& result) {
        const Binh* ref = binh();
        const auto& states = ref->getBinhData().seatStates;
        int shown = 0;
        for (int c = 0; c < 4; ++c) shown += states[c] == Binh::kSeatShown ? 1 : 0;
        int64_t sumOfTotals = 0;
        int64_t penalties = 0;
        int64_t shares = 0;
        for (int c = 0; c < 4; ++c) penalties += shown > 0 ? ref->getPenalty(c) / shown * shown : 0;
        for (int c = 0; c < 4; ++c) {
            if (states[c] != Binh::kSeatShown) {
                EXPECT_EQ(result.moneyChanges[c], 0) << "chair " << c;
                EXPECT_EQ(result.binhTypes[c], Binh::kBinhNone) << "chair " << c;
                continue;
            }
            EXPECT_GE(result.binhTypes[c], Binh::kBinhFouled) << "chair " << c;
            EXPECT_LE(result.binhTypes[c], Binh::kBinhDragon) << "chair " << c;
            EXPECT_EQ(CardUtils::countOf(result.hands[c]), 13) << "chair " << c;
            int64_t total = 0;
            for (int j = 0; j < 4; ++j) {
                if (j == c || states[j] != Binh::kSeatShown) continue;
                total += ref->getUserData(c).money[j];
                EXPECT_EQ(ref->getUserData(c).money[j], -ref->getUserData(j).money[c])
                    << "chairs " << c << " and " << j;
            }
            for (int j = 0; j < 4; ++j) total += ref->getPenalty(j) / shown;
            sumOfTotals += total;
            shares += jackpotShareOf(total);
            const int64_t jackpot = result.jackpotChair == c ? result.jackpotWin : 0;
            EXPECT_EQ(result.moneyChanges[c], afterTax(total) + jackpot) << "chair " << c;
            EXPECT_EQ(result.tableMoney[c], moneyAtStart[c] + result.moneyChanges[c]) << "chair " << c;
        }
        EXPECT_EQ(sumOfTotals, penalties) << "the chairs won more than they lost";
        // A payout keeps a tenth and pays nine; what the division leaves over is lost.
        const int64_t jackpot = jackpotAtStart + shares;
        if (result.jackpotChair >= 0) {
            EXPECT_GE(shown, 2) << "a jackpot without a sweep";
            EXPECT_EQ(result.jackpotWin, 9 * (jackpot / 10));
            EXPECT_EQ(result.jackpot, jackpot / 10);
        } else {
            EXPECT_EQ(result.jackpotWin, 0);
            EXPECT_EQ(result.jackpot, jackpot);
        }
        ++results;
    }

    int64_t moneyAtStart[4] = {};
    int64_t jackpotAtStart = 0;
    int results = 0;
};

TEST_P(BinhRandomGameTest, CardsAndMoneyAddUpAfterEveryMessage) {
    CUserInfo* me = nullptr;
    int starts = 0;
    int ends = 0;
    int plan = 0;     // what the human does this game
    int when = 0;     // and how many seconds after the deal
    int seconds = 0;  // since the deal

    RandomGame game;
    game.setUp = [&] {
        openBinh();
        me = seatHuman(0, kChips);
        const int bots = 1 + chance(3);
        for (int c = 1; c <= bots; ++c) seatBot(c, kChips);
    };
    game.check = [&](const SentRecord& s) {
        if (s.cmdId == kCmdNotifyStartGame) {
            CommandNotifyStartBinh start = CommandNotifyStartBinh_init_zero;
            ASSERT_TRUE(s.decode(CommandNotifyStartBinh_fields, start));
            ++starts;
            checkStart(start);
        } else if (s.cmdId == kCmdNotifyShowCards) {
            CommandNotifyShowCardsBinh notice = CommandNotifyShowCardsBinh_init_zero;
            ASSERT_TRUE(s.decode(CommandNotifyShowCardsBinh_fields, notice));
            EXPECT_EQ(CardUtils::countOf(notice.cards), 0) << "an arrangement was shown before the result";
            EXPECT_GE(notice.chair, 0);
            EXPECT_LT(notice.chair, 4);
        } else if (s.cmdId == kCmdNotifyGameResult) {
            CommandNotifyGameResultBinh result = CommandNotifyGameResultBinh_init_zero;
            ASSERT_TRUE(s.decode(CommandNotifyGameResultBinh_fields, result));
            checkResult(result);
        } else if (s.cmdId == kCmdNotifyGameEnd) {
            ++ends;
        }
    };
    game.beforeGame = [&](int g) {
        if (g > 1) {
            ASSERT_EQ(ends, starts) << "a game never ended";
            // A human who left, or timed out and was stood up, is replaced before the next deal.
            if (table()->isViewer(me)) leave(me);
            if (userAt(0) != me) me = seatHuman(0, kChips);
        }
        // The base's countdown deals the next game a few seconds after the last one ended.
        for (int t = 0; t < 20 && starts == ends; ++t) tickRoom(1);
        ASSERT_EQ(starts, ends + 1) << "no game started";
        plan = chance(6);
        when = chance(60);
        seconds = 0;
    };
    game.act = [&] {
        if (seconds++ != when) return;
        const _CardGroup dealt = binh()->getBinhData().hands[0];
        std::vector<int> order(dealt.cards, dealt.cards + CardUtils::countOf(dealt));
        std::shuffle(order.begin(), order.end(), rng);
        CommandNotifyShowCardsBinh msg = showRequest(CardUtils::makeGroup(order), Binh::kBinhOrdinary);
        switch (plan) {
            case 0:  // shows a random order
                request(me, &msg, CommandNotifyShowCardsBinh_fields);
                break;
            case 1:  // claims a special hand it probably does not have
                msg.binhType = 2 + chance(4);
                request(me, &msg, CommandNotifyShowCardsBinh_fields);
                break;
            case 2: {  // shows, takes it back, shows again
                request(me, &msg, CommandNotifyShowCardsBinh_fields);
                CommandNotifyShowCardsBinh back = showRequest(CardUtils::emptyGroup(), Binh::kBinhNone);
                request(me, &back, CommandNotifyShowCardsBinh_fields);
                std::shuffle(order.begin(), order.end(), rng);
                msg.cards = CardUtils::makeGroup(order);
                request(me, &msg, CommandNotifyShowCardsBinh_fields);
                break;
            }
            case 3:  // sends a broken arrangement, then nothing
                msg.cards.cards[0] = msg.cards.cards[1];
                request(me, &msg, CommandNotifyShowCardsBinh_fields);
                break;
            case 4:  // leaves the table
                leave(me);
                break;
            default:  // lets the time run out
                break;
        }
    };
    game.ticksPerGame = 260;  // the longest wait before the human acts, and the game's own time after it
    const int games = 25;
    play(game, GetParam(), games);
    EXPECT_EQ(ends, games);
    EXPECT_EQ(results, ends);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BinhRandomGameTest, ::testing::Values(1u, 2u, 3u, 4u));

}  // namespace
