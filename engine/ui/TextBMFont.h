#pragma once

#include <string>

#include "ui/Text.h"

namespace eng {
namespace ui {

// A text widget in a bitmap font (.fnt): metrics from the file, fixed ones when it cannot be
// read.
class TextBMFont : public Text {
  public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fntFile);

    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return _label->getBMFontFilePath(); }

  protected:
    TextBMFont() = default;
};

}  // namespace ui
}  // namespace eng
