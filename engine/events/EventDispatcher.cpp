/*
 * Keeps the registered listeners and decides who hears each touch or key. Registration retains a
 * listener and files it in _listeners and, for a node, in _byNode and the node's counter;
 * unregister undoes all of that together. Each press, release or touch began builds a sorted,
 * retained snapshot, and canHear is asked again just before each handler, so handlers may change
 * registrations freely. Listeners that claim a began are stored in _activeTouches, and later
 * phases go to them alone until finishTouch drops the entry.
 */
#include "events/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "base/Log.h"
#include "events/EventListenerKeyboard.h"
#include "events/EventListenerTouchOneByOne.h"
#include "events/EventTouch.h"
#include "events/Touch.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace eng {

namespace {

// Numbers the nodes of the running scene in draw order. Visibility is not looked at: the
// handlers test it themselves (a hit test walks the node and its ancestors), so a hidden node's
// listener is still offered the touch, as the table code expects.
void numberInDrawOrder(const Node* node, std::unordered_map<const Node*, int>& order, int& next) {
    const std::vector<Node*>& children = node->getChildren();
    size_t i = 0;
    // Stops at the first child with z 0 or more, so negative children must stand first in the
    // list. With childless children at z -1, 0 and 2, the numbers are 0 for the first, 1 for the
    // node itself, then 2 and 3.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInDrawOrder(children[i], order, next);
    order[node] = next++;
    for (; i < children.size(); ++i) numberInDrawOrder(children[i], order, next);
}

// Holds a reference on each listener of a delivery, so handlers that remove listeners cannot
// free one that is still to be visited.
struct RetainedList {
    explicit RetainedList(std::vector<EventListener*> l) : list(std::move(l)) {
        for (EventListener* listener : list) listener->retain();
    }
    ~RetainedList() {
        for (EventListener* listener : list) listener->release();
    }
    std::vector<EventListener*> list;
};

}  // namespace

EventDispatcher::EventDispatcher() = default;

// Claimers hold a reference of their own besides the one in _listeners, so a listener in both is
// released twice here.
EventDispatcher::~EventDispatcher() {
    for (auto& [id, active] : _activeTouches) {
        for (EventListener* listener : active.claimers) listener->release();
        active.touch->release();
    }
    // A node forgets its listeners when it goes, so every node still named here is alive.
    for (EventListener* listener : _listeners) {
        if (listener->_node) --listener->_node->_sceneGraphListeners;
        // Cleared before the release so that a listener someone else still holds can be registered
        // again.
        listener->_registered = false;
        listener->release();
    }
}

// ---------------------------------------------------------------- registration

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!node) {
        log("EventDispatcher: a scene-graph listener needs a node");
        return;
    }
    registerListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (fixedPriority == 0) {
        log("EventDispatcher: fixed priority 0 is reserved for the scene graph");
        return;
    }
    registerListener(listener, nullptr, fixedPriority);
}

// Shared end of both add methods; a refused listener is left untouched and not retained.
void EventDispatcher::registerListener(EventListener* listener, Node* node, int fixedPriority) {
    if (!listener) {
        log("EventDispatcher: null listener");
        return;
    }
    if (listener->_registered) {
        log("EventDispatcher: listener already registered; clone it to use it twice");
        return;
    }
    if (!listener->checkAvailable()) {
        log("EventDispatcher: listener without handlers refused");
        return;
    }
    listener->_node = node;
    listener->_fixedPriority = fixedPriority;
    // A node outside the running scene starts its listener paused; resumeEventListenersForTarget
    // lifts that.
    listener->_paused = node && !node->isRunning();
    listener->_registered = true;
    // Numbers only grow, so appending keeps _listeners sorted by _order, which the binary search
    // in unregister depends on.
    listener->_order = _nextOrder++;
    listener->retain();
    _listeners.push_back(listener);
    if (node) {
        _byNode[node].push_back(listener);
        // The counter mirrors the length of the node's list in _byNode; both must change together.
        ++node->_sceneGraphListeners;
    }
}

