#include "SnapshotHost.h"

#include <cstdio>
#include <vector>

#include <SDL.h>

#include "PngFile.h"
#include "WindowRenderer.h"
#include "scene/Application.h"
#include "scene/Director.h"
#include "scene/GLView.h"

int runSnapshot(const VantoOptions& options, eng::Application& app, const std::string& program) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!sdl) {
        std::fprintf(stderr, "%s: cannot draw off screen: %s\n", program.c_str(), SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return 1;
    }

    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = eng::GLView::create("Vanto");
    view->setFrameSize(static_cast<float>(options.width), static_cast<float>(options.height));
    director->setOpenGLView(view);
    int status = 0;
    {
        WindowRenderer renderer(sdl);
        director->setRenderer(&renderer);
        if (!app.launch()) {
            std::fprintf(stderr, "%s: the game did not start\n", program.c_str());
            status = 1;
        } else {
            for (long i = 0; i < options.frames; ++i) director->mainLoop(director->getAnimationInterval());
        }
        director->reset();
    }
    if (status == 0) {
        SDL_RenderFlush(sdl);
        std::vector<unsigned char> rgba(static_cast<size_t>(surface->pitch) * surface->h);
        SDL_LockSurface(surface);
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = static_cast<const unsigned char*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
            std::copy(row, row + surface->w * 4, rgba.begin() + static_cast<size_t>(y) * surface->w * 4);
        }
        SDL_UnlockSurface(surface);
        rgba.resize(static_cast<size_t>(surface->w) * surface->h * 4);
        std::string error;
        if (!writePng(options.snapshotFile, surface->w, surface->h, rgba, error)) {
            std::fprintf(stderr, "%s: the snapshot %s was not written: %s\n", program.c_str(),
                         options.snapshotFile.c_str(), error.c_str());
            status = 1;
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    return status;
}
