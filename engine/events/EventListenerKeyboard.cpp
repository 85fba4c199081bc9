/*
 * Creates autoreleased keyboard listeners; a clone copies both handlers and the enabled flag but
 * starts unregistered, so it can be added where the original already is.
 */
#include "events/EventListenerKeyboard.h"

#include <new>

namespace eng {

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new (std::nothrow) EventListenerKeyboard();
    if (listener) listener->autorelease();
    return listener;
}

EventListenerKeyboard* EventListenerKeyboard::clone() {
    EventListenerKeyboard* copy = create();
    if (!copy) return nullptr;
    copy->onKeyPressed = onKeyPressed;
    copy->onKeyReleased = onKeyReleased;
    copy->setEnabled(isEnabled());
    return copy;
}

}  // namespace eng
