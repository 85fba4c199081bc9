/*
 * Feeds frame sizes to LaunchResolution::forFrame and compares the density folder, design size,
 * policy and content scale it returns. It is a pure table test, with no view or engine state
 * behind it.
 */
#include <gtest/gtest.h>

#include "LaunchResolution.h"

using eng::ResolutionPolicy;

TEST(LaunchResolutionTest, TheShorterSideChoosesTheRowAndDivisionsAreCut) {
    struct Case {
        float w, h;
        const char* folder;
        float designW, designH;
        ResolutionPolicy policy;
        float scale;
    };
    // Sizes lie on and just past the limits between rows: 3840x2400 keeps a fixed height, while
    // 3841x2401 is an exact fit whose halves 1920.5 and 1200.5 are cut to 1920 and 1200. A height
    // of 240.9 counts as 240.
    const Case cases[] = {
        {320, 240, "@1x", 1280, 1230, ResolutionPolicy::FIXED_HEIGHT, 0.25f},
        {400, 241, "@1x", 1600, 964, ResolutionPolicy::EXACT_FIT, 0.25f},
        {480, 320, "@1x", 1920, 1280, ResolutionPolicy::EXACT_FIT, 0.25f},
        {800, 480, "@2x", 1600, 1523, ResolutionPolicy::FIXED_HEIGHT, 0.5f},
        {1280, 720, "@2x", 2560, 1440, ResolutionPolicy::EXACT_FIT, 0.5f},
        {1280, 800, "@2x", 2560, 1600, ResolutionPolicy::EXACT_FIT, 0.5f},
        {1920, 1080, "@4x", 1920, 1440, ResolutionPolicy::FIXED_HEIGHT, 1.0f},
        {2048, 1536, "@4x", 2048, 1536, ResolutionPolicy::EXACT_FIT, 1.0f},
        {3840, 2400, "@8x", 1920, 1600, ResolutionPolicy::FIXED_HEIGHT, 2.0f},
        {3841, 2401, "@8x", 1920, 1200, ResolutionPolicy::EXACT_FIT, 2.0f},
        // Portrait: the design height still comes from the frame's height.
        {1080, 1920, "@4x", 1080, 2560, ResolutionPolicy::FIXED_HEIGHT, 1.0f},
        // Fractional sides are cut before the row is chosen.
        {1000, 240.9f, "@1x", 4000, 1235, ResolutionPolicy::FIXED_HEIGHT, 0.25f},
    };
    for (const Case& c : cases) {
        const LaunchResolution r = LaunchResolution::forFrame(c.w, c.h);
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
        // Exact comparison works here because the design sizes are whole numbers and the scales
        // powers of two.
        EXPECT_EQ(r.folder, c.folder) << what;
        EXPECT_EQ(r.designWidth, c.designW) << what;
        EXPECT_EQ(r.designHeight, c.designH) << what;
        EXPECT_EQ(r.policy, c.policy) << what;
        EXPECT_EQ(r.contentScale, c.scale) << what;
    }
}
