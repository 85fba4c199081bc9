// The table-scene base on the engine's clock: the pause between a result and the next game and
// its hand-over, a quit registered during the game and one made at once, the back key, joins and
// leaves of the local player, bets, and chairs outside the table.
#include <cstdint>
#include <string>

#include "BuyinDlg.h"
#include "CommandIds.h"
#include "DlgMgr.h"
#include "MsgBox.h"
#include "PlainTable.h"
#include "ScreenDriver.h"
#include "ShopHooks.h"
#include "TableFixture.h"
#include "UtilText.h"
#include "events/EventKeyboard.h"
#include "ui/EffJackpot.h"

namespace {

// The tests call the scene's handlers directly, so a bet, a result or a leave needs no server
// message. What follows is read from the scene's own state, the panel's notes and the requests in
// `sent`.
class VantoSceneTest : public TableFixture {
  protected:
    // A hold'em table with two playing seats and a game running.
    PanelTable* runningHoldem() {
        // The seats are marked as playing and the game is started, which puts the table in the
        // state where a chosen quit is registered instead of sent.
        openRoom(kHoldem, 7, 1, true);
        PanelTable* table = showTable();
        table->startGame(0);
        return table;
    }
    void back() {
        director->getEventDispatcher()->injectKeyReleased(eng::EventKeyboard::KeyCode::KEY_BACK);
        frames(1);
    }
    template <typename T>
    static int dialogsOf() {
        // Counts dialogs the manager lists whose type is T or derived from it; a dialog that was
        // created but never shown through the manager does not count.
        int n = 0;
        for (Dlg* dlg : DlgMgr::getInstance()->getDlgsList()) n += dynamic_cast<T*>(dlg) != nullptr;
        return n;
    }
};

}  // namespace

TEST_F(VantoSceneTest, TheHandOverWaitsTheSecondsBeforeTheNextGameLessOne) {
    struct Case {
        int seconds;
        float delay;
    };
    // The expected delay is the seconds less one, but at least 0.3: 10 gives 9.0 and 2 gives 1.0,
    // while 1 and 0 would give 0 and -1 and so fall back to 0.3.
    for (const Case& c : {Case{0, 0.3f}, Case{1, 0.3f}, Case{2, 1.0f}, Case{10, 9.0f}}) {
        SCOPED_TRACE(c.seconds);
        openRoom(kHoldem, 7, 1, true);
        PanelTable* table = showTable();
        table->startGame(0);
        // Taken after the start, so that a hand-over during set-up could not disturb the
        // comparison.
        const int before = table->endGameDone;
        table->handleGameResult(nullptr, 0, nullptr, nullptr, c.seconds);
        EXPECT_FALSE(table->running);
        EXPECT_TRUE(table->resultPending);
        EXPECT_TRUE(table->panel->saw("turn -1"));
        // Checks 0.1 seconds on either side of the due time: for 10 seconds the result is still
        // pending at 8.9 and handed over by 9.1.
        run(c.delay - 0.1f);
        EXPECT_TRUE(table->resultPending) << "not before its time";
        EXPECT_EQ(before, table->endGameDone);
        run(0.2f);
        EXPECT_FALSE(table->resultPending);
        EXPECT_EQ(before + 1, table->endGameDone)
            << "the hand-over runs once, through the game scene's override";
        EXPECT_TRUE(table->panel->saw("endGame -1"));
        room->destroy();
        GlobalVar::room = nullptr;
        room.reset();
        players.clear();
    }
}

TEST_F(VantoSceneTest, AGameThatStartsWhileTheHandOverWaitsRunsItFirst) {
    PanelTable* table = runningHoldem();
    table->handleGameResult(nullptr, 0, nullptr, nullptr, 10);
    // Set by hand after the result, as if chosen in the menu, so the hand-over that the early
    // start brings forward has a leave to carry out.
    MenuQuitRoom::regQuitRoom2Lobby = true;
    const int before = table->endGameDone;
    table->startGame(0);
    EXPECT_EQ(before + 1, table->endGameDone);
    EXPECT_FALSE(table->resultPending);
    EXPECT_TRUE(table->running) << "the start goes on after the hand-over";
    EXPECT_FALSE(MenuQuitRoom::regQuitRoom2Lobby);
    deliver();
    EXPECT_EQ(1, countSent(kCmdRequestLeftGameServer)) << "the registered leave ran at once";
    // Runs past the 9 seconds the first delay would have taken; had it survived the early start,
    // the count would now be before + 2.
    run(10.0f);
    EXPECT_EQ(before + 1, table->endGameDone) << "the cancelled delay never runs it again";
}

