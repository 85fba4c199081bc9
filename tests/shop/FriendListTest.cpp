// The friends list over the lobby: its rows from GlobalVar::friends, the order, each friend's
// dot, money, status and join button, the pictures through the downloader (and the cache), the
// invite and join buttons, and the status answer's refresh through the client's hook.
#include <gtest/gtest.h>

#include "CGameConfig.h"
#include "CUserInfo.h"
#include "GUIFriendList.h"
#include "ShopSocialFixture.h"
#include "Util.h"
#include "VantoRooms.h"
#include "network/FakeDownloadBackend.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "resources/Texture2D.h"
#include "sdl/SoftwareCanvas.h"
#include "support/ScreenDriver.h"
#include "ui/Button.h"
#include "ui/VScrollList.h"

namespace {

sFriendInfo friendOf(const std::string& id, const std::string& name, uint32_t uid, int64_t money = 0,
                     int gameSvrId = -1, int level = -1, int64_t bet = 0) {
    sFriendInfo f;
    f.socialId = id;
    f.name = name;
    f.uid = uid;
    f.money = money;
    f.gameSvrId = gameSvrId;
    f.gameType = level;
    f.roomBet = bet;
    return f;
}

class FriendListTest : public ShopSocialFixture {
  protected:
    GUIFriendList* openList() {
        GUIFriendList* list = GUIFriendList::create();
        EXPECT_NE(list, nullptr);
        if (!list) return nullptr;
        list->show();
        list->refresh();
        frames(1);
        return list;
    }
    static VScrollList* rowsOf(GUIFriendList* list) {
        return dynamic_cast<VScrollList*>(list->getChildByTag(GUIFriendList::kListTag));
    }
    // The friend items, top row first, left before right.
    static std::vector<eng::Node*> items(GUIFriendList* list) {
        std::vector<eng::Node*> rows(rowsOf(list)->getContainer()->getChildren().begin(),
                                     rowsOf(list)->getContainer()->getChildren().end());
        std::sort(rows.begin(), rows.end(),
                  [](eng::Node* a, eng::Node* b) { return a->getPositionY() > b->getPositionY(); });
        std::vector<eng::Node*> out;
        for (eng::Node* row : rows) {
            std::vector<eng::Node*> pair(row->getChildren().begin(), row->getChildren().end());
            std::sort(pair.begin(), pair.end(),
                      [](eng::Node* a, eng::Node* b) { return a->getPositionX() < b->getPositionX(); });
            out.insert(out.end(), pair.begin(), pair.end());
        }
        return out;
    }
    static std::vector<std::string> textsOf(eng::Node* item) {
        std::vector<std::string> texts;
        for (eng::Node* child : item->getChildren())
            if (auto* label = dynamic_cast<eng::Label*>(child)) texts.push_back(label->getString());
        return texts;
    }
    static bool hasText(eng::Node* item, const std::string& text) {
        for (const std::string& t : textsOf(item))
            if (t == text) return true;
        return false;
    }
    static eng::ui::Button* joinOf(eng::Node* item) {
        for (eng::Node* child : item->getChildren())
            if (auto* button = dynamic_cast<eng::ui::Button*>(child)) return button;
        return nullptr;
    }
    // The sprites of an item drawn from a picture name.
    static eng::Sprite* spriteOf(eng::Node* item, const char* picture) {
        const std::string frame = util_getAssetName(picture);
        for (eng::Node* child : item->getChildren()) {
            auto* sprite = dynamic_cast<eng::Sprite*>(child);
            if (sprite && sprite->getSpriteFrameName() == frame) return sprite;
        }
        return nullptr;
    }
    static eng::Node* frameOf(eng::Node* item) { return spriteOf(item, Constants::ASS_ICO_AVATAR); }
    // A small encoded picture.
    static std::vector<unsigned char> pictureBytes() {
        auto canvas = eng::SoftwareCanvas::create(8, 8);
        const std::string path = eng::FileUtils::getInstance()->getWritablePath() + "friend.png";
        EXPECT_TRUE(canvas && canvas->savePng(path));
        return eng::FileUtils::getInstance()->getDataFromFile(path);
    }
};

}  // namespace

