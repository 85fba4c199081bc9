// The room lists with the real local server: the rows made from an answer and their order, the
// tabs, the row texts and what a tap on a row does, the back key, and taps while the table
// replaces the list.
#include <array>
#include <set>

#include "RoomListFixture.h"
#include "VantoScene.h"
#include "nodes/Label.h"

namespace {

class RoomListTest : public RoomListFixture {};

TEST_F(RoomListTest, AnAnswerGivesOpenRoomsThenTheListsOwnRowsThenFullRooms) {
    openRoomList(3);  // hold'em, seven seats
    const int seats = GlobalVar::curGameSvrConfig->roomMaxUser;
    ASSERT_EQ(7, seats);
    srand48(7);
    // Rooms of 4, 7 and 2 players; the second one's level arrives negative.
    rooms()->handleRoomList(
        serverAnswer({{0, 500, 4, 0, 900, 11, 5}, {-3, 1000, 7, 1, 0, 12, 9}, {0, 2000, 2, 1, 0, 13, 9}}));
    const CommandNotifyRoomList& server = rooms()->getServerRooms();
    EXPECT_EQ(0, server.roomLevel[1]) << "a negative level is stored as 0";
    const CommandNotifyRoomList& local = rooms()->getLocalRooms();
    for (pb_size_t n : {local.roomLevel_count, local.minBet_count, local.userCount_count,
                        local.roomState_count, local.jackpot_count, local.jackpotCountdown_count})
        EXPECT_EQ(local.roomId_count, n) << "every column has a value for every row";

    std::vector<RoomItem*> shown = allRows();
    ASSERT_EQ(3 + local.roomId_count, shown.size());
    EXPECT_EQ(11, shown[0]->getRoomId());
    EXPECT_EQ(13, shown[1]->getRoomId());
    // Three create rows at the level's bets, then 5 to 9 tries at invented full rooms.
    const SGameLogicParam& level = GlobalVar::curGameSvrConfig->gameLogicParams[0];
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(RoomItem::kRoomIdCreate, shown[2 + k]->getRoomId());
        EXPECT_EQ(level.moneyBet[k], shown[2 + k]->getBet());
    }
    const int invented = static_cast<int>(local.roomId_count) - 3;
    EXPECT_GE(invented, 5);
    EXPECT_LE(invented, 9);
    std::set<int> ids = {11, 12, 13};
    for (int i = 0; i < invented; ++i) {
        auto* r = dynamic_cast<PokerRoomItem*>(shown[5 + i]);
        EXPECT_TRUE(ids.insert(r->getRoomId()).second)
            << "invented room " << r->getRoomId() << " repeats an id";
        EXPECT_EQ("7/7", text(r->getPlayersLabel())) << "an invented room is full";
        EXPECT_EQ(PokerRoomItem::kFullOpacity, r->getEnterPicture()->getOpacity());
    }
    auto* full = dynamic_cast<PokerRoomItem*>(shown.back());
    EXPECT_EQ(12, full->getRoomId()) << "the full server room comes last";
    EXPECT_EQ(nullptr, full->getParentList()) << "a full server room does not answer touches";
    EXPECT_EQ(rooms()->getRowList(), dynamic_cast<PokerRoomItem*>(shown[0])->getParentList());
}

TEST_F(RoomListTest, LevelsWithoutSomeBetsAndInventedJackpots) {
    openRoomList(3);
    SGameLogicParam& level = GlobalVar::curGameSvrConfig->gameLogicParams[0];
    const SGameLogicParam saved = level;
    // {absent, 1000, 5000}: two create rows; the draw picks position 0 or 1 only.
    level.moneyBet[0] = -1;
    level.moneyBet[1] = 1000;
    level.moneyBet[2] = 5000;
    for (long seed = 1; seed <= 40; ++seed) {
        srand48(seed);
        rooms()->handleRoomList(serverAnswer({}));
        const CommandNotifyRoomList& local = rooms()->getLocalRooms();
        ASSERT_GE(local.roomId_count, 2u);
        EXPECT_EQ(1000, local.minBet[0]);
        EXPECT_EQ(5000, local.minBet[1]);
        for (pb_size_t i = 2; i < local.roomId_count; ++i) {
            EXPECT_EQ(1000, local.minBet[i]) << "seed " << seed << ": no invented room at 5,000";
            EXPECT_GE(local.jackpot[i], 0);
            EXPECT_LE(local.jackpot[i], 66000) << "at most 99 / 1.5 times the bet";
        }
    }
    // j = 50 at 1,000 gives 33,333 in single precision.
    EXPECT_EQ(33333, static_cast<int64_t>((50.0f / 1.5f) * 1000.0f));
    // A level without any bet: no rows of its own and a log line, never a division by zero.
    for (int k = 0; k < 5; ++k) level.moneyBet[k] = -1;
    rooms()->handleRoomList(serverAnswer({}));
    EXPECT_EQ(0u, rooms()->getLocalRooms().roomId_count);
    EXPECT_TRUE(eng::LogCapture::contains("has no bet"));
    level = saved;
}