TEST_F(VantoSceneTest, ALeaveChosenDuringTheGameWaitsForTheHandOverAndGoesOnce) {
    PanelTable* table = runningHoldem();
    MenuQuitRoom* menu = MenuQuitRoom::create();
    table->addChild(menu, 5);
    menu->showHideMenu(true);
    menu->processTouch(MenuQuitRoom::kTagRoomList);
    EXPECT_TRUE(MenuQuitRoom::regQuitRoom2RoomList);
    EXPECT_NE(MenuQuitRoom::msg, nullptr) << "the registration is announced";
    // Choosing an item also closes the panel, which is why a second choice needs showHideMenu
    // again.
    EXPECT_FALSE(menu->isPanelVisible());
    deliver();
    EXPECT_TRUE(sent.empty()) << "nothing is sent during the game";

    table->handleGameResult(nullptr, 0, nullptr, nullptr, 3);
    // Three seconds give a hand-over after 2.0, and the remaining 0.1 lets the request through the
    // delivery delay.
    run(2.1f);
    EXPECT_EQ(1, countSent(kCmdRequestLeftRoom));
    EXPECT_FALSE(MenuQuitRoom::regQuitRoom2RoomList);
    // The registration was used up by the hand-over, so starting another game must not send the
    // leave a second time.
    table->startGame(0);
    deliver();
    EXPECT_EQ(1, countSent(kCmdRequestLeftRoom)) << "the next hand-over sends nothing more";
}

TEST_F(VantoSceneTest, TheLastChoiceWinsAndALeaveWhileNotPlayingGoesAtOnce) {
    PanelTable* table = runningHoldem();
    MenuQuitRoom* menu = MenuQuitRoom::create();
    table->addChild(menu, 5);
    menu->showHideMenu(true);
    menu->processTouch(MenuQuitRoom::kTagRoomList);
    menu->showHideMenu(true);
    // The second choice must clear the first flag as well as set its own, otherwise the hand-over
    // would find two leaves registered.
    menu->processTouch(MenuQuitRoom::kTagLobby);
    EXPECT_FALSE(MenuQuitRoom::regQuitRoom2RoomList);
    EXPECT_TRUE(MenuQuitRoom::regQuitRoom2Lobby);
    table->handleGameResult(nullptr, 0, nullptr, nullptr, 1);
    run(0.5f);
    EXPECT_EQ(1, countSent(kCmdRequestLeftGameServer));
    EXPECT_EQ(0, countSent(kCmdRequestLeftRoom));

    // Between games the leave goes at once.
    sent.clear();
    // No new game was started after the result, so this choice is sent without waiting for a
    // hand-over.
    menu->showHideMenu(true);
    menu->processTouch(MenuQuitRoom::kTagRoomList);
    deliver();
    EXPECT_EQ(1, countSent(kCmdRequestLeftRoom));
}

TEST_F(VantoSceneTest, OnlyTheLocalPlayersFoldCarriesOutARegisteredLeave) {
    PanelTable* table = runningHoldem();
    MenuQuitRoom::regQuitRoom2Lobby = true;
    // An amount of -1 is a fold. Chair 1 is not the local player, so the panel shows the fold but
    // the registered leave stays as it is.
    table->handleUserBet(1, -1, false);
    deliver();
    EXPECT_TRUE(sent.empty()) << "another player's fold";
    EXPECT_TRUE(MenuQuitRoom::regQuitRoom2Lobby);
    EXPECT_TRUE(table->panel->saw("fold 1"));
    // The local player's own fold ends the hand for him, so the leave goes out now although no
    // result has arrived.
    table->handleUserBet(kMe, -1, false);
    deliver();
    EXPECT_EQ(1, countSent(kCmdRequestLeftGameServer));
    EXPECT_FALSE(MenuQuitRoom::regQuitRoom2Lobby);
}

