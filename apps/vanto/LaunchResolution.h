#pragma once
// The launch's choice of art density and design resolution for a frame size.
#include <string>

#include "scene/GLView.h"

struct LaunchResolution {
    std::string folder;  // "@1x", "@2x", "@4x" or "@8x": the art drawn for this density
    float designWidth = 0;
    float designHeight = 0;
    eng::ResolutionPolicy policy = eng::ResolutionPolicy::EXACT_FIT;
    float contentScale = 1.0f;  // art pixels per design unit

    // Chosen by the frame's shorter side, in whole pixels; the design height always comes from the
    // frame's height, so a portrait frame keeps its own shape.
    static LaunchResolution forFrame(float width, float height);
};
