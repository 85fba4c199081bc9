/*
 * Keeps a slider as two rectangles, track and thumb, plus an integer value, and translates between
 * them in both directions. setValue goes from the value to the thumb rectangle, while a drag or a
 * tap on the fill moves the rectangle first and lets valueFromThumb derive the value. Both
 * directions end in updateVisual, which places the thumb and cuts the fill from that state, and
 * then in onValueChanged. Until setBaseValues is called both bounds are 0, so the value stays 0
 * wherever the thumb goes.
 */
#include "ui/VSlider.h"

#include <cmath>
#include <new>

#include "UtilAsset.h"
#include "UtilNode.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerTouchOneByOne.h"
#include "events/Touch.h"
#include "nodes/ClippingRectangleNode.h"
#include "nodes/CreateWith.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"

namespace {
// A null name never reaches util_getSprite, which is what keeps the background and the fill
// optional.
eng::Node* pictureOrNull(const char* name) {
    return name ? util_getSprite(name) : nullptr;
}

// By the node's drawn size (a thumb may be scaled), so the picture's centre is the rectangle's
// and a finger on the picture is where the slider thinks the thumb is.
void centreIn(eng::Node* node, const eng::Rect& rect) {
    // The result is the node's lower left corner, so the node must have its anchor at zero. A 40
    // wide node in a rectangle at x 10 and 60 wide lands at 10 + (60 - 40) / 2 = 20.
    const eng::Size size(node->getContentSize().width * node->getScaleX(),
                         node->getContentSize().height * node->getScaleY());
    node->setPosition(rect.origin.x + (rect.size.width - size.width) / 2,
                      rect.origin.y + (rect.size.height - size.height) / 2);
}
}  // namespace

VSlider* VSlider::create(const char* background, const char* thumb, const char* fill, const eng::Rect& track,
                         const eng::Rect& thumbRect) {
    if (!thumb) {
        eng::log("VSlider: a slider needs a thumb picture");
        return nullptr;
    }
    eng::Node* backgroundNode = pictureOrNull(background);
    eng::Node* thumbNode = pictureOrNull(thumb);
    eng::Node* fillNode = pictureOrNull(fill);
    // The fill goes in with clipFill false, so it is shortened through its texture rectangle. A
    // thumb name that yields no node is turned down in initWithNodes.
    return eng::createWith(new (std::nothrow) VSlider(), [&](VSlider* slider) {
        return slider->initWithNodes(backgroundNode, thumbNode, fillNode, false, track, thumbRect);
    });
}

VSlider* VSlider::create(eng::Node* background, eng::Node* thumb, eng::Node* fill, const eng::Rect& track,
                         const eng::Rect& thumbRect) {
    if (!thumb) {
        eng::log("VSlider: a slider needs a thumb");
        return nullptr;
    }
    return eng::createWith(new (std::nothrow) VSlider(), [&](VSlider* slider) {
        return slider->initWithNodes(background, thumb, fill, fill != nullptr, track, thumbRect);
    });
}

// The pointers are borrowed: the nodes were added as children and go with the node tree, so
// nothing is released here.
VSlider::~VSlider() {
    _thumb = nullptr;
    _background = nullptr;
    _fillBar = nullptr;
}

