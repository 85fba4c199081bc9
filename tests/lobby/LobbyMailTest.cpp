// The lobby bar's mail and friends handlers: a mail answer fills the messages and the unread
// badge on a mail button, only for the bar on show in the lobby; the mail dialog and the
// friends list come through the bar's seams.
#include <string>

#include "Constants.h"
#include "Dlg.h"
#include "LobbyBottomUI.h"
#include "LobbyFixture.h"
#include "SystemMail.h"
#include "UtilAsset.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "ui/Button.h"

namespace {

class LobbyMailTest : public LobbyFixture {
  protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        GlobalVar::myData.acceptTerm = true;
        SystemMail::msgs.clear();
        reachLobby();
    }
    void TearDown() override {
        LobbyBottomUI::showFriendList = nullptr;
        LobbyBottomUI::createSystemNoticesGUI = nullptr;
        SystemMail::msgs.clear();
        LobbyFixture::TearDown();
    }
    LobbyBottomUI* bar() { return current<LobbyScene>() ? current<LobbyScene>()->getBottomBar() : nullptr; }
    // The bar builds no mail button; a later one would, at tag 8 of the inner node.
    eng::Node* addMailButton() {
        eng::ui::Button* button = eng::ui::Button::create(util_getAssetName(Constants::ASS_BT_SETTING), "",
                                                          "", eng::ui::TextureResType::PLIST);
        bar()->getInner()->addChild(button, 0, LobbyBottomUI::kTagMail);
        return button;
    }
    static std::string badgeCount(eng::Node* button) {
        eng::Node* badge = button->getChildByTag(LobbyBottomUI::kTagMailBadge);
        if (!badge) return "<no badge>";
        for (eng::Node* child : badge->getChildren())
            if (auto* label = dynamic_cast<eng::Label*>(child)) return label->getString();
        return "<no count>";
    }
    void got(const std::string& answer) { bar()->_gotSysMails(answer.data(), answer.size()); }
    static std::string mailFile() {
        return eng::FileUtils::getInstance()->getWritablePath() + SystemMail::kFileName;
    }
};

const char* const kThreeMails =
    R"([{"id":3,"title":"Welcome","msg":"Hello"},{"id":7,"title":"Tết","msg":"Gift"},{"id":9,"title":"News","msg":"x"}])";

}  // namespace

// The badge counts the unread messages, those "sysmail.txt" lists being read; it is red, at the
// button's top right, and goes when nothing is unread.
TEST_F(LobbyMailTest, TheBadgeCountsUnreadMail) {
    ASSERT_NE(bar(), nullptr);
    eng::Node* button = addMailButton();
    ASSERT_TRUE(eng::FileUtils::getInstance()->writeStringToFile("7;42", mailFile()));
    got(kThreeMails);
    ASSERT_EQ(3u, SystemMail::msgs.size());
    EXPECT_TRUE(SystemMail::msgs[1].read);
    EXPECT_EQ("2", badgeCount(button));
    eng::Node* badge = button->getChildByTag(LobbyBottomUI::kTagMailBadge);
    EXPECT_EQ(eng::Color3B::RED, badge->getColor());
    EXPECT_EQ(eng::Vec2(button->getContentSize().width - 20, button->getContentSize().height - 10),
              badge->getPosition());

    // Redrawn, not added to: one badge.
    bar()->_updateSysMailsNotif();
    size_t badges = 0;
    for (eng::Node* child : button->getChildren()) badges += child->getTag() == LobbyBottomUI::kTagMailBadge;
    EXPECT_EQ(1u, badges);

    for (SystemMessageData& m : SystemMail::msgs) m.read = true;
    bar()->_updateSysMailsNotif();
    EXPECT_EQ("<no badge>", badgeCount(button));
}

// An answer that is not a list keeps the messages but applies the read marks again; one for an
// earlier bar, or arriving away from the lobby, is dropped.
TEST_F(LobbyMailTest, OnlyTheShownBarTakesAMailAnswer) {
    eng::Node* button = addMailButton();
    got(kThreeMails);
    EXPECT_EQ("3", badgeCount(button));
    ASSERT_TRUE(eng::FileUtils::getInstance()->writeStringToFile("3", mailFile()));
    got(R"({"not":"a list"})");
    EXPECT_EQ(3u, SystemMail::msgs.size());
    EXPECT_EQ("2", badgeCount(button));

    GlobalVar::myData.lobbyBottomToken = bar()->getToken() + 1;
    got(R"([{"id":1,"title":"late","msg":""}])");
    EXPECT_EQ(3u, SystemMail::msgs.size()) << "an earlier bar's answer is dropped";
    GlobalVar::myData.lobbyBottomToken = bar()->getToken();

    LobbyBottomUI* shown = bar();
    BaseScene* lobby = GlobalVar::curScene;
    GlobalVar::curScene = nullptr;
    shown->_gotSysMails(R"([{"id":1,"title":"late","msg":""}])", 34);
    GlobalVar::curScene = lobby;
    EXPECT_EQ(3u, SystemMail::msgs.size()) << "away from the lobby the answer is dropped";
}

// Without a mail button there is no badge to draw, and nothing breaks.
TEST_F(LobbyMailTest, ABarWithoutAMailButtonOnlyKeepsTheMessages) {
    got(kThreeMails);
    EXPECT_EQ(3, SystemMail::countUnread());
    EXPECT_EQ(nullptr, bar()->getInner()->getChildByTag(LobbyBottomUI::kTagMailBadge));
}

// The mail dialog comes from the shop's seam, at z 100, modal; its read callback redraws the
// badge, and is harmless once the bar is gone. Without the shop nothing opens.
TEST_F(LobbyMailTest, TheMailDialogComesThroughTheSeam) {
    bar()->onMail();
    EXPECT_EQ(nullptr, DlgMgr::getInstance()->getCurrentDlg());
    EXPECT_TRUE(eng::LogCapture::contains("the system mail is not part of this build"));

    std::function<void()> readChanged;
    LobbyBottomUI::createSystemNoticesGUI = [&](std::function<void()> onReadChanged) -> Dlg* {
        readChanged = onReadChanged;
        Dlg* dialog = Dlg::create();
        dialog->setContentSize(eng::Size(400, 300));
        return dialog;
    };
    eng::Node* button = addMailButton();
    got(kThreeMails);
    bar()->onMail();
    Dlg* dialog = DlgMgr::getInstance()->getCurrentDlg();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(100, dialog->getLocalZOrder());
    EXPECT_NE(nullptr, dialog->getChildByTag(kTagDimmingBackground)) << "modal";
    ASSERT_TRUE(readChanged);
    SystemMail::msgs[0].read = true;
    readChanged();
    EXPECT_EQ("2", badgeCount(button));

    // A new lobby: the old bar is gone, its callback does nothing.
    eng::Director::getInstance()->replaceScene(LobbyScene::scene());
    frames(2);
    readChanged();
}

// A player of the social network gets the shop's friends list through the bar's seam.
TEST_F(LobbyMailTest, ASocialPlayerOpensTheFriendsList) {
    int shown = 0;
    LobbyBottomUI::showFriendList = [&] { ++shown; };
    GlobalVar::myInfo->loginType = "f";
    bar()->onFriend();
    EXPECT_EQ(1, shown);
    EXPECT_EQ(nullptr, DlgMgr::getInstance()->getCurrentDlg());
}
