#pragma once

#include "base/Ref.h"

namespace eng {

class Node;

// Registered with the event dispatcher either on a node (scene-graph priority: the node drawn
// on top hears first; paused while the node is not running) or with a fixed priority
// (negative: before every scene-graph listener, positive: after; lower first).
class EventListener : public Ref {
  public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD };

    Type getType() const { return _type; }
    virtual EventListener* clone() = 0;
    // False when no handler is set; the dispatcher refuses such listeners.
    virtual bool checkAvailable() = 0;

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    Node* getAssociatedNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }
    bool isRegistered() const { return _registered; }
    bool isPaused() const { return _paused; }

  protected:
    explicit EventListener(Type type) : _type(type) {}

  private:
    friend class EventDispatcher;

    Type _type;
    bool _enabled = true;
    bool _registered = false;
    bool _paused = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
    unsigned long _order = 0;  // registration order, for ties among fixed priorities
};

}  // namespace eng
