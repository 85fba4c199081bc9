#pragma once

#include <string>

#include "ui/Widget.h"

namespace eng {

class LayerGradient;
class Scale9Sprite;

namespace ui {

// A panel: a container widget with an optional background colour (solid or gradient) and
// background picture stretched over its size, that can clip its children to its rectangle.
// Its size is its own (set it); its anchor is its bottom-left corner. Touch is off by default;
// on, the panel swallows the touches that begin on it.
class Layout : public Widget {
  public:
    enum class BackGroundColorType { NONE, SOLID, GRADIENT };

    static Layout* create();
    bool init() override;

    void setBackGroundColorType(BackGroundColorType type);
    BackGroundColorType getBackGroundColorType() const { return _colorType; }
    void setBackGroundColor(const Color3B& color);
    void setBackGroundColor(const Color3B& start, const Color3B& end);
    const Color3B& getBackGroundColor() const { return _bgColor; }
    void setBackGroundColorOpacity(uint8_t opacity);
    uint8_t getBackGroundColorOpacity() const { return _bgOpacity; }
    // An empty name removes the picture.
    void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool hasBackGroundImage() const { return _hasBackgroundImage; }

    void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    bool isClippingEnabled() const { return _clippingEnabled; }

    Node* getVirtualRenderer() override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

  protected:
    Layout() { _anchorPoint = Vec2::ANCHOR_BOTTOM_LEFT; }

    void onSizeChanged() override;
    void updateColorRenderer();

    LayerGradient* _colorRenderer = nullptr;
    Scale9Sprite* _imageRenderer = nullptr;
    BackGroundColorType _colorType = BackGroundColorType::NONE;
    Color3B _bgColor = Color3B::WHITE;
    Color3B _bgEndColor = Color3B::WHITE;
    uint8_t _bgOpacity = 255;
    bool _hasBackgroundImage = false;
    bool _clippingEnabled = false;
};

}  // namespace ui
}  // namespace eng