// Known players first, richest first (money compared signed); unknown friends after them.
TEST_F(FriendListTest, KnownFriendsComeFirstRichestFirst) {
    const sFriendInfo unknown = friendOf("1", "u", 0, 9000000);
    const sFriendInfo rich = friendOf("2", "r", 5, 5000);
    const sFriendInfo poor = friendOf("3", "p", 6, 100);
    const sFriendInfo negative = friendOf("4", "n", 7, -5);
    struct Case {
        sFriendInfo a, b;
        bool before;
    };
    const Case cases[] = {
        {rich, poor, true},    {poor, rich, false},    {poor, negative, true},    {negative, poor, false},
        {rich, unknown, true}, {unknown, rich, false}, {unknown, unknown, false}, {rich, rich, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.name + " before " + c.b.name);
        EXPECT_EQ(c.before, GUIFriendList::comp(c.a, c.b));
    }
    GlobalVar::friends = {unknown, negative, poor, friendOf("5", "u2", 0), rich};
    GUIFriendList* list = openList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(5u, GlobalVar::friends.size());
    EXPECT_EQ("r", GlobalVar::friends[0].name);
    EXPECT_EQ("p", GlobalVar::friends[1].name);
    EXPECT_EQ("n", GlobalVar::friends[2].name);
    EXPECT_EQ(0u, GlobalVar::friends[3].uid);
    EXPECT_EQ(0u, GlobalVar::friends[4].uid);
    const std::vector<eng::Node*> shown = items(list);
    ASSERT_EQ(5u, shown.size());
    EXPECT_TRUE(hasText(shown[0], "r"));
    EXPECT_TRUE(hasText(shown[2], "n"));
    EXPECT_TRUE(eng::LogCapture::contains("[GUIFriendList] refresh with friends count: 5"));
}

// Without friends only the "emptyFriends" text shows; friends found later take its place.
TEST_F(FriendListTest, WithoutFriendsTheListShowsTheEmptyText) {
    GUIFriendList* list = openList();
    ASSERT_NE(list, nullptr);
    auto* empty = dynamic_cast<eng::Label*>(list->getChildByTag(GUIFriendList::kTagEmptyLabel));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(util_getText("emptyFriends"), empty->getString());
    EXPECT_EQ(0u, rowsOf(list)->getContainer()->getChildrenCount());
    EXPECT_TRUE(runUntil([this] { return sent(kCmdRequestFriendsStatus); }))
        << "showing the list asks for the friends' status";
    list->refresh();
    EXPECT_EQ(1u, [&] {
        size_t n = 0;
        for (eng::Node* child : list->getChildren()) n += child->getTag() == GUIFriendList::kTagEmptyLabel;
        return n;
    }()) << "one text, however often it refreshes";
    GlobalVar::friends = {friendOf("1", "Lan", 0)};
    list->refresh();
    EXPECT_EQ(nullptr, list->getChildByTag(GUIFriendList::kTagEmptyLabel));
    EXPECT_EQ(1u, rowsOf(list)->getContainer()->getChildrenCount());
}

// Two friends to a row: an odd count leaves the right half of the last row empty.
TEST_F(FriendListTest, AnOddCountLeavesTheLastRowHalfEmpty) {
    GlobalVar::friends = {friendOf("1", "a", 0), friendOf("2", "b", 0), friendOf("3", "c", 0)};
    GUIFriendList* list = openList();
    ASSERT_NE(list, nullptr);
    eng::Node* container = rowsOf(list)->getContainer();
    ASSERT_EQ(2u, container->getChildrenCount());
    std::vector<size_t> counts;
    for (eng::Node* row : container->getChildren()) {
        EXPECT_EQ(2 * GUIFriendList::kItemWidth, row->getContentSize().width);
        counts.push_back(row->getChildrenCount());
    }
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ((std::vector<size_t>{1, 2}), counts);
}

