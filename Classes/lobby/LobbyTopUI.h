#pragma once
// The lobby's top bar: one button at the right edge. A guest sees the social-network login; a
// player who logged in through the social network sees nothing (the fan-page button, hidden).
// Its button comes from "LobbyTopUI.json".
#include "scene/Node.h"
#include "ui/Widget.h"

namespace eng::ui {
class Button;
}

class LobbyTopUI : public eng::Node {
  public:
    static constexpr const char* kLayoutFile = "LobbyTopUI.json";
    static constexpr const char* kNameButton = "btSocial";
    static constexpr int kTagButton = 2;
    // The button's distance from the right edge and the room above it.
    static constexpr float kMargin = 20.0f;

    static LobbyTopUI* create();
    bool init() override;

    void setState(bool social);
    bool getState() const { return social; }
    void onFBButton(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onSetting(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    eng::ui::Button* getButton() const { return button; }

  private:
    LobbyTopUI() = default;

    bool social = false;
    eng::ui::Button* button = nullptr;
};
