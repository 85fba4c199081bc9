#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/Math.h"
#include "render/NullRenderer.h"
#include "render/RenderRecorder.h"

namespace eng {

class ActionManager;
class EventDispatcher;
class GLView;
class Scene;
class Scheduler;
class TextureCache;

// Runs the frames: one running scene, deferred scene replacement, and the services nodes use.
class Director {
  public:
    static Director* getInstance();

    // One frame; see Director.cpp for the order of its steps. A no-op while the animation is
    // stopped.
    void mainLoop(float dt);
    // The launch's frame interval as dt.
    void mainLoop();

    // Both take effect at the start of the next frame. The new scene enters, then the old one
    // exits and is cleaned up. A later request before that frame replaces an earlier one.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene; }
    Scene* getNextScene() const { return _nextScene; }

    // The frame loop stays idle while stopped (the app is in the background).
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }
    void setAnimationInterval(float seconds);
    float getAnimationInterval() const { return _animationInterval; }

    // Frame pollers run at the start of each frame, before the queued main-thread callbacks,
    // in the order added. Adding a key again replaces its function.
    void addFramePoller(const std::string& key, std::function<void()> poller);
    void removeFramePoller(const std::string& key);
    bool hasFramePoller(const std::string& key) const;

    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _view; }
    // The design resolution (the frame size when there is no design resolution or view).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    void setContentScaleFactor(float scale);
    float getContentScaleFactor() const { return _contentScaleFactor; }

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    TextureCache* getTextureCache() const;

    // Where frames are drawn (not owned); null restores the built-in null renderer.
    void setRenderer(Renderer* renderer);
    Renderer* getRenderer() const { return _renderer; }
    // A recorder tests can make the active renderer to read what frames drew.
    RenderRecorder* getRenderRecorder() { return &_recorder; }

    unsigned int getTotalFrames() const { return _totalFrames; }
    double getTotalTime() const { return _totalTime; }

    // Stops the engine at the start of the next frame (never inside the handler that asks): the
    // scenes exit and are cleaned up, everything scheduled is dropped, the view ends and the
    // frame loop stops.
    void end() { _endRequested = true; }

    // Leaves the engine as at start-up: the running and pending scenes exit and are cleaned
    // up, every callback, action, listener, poller and queued function is dropped, the pool is
    // drained, the view, renderer and settings are reset. Tests call it between cases.
    void reset();

  private:
    Director();
    void installNextScene();
    void purge();
    void runFramePollers();

    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;
    bool _animating = true;
    float _animationInterval = 0.025f;
    float _contentScaleFactor = 1.0f;
    GLView* _view = nullptr;
    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    NullRenderer _nullRenderer;
    RenderRecorder _recorder;
    Renderer* _renderer = nullptr;
    struct Poller {
        std::string key;
        std::function<void()> function;
    };
    std::vector<Poller> _pollers;
    unsigned int _totalFrames = 0;
    double _totalTime = 0.0;
    bool _inFrame = false;
    bool _endRequested = false;
};

}  // namespace eng
