#pragma once

#include <SDL.h>

#include "base/Color.h"

namespace eng::direct {

// Pixel work done straight on a 32-bit ARGB surface, for the draws SDL's software renderer makes
// slowly (a blended fill goes pixel by pixel with divisions; a scaled picture is stretched into a
// temporary surface first). Each gives the pixels SDL's own call gives for the same rectangles.

// A rectangle of colour over the surface, clipped to the clip rectangle (and the surface), blended
// by the colour's alpha as SDL's blended fill blends it; copied as it is when blend is false.
void fill(SDL_Surface* dst, const SDL_Rect& rect, const SDL_Rect& clip, const Color4B& color, bool blend);

// A picture's pixels: a 32-bit ARGB surface's, or a locked texture's.
struct Source {
    const Uint8* pixels = nullptr;
    int pitch = 0;
    int w = 0, h = 0;
};

// How a picture is put down: tinted by mod (colour and alpha) and blended by its alpha, or copied.
struct Paint {
    Color4B mod = Color4B(255, 255, 255, 255);
    bool blend = true;
    bool flipX = false, flipY = false;  // mirrored across, up and down
};

// The source rectangle stretched over the destination rectangle with linear filtering, as SDL's
// software renderer copies a texture of linear scale mode: clipped to the clip rectangle and the
// surface, the rectangles adjusted as SDL adjusts them, so the same pixels come out. False when
// the rectangles are beyond what it takes (the caller draws through SDL then).
bool copy(SDL_Surface* dst, const SDL_Rect& clip, const Source& src, const SDL_Rect& srcRect,
          const SDL_Rect& dstRect, const Paint& paint);

}  // namespace eng::direct