// A friend the local server does not know: grey dot, no money, "offline", no join button; a
// known one in a game: green dot, his money, the game's name and a join button named by his id
// and tagged with the game, disabled when his table is beyond the player's means.
TEST_F(FriendListTest, EachFriendShowsWhatTheServerKnowsOfHim) {
    CGameConfig* config = CGameConfig::getInstance();
    ASSERT_TRUE(config->canJoinGameType(GlobalVar::myInfo, 0, -1, 3)) << "the player fits hold'em level 0";
    GlobalVar::friends = {friendOf("1", "Lan", 0, 0, 3, 0, -1), friendOf("2", "Minh", 42, 1500000, 3, 0, -1),
                          friendOf("3", "Huy", 43, 900, 3, -1, 0), friendOf("4", "Hà", 44, 10, -1, -1, 0)};
    GUIFriendList* list = openList();
    ASSERT_NE(list, nullptr);
    const std::vector<eng::Node*> shown = items(list);
    ASSERT_EQ(4u, shown.size());

    eng::Node* minh = shown[0];
    EXPECT_TRUE(hasText(minh, "Minh"));
    EXPECT_TRUE(hasText(minh, "$" + util_moneyShorten(1500000)));
    EXPECT_TRUE(hasText(minh, util_getText("curServerId3")));
    EXPECT_EQ(eng::Color3B(76, 217, 100), spriteOf(minh, Constants::ASS_ICO_DOT_ONLINE)->getColor());
    eng::ui::Button* join = joinOf(minh);
    ASSERT_NE(join, nullptr);
    EXPECT_EQ("42", join->getName());
    EXPECT_EQ(3, join->getTag());
    EXPECT_TRUE(join->isEnabled());

    // In a room without a level (-1): the button is there but off, dimmed.
    eng::Node* huy = shown[1];
    ASSERT_NE(joinOf(huy), nullptr);
    EXPECT_FALSE(joinOf(huy)->isEnabled());
    EXPECT_EQ(51, joinOf(huy)->getOpacity());

    // In no game server: the lobby, no button.
    eng::Node* ha = shown[2];
    EXPECT_TRUE(hasText(ha, util_getText("lobby")));
    EXPECT_EQ(nullptr, joinOf(ha));

    eng::Node* lan = shown[3];
    EXPECT_TRUE(hasText(lan, "Lan"));
    EXPECT_TRUE(hasText(lan, util_getText("offline")));
    EXPECT_EQ(eng::Color3B(166, 166, 166), spriteOf(lan, Constants::ASS_ICO_DOT_ONLINE)->getColor());
    EXPECT_EQ(nullptr, spriteOf(lan, Constants::ASS_ICO_COIN_BIG));
    EXPECT_EQ(nullptr, joinOf(lan));
    for (const std::string& t : textsOf(lan)) EXPECT_EQ(std::string::npos, t.find('$')) << t;
}

TEST_F(FriendListTest, StatusTextNamesTheGameTheLobbyOrOffline) {
    struct Case {
        sFriendInfo info;
        std::string shown;
    };
    const Case cases[] = {
        {friendOf("1", "a", 5, 0, 6), util_getText("curServerId6")},
        {friendOf("1", "a", 5, 0, -1), util_getText("lobby")},
        {friendOf("1", "a", 0, 0, 6), util_getText("offline")},
        {friendOf("1", "a", 0, 0, -1), util_getText("offline")},
        {friendOf("1", "a", 5, 0, 99), util_getText("offline")},  // a game kind without a name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info.gameSvrId);
        EXPECT_EQ(c.shown, GUIFriendList::statusText(c.info));
    }
}

// The join button acts in the lobby only: there it opens the friend's game and asks to join him
// (the server refuses, he is not logged in, and says so).
TEST_F(FriendListTest, JoiningAFriendWorksFromTheLobbyOnly) {
    GlobalVar::friends = {friendOf("2", "Minh", 42, 1500000, 3, 0, -1)};
    GUIFriendList* list = openList();
    ASSERT_NE(list, nullptr);
    eng::ui::Button* join = joinOf(items(list)[0]);
    ASSERT_NE(join, nullptr);

    BaseScene* lobby = GlobalVar::curScene;
    GlobalVar::curScene = nullptr;
    list->onTouchJoinRoom(join, eng::ui::Widget::TouchEventType::ENDED);
    frames(10);
    GlobalVar::curScene = lobby;
    EXPECT_EQ(3, list->joinGameSvrId);
    EXPECT_FALSE(sent(kCmdRequestJoinRoomWithFriend)) << "away from the lobby nothing is asked";

    // The status answer has rebuilt the rows meanwhile.
    join = joinOf(items(list)[0]);
    ASSERT_NE(join, nullptr);
    list->onTouchJoinRoom(join, eng::ui::Widget::TouchEventType::ENDED);
    ASSERT_TRUE(runUntil([this] { return sent(kCmdRequestJoinRoomWithFriend); }));
    EXPECT_TRUE(runUntil([] { return dynamic_cast<VantoRooms*>(GlobalVar::curScene) != nullptr; }))
        << "the friend's game's room list opens";
}

// The invite button closes the list and opens the free-chip offer.
TEST_F(FriendListTest, InvitingLeadsToTheFreeChips) {
    int freeChips = 0;
    ShopHooks::get().showFreeChip = [&] { ++freeChips; };
    GUIFriendList* list = openList();
    ASSERT_NE(list, nullptr);
    testsupport::ScreenDriver driver;
    ASSERT_TRUE(driver.tap(GUIFriendList::kNameInvite));
    frames(1);
    EXPECT_EQ(1, freeChips);
    EXPECT_EQ(nullptr, GUIFriendList::getInstance());
    EXPECT_EQ(nullptr, dynamic_cast<GUIFriendList*>(DlgMgr::getInstance()->getCurrentDlg()));
}

