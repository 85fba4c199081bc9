// The slot table against the real local server: the reels stop on the window the server sent,
// the lines it draws as won are the server's, the money ends on the server's; the handle, the
// line buttons, the automatic runs and free spins behave as a player expects, and a second spin
// never leaves while one is in flight.
#include <gtest/gtest.h>

#include <string>

#include "SlotTable.h"
#include "UiScreen.h"
#include "UtilText.h"
#include "base/Log.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "ui/ImageView.h"

namespace {

class SlotSceneTest : public SlotTableFixture {
  protected:
    static std::string labelText(int tag) {
        auto* label = dynamic_cast<eng::Label*>(table()->getRoot()->getChildByTag(tag));
        return label ? label->getString() : std::string("<no label>");
    }
    static std::string stopPicture() { return robot::UiScreen::pictureOf(table()->child("bt_stop")); }
    // The reels show the window: each reel's top, middle and bottom rows at their places, and a
    // filler above.
    static void expectWindowShown(const CommandNotifyGameResultSlotMachine& r) {
        ASSERT_EQ(9u, r.items_count);
        for (int c = 0; c < 3; ++c) {
            const std::vector<eng::Sprite*>& reel = table()->getReel(c);
            ASSERT_EQ(4u, reel.size()) << "reel " << c;
            const float rows[4] = {764, 546, 328, 110};
            for (int k = 0; k < 4; ++k) {
                EXPECT_FLOAT_EQ(rows[k], reel[k]->getPositionY()) << "reel " << c << " sprite " << k;
                EXPECT_FLOAT_EQ(425.0f * c + 175, reel[k]->getPositionX());
            }
            for (int row = 0; row < 3; ++row)
                EXPECT_EQ(r.items[3 * c + row], reel[1 + row]->getTag()) << "reel " << c << " row " << row;
        }
    }
};

TEST_F(SlotSceneTest, TheReelsStopOnTheServersWindowAndTheLinesDrawnAreTheServers) {
    enterSlotTable();
    ASSERT_NE(table(), nullptr);
    const int cells[5][3] = {{1, 4, 7}, {0, 3, 6}, {2, 5, 8}, {2, 4, 6}, {0, 4, 8}};
    int wins = 0;
    for (int spinNo = 0; spinNo < 12 && !HasFailure(); ++spinNo) {
        const int lines = 1 + spinNo % 5;
        table()->lineCount = 1;
        table()->onChangeLineOptions(lines - 1);
        ASSERT_EQ(lines, table()->lineCount);
        ASSERT_TRUE(table()->readyToSpin);
        const int64_t before = GlobalVar::myInfo->tableMoney;
        const size_t results = serverResults().size();
        tapWidget("img_handler_tip");
        // A paid spin takes the total bet off at once, before the answer.
        EXPECT_EQ(before - lines * bet(), table()->targetMoney);
        ASSERT_TRUE(untilReelsStopped()) << "spin " << spinNo;
        ASSERT_EQ(results + 1, serverResults().size());
        const CommandNotifyGameResultSlotMachine r = serverResults().back();
        EXPECT_EQ(lines, r.lines);
        expectWindowShown(r);
        for (int l = 0; l < 5; ++l) {
            const int* w = cells[l];
            const SERVER::sSlotReward s =
                Server::getLineBonus(r.items[w[0]], r.items[w[1]], r.items[w[2]], l == 0 || lines > l);
            EXPECT_EQ(s.type != 0, table()->lineWon[l]) << "spin " << spinNo << " line " << l;
            wins += table()->lineWon[l];
        }
        // A spin that grants free spins runs them on by itself, its money moving with them: another
        // test follows them.
        if (r.freeSpins > 0) break;
        int afterStop = 0;
        while (table()->presenting && afterStop < 800) {
            frames(1);
            ++afterStop;
        }
        bool anyWon = false;
        for (bool w : table()->lineWon) anyWon = anyWon || w;
        // A spin without a win ends half a second after the stop.
        if (!anyWon && r.freeSpins == 0) {
            EXPECT_NEAR(20, afterStop, 1) << "spin " << spinNo;
        }
        ASSERT_TRUE(untilSpinOver()) << "spin " << spinNo;
        frames(40);
        EXPECT_EQ(r.tableMoney, GlobalVar::myInfo->tableMoney);
        EXPECT_EQ(r.tableMoney, table()->shownMoney);
        EXPECT_EQ(util_numberWithCommas(static_cast<uint64_t>(r.tableMoney)),
                  labelText(SlotScene::kTagMoneyLabel));
        EXPECT_EQ(serverMe()->tableMoney, r.tableMoney);
    }
    EXPECT_EQ(table()->spinsSent, static_cast<int>(serverResults().size()));
    (void)wins;
}

TEST_F(SlotSceneTest, EveryLineWinsWhenTheWindowIsOneSymbolAndTheMoneyClimbsLineByLine) {
    enterSlotTable();
    table()->onChangeLineOptions(5);
    fillStrip(3);
    const int64_t start = GlobalVar::myInfo->tableMoney;
    tapWidget("img_handler_tip");
    // The money's target from the pull on: the bet off, then each line's money 1.5 s after the
    // one before.
    std::vector<int64_t> targets;
    std::vector<int> stepFrames;  // frames after the reels stopped at which the target rose
    int sinceStop = -1;
    for (int f = 0; f < 800 && (table()->spinning || table()->presenting); ++f) {
        if (targets.empty() || targets.back() != table()->targetMoney) {
            targets.push_back(table()->targetMoney);
            stepFrames.push_back(sinceStop);
        }
        frames(1);
        if (!serverResults().empty()) restoreStrip();
        if (sinceStop >= 0 || !table()->spinning) ++sinceStop;
    }
    // The lines 1.5 s apart from the stop, the end of the spin 0.5 s after the last.
    ASSERT_EQ(6u, stepFrames.size());
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(60 * k, stepFrames[k + 1], 1) << "line " << k;
    EXPECT_NEAR(320, sinceStop, 2) << "the spin ends 8.0 s after the stop";
    ASSERT_EQ(1u, serverResults().size());
    for (int l = 0; l < 5; ++l) EXPECT_TRUE(table()->lineWon[l]) << l;
    const CommandNotifyGameResultSlotMachine r = serverResults().back();
    ASSERT_EQ(6u, targets.size());
    EXPECT_EQ(start - 5 * bet(), targets.front());
    for (size_t i = 1; i < targets.size(); ++i) EXPECT_GT(targets[i], targets[i - 1]);
    EXPECT_EQ(r.tableMoney, table()->targetMoney);
    EXPECT_GT(r.tableMoney, start);
    frames(40);
    EXPECT_EQ(util_numberWithCommas(static_cast<uint64_t>(r.tableMoney)),
              labelText(SlotScene::kTagMoneyLabel));
}

TEST_F(SlotSceneTest, TheHandleFiresPastTwoThirdsDuringTheDragAndOnReleaseOtherwise) {
    enterSlotTable();
    eng::Node* tip = table()->child("img_handler_tip");
    ASSERT_NE(tip, nullptr);
    const eng::Vec2 at = centreOf(tip);
    const float scale = table()->getRoot()->getScaleY();
    // Down by more than 280 units: the spin leaves during the drag; the release sends nothing.
    touches()->injectTouchBegan(0, at);
    touches()->injectTouchMoved(0, at - eng::Vec2(0, 200 * scale));
    EXPECT_EQ(0, table()->spinsSent);
    EXPECT_NEAR(200.0f / 420, table()->handlePullFraction, 0.01f);
    touches()->injectTouchMoved(0, at - eng::Vec2(0, 290 * scale));
    EXPECT_EQ(1, table()->spinsSent);
    touches()->injectTouchEnded(0, at - eng::Vec2(0, 290 * scale));
    EXPECT_EQ(1, table()->spinsSent);
    ASSERT_TRUE(untilSpinOver());
    ASSERT_TRUE(table()->readyToSpin);

    // Upwards, then let go: the release spins.
    const eng::Vec2 rest = centreOf(tip);
    touches()->injectTouchBegan(0, rest);
    touches()->injectTouchMoved(0, rest + eng::Vec2(0, 30));
    EXPECT_EQ(0.0f, table()->handlePullFraction);
    EXPECT_EQ(1, table()->spinsSent);
    touches()->injectTouchEnded(0, rest + eng::Vec2(0, 30));
    EXPECT_EQ(2, table()->spinsSent);

    // While the spin runs, a touch on the handle is not taken: its release sends nothing.
    frames(2);
    touches()->injectTap(centreOf(table()->child("img_handler")));
    EXPECT_EQ(2, table()->spinsSent);
    ASSERT_TRUE(untilSpinOver());
    // A tap on the arm spins too.
    touches()->injectTap(centreOf(table()->child("img_handler")));
    EXPECT_EQ(3, table()->spinsSent);
    ASSERT_TRUE(untilSpinOver());
    EXPECT_EQ(3, static_cast<int>(serverResults().size()));
}

TEST_F(SlotSceneTest, TheLineButtonsStayWithinOneToFiveAndDoNothingWhileLocked) {
    enterSlotTable();
    struct Case {
        const char* button;
        int from, to;
    };
    const Case cases[] = {
        {"bt_dec", 1, 1}, {"bt_inc", 1, 2}, {"bt_inc", 5, 5}, {"bt_max", 2, 5}, {"bt_dec", 5, 4}};
    for (const Case& c : cases) {
        table()->lineCount = c.from;
        tapWidget(c.button);
        EXPECT_EQ(c.to, table()->lineCount) << c.button << " from " << c.from;
        EXPECT_EQ(c.to * bet(), table()->totalBet);
        EXPECT_EQ(std::to_string(c.to), labelText(SlotScene::kTagLinesLabel));
        for (int i = 0; i < 5; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "img_line%d", i);
            EXPECT_EQ(i < c.to, table()->child(name)->isVisible()) << name;
        }
    }
    frames(30);
    // Locked, a line button clicks but changes nothing and is not tinted.
    table()->controlsLocked = true;
    table()->lineCount = 3;
    tapWidget("bt_inc");
    EXPECT_EQ(3, table()->lineCount);
    EXPECT_EQ(eng::Color3B::WHITE, table()->child("bt_inc")->getColor());
    table()->controlsLocked = false;
    tapWidget("bt_inc");
    EXPECT_EQ(4, table()->lineCount);
    EXPECT_EQ(eng::Color3B(205, 205, 255), table()->child("bt_inc")->getColor());
    frames(30);
    EXPECT_EQ(eng::Color3B::WHITE, table()->child("bt_inc")->getColor());
}

