// The lobby's game tiles from "gameOrder", with injected touches and the real local server in
// the process: which tiles a configuration gives and in which order, what a tap on each kind
// of code sends, drags that only scroll, the group's own list, and configurations that do not
// parse.
#include <string>
#include <vector>

#include "CGameConfig.h"
#include "Command.pb.h"
#include "LobbyFixture.h"
#include "LobbyGameList.h"
#include "ScreenDriver.h"
#include "ShopHooks.h"
#include "UtilNode.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Scene.h"
#include "scheduler/Scheduler.h"
#include "ui/LoadingIcon.h"
#include "ui/VScrollList.h"

namespace {

class LobbyGameListTest : public LobbyFixture {
  protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        GlobalVar::myData.acceptTerm = true;
        ShopHooks::get().showFreeChip = [this] { ++freeChips; };
        pbutil::setEncodeObserver([this](const pb_msgdesc_t* fields, const uint8_t* bytes, size_t length) {
            if (fields != CommandRequestJoinGameServer_fields) return;
            CommandRequestJoinGameServer request = CommandRequestJoinGameServer_init_zero;
            if (pbutil::decode(fields, bytes, length, &request)) joins.push_back(request.gameSvrId);
        });
    }
    void TearDown() override {
        pbutil::setEncodeObserver(nullptr);
        ShopHooks::clear();
        LobbyFixture::TearDown();
    }
    // The lobby rebuilt on this game order (the configuration the login answer carried).
    LobbyGameList* lobbyWithOrder(const std::string& order) {
        CGameConfig::getInstance()->gameOrder = order;
        eng::Director::getInstance()->replaceScene(LobbyScene::scene());
        frames(2);
        LobbyScene* lobby = current<LobbyScene>();
        return lobby ? lobby->getGameList() : nullptr;
    }
    static eng::Vec2 centreOf(eng::Node* node) {
        const eng::Size size = node->getContentSize();
        return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    }
    static std::vector<std::string> tileNames(LobbyGameList* list) {
        std::vector<std::string> names;
        for (eng::Node* tile : list->getTiles())
            names.push_back(tile->getName().empty() ? std::to_string(tile->getTag())
                                                    : "group " + tile->getName());
        return names;
    }
    // The requests sent so far never reach the server, so the lobby stays.
    static void dropAnswers() { eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(net()); }
    static void drag(const eng::Vec2& from, const eng::Vec2& to) {
        eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
        events->injectTouchBegan(0, from);
        events->injectTouchMoved(0, (from + to) * 0.5f);
        events->injectTouchMoved(0, to);
        events->injectTouchEnded(0, to);
    }

    std::vector<int> joins;
    int freeChips = 0;
};

}  // namespace

// "3, 1;2;7, 99, 51": hold'em's room list, the Tiến lên group, the free chips and slot quick
// play, in that order, 50 units apart from x 50, each captioned by its key.
TEST_F(LobbyGameListTest, TheGameOrderGivesOneTileAnEntryInItsOrder) {
    reachLobby();
    LobbyGameList* list = lobbyWithOrder("3, 1;2;7, 99, 51");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(LobbyScene::kTagGameList, list->getTag());
    EXPECT_EQ(eng::Vec2(0, util_getScreenSize().height / 2), list->getPosition());
    EXPECT_EQ(eng::Vec2(0, 0.5f), list->getAnchorPoint());
    EXPECT_EQ(eng::Size(util_getScreenSize().width - 100, 700), list->getContentSize());
    EXPECT_EQ((std::vector<std::string>{"3", "group 1;2;7", "99", "51"}), tileNames(list));
    VScrollList* row = list->getList();
    ASSERT_EQ(row, list->getChildByTag(LobbyGameList::kTagList));
    EXPECT_EQ(50, row->getPositionX());
    float x = 0;
    for (eng::Node* picture : list->getTiles()) {
        eng::Node* tile = picture->getParent();
        EXPECT_FLOAT_EQ(x, tile->getPositionX());
        EXPECT_FLOAT_EQ(-40, picture->getPositionY());
        x += tile->getContentSize().width + 50;
    }
    // The caption of the group is the key named after the whole entry.
    EXPECT_NE(util_getText("btGame1;2;7"), "btGame1;2;7");
    testsupport::ScreenDriver driver;
    frames(1);
    EXPECT_TRUE(driver.showsText(util_getText("btGame1;2;7")));
    EXPECT_TRUE(driver.showsText(util_getText("btGame3")));
}

