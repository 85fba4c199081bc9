#pragma once
// The message box: a modal dialog with a title, a text and one or two buttons, reporting the
// user's choice through its callback. Shown at z 100 with the dimming background.
#include <functional>
#include <string>

#include "Dlg.h"
#include "ui/Widget.h"

namespace eng {
class Label;
namespace ui {
class Button;
}
}  // namespace eng

class MsgBox : public Dlg {
  public:
    static constexpr int kTagContent = 0;
    static constexpr int kTagAccept = 1;
    static constexpr int kTagClose = 2;
    static constexpr int kTagTitle = 33;
    static constexpr int kZOrder = 100;
    static constexpr float kButtonY = 115.0f;
    static constexpr float kUpperLineFromTop = 194.0f;
    static constexpr float kLowerLineY = 240.0f;
    static constexpr float kTitleFromTop = 30.0f;
    static constexpr float kContentMargin = 300.0f;  // the text's lines are the box's width less this

    static MsgBox* create();
    bool init() override;

    // Called with true when the accepting (right-hand) button was pressed; set before showing.
    std::function<void(bool)> callback;
    // A touch ending beside the box closes it without an answer.
    bool closeOnOutsideTouch = true;

    void show(const char* text, bool twoButtons, float delay);
    // Buttons titled by the texts of the keys (a key without a text shows as itself); an empty
    // left key leaves one centred button.
    void show(const char* text, const std::string& leftKey, const std::string& rightKey);
    // Picture buttons by sprite-frame name; a null left frame leaves one centred button.
    void show(const char* text, const char* leftFrame, const char* rightFrame);

    void setTitleText(const char* text);
    void setOffsetContent(float dx, float dy);
    void onBtTouch(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void close(bool result);

    // The answer of a button: the click, the callback (the box stays valid while it runs, even
    // when it opens another box or replaces the scene), the box closed at once.
    void onAnswer(bool accepted);

    const std::string& getText() const { return _text; }
    bool hasTwoButtons() const { return _twoButtons; }

  protected:
    MsgBox() = default;

  private:
    void setText(const char* text);
    void layOutButtons(bool twoButtons);
    void showNow();

    std::string _text;
    bool _twoButtons = false;
    eng::Label* _content = nullptr;
    eng::Label* _title = nullptr;
    eng::ui::Button* _accept = nullptr;
    eng::ui::Button* _decline = nullptr;
};
