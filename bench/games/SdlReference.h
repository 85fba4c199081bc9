/*
 * Flattens one frame's recorded draws into a list of quads, each with its texture, source,
 * destination, colour and blend, then replays that list in order through SDL. The caller checks
 * ok() first, since take() and drawFrame() use the renderer and mapping without testing them.
 * take() replaces the list and drawFrame() only reads it, so one take() can be drawn repeatedly.
 * Textures come from the mapping's store, and the quads hold plain pointers to them.
 */
#pragma once
// The yardstick for a table's frame: SDL's own software renderer on a surface of the canvas's
// format drawing the same quads, one SDL_RenderCopy each (each glyph and particle its own quad),
// from the draw records of one frame. Nothing is kept between frames: what plain SDL costs. The
// textures stretch as the canvas's do (linear) or as SDL's default leaves them (nearest).
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "render/RenderRecorder.h"
#include "sdl/SdlRenderer.h"

namespace tablebench {

class SdlReference {
  public:
    SdlReference(int width, int height, bool linear)
        : _scaleMode(linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest) {
        // Each step needs the one before it, so a failure at either SDL call leaves _mapping null,
        // which is what ok() tests.
        _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        _sdl = _surface ? SDL_CreateSoftwareRenderer(_surface) : nullptr;
        if (_sdl) _mapping = std::make_unique<eng::SdlRenderer>(_sdl);  // its textures and mapping
    }
    ~SdlReference() {
        // The mapping goes first because its textures belong to the renderer, and the renderer
        // goes before the surface it draws into. Left to the member's own destructor, the mapping
        // would outlive both.
        _mapping.reset();
        if (_sdl) SDL_DestroyRenderer(_sdl);
        if (_surface) SDL_FreeSurface(_surface);
    }
    bool ok() const { return _mapping != nullptr; }
    size_t quadCount() const { return _quads.size(); }

    // The quads of the frame the recorder holds.
    void take(const std::vector<eng::RecordedDraw>& draws) {
        // Brought up to date before the draws are converted, because onOutput() places every quad
        // through it.
        _mapping->updateMapping();
        _quads.clear();
        for (const eng::RecordedDraw& d : draws) add(d.record);
    }

    void drawFrame() {
        // Set again each frame, since a solid quad leaves its own colour in the renderer and the
        // clear would use it.
        SDL_SetRenderDrawColor(_sdl, 0, 0, 0, 255);
        SDL_RenderClear(_sdl);
        for (const Quad& q : _quads) {
            if (q.texture) SDL_SetTextureScaleMode(q.texture, _scaleMode);
            if (!q.texture) {
                SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(_sdl, q.color.r, q.color.g, q.color.b, q.color.a);
                SDL_RenderFillRectF(_sdl, &q.dst);
                continue;
            }
            // Tint, alpha and blend are state of the texture, not of the copy, so quads sharing an
            // atlas would otherwise inherit the previous quad's values.
            SDL_SetTextureColorMod(q.texture, q.color.r, q.color.g, q.color.b);
            SDL_SetTextureAlphaMod(q.texture, q.color.a);
            SDL_SetTextureBlendMode(q.texture, q.blend);
            if (q.rotated)
                SDL_RenderCopyExF(_sdl, q.texture, &q.src, &q.dst, -90.0, nullptr, SDL_FLIP_NONE);
            else
                SDL_RenderCopyF(_sdl, q.texture, &q.src, &q.dst);
        }
        // SDL may queue the copies; flushing makes the pixels get drawn inside this call, so a
        // timing around it includes them.
        SDL_RenderFlush(_sdl);
    }

  private:
    // A null texture marks a solid rectangle filled with the colour.
    struct Quad {
        SDL_Texture* texture = nullptr;
        SDL_Rect src{0, 0, 0, 0};
        SDL_FRect dst{0, 0, 0, 0};
        SDL_Color color{255, 255, 255, 255};
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        bool rotated = false;
    };

