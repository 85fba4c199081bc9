#pragma once

#include "base/Ref.h"

namespace eng {

class Node;

// Something that changes a node over time. The action manager owns running actions: it calls
// startWithTarget() once, then step(dt) every frame until isDone(), then stop().
class Action : public Ref {
  public:
    static const int INVALID_TAG = -1;

    virtual Action* clone() const = 0;
    // Most actions have no reverse; those log and return nullptr.
    virtual Action* reverse() const;

    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    // Detaches the action from its target; it must not touch the target afterwards.
    virtual void stop();
    virtual void step(float dt);
    // t is the progress, 0 at the start and 1 at the end.
    virtual void update(float t);

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setOriginalTarget(Node* target) { _originalTarget = target; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

  protected:
    Action() = default;

    // The node the manager runs this action on.
    Node* _originalTarget = nullptr;
    // The node being changed; an inner action of a wrapper may have it set by its owner.
    Node* _target = nullptr;
    int _tag = INVALID_TAG;
};

// An action with a known duration in seconds (0 for instant actions).
class FiniteTimeAction : public Action {
  public:
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;

    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

  protected:
    float _duration = 0.0f;
};

// Finishes a factory: hands the new object to the autorelease pool (nullptr stays nullptr).
template <typename T>
T* autoreleased(T* object) {
    if (object) object->autorelease();
    return object;
}

}  // namespace eng
