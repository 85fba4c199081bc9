#pragma once
// The window's events turned into the game's: the left mouse button is one finger, the keys the
// game knows are pressed and released, typed text goes to the field being edited (backspace and
// return edit it), a resize refits the view, minimising sends the game to the background.
#include <SDL.h>

namespace eng {
class Application;
class GLView;
}  // namespace eng

class EventPump {
  public:
    // window and renderer may be null (no resize or window-size scaling then).
    EventPump(SDL_Window* window, SDL_Renderer* renderer, eng::GLView* view, eng::Application& app)
        : _window(window), _renderer(renderer), _view(view), _app(app) {}

    // Handles every event waiting, waiting up to timeoutMs for the first. False once the user
    // closed the window.
    bool pump(int timeoutMs);
    void handle(const SDL_Event& event);
    bool quitRequested() const { return _quit; }

    // The view's frame becomes the renderer's output size in pixels.
    static void updateFrameSize(SDL_Renderer* renderer, eng::GLView* view);

  private:
    void handleWindow(const SDL_WindowEvent& event);
    void handleKey(const SDL_KeyboardEvent& event);

    static constexpr int kFinger = 0;
    SDL_Window* _window;
    SDL_Renderer* _renderer;
    eng::GLView* _view;
    eng::Application& _app;
    bool _fingerDown = false;
    SDL_Keycode _fieldKey = SDLK_UNKNOWN;  // pressed while a field was edited: its release is the field's
    bool _background = false;
    bool _quit = false;
};