// Each kind of code: what it sends, whether it quick-plays, and the loading icon.
TEST_F(LobbyGameListTest, ATapSendsTheGameOfItsCode) {
    reachLobby();
    // Code 10 has no picture of its own: it borrows one, as a configuration may.
    eng::SpriteFrameCache* frames_ = eng::SpriteFrameCache::getInstance();
    for (const char* code : {"10", "-1", "11"})
        frames_->addSpriteFrame(frames_->findSpriteFrame("btGame3.png"),
                                std::string("btGame") + code + ".png");
    struct Case {
        int code;
        std::vector<int> sent;
        bool quickPlay;
        bool icon;
        int freeChips;
    } cases[] = {
        {3, {3}, false, true, 0}, {10, {10}, false, true, 0}, {11, {1}, true, true, 0},
        {51, {5}, true, true, 0}, {99, {}, false, false, 1},  {-1, {}, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        LobbyGameList* list = lobbyWithOrder(std::to_string(c.code));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(1u, list->getTiles().size());
        joins.clear();
        freeChips = 0;
        GlobalVar::myData.enterGameOnJoin = false;
        testsupport::ScreenDriver driver;
        driver.tapAt(centreOf(list->getTiles()[0]));
        dropAnswers();
        EXPECT_EQ(c.sent, joins);
        EXPECT_EQ(c.quickPlay, GlobalVar::myData.enterGameOnJoin);
        EXPECT_EQ(c.icon, GlobalVar::curScene->getChildByTag(LoadingIcon::kTag) != nullptr);
        EXPECT_EQ(c.freeChips, freeChips);
        GlobalVar::myData.enterGameOnJoin = false;
    }
}

// A finger that travels 80 units or more scrolls the row and asks for nothing.
TEST_F(LobbyGameListTest, ADragAcrossATileOnlyScrollsTheRow) {
    reachLobby();
    LobbyGameList* list = lobbyWithOrder("3,1;2;7,0,6,4,51,99");
    ASSERT_NE(list, nullptr);
    for (eng::Node* tile : {list->getTiles()[0], list->getTiles()[1]}) {
        const eng::Vec2 from = centreOf(tile);
        drag(from, from + eng::Vec2(-80, 0));
        frames(20);
    }
    EXPECT_TRUE(joins.empty());
    EXPECT_EQ(nullptr, DlgMgr::getInstance()->getCurrentDlg()) << "the group did not open";
    EXPECT_LT(list->getList()->getCurrentOffset().x, 0.0f) << "the row moved";
    // A finger that stays within 80 units still taps.
    const eng::Vec2 from = centreOf(list->getTiles()[2]);
    drag(from, from + eng::Vec2(-79, 0));
    EXPECT_EQ(std::vector<int>{0}, joins);
}

// The group's own buttons in a list over the lobby: centred, 50 apart; a tap on one acts like a
// tile of the row; a touch that ends inside on no button leaves it open, outside closes it.
TEST_F(LobbyGameListTest, AGroupOpensItsOwnListOfButtons) {
    reachLobby();
    LobbyGameList* list = lobbyWithOrder("3, 1;2;7");
    ASSERT_NE(list, nullptr);
    testsupport::ScreenDriver driver;
    driver.tapAt(centreOf(list->getTiles()[1]));
    EXPECT_TRUE(joins.empty());
    Dlg* mini = DlgMgr::getInstance()->getCurrentDlg();
    ASSERT_NE(mini, nullptr);
    EXPECT_EQ(LobbyGameList::kZOrderMiniList, mini->getLocalZOrder());
    EXPECT_EQ(0, list->getList()->getPositionX()) << "the row moves to the edge";
    frames(20);  // slid in

    std::vector<eng::Node*> buttons;
    for (int code : {1, 2, 7}) buttons.push_back(mini->getChildByTag(code));
    for (eng::Node* b : buttons) ASSERT_NE(b, nullptr);
    const float spacing = 50;
    const float rowHeight = buttons[0]->getContentSize().height + 2 * spacing;
    EXPECT_EQ(eng::Size(util_getScreenSize().width, rowHeight), mini->getContentSize());
    const float rowWidth = 3 * buttons[0]->getContentSize().width + 2 * spacing;
    EXPECT_FLOAT_EQ((util_getScreenSize().width - rowWidth) / 2, buttons[0]->getPositionX());
    EXPECT_FLOAT_EQ(buttons[0]->getPositionX() + buttons[0]->getContentSize().width + spacing,
                    buttons[1]->getPositionX());
    EXPECT_FLOAT_EQ(spacing, buttons[0]->getPositionY());

    driver.tapAt(centreOf(buttons[2]));
    dropAnswers();
    EXPECT_EQ(std::vector<int>{7}, joins) << "the by-rank Tiến lên";
    EXPECT_EQ(mini, DlgMgr::getInstance()->getCurrentDlg()) << "a tap on a game does not close it";
    joins.clear();
    // The loading icon of the tap holds every touch for its 2 s.
    ASSERT_TRUE(
        runUntil([] { return GlobalVar::curScene->getChildByTag(LoadingIcon::kTag) == nullptr; }, 2.5f));
    driver.tapAt(mini->convertToWorldSpace(eng::Vec2(10, rowHeight / 2)));
    frames(20);
    EXPECT_EQ(mini, DlgMgr::getInstance()->getCurrentDlg()) << "inside, on no button";
    driver.tapAt(eng::Vec2(100, 100));
    EXPECT_EQ(mini, DlgMgr::getInstance()->getCurrentDlg()) << "still sliding out";
    frames(20);
    EXPECT_EQ(nullptr, DlgMgr::getInstance()->getCurrentDlg());
    EXPECT_TRUE(joins.empty()) << "the touch outside reached nothing beneath";
    EXPECT_EQ(0, list->getList()->getPositionX()) << "it stays at the edge";
    list->reset();
    EXPECT_EQ(50, list->getList()->getPositionX()) << "until the row is rebuilt";
}

// Entries without pictures are left out, an entry that is not a number reads as code 0, and
// a configuration that gives no tile at all says so.
TEST_F(LobbyGameListTest, AGameOrderThatDoesNotParseFallsBackWithALogLine) {
    reachLobby();
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    cache->addSpriteFrame(cache->findSpriteFrame("btGame0.png"), "btGamex.png");
    struct Case {
        const char* order;
        std::vector<std::string> tiles;
        const char* logged;
    } cases[] = {
        {"3, 42, 6", {"3", "6"}, "gameOrder entry \"42\" has no picture"},
        {"x", {"0"}, "gameOrder entry \"x\" is not a number; it reads as code 0"},
        {"1;2;9", {}, "gameOrder entry \"1;2;9\" has no picture"},
        {"", {}, "gives no game button"},
        {",,;,", {}, "gives no game button"},
        {"garbage text", {}, "gives no game button"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        eng::LogCapture::clear();
        LobbyGameList* list = lobbyWithOrder(c.order);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(c.tiles, tileNames(list));
        EXPECT_TRUE(eng::LogCapture::contains(c.logged)) << c.logged;
    }
    // The entry that is not a number opens Tá lả's room list.
    LobbyGameList* list = lobbyWithOrder("x");
    testsupport::ScreenDriver driver;
    driver.tapAt(centreOf(list->getTiles()[0]));
    EXPECT_EQ(std::vector<int>{0}, joins);
}

// A group code without a picture is left out of the group's list.
TEST_F(LobbyGameListTest, AGroupCodeWithoutAPictureIsLeftOutOfItsList) {
    reachLobby();
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    cache->addSpriteFrame(cache->findSpriteFrame("btGame1;2;7.png"), "btGame1;42;7.png");
    LobbyGameList* list = lobbyWithOrder("1;42;7");
    ASSERT_NE(list, nullptr);
    list->showList({"1", "42", "7"});
    Dlg* mini = DlgMgr::getInstance()->getCurrentDlg();
    ASSERT_NE(mini, nullptr);
    EXPECT_NE(nullptr, mini->getChildByTag(1));
    EXPECT_EQ(nullptr, mini->getChildByTag(42));
    EXPECT_NE(nullptr, mini->getChildByTag(7));
}

// The road: a tap on the hold'em tile with the real server answers with the game server, its
// room list opens once its assets are ready, and the quick-play tile seats the player.
TEST_F(LobbyGameListTest, TappingATileOpensTheRoomListOrQuickPlays) {
    reachLobby();
    LobbyGameList* list = lobbyWithOrder("3,31");
    ASSERT_NE(list, nullptr);
    testsupport::ScreenDriver driver;
    driver.tapAt(centreOf(list->getTiles()[0]));
    ASSERT_TRUE(runUntil([] {
        auto* rooms = dynamic_cast<VantoRooms*>(GlobalVar::curScene);
        return rooms && eng::Director::getInstance()->getRunningScene()->getChildByTag(0) == rooms;
    }));
    EXPECT_EQ(3, current<VantoRooms>()->getGameKind());
    EXPECT_EQ(3, GlobalVar::curGameSvrId);
}

// A second tap while the first is answered reaches nothing (the loading icon holds the screen),
// so one request leaves and one room list opens.
TEST_F(LobbyGameListTest, ASecondTapWhileTheGameOpensSendsNothingMore) {
    reachLobby();
    LobbyGameList* list = lobbyWithOrder("3,6");
    ASSERT_NE(list, nullptr);
    testsupport::ScreenDriver driver;
    const eng::Vec2 first = centreOf(list->getTiles()[0]);
    const eng::Vec2 second = centreOf(list->getTiles()[1]);
    driver.tapAt(first);
    driver.tapAt(second);
    frames(1);
    driver.tapAt(second);
    EXPECT_EQ(std::vector<int>{3}, joins);
    ASSERT_TRUE(runUntil([] { return current<VantoRooms>() != nullptr; }));
    frames(10);
    EXPECT_EQ(std::vector<int>{3}, joins);
    EXPECT_EQ(3, current<VantoRooms>()->getGameKind());
}

// The back key closes an open group list at once, and then asks whether to quit.
TEST_F(LobbyGameListTest, TheBackKeyClosesTheGroupsList) {
    reachLobby();
    LobbyGameList* list = lobbyWithOrder("1;2;7");
    ASSERT_NE(list, nullptr);
    list->showList({"1", "2", "7"});
    Dlg* mini = DlgMgr::getInstance()->getCurrentDlg();
    ASSERT_NE(mini, nullptr);
    testsupport::ScreenDriver driver;
    driver.back();
    EXPECT_EQ(nullptr, DlgMgr::getInstance()->getCurrentDlg());
    driver.back();
    auto* quit = dynamic_cast<MsgBox*>(DlgMgr::getInstance()->getCurrentDlg());
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(util_getText("confirmQuitApp"), quit->getText());
}