TEST_F(VantoSceneTest, TheBackKeyClosesADialogThenRegistersOrLeaves) {
    PanelTable* table = runningHoldem();
    MsgBox* box = MsgBox::create();
    // The same key has three effects in turn here: it closes this box, then registers a leave
    // while the game runs, then leaves at once when no game runs.
    box->show("a question", false, 0);
    ASSERT_EQ(box, DlgMgr::getInstance()->getCurrentDlg());
    back();
    EXPECT_EQ(nullptr, DlgMgr::getInstance()->getCurrentDlg()) << "the dialog closes first";
    deliver();
    EXPECT_TRUE(sent.empty());

    back();
    EXPECT_TRUE(MenuQuitRoom::regQuitRoom2RoomList) << "during the game the leave is registered";
    deliver();
    EXPECT_TRUE(sent.empty());

    table->handleGameResult(nullptr, 0, nullptr, nullptr, 0);
    run(0.4f);
    EXPECT_EQ(1, countSent(kCmdRequestLeftRoom));
    // Emptied so that the count below belongs to the last key press alone.
    sent.clear();
    back();
    deliver();
    EXPECT_EQ(1, countSent(kCmdRequestLeftRoom)) << "between games the back key leaves at once";
}

TEST_F(VantoSceneTest, BetsCollectPerChairAndAHiddenBetClearsTheLabel) {
    PanelTable* table = runningHoldem();
    // Bets add up within a round: 500 + 700 = 1200. The money in the panel's note stays at the
    // 100,000 from openRoom, because the handler shows the player's table money and these bets do
    // not change it.
    table->handleUserBet(1, 500, false);
    table->handleUserBet(1, 700, false);
    EXPECT_EQ(1200, table->roundBets[1]);
    EXPECT_TRUE(table->panel->saw("money 1 100000 1200"));
    table->handleUserBet(1, 0, false);
    EXPECT_EQ(1200, table->roundBets[1]) << "a check adds nothing";
    // With the last argument true the panel is given -1 in place of the bet, which differs from
    // the check above, where the sum of 1200 is kept.
    table->handleUserBet(1, 0, true);
    EXPECT_TRUE(table->panel->saw("money 1 100000 -1"));
    table->handleDealCard(nullptr, 3, false);
    EXPECT_EQ(0, table->roundBets[1]) << "public cards start a new round";
    EXPECT_TRUE(table->panel->saw("public 3"));
    table->startGame(0);
    EXPECT_EQ(0, table->roundBets[1]);
}

TEST_F(VantoSceneTest, ChairsOutsideTheTableAreRefused) {
    PanelTable* table = runningHoldem();
    const size_t calls = table->panel->calls.size();
    // Seven seats make chairs 0 to 6 valid, so 7 is the first number past the end; -1 and 1000
    // stand for values below and far beyond.
    for (int chair : {-1, 7, 1000}) {
        SCOPED_TRACE(chair);
        table->handleUserBet(chair, 500, false);
        EXPECT_TRUE(logged("outside the table"));
    }
    EXPECT_EQ(calls, table->panel->calls.size()) << "no seat is touched";
    // The size shows that a bet for chair 1000 did not make the vector grow.
    EXPECT_EQ(7u, table->roundBets.size());
    // A join at a watching place (beyond the seats) only turns the table for the local player.
    table->handleUserJoinRoom(players[1].get(), 9);
    EXPECT_FALSE(table->panel->saw("setUid 9 101"));
}