TEST_F(SlotSceneTest, AnAutomaticRunSpinsItsCountAndAPickDuringASpinSendsNoSecondSpin) {
    enterSlotTable();
    eng::Node* popup = table()->getRoot()->getChildByTag(SlotScene::kTagAutoPopup);
    ASSERT_NE(popup, nullptr);
    tapWidget("bt_stop");
    ASSERT_TRUE(popup->isVisible());
    // The handle pulled while the popup is open: the popup closes, and a pick during the spin
    // (as if the finger were already on it) starts nothing.
    tapWidget("img_handler_tip");
    EXPECT_FALSE(popup->isVisible());
    ASSERT_EQ(1, table()->spinsSent);
    const int64_t charged = GlobalVar::myInfo->tableMoney;
    table()->onAutoTimesTouch(popup->getChildByTag(10), eng::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(1, table()->spinsSent);
    EXPECT_EQ(charged, GlobalVar::myInfo->tableMoney);
    EXPECT_TRUE(table()->autoIdle);
    ASSERT_TRUE(untilSpinOver());
    EXPECT_EQ(1, static_cast<int>(serverResults().size()));

    // Ten: one at once and nine more, then the button shows the auto picture again.
    tapWidget("bt_stop");
    ASSERT_TRUE(popup->isVisible());
    touches()->injectTap(centreOf(popup->getChildByTag(10)));
    frames(1);
    EXPECT_EQ(2, table()->spinsSent);
    EXPECT_EQ(9, table()->autoSpinsLeft);
    EXPECT_FALSE(table()->autoIdle);
    EXPECT_TRUE(table()->controlsLocked);
    EXPECT_EQ(util_getAssetName(Constants::ASS_BT_SLOT_STOP), stopPicture());
    ASSERT_TRUE(
        runUntil([] { return table()->autoIdle && !table()->presenting && !table()->spinning; }, 200.0f));
    int freeSpins = 0;
    for (const auto& r : serverResults()) freeSpins += r.freeSpins > 0;
    if (freeSpins == 0) {
        EXPECT_EQ(11, table()->spinsSent);
    }
    EXPECT_EQ(table()->spinsSent, static_cast<int>(serverResults().size()));
    EXPECT_EQ(0, table()->autoSpinsLeft);
    EXPECT_FALSE(table()->controlsLocked);
    EXPECT_TRUE(table()->readyToSpin);
    EXPECT_EQ(util_getAssetName(Constants::ASS_BT_SLOT_AUTO), stopPicture());
}

TEST_F(SlotSceneTest, TheStopButtonEndsTheRunAfterTheSpinUnderWay) {
    enterSlotTable();
    eng::Node* popup = table()->getRoot()->getChildByTag(SlotScene::kTagAutoPopup);
    tapWidget("bt_stop");
    touches()->injectTap(centreOf(popup->getChildByTag(50)));
    frames(1);
    ASSERT_EQ(49, table()->autoSpinsLeft);
    tapWidget("bt_stop");
    EXPECT_EQ(0, table()->autoSpinsLeft);
    EXPECT_TRUE(table()->autoIdle);
    ASSERT_TRUE(untilSpinOver());
    frames(80);
    EXPECT_EQ(1, table()->spinsSent);
}

TEST_F(SlotSceneTest, AnAutomaticRunEndsWhenTheMoneyCannotPayTheNextSpin) {
    enterSlotTable();
    eng::Node* popup = table()->getRoot()->getChildByTag(SlotScene::kTagAutoPopup);
    tapWidget("bt_stop");
    touches()->injectTap(centreOf(popup->getChildByTag(100)));
    frames(1);
    ASSERT_EQ(99, table()->autoSpinsLeft);
    // The first result taken in, the money falls short of the next spin.
    ASSERT_TRUE(runUntil([] { return table()->resultsShown == 1; }));
    serverMe()->tableMoney = bet() / 2;
    GlobalVar::myInfo->tableMoney = bet() / 2;
    ASSERT_TRUE(
        runUntil([] { return table()->autoIdle && !table()->presenting && !table()->spinning; }, 30.0f));
    if (serverResults().back().freeSpins == 0) {
        EXPECT_EQ(1, table()->spinsSent);
    }
    EXPECT_LT(GlobalVar::myInfo->tableMoney, bet());
    EXPECT_EQ(0, table()->autoSpinsLeft);
    EXPECT_EQ(util_getAssetName(Constants::ASS_BT_SLOT_AUTO), stopPicture());
    EXPECT_EQ(table()->spinsSent, static_cast<int>(serverResults().size()));
    // A pick with the money short starts nothing.
    const int sent = table()->spinsSent;
    table()->onAutoTimesTouch(popup->getChildByTag(10), eng::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(sent, table()->spinsSent);
    EXPECT_TRUE(table()->autoIdle);
}

TEST_F(SlotSceneTest, FreeSpinsRunByThemselvesWithoutChargingAndThenTheHandleIsReady) {
    enterSlotTable();
    fillStrip(9);  // three 9s on the line: ten free spins
    tapWidget("img_handler_tip");
    const int64_t afterBet = GlobalVar::myInfo->tableMoney;
    ASSERT_TRUE(runUntil([] { return !serverResults().empty(); }));
    restoreStrip();
    const int granted = serverResults().back().freeSpins;
    ASSERT_GT(granted, 0);
    ASSERT_TRUE(untilReelsStopped());
    EXPECT_FALSE(table()->noFreeSpinPending);
    EXPECT_FALSE(table()->readyToSpin);
    EXPECT_EQ(table()->autoSpinsLeft, 0);
    // Each free spin leaves by itself; none of them is charged, on the screen or in the record.
    int64_t beforeFree = GlobalVar::myInfo->tableMoney;
    ASSERT_TRUE(runUntil(
        [&] {
            if (table()->spinsSent < 2) beforeFree = GlobalVar::myInfo->tableMoney;
            return table()->spinsSent >= 2;
        },
        20.0f));
    EXPECT_EQ(beforeFree, GlobalVar::myInfo->tableMoney);
    EXPECT_EQ(beforeFree, table()->targetMoney);
    ASSERT_TRUE(runUntil([] { return serverResults().size() >= 2; }, 20.0f));
    EXPECT_EQ(2, table()->spinsSent);
    EXPECT_GE(GlobalVar::myInfo->tableMoney, afterBet);
    ASSERT_TRUE(
        runUntil([] { return serverResults().back().freeSpins == 0 && !table()->presenting; }, 400.0f));
    EXPECT_GE(table()->spinsSent, 1 + granted);
    EXPECT_TRUE(table()->readyToSpin);
    EXPECT_TRUE(table()->noFreeSpinPending);
    EXPECT_EQ(serverResults().back().tableMoney, GlobalVar::myInfo->tableMoney);
}

TEST_F(SlotSceneTest, ABigWinShowsItsFireworksAndCoinsWithoutHoldingUpTheNextSpin) {
    enterSlotTable();
    fillStrip(13);  // three 13s: the jackpot
    const int64_t jackpot = GlobalVar::room->jackpotMoney;
    tapWidget("img_handler_tip");
    ASSERT_TRUE(runUntil([] { return !serverResults().empty(); }));
    restoreStrip();
    EXPECT_TRUE(table()->bigWinPending);
    ASSERT_TRUE(untilReelsStopped());
    EXPECT_FALSE(table()->bigWinPending);
    eng::Node* fireworks = table()->getChildByName("bigWinFireworks");
    ASSERT_NE(fireworks, nullptr);
    EXPECT_NE(table()->getChildByName("bigWinCoins"), nullptr);
    // The spin ends 0.5 s after its one line while the show goes on; both nodes are gone at 8.1 s.
    ASSERT_TRUE(runUntil([] { return !table()->presenting; }, 3.0f));
    EXPECT_NE(table()->getChildByName("bigWinFireworks"), nullptr);
    frames(static_cast<int>(8.2f / 0.025f));
    EXPECT_EQ(table()->getChildByName("bigWinFireworks"), nullptr);
    EXPECT_EQ(table()->getChildByName("bigWinCoins"), nullptr);
    EXPECT_EQ(serverResults().back().tableMoney, GlobalVar::myInfo->tableMoney);
    (void)jackpot;
}

TEST_F(SlotSceneTest, AResultWithABadSymbolOrWindowIsRefusedBeforeItIsDrawn) {
    enterSlotTable();
    struct Case {
        int count;
        int badAt;
        int bad;
    };
    const Case cases[] = {{8, -1, 0}, {0, -1, 0}, {9, 4, 15}, {9, 0, -1}};
    for (const Case& c : cases) {
        eng::LogCapture::clear();
        CommandNotifyGameResultSlotMachine msg = CommandNotifyGameResultSlotMachine_init_zero;
        msg.cmdId = kCmdNotifyGameResult;
        msg.items_count = c.count;
        for (int i = 0; i < c.count; ++i) msg.items[i] = i % 15;
        if (c.badAt >= 0) msg.items[c.badAt] = c.bad;
        msg.tableMoney = 1;
        msg.lines = 1;
        deliver(msg, CommandNotifyGameResultSlotMachine_fields);
        frames(1);
        EXPECT_EQ(0, table()->resultsShown) << c.count << " " << c.bad;
        EXPECT_FALSE(table()->presenting);
        EXPECT_TRUE(eng::LogCapture::contains("slot logic: a result with")) << c.count << " " << c.bad;
        EXPECT_NE(1, GlobalVar::myInfo->tableMoney);
    }
}

}  // namespace
