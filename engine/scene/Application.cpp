/*
 * Keeps a pointer to the current application, launches it, and turns time into calls of
 * Director::mainLoop. launch() runs the two start-up callbacks and remembers success; run() calls
 * it first and then paces frames against the steady clock. step() and advance() feed frames
 * without waiting and do not launch, so a headless host calls launch() itself.
 */
#include "scene/Application.h"

#include <chrono>
#include <thread>

#include "base/Log.h"
#include "scene/Director.h"
#include "scene/GLView.h"

namespace eng {

namespace {
Application* s_application = nullptr;
}

Application::Application() {
    if (s_application) log("Application: a second instance replaces the first");
    s_application = this;
}

Application::~Application() {
    // A replaced instance that dies later must leave the newer one registered.
    if (s_application == this) s_application = nullptr;
}

Application* Application::getInstance() {
    return s_application;
}

bool Application::launch() {
    if (_launched) {
        log("Application::launch: already launched");
        return true;
    }
    initGLContextAttrs();
    // A failure leaves the flag false, so the next launch() runs both callbacks again.
    _launched = applicationDidFinishLaunching();
    if (!_launched) log("Application::launch: the application did not finish launching");
    return _launched;
}

int Application::run(const std::function<bool()>& shouldStop) {
    if (!launch()) return 1;
    using Clock = std::chrono::steady_clock;
    Director* director = Director::getInstance();
    Clock::time_point next = Clock::now();
    for (;;) {
        GLView* view = director->getOpenGLView();
        if ((view && view->isEnded()) || (shouldStop && shouldStop())) break;
        auto interval = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(director->getAnimationInterval()));
        Clock::time_point now = Clock::now();
        if (now < next) {
            std::this_thread::sleep_until(next);
            // Back to the top, so a close or stop request made during the sleep ends the loop
            // before another frame.
            continue;
        }
        director->mainLoop(director->getAnimationInterval());
        // After a stall, start counting again from now instead of running a burst of frames.
        next += interval;
        // With 0.025 s frames, next at 1.000 s and now at 1.100 s, adding gives 1.025 s, already
        // past, so the next frame is due at 1.125 s.
        if (next < now) next = now + interval;
    }
    return 0;
}

void Application::step(int frames, float dt) {
    Director* director = Director::getInstance();
    for (int i = 0; i < frames; ++i) director->mainLoop(dt > 0.0f ? dt : director->getAnimationInterval());
}

void Application::advance(float seconds) {
    Director* director = Director::getInstance();
    float interval = director->getAnimationInterval();
    // Rounded to the nearest whole frame: 1.0 s at 0.025 s is 40 frames.
    int frames = static_cast<int>(seconds / interval + 0.5f);
    for (int i = 0; i < frames; ++i) director->mainLoop(interval);
}

void Application::enterBackground() {
    applicationDidEnterBackground();
}

void Application::enterForeground() {
    applicationWillEnterForeground();
}

}  // namespace eng
