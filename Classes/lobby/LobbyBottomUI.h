#pragma once
// The lobby's bottom bar: the player's avatar, name and chips at the left edge, the top-up and
// settings buttons at the right edge. Its widgets come from "LobbyBottomUI.json"; the buttons
// are placed from the screen's right edge inwards, so the bar fits any screen width.
#include <string>

#include "scene/Node.h"
#include "ui/Widget.h"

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
    static constexpr int kZOrderSetting = 100;
    // Gap between two buttons of the right-hand row.
    static constexpr float kButtonGap = 30.0f;

    static LobbyBottomUI* create();
    bool init() override;

    // The two labels; and the player's own avatar in the frame when its texture is loaded.
    void updateInfo(const char* money, const char* name);
    eng::Rect getInnerBox() const;

    void onBt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onSetting();
    void onCharge();
    // A player logged in through the social network would see his friends (the shop's list, not
    // built yet); a guest is offered the social login.
    void onFriend();
    void onMail();

    int getToken() const { return token; }
    eng::Node* getInner() const { return inner; }

private:
    LobbyBottomUI() = default;
    void placeButtons();

    int token = 0;
    eng::Node* inner = nullptr;
};