TEST_F(VantoSceneTest, TheLocalPlayersOwnLeaveOpensWhatHisMoneyAllows) {
    struct Case {
        int64_t table;
        int64_t wallet;
        bool buyIn;
        bool box;
    };
    // Minimum buy-in 10,000.
    for (const Case& c :
         {Case{20000, 0, false, false}, Case{5000, 50000, true, false}, Case{5000, 5000, false, true}}) {
        SCOPED_TRACE(c.table);
        openRoom(kHoldem, 7, 1, false);
        PanelTable* table = showTable();
        // Changed after showTable, so the joins still ran with 100,000 and the leave is the first
        // handler to meet these sums.
        players[0]->tableMoney = c.table;
        players[0]->money = c.wallet;
        table->handleUserLeftRoom(players[0].get(), kMe);
        EXPECT_EQ(c.buyIn, table->panel->saw("buyin"));
        EXPECT_EQ(c.box ? 1 : 0, dialogsOf<MsgBox>());
        EXPECT_TRUE(table->panel->saw("setUid 0 -1")) << "the seat is cleared";
        EXPECT_TRUE(table->quietOwnRejoin);
        if (c.box) {
            auto* box = dynamic_cast<MsgBox*>(DlgMgr::getInstance()->getCurrentDlg());
            ASSERT_NE(box, nullptr);
            EXPECT_FALSE(box->closeOnOutsideTouch);
            tap(10, 10);
            EXPECT_EQ(box, DlgMgr::getInstance()->getCurrentDlg()) << "it stays until answered";
            // The negative answer is the one that leaves the room, and it goes out as an ordinary
            // leave request after the delivery delay.
            box->onAnswer(false);
            deliver();
            EXPECT_EQ(1, countSent(kCmdRequestLeftRoom)) << "change room";
        }
        // The next own join only refreshes the sit states.
        table->panel->calls.clear();
        table->handleUserJoinRoom(players[0].get(), kMe);
        EXPECT_FALSE(table->quietOwnRejoin);
        EXPECT_TRUE(table->panel->saw("validate"));
        EXPECT_FALSE(table->panel->saw("jackpot 0 0"));
        // Dialogs live in a shared manager and would be counted in the next case if they stayed
        // open.
        DlgMgr::getInstance()->clearAll();
        room->destroy();
        GlobalVar::room = nullptr;
        room.reset();
        players.clear();
        sent.clear();
    }
}

TEST_F(VantoSceneTest, TheFirstJoinShowsAComingJackpotExceptAtMauBinh) {
    for (int kind : {kHoldem, static_cast<int>(kGameBinh)}) {
        SCOPED_TRACE(kind);
        openRoom(kind, 4, 1, false);
        // Has to be set before showTable, because the scene's first join, made in there, is what
        // looks at the countdown.
        room->jackpotCountdown = 2;
        PanelTable* table = showTable();
        bool banner = false;
        for (eng::Node* child : table->getChildren()) banner |= dynamic_cast<EffJackpot*>(child) != nullptr;
        EXPECT_EQ(kind == kHoldem, banner);
        // Hold'em keeps its countdown of 2, while for the other kind the join puts it at 100, and
        // there is neither a banner nor a jackpot tint.
        EXPECT_EQ(kind == kHoldem ? 2 : 100, room->jackpotCountdown);
        EXPECT_FALSE(table->firstJoinPending);
        eng::Node* centre =
            table->getChildByTag(VantoScene::kTagBackground)->getChildByTag(VantoScene::kTagCenter);
        ASSERT_NE(centre, nullptr);
        if (kind == kHoldem) {
            EXPECT_EQ(eng::Color3B(217, 31, 221), centre->getColor()) << "the jackpot tint";
            eng::Node* below =
                table->getChildByTag(VantoScene::kTagBackground)->getChildByTag(VantoScene::kTagCenterBelow);
            EXPECT_EQ(eng::Color3B(217, 61, 241), below->getColor());
        } else {
            EXPECT_EQ(eng::Color3B(255, 31, 0), centre->getColor()) << "level 0's tint";
        }
        room->destroy();
        GlobalVar::room = nullptr;
        room.reset();
        players.clear();
    }
}

TEST_F(VantoSceneTest, TheHandOverSettlesTheJackpot) {
    PanelTable* table = runningHoldem();
    eng::Node* border =
        table->getChildByTag(VantoScene::kTagBackground)->getChildByTag(VantoScene::kTagJackpotBorder);
    ASSERT_NE(border, nullptr);
    room->jackpotMoney = 77000;
    // A countdown of 1 at the hand-over counts as a jackpot paid, so the panel gets the amount
    // with the won flag set and the border shows.
    room->jackpotCountdown = 1;
    table->handleGameResult(nullptr, 0, nullptr, nullptr, 0);
    run(0.4f);
    EXPECT_TRUE(border->isVisible()) << "a jackpot paid";
    EXPECT_TRUE(table->panel->saw("jackpot 77000 1"));

    table->startGame(0);
    // A second game is needed because the settling happens in the hand-over. With 5 left the
    // amount is still 77,000, but the won flag is off and the border is hidden again.
    room->jackpotCountdown = 5;
    table->handleGameResult(nullptr, 0, nullptr, nullptr, 0);
    run(0.4f);
    EXPECT_FALSE(border->isVisible());
    EXPECT_TRUE(table->panel->saw("jackpot 77000 0"));
    EXPECT_EQ(
        eng::Color3B(255, 31, 0),
        table->getChildByTag(VantoScene::kTagBackground)->getChildByTag(VantoScene::kTagCenter)->getColor())
        << "the level's tint is back";
}

