#pragma once

#include <cstdint>

#include "base/Color.h"

namespace eng {

// Colours and opacities tint each other by multiplying, component by component.
inline uint8_t tintChannel(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(a * b / 255);
}

inline Color3B tintColor(const Color3B& a, const Color3B& b) {
    return Color3B(tintChannel(a.r, b.r), tintChannel(a.g, b.g), tintChannel(a.b, b.b));
}

inline Color3B tintColor(const Color3B& a, const Color4B& b) {
    return Color3B(tintChannel(a.r, b.r), tintChannel(a.g, b.g), tintChannel(a.b, b.b));
}

}  // namespace eng
