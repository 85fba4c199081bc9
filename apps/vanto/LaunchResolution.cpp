/*
 * Picks art folder, design size, policy and content scale from one ladder of frame sizes.
 */
#include "LaunchResolution.h"

#include <algorithm>

LaunchResolution LaunchResolution::forFrame(float width, float height) {
    using eng::ResolutionPolicy;
    // The fraction is cut before comparing, so 1200.9 still counts as 1200. The limits are
    // inclusive and tested in rising order: 1200 takes the FIXED_HEIGHT row and 1201 the EXACT_FIT
    // one after it.
    const int shorter = static_cast<int>(std::min(width, height));
    // Divisions are done in float and cut to whole units, as the art was laid out for.
    auto cut = [](float v) { return static_cast<float>(static_cast<int>(v)); };
    LaunchResolution r;
    if (shorter <= 240) {
        r = {"@1x", 4 * width, cut(height / 0.195f), ResolutionPolicy::FIXED_HEIGHT, 0.25f};
    } else if (shorter <= 320) {
        r = {"@1x", 4 * width, 4 * height, ResolutionPolicy::EXACT_FIT, 0.25f};
    } else if (shorter <= 480) {
        r = {"@2x", 2 * width, cut(height / 0.315f), ResolutionPolicy::FIXED_HEIGHT, 0.5f};
    } else if (shorter <= 800) {
        r = {"@2x", 2 * width, 2 * height, ResolutionPolicy::EXACT_FIT, 0.5f};
    } else if (shorter <= 1200) {
        // A 1920x1080 frame gives 1920 by 1080 / 0.75 = 1440.
        r = {"@4x", width, cut(height / 0.75f), ResolutionPolicy::FIXED_HEIGHT, 1.0f};
    } else if (shorter <= 1600) {
        r = {"@4x", width, height, ResolutionPolicy::EXACT_FIT, 1.0f};
    } else if (shorter <= 2400) {
        // A 3840x2160 frame gives the same 1920x1440 design, with art of twice the density.
        r = {"@8x", cut(width / 2), cut(height / 1.5f), ResolutionPolicy::FIXED_HEIGHT, 2.0f};
    } else {
        r = {"@8x", cut(width / 2), cut(height / 2), ResolutionPolicy::EXACT_FIT, 2.0f};
    }
    return r;
}
