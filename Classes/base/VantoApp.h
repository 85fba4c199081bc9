#pragma once
// The application object and its initialisation function: the end of launch (art density and
// design resolution from the screen, search paths, texts, the first scene, stored settings) and
// the moves to and from the background.
#include <string>

#include "scene/Application.h"
#include "scene/GLView.h"

// One row of the density table, chosen by the smaller frame dimension.
struct DensityRow {
    const char* folder;  // the art folder on the search paths
    int designWidth;
    int designHeight;
    eng::ResolutionPolicy policy;
    float contentScale;
};

class VantoApp : public eng::Application {
  public:
    static constexpr float kFrameInterval = 0.025f;  // 40 frames per second
    static constexpr float kAvatarReloadDelay = 1.0f;
    static constexpr int kComebackNotification = 1;

    VantoApp();

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The density row for a frame of width x height pixels (both truncated to whole pixels).
    static DensityRow selectDensity(float width, float height);
    // A local reminder to come back, one of the texts of "notif_comeback_desc" at random.
    static void randNotify(int seconds);
};

// The library's initialisation: hands the platform bridges what they need and creates the one
// application object (an earlier one is destroyed first). Returns it; the process owns it.
VantoApp* appInit();
// Destroys the application object (hosts at exit, tests).
void appShutdown();
