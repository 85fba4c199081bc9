#pragma once
// The friends list: the player's social-network friends (GlobalVar::friends), two to a row, each
// with his picture, name, money and the game he is in. Known players come first, richest first.
// For a friend at a table the player may join, a button takes him there (from the lobby only);
// another button leads to the free-chip offer, where friends can be invited. The open dialog is
// GUIFriendList::self, which the friends' status answer refreshes.
#include <cstdint>
#include <memory>

#include "Dlg.h"
#include "GlobalVar.h"
#include "ui/Widget.h"

namespace eng {
class Texture2D;
}

class GUIFriendList : public Dlg {
  public:
    static constexpr int kListTag = 111;
    static constexpr int kTagEmptyLabel = 112;
    static constexpr int kZOrder = 100;
    static constexpr const char* kNameInvite = "btInviteFriend";

    static constexpr float kTitleFromTop = 90.0f;
    static constexpr float kPanelBottom = 10.0f;
    // The panel's height: the list (30 less) shows two rows of friends.
    static constexpr float kPanelHeight = 2 * 380.0f + 30.0f;
    static constexpr float kPanelMarginW = 20.0f;
    static constexpr int kDividerOpacity = 204;
    static constexpr float kInviteFromRight = 60.0f;
    static constexpr float kInviteScale = 0.8f;
    static constexpr float kListX = 16.0f;
    static constexpr float kListY = 26.0f;
    static constexpr float kListMarginW = 32.0f;
    static constexpr float kListMarginH = 30.0f;
    static constexpr float kListTick = 0.03f;
    static constexpr float kEmptyMarginW = 300.0f;
    static constexpr float kEmptyY = 570.0f;
    // One friend.
    static constexpr float kItemWidth = 851.0f;
    static constexpr float kItemHeight = 380.0f;
    static constexpr float kAvatarX = 32.0f;
    static constexpr float kAvatarTop = 348.0f;
    static constexpr float kAfterAvatar = 60.0f;
    static constexpr float kDotTop = 328.0f;
    static constexpr float kNameOffsetX = 60.0f;
    static constexpr float kNameTop = 344.0f;
    static constexpr float kCoinY = 170.0f;
    static constexpr float kCoinScale = 0.9f;
    static constexpr float kMoneyOffsetX = 76.0f;
    static constexpr float kMoneyY = 162.0f;
    static constexpr float kHolderX = 30.0f;
    static constexpr float kStatusScale = 0.9f;
    static constexpr float kJoinAfterHolder = 70.0f;
    static constexpr float kJoinDisabledOpacity = 0.2f;

    static GUIFriendList* getInstance() { return self; }

    // Built (and made self), not shown; null (with a log line) when it cannot be built.
    static GUIFriendList* create();
    bool init() override;
    ~GUIFriendList() override;

    // Shows the dialog (z 100, modal) and asks the server for the friends' status, whose answer
    // fills the list.
    void show();
    // Sorts the friends and builds the rows again.
    void refresh();
    void close();
    void onTouchInviteFriend(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onTouchJoinRoom(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // From the lobby only: prepares the friend's game, opens its room list and asks to join him.
    void onJoinGame(unsigned uid);

    // Known players first (uid not 0), richest first among them.
    static bool comp(const sFriendInfo& a, const sFriendInfo& b);
    // A texture of encoded picture bytes (linear filtering); null when they are no picture.
    static eng::Texture2D* _createTex(const unsigned char* bytes, size_t length);
    // The social network's score list, with an answer nobody reads.
    static void doGetFriendScores();

    eng::Node* createFriendItem(const sFriendInfo& info);
    // The status line of a friend: the game he is in, "lobby", or "offline".
    static std::string statusText(const sFriendInfo& info);

    int joinGameSvrId = 0;
    int listTag = kListTag;

  private:
    GUIFriendList() = default;
    // The friend's picture in the frame, scaled to the frame's height.
    static void placePicture(eng::Node* frame, eng::Texture2D* texture);

    static GUIFriendList* self;
    eng::Size box;
    float panelHeight = 0.0f;
    // Late picture downloads check these: the dialog, and the rows of the last refresh.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    std::shared_ptr<bool> rowsAlive = std::make_shared<bool>(true);
};