bool VSlider::initWithNodes(eng::Node* background, eng::Node* thumb, eng::Node* fill, bool clipFill,
                            const eng::Rect& track, const eng::Rect& thumbRect) {
    if (!eng::Node::init() || !thumb) return false;
    _trackRect = track;
    _thumbRect = thumbRect;

    if (background) {
        _background = background;
        _background->setAnchorPoint(eng::Vec2::ZERO);
        addChild(_background, kZBackground);
        setContentSize(_background->getContentSize());
    }

    eng::Node* tapTarget = nullptr;
    if (fill && clipFill) {
        // A ready fill node is shown through a clipping rectangle cut to the filled length.
        _fillBar = fill;
        _fillBar->setAnchorPoint(eng::Vec2::ZERO);
        // With the fill at the origin, its bounding box is also the clipping region in the clip's
        // own coordinates; centreIn then moves the clip, not the fill.
        _fillBar->setPosition(0, 0);
        eng::ClippingRectangleNode* clip = eng::ClippingRectangleNode::create(_fillBar->getBoundingBox());
        clip->setContentSize(_fillBar->getContentSize());
        clip->addChild(_fillBar);
        addChild(clip, kZFill);
        centreIn(clip, _trackRect);
        tapTarget = clip;
    } else {
        _fillBar = fill ? fill : eng::Sprite::create();
        _fillBar->setAnchorPoint(eng::Vec2::ZERO);
        addChild(_fillBar, kZFill);
        centreIn(_fillBar, _trackRect);
        tapTarget = _fillBar;
    }
    // Kept before the first cut, so that updateVisual can start from the whole picture and replace
    // only the length.
    if (auto* sprite = dynamic_cast<eng::Sprite*>(_fillBar)) _fillTextureRect = sprite->getTextureRect();
    util_addNodeClickCallbackWithTouch(
        tapTarget, [this](eng::Touch* touch, eng::Event* event) { onMeterTouch(touch, event); }, true);

    _thumb = thumb;
    _thumb->setAnchorPoint(eng::Vec2::ZERO);
    addChild(_thumb, kZThumb);
    centreIn(_thumb, _thumbRect);

    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return touchBeganHandler(t, e); };
    listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { touchMovedHandler(t, e); };
    listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { touchEndedHandler(t, e); };
    // Bound to the thumb, which lies above the fill; since touches are swallowed, a press on the
    // thumb starts a drag and does not also count as a tap on the fill.
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               _thumb);
    return true;
}

void VSlider::setBaseValues(int64_t minValue, int64_t maxValue, bool vertical) {
    _minValue = minValue;
    // Reversed bounds collapse to the minimum: 100 and 50 give the range 100 to 100, for which
    // ratio returns 0.
    _maxValue = maxValue < minValue ? minValue : maxValue;
    _vertical = vertical;
    if (_vertical)
        _thumbRect.origin.y = _trackRect.origin.y;
    else
        _thumbRect.origin.x = _trackRect.origin.x;
    // Must come after the bounds and the direction are set, since it clamps and moves the thumb by
    // them. It also fires onValueChanged, so a callback installed earlier hears the starting
    // value.
    setValue(_minValue);
}

double VSlider::ratio() const {
    if (_maxValue == _minValue) return 0.0;
    // Each operand becomes a double before the subtraction, so bounds far apart cannot overflow
    // int64_t.
    return (static_cast<double>(_value) - static_cast<double>(_minValue)) /
           (static_cast<double>(_maxValue) - static_cast<double>(_minValue));
}

// The distance the thumb's origin can cover, negative when the thumb is longer than the track; the
// callers deal with that case themselves.
float VSlider::travel() const {
    return _vertical ? _trackRect.size.height - _thumbRect.size.height
                     : _trackRect.size.width - _thumbRect.size.width;
}

// The value is stored as given after clamping and is not read back from the thumb, so float
// rounding of the position cannot change it. The callback fires even if the value is the same as
// before.
void VSlider::setValue(int64_t value) {
    _value = value < _minValue ? _minValue : (value > _maxValue ? _maxValue : value);
    // With a track 200 long, a thumb 40 long and a range of 0 to 100, the value 50 gives 0.5 * 160
    // = 80 from the start of the track.
    const float travelled = static_cast<float>(ratio() * std::fmax(travel(), 0.0f));
    eng::Vec2 delta;
    if (_vertical)
        delta.y = _trackRect.origin.y + travelled - _thumbRect.origin.y;
    else
        delta.x = _trackRect.origin.x + travelled - _thumbRect.origin.x;
    updateRectPos(delta);
    updateVisual();
    if (onValueChanged) onValueChanged(_value);
}

// Moves the thumb along the slider's axis only and keeps it on the track. The far end is clamped
// first and the start last, so a thumb longer than the track rests at the start.
void VSlider::updateRectPos(const eng::Vec2& delta) {
    if (_vertical) {
        _thumbRect.origin.y += delta.y;
        const float top = _trackRect.origin.y + _trackRect.size.height;
        if (_thumbRect.origin.y + _thumbRect.size.height > top)
            _thumbRect.origin.y = top - _thumbRect.size.height;
        if (_thumbRect.origin.y < _trackRect.origin.y) _thumbRect.origin.y = _trackRect.origin.y;
    } else {
        _thumbRect.origin.x += delta.x;
        const float right = _trackRect.origin.x + _trackRect.size.width;
        if (_thumbRect.origin.x + _thumbRect.size.width > right)
            _thumbRect.origin.x = right - _thumbRect.size.width;
        if (_thumbRect.origin.x < _trackRect.origin.x) _thumbRect.origin.x = _trackRect.origin.x;
    }
}

