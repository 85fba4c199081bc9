#pragma once
// What the window's mouse and keys mean to the game.
#include <SDL.h>

#include "base/Math.h"
#include "events/EventKeyboard.h"

namespace eng {
class GLView;
}

// A point in window coordinates (origin top left) to design coordinates (origin bottom left),
// through the view's current scale. windowSize is the window's size in the units of the mouse;
// the view's frame is in pixels, which differ on a high-density screen.
eng::Vec2 windowToDesign(float x, float y, const eng::Size& windowSize, const eng::GLView& view);

// The game's key for a desktop key; KEY_NONE for keys the game does not handle. Escape and the
// Android back key are both the back key.
eng::EventKeyboard::KeyCode keyFromSdl(SDL_Keycode key);
