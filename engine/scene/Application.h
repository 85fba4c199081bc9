#pragma once

#include <functional>

namespace eng {

// The app's life-cycle callbacks, and the loops a host runs it with. One instance per process.
class Application {
  public:
    Application();
    virtual ~Application();

    static Application* getInstance();

    // Asked first, before the view exists.
    virtual void initGLContextAttrs() {}
    // The view and director are ready; returns false when the app cannot start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Launches the app and, if it started, runs frames in real time at the director's animation
    // interval until the view ends or shouldStop() answers true. Returns 0 on a normal end,
    // 1 when launching failed.
    int run(const std::function<bool()>& shouldStop = nullptr);

    // Headless hosts and tests: launch (initGLContextAttrs, then did-finish-launching) and step.
    bool launch();
    bool isLaunched() const { return _launched; }
    // Runs `frames` frames of `dt` seconds each (the animation interval when dt <= 0).
    void step(int frames = 1, float dt = 0.0f);
    // Runs frames of the animation interval until `seconds` of game time have passed.
    void advance(float seconds);
    // Host notifications: the app goes to / comes back from the background.
    void enterBackground();
    void enterForeground();

  private:
    bool _launched = false;
};

}  // namespace eng
