// The Hong Kong stud bots' bet sizing in situations that pin it down. The test
// plays the bot's moves itself until the moment it asks the bot.
#include "MTRand.h"
#include "PokerTableFixture.h"
#include "logic/GameLogicPokerHK.h"

namespace {

using SERVER::GameLogicPokerHK;
using SERVER::PokerTable;

constexpr int64_t kAnte = 500;
constexpr int kFirstId = 24;

class PokerHKBotTest : public PokerTableFixture<GameLogicPokerHK> {
  protected:
    GameLogicPokerHK* openHK() { return open(kGamePokerHK); }
    int choose(int chair, int index) {
        CommandRequestChoosePublicCard req = CommandRequestChoosePublicCard_init_zero;
        req.cmdId = kCmdRequestChoosePublicCard;
        req.index = index;
        return requestFromChair(chair, &req, CommandRequestChoosePublicCard_fields);
    }
    // Plays every turn (the bot's too, through the referee) with move(chair) until stop() holds
    // at a turn of the bot.
    template <typename Move, typename Stop>
    bool playUntilBotTurn(int botChair, Move move, Stop stop) {
        for (int i = 0; i < 400; ++i) {
            GameLogicPokerHK* hk = ref();
            if (hk->getState() == PokerTable::kStateWaitTurn &&
                hk->getDelayStep() == PokerTable::kStepTimeOut) {
                const int turn = hk->getTurnChair();
                if (turn == botChair && stop()) return true;
                const int result =
                    turn == botChair ? hk->handleUserBet(turn, move(turn)) : bet(turn, move(turn));
                EXPECT_EQ(result, 0) << "chair " << turn;
                continue;
            }
            tickRoom(1);
        }
        return false;
    }
    // A seed whose first draw modulo 100 falls below (or not below) the limit.
    static unsigned seedWithFirstDraw(bool below, uint32_t limit) {
        for (unsigned s = 1; s < 1000; ++s) {
            MTRand_int32 r;
            r.seed(s);
            if ((r() % 100 < limit) == below) return s;
        }
        return 0;
    }
};

TEST_F(PokerHKBotTest, AWinningBotShowingTheBestCardsWithTripsGoesAllInOrRaisesBig) {
    GameLogicPokerHK* hk = openHK();
    CUserInfo* bot = seatBot(0, 40000);
    seatHuman(1, 40000);
    presetDeal({"Ah As Ad Kc Qc", "8c 9d 10h Js 8h"}, "", 5, kFirstId);
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    ASSERT_EQ(choose(1, 0), 0);
    ASSERT_TRUE(playUntilBotTurn(
        0, [this](int c) { return due(c); }, [hk] { return hk->getDealtCount() == 3; }));
    ASSERT_EQ(hk->findOpener(), 0);  // the aces showing

    const int raisesBefore = hk->getRaiseCount();
    reseed(seedWithFirstDraw(true, 15), 1);
    EXPECT_EQ(hk->getAutobotBetMoney(0), bot->tableMoney);
    EXPECT_EQ(hk->getRaiseCount(), raisesBefore);

    reseed(seedWithFirstDraw(false, 15), 1);
    const int64_t raise = hk->getAutobotBetMoney(0);
    const int m = 2 * (hk->getDealtCount() + 1);  // a pair shows: twice the usual size
    const int spread = hk->getAutoParam(0).p2;
    EXPECT_GE(raise, m * kAnte);
    EXPECT_LE(raise, (m + m * spread - 1) * kAnte);
    EXPECT_EQ(raise % kAnte, 0);
    EXPECT_EQ(hk->getRaiseCount(), raisesBefore + 1);
}

TEST_F(PokerHKBotTest, ALosingBotFacingABetWithFiveCardsOutFoldsUnlessItOpens) {
    GameLogicPokerHK* hk = openHK();
    seatBot(0, 40000);
    seatHuman(1, 40000);
    presetDeal({"8c 9d 10h Js 8h", "Ah As Ad Kc Qc"}, "", 5, kFirstId);
    ASSERT_TRUE(tickUntil(kCmdNotifyStartGame, 10));
    ASSERT_EQ(choose(1, 0), 0);
    const auto move = [this, hk](int c) -> int64_t {
        if (c == 1 && hk->getDealtCount() == 5 && due(c) == 0)
            return 2 * kAnte;  // the human bets the last round
        return due(c);
    };
    ASSERT_TRUE(playUntilBotTurn(0, move, [this, hk] { return hk->getDealtCount() == 5 && due(0) > 0; }));
    ASSERT_NE(hk->findOpener(), 0);
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        reseed(seed, seed);
        EXPECT_EQ(hk->getAutobotBetMoney(0), -1) << "seed " << seed;
    }
}

}  // namespace
