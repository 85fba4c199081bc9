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
#include "render/Renderer.h"
#include "scene/Director.h"

VScrollList* VScrollList::create() {
    return eng::initAndAutorelease(new (std::nothrow) VScrollList());
}

VScrollList::~VScrollList() {
    for (eng::Node* item : _made)
        if (item) item->release();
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
    addAutoPosItems({item});
}

void VScrollList::addAutoPosItems(const std::vector<eng::Node*>& given) {
    if (!_container) {
        eng::log("VScrollList::addAutoPosItem: the list is not set up");
        return;
    }
    if (_maker) {
        eng::log("VScrollList::addAutoPosItem: the list builds its own items");
        return;
    }
    std::vector<eng::Node*> items;
    items.reserve(given.size());
    for (eng::Node* item : given) {
        if (item)
            items.push_back(item);
        else
            eng::log("VScrollList::addAutoPosItem: no item");
    }
    if (items.empty()) return;
    const bool wasEmpty = _container->getChildrenCount() == 0;
    auto extent = [](const eng::Node* item) {
        return eng::Size(item->getContentSize().width * item->getScaleX(),
                         item->getContentSize().height * item->getScaleY());
    };
    if (_type == SCROLL_HORIZONTAL) {
        // Each item after the widest reach so far; the reach grows with every item placed.
        float width = _realSize.width;
        for (size_t i = 0; i < items.size(); ++i) {
            const eng::Size s = extent(items[i]);
            const eng::Vec2 a = items[i]->getAnchorPoint();
            if (wasEmpty && i == 0)
                items[i]->setPosition(a.x * s.width, a.y * s.height);
            else
                items[i]->setPosition(_spacing + width + a.x * s.width, 0);
            width = std::max(width, items[i]->getPositionX() + (1.0f - a.x) * s.width);
        }
    } else {
        // Vertical, and the grid type, which no screen builds: the newest item at the bottom, and
        // everything above it raised by its height and the gap. Worked out from the last item up,
        // so each item is moved once.
        float raise = 0.0f;
        for (size_t i = items.size(); i-- > 0;) {
            const eng::Size s = extent(items[i]);
            const eng::Vec2 a = items[i]->getAnchorPoint();
            if (wasEmpty && i == 0)
                items[i]->setPosition(a.x * s.width, a.y * s.height + raise);
            else
                items[i]->setPosition(0, a.y * s.height + raise);
            if (!(wasEmpty && i == 0)) raise += _spacing + s.height;
        }
        for (eng::Node* child : _container->getChildren()) child->setPositionY(child->getPositionY() + raise);
    }
    for (eng::Node* item : items) _container->addChild(item);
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
    if (_maker) {
        eng::log("VScrollList::addItem: the list builds its own items");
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
    for (eng::Node* item : _made)
        if (item) item->release();
    _made.clear();
    _asked.clear();
    _maker = nullptr;
    _itemExtent = eng::Size::ZERO;
    _stride = 0.0f;
}

void VScrollList::setItemMaker(size_t count, ItemMaker make) {
    if (!_container) {
        eng::log("VScrollList::setItemMaker: the list is not set up");
        return;
    }
    clearAllItems();
    if (count == 0) return;
    if (!make) {
        eng::log("VScrollList::setItemMaker: no maker for %zu items", count);
        return;
    }
    eng::Node* first = make(0);
    if (!first) {
        eng::log("VScrollList::setItemMaker: the maker built no first item");
        return;
    }
    const eng::Size extent(first->getContentSize().width * first->getScaleX(),
                           first->getContentSize().height * first->getScaleY());
    if (_type != SCROLL_VERTICAL || !(extent.height > 0.0f)) {
        // Only a vertical stack of equal items can tell where an item goes before it exists.
        std::vector<eng::Node*> all{first};
        for (size_t i = 1; i < count; ++i) all.push_back(make(i));
        addAutoPosItems(all);
        return;
    }
    _maker = std::move(make);
    _made.assign(count, nullptr);
    _asked.assign(count, false);
    _itemExtent = extent;
    _stride = _spacing + extent.height;
    first->retain();
    _made[0] = first;
    _asked[0] = true;
    placeMadeItem(first, 0);
    _container->addChild(first);
    calculateRealSize();
    // The top shows from the first frame on: nothing below it is built for a frame.
    _targetOffset.y = _currentOffset.y = restY();
    _container->setPosition(_currentOffset);
    makeItemsNearWindow();
}

size_t VScrollList::getItemCount() const {
    if (_maker) return _made.size();
    return _container ? _container->getChildrenCount() : 0;
}

eng::Node* VScrollList::getItem(size_t index) {
    if (_maker) return index < _made.size() ? makeItem(index) : nullptr;
    return index < getItemCount() ? _container->getChildren()[index] : nullptr;
}

eng::Node* VScrollList::findItem(size_t index) const {
    if (_maker) return index < _made.size() ? _made[index] : nullptr;
    return index < getItemCount() ? _container->getChildren()[index] : nullptr;
}

void VScrollList::placeMadeItem(eng::Node* item, size_t index) const {
    // Where addAutoPosItems puts the item: the first at its anchor's offset, every later one at
    // the left edge, each a stride below the one before.
    const eng::Vec2 a = item->getAnchorPoint();
    const float below = static_cast<float>(_made.size() - 1 - index) * _stride;
    item->setPosition(index == 0 ? a.x * _itemExtent.width : 0.0f, a.y * _itemExtent.height + below);
}

eng::Node* VScrollList::makeItem(size_t index) {
    if (_made[index] || _asked[index]) return _made[index];
    _asked[index] = true;
    // Held in a local: the maker may run other code that clears the list.
    ItemMaker make = _maker;
    eng::Node* item = make(index);
    if (index >= _made.size() || !_asked[index]) return nullptr;
    if (!item) {
        eng::log("VScrollList: the maker built no item %zu", index);
        return nullptr;
    }
    item->retain();
    _made[index] = item;
    placeMadeItem(item, index);
    _container->addChild(item);
    return item;
}

void VScrollList::itemRange(const eng::Rect& window, size_t& first, size_t& last) const {
    first = last = 0;
    const size_t n = _made.size();
    if (n == 0 || !(_stride > 0.0f)) return;
    // The item k strides above the bottom (index n - 1 - k) spans [k stride, k stride + height].
    const float low = window.getMinY(), high = window.getMaxY();
    const float from = std::floor((low - _itemExtent.height) / _stride);
    const float to = std::ceil(high / _stride);
    const float lastK = static_cast<float>(n - 1);
    // Also false for a window that is no number at all.
    if (!(to >= 0.0f) || !(from <= lastK)) return;
    size_t kLow = from > 0.0f ? static_cast<size_t>(from) : 0;
    size_t kHigh = to < lastK ? static_cast<size_t>(to) : n - 1;
    auto meets = [&](size_t k) {
        const float bottom = static_cast<float>(k) * _stride;
        return bottom + _itemExtent.height > low && bottom < high;
    };
    while (kLow <= kHigh && !meets(kLow)) ++kLow;
    while (kHigh > kLow && !meets(kHigh)) --kHigh;
    if (kLow > kHigh || !meets(kLow)) return;
    first = n - 1 - kHigh;
    last = n - kLow;
}

eng::Rect VScrollList::nearWindow() const {
    const eng::Rect local =
        _useClippingNode ? eng::Rect(eng::Vec2::ZERO, getContentSize()) : getLocalViewRect();
    const float mx = local.size.width * kVisitMargin, my = local.size.height * kVisitMargin;
    return _container->getParentToNodeTransform().applyToRect(eng::Rect(
        local.origin.x - mx, local.origin.y - my, local.size.width + 2 * mx, local.size.height + 2 * my));
}

void VScrollList::makeItemsNearWindow() {
    if (!_maker || !_container) return;
    size_t first = 0, last = 0;
    itemRange(nearWindow(), first, last);
    for (size_t i = first; i < last && i < _made.size(); ++i) makeItem(i);
}

void VScrollList::calculateRealSize() {
    if (_maker) {
        const float n = static_cast<float>(_made.size());
        _realSize = eng::Size(_itemExtent.width, (n - 1) * _stride + _itemExtent.height);
        return;
    }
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
    makeItemsNearWindow();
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

void VScrollList::visit(eng::Renderer* renderer, const eng::AffineTransform& parentTransform,
                        uint32_t parentFlags) {
    // Behind an engine clipping node the container is not ours to visit: everything is drawn.
    if (_useClippingNode || !_container) {
        ClippedRectangle::visit(renderer, parentTransform, parentFlags);
        return;
    }
    if (!_visible) return;
    const eng::AffineTransform world = getNodeToParentTransform().concat(parentTransform);
    const eng::Rect view = getViewRect();
    renderer->addCustomCommand(_globalZOrder, [this, view] { onBeforeDraw(view); });
    auto visitChild = [&](eng::Node* child) {
        if (child == _container)
            visitContainer(renderer, world, parentFlags);
        else
            child->visit(renderer, world, parentFlags);
    };
    size_t i = 0;
    for (; i < _children.size() && _children[i]->getLocalZOrder() < 0; ++i) visitChild(_children[i]);
    draw(renderer, world, parentFlags);
    for (; i < _children.size(); ++i) visitChild(_children[i]);
    renderer->addCustomCommand(_globalZOrder, [this] { onAfterDraw(); });
}

void VScrollList::visitContainer(eng::Renderer* renderer, const eng::AffineTransform& listTransform,
                                 uint32_t flags) {
    if (!_container->isVisible()) return;
    const eng::AffineTransform world = _container->getNodeToParentTransform().concat(listTransform);
    // The window in the container's space, half a window wider on every side: the scissor
    // hides whatever of those items falls outside, and nothing further can reach in.
    const eng::Rect window = nearWindow();
    if (_maker) {
        // Only the items in reach are looked at, built first if they were not yet, top first.
        size_t first = 0, last = 0;
        itemRange(window, first, last);
        for (size_t i = first; i < last && i < _made.size(); ++i) makeItem(i);
        _container->draw(renderer, world, flags);
        for (size_t i = first; i < last && i < _made.size(); ++i)
            if (_made[i] && _made[i]->getParent() == _container) _made[i]->visit(renderer, world, flags);
        return;
    }
    const auto& items = _container->getChildren();
    // An item without a size of its own (a bare holder) says nothing of where its children
    // draw: it is always visited.
    auto visitItem = [&](eng::Node* item) {
        const eng::Rect box = item->getBoundingBox();
        if (box.size.width <= 0 || box.size.height <= 0 || box.intersectsRect(window))
            item->visit(renderer, world, flags);
    };
    size_t i = 0;
    for (; i < items.size() && items[i]->getLocalZOrder() < 0; ++i) visitItem(items[i]);
    _container->draw(renderer, world, flags);
    for (; i < items.size(); ++i) visitItem(items[i]);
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
