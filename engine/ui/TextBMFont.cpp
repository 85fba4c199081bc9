/*
 * Switches the label inherited from Text to a bitmap font; setFntFile() ends in labelChanged()
 * because the new glyph metrics can alter the text's size.
 */
#include "ui/TextBMFont.h"

#include <new>

namespace eng {
namespace ui {

TextBMFont* TextBMFont::create() {
    return initAndAutorelease(new (std::nothrow) TextBMFont());
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    TextBMFont* widget = create();
    if (!widget) return nullptr;
    widget->setFntFile(fntFile);
    widget->setString(text);
    return widget;
}

void TextBMFont::setFntFile(const std::string& fntFile) {
    _label->setBMFontFilePath(fntFile);
    labelChanged();
}

}  // namespace ui
}  // namespace eng
