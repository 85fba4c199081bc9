#include "VScrollList.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "UtilNode.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "events/Event.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerTouchOneByOne.h"
#include "events/Touch.h"
#include "nodes/ClippingRectangleNode.h"
#include "scene/Director.h"

VScrollList* VScrollList::create() {
    return eng::initAndAutorelease(new (std::nothrow) VScrollList());
}

void VScrollList::initView(const eng::Size& view, float spacing, float tick, SCROLL_TYPE type, int /*unused*/,
                           int columns, bool useClippingNode) {
    if (_container) {
        eng::log("VScrollList::initView: the list is set up already");
        return;
    }
    if (!(tick > 0.0f)) {
        eng::log("VScrollList::initView: tick %g is no interval; one frame is used",
                 static_cast<double>(tick));
        tick = 1.0f / 60.0f;
    }
    _useClippingNode = useClippingNode;
    _container = eng::Node::create();
    if (useClippingNode) {
        eng::ClippingRectangleNode* clipper =
            eng::ClippingRectangleNode::create(eng::Rect(0, 0, view.width, view.height));
        clipper->setClippingEnabled(true);
        addChild(clipper);
        _container->setContentSize(view);
        clipper->addChild(_container);
    } else {
        setViewRect(eng::Rect(0, 0, view.width, view.height));
        addChild(_container);
    }
    setContentSize(view);
    setAnchorPoint(eng::Vec2::ZERO);

    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               this);

    _spacing = spacing;
    _type = type;
    _columns = columns;
    runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::DelayTime::create(tick), eng::CallFunc::create([this] { updateView(); }))));
    _tick = tick;
}

void VScrollList::addAutoPosItem(eng::Node* item) {
    if (!item || !_container) {
        eng::log("VScrollList::addAutoPosItem: %s", item ? "the list is not set up" : "no item");
        return;
    }
    const float w = item->getContentSize().width * item->getScaleX();
    const float h = item->getContentSize().height * item->getScaleY();
    const eng::Vec2 anchor = item->getAnchorPoint();
    if (_container->getChildrenCount() == 0) {
        item->setPosition(anchor.x * w, anchor.y * h);
    } else if (_type == SCROLL_HORIZONTAL) {
        item->setPosition(_spacing + _realSize.width + anchor.x * w, 0);
    } else {
        // Vertical, and the grid type, which no screen builds: the newest item at the bottom.
        for (eng::Node* child : _container->getChildren())
            child->setPositionY(child->getPositionY() + _spacing + h);
        item->setPosition(0, anchor.y * h);
    }
    _container->addChild(item);
    calculateRealSize();
    if (_type == SCROLL_VERTICAL) {
        _targetOffset.y = _currentOffset.y = restY();
    }
}

void VScrollList::addItem(eng::Node* item, const eng::Vec2& position) {
    if (!item || !_container) {
        eng::log("VScrollList::addItem: %s", item ? "the list is not set up" : "no item");
        return;
    }
    item->setPosition(position);
    _container->addChild(item);
    calculateRealSize();
    if (_type == SCROLL_VERTICAL) {
        _targetOffset.y = _currentOffset.y = restY();
    }
}

void VScrollList::clearAllItems() {
    _realSize = eng::Size::ZERO;
    _targetOffset = _startOffset = _currentOffset = eng::Vec2::ZERO;
    if (_container) _container->removeAllChildrenWithCleanup(true);
}

void VScrollList::calculateRealSize() {
    float width = 0.0f;
    float height = 0.0f;
    if (_container) {
        for (const eng::Node* item : _container->getChildren()) {
            const eng::Vec2& a = item->getAnchorPoint();
            const eng::Size& s = item->getContentSize();
            width = std::max(width, item->getPositionX() + (1.0f - a.x) * s.width * item->getScaleX());
            height = std::max(height, item->getPositionY() + (1.0f - a.y) * s.height * item->getScaleY());
        }
    }
    _realSize = eng::Size(width, height);
}

void VScrollList::updateView() {
    if (_touchTime > -1.0f) _touchTime += _tick;
    if (_targetOffset.distance(_currentOffset) > kSnapDistance) {
        _currentOffset += (_targetOffset - _currentOffset) * kEaseFraction;
    } else {
        _currentOffset = _targetOffset;
    }
    if (_container) _container->setPosition(_currentOffset);
}

bool VScrollList::checkTouchInsideRect(eng::Touch* touch) {
    return util_checkHit(touch, this);
}

bool VScrollList::checkItemVisible(eng::Node* item) const {
    if (!item) return false;
    const eng::Size& view = getContentSize();
    return item->getBoundingBox().intersectsRect(
        eng::Rect(-_targetOffset.x, -_targetOffset.y, view.width, view.height));
}

bool VScrollList::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (!util_checkHit(touch, this)) return false;
    // A glide in progress stops where it is.
    _targetOffset = _startOffset = _currentOffset;
    _touchTime = 0.0f;
    return true;
}

float VScrollList::clampDrag(float offset, float view, float real) const {
    // The valid offsets run between view - real and 0 (either may be the larger when the content
    // is shorter than the view); the drag may go the overscroll beyond them, never inverted.
    const float lo = std::min(view - real, 0.0f) - static_cast<float>(_overscroll);
    const float hi = std::max(view - real, 0.0f) + static_cast<float>(_overscroll);
    return std::min(std::max(offset, lo), hi);
}

void VScrollList::onTouchMoved(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 d = touch->getLocation() - touch->getStartLocation();
    const eng::Size& view = getContentSize();
    if (scrollsX()) _targetOffset.x = clampDrag(_startOffset.x + d.x, view.width, _realSize.width);
    if (scrollsY()) _targetOffset.y = clampDrag(_startOffset.y + d.y, view.height, _realSize.height);
}

float VScrollList::restX() const {
    return 0.0f;
}

float VScrollList::restY() const {
    return getContentSize().height - _realSize.height;
}

float VScrollList::throwTargetX(float target, float start, float drag) const {
    // A throw shorter than the drag leaves the content where the finger left it.
    if (std::fabs(target - start) < std::fabs(drag)) target = start + drag;
    const float view = getContentSize().width;
    if (_realSize.width < view) return restX();
    if (_realSize.width + target < view) return view - _realSize.width;
    if (target > 0.0f) return 0.0f;
    return target;
}

float VScrollList::throwTargetY(float target, float start, float drag) const {
    if (std::fabs(target - start) < std::fabs(drag)) target = start + drag;
    const float view = getContentSize().height;
    if (_realSize.height < view || _realSize.height + target < view) return restY();
    if (target > 0.0f) return 0.0f;
    return target;
}

void VScrollList::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    // A tap belongs to the items above the list, which have had it already; nothing beneath
    // the list sees it.
    if (util_checkTouchStill(touch, static_cast<int>(kTapDistance)) && event) event->stopPropagation();
    if (_touchTime == 0.0f) _touchTime = kShortestTouch;
    const eng::Vec2 d = touch->getLocation() - touch->getStartLocation();
    const float speed = d.length() / _touchTime;
    const float reach = speed / kThrowSpeed;  // how far the throw carries, per unit dragged
    if (scrollsX()) _targetOffset.x = throwTargetX(_startOffset.x + d.x * reach, _startOffset.x, d.x);
    if (scrollsY()) _targetOffset.y = throwTargetY(_startOffset.y + d.y * reach, _startOffset.y, d.y);
    _touchTime = -1.0f;
}
