// The robot short of chips from the start, on the real game from its launch: it opens the free
// chips from the lobby and, in the shop hub, claims the daily gift when its item shows an amount,
// else watches the desktop's stand-in video; it waits for the hub's balance to rise, leaves by the
// back button and counts the chips taken, with no fault.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "CGameConfig.h"
#include "CUserInfo.h"
#include "Exchange.h"
#include "FakeServer.h"
#include "RobotGame.h"
#include "RobotPlayer.h"
#include "RobotSession.h"
#include "WorldSession.h"
#include "resources/UserDefault.h"

namespace {

using robot::RobotPlayer;
using robot::RobotSession;

constexpr int kToday = 100;
constexpr int64_t kShort = 2000;

class RobotFreeChipTest : public RobotGame {
  protected:
    // The game launched on an account stored with few chips; the daily gift last claimed on the
    // given day of the year (-1: never).
    void launchShort(int giftDayOfYear) {
        VantoApp* app = prepareGame(options);
        FakeServer::getInstance()->setDayOfYearSource([] { return kToday; });
        sOfflineData stored = sOfflineData_init_zero;
        stored.money = kShort;
        stored.giftDay = giftDayOfYear < 0 ? -1 : 1;
        stored.giftDayOfYear = giftDayOfYear;
        ASSERT_TRUE(Exchange::saveUserData(stored));
        eng::UserDefault* store = eng::UserDefault::getInstance();
        store->setBoolForKey(Exchange::kKeyHasData, true);
        store->setStringForKey(Exchange::kKeyUserName, "short");
        store->setStringForKey(Exchange::kKeyDisplayName, "Short");
        store->flush();
        eng::GLView* view = eng::GLView::create("robot");
        view->setFrameSize(1280, 720);
        eng::Director::getInstance()->setOpenGLView(view);
        eng::Director::getInstance()->setRenderer(nullptr);
        ASSERT_TRUE(app->launch());
    }
};

TEST_F(RobotFreeChipTest, ShortOfChipsItClaimsThemInTheShopHub) {
    struct Case {
        const char* what;
        int giftDayOfYear;
        bool videoExpected;
    };
    const Case cases[] = {
        {"the daily gift waiting", -1, false},
        {"the gift claimed today: a video", kToday, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetAll();
        launchShort(c.giftDayOfYear);
        RobotSession session(7);
        const bool taken =
            session.runUntil([&] { return session.player().getCounts().freeChipsTaken >= 1; }, 300.0);
        const RobotSession::Summary summary = session.summary();
        ASSERT_TRUE(taken) << RobotSession::format(summary);
        EXPECT_GE(summary.counts.freeChipVisits, 1);
        EXPECT_TRUE(summary.faults.empty()) << RobotSession::format(summary);
        std::fputs(RobotSession::format(summary).c_str(), stdout);
        const CUserInfo* me = WorldSession::player();
        ASSERT_NE(me, nullptr);
        const int64_t expected = c.videoExpected ? CGameConfig::getInstance()->videoReward : 10000;
        EXPECT_EQ(me->money + me->tableMoney, kShort + expected) << RobotSession::format(summary);
        EXPECT_EQ(me->videoRewardCount, c.videoExpected ? 1 : 0);
        // It left the hub: the next look finds the lobby without a dialog.
        session.run(2.0);
        EXPECT_EQ(RobotPlayer::screenName().find("shop hub"), std::string::npos) << RobotPlayer::screenName();
    }
}

// Too poor for a table and waiting for free chips, the robot playing several games does not sit in
// one game's lobby for ever: after two turn lengths without a table the next game has its turn.
TEST_F(RobotFreeChipTest, ATurnThatReachesNoTablePassesToTheNextGame) {
    launchShort(kToday);
    RobotSession session(7);
    RobotPlayer::Habits habits;
    habits.turnSeconds = 10.0f;
    habits.errandPercent = 0;
    session.player().setHabits(habits);
    session.player().setGameKinds({kGameTLMN, kGameBinh});
    const bool passed =
        session.runUntil([&] { return session.player().getCounts().turnsWithoutTable >= 1; }, 120.0);
    const RobotSession::Summary summary = session.summary();
    ASSERT_TRUE(passed) << RobotSession::format(summary);
    EXPECT_EQ(session.player().getGameKind(), kGameBinh) << RobotSession::format(summary);
    EXPECT_EQ(summary.counts.tablesLeft, 0) << "no table was reached to leave";
    EXPECT_TRUE(summary.faults.empty()) << RobotSession::format(summary);
}

}  // namespace
