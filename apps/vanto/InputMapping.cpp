/*
 * Converts mouse points to design coordinates and desktop keys to the game's keys, keeping no
 * state of its own.
 */
#include "InputMapping.h"

#include "scene/GLView.h"

eng::Vec2 windowToDesign(float x, float y, const eng::Size& windowSize, const eng::GLView& view) {
    const eng::Size& frame = view.getFrameSize();
    float px = x, py = y;
    if (windowSize.width > 0 && windowSize.height > 0) {
        // Mouse units become frame pixels first. With a 1280x720 window, a 2560x1440 frame and
        // scale 1, the point (100, 100) becomes pixel (200, 200) and then design point (200,
        // 1240), as y is flipped. An empty window size skips this step.
        px = x * frame.width / windowSize.width;
        py = y * frame.height / windowSize.height;
    }
    // Under both policies the design area starts at the frame's bottom-left corner.
    return eng::Vec2(px / view.getScaleX(), (frame.height - py) / view.getScaleY());
}

eng::EventKeyboard::KeyCode keyFromSdl(SDL_Keycode key) {
    using Key = eng::EventKeyboard::KeyCode;
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::KEY_BACK;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::KEY_ENTER;
        case SDLK_SPACE:
            return Key::KEY_SPACE;
        case SDLK_MENU:
        case SDLK_APPLICATION:
            return Key::KEY_MENU;
        default:
            return Key::KEY_NONE;
    }
}
