/*
 * Tracks a finger through its start, previous and current points, all equal at first.
 */
#pragma once

#include "base/Math.h"
#include "base/Ref.h"

namespace eng {

// One finger on the screen, in design coordinates (origin bottom-left).
class Touch : public Ref {
  public:
    Touch(int id, const Vec2& location)
        : _id(id), _start(location), _previous(location), _location(location) {}

    int getId() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _location - _previous; }

    // The order matters: moving from (10, 10) to (13, 14) keeps (10, 10) as previous, giving a
    // delta of (3, 4).
    void moveTo(const Vec2& location) {
        _previous = _location;
        _location = location;
    }

  private:
    int _id;
    Vec2 _start;
    Vec2 _previous;
    Vec2 _location;
};

}  // namespace eng
