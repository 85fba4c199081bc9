/*
 * Turns draw records into SDL renderer calls: paint sets the clip, then hands the record to the
 * text, particle or picture drawing. Geometry gathers in _vertices and _indices until flush sends
 * it with one texture, so a batch must be flushed before the texture changes or pixels are written
 * past it. Large opaque pictures that are shown stretched are kept as ready-made textures and
 * copied, while plain upright rectangles become fills. Node space has y running up and pixels have
 * it running down, which is why tops and bottoms swap throughout. _target, _clipOn and _clipRect
 * mirror what SDL was last told, so target and clip changes must go through retarget and
 * applyClip.
 */
#include "sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "resources/ResourceScale.h"
#include "scene/Director.h"

namespace eng {

namespace {

bool sameColors(const SDL_Color c[4]) {
    for (int i = 1; i < 4; ++i)
        if (c[i].r != c[0].r || c[i].g != c[0].g || c[i].b != c[0].b || c[i].a != c[0].a) return false;
    return true;
}

SDL_Color toSdl(const Color4B& c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

float clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

uint8_t mix(uint8_t a, uint8_t b, float t) {
    // The added half makes the cast round to nearest: from 0 to 255 at t = 0.5 gives 127.5 + 0.5 =
    // 128. t must lie in 0..1, or the result may not fit a byte.
    return static_cast<uint8_t>(a + (b - a) * t + 0.5f);
}

Color4B mix(const Color4B& a, const Color4B& b, float t) {
    return Color4B(mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t));
}

// The shown interval of a bar's axis, as the progress timer measures it.
void barAxis(float extent, float midpoint, float rate, float fraction, float* start, float* length) {
    *length = extent * (rate * fraction + (1.0f - rate));
    *start = midpoint * (extent - *length);
}

}  // namespace

// The picture a record shows and how node-space points of its quad map onto the texture.
struct SdlRenderer::Picture {
    SDL_Texture* texture = nullptr;
    // Stays 1 when there is no texture, so that uv divides by something harmless.
    float texW = 1.0f, texH = 1.0f;
    Rect rect;  // in texture pixels, upright size
    bool rotated = false, flipX = false, flipY = false;
    Rect quad;
    // Borrowed from the record, which must outlive this picture. Four colours in the order
    // bottom-left, bottom-right, top-left, top-right.
    const Color4B* corners = nullptr;