// In double precision and clamped, so the ends give exactly the bounds even beyond 2^24, and a
// track no longer than the thumb gives the minimum.
void VSlider::valueFromThumb() {
    const double span = travel();
    if (span <= 0.0) {
        _value = _minValue;
        return;
    }
    const double moved =
        _vertical ? _thumbRect.origin.y - _trackRect.origin.y : _thumbRect.origin.x - _trackRect.origin.x;
    // The ends are where the thumb stops, give or take the float arithmetic of the clamp (the
    // top end is computed as top less the thumb's height).
    constexpr double kEndSlack = 0.01;
    const double r = moved / span;
    if (moved <= kEndSlack) {
        _value = _minValue;
    } else if (moved >= span - kEndSlack) {
        _value = _maxValue;
    } else {
        const double range = static_cast<double>(_maxValue) - static_cast<double>(_minValue);
        // Truncation rounds towards the minimum: for 0 to 1000 over a span of 160, a thumb moved
        // by 41 gives 256.25, hence 256.
        const double offset = std::trunc(range * r);
        int64_t value = _minValue + static_cast<int64_t>(offset);
        _value = value < _minValue ? _minValue : (value > _maxValue ? _maxValue : value);
    }
}

void VSlider::updateVisual() {
    centreIn(_thumb, _thumbRect);
    // The fill ends at the near edge of the thumb, not at its centre: at the maximum it is the
    // track less one thumb length.
    const float length = static_cast<float>(ratio() * std::fmax(travel(), 0.0f));
    // Tested before the clip, so a ready fill that is itself a sprite is cut this way too.
    if (auto* sprite = dynamic_cast<eng::Sprite*>(_fillBar)) {
        eng::Rect rect = _fillTextureRect;
        if (_vertical)
            rect.size.height = length;
        else
            rect.size.width = length;
        sprite->setTextureRect(rect, sprite->isTextureRectRotated(), rect.size);
        return;
    }
    if (auto* clip = dynamic_cast<eng::ClippingRectangleNode*>(_fillBar->getParent())) {
        eng::Rect view = _fillBar->getBoundingBox();
        if (_vertical)
            view.size.height = length;
        else
            view.size.width = length;
        clip->setClippingRegion(view);
    }
}

// Returning true claims the touch, which is what brings the later move and end calls here. The
// zoom scale replaces the thumb's own scale, so that scale is saved first.
bool VSlider::touchBeganHandler(eng::Touch* touch, eng::Event*) {
    if (!util_checkHit(touch, _thumb)) return false;
    _dragging = true;
    _thumbScaleBeforeDrag = _thumb->getScale();
    _thumb->setScale(_thumbZoomScale);
    return true;
}

void VSlider::touchMovedHandler(eng::Touch* touch, eng::Event*) {
    if (!_dragging) return;
    // Both points are converted to the slider's space, so the movement is right even if the slider
    // is scaled or rotated on screen.
    const eng::Vec2 now = convertToNodeSpaceAR(touch->getLocation());
    const eng::Vec2 before = convertToNodeSpaceAR(touch->getPreviousLocation());
    // The movement is added to a rectangle that is already clamped, so a finger running past an
    // end builds up no overshoot.
    updateRectPos(now - before);
    valueFromThumb();
    updateVisual();
    if (onValueChanged) onValueChanged(_value);
}

void VSlider::touchEndedHandler(eng::Touch*, eng::Event*) {
    if (!_dragging) return;
    _dragging = false;
    _thumb->setScale(_thumbScaleBeforeDrag);
    // Reports the value once per drag, even if the thumb never moved; taps on the fill do not come
    // through here.
    if (onReleased) onReleased(_value);
}

void VSlider::onMeterTouch(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 at = convertToNodeSpaceAR(touch->getLocation());
    const eng::Vec2 centre(_thumbRect.origin.x + _thumbRect.size.width / 2,
                           _thumbRect.origin.y + _thumbRect.size.height / 2);
    // Brings the thumb's centre under the finger, as far as the clamp allows, and then follows the
    // same steps as a drag.
    updateRectPos(at - centre);
    valueFromThumb();
    updateVisual();
    if (onValueChanged) onValueChanged(_value);
}
