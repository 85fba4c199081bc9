/*
 * Implements the scene tree: nodes own their children by reference count, keep them sorted by
 * local z, and pass enter, exit, cleanup and drawing down to them. Timers, actions and listeners
 * live in the director's services, filed under the node as target, and are paused or resumed as
 * the node leaves or enters the running scene. Geometry setters just mark the transform dirty; it
 * is rebuilt on the next query. Handlers may change the tree while it is being walked, so the
 * life-cycle walks work on retained snapshots and recheck the parent.
 */
#include "scene/Node.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "actions/Action.h"
#include "actions/ActionManager.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "events/Touch.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "scheduler/Scheduler.h"

namespace eng {

namespace {
Scheduler* scheduler() {
    return Director::getInstance()->getScheduler();
}
ActionManager* actionManager() {
    return Director::getInstance()->getActionManager();
}
EventDispatcher* eventDispatcher() {
    return Director::getInstance()->getEventDispatcher();
}
}  // namespace

Node* Node::create() {
    return initAndAutorelease(new (std::nothrow) Node());
}

Node::Node() = default;

Node::~Node() {
    for (Node* child : _children) {
        // A child may outlive this node through other references, so its back pointer is cleared
        // before the release.
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    // The update callback holds a bare pointer to this node, so nothing filed under it may remain
    // in the services after this point.
    scheduler()->unscheduleAllForTarget(this);
    eventDispatcher()->removeEventListenersForTarget(this);
    actionManager()->removeAllActionsFromTarget(this);
}

bool Node::init() {
    return true;
}

// ---------------------------------------------------------------- geometry

void Node::setPosition(const Vec2& position) {
    _position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    // The anchor in node units depends on both size and anchor, so setContentSize() recomputes it
    // too. A 200x100 node with anchor (0.5, 0.5) gets (100, 50).
    _anchorPointInPoints = Vec2(_contentSize.width * anchor.x, _contentSize.height * anchor.y);
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    _anchorPointInPoints = Vec2(size.width * _anchorPoint.x, size.height * _anchorPoint.y);
    markTransformDirty();
}

void Node::setScale(float scale) {
    _scaleX = _scaleY = scale;
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    _scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    _rotation = degrees;
    markTransformDirty();
}

// ---------------------------------------------------------------- appearance

void Node::setVisible(bool visible) {
    _visible = visible;
}

void Node::setOpacity(uint8_t opacity) {
    _opacity = opacity;
}

uint8_t Node::getDisplayedOpacity() const {
    // Recurses upwards until a parent does not cascade. The product is formed in int, so it cannot
    // overflow the byte: 128 under a displayed 128 gives 16384 / 255 = 64.
    if (_parent && _parent->_cascadeOpacity)
        return static_cast<uint8_t>(_opacity * _parent->getDisplayedOpacity() / 255);
    return _opacity;
}

void Node::setColor(const Color3B& color) {
    _color = color;
}

Color3B Node::getDisplayedColor() const {
    if (_parent && _parent->_cascadeColor) {
        Color3B p = _parent->getDisplayedColor();
        return Color3B(static_cast<uint8_t>(_color.r * p.r / 255), static_cast<uint8_t>(_color.g * p.g / 255),
                       static_cast<uint8_t>(_color.b * p.b / 255));
    }
    return _color;
}

void Node::setLocalZOrder(int z) {
    // With a parent the change has to go through its child list, which must stay sorted by z for
    // insertChild() and visit().
    if (_parent)
        _parent->reorderChild(this, z);
    else
        _localZOrder = z;
}

// ---------------------------------------------------------------- children

void Node::addChild(Node* child) {
    if (child)
        addChild(child, child->_localZOrder);
    else
        log("Node::addChild: null child");
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child) child->_tag = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->_name = name;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        log("Node::addChild: null child");
        return;
    }
    if (child->_parent) {
        log("Node::addChild: child '%s' already has a parent", child->_name.c_str());
        return;
    }
    // The walk starts at this node, so adding a node to itself is refused as well. A cycle would
    // leave the walks up the parent chain without an end.
    for (const Node* n = this; n; n = n->_parent) {
        if (n == child) {
            log("Node::addChild: adding '%s' would make a cycle", child->_name.c_str());
            return;
        }
    }
    // This reference belongs to the tree; detachChild(), removeAllChildrenWithCleanup() or the
    // destructor gives it back.
    child->retain();
    child->_parent = this;
    insertChild(child, localZOrder);
    // Under a running parent the child enters at once. Otherwise it waits for the parent's own
    // onEnter() to reach it.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int localZOrder) {
    // The z is set before the insertion because later searches compare the stored values. With
    // siblings at -1, 0, 0 and 2, a new 0 lands just before the 2.
    child->_localZOrder = localZOrder;
    // After every sibling of the same or lower z: arrival order breaks ties.
    auto at = std::upper_bound(_children.begin(), _children.end(), localZOrder,
                               [](int z, const Node* n) { return z < n->_localZOrder; });
    _children.insert(at, child);
}