// A picture in the cache is shown at once, and nothing is fetched.
TEST_F(FriendListTest, ACachedPictureNeedsNoDownload) {
    eng::Texture2D* texture = [&] {
        const std::vector<unsigned char> bytes = pictureBytes();
        return GUIFriendList::_createTex(bytes.data(), bytes.size());
    }();
    ASSERT_NE(texture, nullptr);
    GlobalVar::avaDB[util_getAvaUrlFB("1001")] = texture;
    GlobalVar::friends = {friendOf("1001", "Lan", 0)};
    GUIFriendList* list = openList();
    ASSERT_NE(list, nullptr);
    eng::Node* frame = frameOf(items(list)[0]);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(1u, frame->getChildrenCount());
    auto* picture = dynamic_cast<eng::Sprite*>(frame->getChildren().at(0));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(texture, picture->getTexture());
    EXPECT_FLOAT_EQ(frame->getContentSize().height, picture->getContentSize().height * picture->getScaleY());
    EXPECT_TRUE(backend->getRequests().empty());
}

// A picture fetched while the list is open lands in its frame and the cache; one for a row that
// a refresh replaced only fills the cache; one arriving after the list closed is dropped.
TEST_F(FriendListTest, DownloadedPicturesGoWhereTheyStillBelong) {
    const std::vector<unsigned char> bytes = pictureBytes();
    const std::string lan = util_getAvaUrlFB("1001"), minh = util_getAvaUrlFB("1002"),
                      ha = util_getAvaUrlFB("1003");
    backend->respond(lan, bytes, 2);
    backend->respond(minh, bytes, 4);
    backend->respond(ha, std::string("no picture"), 2);
    GlobalVar::friends = {friendOf("1001", "Lan", 0), friendOf("1003", "Hà", 0)};
    GUIFriendList* list = openList();
    ASSERT_NE(list, nullptr);
    frames(3);
    for (eng::Node* item : items(list)) {
        const bool isLan = hasText(item, "Lan");
        EXPECT_EQ(isLan ? 1u : 0u, frameOf(item)->getChildrenCount()) << (isLan ? "Lan" : "Hà");
    }
    EXPECT_EQ(1u, GlobalVar::avaDB.count(lan));
    EXPECT_EQ(0u, GlobalVar::avaDB.count(ha)) << "bytes that are no picture leave the frame empty";

    // Refreshed before Minh's picture comes: the new row is built, the old one gets nothing.
    GlobalVar::friends = {friendOf("1002", "Minh", 0)};
    list->refresh();
    list->refresh();
    frames(6);
    EXPECT_EQ(1u, GlobalVar::avaDB.count(minh));
    EXPECT_EQ(1u, frameOf(items(list)[0])->getChildrenCount()) << "the newest row has its picture, once";

    // Closed before the picture comes: nothing is kept.
    const std::string late = util_getAvaUrlFB("1004");
    backend->respond(late, bytes, 3);
    GlobalVar::friends = {friendOf("1004", "Quân", 0)};
    list->refresh();
    list->close();
    EXPECT_EQ(nullptr, GUIFriendList::getInstance());
    frames(6);
    EXPECT_EQ(0u, backend->getPendingCount());
    EXPECT_EQ(0u, GlobalVar::avaDB.count(late));
}

// The friends' status answer reaches the open list through the client's hook.
TEST_F(FriendListTest, TheStatusAnswerRefreshesTheOpenList) {
    ASSERT_TRUE(CLIENT::ClientHooks::get().refreshFriendList);
    CLIENT::ClientHooks::get().refreshFriendList();  // no list open: nothing happens
    GUIFriendList* list = openList();
    ASSERT_NE(list, nullptr);
    GlobalVar::friends = {friendOf("1", "a", 0), friendOf("2", "b", 0)};
    ASSERT_TRUE(runUntil([&] { return sent(kCmdRequestFriendsStatus); }));
    CLIENT::ClientHooks::get().refreshFriendList();
    EXPECT_EQ(1u, rowsOf(list)->getContainer()->getChildrenCount());
}

// A newer list takes over; the older one going does not take the newer one with it.
TEST_F(FriendListTest, TheNewestListIsTheOneReached) {
    GUIFriendList* first = GUIFriendList::create();
    first->retain();
    GUIFriendList* second = GUIFriendList::create();
    EXPECT_EQ(second, GUIFriendList::getInstance());
    first->release();
    EXPECT_EQ(second, GUIFriendList::getInstance());
}