TEST_F(RoomListTest, RowTexts) {
    openRoomList(3);
    const SGameSvrParam* cfg = GlobalVar::curGameSvrConfig;
    rooms()->handleRoomList(serverAnswer({{0, 1000, 3, 1, 4500, 7, 2}, {0, 1000, 3, 1, 4500, 8, 3}}));
    PokerRoomItem* near = row(0);
    ASSERT_NE(near, nullptr);
    EXPECT_EQ("8", text(near->getRoomNoLabel())) << "room 7 shows as number 8";
    EXPECT_EQ("$" + util_moneyShorten(1000) + "/$" + util_moneyShorten(2000), text(near->getBetLabel()));
    EXPECT_EQ("$" + util_moneyShorten(1000LL * cfg->minMoneyRatio) + "/$" +
                  util_moneyShorten(1000LL * cfg->maxMoneyRatio),
              text(near->getMoneyLabel()));
    EXPECT_EQ("3/7", text(near->getPlayersLabel()));
    EXPECT_TRUE(near->getLight()->isVisible()) << "the jackpot pays within two games";
    EXPECT_EQ(eng::Color3B(0, 0, 0), near->getJackpotLabel()->getColor());
    PokerRoomItem* far = row(1);
    EXPECT_FALSE(far->getLight()->isVisible());
    EXPECT_EQ(eng::Color3B(255, 255, 255), far->getJackpotLabel()->getColor());
    PokerRoomItem* create = row(firstCreateRow());
    EXPECT_EQ("NEW", text(create->getRoomNoLabel()));
    EXPECT_EQ(eng::Color3B(255, 255, 0), create->getRoomNoLabel()->getColor());
    EXPECT_EQ("0/7", text(create->getPlayersLabel()));
    EXPECT_EQ("$0", text(create->getJackpotLabel()));
}

TEST_F(RoomListTest, TheOtherGamesRowsShowOneBetAndTheLeastMoney) {
    struct Case {
        int kind;
        bool players;
    };
    for (Case c : {Case{0, true}, Case{4, true}, Case{5, false}}) {
        SCOPED_TRACE(c.kind);
        openRoomList(c.kind);
        const SGameSvrParam* cfg = GlobalVar::curGameSvrConfig;
        PokerRoomItem* r = row(firstCreateRow());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ("$" + util_moneyShorten(r->getBet()), text(r->getBetLabel()));
        EXPECT_EQ("$" + util_moneyShorten(r->getBet() * cfg->minMoneyRatio), text(r->getMoneyLabel()));
        EXPECT_EQ(c.players, r->getPlayersLabel()->isVisible());
        if (c.kind == 5) {
            EXPECT_FALSE(rooms()->getCreateRoomButton()->isVisible()) << "a slot machine is never created";
            size_t bets = 0;
            for (int64_t bet : GlobalVar::curGameSvrConfig->gameLogicParams[0].moneyBet) bets += bet >= 0;
            EXPECT_EQ(bets, allRows().size()) << "one machine per bet of the level";
        }
        sendHeader(kCmdRequestLeftGameServer);
        ASSERT_TRUE(runUntil([] { return current<LobbyScene>() != nullptr; }));
        frames(2);
    }
}

