/*
 * Shows a string through one Label that is attached as an internal renderer and does the measuring
 * and drawing. Setters forward to the label, and those that call labelChanged() afterwards also
 * bring the widget's size and the label's position up to date. init() must have succeeded first,
 * because the setters and getters use _label without a check.
 */
#include "ui/Text.h"

#include <new>

namespace eng {
namespace ui {

Text* Text::create() {
    return initAndAutorelease(new (std::nothrow) Text());
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* widget = create();
    if (!widget) return nullptr;
    widget->setFontName(fontName);
    widget->setFontSize(fontSize);
    widget->setString(text);
    return widget;
}

bool Text::init() {
    if (!Widget::init()) return false;
    _label = Label::create();
    if (!_label) return false;
    // Gives the label the widget's default size, so getFontSize() is right before any setter runs.
    _label->setSystemFontSize(_fontSize);
    // The negative z draws the label beneath all children. The protected list holds the reference
    // that keeps _label alive.
    addProtectedChild(_label, -1);
    return true;
}

void Text::setString(const std::string& text) {
    _label->setString(text);
    labelChanged();
}

const std::string& Text::getString() const {
    return _label->getString();
}

void Text::setFontName(const std::string& fontName) {
    _label->setSystemFontName(fontName);
}

const std::string& Text::getFontName() const {
    return _label->getSystemFontName();
}

void Text::setFontSize(float size) {
    _fontSize = size;
    _label->setSystemFontSize(size);
    labelChanged();
}

void Text::setTextColor(const Color4B& color) {
    _label->setTextColor(color);
}

const Color4B& Text::getTextColor() const {
    return _label->getTextColor();
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
    _label->setHorizontalAlignment(alignment);
    labelChanged();
}

void Text::setTextVerticalAlignment(TextVAlignment alignment) {
    _label->setVerticalAlignment(alignment);
    labelChanged();
}

TextHAlignment Text::getTextHorizontalAlignment() const {
    return _label->getHorizontalAlignment();
}

TextVAlignment Text::getTextVerticalAlignment() const {
    return _label->getVerticalAlignment();
}

void Text::setTextAreaSize(const Size& size) {
    _textAreaSize = size;
    _label->setDimensions(size.width, size.height);
    labelChanged();
}

Size Text::getNaturalSize() const {
    return _label->getContentSize();
}

void Text::labelChanged() {
    adaptContentSize(getNaturalSize());
    // adaptContentSize() returns early for a custom size, so the label is placed from here as
    // well.
    onSizeChanged();
}

void Text::onSizeChanged() {
    // A widget of 200 by 50 puts the label at (100, 25).
    _label->setPosition(Vec2(_contentSize.width * 0.5f, _contentSize.height * 0.5f));
}

}  // namespace ui
}  // namespace eng
