#pragma once

#include "events/Event.h"

namespace eng {

class EventKeyboard : public Event {
  public:
    // Only the keys something handles. The phone's back key and the desktop's Escape are one key.
    enum class KeyCode {
        KEY_NONE = 0,
        KEY_ESCAPE = 6,
        KEY_BACK = KEY_ESCAPE,
        KEY_ENTER = 35,
        KEY_SPACE = 59,
        KEY_MENU = 15,
    };

    EventKeyboard(KeyCode keyCode, bool pressed)
        : Event(Type::KEYBOARD), _keyCode(keyCode), _pressed(pressed) {}

    KeyCode getKeyCode() const { return _keyCode; }
    bool isPressed() const { return _pressed; }

  private:
    KeyCode _keyCode;
    bool _pressed;
};

}  // namespace eng