TEST_F(VantoSceneTest, ATableWithoutPanelGetsNoFrame) {
    openRoom(kGameSlotMachine, 1, 0, false);
    room->jackpotCountdown = 1;
    PanelTable* table = showTable(false);
    EXPECT_EQ(nullptr, table->getChildByTag(VantoScene::kTagBackground));
    EXPECT_EQ(nullptr, table->getChildByTag(VantoScene::kTagRoomInfo));
    EXPECT_EQ(nullptr, table->changeBetButton);
    bool banner = false;
    for (eng::Node* child : table->getChildren()) banner |= dynamic_cast<EffJackpot*>(child) != nullptr;
    EXPECT_TRUE(banner) << "a due jackpot still shows its banner";
    // With no panel to record anything, a bet and a result only have to run through; the pending
    // flag shows that the hand-over still took place.
    table->handleUserBet(0, 100, false);
    table->handleGameResult(nullptr, 0, nullptr, nullptr, 0);
    run(0.4f);
    EXPECT_FALSE(table->resultPending);
}

TEST_F(VantoSceneTest, SupportWaitsForTheHandOverAndClosesOpenBoxes) {
    PanelTable* table = runningHoldem();
    int offered = 0;
    // The hook is global but holds a reference to the local `offered`, so it has to be cleared
    // before the test returns.
    ShopHooks::get().createSupportGoldWindow = [&offered](int amount) -> Dlg* {
        offered = amount;
        return Dlg::create();
    };
    MsgBox::create()->show("a box", false, 0);
    // Two effects at different times: open boxes close at once, while the offer of 5000 is kept
    // until the hand-over. Afterwards -1 marks that no offer is pending.
    table->activateBrokeSupport(5000);
    EXPECT_EQ(0, dialogsOf<MsgBox>());
    EXPECT_EQ(0, offered);
    table->handleGameResult(nullptr, 0, nullptr, nullptr, 0);
    run(0.4f);
    EXPECT_EQ(5000, offered);
    EXPECT_EQ(-1, table->pendingSupport);
    ShopHooks::clear();
}

TEST_F(VantoSceneTest, AGameWithoutItsOwnTableGetsThePlainTableWithItsQuitMenu) {
    openRoom(kHoldem, 7, 1, false);
    // An empty factory makes createForGame fall back to the plain table, whatever was registered
    // for this kind earlier.
    VantoScene::setTableFactory(kHoldem, nullptr);
    auto* plain = dynamic_cast<PlainTable*>(VantoScene::createForGame(kHoldem));
    ASSERT_NE(plain, nullptr);
    director->runWithScene(util_createSceneWithLayer(plain));
    frames(1);
    ASSERT_NE(plain->getQuitMenu(), nullptr);
    testsupport::ScreenDriver screen;
    EXPECT_TRUE(screen.showsText(util_moneyShorten(kBet)));
    // Taps nodes by name on the running screen, unlike the tests that pass tags to the menu;
    // twelve frames then let the panel open before an item is tapped.
    ASSERT_TRUE(screen.tap(MenuQuitRoom::kNameButton));
    screen.frames(12);
    ASSERT_TRUE(screen.tap(MenuQuitRoom::kNameLobby));
    deliver();
    // The room was opened with nobody playing, so the leave is sent at once and no hand-over is
    // needed.
    EXPECT_EQ(1, countSent(kCmdRequestLeftGameServer));
    EXPECT_EQ(nullptr, screen.find(MenuQuitRoom::kNameStand)) << "no seat to stand up from";
}