void EventDispatcher::unregister(EventListener* listener) {
    // _listeners stays in registration order, which _order numbers: a binary search finds it.
    auto it = std::lower_bound(
        _listeners.begin(), _listeners.end(), listener,
        [](const EventListener* l, const EventListener* r) { return l->_order < r->_order; });
    // A listener that is not registered here, such as one with _order still 0, finds another entry
    // or the end and is left alone.
    if (it == _listeners.end() || *it != listener) return;
    _listeners.erase(it);
    if (listener->_node) {
        auto own = _byNode.find(listener->_node);
        if (own != _byNode.end()) {
            std::vector<EventListener*>& list = own->second;
            // The find cannot miss, because registerListener fills both lists and this method
            // empties both.
            list.erase(std::find(list.begin(), list.end(), listener));
            if (list.empty()) _byNode.erase(own);
            --listener->_node->_sceneGraphListeners;
        }
    }
    // The flag goes down before the reference does: a delivery in progress still holds the
    // listener in its snapshot and learns from the flag to skip it. The release comes last since
    // it may free the listener.
    listener->_registered = false;
    listener->release();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener) unregister(listener);
}

namespace {
// Visits a node before its children, walking the live child lists, so f must not add or remove
// nodes.
template <typename F>
void forTargets(Node* node, bool recursive, F f) {
    f(node);
    if (!recursive) return;
    for (Node* child : node->getChildren()) forTargets(child, true, f);
}
}  // namespace

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    forTargets(node, recursive, [this](Node* target) {
        // The zero count spares a map lookup for nodes without listeners, which matters when a
        // whole subtree is walked.
        if (target->_sceneGraphListeners == 0) return;
        auto own = _byNode.find(target);
        if (own == _byNode.end()) return;
        // A copy, because unregister edits this list and erases the map entry once it is empty.
        const std::vector<EventListener*> doomed = own->second;
        for (EventListener* listener : doomed) unregister(listener);
    });
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    // Collected first, since unregister erases from the vector being scanned.
    std::vector<EventListener*> doomed;
    for (EventListener* listener : _listeners)
        if (listener->_type == type) doomed.push_back(listener);
    for (EventListener* listener : doomed) unregister(listener);
}

// Touches that are down are dropped without a cancelled phase, as their claimers are unregistered
// by then.
void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> doomed = _listeners;
    for (EventListener* listener : doomed) unregister(listener);
    // Touches still down have no one left to hear them.
    while (!_activeTouches.empty()) finishTouch(_activeTouches.begin()->first);
}

// Only sets a flag: a paused listener keeps its place and its claims, but misses the phases
// delivered meanwhile.
void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    forTargets(node, recursive, [this](Node* target) {
        if (target->_sceneGraphListeners == 0) return;
        auto own = _byNode.find(target);
        if (own == _byNode.end()) return;
        for (EventListener* listener : own->second) listener->_paused = true;
    });
}

// Clearing the flag is not enough to be heard on a node that is not running, which canHear tests
// separately.
void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    forTargets(node, recursive, [this](Node* target) {
        if (target->_sceneGraphListeners == 0) return;
        auto own = _byNode.find(target);
        if (own == _byNode.end()) return;
        for (EventListener* listener : own->second) listener->_paused = false;
    });
}

bool EventDispatcher::hasEventListenersForTarget(const Node* node) const {
    return node && node->_sceneGraphListeners != 0;
}

// ---------------------------------------------------------------- order

bool EventDispatcher::canHear(const EventListener* listener) const {
    // Asked at call time rather than while sorting, so a listener disabled, paused or removed by
    // an earlier handler is skipped within the same event.
    if (!listener->_registered || !listener->_enabled || listener->_paused) return false;
    return !listener->_node || listener->_node->isRunning();
}

