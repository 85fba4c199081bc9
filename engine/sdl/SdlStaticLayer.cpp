// Gathering a frame's draws and painting them, with the static layer: the longest bottom run of
// draws that are exactly the last frame's is painted once into a picture of the output's size
// and copied under the rest from then on.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "resources/ResourceScale.h"
#include "sdl/SdlRenderer.h"

namespace eng {

namespace {

bool sameGlyphs(const std::vector<GlyphQuad>& a, const std::vector<GlyphQuad>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].quad != b[i].quad || a[i].source != b[i].source || a[i].page != b[i].page) return false;
    return true;
}

bool sameParticles(const std::vector<ParticleQuad>& a, const std::vector<ParticleQuad>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i].position == b[i].position) || a[i].size != b[i].size || a[i].rotation != b[i].rotation ||
            !(a[i].color == b[i].color))
            return false;
    return true;
}

// The layer is worth its copy only once it holds this many draws.
constexpr size_t kMinStaticDraws = 1;

}  // namespace

bool SdlRenderer::coveredBy(const Pending& draw, SDL_Rect* out) const {
    // What the draw can touch in its own space: its quad, each glyph, each particle's square (a
    // turned one stays within its size of the middle).
    const DrawRecord& r = draw.record;
    std::vector<Rect> parts;
    if (r.kind == DrawKind::Text) {
        for (const GlyphQuad& g : r.glyphs) parts.push_back(g.quad);
    } else if (r.kind == DrawKind::Particles) {
        for (const ParticleQuad& p : r.particles)
            parts.push_back(Rect(p.position.x - p.size, p.position.y - p.size, 2 * p.size, 2 * p.size));
    } else {
        parts.push_back(r.quad);
        parts.push_back(Rect(Vec2::ZERO, r.size));  // a picture of no rectangle covers the node
    }
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Rect& q : parts)
        for (const Vec2& c : {q.origin, Vec2(q.getMaxX(), q.getMinY()), Vec2(q.getMinX(), q.getMaxY()),
                              Vec2(q.getMaxX(), q.getMaxY())}) {
            const Vec2 p = draw.toPixels.apply(c);
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    if (x0 > x1) return false;
    // A pixel of margin beyond what the rasteriser and the filters may reach.
    SDL_Rect box{static_cast<int>(std::floor(std::max(-1.0f, x0))) - 2,
                 static_cast<int>(std::floor(std::max(-1.0f, y0))) - 2, 0, 0};
    box.w = static_cast<int>(std::ceil(std::min(static_cast<float>(_outW) + 1, x1))) + 2 - box.x;
    box.h = static_cast<int>(std::ceil(std::min(static_cast<float>(_outH) + 1, y1))) + 2 - box.y;
    const SDL_Rect whole{0, 0, _outW, _outH};
    if (!SDL_IntersectRect(&box, &whole, out)) return false;
    return !draw.clipped || SDL_IntersectRect(out, &draw.clip, out);
}

void SdlRenderer::drawRecord(const DrawRecord& record, bool clipped, const Rect& clip) {
    Pending draw;
    if (!clipPixels(clipped, clip, &draw.clip)) return;
    draw.clipped = clipped;
    draw.toPixels = record.transform.concat(_toPixels);
    if (cannotShow(record, draw.toPixels)) return;
    draw.record = record;
    draw.serials = texturesOf(record);
    _frame.push_back(std::move(draw));
}

std::vector<unsigned> SdlRenderer::texturesOf(const DrawRecord& record) {
    std::vector<unsigned> serials;
    if (record.kind == DrawKind::Text) {
        // Only the pages a glyph reads, as drawing them looks them up.
        for (const GlyphQuad& g : record.glyphs) {
            if (g.source.size.width <= 0.0f || g.source.size.height <= 0.0f || g.page < 0) continue;
            const size_t page = static_cast<size_t>(g.page);
            const std::string* key =
                record.glyphPages.empty()
                    ? (page == 0 ? &record.textureName : nullptr)
                    : (page < record.glyphPages.size() ? &record.glyphPages[page] : nullptr);
            if (!key || key->empty()) continue;
            if (serials.size() <= page) serials.resize(page + 1, 0);
            if (serials[page] == 0) serials[page] = _textures.get(*key).serial;
        }
    } else if (!record.textureName.empty()) {
        serials.push_back(_textures.get(record.textureName).serial);
    }
    return serials;
}

bool SdlRenderer::samePixels(const Pending& a, const Pending& b) {
    const DrawRecord &x = a.record, &y = b.record;
    if (!(a.toPixels == b.toPixels) || a.clipped != b.clipped || !SDL_RectEquals(&a.clip, &b.clip) ||
        a.serials != b.serials)
        return false;
    if (x.kind != y.kind || x.textureName != y.textureName || x.textureRect != y.textureRect ||
        x.textureRotated != y.textureRotated || x.flippedX != y.flippedX || x.flippedY != y.flippedY ||
        x.quad != y.quad || !(x.size == y.size) || x.opacity != y.opacity)
        return false;
    for (int i = 0; i < 4; ++i)
        if (!(x.corners[i] == y.corners[i])) return false;
    if (x.scale9 != y.scale9 || (x.scale9 && x.capInsets != y.capInsets)) return false;
    if (x.progress != y.progress || x.percentage != y.percentage || !(x.midpoint == y.midpoint) ||
        !(x.barChangeRate == y.barChangeRate) || x.reverse != y.reverse)
        return false;
    return x.additive == y.additive && x.glyphPages == y.glyphPages && sameGlyphs(x.glyphs, y.glyphs) &&
           sameParticles(x.particles, y.particles);
}

