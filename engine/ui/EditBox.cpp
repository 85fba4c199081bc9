/*
 * Keeps a field's text, fonts and colours, and passes each change of them through updateLabel(),
 * which decides what the label shows. Typing and deleting end in setText(), so the length limit
 * and the label refresh sit in one place. One static pointer names the box being edited: opening a
 * box closes the one before it, and leaving the screen or being destroyed clears the pointer. The
 * delegate is called only from the keyboard methods, so a plain setText() reports nothing.
 */
#include "ui/EditBox.h"

#include <utf8cpp/utf8.h>

#include <iterator>
#include <new>

#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Scale9Sprite.h"

namespace eng {
namespace ui {

namespace {
// The size test is strict, so a name that is just ".fnt" counts as a system font. The match is
// case-sensitive.
bool isBitmapFont(const std::string& name) {
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".fnt") == 0;
}
}  // namespace

EditBox* EditBox::create(const Size& size, const std::string& background, TextureResType type) {
    return createWith(new (std::nothrow) EditBox(),
                      [&](EditBox* b) { return b->initWithSizeAndBackground(size, background, type); });
}

// init() has to come first because it creates the background that the picture is loaded into. The
// result of loading is ignored, so a missing picture does not make creation fail.
bool EditBox::initWithSizeAndBackground(const Size& size, const std::string& background,
                                        TextureResType type) {
    if (!init()) return false;
    loadRendererPicture(_background, background, type);
    setContentSize(size);
    return true;
}

bool EditBox::init() {
    if (!Widget::init()) return false;
    _background = Scale9Sprite::create();
    _label = Label::create();
    if (!_background || !_label) return false;
    // Anchored at its left middle, the label grows to the right as text is added, and
    // onSizeChanged() can place it by the inset alone.
    _label->setAnchorPoint(Vec2(0.0f, 0.5f));
    addProtectedChild(_background, -2);
    addProtectedChild(_label, -1);
    setTouchEnabled(true);
    updateLabel();
    return true;
}

// The limit counts code points, not bytes: with a limit of 2, "añb" becomes "añ", which is 3
// bytes. Malformed UTF-8 is replaced first, since the checked utf8 calls here, in deleteBackward()
// and in updateLabel() throw on it.
std::string EditBox::clampToMaxLength(const std::string& text) const {
    std::string valid;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
    if (_maxLength <= 0) return valid;
    auto end = valid.begin();
    for (int n = 0; n < _maxLength && end != valid.end(); ++n) utf8::next(end, valid.end());
    return std::string(valid.begin(), end);
}

void EditBox::setText(const std::string& text) {
    _text = clampToMaxLength(text);
    updateLabel();
}

void EditBox::setPlaceHolder(const std::string& text) {
    _placeHolder = text;
    updateLabel();
}

void EditBox::setMaxLength(int length) {
    _maxLength = length;
    // Setting the text again applies the new limit. Raising the limit later does not bring back
    // what was cut.
    setText(_text);
}

void EditBox::setInputFlag(InputFlag flag) {
    _inputFlag = flag;
    updateLabel();
}

void EditBox::setFont(const std::string& name, float size) {
    _fontName = name;
    _fontSize = size;
    updateLabel();
}

void EditBox::setFontColor(const Color3B& color) {
    _fontColor = color;
    updateLabel();
}

void EditBox::setPlaceholderFont(const std::string& name, float size) {
    _placeholderFontName = name;
    _placeholderFontSize = size;
    updateLabel();
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    _placeholderColor = color;
    updateLabel();
}

EditBox* EditBox::s_editingBox = nullptr;

EditBox::~EditBox() {
    if (s_editingBox == this) s_editingBox = nullptr;
}

void EditBox::onExit() {
    // Done before the base class exits, so the delegate hears of the end while the box has not yet
    // run its own exit.
    closeKeyboard();
    Widget::onExit();
}

bool EditBox::openKeyboard() {
    if (!_enabled) return false;
    if (_editing) return true;
    // The other box sends its did-end and return before this one is marked as editing, so the two
    // sessions do not overlap.
    if (s_editingBox) s_editingBox->closeKeyboard();
    _editing = true;
    s_editingBox = this;
    if (_delegate) _delegate->editBoxEditingDidBegin(this);
    return true;
}

void EditBox::insertText(const std::string& text) {
    if (!_editing) return;
    std::string before = _text;
    // The keyboard types in the case the flags ask for (letters of the Latin alphabet; the codes
    // such fields take are made of them).
    std::string typed = text;
    if (_inputFlag == InputFlag::INITIAL_CAPS_ALL_CHARACTERS ||
        _inputFlag == InputFlag::LOWERCASE_ALL_CHARACTERS) {
        const bool upper = _inputFlag == InputFlag::INITIAL_CAPS_ALL_CHARACTERS;
        for (char& c : typed) {
            // The bytes of multi-byte UTF-8 characters lie outside both letter ranges, so they
            // pass through unchanged.
            if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
    }
    setText(_text + typed);
    // Compared after the cut: with a limit of 3, typing "d" after "abc" leaves "abc" and reports
    // nothing.
    if (_text != before && _delegate) _delegate->editBoxTextChanged(this, _text);
}

void EditBox::deleteBackward() {
    if (!_editing || _text.empty()) return;
    auto end = _text.end();
    // Steps back over a whole code point, so a three-byte character goes in one call.
    utf8::prior(end, _text.begin());
    setText(std::string(_text.begin(), end));
    if (_delegate) _delegate->editBoxTextChanged(this, _text);
}

void EditBox::closeKeyboard() {
    if (!_editing) return;
    // Cleared before the callbacks, so a delegate that calls closeKeyboard() again returns at once
    // instead of recursing.
    _editing = false;
    if (s_editingBox == this) s_editingBox = nullptr;
    retain();  // the delegate may remove the box
    if (_delegate) _delegate->editBoxEditingDidEnd(this);
    // Tested again because did-end may have cleared the delegate.
    if (_delegate) _delegate->editBoxReturn(this);
    release();
}

void EditBox::releaseUpEvent() {
    // Holds a reference in case the base handler or a delegate callback leads to the box being
    // removed while this method still runs.
    retain();
    Widget::releaseUpEvent();
    openKeyboard();
    release();
}

Node* EditBox::getVirtualRenderer() {
    return _background;
}

void EditBox::setColor(const Color3B& color) {
    Widget::setColor(color);
    _label->setColor(_text.empty() ? _placeholderColor : _fontColor);
}

const std::string& EditBox::getDisplayedText() const {
    return _label->getString();
}

// Masking gives one asterisk per code point, so "añb" shows as three although it takes 4 bytes.
// The placeholder stays readable even under the password flag.
void EditBox::updateLabel() {
    bool placeholder = _text.empty();
    std::string shown = placeholder ? _placeHolder : _text;
    if (!placeholder && _inputFlag == InputFlag::PASSWORD)
        shown.assign(static_cast<size_t>(utf8::distance(_text.begin(), _text.end())), '*');
    const std::string& font = placeholder ? _placeholderFontName : _fontName;
    if (isBitmapFont(font)) {
        // The bitmap font is set again only when its path differs, as this method runs on every
        // text change.
        if (_label->getBMFontFilePath() != font) _label->setBMFontFilePath(font);
    } else {
        _label->setSystemFontName(font);
        _label->setSystemFontSize(placeholder ? _placeholderFontSize : _fontSize);
    }
    _label->setColor(placeholder ? _placeholderColor : _fontColor);
    _label->setString(shown);
}

// For a box of 200 by 40, the background is centred at (100, 20) and the text starts at (16, 20).
void EditBox::onSizeChanged() {
    _background->setPreferredSize(_contentSize);
    _background->setPosition(Vec2(_contentSize.width * 0.5f, _contentSize.height * 0.5f));
    _label->setPosition(Vec2(kTextInset, _contentSize.height * 0.5f));
}

}  // namespace ui
}  // namespace eng
