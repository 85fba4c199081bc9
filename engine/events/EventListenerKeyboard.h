/*
 * Holds two optional key handlers and counts as available once either is set, so a listener for
 * releases alone can be registered; the dispatcher skips an empty handler.
 */
#pragma once

#include <functional>

#include "events/EventKeyboard.h"
#include "events/EventListener.h"

namespace eng {

class EventListenerKeyboard : public EventListener {
  public:
    static EventListenerKeyboard* create();

    EventListenerKeyboard* clone() override;
    bool checkAvailable() override { return onKeyPressed || onKeyReleased; }

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

  protected:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

}  // namespace eng
