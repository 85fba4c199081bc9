#pragma once
// The lobby's bottom bar: the player's avatar, name and chips at the left edge, the top-up and
// settings buttons at the right edge. Its widgets come from "LobbyBottomUI.json"; the buttons
// are placed from the screen's right edge inwards, so the bar fits any screen width.
#include <functional>
#include <memory>
#include <string>

#include "scene/Node.h"
#include "ui/Widget.h"

class Dlg;

class LobbyBottomUI : public eng::Node {
  public:
    static constexpr const char* kLayoutFile = "LobbyBottomUI.json";
    // Widget names of the layout, each also carrying its tag.
    static constexpr const char* kNameInner = "innerBox";
    static constexpr const char* kNameAvatar = "imgAvatar";
    static constexpr const char* kNameName = "lbName";
    static constexpr const char* kNameCoin = "icoCoin";
    static constexpr const char* kNameMoney = "lbMoney";
    static constexpr const char* kNameSetting = "btSetting";

    static constexpr int kTagInner = 34;
    static constexpr int kTagAvatarFrame = 2;
    static constexpr int kTagName = 3;
    static constexpr int kTagMoney = 4;
    static constexpr int kTagCharge = 5;
    static constexpr int kTagFriend = 6;
    static constexpr int kTagSetting = 7;
    static constexpr int kTagMail = 8;
    static constexpr int kTagAvatar = 99;
    static constexpr int kTagMailBadge = 22;
    static constexpr int kZOrderSetting = 100;
    // Gap between two buttons of the right-hand row.
    static constexpr float kButtonGap = 30.0f;
    static constexpr int kZOrderMail = 100;
    // The badge's place from the mail button's top right, and the count's inside the badge.
    static constexpr float kBadgeInsetX = 20.0f;
    static constexpr float kBadgeInsetY = 10.0f;
    static constexpr float kBadgeCountAt = 40.0f;

    static LobbyBottomUI* create();
    bool init() override;

    // The two labels; and the player's own avatar in the frame when its texture is loaded.
    void updateInfo(const char* money, const char* name);
    eng::Rect getInnerBox() const;

    void onBt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onSetting();
    void onCharge();
    // A player logged in through the social network sees his friends (the shop's list); a guest
    // is offered the social login.
    void onFriend();
    // The system mail dialog; opening an unread message there redraws the badge.
    void onMail();
    // A mail answer (a JSON array of {"id", "title", "msg"}), taken only while the lobby is the
    // current scene and this bar is the one shown.
    void _gotSysMails(const char* data, size_t length);
    // The unread count on the mail button, when the bar has one.
    void _updateSysMailsNotif();

    // The shop's friends list (GUIFriendList): builds and shows it, and asks the friends' status.
    static std::function<void()> showFriendList;
    // The shop's mail dialog (SystemNoticesGUI), not yet shown, calling onReadChanged each time
    // an unread message is opened.
    static std::function<Dlg*(std::function<void()> onReadChanged)> createSystemNoticesGUI;

    int getToken() const { return token; }
    eng::Node* getInner() const { return inner; }

  private:
    LobbyBottomUI() = default;
    void placeButtons();

    int token = 0;
    eng::Node* inner = nullptr;
    // Lets the mail dialog's callback tell whether the bar is still there.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
