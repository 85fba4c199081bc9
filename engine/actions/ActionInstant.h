#pragma once

#include <functional>

#include "actions/Action.h"
#include "base/Math.h"

namespace eng {

// An action that does its work at once, in its single update. Its duration is 0; inside a
// sequence it runs exactly once when its turn comes.
class ActionInstant : public FiniteTimeAction {
  public:
    ActionInstant* clone() const override = 0;
    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

  protected:
    ActionInstant() = default;

    bool _done = false;
};

// Calls a function. The function may remove the node, stop actions or start new ones.
class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> function);
    CallFunc* clone() const override;
    void update(float t) override;

  protected:
    explicit CallFunc(std::function<void()> function) : _function(std::move(function)) {}

    std::function<void()> _function;
};

class Show : public ActionInstant {
  public:
    static Show* create();
    Show* clone() const override;
    void update(float t) override;

  protected:
    Show() = default;
};

class Hide : public ActionInstant {
  public:
    static Hide* create();
    Hide* clone() const override;
    void update(float t) override;

  protected:
    Hide() = default;
};

// Puts the node at a position.
class Place : public ActionInstant {
  public:
    static Place* create(const Vec2& position);
    Place* clone() const override;
    void update(float t) override;

  protected:
    explicit Place(const Vec2& position) : _position(position) {}

    Vec2 _position;
};

// Removes the node from its parent with clean-up, through the node's own (virtual) removal, so a
// node that overrides its removal is removed its own way. Clean-up stops the node's actions,
// this one included.
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create();
    RemoveSelf* clone() const override;
    void update(float t) override;

  protected:
    RemoveSelf() = default;
};

}  // namespace eng
