/*
 * Builds an edit box in two steps, handing out an autoreleased box, or deleting it and returning
 * null when initialisation fails.
 */
#include "ExEditBox.h"

#include <new>

ExEditBox* ExEditBox::create(const eng::Size& size, const std::string& backgroundPicture,
                             eng::ui::TextureResType type) {
    ExEditBox* box = new (std::nothrow) ExEditBox();
    if (box && box->initWithSizeAndBackground(size, backgroundPicture, type)) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}