// Moves the child within the list without touching its reference count or running state. Giving it
// the z it already has still moves it behind its equals, so it is drawn after them.
void Node::reorderChild(Node* child, int localZOrder) {
    auto it = child ? std::find(_children.begin(), _children.end(), child) : _children.end();
    if (it == _children.end()) {
        log("Node::reorderChild: not a child of '%s'", _name.c_str());
        return;
    }
    _children.erase(it);
    insertChild(child, localZOrder);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->_parent != this) return;
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end()) detachChild(child, cleanup);
}

// The child exits and is cleaned up while it is still attached, so its handlers can reach the
// parent. The tree's reference is dropped afterwards.
void Node::detachChild(Node* child, bool cleanup) {
    child->retain();  // onExit and cleanup may drop other references to it
    if (_running && child->_running) child->onExit();
    if (cleanup) child->cleanup();
    // The handlers above may have moved it already.
    auto it = std::find(_children.begin(), _children.end(), child);
    // If a handler removed the child, that inner call has already released the tree's reference;
    // releasing it again here would take one that belongs to someone else.
    if (it != _children.end() && child->_parent == this) {
        _children.erase(it);
        child->_parent = nullptr;
        child->release();
    }
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (child) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    Node* child = getChildByName(name);
    if (child) removeChild(child, cleanup);
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> children;
    // Emptying the list first keeps handlers from disturbing the loop: a child that removes itself
    // in onExit() is no longer found by removeChild(), so it is not released twice. Children added
    // meanwhile go into the fresh list and stay.
    children.swap(_children);
    for (Node* child : children) {
        if (_running && child->_running) child->onExit();
        if (cleanup) child->cleanup();
        child->_parent = nullptr;
        child->release();
    }
}

// ---------------------------------------------------------------- life cycle

namespace {
// Children may be added or removed by the handlers we call: walk a retained snapshot.
template <typename F>
void forEachChildSnapshot(const std::vector<Node*>& children, const Node* parent, F f) {
    // The copy survives insertions and erasures in the live list, and the extra references keep
    // each child valid until the walk is over. A child that an earlier callback detached or moved
    // is skipped by the parent test.
    std::vector<Node*> snapshot(children);
    for (Node* child : snapshot) child->retain();
    for (Node* child : snapshot)
        if (child->getParent() == parent) f(child);
    for (Node* child : snapshot) child->release();
}
}  // namespace

void Node::onEnter() {
    // Set before the children are entered, so a child that a handler adds here during the walk is
    // entered by addChild(), as the snapshot does not hold it.
    _running = true;
    resume();
    forEachChildSnapshot(_children, this, [](Node* child) {
        // A child that was removed and added back by a sibling's handler has already entered; the
        // test keeps it from entering twice.
        if (!child->isRunning()) child->onEnter();
    });
}

void Node::onEnterTransitionDidFinish() {
    forEachChildSnapshot(_children, this, [](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExit() {
    // Children exit first, while this node still counts as running. detachChild() checks that
    // flag, so a sibling removed by a handler during the walk still gets its onExit().
    forEachChildSnapshot(_children, this, [](Node* child) {
        if (child->isRunning()) child->onExit();
    });
    pause();
    _running = false;
}

// Drops the actions, timers and listeners of the whole subtree but leaves the children attached. A
// node removed without cleanup keeps them, paused by onExit(), and can resume when it is added
// again.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    eventDispatcher()->removeEventListenersForTarget(this);
    forEachChildSnapshot(_children, this, [](Node* child) { child->cleanup(); });
}

// Affects this node alone; children are reached through onEnter() and onExit(). The running flag
// does not change.
void Node::pause() {
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
    eventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
    eventDispatcher()->resumeEventListenersForTarget(this);
}

// ---------------------------------------------------------------- actions

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: null action on '%s'", _name.c_str());
        return nullptr;
    }
    // An action started outside the running scene is added paused, and resume() in onEnter() sets
    // it going. The timers below follow the same rule.
    actionManager()->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() {
    actionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    actionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    actionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return actionManager()->getNumberOfRunningActionsInTarget(this);
}

// ---------------------------------------------------------------- scheduling

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // The lambda does not retain the node, so it relies on cleanup() or the destructor to
    // unschedule it.
    scheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, priority, !_running);
}

