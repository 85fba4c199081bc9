#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scene/Node.h"

namespace eng {

class Event;
class EventListenerTouchOneByOne;
class Scale9Sprite;
class Touch;

namespace ui {

// Where a widget's picture comes from: a file through the texture cache, or a frame of the
// sprite-frame cache.
enum class TextureResType { LOCAL, PLIST };

// The base of the UI widgets. A widget hears touches through its own one-by-one listener
// (scene-graph priority, swallowing by default) while touch is enabled. It claims a touch that
// begins inside its content rectangle while it, and every ancestor, is visible and it is
// enabled. The press stays highlighted while the finger is inside and has moved less than
// TAP_DISTANCE from where it began; releasing a highlighted press reports ENDED and then the
// click, any other end reports CANCELED.
//
// Widgets draw through internal renderers (pictures, title labels) that are kept apart from the
// ordinary children: getChildren(), getChildByName() and removeAllChildren() never see them.
// Renderers with z < 0 (the pictures) are drawn first, under every child; the others after the
// children with z < 0. They follow the widget's opacity (and colour, unless a widget keeps its
// own), and their draw records carry the widget's name. Anchor: middle.
class Widget : public Node {
  public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    // A press that moves this far from its start is no longer a tap (the client's tap rule).
    static constexpr float TAP_DISTANCE = 80.0f;

    static Widget* create();
    ~Widget() override;
    bool init() override;

    // --- touch
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;
    // A disabled widget ignores touches (they pass to what lies below) and shows its disabled
    // look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    // A widget that is not bright shows its disabled look but still hears touches.
    virtual void setBright(bool bright);
    bool isBright() const { return _bright; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }

    // An empty function clears the callback.
    void addTouchEventListener(const TouchCallback& callback) { _touchCallback = callback; }
    void addClickEventListener(const ClickCallback& callback) { _clickCallback = callback; }

    // The point (world space) lies in the content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // The widget and all of its ancestors are visible.
    bool isVisibleOnScreen() const;
    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    // --- look
    // The node that shows the widget (its main picture or label); the widget itself when it
    // has none.
    virtual Node* getVirtualRenderer() { return this; }
    // Marks the size as the widget's own: it no longer follows its picture or text.
    void setContentSize(const Size& size) override;
    bool isCustomSize() const { return _customSize; }
    // Back to following the picture or text.
    void ignoreContentAdaptWithSize(bool ignore);

    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;

    // --- internal renderers
    void addProtectedChild(Node* child, int localZOrder = 0, int tag = INVALID_TAG);
    void removeProtectedChild(Node* child, bool cleanup = true);
    const std::vector<Node*>& getProtectedChildren() const { return _protectedChildren; }

    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void cleanup() override;

  protected:
    Widget();

    // Puts a picture on a renderer: a frame of the frame cache or a file. An empty name clears
    // it; a picture that cannot be found is logged and leaves the renderer as it was (false).
    static bool loadRendererPicture(Scale9Sprite* renderer, const std::string& name, TextureResType type);
    // Sets the content size unless the widget has a size of its own.
    void adaptContentSize(const Size& size);
    // Called whenever the content size changes: lay out the renderers.
    virtual void onSizeChanged() {}
    // Called when enabled, bright or highlighted change: show the right picture.
    virtual void onPressStateChanged() {}
    // The size the widget's content would like (picture or text size).
    virtual Size getNaturalSize() const { return _contentSize; }

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // A highlighted press was released: ENDED, then the click.
    virtual void releaseUpEvent();
    void sendTouchEvent(TouchEventType type);

    bool _touchEnabled = false;
    bool _enabled = true;
    bool _bright = true;
    bool _highlighted = false;
    bool _customSize = false;
    bool _pressAbandoned = false;  // moved beyond the tap distance
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
    TouchCallback _touchCallback;
    ClickCallback _clickCallback;
    EventListenerTouchOneByOne* _touchListener = nullptr;
    std::vector<Node*> _protectedChildren;
};

}  // namespace ui
}  // namespace eng
