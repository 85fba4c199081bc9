#pragma once
// The emoticon button: its first touch builds the grid of emoticons (up to 25, five 230-unit cells
// a row, filled from the bottom-left) on the current scene; later touches show or hide it. A tap on
// an emoticon sends it as chat and rests the button for 4 s.
#include "base/Math.h"
#include "ui/Button.h"

namespace eng {
class Event;
class Node;
class Touch;
}  // namespace eng

class Emoticons : public eng::ui::Button {
  public:
    static constexpr int kZPicker = 99;
    static constexpr float kCell = 230.0f;
    static constexpr int kColumns = 5;
    // A finger that moved this far from where it landed no longer taps.
    static constexpr float kTapDistance = 60.0f;
    static constexpr float kRestSeconds = 4.0f;
    static constexpr float kRestOpacity = 0.3f;

    static Emoticons* create();
    bool init() override;
    ~Emoticons() override;
    // Leaving the table takes the grid with the button.
    void cleanup() override;

    void onTouchBt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    bool onEmoSelectBegan(eng::Touch* touch, eng::Event* event);
    void onEmoSelectMove(eng::Touch* touch, eng::Event* event);
    void onEmoSelectEnded(eng::Touch* touch, eng::Event* event);

    eng::Node* getPicker() const { return picker; }
    bool isSelecting() const { return selecting; }
    void setAlignRight(bool right) { alignRight = right; }

  protected:
    Emoticons() = default;
    void buildPicker();

    bool selecting = false;
    eng::Node* picker = nullptr;  // retained while the button lives
    eng::Vec2 touchStart;
    bool alignRight = true;
};
