// Account notifications: the player's record, the scratch-card result, banners, invitations,
// friends and gift codes.
#include "ClientFixture.h"
#include "nodes/Label.h"
#include "scene/Scene.h"
#include "ui/HeadbandMessage.h"

namespace {

// These tests feed server notices to the client and check what the player would see or what the
// client would send back. Most records go through deliver(), which encodes them and hands the
// bytes to the dispatcher; the results are read from GlobalVar, the dialog list and the headbands
// of the current scene. Which screen was created last matters, so the tests create a lobby, room
// list or table before delivering. CountingRoomList stands in for a room list and counts its
// refresh requests. Callbacks in ClientHooks take the place of open dialogs.
class CountingRoomList : public VantoRooms {
  public:
    CountingRoomList() : VantoRooms(0) {}
    static CountingRoomList* create() {
        return eng::createWith(new (std::nothrow) CountingRoomList(),
                               [](CountingRoomList* s) { return s->init(); });
    }
    // Counts the request instead of passing it on, so a refresh shows up as a number and sends
    // nothing from here.
    void requestRoomList() override { ++requests; }
    int requests = 0;
};

class AccountTest : public ClientFixture {
  protected:
    // The base set-up must come first: it gives the director the view and renderer that the empty
    // scene and its first frame run on.
    void SetUp() override {
        ClientFixture::SetUp();
        eng::Director::getInstance()->runWithScene(eng::Scene::create());
        frames(1);
    }
    // Builds a record for player 1 in which only the money varies. The shared flag is set so that
    // a test can find it again in rewardFlags.
    static CommandNotifyMyInfo myInfo(int64_t money) {
        CommandNotifyMyInfo record = CommandNotifyMyInfo_init_default;
        record.cmdId = kCmdNotifyMyInfo;
        record.userInfo.uid = 1;
        std::snprintf(record.userInfo.userName, sizeof record.userInfo.userName, "me");
        record.userInfo.money = money;
        record.shared = true;
        return record;
    }
    // The texts of the headbands on the current scene.
    static std::vector<std::string> headbands() {
        // Looks only at labels that are direct children of a headband. The list is empty when
        // there is no current scene or no headband on it.
        std::vector<std::string> texts;
        if (!GlobalVar::curScene) return texts;
        for (eng::Node* child : GlobalVar::curScene->getChildren()) {
            if (!dynamic_cast<HeadbandMessage*>(child)) continue;
            for (eng::Node* part : child->getChildren())
                if (auto* label = dynamic_cast<eng::Label*>(part)) texts.push_back(label->getString());
        }
        return texts;
    }
};

TEST_F(AccountTest, ThePlayersRecordRefreshesTheScreenItIsShownOn) {
    LobbyScene* lobby = LobbyScene::create();
    deliver(myInfo(15500), CommandNotifyMyInfo_fields);
    ASSERT_NE(nullptr, GlobalVar::myInfo);
    EXPECT_EQ(15500, GlobalVar::myInfo->money);
    EXPECT_EQ(1, GlobalVar::myInfo->rewardFlags[kRewardShared]);
    // The expected text comes from the same shortening function, so the check does not depend on
    // how 15500 is written.
    EXPECT_EQ(util_moneyShorten(15500), lobby->getShownMoney());
    EXPECT_EQ("me", lobby->getShownName());

    // The room list is created after the lobby, so the second record finds it as the screen to
    // refresh.
    CountingRoomList* rooms = CountingRoomList::create();
    deliver(myInfo(100), CommandNotifyMyInfo_fields);
    EXPECT_EQ(1, rooms->requests) << "a room list asks for rows fitting the new money";
    RecordingTable* table = RecordingTable::create();
    deliver(myInfo(200), CommandNotifyMyInfo_fields);
    EXPECT_EQ(200, GlobalVar::myInfo->money);
    // With a table open the new money is stored, but none of the calls RecordingTable writes down
    // is made.
    EXPECT_TRUE(table->calls.empty());
    // Three records have been delivered by now and one is still held.
    EXPECT_EQ(1u, CLIENT::GameMsgHandle::getRecordCount()) << "replaced records are freed";
}

TEST_F(AccountTest, ScratchCardResults) {
    LobbyScene::create();
    deliver(myInfo(1000), CommandNotifyMyInfo_fields);
    // One result and the text it must produce. Codes 5 and 6 share a text, while 0 and 7 fall to
    // the unknown error.
    struct Case {
        bool success;
        uint64_t amount;
        int code;
        std::string text;
    } cases[] = {
        {true, 250000, -1, "Nạp thành công " + util_moneyShorten(250000) + " Chip!"},
        {false, 0, 1, "Nạp thất bại: lỗi hệ thống."},
        {false, 0, 4, "Nạp thất bại: lỗi cổng thanh toán."},
        {false, 0, 5, "Nạp thất bại: lỗi nhà mạng."},
        {false, 0, 6, "Nạp thất bại: lỗi nhà mạng."},
        {false, 0, 0, "Nạp thất bại: lỗi không xác định."},
        {false, 0, 7, "Nạp thất bại: lỗi không xác định."},
    };
    for (const Case& c : cases) {
        // Boxes from the previous case would otherwise still be listed, and the comparison expects
        // exactly one text.
        DlgMgr::getInstance()->clearAll();
        CommandNotifyCardTopup result = CommandNotifyCardTopup_init_default;
        result.success = c.success;
        result.amount = c.amount;
        // The code counts as present only on failure; the success case still carries -1 in the
        // field, but with its flag off.
        result.has_failCode = !c.success;
        result.failCode = c.code;
        handle()->handleCardTopupResult(&result);
        EXPECT_EQ(std::vector<std::string>{c.text}, boxTexts()) << c.code;
    }
    // 1000 from the record plus the 250000 top-up; the failed cases after it left the money alone.
    EXPECT_EQ(251000, GlobalVar::myInfo->money);

    std::vector<std::string> window;
    // Returning true tells the handler that the window has shown the result, so no message box is
    // opened. The suffix records which success value came with the text.
    CLIENT::ClientHooks::get().cardWindowResult = [&](const std::string& text, bool success) {
        window.push_back(text + (success ? " ok" : " failed"));
        return true;
    };
    DlgMgr::getInstance()->clearAll();
    CommandNotifyCardTopup result = CommandNotifyCardTopup_init_default;
    result.success = true;
    result.amount = 120000;
    handle()->handleCardTopupResult(&result);
    EXPECT_TRUE(boxTexts().empty()) << "the open card window shows it instead";
    EXPECT_EQ(std::vector<std::string>{"Nạp thành công " + util_moneyShorten(120000) + " Chip! ok"}, window);
}

TEST_F(AccountTest, ShutdownNoticesCountSecondsThenMinutes) {
    // The notice is put together from the prefix, the number and the unit, so the units here bring
    // their own leading space.
    setText("alertShutdown", "maintenance in ");
    setText("sec", " s");
    setText("min", " min");
    // The cases sit on both sides of the switch: 60 is still shown in seconds, 61 / 60 gives 1
    // minute, and 150 / 60 gives 2 because the remainder is dropped.
    struct Case {
        int seconds;
        const char* text;
    } cases[] = {{60, "maintenance in 60 s"}, {61, "maintenance in 1 min"}, {150, "maintenance in 2 min"}};
    for (const Case& c : cases) {
        // A fresh scene and table for each case keep the headbands of earlier notices out of the
        // comparison.
        eng::Director::getInstance()->replaceScene(eng::Scene::create());
        eng::Layer* layer = RecordingTable::create();
        (void)layer;
        CommandNotifySytemMsg notice = CommandNotifySytemMsg_init_zero;
        notice.cmdId = kCmdNotifySytemMsg;
        notice.msgType = 1;
        notice.number = c.seconds;
        deliver(notice, CommandNotifySytemMsg_fields);
        EXPECT_EQ(std::vector<std::string>{c.text}, headbands()) << c.seconds;
    }
    CommandNotifySytemMsg other = CommandNotifySytemMsg_init_zero;
    other.cmdId = kCmdNotifySytemMsg;
    other.msgType = 7;
    RecordingTable::create();
    deliver(other, CommandNotifySytemMsg_fields);
    EXPECT_TRUE(headbands().empty()) << "an unknown kind shows nothing";
}

TEST_F(AccountTest, InvitationsShareOneBoxAndNeedAKnownGame) {
    setText("inviteMsg", "@user invites you to room @roomid of @game");
    // The game's name is looked up under curServerId followed by the server id, so this entry
    // makes game 3 known.
    setText("curServerId3", "Poker");
    GlobalVar::myData.enableInvite = true;
    CountingRoomList::create();
    auto invite = std::make_unique<CommandRequestInvitePlay>();
    invite->cmdId = kCmdRequestInvitePlay;
    invite->gameSvrId = 3;
    // Room numbers are shown one higher than they are sent: 4 reads as room 5, and 8 below as room
    // 9.
    invite->roomId = 4;
    invite->chair = 2;
    std::snprintf(invite->inviter.userName, sizeof invite->inviter.userName, "lan");
    deliver(*invite, CommandRequestInvitePlay_fields);
    ASSERT_EQ(std::vector<std::string>{"lan invites you to room 5 of Poker"}, boxTexts());
    // The assertion above stops the test if no box exists, so the first element can be read. The
    // pointer is used again after the second invitation, which rewrites this box, and must not be
    // used after clearAll().
    Dlg* box = DlgMgr::getInstance()->getDlgsList()[0];
    EXPECT_EQ("inviteDlg", box->getName());

    invite->roomId = 8;
    deliver(*invite, CommandRequestInvitePlay_fields);
    EXPECT_EQ(std::vector<std::string>{"lan invites you to room 9 of Poker"}, boxTexts())
        << "the same box, rewritten";

    // Taken just before the answer, so only what accepting adds is measured, whatever was already
    // waiting.
    const int pending = net()->getPendingCount();
    static_cast<MsgBox*>(box)->callback(true);
    EXPECT_EQ(pending + 1, net()->getPendingCount()) << "accepted on a room list: command 39 goes at once";

    DlgMgr::getInstance()->clearAll();
    invite->gameSvrId = 9;  // no game name under its key
    deliver(*invite, CommandRequestInvitePlay_fields);
    EXPECT_TRUE(boxTexts().empty());
    GlobalVar::myData.enableInvite = false;
    // Back to the known game, so that the switch is the only reason left for showing nothing.
    invite->gameSvrId = 3;
    deliver(*invite, CommandRequestInvitePlay_fields);
    EXPECT_TRUE(boxTexts().empty()) << "invitations switched off";
}

TEST_F(AccountTest, FriendsAndGiftCodes) {
    // More friends than one request carries: of these 150, the record sent holds 100.
    std::vector<FriendInfo> friends(150);
    for (size_t i = 0; i < friends.size(); ++i) {
        friends[i] = FriendInfo_init_zero;
        std::snprintf(friends[i].userName, sizeof friends[i].userName, "fb%zu", i);
    }
    size_t sent = 0;
    // Reads the outgoing request from its encoded bytes. Other record types are skipped by
    // comparing the descriptor, since the observer sees whatever is encoded.
    pbutil::setEncodeObserver([&](const pb_msgdesc_t* fields, const uint8_t* bytes, size_t length) {
        auto record = std::make_unique<CommandNotifyFriendsInfo>();
        if (fields == CommandNotifyFriendsInfo_fields && pbutil::decode(fields, bytes, length, record.get()))
            sent = record->friends_count;
    });
    handle()->doRequestFindFriends(friends);
    // Removed before the deliveries below, which encode records of the same type and would
    // overwrite the count.
    pbutil::setEncodeObserver(nullptr);
    EXPECT_EQ(100u, sent);

    GlobalVar::friends = {sFriendInfo{"fb1", "Lan"}, sFriendInfo{"fb2", "Minh"}};
    auto online = std::make_unique<CommandNotifyFriendsInfo>();
    online->cmdId = kCmdNotifyFriendsInfo;
    online->found = true;
    online->friends_count = 1;
    // The answer is matched to the stored friends by user name, so fb2 gives its uid to the second
    // entry.
    std::snprintf(online->friends[0].userName, sizeof online->friends[0].userName, "fb2");
    online->friends[0].uid = 77;
    deliver(*online, CommandNotifyFriendsInfo_fields);
    EXPECT_EQ(77u, GlobalVar::friends[1].uid);

    int refreshed = 0;
    CLIENT::ClientHooks::get().refreshFriendList = [&] { ++refreshed; };
    auto status = std::make_unique<CommandNotifyFriendsStatus>();
    status->cmdId = kCmdNotifyFriendsStatus;
    // The status record holds parallel arrays: index 0 in each of them describes the same friend,
    // so all the counts must agree.
    status->uid_count = status->gameSvrId_count = status->roomIndex_count = status->money_count = 1;
    status->roomLevel_count = status->minBet_count = 1;
    // Status is matched by uid, which works only because the earlier answer stored 77 for this
    // friend.
    status->uid[0] = 77;
    status->gameSvrId[0] = 3;
    status->money[0] = 900;
    status->minBet[0] = 50;
    deliver(*status, CommandNotifyFriendsStatus_fields);
    EXPECT_EQ(3, GlobalVar::friends[1].gameSvrId);
    EXPECT_EQ(900, GlobalVar::friends[1].money);
    EXPECT_EQ(50, GlobalVar::friends[1].roomBet);
    EXPECT_EQ(1, refreshed);

    // The same friend with found switched off: the stored uid goes back to 0.
    online->found = false;
    deliver(*online, CommandNotifyFriendsInfo_fields);
    EXPECT_EQ(0u, GlobalVar::friends[1].uid) << "gone offline";

    std::vector<int64_t> results;
    CommandNotifyGiftCodeResult gift = CommandNotifyGiftCodeResult_init_zero;
    gift.cmdId = kCmdNotifyGiftCodeResult;
    gift.chips = 5000;
    deliver(gift, CommandNotifyGiftCodeResult_fields);  // no dialog: dropped
    // Stands in for the open gift dialog; true reports that the result was taken.
    CLIENT::ClientHooks::get().giftCodeResult = [&](int64_t amount) {
        results.push_back(amount);
        return true;
    };
    deliver(gift, CommandNotifyGiftCodeResult_fields);
    gift.redeemed = true;
    deliver(gift, CommandNotifyGiftCodeResult_fields);
    // The delivery made before the hook was set leaves no entry. The unredeemed one arrives as -1
    // despite its 5000 chips, and the redeemed one as the amount.
    EXPECT_EQ((std::vector<int64_t>{-1, 5000}), results);
}

}  // namespace
