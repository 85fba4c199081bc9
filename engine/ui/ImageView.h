#pragma once

#include <string>

#include "ui/Widget.h"

namespace eng {

class Scale9Sprite;

namespace ui {

// A picture widget. Its size follows the picture until a size is set; the picture is then
// stretched (nine-slice when enabled). Touch is off by default.
class ImageView : public Widget {
  public:
    static ImageView* create();
    static ImageView* create(const std::string& image, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    // An empty name clears the picture; one that cannot be found is logged and changes nothing.
    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return _capInsets; }

    Node* getVirtualRenderer() override;

  protected:
    ImageView() = default;

    void onSizeChanged() override;
    Size getNaturalSize() const override;

    Scale9Sprite* _imageRenderer = nullptr;
    bool _scale9Enabled = false;
    Rect _capInsets;
};

}  // namespace ui
}  // namespace eng
