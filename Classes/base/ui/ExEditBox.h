#pragma once
// The engine's edit box, telling how far the view was lifted for the on-screen keyboard (the
// in-table chat box subtracts it from touch positions while it tests hits on its history).
#include <string>

#include "ui/EditBox.h"

class ExEditBox : public eng::ui::EditBox {
  public:
    static ExEditBox* create(const eng::Size& size, const std::string& backgroundPicture,
                             eng::ui::TextureResType type = eng::ui::TextureResType::LOCAL);

    // 0 before any keyboard showed.
    float getAlterHeight() const { return getKeyboardLiftHeight(); }

  protected:
    ExEditBox() = default;
};
