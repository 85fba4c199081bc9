/*
 * Runs the game's frames into a software canvas instead of a window and saves the canvas once,
 * after the last frame. The director gets its view and renderer before launch, and the loop hands
 * it the same interval each time, so game time does not depend on how fast the machine draws.
 */
#include "SnapshotHost.h"

#include <cstdio>

#include "scene/Application.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "sdl/SoftwareCanvas.h"

int runSnapshot(const VantoOptions& options, eng::Application& app, const std::string& program) {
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
    director->setRenderer(&canvas->getRenderer());

    int status = 0;
    if (!app.launch()) {
        std::fprintf(stderr, "%s: the game did not start\n", program.c_str());
        status = 1;
    } else {
        for (long i = 0; i < options.frames; ++i) director->mainLoop(director->getAnimationInterval());
        if (!canvas->savePng(options.snapshotFile)) {
            std::fprintf(stderr, "%s: the snapshot %s was not written\n", program.c_str(),
                         options.snapshotFile.c_str());
            status = 1;
        }
    }
    // The director still holds the canvas's renderer, and the canvas is destroyed on return, so
    // the reset comes first, after a failed launch too.
    director->reset();
    return status;
}
