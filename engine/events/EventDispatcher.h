#pragma once

#include <map>
#include <unordered_map>
#include <vector>

#include "base/Math.h"
#include "base/Ref.h"
#include "events/EventKeyboard.h"
#include "events/EventListener.h"
#include "events/EventTouch.h"

namespace eng {

class Event;
class Node;
class Touch;

// Delivers touches and keys to listeners.
//
// Order: fixed priorities below 0 (lowest first), then scene-graph listeners in reverse draw
// order of their nodes (the node drawn last hears first), then fixed priorities above 0.
// Scene-graph listeners hear only while their node is running; visibility is left to the
// handlers' own hit tests. Listeners added or removed while an event
// is delivered take effect from the next event; a removed listener is never called again.
class EventDispatcher : public Ref {
  public:
    EventDispatcher();
    ~EventDispatcher() override;

    // The dispatcher retains the listener. A listener can be registered once.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // fixedPriority must not be 0 (that slot belongs to the scene graph).
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeEventListenersForType(EventListener::Type type);
    // Also forgets the touches that are down.
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    bool hasEventListenersForTarget(const Node* node) const;
    size_t getListenerCount() const { return _listeners.size(); }

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    void dispatchEvent(Event* event);

    // Input for hosts and tests, in design coordinates. Each touch id is one finger; a began on
    // an id that is already down cancels the old touch first.
    void injectTouchBegan(int id, const Vec2& location);
    void injectTouchMoved(int id, const Vec2& location);
    void injectTouchEnded(int id, const Vec2& location);
    void injectTouchCancelled(int id);
    // Began and ended at one point.
    void injectTap(const Vec2& location, int id = 0);
    void injectKeyPressed(EventKeyboard::KeyCode keyCode);
    void injectKeyReleased(EventKeyboard::KeyCode keyCode);

  private:
    struct ActiveTouch {
        Touch* touch = nullptr;
        std::vector<EventListener*> claimers;  // retained, in priority order
    };

    std::vector<EventListener*> sortedListeners(EventListener::Type type) const;
    bool canHear(const EventListener* listener) const;
    void dispatchTouchEvent(EventTouch* event);
    void dispatchKeyboardEvent(EventKeyboard* event);
    // Moved, ended or cancelled to the claimers of finger `id`; the last two end the touch.
    void deliverPhase(int id, EventTouch::EventCode code, const Vec2* location);
    void finishTouch(int id);
    void registerListener(EventListener* listener, Node* node, int fixedPriority);
    void unregister(EventListener* listener);

    std::vector<EventListener*> _listeners;  // retained, in registration order
    // The scene-graph listeners of each node, in registration order: a node entering or leaving the
    // scene pauses or resumes its own listeners without a look at every other one.
    std::unordered_map<const Node*, std::vector<EventListener*>> _byNode;
    std::map<int, ActiveTouch> _activeTouches;
    unsigned long _nextOrder = 1;
    bool _enabled = true;
};

}  // namespace eng
