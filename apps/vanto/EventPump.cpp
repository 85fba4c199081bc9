/*
 * Drains SDL's queue and passes each event on: mouse and keys to the engine's dispatcher, text to
 * the field being edited, window changes to the view or the application. A few flags carry state
 * between events, so that a press and its release, or a minimise and its restore, reach the game
 * as pairs.
 */
#include "EventPump.h"

#include "InputMapping.h"
#include "events/EventDispatcher.h"
#include "scene/Application.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "ui/EditBox.h"

namespace {

eng::EventDispatcher* dispatcher() {
    return eng::Director::getInstance()->getEventDispatcher();
}

}  // namespace

void EventPump::updateFrameSize(SDL_Renderer* renderer, eng::GLView* view) {
    int w = 0, h = 0;
    // When there is no renderer, the query fails or the output is empty, the view keeps its last
    // frame size, so later scaling never works with zero.
    if (renderer && SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0) {
        view->setFrameSize(static_cast<float>(w), static_cast<float>(h));
    }
}

bool EventPump::pump(int timeoutMs) {
    SDL_Event event;
    // Only the first event is waited for, and a timeout of 0 or less does not wait at all. The
    // rest of the queue is then emptied, even after a quit event.
    bool have = timeoutMs > 0 ? SDL_WaitEventTimeout(&event, timeoutMs) : SDL_PollEvent(&event);
    while (have) {
        handle(event);
        have = SDL_PollEvent(&event);
    }
    return !_quit;
}

void EventPump::handle(const SDL_Event& event) {
    auto toDesign = [this](int x, int y) {
        int w = 0, h = 0;
        // The size is read afresh for each event, since the window may have been resized. Without
        // a window it stays 0 by 0, which windowToDesign takes as no window scaling.
        if (_window) SDL_GetWindowSize(_window, &w, &h);
        return windowToDesign(static_cast<float>(x), static_cast<float>(y),
                              eng::Size(static_cast<float>(w), static_cast<float>(h)), *_view);
    };
    switch (event.type) {
        case SDL_QUIT:
            _quit = true;
            break;
        case SDL_WINDOWEVENT:
            handleWindow(event.window);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            // A press while the finger is still down (its release went elsewhere) starts afresh;
            // the dispatcher cancels the old touch.
            _fingerDown = true;
            dispatcher()->injectTouchBegan(kFinger, toDesign(event.button.x, event.button.y));
            break;
        case SDL_MOUSEMOTION:
            // Motion without the button held is mere hovering, which a finger cannot do.
            if (_fingerDown)
                dispatcher()->injectTouchMoved(kFinger, toDesign(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || !_fingerDown) break;
            _fingerDown = false;
            dispatcher()->injectTouchEnded(kFinger, toDesign(event.button.x, event.button.y));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(event.key);
            break;
        case SDL_TEXTINPUT:
            if (eng::ui::EditBox* box = eng::ui::EditBox::getEditingBox()) box->insertText(event.text.text);
            break;
        default:
            break;
    }
}

void EventPump::handleKey(const SDL_KeyboardEvent& event) {
    // While a field is being edited, the keys that edit it are the field's.
    const SDL_Keycode sym = event.keysym.sym;
    eng::ui::EditBox* box = eng::ui::EditBox::getEditingBox();
    if (box && event.type == SDL_KEYDOWN &&
        (sym == SDLK_BACKSPACE || sym == SDLK_RETURN || sym == SDLK_KP_ENTER)) {
        // Remembered because closeKeyboard may end the editing before the key comes up; the
        // release would otherwise reach the game as an enter key. A held backspace goes on
        // deleting, while a held return closes only once. Escape is not a field key, so it is the
        // back key even during editing.
        _fieldKey = sym;
        if (sym == SDLK_BACKSPACE)
            box->deleteBackward();
        else if (!event.repeat)
            box->closeKeyboard();
        return;
    }
    // Its release too, though return has ended the editing by then.
    if (event.type == SDL_KEYUP && sym == _fieldKey) {
        _fieldKey = SDLK_UNKNOWN;
        return;
    }
    const eng::EventKeyboard::KeyCode key = keyFromSdl(event.keysym.sym);
    // A held key is one press, as a phone's back key is.
    if (key == eng::EventKeyboard::KeyCode::KEY_NONE || event.repeat) return;
    if (event.type == SDL_KEYDOWN) {
        dispatcher()->injectKeyPressed(key);
    } else {
        dispatcher()->injectKeyReleased(key);
    }
}

void EventPump::handleWindow(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateFrameSize(_renderer, _view);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // The button may come up where this window never hears it.
            if (_fingerDown) dispatcher()->injectTouchCancelled(kFinger);
            _fingerDown = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // The flag lets through one call per change: a repeated minimise, or a restore that
            // follows no minimise, such as from a maximised window, does not reach the
            // application.
            if (!_background) _app.enterBackground();
            _background = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
            if (_background) _app.enterForeground();
            _background = false;
            break;
        default:
            break;
    }
}
