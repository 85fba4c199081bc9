#pragma once
// The engine's demonstration (--demo): the game's density row, its art search paths and frame
// interval, with a scene of one node of each kind in place of the game's launch.
#include <string>

#include "scene/Application.h"

class DemoApp : public eng::Application {
  public:
    explicit DemoApp(std::string resourcesDir) : _resourcesDir(std::move(resourcesDir)) {}

    // Needs the view, sized to the frame, on the director.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

  private:
    std::string _resourcesDir;
};
