/*
 * Keeps three stacked pictures and a title as protected children and shows one picture at a time.
 * Loading a picture updates its loaded flag, and those flags decide both which picture
 * getVirtualRenderer() picks and whether the natural size comes from the normal picture or the
 * title. Size changes reach the children through onSizeChanged(), press and enabled changes
 * through onPressStateChanged(). Both use the child pointers unchecked, so init() has to succeed
 * before anything else is called.
 */
#include "ui/Button.h"

#include <new>

#include "nodes/Label.h"
#include "nodes/Scale9Sprite.h"

namespace eng {
namespace ui {

namespace {
// The match is case-sensitive and needs something before the extension: "a.fnt" passes, while
// ".fnt" and "a.FNT" count as system fonts.
bool isBitmapFont(const std::string& name) {
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".fnt") == 0;
}
}  // namespace

Button::~Button() = default;

Button* Button::create() {
    return initAndAutorelease(new (std::nothrow) Button());
}

Button* Button::create(const std::string& normalImage, const std::string& pressedImage,
                       const std::string& disabledImage, TextureResType type) {
    Button* button = create();
    if (button) button->loadTextures(normalImage, pressedImage, disabledImage, type);
    return button;
}

bool Button::init() {
    if (!Widget::init()) return false;
    _normalRenderer = Scale9Sprite::create();
    _pressedRenderer = Scale9Sprite::create();
    _disabledRenderer = Scale9Sprite::create();
    _titleRenderer = Label::create();
    if (!_normalRenderer || !_pressedRenderer || !_disabledRenderer || !_titleRenderer) return false;
    for (Scale9Sprite* renderer : {_normalRenderer, _pressedRenderer, _disabledRenderer}) {
        renderer->setScale9Enabled(false);
        // The pictures share order -2 and the title gets -1, which keeps the title in front of
        // whichever picture is visible.
        addProtectedChild(renderer, -2);
    }
    addProtectedChild(_titleRenderer, -1);
    setTouchEnabled(true);
    onPressStateChanged();
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    // The flag moves only when the load reports success, so a failed name keeps the old state. An
    // empty name that succeeds clears it, and getNaturalSize() then falls back to the title. The
    // flag has to be settled before the size is asked for on the next line.
    if (loadRendererPicture(_normalRenderer, name, type)) _normalLoaded = !name.empty();
    adaptContentSize(getNaturalSize());
    onPressStateChanged();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    if (loadRendererPicture(_pressedRenderer, name, type)) _pressedLoaded = !name.empty();
    onSizeChanged();
    onPressStateChanged();
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    if (loadRendererPicture(_disabledRenderer, name, type)) _disabledLoaded = !name.empty();
    onSizeChanged();
    onPressStateChanged();
}

void Button::setScale9Enabled(bool enabled) {
    _scale9Enabled = enabled;
    for (Scale9Sprite* renderer : {_normalRenderer, _pressedRenderer, _disabledRenderer})
        renderer->setScale9Enabled(enabled);
}

void Button::setCapInsets(const Rect& insets) {
    _capInsets = insets;
    for (Scale9Sprite* renderer : {_normalRenderer, _pressedRenderer, _disabledRenderer})
        renderer->setCapInsets(insets);
}

void Button::setTitleText(const std::string& text) {
    _titleRenderer->setString(text);
    adaptContentSize(getNaturalSize());
    onSizeChanged();
}

const std::string& Button::getTitleText() const {
    return _titleRenderer->getString();
}

void Button::setTitleColor(const Color3B& color) {
    _titleColor = color;
    _titleRenderer->setColor(color);
}

void Button::setTitleFontName(const std::string& fontName) {
    _titleFontName = fontName;
    if (isBitmapFont(fontName)) {
        _titleRenderer->setBMFontFilePath(fontName);
    } else {
        _titleRenderer->setSystemFontName(fontName);
        // The size is applied again here because setTitleFontSize() only stores it while a bitmap
        // font is in use. Setting a ".fnt" name, then size 20, then a system font gives that font
        // size 20.
        _titleRenderer->setSystemFontSize(_titleFontSize);
    }
    adaptContentSize(getNaturalSize());
    onSizeChanged();
}

void Button::setTitleFontSize(float size) {
    _titleFontSize = size;
    if (!isBitmapFont(_titleFontName)) _titleRenderer->setSystemFontSize(size);
    adaptContentSize(getNaturalSize());
    onSizeChanged();
}

void Button::setPressedActionEnabled(bool enabled) {
    _pressedActionEnabled = enabled;
    // onPressStateChanged() leaves scales alone once the action is off, so a button switched off
    // while pressed would stay enlarged without this reset.
    if (!enabled)
        for (Node* renderer : _protectedChildren) renderer->setScale(1.0f);
    onPressStateChanged();
}

// Disabled wins over pressed. Without a disabled picture, a disabled button that is still
// highlighted shows its pressed picture if it has one.
Node* Button::getVirtualRenderer() {
    if ((!_enabled || !_bright) && _disabledLoaded) return _disabledRenderer;
    if (_highlighted && _pressedLoaded) return _pressedRenderer;
    return _normalRenderer;
}

void Button::setColor(const Color3B& color) {
    Widget::setColor(color);
    // Set after the base call, so that the title ends with its own colour even if the tint was
    // passed on to the children.
    _titleRenderer->setColor(_titleColor);
}

Size Button::getNaturalSize() const {
    if (_normalLoaded) return _normalRenderer->getOriginalSize();
    return _titleRenderer->getContentSize();  // a title-only button is as big as its title
}

// Pictures take the full size and are centred, while the title is only centred and never
// stretched. A 200 x 80 button puts all four at (100, 40).
void Button::onSizeChanged() {
    Vec2 centre(_contentSize.width * 0.5f, _contentSize.height * 0.5f);
    for (Scale9Sprite* renderer : {_normalRenderer, _pressedRenderer, _disabledRenderer}) {
        renderer->setPreferredSize(_contentSize);
        renderer->setPosition(centre);
    }
    _titleRenderer->setPosition(centre);
}

void Button::onPressStateChanged() {
    Node* shown = getVirtualRenderer();
    for (Scale9Sprite* renderer : {_normalRenderer, _pressedRenderer, _disabledRenderer})
        renderer->setVisible(renderer == shown);
    if (!_pressedActionEnabled) return;  // renderer scales are the caller's then
    // The scale is set outright rather than multiplied, so repeated calls while pressed do not add
    // up. Every protected child is scaled, not just the visible picture, which keeps them in step
    // when the picture changes.
    float zoom = _highlighted ? 1.0f + _zoomScale : 1.0f;
    for (Node* renderer : _protectedChildren) renderer->setScale(zoom);
}

}  // namespace ui
}  // namespace eng