size_t SdlRenderer::prepareStaticLayer() {
    _staticFresh = false;
    if (!_software || !_staticLayerOn || _outW <= 0 || _outH <= 0) return 0;
    // The run at the bottom this frame shares with the last one.
    size_t stable = 0;
    while (stable < _frame.size() && stable < _last.size() && samePixels(_frame[stable], _last[stable]))
        ++stable;
    // The layer as painted still lies under this frame when its output, clear colour and scale
    // are unchanged and each of its draws comes again, in the same order, at the bottom.
    const float scale = ResourceScale::contentScaleFactor();
    bool valid = (_output && _directOn ? _staticPixels != nullptr : _staticLayer != nullptr) &&
                 _staticW == _outW && _staticH == _outH && _staticClear == _clear && _staticScale == scale &&
                 _static.size() <= _frame.size();
    for (size_t i = 0; valid && i < _static.size(); ++i) valid = samePixels(_static[i], _frame[i]);
    if (valid && !_static.empty() && stable <= _static.size()) return _static.size();
    if (stable < kMinStaticDraws) {
        _static.clear();
        return 0;
    }
    return paintStaticLayer(stable) ? stable : 0;
}

bool SdlRenderer::paintStaticLayer(size_t count) {
    // Beside an output surface the layer is painted on the output itself, as the rest of the
    // frame is, and its pixels kept; else into a picture of its own.
    const bool pixels = _output && _directOn;
    if (!pixels && _staticLayer && (_staticW != _outW || _staticH != _outH)) {
        SDL_DestroyTexture(_staticLayer);
        _staticLayer = nullptr;
    }
    if (!pixels && !_staticLayer) {
        // The output's own format, so copying it back is a plain copy of rows.
        _staticLayer =
            SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, _outW, _outH);
        if (!_staticLayer) {
            _static.clear();
            return false;
        }
        SDL_SetTextureBlendMode(_staticLayer, SDL_BLENDMODE_NONE);
    }
    _clipOn = false;
    if (pixels)
        SDL_RenderSetClipRect(_sdl, nullptr);
    else
        retarget(_staticLayer);
    SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_sdl, _clear.r, _clear.g, _clear.b, _clear.a);
    SDL_RenderClear(_sdl);
    SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_BLEND);
    for (size_t i = 0; i < count; ++i) paint(_frame[i]);
    _clipOn = false;
    if (pixels) {
        SDL_RenderSetClipRect(_sdl, nullptr);
        if (!copyStaticLayerOut()) {
            _static.clear();
            return false;
        }
        _staticFresh = true;
    } else {
        retarget(nullptr);
    }
    _static.assign(_frame.begin(), _frame.begin() + static_cast<std::ptrdiff_t>(count));
    _staticClear = _clear;
    _staticScale = ResourceScale::contentScaleFactor();
    _staticW = _outW;
    _staticH = _outH;
    return true;
}

void SdlRenderer::endFrame() {
    const size_t below = prepareStaticLayer();
    _staticCount = below;
    _clipOn = false;
    SDL_RenderSetClipRect(_sdl, nullptr);
    const bool pixelLayer = below > 0 && _output && _directOn;
    if (pixelLayer) {
        // The output still holds last frame: the layer under it, and over it only what last
        // frame's upper draws covered. Those parts alone are put back (all of it when unknown).
        if (!_staticFresh && _coveredKnown) {
            for (const SDL_Rect& r : _covered) copyStaticLayerIn(r);
        } else if (!_staticFresh) {
            copyStaticLayerIn(SDL_Rect{0, 0, _outW, _outH});
        }
    } else if (below > 0) {
        SDL_RenderCopy(_sdl, _staticLayer, nullptr, nullptr);  // covers the whole output
    } else {
        SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_sdl, _clear.r, _clear.g, _clear.b, _clear.a);
        SDL_RenderClear(_sdl);
    }
    // Untextured triangles blend by the draw blend mode.
    SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_BLEND);
    _covered.clear();
    _coveredKnown = pixelLayer;
    for (size_t i = below; i < _frame.size(); ++i) {
        paint(_frame[i]);
        SDL_Rect r;
        if (pixelLayer && coveredBy(_frame[i], &r)) _covered.push_back(r);
    }
    SDL_RenderSetClipRect(_sdl, nullptr);
    _clipOn = false;
    // The software renderer batches; its surface holds the frame only once flushed.
    SDL_RenderFlush(_sdl);
    dropStretched(false);
    _textures.dropForgotten();
    _stretchAsked.swap(_stretchAskedNow);
    _stretchAskedNow.clear();
    _last.swap(_frame);
    _frame.clear();
}

}  // namespace eng