TEST_F(RoomListTest, ATapChecksTheMoneyBeforeItJoins) {
    openRoomList(0);  // Tá lả: four seats, levels 0..3
    // A full invented room: nothing happens.
    std::vector<RoomItem*> shown = allRows();
    size_t fullRow = shown.size();
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i]->getPlayers() >= 100) fullRow = i;
    ASSERT_LT(fullRow, shown.size());
    tapRow(fullRow);
    EXPECT_EQ(0, net()->getPendingCount()) << "a full room cannot be entered";

    // A level-1 row for a player whose money belongs to level 0: the level's minimum.
    rooms()->handleRoomList(serverAnswer({{1, 10000, 1, 0, 0, 40, 9}}));
    row(0)->setLevelMinMoney(200000);
    tapRow(0);
    EXPECT_EQ(0, net()->getPendingCount());
    ASSERT_FALSE(boxTexts().empty());
    auto* amount = dynamic_cast<eng::Label*>(
        eng::ui::Helper::seekNodeByName(DlgMgr::getInstance()->getCurrentDlg(), "notEligibleAmount"));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ("200.000", amount->getString());
    EXPECT_NE(std::string::npos, boxTexts().back().find(util_getText("level1")));
    DlgMgr::getInstance()->getCurrentDlg()->removeFromParent();

    // Level 0 but short of bet x minMoneyRatio: that product.
    GlobalVar::myInfo->money = 15000;
    rooms()->handleRoomList(serverAnswer({{0, 2000, 1, 0, 0, 41, 9}}));
    tapRow(0);
    amount = dynamic_cast<eng::Label*>(
        eng::ui::Helper::seekNodeByName(DlgMgr::getInstance()->getCurrentDlg(), "notEligibleAmount"));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ("20.000", amount->getString());
    DlgMgr::getInstance()->getCurrentDlg()->removeFromParent();
    GlobalVar::myInfo->money = 300000;

    // A tap that slides 80 units or ends below y 210 does nothing.
    rooms()->handleRoomList(serverAnswer({}));
    eng::Director* director = eng::Director::getInstance();
    PokerRoomItem* create = row(firstCreateRow());
    scrollTo(create);
    const eng::Vec2 centre = create->convertToWorldSpace(eng::Vec2(1280, 100));
    director->getEventDispatcher()->injectTouchBegan(1, centre);
    director->getEventDispatcher()->injectTouchEnded(1, centre + eng::Vec2(0, 85));
    EXPECT_EQ(0, net()->getPendingCount());

    // Enough money: the create row makes a room at its bet, and the table replaces the list.
    const int64_t bet = create->getBet();
    tapRow(firstCreateRow());
    EXPECT_EQ(1, net()->getPendingCount());
    ASSERT_TRUE(runUntil([] { return GlobalVar::room != nullptr && current<VantoScene>(); }));
    EXPECT_EQ(bet, GlobalVar::room->minBet);
}

// The list's own check passes on what the client believes; the server decides on its own record
// of the wallet, and its refusal is shown as the failure's message, on the list that stays.
TEST_F(RoomListTest, AJoinTheServerRefusesShowsItsMessage) {
    openRoomList(0);
    const int64_t storedMoney = GlobalVar::myInfo->money;
    GlobalVar::myInfo->money = 2000000000;  // the client's copy only: the top level's rows
    testsupport::ScreenDriver driver;
    const int lists = rooms()->getListCount();
    ASSERT_TRUE(driver.tap("btRefresh"));
    ASSERT_TRUE(runUntil([lists] { return rooms()->getListCount() > lists; }));
    ASSERT_EQ(3, rooms()->getCurrentTab());
    // The dearest create row of the list.
    size_t dearest = firstCreateRow();
    std::vector<RoomItem*> shown = allRows();
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i]->getRoomId() == RoomItem::kRoomIdCreate && row(i)->getBet() > row(dearest)->getBet())
            dearest = i;
    ASSERT_LT(dearest, shown.size());
    ASSERT_GT(row(dearest)->getBet() * 10, storedMoney) << "the row must be beyond the stored wallet";
    tapRow(dearest);
    EXPECT_EQ(1, net()->getPendingCount());
    ASSERT_TRUE(runUntil([] { return !boxTexts().empty(); }));
    EXPECT_EQ(util_getConfig("error-11", eng::Value("")).asString(), boxTexts().back());
    EXPECT_EQ(nullptr, GlobalVar::room);
    EXPECT_NE(nullptr, rooms()) << "the room list stays the current scene";
}