// Splits the listeners into three groups and joins them again. Fixed priorities 5, -1 and -3 with
// nodes drawn at 2 and 7 give -3, -1, node 7, node 2, 5.
std::vector<EventListener*> EventDispatcher::sortedListeners(EventListener::Type type) const {
    std::vector<EventListener*> before, graph, after;
    for (EventListener* listener : _listeners) {
        if (listener->_type != type) continue;
        if (listener->_node)
            graph.push_back(listener);
        else if (listener->_fixedPriority < 0)
            before.push_back(listener);
        else
            after.push_back(listener);
    }
    // Equal priorities fall back to the unique _order, so the result is fixed even though
    // std::sort is not stable.
    auto byPriority = [](const EventListener* l, const EventListener* r) {
        return l->_fixedPriority != r->_fixedPriority ? l->_fixedPriority < r->_fixedPriority
                                                      : l->_order < r->_order;
    };
    std::sort(before.begin(), before.end(), byPriority);
    std::sort(after.begin(), after.end(), byPriority);

    std::vector<EventListener*> sorted = std::move(before);
    Scene* scene = Director::getInstance()->getRunningScene();
    // The scene is walked only when a node listener needs it. Without a running scene, the node
    // listeners are left out.
    if (!graph.empty() && scene) {
        std::unordered_map<const Node*, int> drawOrder;
        int next = 0;
        numberInDrawOrder(scene, drawOrder, next);
        std::vector<std::pair<int, EventListener*>> placed;
        for (EventListener* listener : graph) {
            auto it = drawOrder.find(listener->_node);
            // A node that the walk did not reach is outside the running scene, and its listener is
            // dropped from this delivery.
            if (it != drawOrder.end()) placed.emplace_back(it->second, listener);
        }
        // Drawn last hears first; listeners of one node keep their registration order.
        std::stable_sort(placed.begin(), placed.end(),
                         [](const auto& l, const auto& r) { return l.first > r.first; });
        for (auto& entry : placed) sorted.push_back(entry.second);
    }
    sorted.insert(sorted.end(), after.begin(), after.end());
    return sorted;
}

// ---------------------------------------------------------------- delivery

void EventDispatcher::dispatchEvent(Event* event) {
    // The casts below rely on the type tag matching the event's real class. A began sent this way
    // reaches the handlers, but a claim is kept only if its touch is already in _activeTouches.
    if (!event || !_enabled) return;
    if (event->getType() == Event::Type::TOUCH)
        dispatchTouchEvent(static_cast<EventTouch*>(event));
    else
        dispatchKeyboardEvent(static_cast<EventKeyboard*>(event));
}

// Began is offered to all touch listeners in order, while the other phases go to the recorded
// claimers. Only the first touch of the event is used.
void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    if (event->getTouches().empty() || !event->getTouches()[0]) return;
    Touch* touch = event->getTouches()[0];
    int id = touch->getId();

    if (event->getEventCode() == EventTouch::EventCode::BEGAN) {
        RetainedList listeners(sortedListeners(EventListener::Type::TOUCH_ONE_BY_ONE));
        for (EventListener* listener : listeners.list) {
            if (!canHear(listener)) continue;
            auto* oneByOne = static_cast<EventListenerTouchOneByOne*>(listener);
            event->setCurrentTarget(listener->_node);
            bool claimed = oneByOne->onTouchBegan && oneByOne->onTouchBegan(touch, event);
            // Looked up after the handler, which may have ended this touch or started another on
            // the same id. The claim counts only if the entry still holds this very touch and the
            // listener is still registered.
            auto active = _activeTouches.find(id);
            if (claimed && listener->_registered && active != _activeTouches.end() &&
                active->second.touch == touch) {
                // This reference belongs to the claim and lasts until finishTouch, beyond the
                // snapshot's own.
                listener->retain();
                active->second.claimers.push_back(listener);
                // Swallowing needs a recorded claim; a swallowing listener that returns false lets
                // the touch pass on.
                if (oneByOne->isSwallowTouches()) break;
            }
            if (event->isStopped()) break;
        }
        return;
    }

    auto active = _activeTouches.find(id);
    if (active == _activeTouches.end()) return;
    // Works on a retained copy, because a handler may finish the touch and erase the entry with
    // its claimers.
    RetainedList claimers(active->second.claimers);
    for (EventListener* listener : claimers.list) {
        if (!canHear(listener)) continue;
        auto* oneByOne = static_cast<EventListenerTouchOneByOne*>(listener);
        event->setCurrentTarget(listener->_node);
        switch (event->getEventCode()) {
            case EventTouch::EventCode::MOVED:
                if (oneByOne->onTouchMoved) oneByOne->onTouchMoved(touch, event);
                break;
            case EventTouch::EventCode::ENDED:
                if (oneByOne->onTouchEnded) oneByOne->onTouchEnded(touch, event);
                break;
            case EventTouch::EventCode::CANCELLED:
                if (oneByOne->onTouchCancelled) oneByOne->onTouchCancelled(touch, event);
                break;
            // Began has returned above; the label only completes the enum.
            case EventTouch::EventCode::BEGAN:
                break;
        }
        if (event->isStopped()) break;
    }
}

