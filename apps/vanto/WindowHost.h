#pragma once
// The game in a desktop window.
#include <string>

#include "VantoOptions.h"

namespace eng {
class Application;
}

// Opens a resizable window the size of options, launches app in it and runs its frames in real
// time at the director's frame interval until the window is closed, the game ends, or
// options.frames frames have run (then --screenshot writes the window's pixels). The mouse is a
// finger, Escape the back key; sounds play when there is a sound device. Returns the exit status:
// 0, or 1 with the reason on stderr (no display, the launch failed, the screenshot not written).
int runWindow(const VantoOptions& options, eng::Application& app, const std::string& program);

// True when a window could show: a display is named (DISPLAY or WAYLAND_DISPLAY), or a video
// driver is asked for by name (SDL_VIDEODRIVER).
bool displayAvailable();
