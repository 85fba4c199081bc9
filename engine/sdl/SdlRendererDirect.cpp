// Draws put straight onto the software renderer's output surface, and the static layer kept as a
// copy of its pixels. SDL batches its own draws, so its queue is flushed before each of ours.
#include <SDL.h>

#include <cmath>
#include <cstring>

#include "sdl/SdlDirect.h"
#include "sdl/SdlRenderer.h"

namespace eng {

bool SdlRenderer::directFill(const SDL_Rect& rect, const Color4B& color) {
    if (!direct()) return false;
    SDL_RenderFlush(_sdl);
    const SDL_Rect whole{0, 0, _output->w, _output->h};
    direct::fill(_output, rect, _clipOn ? _clipRect : whole, color, true);
    return true;
}

bool SdlRenderer::directQuad(SDL_Texture* texture, const Vec2 px[4], const SDL_FPoint uvs[4],
                             SDL_Color color) {
    if (!direct() || !texture) return false;
    // Upright, with the texture upright in it (mirrored or not).
    if (px[0].y != px[1].y || px[2].y != px[3].y || px[0].x != px[2].x || px[1].x != px[3].x) return false;
    if (!(px[2].x < px[3].x) || !(px[2].y < px[0].y)) return false;
    constexpr float kFar = 1 << 20;  // beyond it SDL's own path copes with the sizes
    if (std::fabs(px[2].x) > kFar || std::fabs(px[2].y) > kFar || std::fabs(px[1].x) > kFar ||
        std::fabs(px[1].y) > kFar)
        return false;
    if (uvs[0].x != uvs[2].x || uvs[1].x != uvs[3].x || uvs[2].y != uvs[3].y || uvs[0].y != uvs[1].y)
        return false;
    if (uvs[2].x == uvs[3].x || uvs[2].y == uvs[0].y) return false;
    Uint32 format = 0;
    int access = 0, texW = 0, texH = 0;
    if (SDL_QueryTexture(texture, &format, &access, &texW, &texH) != 0 ||
        format != SDL_PIXELFORMAT_ARGB8888 || access != SDL_TEXTUREACCESS_STREAMING)
        return false;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &blend);
    if (blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_NONE) return false;
    // The rectangles SDL's software renderer takes such a quad for: the output's corner and size
    // truncated to whole pixels apart; the texture's top-left texel truncated, and the size from
    // that texel to the far corner truncated.
    const float x = px[2].x, y = px[2].y, w = px[3].x - px[2].x, h = px[0].y - px[2].y;
    const SDL_Rect dst{static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
    const float tw = static_cast<float>(texW), th = static_cast<float>(texH);
    const int left = static_cast<int>(uvs[2].x * tw), top = static_cast<int>(uvs[2].y * th);
    SDL_Rect src{left, top, static_cast<int>(uvs[3].x * tw - static_cast<float>(left)),
                 static_cast<int>(uvs[0].y * th - static_cast<float>(top))};
    // Texture coordinates running backwards mirror the picture, from the texel counted back.
    const bool flipX = src.w < 0, flipY = src.h < 0;
    if (flipX) src.w = -src.w, src.x -= src.w;
    if (flipY) src.h = -src.h, src.y -= src.h;
    if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    SDL_RenderFlush(_sdl);
    direct::Source source;
    source.pixels = static_cast<const Uint8*>(pixels);
    source.pitch = pitch;
    source.w = texW;
    source.h = texH;
    direct::Paint paint;
    paint.mod = Color4B(color.r, color.g, color.b, color.a);
    paint.blend = blend == SDL_BLENDMODE_BLEND;
    paint.flipX = flipX;
    paint.flipY = flipY;
    const SDL_Rect whole{0, 0, _output->w, _output->h};
    const bool done = direct::copy(_output, _clipOn ? _clipRect : whole, source, src, dst, paint);
    SDL_UnlockTexture(texture);
    return done;
}

bool SdlRenderer::copyStaticLayerOut() {
    if (!_output || _output->w != _outW || _output->h != _outH) return false;
    if (_staticPixels && (_staticPixels->w != _outW || _staticPixels->h != _outH)) {
        SDL_FreeSurface(_staticPixels);
        _staticPixels = nullptr;
    }
    if (!_staticPixels)
        _staticPixels = SDL_CreateRGBSurfaceWithFormat(0, _outW, _outH, 32, _output->format->format);
    if (!_staticPixels) return false;
    SDL_RenderFlush(_sdl);
    for (int y = 0; y < _outH; ++y)
        std::memcpy(static_cast<Uint8*>(_staticPixels->pixels) + y * _staticPixels->pitch,
                    static_cast<const Uint8*>(_output->pixels) + y * _output->pitch,
                    static_cast<size_t>(_outW) * 4);
    return true;
}

void SdlRenderer::copyStaticLayerIn(const SDL_Rect& rect) {
    SDL_RenderFlush(_sdl);
    for (int y = rect.y; y < rect.y + rect.h; ++y)
        std::memcpy(static_cast<Uint8*>(_output->pixels) + y * _output->pitch + rect.x * 4,
                    static_cast<const Uint8*>(_staticPixels->pixels) + y * _staticPixels->pitch + rect.x * 4,
                    static_cast<size_t>(rect.w) * 4);
}

}  // namespace eng
