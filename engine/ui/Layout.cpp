/*
 * Draws a panel's background with two protected children, a gradient layer and a picture above it,
 * and can clip the panel's drawing to its rectangle. The colour setters store their values and
 * then call updateColorRenderer(), which copies the whole colour state to the layer. Size changes
 * go through onSizeChanged(), which fits both children.
 */
#include "ui/Layout.h"

#include <new>

#include "nodes/ClippingRectangleNode.h"
#include "nodes/LayerColor.h"
#include "nodes/Scale9Sprite.h"

namespace eng {
namespace ui {

Layout* Layout::create() {
    return initAndAutorelease(new (std::nothrow) Layout());
}

bool Layout::init() {
    if (!Widget::init()) return false;
    _colorRenderer = LayerGradient::create();
    _imageRenderer = Scale9Sprite::create();
    if (!_colorRenderer || !_imageRenderer) return false;
    _colorRenderer->setPosition(Vec2::ZERO);
    _imageRenderer->setScale9Enabled(false);
    addProtectedChild(_colorRenderer, -2);
    addProtectedChild(_imageRenderer, -1);
    updateColorRenderer();
    // Brings the new children in line with the starting state, which includes hiding the picture
    // renderer while no picture is set.
    onSizeChanged();
    return true;
}

void Layout::setBackGroundColorType(BackGroundColorType type) {
    _colorType = type;
    updateColorRenderer();
}

void Layout::setBackGroundColor(const Color3B& color) {
    setBackGroundColor(color, color);
}

void Layout::setBackGroundColor(const Color3B& start, const Color3B& end) {
    _bgColor = start;
    _bgEndColor = end;
    updateColorRenderer();
}

void Layout::setBackGroundColorOpacity(uint8_t opacity) {
    _bgOpacity = opacity;
    updateColorRenderer();
}

void Layout::setBackGroundImage(const std::string& name, TextureResType type) {
    // The flag changes only when loading reports success, so a failed load leaves the earlier
    // picture and its visibility alone.
    if (loadRendererPicture(_imageRenderer, name, type)) _hasBackgroundImage = !name.empty();
    _imageRenderer->setVisible(_hasBackgroundImage);
}

// Falls back to the panel itself, so callers get a node even without a picture.
Node* Layout::getVirtualRenderer() {
    return _hasBackgroundImage ? static_cast<Node*>(_imageRenderer) : this;
}

void Layout::updateColorRenderer() {
    bool solid = _colorType == BackGroundColorType::SOLID;
    _colorRenderer->setVisible(_colorType != BackGroundColorType::NONE);
    _colorRenderer->setStartColor(_bgColor);
    // A solid fill is a gradient with equal ends. _bgEndColor keeps its value, so switching to
    // GRADIENT later shows it.
    _colorRenderer->setEndColor(solid ? _bgColor : _bgEndColor);
    _colorRenderer->setStartOpacity(_bgOpacity);
    _colorRenderer->setEndOpacity(_bgOpacity);
}

void Layout::onSizeChanged() {
    _colorRenderer->setContentSize(_contentSize);
    _imageRenderer->setPreferredSize(_contentSize);
    _imageRenderer->setPosition(Vec2(_contentSize.width * 0.5f, _contentSize.height * 0.5f));
    _imageRenderer->setVisible(_hasBackgroundImage);
}

void Layout::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    if (!_clippingEnabled) {
        Widget::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // The rectangle is in the panel's own coordinates, from its corner to its content size. The
    // normal visit runs inside the clip, so the background is clipped along with the children.
    visitClipped(this, renderer, parentTransform, Rect(Vec2::ZERO, _contentSize),
                 [&] { Widget::visit(renderer, parentTransform, parentFlags); });
}

}  // namespace ui
}  // namespace eng
