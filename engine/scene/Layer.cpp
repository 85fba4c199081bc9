/*
 * Sizes a layer from the director's window size at init and scales it about its centre; the key
 * handlers do nothing until overridden.
 */
#include "scene/Layer.h"

#include <new>

#include "scene/Director.h"

namespace eng {

Layer::Layer() {
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Layer* Layer::create() {
    return initAndAutorelease(new (std::nothrow) Layer());
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::onKeyPressed(EventKeyboard::KeyCode, Event*) {}

void Layer::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

}  // namespace eng
