#pragma once

#include <string>

#include "ui/Widget.h"

namespace eng {

class Label;
class Scale9Sprite;

namespace ui {

class EditBox;

// What an edit box reports to its owner.
class EditBoxDelegate {
  public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox*) {}
    virtual void editBoxEditingDidEnd(EditBox*) {}
    virtual void editBoxTextChanged(EditBox*, const std::string&) {}
    virtual void editBoxReturn(EditBox*) {}
};

// A text field over a background picture. There is no on-screen keyboard headless: a tap (or
// openKeyboard()) begins editing, insertText() stands for typing, closeKeyboard() ends it. The
// text never exceeds the maximum length (in characters); the placeholder shows while it is empty.
// Keyboard settings (input mode, flags, return key) are kept for the platform keyboard; typing
// follows the all-capitals and all-lower-case flags.
class EditBox : public Widget {
  public:
    enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
    enum class InputFlag {
        PASSWORD,
        SENSITIVE,
        INITIAL_CAPS_WORD,
        INITIAL_CAPS_SENTENCE,
        INITIAL_CAPS_ALL_CHARACTERS,
        LOWERCASE_ALL_CHARACTERS
    };
    enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO, NEXT };
    // Between the field's left edge and its text.
    static constexpr float kTextInset = 16.0f;

    // The background is a frame or file name (nine-slice); a missing one is logged.
    static EditBox* create(const Size& size, const std::string& background,
                           TextureResType type = TextureResType::LOCAL);
    bool init() override;
    // What create() does after construction; for boxes of derived classes.
    bool initWithSizeAndBackground(const Size& size, const std::string& background, TextureResType type);

    void setText(const std::string& text);
    const std::string& getText() const { return _text; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return _placeHolder; }
    // 0 or less: no limit. A shorter limit cuts the current text.
    void setMaxLength(int length);
    int getMaxLength() const { return _maxLength; }

    void setInputMode(InputMode mode) { _inputMode = mode; }
    InputMode getInputMode() const { return _inputMode; }
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return _inputFlag; }
    void setReturnType(KeyboardReturnType type) { _returnType = type; }
    KeyboardReturnType getReturnType() const { return _returnType; }

    // A ".fnt" name is a bitmap font, which keeps its own size; anything else a system font.
    void setFont(const std::string& name, float size);
    void setFontColor(const Color3B& color);
    void setPlaceholderFont(const std::string& name, float size);
    void setPlaceholderFontColor(const Color3B& color);
    const std::string& getFontName() const { return _fontName; }
    float getFontSize() const { return _fontSize; }

    // Not owned; the owner clears it before it goes.
    void setDelegate(EditBoxDelegate* delegate) { _delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return _delegate; }

    // How far the platform lifted the view for its keyboard (0 headless unless set).
    void setKeyboardLiftHeight(float height) { _keyboardLiftHeight = height; }
    float getKeyboardLiftHeight() const { return _keyboardLiftHeight; }

    // --- the keyboard's side (hosts and tests)
    // Begins editing when enabled; false otherwise. There is one keyboard: a box that was being
    // edited ends its editing first.
    bool openKeyboard();
    // Appends typed text while editing (cut at the maximum length).
    void insertText(const std::string& text);
    // Removes the last character while editing.
    void deleteBackward();
    // Ends editing: did-end, then return.
    void closeKeyboard();
    bool isEditing() const { return _editing; }
    // The box the keyboard types into; null when none is being edited.
    static EditBox* getEditingBox() { return s_editingBox; }

    ~EditBox() override;
    // A field that leaves the screen ends its editing.
    void onExit() override;

    Node* getVirtualRenderer() override;
    // Tints the background; the text keeps its font colour.
    void setColor(const Color3B& color) override;
    // What the field shows: the text (masked for passwords) or the placeholder.
    const std::string& getDisplayedText() const;
    bool isShowingPlaceholder() const { return _text.empty(); }

  protected:
    EditBox() = default;

    void releaseUpEvent() override;
    void onSizeChanged() override;
    void updateLabel();
    std::string clampToMaxLength(const std::string& text) const;

    Scale9Sprite* _background = nullptr;
    Label* _label = nullptr;
    std::string _text;
    std::string _placeHolder;
    int _maxLength = 0;
    InputMode _inputMode = InputMode::ANY;
    InputFlag _inputFlag = InputFlag::INITIAL_CAPS_SENTENCE;
    KeyboardReturnType _returnType = KeyboardReturnType::DEFAULT;
    std::string _fontName;
    float _fontSize = 20.0f;
    Color3B _fontColor = Color3B::WHITE;
    std::string _placeholderFontName;
    float _placeholderFontSize = 20.0f;
    Color3B _placeholderColor = Color3B::GRAY;
    EditBoxDelegate* _delegate = nullptr;
    float _keyboardLiftHeight = 0.0f;
    bool _editing = false;
    static EditBox* s_editingBox;
};

}  // namespace ui
}  // namespace eng
