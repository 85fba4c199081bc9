#pragma once

#include <string>

#include "ui/Widget.h"

namespace eng {

class Label;
class Scale9Sprite;

namespace ui {

// A push button: a normal picture, optional pressed and disabled pictures (the normal one
// stands in for a missing one) and an optional title. Its size follows the normal picture until
// a size is set; the pictures are then stretched (nine-slice when enabled) to the size. With
// the pressed action on, the pictures and title grow by the zoom scale while pressed. The
// button's colour tints its pictures; the title keeps its own colour. Touch is on by default.
class Button : public Widget {
  public:
    static Button* create();
    static Button* create(const std::string& normalImage, const std::string& pressedImage = "",
                          const std::string& disabledImage = "", TextureResType type = TextureResType::LOCAL);
    ~Button() override;
    bool init() override;

    // An empty name clears that picture; a name that cannot be found is logged and leaves the
    // picture as it was.
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return _capInsets; }

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const;
    void setTitleColor(const Color3B& color);
    const Color3B& getTitleColor() const { return _titleColor; }
    // A ".fnt" name is a bitmap font; anything else a system font of the title font size.
    void setTitleFontName(const std::string& fontName);
    const std::string& getTitleFontName() const { return _titleFontName; }
    // Applies to system fonts; bitmap fonts keep their own size.
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return _titleFontSize; }
    Label* getTitleRenderer() const { return _titleRenderer; }

    void setPressedActionEnabled(bool enabled);
    bool isPressedActionEnabled() const { return _pressedActionEnabled; }
    // The growth while pressed: 0.1 makes the pictures 110 %.
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }

    // The picture shown now.
    Node* getVirtualRenderer() override;
    Scale9Sprite* getRendererNormal() const { return _normalRenderer; }
    Scale9Sprite* getRendererClicked() const { return _pressedRenderer; }
    Scale9Sprite* getRendererDisabled() const { return _disabledRenderer; }
    bool hasPressedPicture() const { return _pressedLoaded; }
    bool hasDisabledPicture() const { return _disabledLoaded; }

    void setColor(const Color3B& color) override;

  protected:
    Button() = default;

    void onSizeChanged() override;
    void onPressStateChanged() override;
    Size getNaturalSize() const override;

    Scale9Sprite* _normalRenderer = nullptr;
    Scale9Sprite* _pressedRenderer = nullptr;
    Scale9Sprite* _disabledRenderer = nullptr;
    Label* _titleRenderer = nullptr;
    bool _normalLoaded = false;
    bool _pressedLoaded = false;
    bool _disabledLoaded = false;
    bool _scale9Enabled = false;
    Rect _capInsets;
    Color3B _titleColor = Color3B::WHITE;
    std::string _titleFontName;
    float _titleFontSize = 14.0f;
    bool _pressedActionEnabled = false;
    float _zoomScale = 0.1f;
};

}  // namespace ui
}  // namespace eng
