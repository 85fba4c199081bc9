#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Math.h"

namespace eng {
namespace ui {

// One widget of a layout file as read and checked, before any node is built. Every value the
// file leaves out stays unset, so the widget keeps its own default.
struct LayoutDescription {
    enum class Type { NODE, PANEL, IMAGE_VIEW, BUTTON, TEXT, TEXT_BMFONT, CHECK_BOX, SPRITE };

    Type type = Type::NODE;
    std::string path;  // JSON pointer of this widget in its file, for messages ("/children/3")

    std::string name;
    std::optional<int> tag;
    std::optional<Vec2> position;
    std::optional<Vec2> anchor;
    std::optional<Size> size;
    std::optional<Vec2> scale;
    std::optional<float> rotation;
    std::optional<bool> visible;
    int z = 0;
    std::optional<int> opacity;
    std::optional<Color3B> color;
    std::optional<bool> touchEnabled;
    std::optional<bool> enabled;

    // Pictures are sprite-frame names.
    std::string image;     // Sprite, ImageView, Button (normal), CheckBox (background)
    std::string pressed;   // Button
    std::string disabled;  // Button
    std::string cross;     // CheckBox
    std::optional<bool> scale9;
    std::optional<Rect> capInsets;
    std::optional<float> zoomScale;
    std::optional<bool> pressedAction;
    std::optional<bool> selected;

    std::optional<std::string> text;  // Text, TextBMFont, Button (title)
    std::string font;                 // .fnt file or system font name
    std::optional<float> fontSize;
    std::optional<Color3B> titleColor;
    std::optional<int> alignment;   // TextHAlignment as int
    std::optional<int> vAlignment;  // TextVAlignment as int

    std::optional<Color4B> bgColor;  // Panel
    std::string bgImage;             // Panel
    std::optional<bool> clipping;    // Panel

    std::vector<LayoutDescription> children;

    // Reads a layout file's text. On failure returns false with a message naming the JSON path
    // (or the line and column of a syntax error), e.g. "/children/3/position: expected array
    // of 2 numbers".
    static bool parse(const std::string& json, LayoutDescription* out, std::string* error);
    // Number of widgets in the tree, this one included.
    size_t count() const;
};

}  // namespace ui
}  // namespace eng