    // Texture coordinates of a point of the upright picture, in its pixels from its top-left.
    SDL_FPoint uv(float u, float v) const {
        // Flips are made on the upright picture, before the quarter turn, so they mirror what is
        // seen and not how the texture holds it.
        if (flipX) u = rect.size.width - u;
        if (flipY) v = rect.size.height - v;
        float x, y;
        if (rotated) {  // held a quarter turn clockwise: the picture's top runs down the right
            // An upright 30x40 picture held at (10, 20) takes 40x30 texture pixels. Its top-left,
            // u = v = 0, is found at (50, 20), and its top-right, u = 30, at (50, 50).
            x = rect.origin.x + (rect.size.height - v);
            y = rect.origin.y + u;
        } else {
            x = rect.origin.x + u;
            y = rect.origin.y + v;
        }
        return SDL_FPoint{x / texW, y / texH};
    }
    // The picture point under a node-space point, by the quad's linear stretch.
    SDL_FPoint uvAt(const Vec2& p) const {
        // A quad without width or height has nothing to divide by, so the picture's left or bottom
        // edge is taken.
        float s = quad.size.width != 0.0f ? (p.x - quad.origin.x) / quad.size.width : 0.0f;
        float t = quad.size.height != 0.0f ? (p.y - quad.origin.y) / quad.size.height : 0.0f;
        // t grows upwards while v is counted from the picture's top, hence 1 - t.
        return uv(s * rect.size.width, (1.0f - t) * rect.size.height);
    }
    // Blends the corner colours across and then up. Unlike uvAt it clamps the position, because
    // mix needs weights within 0..1; a point outside the quad takes the edge's colour.
    SDL_Color colorAt(const Vec2& p) const {
        if (corners[0] == corners[1] && corners[0] == corners[2] && corners[0] == corners[3])
            return toSdl(corners[0]);
        float s = quad.size.width != 0.0f ? clamp01((p.x - quad.origin.x) / quad.size.width) : 0.0f;
        float t = quad.size.height != 0.0f ? clamp01((p.y - quad.origin.y) / quad.size.height) : 0.0f;
        return toSdl(mix(mix(corners[0], corners[1], s), mix(corners[2], corners[3], s), t));
    }
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : _sdl(renderer), _textures(renderer) {
    SDL_RendererInfo info;
    // When SDL cannot describe the renderer it counts as not software, which keeps copyStretched
    // out of use.
    _software = SDL_GetRendererInfo(_sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// These textures belong to the SDL renderer, so this object has to go while that renderer still
// exists; it does not destroy the renderer itself.
SdlRenderer::~SdlRenderer() {
    dropStretched(true);
    if (_staticLayer) SDL_DestroyTexture(_staticLayer);
    if (_staticPixels) SDL_FreeSurface(_staticPixels);
}

// Mark and sweep over the stretched pictures: one not used since the last call is destroyed, and a
// used one loses its mark and must earn it again before the next call. With all set, the marks are
// ignored.
void SdlRenderer::dropStretched(bool all) {
    for (auto it = _stretched.begin(); it != _stretched.end();) {
        if (all || !it->second.used) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = _stretched.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

// Works out the node-to-pixel transform from the output size. The design size is the fixed one if
// set, otherwise the director's, otherwise the output itself at scale 1. The two axes scale
// separately, so a design of another shape is stretched to fill the output.
void SdlRenderer::updateMapping() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(_sdl, &w, &h) != 0) w = h = 0;
    _outW = w;
    _outH = h;
    Size design = _fixedDesign;
    if (design.width <= 0.0f || design.height <= 0.0f) design = Director::getInstance()->getWinSize();
    if (design.width <= 0.0f || design.height <= 0.0f)
        design = Size(static_cast<float>(w), static_cast<float>(h));
    float sx = design.width > 0.0f ? w / design.width : 1.0f;
    float sy = design.height > 0.0f ? h / design.height : 1.0f;
    // A 800x600 design on a 1600x1200 output gives scales 2 and -2 with an offset of 1200: node
    // (0, 0) lands at pixel (0, 1200) and (800, 600) at (1600, 0).
    _toPixels = AffineTransform(sx, 0.0f, 0.0f, -sy, 0.0f, static_cast<float>(h));
}

void SdlRenderer::beginFrame() {
    // Measured anew for the frame, so a resized output is followed.
    updateMapping();
    _frame.clear();
}

// Returns false only when the clip is empty after rounding, which means nothing of the draw can
// show. Without a clip it returns true and leaves an empty rectangle that must not be read as a
// clip.
bool SdlRenderer::clipPixels(bool clipped, const Rect& clip, SDL_Rect* out) const {
    *out = SDL_Rect{0, 0, 0, 0};
    if (!clipped) return true;
    Vec2 topLeft = toPixel(Vec2(clip.getMinX(), clip.getMaxY()));
    Vec2 bottomRight = toPixel(Vec2(clip.getMaxX(), clip.getMinY()));
    // The edges are rounded, not the size, so two clips that share an edge in node space also meet
    // on the same pixel.
    int x0 = static_cast<int>(std::lround(topLeft.x)), y0 = static_cast<int>(std::lround(topLeft.y));
    int x1 = static_cast<int>(std::lround(bottomRight.x)), y1 = static_cast<int>(std::lround(bottomRight.y));
    if (x1 <= x0 || y1 <= y0) return false;  // nothing shows through an empty clip
    *out = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    return true;
}

// Tells SDL only what differs from the remembered clip. _clipRect means something only while
// _clipOn is true.
void SdlRenderer::applyClip(bool clipped, const SDL_Rect& clip) {
    if (!clipped) {
        if (_clipOn) SDL_RenderSetClipRect(_sdl, nullptr);
        _clipOn = false;
        return;
    }
    if (!_clipOn || !SDL_RectEquals(&clip, &_clipRect)) SDL_RenderSetClipRect(_sdl, &clip);
    _clipOn = true;
    _clipRect = clip;
}

// Switches the target and sets the remembered clip on it again. Without that, applyClip could skip
// a call for a clip the new target does not have.
void SdlRenderer::retarget(SDL_Texture* target) {
    SDL_SetRenderTarget(_sdl, target);
    _target = target;
    // Each target keeps a clip of its own.
    SDL_RenderSetClipRect(_sdl, _clipOn ? &_clipRect : nullptr);
}

// True only when the record surely leaves no mark, so it can be skipped; false means it may show.
// Text and particles are not judged here, as their places come from their own glyph and particle
// lists and not from the quad.
bool SdlRenderer::cannotShow(const DrawRecord& record, const AffineTransform& toPixels) const {
    if (record.kind == DrawKind::Text || record.kind == DrawKind::Particles) return false;
    // Fully transparent everywhere: blending it leaves every pixel as it was.
    bool transparent = true;
    for (const Color4B& c : record.corners) transparent = transparent && c.a == 0;
    if (transparent) return true;
    // A plain picture wholly outside the canvas.
    if (record.scale9 || record.progress != ProgressKind::None) return false;
    const Rect& q = record.quad;
    // drawPicture may give an empty quad the node's size, so its place cannot be judged from here.
    if (q.size.width <= 0.0f || q.size.height <= 0.0f) return false;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    // Four corners are needed because the transform may turn the quad, and then any of them can be
    // the outermost.
    for (const Vec2& corner : {q.origin, Vec2(q.getMaxX(), q.getMinY()), Vec2(q.getMinX(), q.getMaxY()),
                               Vec2(q.getMaxX(), q.getMaxY())}) {
        const Vec2 p = toPixels.apply(corner);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Touching the border counts as outside: a quad that ends exactly at pixel 0 covers no pixel.
    return maxX <= 0.0f || maxY <= 0.0f || minX >= static_cast<float>(_outW) ||
           minY >= static_cast<float>(_outH);
}

void SdlRenderer::paint(const Pending& draw) {
    applyClip(draw.clipped, draw.clip);
    const DrawRecord& record = draw.record;
    if (record.kind == DrawKind::Text) {
        drawGlyphs(record, draw.toPixels);
    } else if (record.kind == DrawKind::Particles) {
        drawParticles(record, draw.toPixels);
    } else {
        drawPicture(record, draw.toPixels);
    }
}

void SdlRenderer::vertex(const AffineTransform& toPixels, const Vec2& p, SDL_FPoint uv, SDL_Color color) {
    Vec2 px = toPixels.apply(p);
    _vertices.push_back(SDL_Vertex{SDL_FPoint{px.x, px.y}, color, uv});
}

// first is the position of the quad's first vertex in the batch. The two triangles share the
// diagonal from bottom-right to top-left.
void SdlRenderer::quadIndices(int first) {
    // Vertices bottom-left, bottom-right, top-left, top-right.
    const int order[6] = {0, 1, 2, 2, 1, 3};
    for (int i : order) _indices.push_back(first + i);
}

// Draws one rectangle of a picture, its corners in quadIndices' order. One that is unrotated and
// of a single colour is offered to directQuad first; if that refuses, or the case does not fit,
// the cell joins the batch and the caller has to flush it.
void SdlRenderer::cell(const AffineTransform& toPixels, const Picture& picture, const Vec2 corners[4],
                       const SDL_FPoint uvs[4], const SDL_Color colors[4]) {
    if (direct() && !picture.rotated && sameColors(colors)) {
        const Vec2 px[4] = {toPixels.apply(corners[0]), toPixels.apply(corners[1]),
                            toPixels.apply(corners[2]), toPixels.apply(corners[3])};
        flush(picture.texture);  // what was batched before goes first
        if (directQuad(picture.texture, px, uvs, colors[0])) return;
    }
    // Taken after the flush above, which may have emptied the batch and so moved where the new
    // vertices start.
    int first = static_cast<int>(_vertices.size());
    for (int i = 0; i < 4; ++i) vertex(toPixels, corners[i], uvs[i], colors[i]);
    if (!picture.rotated) {
        quadIndices(first);
        return;
    }
    // SDL's software renderer takes two triangles making a rectangle for a plain copy and loses
    // the turn of the texture coordinates: four triangles round the middle instead.
    Vec2 mid = (corners[0] + corners[3]) * 0.5f;
    SDL_FPoint uv{(uvs[0].x + uvs[3].x) * 0.5f, (uvs[0].y + uvs[3].y) * 0.5f};
    SDL_Color c{static_cast<Uint8>((colors[0].r + colors[3].r) / 2),
                static_cast<Uint8>((colors[0].g + colors[3].g) / 2),
                static_cast<Uint8>((colors[0].b + colors[3].b) / 2),
                static_cast<Uint8>((colors[0].a + colors[3].a) / 2)};
    vertex(toPixels, mid, uv, c);
    // Vertex 4 is the middle, and the rim is walked 0, 1, 3, 2 and back to 0, because the corners
    // are stored in rows and not in a ring.
    const int fan[12] = {4, 0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0};
    for (int i : fan) _indices.push_back(first + i);
}

// Draws the batch with one texture, or in plain vertex colours when it is null, and leaves it
// empty. An empty batch costs no SDL call.
void SdlRenderer::flush(SDL_Texture* texture) {
    if (!_indices.empty())
        SDL_RenderGeometry(_sdl, texture, _vertices.data(), static_cast<int>(_vertices.size()),
                           _indices.data(), static_cast<int>(_indices.size()));
    _vertices.clear();
    _indices.clear();
}

namespace {
// An upright node-space rectangle on the output: whole pixels whose middles it covers. False
// when the transform turns, shears or mirrors it.
bool uprightPixels(const AffineTransform& toPixels, const Rect& q, SDL_Rect* out) {
    // d must be negative in an upright transform, since pixel rows run down while node y runs up.
    if (toPixels.b != 0.0f || toPixels.c != 0.0f || toPixels.a <= 0.0f || toPixels.d >= 0.0f) return false;
    Vec2 bottomLeft = toPixels.apply(q.origin), topRight = toPixels.apply(Vec2(q.getMaxX(), q.getMaxY()));
    // An edge from 10.4 to 20.6 becomes 10 to 21, so pixels 10 to 20, whose middles are 10.5 to
    // 20.5. Neighbours that share an edge round it alike and leave no gap; a very thin rectangle
    // may come out empty, and the result is still true.
    long x0 = std::lround(bottomLeft.x), x1 = std::lround(topRight.x);
    long y0 = std::lround(topRight.y), y1 = std::lround(bottomLeft.y);
    *out = SDL_Rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                    static_cast<int>(y1 - y0)};
    return true;
}

bool sameCorners(const Color4B corners[4]) {
    return corners[0] == corners[1] && corners[0] == corners[2] && corners[0] == corners[3];
}
}  // namespace

// Draws a record of one colour as a plain rectangle. True means it is dealt with, even if it
// rounded to no pixels; false leaves it to the geometry path.
bool SdlRenderer::fillUpright(const DrawRecord& record, const AffineTransform& toPixels) {
    if (!sameCorners(record.corners)) return false;
    SDL_Rect rect;
    if (!uprightPixels(toPixels, record.quad, &rect)) return false;
    if (rect.w > 0 && rect.h > 0) {
        const Color4B& c = record.corners[0];
        if (!directFill(rect, c)) {
            // SDL blends this fill by the renderer's draw blend mode, which is why drawParticles
            // puts that mode back after its own use.
            SDL_SetRenderDrawColor(_sdl, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(_sdl, &rect);
        }
    }
    return true;
}

// Draws a large opaque picture from a texture already stretched to its size on screen, so the
// stretch is paid for once. False means nothing was drawn and the usual path must be taken.
bool SdlRenderer::copyStretched(const DrawRecord& record, const Picture& picture,
                                const SdlTextures::Entry& entry, const AffineTransform& toPixels) {
    constexpr int kMinPixels = 256 * 256;  // smaller pictures stretch quickly enough
    if (!_software || entry.placeholder || !entry.opaque || picture.rotated || picture.flipX || picture.flipY)
        return false;
    // The copy applies no tint or fade, so only pure white corners will do.
    for (const Color4B& c : record.corners)
        if (c != Color4B(255, 255, 255, 255)) return false;
    SDL_Rect dst;
    // The limit is on the area shown, 65536 pixels: 256x256 is taken and 300x200, at 60000, is
    // not.
    if (!uprightPixels(toPixels, picture.quad, &dst) || dst.w * dst.h < kMinPixels) return false;
    const Rect& r = picture.rect;
    SDL_Rect src{static_cast<int>(r.origin.x), static_cast<int>(r.origin.y), static_cast<int>(r.size.width),
                 static_cast<int>(r.size.height)};
    // SDL_Rect holds whole numbers. A source starting at 10.5 would be cut to 10 and show a
    // slightly different part, so it is turned away.
    if (src.x != r.origin.x || src.y != r.origin.y || src.w != r.size.width || src.h != r.size.height)
        return false;
    if (src.w == dst.w && src.h == dst.h) return false;  // nothing to stretch
    // The key holds the source part and the size shown but not the position, so a picture that
    // only moves keeps its texture. The serial keeps entries of the same name apart.
    std::string key = record.textureName + '#' + std::to_string(entry.serial) + ' ' + std::to_string(src.x) +
                      ',' + std::to_string(src.y) + ',' + std::to_string(src.w) + ',' +
                      std::to_string(src.h) + ' ' + std::to_string(dst.w) + 'x' + std::to_string(dst.h);
    auto it = _stretched.find(key);
    if (it == _stretched.end()) {
        // A key not yet in _stretchAsked is only noted and drawn the usual way. A picture whose
        // size keeps changing, as in a zoom, thus does not make a texture for each size it passes
        // through.
        if (!_stretchAsked.count(key)) {
            _stretchAskedNow.insert(key);
            return false;
        }
        _stretchAskedNow.insert(key);
        Uint32 format = 0;
        SDL_QueryTexture(picture.texture, &format, nullptr, nullptr, nullptr);
        SDL_Texture* stretched = SDL_CreateTexture(_sdl, format, SDL_TEXTUREACCESS_TARGET, dst.w, dst.h);
        if (!stretched) return false;
        // The same stretch the direct copy makes, once, into the texture.
        SDL_Texture* target = _target;
        // Set directly and not through retarget, so that the clip meant for the screen is not put
        // on this texture and _target keeps the target to return to.
        SDL_SetRenderTarget(_sdl, stretched);
        // A new target texture has undefined contents, so the picture must replace them and not
        // blend with them.
        SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(_sdl, picture.texture, &src, nullptr);
        retarget(target);
        SDL_SetTextureBlendMode(stretched, SDL_BLENDMODE_NONE);
        it = _stretched.emplace(key, Stretched{stretched, false}).first;
    }
    // Saves the texture from the next dropStretched(false).
    it->second.used = true;
    // Source and destination are the same size here, so this is a copy without scaling.
    SDL_RenderCopy(_sdl, it->second.texture, nullptr, &dst);
    return true;
}

void SdlRenderer::drawPicture(const DrawRecord& record, const AffineTransform& toPixels) {
    // Only a record with neither texture nor progress can be a plain fill; a bar or radial shows
    // just part of its quad.
    if (record.textureName.empty() && record.progress == ProgressKind::None && fillUpright(record, toPixels))
        return;
    Picture picture;
    picture.quad = record.quad;
    picture.corners = record.corners;
    const SdlTextures::Entry* entry = nullptr;
    if (!record.textureName.empty()) {
        entry = &_textures.get(record.textureName);
        picture.texture = entry->texture;
        picture.texW = static_cast<float>(entry->width);
        picture.texH = static_cast<float>(entry->height);
        picture.rotated = record.textureRotated;
        picture.flipX = record.flippedX;
        picture.flipY = record.flippedY;
        picture.rect = record.textureRect;
        // An opaque picture drawn fully opaque needs no blending, which the software renderer
        // copies much faster.
        bool solid = entry->opaque;
        // One corner that is not fully opaque is enough to need blending. A colour tint does not
        // matter here, as it works without blending too.
        for (const Color4B& c : record.corners) solid = solid && c.a == 255;
        if (picture.texture)
            SDL_SetTextureBlendMode(picture.texture, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // The checker covers the whole quad; a picture without a rectangle shows all of itself.
        if (entry->placeholder || picture.rect.size.width <= 0.0f || picture.rect.size.height <= 0.0f) {
            picture.rect = Rect(0.0f, 0.0f, picture.texW, picture.texH);
            picture.rotated = false;
            if (picture.quad.size.width <= 0.0f || picture.quad.size.height <= 0.0f)
                picture.quad = Rect(Vec2::ZERO, record.size);  // a picture of no size: the node's
        }
    }
    // Progress is looked at before nine-slicing, so a record with both is drawn as progress. A
    // nine-slice without a texture has nothing to slice and falls through to the whole quad.
    if (record.progress == ProgressKind::Bar) {
        drawBar(record, picture, toPixels);
    } else if (record.progress == ProgressKind::Radial) {
        drawRadial(record, picture, toPixels);
    } else if (record.scale9 && picture.texture) {
        drawScale9(record, picture, toPixels);
    } else if (entry && copyStretched(record, picture, *entry, toPixels)) {
        // The copy went to SDL at once and put nothing in the batch, so there is nothing to flush.
        return;
    } else {
        const Rect& q = picture.quad;
        const Vec2 corners[4] = {q.origin, Vec2(q.getMaxX(), q.getMinY()), Vec2(q.getMinX(), q.getMaxY()),
                                 Vec2(q.getMaxX(), q.getMaxY())};
        const SDL_FPoint uvs[4] = {picture.uvAt(corners[0]), picture.uvAt(corners[1]),
                                   picture.uvAt(corners[2]), picture.uvAt(corners[3])};
        const SDL_Color colors[4] = {toSdl(record.corners[0]), toSdl(record.corners[1]),
                                     toSdl(record.corners[2]), toSdl(record.corners[3])};
        cell(toPixels, picture, corners, uvs, colors);
    }
    flush(picture.texture);
}

void SdlRenderer::drawBar(const DrawRecord& record, const Picture& picture, const AffineTransform& toPixels) {
    const Rect& q = picture.quad;
    float f = record.percentage / 100.0f;
    Rect shown;
    // With a width of 200, rate 1 and 25 percent, 50 are shown: from 0 with midpoint 0, from 75
    // with 0.5, from 150 with 1. A rate of 0 shows the full width at any percentage, so a bar can
    // grow along one axis alone.
    barAxis(q.size.width, record.midpoint.x, record.barChangeRate.x, f, &shown.origin.x, &shown.size.width);
    barAxis(q.size.height, record.midpoint.y, record.barChangeRate.y, f, &shown.origin.y, &shown.size.height);
    shown.origin += q.origin;
    if (shown.size.width <= 0.0f || shown.size.height <= 0.0f) return;
    const Vec2 corners[4] = {shown.origin, Vec2(shown.getMaxX(), shown.getMinY()),
                             Vec2(shown.getMinX(), shown.getMaxY()), Vec2(shown.getMaxX(), shown.getMaxY())};
    // Coordinates are taken at the shown part's corners within the full quad, so the picture is
    // cut off and not squeezed.
    const SDL_FPoint uvs[4] = {picture.uvAt(corners[0]), picture.uvAt(corners[1]), picture.uvAt(corners[2]),
                               picture.uvAt(corners[3])};
    const SDL_Color colors[4] = {picture.colorAt(corners[0]), picture.colorAt(corners[1]),
                                 picture.colorAt(corners[2]), picture.colorAt(corners[3])};
    cell(toPixels, picture, corners, uvs, colors);
}

// Draws the swept part as a fan of triangles from the centre to points on the quad's border: where
// the sweep starts, the corners it passes, and where it ends.
void SdlRenderer::drawRadial(const DrawRecord& record, const Picture& picture,
                             const AffineTransform& toPixels) {
    const Rect& q = picture.quad;
    if (q.size.width <= 0.0f || q.size.height <= 0.0f || record.percentage <= 0.0f) return;
    const float twoPi = 2.0f * kPi;
    const float sweep = std::min(1.0f, record.percentage / 100.0f) * twoPi;
    const float mirror = record.reverse ? -1.0f : 1.0f;  // reversed sweeps run counter-clockwise
    const Vec2 centre(q.origin.x + q.size.width * record.midpoint.x,
                      q.origin.y + q.size.height * record.midpoint.y);
    // Angles run clockwise from twelve o'clock.
    auto angleOf = [&](const Vec2& p) {
        Vec2 d = p - centre;
        // The arguments are swapped from the usual atan2(y, x), so straight up is 0 and a point
        // directly to the right gives a quarter turn. Negative results move up into 0..2 pi.
        float a = std::atan2(mirror * d.x, d.y);
        return a < 0.0f ? a + twoPi : a;
    };
    // Follows a ray from the centre to the nearest side it heads for. The small limits skip sides
    // the ray runs almost parallel to, which would mean dividing by about zero.
    auto boundary = [&](float angle) {
        Vec2 d(mirror * std::sin(angle), std::cos(angle));
        float t = 1e30f;
        if (d.x > 1e-6f) t = std::min(t, (q.getMaxX() - centre.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, (q.getMinX() - centre.x) / d.x);
        if (d.y > 1e-6f) t = std::min(t, (q.getMaxY() - centre.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, (q.getMinY() - centre.y) / d.y);
        return centre + d * std::max(0.0f, t);
    };
    // Room for the start, up to four corners and the end.
    float angles[6];
    int n = 0;
    angles[n++] = 0.0f;
    const Vec2 corners[4] = {q.origin, Vec2(q.getMaxX(), q.getMinY()), Vec2(q.getMinX(), q.getMaxY()),
                             Vec2(q.getMaxX(), q.getMaxY())};
    for (const Vec2& c : corners) {
        float a = angleOf(c);
        // Corners inside the sweep become points of their own, or the fan would cut across them.
        // For a centred square at 50 percent the angles are 0, pi/4, 3pi/4 and pi, making three
        // triangles.
        if (a > 0.0f && a < sweep) angles[n++] = a;
    }
    angles[n++] = sweep;
    for (int i = 1; i < n; ++i)  // a handful: insertion order
        for (int j = i; j > 0 && angles[j - 1] > angles[j]; --j) std::swap(angles[j - 1], angles[j]);
    vertex(toPixels, centre, picture.uvAt(centre), picture.colorAt(centre));
    for (int i = 0; i < n; ++i) {
        Vec2 p = boundary(angles[i]);
        vertex(toPixels, p, picture.uvAt(p), picture.colorAt(p));
        if (i > 0) {
            // Vertex 0 is the centre and border point i is vertex i + 1, so this joins the
            // previous point to the current one. The numbers count from 0, so the batch must be
            // empty when this method starts.
            _indices.push_back(0);
            _indices.push_back(i);
            _indices.push_back(i + 1);
        }
    }
}

void SdlRenderer::drawScale9(const DrawRecord& record, const Picture& picture,
                             const AffineTransform& toPixels) {
    const float W = picture.rect.size.width, H = picture.rect.size.height;
    Rect in = record.capInsets;
    // Insets are held inside the picture so that no column or row gets a negative size. With W =
    // 100, an inset at 30 that is 40 wide leaves 30 for the right column.
    float L = std::min(std::max(0.0f, in.origin.x), W), T = std::min(std::max(0.0f, in.origin.y), H);
    float cw = std::min(std::max(0.0f, in.size.width), W - L),
          ch = std::min(std::max(0.0f, in.size.height), H - T);
    // Corners keep their size in points; a quad too small for two of them shrinks both.
    const float scale = ResourceScale::contentScaleFactor();
    const Rect& q = picture.quad;
    float left = L / scale, right = (W - L - cw) / scale, top = T / scale, bottom = (H - T - ch) / scale;
    // Borders of 30 and 30 in a quad 40 wide are scaled by 40 / 60 to 20 each, which leaves the
    // middle column empty instead of letting the corners overlap.
    if (left + right > q.size.width && left + right > 0.0f) {
        float f = q.size.width / (left + right);
        left *= f;
        right *= f;
    }
    if (top + bottom > q.size.height && top + bottom > 0.0f) {
        float f = q.size.height / (top + bottom);
        top *= f;
        bottom *= f;
    }
    float xs[4] = {q.getMinX(), q.getMinX() + left, q.getMaxX() - right, q.getMaxX()};
    float ys[4] = {q.getMinY(), q.getMinY() + bottom, q.getMaxY() - top, q.getMaxY()};  // bottom up
    // Unturned, the seams between the nine cells fall on whole pixels: SDL's rasteriser leaves a
    // row of pixels uncovered where two cells meet part-way across one.
    if (toPixels.b == 0.0f && toPixels.c == 0.0f && toPixels.a != 0.0f && toPixels.d != 0.0f) {
        // Goes to pixels, rounds and comes back: with a = 2 and tx = 0, x = 7.3 becomes 14.6, then
        // 15, then 7.5. Neighbouring cells read the same entry, so they stay joined.
        for (float& x : xs) x = (std::round(toPixels.a * x + toPixels.tx) - toPixels.tx) / toPixels.a;
        for (float& y : ys) y = (std::round(toPixels.d * y + toPixels.ty) - toPixels.ty) / toPixels.d;
    }
    const float us[4] = {0.0f, L, L + cw, W};
    // Matches ys, which starts at the bottom, where the picture's row is H.
    const float vs[4] = {H, T + ch, T, 0.0f};  // the picture's rows, bottom up
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const Vec2 corners[4] = {Vec2(xs[i], ys[j]), Vec2(xs[i + 1], ys[j]), Vec2(xs[i], ys[j + 1]),
                                     Vec2(xs[i + 1], ys[j + 1])};
            const SDL_FPoint uvs[4] = {picture.uv(us[i], vs[j]), picture.uv(us[i + 1], vs[j]),
                                       picture.uv(us[i], vs[j + 1]), picture.uv(us[i + 1], vs[j + 1])};
            const SDL_Color colors[4] = {picture.colorAt(corners[0]), picture.colorAt(corners[1]),
                                         picture.colorAt(corners[2]), picture.colorAt(corners[3])};
            cell(toPixels, picture, corners, uvs, colors);
        }
}

void SdlRenderer::drawGlyphs(const DrawRecord& record, const AffineTransform& toPixels) {
    if (record.glyphs.empty()) return;
    const SDL_Color color = toSdl(record.corners[0]);
    // Glyphs with a page rectangle first, one batch per page; then the blocks of characters no
    // font could show (no rectangle, or a page the font does not have).
    const size_t pageCount = record.glyphPages.empty() ? 1 : record.glyphPages.size();
    auto pageKey = [&](size_t page) -> const std::string& {
        return record.glyphPages.empty() ? record.textureName : record.glyphPages[page];
    };
    // Both passes below use this one test, so a glyph is drawn in exactly one of them.
    auto onPage = [&](const GlyphQuad& g) {
        return g.source.size.width > 0.0f && g.source.size.height > 0.0f && g.page >= 0 &&
               static_cast<size_t>(g.page) < pageCount && !pageKey(static_cast<size_t>(g.page)).empty();
    };
    auto add = [&](const Rect& q, const Rect& src, float tw, float th, SDL_Texture* texture) {
        const Vec2 corners[4] = {q.origin, Vec2(q.getMaxX(), q.getMinY()), Vec2(q.getMinX(), q.getMaxY()),
                                 Vec2(q.getMaxX(), q.getMaxY())};
        const SDL_FPoint uvs[4] = {{src.getMinX() / tw, src.getMaxY() / th},
                                   {src.getMaxX() / tw, src.getMaxY() / th},
                                   {src.getMinX() / tw, src.getMinY() / th},
                                   {src.getMaxX() / tw, src.getMinY() / th}};
        if (texture && direct()) {
            const Vec2 px[4] = {toPixels.apply(corners[0]), toPixels.apply(corners[1]),
                                toPixels.apply(corners[2]), toPixels.apply(corners[3])};
            // Glyphs batched earlier for this page must reach the surface before one that is
            // written directly, to keep their order.
            flush(texture);
            if (directQuad(texture, px, uvs, color)) return;
        }
        int first = static_cast<int>(_vertices.size());
        for (int i = 0; i < 4; ++i) vertex(toPixels, corners[i], uvs[i], color);
        quadIndices(first);
    };
    for (size_t page = 0; page < pageCount; ++page) {
        if (pageKey(page).empty()) continue;
        const SdlTextures::Entry* entry = nullptr;
        for (const GlyphQuad& g : record.glyphs) {
            if (!onPage(g) || static_cast<size_t>(g.page) != page) continue;
            // Looked up at the first glyph that needs it, so a page without glyphs in this text is
            // not asked for.
            if (!entry) entry = &_textures.get(pageKey(page));
            const float tw = static_cast<float>(entry->width), th = static_cast<float>(entry->height);
            add(g.quad, entry->placeholder ? Rect(0.0f, 0.0f, tw, th) : g.source, tw, th, entry->texture);
        }
        // Has to come before the next page, whose glyphs need another texture.
        if (entry) flush(entry->texture);
    }
    for (const GlyphQuad& g : record.glyphs)
        if (!onPage(g)) add(g.quad, Rect(), 1.0f, 1.0f, nullptr);
    flush(nullptr);
}

void SdlRenderer::drawParticles(const DrawRecord& record, const AffineTransform& toPixels) {
    if (record.particles.empty()) return;
    SDL_Texture* texture = nullptr;
    Rect src;
    float tw = 1.0f, th = 1.0f;
    if (!record.textureName.empty()) {
        const SdlTextures::Entry& entry = _textures.get(record.textureName);
        texture = entry.texture;
        tw = static_cast<float>(entry.width);
        th = static_cast<float>(entry.height);
        src = record.textureRect;
        if (entry.placeholder || src.size.width <= 0.0f || src.size.height <= 0.0f)
            src = Rect(0.0f, 0.0f, tw, th);
    }
    const SDL_FPoint uvs[4] = {{src.getMinX() / tw, src.getMaxY() / th},
                               {src.getMaxX() / tw, src.getMaxY() / th},
                               {src.getMinX() / tw, src.getMinY() / th},
                               {src.getMaxX() / tw, src.getMinY() / th}};
    for (const ParticleQuad& particle : record.particles) {
        float half = particle.size * 0.5f;
        // Negated because positive rotation is clockwise while node space, with y up, turns the
        // other way.
        float a = -degreesToRadians(particle.rotation);
        // Half the size is multiplied in here, so the offsets below are plain sums. Unrotated, sn
        // is 0 and the top-right corner is (half, half).
        float cs = std::cos(a) * half, sn = std::sin(a) * half;
        // Corners bottom-left, bottom-right, top-left, top-right, turned about the middle.
        const Vec2 offsets[4] = {Vec2(-cs + sn, -sn - cs), Vec2(cs + sn, sn - cs), Vec2(-cs - sn, -sn + cs),
                                 Vec2(cs - sn, sn + cs)};
        Color4B c = particle.color;
        // The record's opacity fades each particle's own alpha: 128 at opacity 128 gives 16384 /
        // 255 = 64.
        c.a = static_cast<uint8_t>(c.a * record.opacity / 255);
        int first = static_cast<int>(_vertices.size());
        for (int i = 0; i < 4; ++i) vertex(toPixels, particle.position + offsets[i], uvs[i], toSdl(c));
        quadIndices(first);
    }
    const SDL_BlendMode blend = record.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (texture) {
        // The mode stays on the texture after this draw; drawPicture sets its own before using a
        // texture, so an additive one does not carry over to it.
        SDL_SetTextureBlendMode(texture, blend);
        flush(texture);
    } else {
        // Geometry without a texture blends by the renderer's draw mode. It is put back to plain
        // blending after the flush, or later fills would be added too.
        SDL_SetRenderDrawBlendMode(_sdl, blend);
        flush(nullptr);
        SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_BLEND);
    }
}

}  // namespace eng
