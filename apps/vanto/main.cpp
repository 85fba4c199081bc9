// The game program: in a desktop window for a person, the robot playing headless (with
// --autoplay or without a display), or headless writing one frame to a PNG.
#include <cstdio>
#include <string>

#include "AutoplayHost.h"
#include "CGameConfig.h"
#include "DemoApp.h"
#include "GameLaunch.h"
#include "SnapshotHost.h"
#include "VantoApp.h"
#include "VantoOptions.h"
#include "WindowHost.h"

namespace {

int runHost(const VantoOptions& options, eng::Application& app, const std::string& program) {
    return options.headless() ? runSnapshot(options, app, program) : runWindow(options, app, program);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 0 ? argv[0] : "vanto";
    VantoOptions options;
    std::string error;
    switch (VantoOptions::parse(argc, argv, VANTO_ASSETS, VANTO_RESOURCES, options, error)) {
        case VantoOptions::kHelp:
            std::fputs(VantoOptions::usage(program).c_str(), stdout);
            return 0;
        case VantoOptions::kBadArgument:
            std::fprintf(stderr, "%s: %s\n(%s --help shows the usage)\n", program.c_str(), error.c_str(),
                         program.c_str());
            return 2;
        case VantoOptions::kRun:
            break;
    }
    // Without the game's files the login could only restart for ever: refuse at once.
    if (!options.hasGameFiles(error)) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
        return 2;
    }
    if (options.demo) {
        DemoApp demo(options.resourcesDir);
        return runHost(options, demo, program);
    }
    if (!options.autoplay && options.autoplayWithoutDisplay() && !displayAvailable()) {
        std::fprintf(stderr, "%s: no display: the robot plays headless (as with --autoplay)\n",
                     program.c_str());
        options.chooseAutoplay();
    }
    VantoApp* app = prepareGame(options);
    // The server's configuration is read from the search paths the launch set: one that yields no
    // game would open a lobby with nothing to play.
    const std::string noGame = CGameConfig::getInstance()->noGameReason();
    if (!noGame.empty()) {
        std::fprintf(stderr, "%s: %s yields no game: %s\n", program.c_str(), CGameConfig::kFileName,
                     noGame.c_str());
        endGame();
        return 2;
    }
    const int status =
        options.autoplay ? runAutoplay(options, *app, program) : runHost(options, *app, program);
    endGame();
    return status;
}