void Node::unscheduleUpdate() {
    scheduler()->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0.0f, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                    float delay, const std::string& key) {
    scheduler()->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    scheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    scheduler()->unscheduleAllForTarget(this);
}

// ---------------------------------------------------------------- transforms

const AffineTransform& Node::getNodeToParentTransform() const {
    if (_transformDirty) {
        float radians = degreesToRadians(_rotation);
        float cosR = _rotation == 0.0f ? 1.0f : std::cos(radians);
        float sinR = _rotation == 0.0f ? 0.0f : std::sin(radians);
        // Clockwise rotation after scaling, both about the anchor.
        float a = cosR * _scaleX, b = -sinR * _scaleX, c = sinR * _scaleY, d = cosR * _scaleY;
        // Adding the anchor back makes the position place the unscaled, unrotated node's corner
        // instead of its anchor.
        Vec2 offset = _ignoreAnchorPointForPosition ? _anchorPointInPoints : Vec2::ZERO;
        const Vec2& anchor = _anchorPointInPoints;
        // The translation puts the anchor where the position says. For a 200x100 node, anchor
        // (0.5, 0.5), scale 2, no rotation and position (300, 200), it is (300 - 200, 200 - 100) =
        // (100, 100), and the anchor point (100, 50) maps to (300, 200).
        _transform = AffineTransform(a, b, c, d, _position.x + offset.x - (a * anchor.x + c * anchor.y),
                                     _position.y + offset.y - (b * anchor.x + d * anchor.y));
        _transformDirty = false;
    }
    return _transform;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().invert();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // The node's own transform comes first and each ancestor's is applied after it, outwards to
    // the root. visit() builds the same product from the top down.
    for (const Node* p = _parent; p; p = p->_parent) t = t.concat(p->getNodeToParentTransform());
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    // Needs a non-zero scale on both axes here and in every ancestor, since a flattened transform
    // has no inverse.
    return getNodeToWorldTransform().invert();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measures from the anchor instead of the corner. For an unscaled, parentless 200x100 node
    // with a middle anchor at (300, 200), the world point (310, 205) is (110, 55) from the corner
    // and (10, 5) from the anchor.
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    // The anchor is added before converting because it is in node units, which the scale and
    // rotation still have to act on.
    return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return convertToNodeSpaceAR(touch->getLocation());
}

Rect Node::getBoundingBox() const {
    // The box is in the parent's space and covers this node's content size; children that stick
    // out are not counted.
    return getNodeToParentTransform().applyToRect(Rect(0.0f, 0.0f, _contentSize.width, _contentSize.height));
}

// ---------------------------------------------------------------- drawing

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    // Hiding a node hides its whole subtree, as the children are reached from here.
    if (!_visible) return;
    AffineTransform world = getNodeToParentTransform().concat(parentTransform);
    // One index runs through both loops and relies on the list being sorted. With children at z
    // -1, 0 and 2, the -1 is visited first, then this node draws, then 0 and 2. The live list is
    // walked without a snapshot, so a draw() override must not add or remove children.
    size_t i = 0;
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i)
        _children[i]->visit(renderer, world, parentFlags);
    draw(renderer, world, parentFlags);
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, world, parentFlags);
}

void Node::draw(Renderer*, const AffineTransform&, uint32_t) {}

// Expects the node-to-world transform that visit() hands to draw(). When the anchor is ignored,
// the position is in the parent's space, so it is first taken back into node space and then out to
// the world; otherwise the anchor point is already in node space and needs one step.
DrawRecord Node::makeDrawRecord(DrawKind kind, const std::string& nodeType,
                                const AffineTransform& transform) const {
    DrawRecord record;
    record.kind = kind;
    record.nodeType = nodeType;
    record.name = _name;
    record.tag = _tag;
    record.transform = transform;
    // The position point is the anchor, or the parent-space position when the anchor is ignored.
    record.worldPosition = _ignoreAnchorPointForPosition
                               ? transform.apply(getParentToNodeTransform().apply(_position))
                               : transform.apply(_anchorPointInPoints);
    record.size = _contentSize;
    // Colour and opacity are recorded with the parents' share already multiplied in, so a reader
    // of the record need not walk the tree.
    record.color = getDisplayedColor();
    record.opacity = getDisplayedOpacity();
    record.globalZ = _globalZOrder;
    record.node = this;
    record.quad = Rect(Vec2::ZERO, _contentSize);
    record.fillCorners();
    return record;
}

}  // namespace eng