    // The output rectangle a node-space rectangle covers.
    SDL_FRect onOutput(const eng::AffineTransform& toWorld, const eng::Rect& r) const {
        // The box starts inside out so the first corner sets all four sides. All four corners are
        // mapped because a transform may turn or flip the rectangle; the result is the upright box
        // around them.
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (const eng::Vec2& c :
             {r.origin, eng::Vec2(r.getMaxX(), r.getMinY()), eng::Vec2(r.getMinX(), r.getMaxY()),
              eng::Vec2(r.getMaxX(), r.getMaxY())}) {
            const eng::Vec2 p = _mapping->toPixel(toWorld.apply(c));
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        return SDL_FRect{x0, y0, x1 - x0, y1 - y0};
    }
    static SDL_Rect whole(const eng::Rect& r) {
        return SDL_Rect{static_cast<int>(r.origin.x), static_cast<int>(r.origin.y),
                        static_cast<int>(r.size.width), static_cast<int>(r.size.height)};
    }

    void add(const eng::DrawRecord& r) {
        const eng::Color4B& c = r.corners[0];
        const SDL_Color color{c.r, c.g, c.b, c.a};
        if (r.kind == eng::DrawKind::Text) {
            for (const eng::GlyphQuad& g : r.glyphs) {
                // The page index is clamped to the list: with two pages, -1 gives page 0 and 5
                // gives page 1. Without a list, the draw's own texture serves.
                const std::string& page =
                    r.glyphPages.empty()
                        ? r.textureName
                        : r.glyphPages[std::min<size_t>(static_cast<size_t>(std::max(0, g.page)),
                                                        r.glyphPages.size() - 1)];
                Quad q;
                q.texture = page.empty() ? nullptr : _mapping->getTextures().get(page).texture;
                q.src = whole(g.source);
                q.dst = onOutput(r.transform, g.quad);
                q.color = color;
                _quads.push_back(q);
            }
            return;
        }
        SDL_Texture* texture =
            r.textureName.empty() ? nullptr : _mapping->getTextures().get(r.textureName).texture;
        if (r.kind == eng::DrawKind::Particles) {
            for (const eng::ParticleQuad& p : r.particles) {
                Quad q;
                q.texture = texture;
                q.src = whole(r.textureRect);
                // A particle's position is its centre: size 8 at (100, 50) covers 96 to 104 by 46
                // to 54.
                const float half = p.size * 0.5f;
                q.dst = onOutput(r.transform,
                                 eng::Rect(p.position.x - half, p.position.y - half, p.size, p.size));
                q.color = SDL_Color{p.color.r, p.color.g, p.color.b, p.color.a};
                q.blend = r.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
                _quads.push_back(q);
            }
            return;
        }
        Quad q;
        q.texture = texture;
        q.src = whole(r.textureRect);
        q.rotated = r.textureRotated;
        if (q.rotated) std::swap(q.src.w, q.src.h);  // the atlas holds it turned
        // A quad without width falls back to the draw's size, placed at the node's origin.
        q.dst = onOutput(r.transform, r.quad.size.width > 0 ? r.quad : eng::Rect(eng::Vec2::ZERO, r.size));
        if (q.rotated) {
            // Turned back about its middle, so the box it lands in is the upright one.
            const float cx = q.dst.x + q.dst.w / 2, cy = q.dst.y + q.dst.h / 2;
            // For example, a 40 x 100 box at (10, 20) has its middle at (30, 70) and becomes 100 x
            // 40 at (-20, 50); the quarter turn in drawFrame() brings it back onto the original
            // box.
            std::swap(q.dst.w, q.dst.h);
            q.dst.x = cx - q.dst.w / 2;
            q.dst.y = cy - q.dst.h / 2;
        }
        q.color = color;
        _quads.push_back(q);
    }

    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _sdl = nullptr;
    std::unique_ptr<eng::SdlRenderer> _mapping;
    std::vector<Quad> _quads;
    SDL_ScaleMode _scaleMode;
};

}  // namespace tablebench
