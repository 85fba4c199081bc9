/*
 * Pairs one touch phase with a list holding exactly the pointer it was given, which is not
 * retained and must outlive the event.
 */
#pragma once

#include <vector>

#include "events/Event.h"

namespace eng {

class Touch;

class EventTouch : public Event {
  public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch(EventCode code, Touch* touch) : Event(Type::TOUCH), _code(code), _touches{touch} {}

    EventCode getEventCode() const { return _code; }
    const std::vector<Touch*>& getTouches() const { return _touches; }

  private:
    EventCode _code;
    std::vector<Touch*> _touches;
};

}  // namespace eng
