#pragma once

#include <unistd.h>

#include <chrono>
#include <functional>

#include "scene/Director.h"

// Steps frames until done() holds or the wall-clock limit passes (a guard against a hang, not a
// measurement). True when done() held.
inline bool runFramesUntil(const std::function<bool()>& done, double limitSeconds = 10.0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        eng::Director::getInstance()->mainLoop(0.025f);
        ::usleep(1000);
    }
    return true;
}
