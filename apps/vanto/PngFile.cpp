/*
 * Lends the caller's pixels to an SDL surface without copying them and lets the engine's PNG
 * writer encode that surface.
 */
#include "PngFile.h"

#include <SDL.h>

#include "sdl/PngWrite.h"

bool writePng(const std::string& file, int width, int height, const std::vector<unsigned char>& rgba,
              std::string& error) {
    // The cast makes the product a size_t, so 30000x30000x4 does not overflow int; a longer buffer
    // is accepted.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        error = "no pixels";
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<unsigned char*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    const bool ok = eng::writePngFile(surface, file, error);
    SDL_FreeSurface(surface);
    return ok;
}