// Keys have no claims: a release is sorted and offered afresh, whoever handled the press.
void EventDispatcher::dispatchKeyboardEvent(EventKeyboard* event) {
    RetainedList listeners(sortedListeners(EventListener::Type::KEYBOARD));
    for (EventListener* listener : listeners.list) {
        if (!canHear(listener)) continue;
        auto* keyboard = static_cast<EventListenerKeyboard*>(listener);
        event->setCurrentTarget(listener->_node);
        if (event->isPressed()) {
            if (keyboard->onKeyPressed) keyboard->onKeyPressed(event->getKeyCode(), event);
        } else {
            if (keyboard->onKeyReleased) keyboard->onKeyReleased(event->getKeyCode(), event);
        }
        if (event->isStopped()) break;
    }
}

void EventDispatcher::finishTouch(int id) {
    auto active = _activeTouches.find(id);
    if (active == _activeTouches.end()) return;
    // Copied and erased before anything is released, since a release can destroy a listener along
    // with whatever its handlers captured, and the entry must be gone by then.
    ActiveTouch finished = active->second;
    _activeTouches.erase(active);
    for (EventListener* listener : finished.claimers) listener->release();
    finished.touch->release();
}

// ---------------------------------------------------------------- injection

void EventDispatcher::injectTouchBegan(int id, const Vec2& location) {
    if (!_enabled) return;
    if (_activeTouches.count(id)) injectTouchCancelled(id);
    Touch* touch = new Touch(id, location);
    // The entry takes over the reference from new and must exist before the dispatch, which
    // records claims in it.
    _activeTouches[id].touch = touch;
    touch->retain();  // kept while this delivery runs, whatever the handlers do
    EventTouch event(EventTouch::EventCode::BEGAN, touch);
    dispatchTouchEvent(&event);
    // Nobody claimed it: its later phases have no one to go to.
    auto active = _activeTouches.find(id);
    // The pointer comparison protects a newer touch that a handler may have started under the same
    // id.
    if (active != _activeTouches.end() && active->second.touch == touch && active->second.claimers.empty())
        finishTouch(id);
    touch->release();
}

void EventDispatcher::injectTouchMoved(int id, const Vec2& location) {
    if (_enabled) deliverPhase(id, EventTouch::EventCode::MOVED, &location);
}

void EventDispatcher::injectTouchEnded(int id, const Vec2& location) {
    if (_enabled) deliverPhase(id, EventTouch::EventCode::ENDED, &location);
}

// Not gated by _enabled, so a touch that is down can still be closed while the dispatcher is
// disabled.
void EventDispatcher::injectTouchCancelled(int id) {
    deliverPhase(id, EventTouch::EventCode::CANCELLED, nullptr);
}

void EventDispatcher::deliverPhase(int id, EventTouch::EventCode code, const Vec2* location) {
    auto active = _activeTouches.find(id);
    if (active == _activeTouches.end()) return;
    Touch* touch = active->second.touch;
    touch->retain();  // kept while this delivery runs, whatever the handlers do
    // Moved before the dispatch so that handlers read the new location and delta; a cancel has no
    // location and leaves both as they were.
    if (location) touch->moveTo(*location);
    EventTouch event(code, touch);
    dispatchTouchEvent(&event);
    if (code != EventTouch::EventCode::MOVED) {
        // The handlers may have finished or replaced this touch, so the old iterator is not
        // reused.
        active = _activeTouches.find(id);
        if (active != _activeTouches.end() && active->second.touch == touch) finishTouch(id);
    }
    touch->release();
}

// If nobody claims the began, the entry is already gone and the ended does nothing.
void EventDispatcher::injectTap(const Vec2& location, int id) {
    injectTouchBegan(id, location);
    injectTouchEnded(id, location);
}

// The event lives on the stack, so handlers must not keep the pointer.
void EventDispatcher::injectKeyPressed(EventKeyboard::KeyCode keyCode) {
    EventKeyboard event(keyCode, true);
    dispatchEvent(&event);
}

void EventDispatcher::injectKeyReleased(EventKeyboard::KeyCode keyCode) {
    EventKeyboard event(keyCode, false);
    dispatchEvent(&event);
}

}  // namespace eng
