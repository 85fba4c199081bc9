#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Math.h"
#include "base/Ref.h"
#include "render/RenderCommand.h"

namespace eng {

class Action;
class Renderer;
class Touch;

// The base of everything in the scene tree.
//
// Children are kept ordered by local z order, then by arrival (a child added or reordered later
// comes after its z peers); visit() draws the children with z < 0, then the node, then the rest.
// A node is "running" while it is part of the running scene: its scheduled callbacks, actions
// and event listeners are paused while it is not, and resume when it enters.
// cleanup() stops its actions, callbacks and listeners for good, recursively.
class Node : public Ref {
  public:
    static const int INVALID_TAG = -1;

    static Node* create();
    ~Node() override;

    virtual bool init();

    // --- geometry
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }

    // (0, 0) is the bottom-left corner of the content, (1, 1) the top right.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }
    // When set, the position places the content's corner whatever the anchor (scenes, layers);
    // scale and rotation still turn about the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return _scaleX; }  // the x scale when they differ
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }

    // --- appearance
    virtual void setVisible(bool visible);
    bool isVisible() const { return _visible; }

    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _opacity; }
    // The opacity after cascading: own × parent's displayed / 255 when the parent cascades.
    uint8_t getDisplayedOpacity() const;
    virtual void setCascadeOpacityEnabled(bool enabled) { _cascadeOpacity = enabled; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }

    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _color; }
    Color3B getDisplayedColor() const;
    virtual void setCascadeColorEnabled(bool enabled) { _cascadeColor = enabled; }
    bool isCascadeColorEnabled() const { return _cascadeColor; }

    // --- identity and order
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }

    // Changing the local z moves the node among its siblings as reorderChild() does.
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    // Orders this node's draws against others in the render queue; 0 keeps visit order.
    virtual void setGlobalZOrder(float z) { _globalZOrder = z; }
    float getGlobalZOrder() const { return _globalZOrder; }

    // --- children
    // A null child, a child that already has a parent, or one that would make a cycle is refused
    // with a log line.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void reorderChild(Node* child, int localZOrder);

    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <typename T>
    T getChildByName(const std::string& name) const {
        return dynamic_cast<T>(getChildByName(name));
    }
    template <typename T>
    T getChildByTag(int tag) const {
        return dynamic_cast<T>(getChildByTag(tag));
    }
    // Drawing order (local z, then arrival).
    const std::vector<Node*>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }

    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    // Goes through removeFromParentAndCleanup(true), so an override of that sees every removal.
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    // --- life cycle
    bool isRunning() const { return _running; }
    // Parent first, then children. Resumes the node's callbacks, actions and listeners.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    // Children first, then the node. Pauses the node's callbacks, actions and listeners.
    virtual void onExit();
    // Stops actions, unschedules callbacks and removes listeners of this node and its children.
    virtual void cleanup();

    // --- actions (run by the director's action manager)
    // An action given to a node that is not running waits until the node enters.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduling (the director's scheduler; paused while the node is not running)
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    // Every frame (interval 0) or every `interval` seconds; the first call comes one interval
    // after the node starts running, or after `delay` when one is given. `repeat` counts the
    // calls after the first (Scheduler::REPEAT_FOREVER by default). Scheduling a key again
    // replaces its callback and timing.
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                  float delay, const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Pause or resume this node's callbacks, actions and listeners (not its children's).
    void pause();
    void resume();

    // --- transforms
    // Node space to parent space: translate to position, rotate and scale about the anchor.
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point rather than the content's corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- drawing
    // Invisible nodes draw nothing, nor do their children. Otherwise: children with z < 0, the
    // node's own draw(), the remaining children, each with this node's world transform.
    virtual void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags);
    // Queues what the node itself would draw; a plain node draws nothing.
    virtual void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags);

    // A record filled with this node's identity, geometry, colour and z for a draw() to queue.
    DrawRecord makeDrawRecord(DrawKind kind, const std::string& nodeType,
                              const AffineTransform& transform) const;

    // Anything a caller wants to attach (not owned).
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

  protected:
    Node();

    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, bool cleanup);
    void markTransformDirty() { _transformDirty = true; }

    Vec2 _position;
    Vec2 _anchorPoint;
    Vec2 _anchorPointInPoints;
    Size _contentSize;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _rotation = 0.0f;
    bool _ignoreAnchorPointForPosition = false;

    bool _visible = true;
    uint8_t _opacity = 255;
    Color3B _color = Color3B::WHITE;
    bool _cascadeOpacity = false;
    bool _cascadeColor = false;

    int _tag = INVALID_TAG;
    std::string _name;
    int _localZOrder = 0;
    float _globalZOrder = 0.0f;

    Node* _parent = nullptr;
    std::vector<Node*> _children;

    bool _running = false;
    bool _updateScheduled = false;
    void* _userData = nullptr;

  private:
    friend class EventDispatcher;

    mutable AffineTransform _transform;
    mutable bool _transformDirty = true;
    // The scene-graph listeners registered on this node, kept by the dispatcher: a node without
    // any enters and leaves the scene without a look-up there.
    unsigned _sceneGraphListeners = 0;
};

}  // namespace eng
