#pragma once
// An on/off switch with a caption (the settings dialog): a track showing "on" and "off", a knob
// that covers the half not chosen, and the caption to the left of the track.
#include <functional>
#include <string>

#include "scene/Node.h"
#include "ui/Widget.h"

namespace eng {
class Label;
class Sprite;
namespace ui {
class Button;
}
}  // namespace eng

class SwitchBt : public eng::Node {
  public:
    static constexpr int kTagTrack = 0;
    static constexpr int kTagKnob = 1;
    static constexpr int kTagCaption = 2;
    // Between the caption's right edge and the track, before the caption gap.
    static constexpr float kCaptionSpace = 20.0f;

    static SwitchBt* create();
    bool init() override;

    void setText(const std::string& text);
    // Redraws without calling the change callback.
    void setValue(bool value);
    bool getValue() const { return _value; }
    void validateUI();
    void onTouchSwitch(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    float captionGap = 0.0f;
    std::function<void(bool)> onChange;

  protected:
    SwitchBt() = default;

    bool _value = false;
    eng::ui::Button* _track = nullptr;
    eng::Sprite* _knob = nullptr;
    eng::Label* _caption = nullptr;
};
