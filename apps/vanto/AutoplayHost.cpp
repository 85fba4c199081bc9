#include "AutoplayHost.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "RobotSession.h"
#include "ServerSeed.h"
#include "scene/Application.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "sdl/SoftwareCanvas.h"

std::string snapshotFileName(int number, const std::string& screen) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%02d-", number);
    std::string name = prefix;
    bool gap = false;
    for (char c : screen) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!keep) {
            gap = true;
            continue;
        }
        if (gap && name.size() > 3) name += '-';
        gap = false;
        name += c;
    }
    return name + ".png";
}

int runAutoplay(const VantoOptions& options, eng::Application& app, const std::string& program) {
    std::error_code ec;
    std::filesystem::create_directories(options.snapshotsDir, ec);
    if (ec) {
        std::fprintf(stderr, "%s: cannot make the snapshot folder %s: %s\n", program.c_str(),
                     options.snapshotsDir.c_str(), ec.message().c_str());
        return 1;
    }
    std::unique_ptr<eng::SoftwareCanvas> canvas = eng::SoftwareCanvas::create(options.width, options.height);
    if (!canvas) {
        std::fprintf(stderr, "%s: cannot draw off screen at %dx%d\n", program.c_str(), options.width,
                     options.height);
        return 1;
    }
    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = eng::GLView::create("Vanto");
    view->setFrameSize(static_cast<float>(options.width), static_cast<float>(options.height));
    director->setOpenGLView(view);
    // Frames draw nowhere; a new screen is drawn once, into the canvas, for its snapshot.
    director->setRenderer(nullptr);

    // Before the launch: it seeds the game's C generator, and the server seeds as it starts.
    if (options.hasSeed) {
        ServerSeed::set(options.seed);
    } else {
        ServerSeed::clear();
    }
    const uint32_t robotSeed = options.hasSeed ? options.seed : kAutoplaySeed;

    int status = 0;
    if (!app.launch()) {
        std::fprintf(stderr, "%s: the game did not start\n", program.c_str());
        director->reset();
        return 1;
    }
    std::printf("%s: the robot plays %ld minutes of game time; snapshots in %s\n", program.c_str(),
                options.minutes, options.snapshotsDir.c_str());
    std::fflush(stdout);
    {
        robot::RobotSession session(robotSeed);
        // Every game in turn, unless --game chose some.
        session.player().setGameKinds(options.games.empty() ? robot::RobotPlayer::everyGame()
                                                            : options.games);
        // Each new screen is drawn until it settles; the last picture is written when the next
        // screen comes or the run ends.
        int shown = 0;
        std::string shownName;
        auto write = [&] {
            if (shown == 0) return;
            const std::string file = options.snapshotsDir + "/" + snapshotFileName(shown, shownName);
            if (!canvas->savePng(file)) {
                // A snapshot the disk did not take whole is a fault of the run, as a fault on screen is.
                std::fprintf(stderr, "%s: fault: the snapshot %s was not written\n", program.c_str(),
                             file.c_str());
                status = 3;
            }
            shown = 0;
        };
        session.setSnapshotHook([&](const std::string& screen, int number) {
            if (number != shown) write();
            canvas->renderRunningScene();
            shown = number;
            shownName = screen;
        });
        session.run(static_cast<double>(options.minutes) * 60.0);
        write();
        const robot::RobotSession::Summary summary = session.summary();
        std::fputs(robot::RobotSession::format(summary).c_str(), stdout);
        std::fflush(stdout);
        if (!summary.faults.empty()) status = 3;
    }
    director->reset();
    return status;
}