TEST_F(RoomListTest, TabsFromThePlayersLevelUp) {
    openRoomList(1);
    // 5,000,000 chips: level 1's window holds them, level 0's does not.
    GlobalVar::myInfo->money = 5000000;
    testsupport::ScreenDriver driver;
    const int before = rooms()->getListCount();
    ASSERT_TRUE(driver.tap("btRefresh"));
    ASSERT_TRUE(runUntil([before] { return rooms()->getListCount() > before; }));
    EXPECT_EQ(1, rooms()->getCurrentTab());
    EXPECT_EQ(eng::Color3B(0, 0, 0), rooms()->getTabLabel(1)->getColor());
    EXPECT_EQ(255, rooms()->getTabLabel(1)->getOpacity());
    EXPECT_EQ(PokerRoomList::kOtherTabOpacity, rooms()->getTabLabel(0)->getOpacity());
    eng::Node* highlight = rooms()->getTabContainer()->getChildByTag(PokerRoomList::kTagHighlight);
    EXPECT_EQ(rooms()->getTabLabel(1)->getPosition(), highlight->getPosition());

    const int lists = rooms()->getListCount();
    driver.tap("tab0");
    frames(4);
    EXPECT_EQ(1, rooms()->getCurrentTab()) << "a level below the player's cannot be chosen";
    EXPECT_EQ(lists, rooms()->getListCount());

    driver.tap("tab3");
    ASSERT_TRUE(runUntil([lists] { return rooms()->getListCount() > lists; }));
    EXPECT_EQ(3, rooms()->getCurrentTab());
    EXPECT_EQ(rooms()->getTabLabel(3)->getPosition(), highlight->getPosition());
    EXPECT_EQ(3, allRows().front()->getGameType());

    // Refresh asks for the player's own level again.
    driver.tap("btRefresh");
    ASSERT_TRUE(runUntil([] { return rooms()->getCurrentTab() == 1; }));
    EXPECT_EQ(rooms()->getTabLabel(1)->getPosition(), highlight->getPosition());
}

TEST_F(RoomListTest, QuickPlayAndTheBackKey) {
    openRoomList(6);
    testsupport::ScreenDriver driver;
    // The back key with a dialog open closes only the dialog.
    rooms()->onCreateRoom();
    ASSERT_NE(nullptr, dynamic_cast<GUICreateCustomBet*>(DlgMgr::getInstance()->getCurrentDlg()));
    driver.back();
    frames(1);
    EXPECT_EQ(nullptr, DlgMgr::getInstance()->getCurrentDlg());
    EXPECT_NE(nullptr, rooms());
    driver.back();
    ASSERT_TRUE(runUntil([] { return current<LobbyScene>() != nullptr; }));

    openRoomList(6);
    ASSERT_TRUE(driver.tap("btQuickPlay"));
    ASSERT_TRUE(runUntil([] { return GlobalVar::room != nullptr && current<VantoScene>(); }));
    EXPECT_EQ(GlobalVar::curGameSvrConfig->gameLogicParams[0].moneyBet[0], GlobalVar::room->minBet);
}

TEST_F(RoomListTest, TapsWhileTheTableReplacesTheListAreHarmless) {
    openRoomList(2);
    const size_t create = firstCreateRow();
    tapRow(create);
    for (int i = 0; i < 40 && !current<VantoScene>(); ++i) {
        tapRow(create);
        testsupport::ScreenDriver().tap("btQuickPlay");
        frames(1);
    }
    ASSERT_NE(nullptr, current<VantoScene>());
    frames(10);
    EXPECT_TRUE(boxTexts().empty()) << "no second join was refused";
    EXPECT_NE(nullptr, GlobalVar::room);
}

// Lobby -> each game's room list -> join -> the plain table -> back -> room list -> lobby, by taps.
TEST_F(RoomListTest, TheRoadThroughEveryGamesRoomList) {
    for (int kind = 0; kind < 8; ++kind) VantoScene::setTableFactory(kind, nullptr);
    testsupport::ScreenDriver driver;
    for (int kind = 0; kind < 8; ++kind) {
        SCOPED_TRACE(kind);
        openRoomList(kind);
        EXPECT_EQ(kind, rooms()->getGameKind());
        EXPECT_TRUE(driver.showsText(util_getText("curServerId" + std::to_string(kind))))
            << "the game's title";
        tapRow(firstCreateRow());
        ASSERT_TRUE(runUntil([] { return GlobalVar::room != nullptr && current<VantoScene>(); }));
        frames(2);
        // The table lets the player leave; the list comes back.
        for (int attempt = 0; attempt < 40 && GlobalVar::room; ++attempt) {
            sendHeader(kCmdRequestLeftRoom);
            runUntil([] { return GlobalVar::room == nullptr; }, 3.0f);
        }
        ASSERT_TRUE(runUntil([] { return rooms() && rooms()->getListCount() > 0; }));
        frames(2);
        ASSERT_TRUE(driver.tap("btBack"));
        ASSERT_TRUE(runUntil([] { return current<LobbyScene>() != nullptr; }));
        frames(2);
    }
}

}  // namespace
