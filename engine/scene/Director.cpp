#include "scene/Director.h"

#include <algorithm>

#include "actions/ActionManager.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "resources/TextureCache.h"
#include "scene/GLView.h"
#include "scene/Scene.h"
#include "scheduler/Scheduler.h"

namespace eng {

Director* Director::getInstance() {
    // Never destroyed: nodes released while the process exits still reach its services.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : _scheduler(new Scheduler()),
      _actionManager(new ActionManager()),
      _eventDispatcher(new EventDispatcher()),
      _renderer(&_nullRenderer) {}

// One frame, always in this order:
//  1. frame pollers (the HTTP client), then the callbacks queued for the main thread;
//  2. a pending scene replacement: the new scene enters, then the old one exits and is
//     cleaned up;
//  3. the scheduler (per-frame updates, then interval timers), then the action manager;
//  4. the running scene is visited into the active renderer and the queue is played;
//  5. the autorelease pool is drained.
void Director::mainLoop(float dt) {
    if (!_animating) return;
    if (dt < 0.0f) {
        log("Director::mainLoop: negative dt %g counted as 0", dt);
        dt = 0.0f;
    }
    if (_inFrame) {
        log("Director::mainLoop: called from inside a frame; ignored");
        return;
    }
    if (_endRequested) {
        _endRequested = false;
        purge();
        if (_view) _view->end();
        _animating = false;
        return;
    }
    _inFrame = true;

    runFramePollers();
    _scheduler->runFunctionsToBePerformedInMainThread();

    if (_nextScene) installNextScene();

    _scheduler->update(dt);
    _actionManager->update(dt);

    _renderer->setView(_view);
    if (_runningScene) _runningScene->visit(_renderer, AffineTransform::IDENTITY, 0);
    _renderer->render();

    PoolManager::getInstance()->getCurrentPool()->clear();

    ++_totalFrames;
    _totalTime += dt;
    _inFrame = false;
}

void Director::mainLoop() {
    mainLoop(_animationInterval);
}

void Director::runWithScene(Scene* scene) {
    if (_runningScene || _nextScene) {
        log("Director::runWithScene: a scene is already running; replacing it");
    }
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene: null scene ignored");
        return;
    }
    if (scene == _nextScene) return;
    scene->retain();
    if (_nextScene) {
        // Superseded before it ever ran: drop what was started on it, or its paused actions and
        // timers would keep it alive forever.
        _nextScene->cleanup();
        _nextScene->release();
    }
    _nextScene = scene;
}

void Director::installNextScene() {
    Scene* old = _runningScene;
    _runningScene = _nextScene;
    _nextScene = nullptr;
    if (_runningScene == old) {
        // The running scene asked to replace itself: nothing to install.
        _runningScene->release();
        return;
    }
    _runningScene->onEnter();
    _runningScene->onEnterTransitionDidFinish();
    if (old) {
        old->onExit();
        old->cleanup();
        old->release();
    }
}

void Director::setAnimationInterval(float seconds) {
    if (seconds <= 0.0f) {
        log("Director::setAnimationInterval: %g refused", seconds);
        return;
    }
    _animationInterval = seconds;
}

// ---------------------------------------------------------------- pollers

void Director::addFramePoller(const std::string& key, std::function<void()> poller) {
    for (Poller& p : _pollers) {
        if (p.key == key) {
            p.function = std::move(poller);
            return;
        }
    }
    _pollers.push_back(Poller{key, std::move(poller)});
}

void Director::removeFramePoller(const std::string& key) {
    _pollers.erase(
        std::remove_if(_pollers.begin(), _pollers.end(), [&](const Poller& p) { return p.key == key; }),
        _pollers.end());
}

bool Director::hasFramePoller(const std::string& key) const {
    return std::any_of(_pollers.begin(), _pollers.end(), [&](const Poller& p) { return p.key == key; });
}

void Director::runFramePollers() {
    // A poller may add or remove pollers: run a copy, skipping any removed meanwhile.
    std::vector<Poller> pollers = _pollers;
    for (Poller& p : pollers)
        if (hasFramePoller(p.key) && p.function) p.function();
}

// ---------------------------------------------------------------- view and sizes

void Director::setOpenGLView(GLView* view) {
    setRetained(_view, view);
    _renderer->setView(_view);
}

Size Director::getWinSize() const {
    if (!_view) return Size::ZERO;
    if (_view->getResolutionPolicy() == ResolutionPolicy::UNKNOWN) return _view->getFrameSize();
    return _view->getDesignResolutionSize();
}

Size Director::getVisibleSize() const {
    return _view ? _view->getVisibleSize() : Size::ZERO;
}

Vec2 Director::getVisibleOrigin() const {
    return _view ? _view->getVisibleOrigin() : Vec2::ZERO;
}

void Director::setContentScaleFactor(float scale) {
    if (scale <= 0.0f) {
        log("Director::setContentScaleFactor: %g refused", scale);
        return;
    }
    _contentScaleFactor = scale;
}

TextureCache* Director::getTextureCache() const {
    return TextureCache::getInstance();
}

void Director::setRenderer(Renderer* renderer) {
    _renderer = renderer ? renderer : &_nullRenderer;
    _renderer->setView(_view);
}

// ---------------------------------------------------------------- end and reset

void Director::purge() {
    if (_nextScene) {
        _nextScene->cleanup();
        _nextScene->release();
        _nextScene = nullptr;
    }
    if (_runningScene) {
        Scene* old = _runningScene;
        _runningScene = nullptr;
        old->onExit();
        old->cleanup();
        old->release();
    }
    _scheduler->unscheduleAll();
    _scheduler->removeAllFunctionsToBePerformedInMainThread();
    _actionManager->removeAllActions();
    _eventDispatcher->removeAllEventListeners();
    _pollers.clear();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

void Director::reset() {
    purge();
    _endRequested = false;
    _scheduler->setTimeScale(1.0f);
    _eventDispatcher->setEnabled(true);
    setOpenGLView(nullptr);
    _nullRenderer.clearQueue();
    _recorder.clearQueue();
    _recorder.clear();
    _renderer = &_nullRenderer;
    _animating = true;
    _animationInterval = 0.025f;
    _contentScaleFactor = 1.0f;
    _totalFrames = 0;
    _totalTime = 0.0;
}

}  // namespace eng
