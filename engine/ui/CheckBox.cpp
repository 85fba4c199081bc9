/*
 * Shows one of three backgrounds with at most one of two crosses over it, all held in an array
 * indexed by the renderer enum. loadTextures() fills the array and its loaded flags, which then
 * steer the choice of picture and the natural size. A released tap flips the selection, refreshes
 * the pictures and only then tells the listeners.
 */
#include "ui/CheckBox.h"

#include <new>

#include "nodes/Scale9Sprite.h"

namespace eng {
namespace ui {

CheckBox* CheckBox::create() {
    return initAndAutorelease(new (std::nothrow) CheckBox());
}

CheckBox* CheckBox::create(const std::string& background, const std::string& cross, TextureResType type) {
    return create(background, "", cross, "", "", type);
}

CheckBox* CheckBox::create(const std::string& background, const std::string& backgroundSelected,
                           const std::string& cross, const std::string& backgroundDisabled,
                           const std::string& crossDisabled, TextureResType type) {
    CheckBox* box = create();
    if (box)
        box->loadTextures(background, backgroundSelected, cross, backgroundDisabled, crossDisabled, type);
    return box;
}

bool CheckBox::init() {
    if (!Widget::init()) return false;
    for (int i = 0; i < RENDERER_COUNT; ++i) {
        _renderers[i] = Scale9Sprite::create();
        if (!_renderers[i]) return false;
        _renderers[i]->setScale9Enabled(false);
        // Both crosses sit at -1, above the backgrounds at -2, so a cross is never hidden by the
        // box.
        addProtectedChild(_renderers[i], i == CROSS || i == CROSS_DISABLED ? -1 : -2);
    }
    setTouchEnabled(true);
    onPressStateChanged();
    return true;
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType type) {
    // The order here must match the renderer enum, as the same index picks the name, the renderer
    // and the loaded flag.
    const std::string* names[RENDERER_COUNT] = {&background, &backgroundSelected, &cross, &backgroundDisabled,
                                                &crossDisabled};
    for (int i = 0; i < RENDERER_COUNT; ++i)
        if (loadRendererPicture(_renderers[i], *names[i], type)) _loaded[i] = !names[i]->empty();
    adaptContentSize(getNaturalSize());
    onSizeChanged();
    onPressStateChanged();
}

void CheckBox::setSelected(bool selected) {
    _selected = selected;
    onPressStateChanged();
}

void CheckBox::releaseUpEvent() {
    retain();  // the callbacks may remove the box
    // Flipped before the base handler runs, so callbacks reached from it already see the new
    // state.
    setSelected(!_selected);
    Widget::releaseUpEvent();
    if (_eventCallback) {
        // Calling a copy keeps the running function alive if the callback registers another
        // listener on this box.
        EventCallback callback = _eventCallback;
        // The state is read after the base handler, so a setSelected() call made during it is what
        // gets reported.
        callback(this, _selected ? EventType::SELECTED : EventType::UNSELECTED);
    }
    release();
}

Node* CheckBox::getVirtualRenderer() {
    if ((!_enabled || !_bright) && _loaded[BACKGROUND_DISABLED]) return _renderers[BACKGROUND_DISABLED];
    // Despite its name, BACKGROUND_SELECTED is the picture for a box being pressed; whether the
    // box is selected plays no part here.
    if (_highlighted && _loaded[BACKGROUND_SELECTED]) return _renderers[BACKGROUND_SELECTED];
    return _renderers[BACKGROUND];
}

Size CheckBox::getNaturalSize() const {
    if (_loaded[BACKGROUND]) return _renderers[BACKGROUND]->getOriginalSize();
    // Without a background the cross gives the size, so a box made of a cross alone still has its
    // dimensions.
    return _renderers[CROSS]->getOriginalSize();
}

void CheckBox::onSizeChanged() {
    for (Scale9Sprite* renderer : _renderers) {
        renderer->setPreferredSize(_contentSize);
        renderer->setPosition(Vec2(_contentSize.width * 0.5f, _contentSize.height * 0.5f));
    }
}

void CheckBox::onPressStateChanged() {
    Node* background = getVirtualRenderer();
    bool dim = !_enabled || !_bright;
    for (int i : {BACKGROUND, BACKGROUND_SELECTED, BACKGROUND_DISABLED})
        _renderers[i]->setVisible(_renderers[i] == background);
    // The disabled cross replaces the normal one only if it was loaded. A selected, disabled box
    // without that picture keeps showing the normal cross, so its state stays visible.
    bool disabledCross = dim && _loaded[CROSS_DISABLED];
    _renderers[CROSS]->setVisible(_selected && !disabledCross);
    _renderers[CROSS_DISABLED]->setVisible(_selected && disabledCross);
}

}  // namespace ui
}  // namespace eng
