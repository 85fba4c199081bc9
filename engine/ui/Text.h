#pragma once

#include <string>

#include "nodes/Label.h"
#include "ui/Widget.h"

namespace eng {
namespace ui {

// A text widget in a system font (fixed metrics headless). Its size follows the text unless a
// text area size is set. Touch is off by default.
class Text : public Widget {
  public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const;
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const;
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    // Tints the text on top of the widget colour.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;
    void setTextHorizontalAlignment(TextHAlignment alignment);
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    TextVAlignment getTextVerticalAlignment() const;
    // The box the text is laid out in (wrapping at its width); zero gives the text's own size.
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return _textAreaSize; }

    Label* getVirtualRenderer() override { return _label; }

  protected:
    Text() = default;

    void onSizeChanged() override;
    Size getNaturalSize() const override;
    // After the label changed: take its size and centre it.
    void labelChanged();

    Label* _label = nullptr;
    float _fontSize = 10.0f;
    Size _textAreaSize;
};

}  // namespace ui
}  // namespace eng
