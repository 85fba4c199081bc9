#pragma once

#include <functional>

#include "events/EventListener.h"

namespace eng {

class Event;
class Touch;

// Touches one at a time. onTouchBegan returns true to claim the touch; only claimers receive
// its moved, ended and cancelled phases. A swallowing claimer keeps the touch from every
// listener below it.
class EventListenerTouchOneByOne : public EventListener {
  public:
    static EventListenerTouchOneByOne* create();

    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }

    EventListenerTouchOneByOne* clone() override;
    bool checkAvailable() override { return static_cast<bool>(onTouchBegan); }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

  protected:
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}

  private:
    bool _swallowTouches = false;
};

}  // namespace eng
