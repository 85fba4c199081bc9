/*
 * Shows a picture through one protected child sprite: loading takes the picture's original size as
 * the natural size, and onSizeChanged() then stretches and centres the sprite over the content
 * size.
 */
#include "ui/ImageView.h"

#include <new>

#include "nodes/Scale9Sprite.h"

namespace eng {
namespace ui {

ImageView* ImageView::create() {
    return initAndAutorelease(new (std::nothrow) ImageView());
}

ImageView* ImageView::create(const std::string& image, TextureResType type) {
    ImageView* view = create();
    if (view) view->loadTexture(image, type);
    return view;
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    _imageRenderer = Scale9Sprite::create();
    if (!_imageRenderer) return false;
    // Matches the initial value of _scale9Enabled, so the flag and the sprite agree from the
    // start.
    _imageRenderer->setScale9Enabled(false);
    addProtectedChild(_imageRenderer, -1);
    return true;
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
    loadRendererPicture(_imageRenderer, name, type);
    adaptContentSize(getNaturalSize());
    // Called directly so that the new picture is fitted even when adapting leaves the content size
    // as it was.
    onSizeChanged();
}

void ImageView::setScale9Enabled(bool enabled) {
    _scale9Enabled = enabled;
    _imageRenderer->setScale9Enabled(enabled);
}

void ImageView::setCapInsets(const Rect& insets) {
    _capInsets = insets;
    _imageRenderer->setCapInsets(insets);
}

Node* ImageView::getVirtualRenderer() {
    return _imageRenderer;
}

Size ImageView::getNaturalSize() const {
    return _imageRenderer->getOriginalSize();
}

void ImageView::onSizeChanged() {
    _imageRenderer->setPreferredSize(_contentSize);
    _imageRenderer->setPosition(Vec2(_contentSize.width * 0.5f, _contentSize.height * 0.5f));
}

}  // namespace ui
}  // namespace eng
