/*
 * Gives widgets their touch handling, size rule and internal renderers. The touch listener made in
 * init() forwards to the virtual onTouch handlers, which update the highlight and then report
 * through sendTouchEvent() or releaseUpEvent(). Content sizes arrive either from a caller, which
 * fixes them, or from the content through adaptContentSize(), which gives way to a fixed one.
 * Renderers live in _protectedChildren, outside the node's child list, so drawing, enter, exit,
 * clean-up, opacity and colour are each passed on to them here.
 */
#include "ui/Widget.h"

#include <algorithm>
#include <new>

#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerTouchOneByOne.h"
#include "events/Touch.h"
#include "nodes/Scale9Sprite.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"

namespace eng {
namespace ui {

namespace {
EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}
}  // namespace

Widget::Widget() {
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Widget::~Widget() {
    if (_touchListener) {
        // The listener's callbacks hold a raw pointer to this widget, so it must leave the
        // dispatcher before the widget is gone.
        dispatcher()->removeEventListener(_touchListener);
        _touchListener->release();
    }
    for (Node* child : _protectedChildren) child->release();
}

Widget* Widget::create() {
    return initAndAutorelease(new (std::nothrow) Widget());
}

bool Widget::init() {
    if (!Node::init()) return false;
    _touchListener = EventListenerTouchOneByOne::create();
    if (!_touchListener) return false;
    // Keeps the listener alive while it is unregistered; the destructor gives this reference back.
    _touchListener->retain();
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    _touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    _touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    _touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    return true;
}

// ---------------------------------------------------------------- touch state

void Widget::setTouchEnabled(bool enabled) {
    _touchEnabled = enabled;
    if (!_touchListener) return;
    // The registration checks make repeated calls harmless: a second enable does not add the
    // listener twice.
    if (enabled && !_touchListener->isRegistered())
        dispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, this);
    else if (!enabled && _touchListener->isRegistered())
        dispatcher()->removeEventListener(_touchListener);
}

void Widget::setSwallowTouches(bool swallow) {
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

bool Widget::isSwallowTouches() const {
    return _touchListener && _touchListener->isSwallowTouches();
}

void Widget::setEnabled(bool enabled) {
    _enabled = enabled;
    // Cleared directly rather than through setHighlighted(), so onPressStateChanged() runs once,
    // with both flags already updated.
    if (!enabled) _highlighted = false;
    onPressStateChanged();
}

void Widget::setBright(bool bright) {
    _bright = bright;
    onPressStateChanged();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == _highlighted) return;
    _highlighted = highlighted;
    onPressStateChanged();
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // In the widget's own space the test is against a plain rectangle from (0, 0) to the content
    // size, however the widget is placed, scaled or turned.
    Vec2 p = convertToNodeSpace(worldPoint);
    return Rect(0.0f, 0.0f, _contentSize.width, _contentSize.height).containsPoint(p);
}

bool Widget::isVisibleOnScreen() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// ---------------------------------------------------------------- touch handling

bool Widget::onTouchBegan(Touch* touch, Event*) {
    _touchBeganPosition = touch->getLocation();
    // Returning false leaves the touch unclaimed, and no event is sent for it.
    if (!_enabled || !isVisibleOnScreen() || !hitTest(_touchBeganPosition)) return false;
    _pressAbandoned = false;
    setHighlighted(true);
    sendTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    _touchMovePosition = touch->getLocation();
    // Once set, this lasts for the rest of the press. From (100, 100) a move to (180, 100) covers
    // 80 and abandons it, and going back does not restore the highlight. A finger that merely
    // leaves the rectangle, staying under 80, gets the highlight back on its return.
    if (_touchMovePosition.distance(_touchBeganPosition) >= TAP_DISTANCE) _pressAbandoned = true;
    setHighlighted(!_pressAbandoned && hitTest(_touchMovePosition));
    sendTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    _touchEndPosition = touch->getLocation();
    // The finger may lift at a point that no move reported, so the distance is tested again.
    if (_touchEndPosition.distance(_touchBeganPosition) >= TAP_DISTANCE) _pressAbandoned = true;
    // Must be worked out before the next line clears _highlighted.
    bool released = _highlighted && !_pressAbandoned && hitTest(_touchEndPosition);
    setHighlighted(false);
    if (released)
        releaseUpEvent();
    else
        sendTouchEvent(TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch*, Event*) {
    setHighlighted(false);
    sendTouchEvent(TouchEventType::CANCELED);
}

void Widget::releaseUpEvent() {
    // sendTouchEvent() drops its own reference when it returns, so this one covers the reads of
    // _clickCallback that follow.
    retain();  // a callback may remove the widget from its parent
    sendTouchEvent(TouchEventType::ENDED);
    if (_clickCallback) {
        // The copy keeps the running function alive if the callback installs another. It is taken
        // after ENDED, so a click callback set by that event is already used.
        ClickCallback callback = _clickCallback;
        callback(this);
    }
    release();
}

void Widget::sendTouchEvent(TouchEventType type) {
    if (!_touchCallback) return;
    retain();
    TouchCallback callback = _touchCallback;  // the callback may replace itself
    callback(this, type);
    // May destroy the widget, so no member can be used after it.
    release();
}

// ---------------------------------------------------------------- size and look

void Widget::setContentSize(const Size& size) {
    _customSize = true;
    Node::setContentSize(size);
    onSizeChanged();
}

void Widget::adaptContentSize(const Size& size) {
    if (_customSize) return;
    // Calls Node's version directly: Widget::setContentSize() would mark the size as custom and
    // stop it from following the content.
    Node::setContentSize(size);
    onSizeChanged();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    // The flag has to change first, or adaptContentSize() would return early. Passing false
    // freezes the current size.
    _customSize = !ignore;
    if (ignore) adaptContentSize(getNaturalSize());
}

void Widget::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    for (Node* child : _protectedChildren) child->setOpacity(opacity);
}

void Widget::setColor(const Color3B& color) {
    Node::setColor(color);
    for (Node* child : _protectedChildren) child->setColor(color);
}

// ---------------------------------------------------------------- internal renderers

bool Widget::loadRendererPicture(Scale9Sprite* renderer, const std::string& name, TextureResType type) {
    if (name.empty()) {
        // An empty name counts as success, since clearing the picture was the request.
        renderer->setTexture(nullptr);
        return true;
    }
    if (type == TextureResType::PLIST) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        if (!frame) return false;
        renderer->setSpriteFrame(frame);
        return true;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(name);
    if (!texture) return false;
    renderer->setTexture(texture);
    return true;
}

void Widget::addProtectedChild(Node* child, int localZOrder, int tag) {
    // Attaching a renderer here does not set its parent, so getParent() cannot show that it is
    // already in this list; hence the search as well.
    if (!child || child->getParent() ||
        std::find(_protectedChildren.begin(), _protectedChildren.end(), child) != _protectedChildren.end()) {
        log("Widget: renderer refused (null, or already attached)");
        return;
    }
    child->retain();
    child->setLocalZOrder(localZOrder);
    if (tag != INVALID_TAG) child->setTag(tag);
    child->setOpacity(_opacity);
    // Keeps the list sorted by z, with equal values in the order they were added: a new 0 in -1,
    // 0, 1 goes to index 2. visit() depends on this order.
    auto at = std::upper_bound(_protectedChildren.begin(), _protectedChildren.end(), localZOrder,
                               [](int z, const Node* n) { return z < n->getLocalZOrder(); });
    _protectedChildren.insert(at, child);
    // The widget has already entered the scene, so the renderer has to catch up on both calls.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Widget::removeProtectedChild(Node* child, bool cleanup) {
    auto it = std::find(_protectedChildren.begin(), _protectedChildren.end(), child);
    if (it == _protectedChildren.end()) return;
    _protectedChildren.erase(it);
    if (child->isRunning()) child->onExit();
    if (cleanup) child->cleanup();
    // Comes last, as it may free the child.
    child->release();
}

void Widget::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    AffineTransform world = getNodeToParentTransform().concat(parentTransform);
    for (Node* child : _protectedChildren)
        if (child->getName() != _name) child->setName(_name);  // draw records name the widget
    // Both indexes run on across draw(), so each node is visited once; both lists must be in
    // ascending z. With renderers at -1 and 0 and children at -2 and 3, the order is renderer -1,
    // child -2, the widget itself, renderer 0, child 3.
    size_t p = 0, i = 0;
    for (; p < _protectedChildren.size() && _protectedChildren[p]->getLocalZOrder() < 0; ++p)
        _protectedChildren[p]->visit(renderer, world, parentFlags);
    for (; i < _children.size() && _children[i]->getLocalZOrder() < 0; ++i)
        _children[i]->visit(renderer, world, parentFlags);
    draw(renderer, world, parentFlags);
    for (; p < _protectedChildren.size(); ++p) _protectedChildren[p]->visit(renderer, world, parentFlags);
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, world, parentFlags);
}

void Widget::onEnter() {
    // A clean-up (removal from a parent) drops the listener; a widget put back hears again.
    if (_touchEnabled && _touchListener && !_touchListener->isRegistered())
        dispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, this);
    Node::onEnter();
    // The check keeps a renderer that is already running from entering twice.
    for (Node* child : _protectedChildren)
        if (!child->isRunning()) child->onEnter();
}

void Widget::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    for (Node* child : _protectedChildren) child->onEnterTransitionDidFinish();
}

void Widget::onExit() {
    for (Node* child : _protectedChildren)
        if (child->isRunning()) child->onExit();
    Node::onExit();
}

void Widget::cleanup() {
    Node::cleanup();
    // The renderers stay attached and retained, so the widget can be added to a parent again.
    for (Node* child : _protectedChildren) child->cleanup();
}

}  // namespace ui
}  // namespace eng
