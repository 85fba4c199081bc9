#pragma once
// Stands in for the game's launch until the client's app base exists: the same design
// resolution, search paths and frame interval, with the engine demonstration scene.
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
