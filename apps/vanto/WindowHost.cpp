#include "WindowHost.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "EventPump.h"
#include "MixerAudio.h"
#include "PngFile.h"
#include "resources/AudioEngine.h"
#include "scene/Application.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "sdl/SdlRenderer.h"

namespace {

using Clock = std::chrono::steady_clock;

bool hasDisplayVariable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

bool forcedVideoDriver() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && *driver;
}

bool showsOnScreen(const char* driver) {
    const std::string name = driver ? driver : "";
    return !name.empty() && name != "offscreen" && name != "dummy" && name != "evdev";
}

const char* const kHeadlessHint = "(--snapshot FILE runs the game without a display)\n";

// The SDL objects of one window, released in the right order whatever way the run ends. The
// video driver itself stays up until the process ends: quitting it unloads the display
// libraries SDL opened, and what they keep until exit could then no longer be told apart from
// a leak of ours.
struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~Window() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
};

// An accelerated renderer if the display has one, else SDL's own software one.
SDL_Renderer* createRenderer(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer;
}

// The window's last drawn picture, read back before it is presented.
bool saveScreenshot(SDL_Renderer* renderer, const std::string& file, std::string& error) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) {
        error = SDL_GetError();
        return false;
    }
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(), w * 4) != 0) {
        error = SDL_GetError();
        return false;
    }
    return writePng(file, w, h, rgba, error);
}

}  // namespace

bool displayAvailable() {
    return hasDisplayVariable() || forcedVideoDriver();
}

int runWindow(const VantoOptions& options, eng::Application& app, const std::string& program) {
    const char* noDisplay = hasDisplayVariable() ? "" : " (DISPLAY is not set)";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s: cannot open a window: no display%s: %s\n%s", program.c_str(), noDisplay,
                     SDL_GetError(), kHeadlessHint);
        return 1;
    }
    // With no display SDL falls back to drivers that show nothing; only a driver asked for by
    // name (SDL_VIDEODRIVER) is taken as it is.
    if (!forcedVideoDriver() && !showsOnScreen(SDL_GetCurrentVideoDriver())) {
        std::fprintf(stderr, "%s: cannot open a window: no display%s\n%s", program.c_str(), noDisplay,
                     kHeadlessHint);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 1;
    }
    Window w;
    w.window = SDL_CreateWindow("Vanto", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (w.window) w.renderer = createRenderer(w.window);
    if (!w.renderer) {
        std::fprintf(stderr, "%s: cannot open a window: %s\n", program.c_str(), SDL_GetError());
        return 1;
    }

    std::string audioError;
    std::unique_ptr<MixerAudio> audio = MixerAudio::open(audioError);
    if (!audio) std::fprintf(stderr, "%s: no sound: %s\n", program.c_str(), audioError.c_str());
    eng::AudioEngine::getInstance()->setBackend(audio.get());

    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = eng::GLView::create("Vanto");
    EventPump::updateFrameSize(w.renderer, view);
    director->setOpenGLView(view);
    eng::SdlRenderer renderer(w.renderer);
    director->setRenderer(&renderer);

    int status = 0;
    if (!app.launch()) {
        std::fprintf(stderr, "%s: the game did not start\n", program.c_str());
        status = 1;
    }

    EventPump pump(w.window, w.renderer, view, app);
    Clock::time_point next = Clock::now();
    long frames = 0;
    while (status == 0) {
        const Clock::time_point now = Clock::now();
        const int waitMs =
            now < next ? static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(next - now).count())
                       : 0;
        if (!pump.pump(waitMs) || view->isEnded()) break;
        if (Clock::now() < next) continue;

        const float interval = director->getAnimationInterval();
        director->mainLoop(interval);
        ++frames;
        const bool last = options.frames > 0 && frames >= options.frames;
        if (last && !options.screenshotFile.empty()) {
            std::string error;
            if (!saveScreenshot(w.renderer, options.screenshotFile, error)) {
                std::fprintf(stderr, "%s: the screenshot %s was not written: %s\n", program.c_str(),
                             options.screenshotFile.c_str(), error.c_str());
                status = 1;
            }
        }
        SDL_RenderPresent(w.renderer);
        if (last) break;
        // After a stall, count again from now instead of running a burst of frames.
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
        if (next < Clock::now()) next = Clock::now();
    }

    // The scenes go while the renderer and the sound device still exist.
    director->reset();
    eng::AudioEngine::getInstance()->setBackend(nullptr);
    audio.reset();
    return status;
}
