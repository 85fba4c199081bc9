#include "sdl/SdlDirect.h"

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::direct {

namespace {

// x / 255 rounded down, for x up to 255 * 255, without a division.
inline unsigned div255(unsigned x) {
    return (x + 1 + (x >> 8)) >> 8;
}

inline Uint32* rowOf(SDL_Surface* s, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
}

// Where the rectangle and the clip rectangle meet inside the surface; false when nowhere.
bool visible(const SDL_Surface* dst, const SDL_Rect& rect, const SDL_Rect& clip, SDL_Rect* out) {
    const SDL_Rect whole{0, 0, dst->w, dst->h};
    SDL_Rect window;
    return SDL_IntersectRect(&clip, &whole, &window) && SDL_IntersectRect(&rect, &window, out);
}

// One row of a blended fill: each channel d becomes d * (255 - a) / 255 + the colour's part.
void fillRow(Uint32* row, int n, unsigned inva, const unsigned add[4]) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i scale = _mm_set1_epi16(static_cast<short>(inva));
    const __m128i one = _mm_set1_epi16(1);
    const __m128i colour =
        _mm_set_epi16(static_cast<short>(add[3]), static_cast<short>(add[0]), static_cast<short>(add[1]),
                      static_cast<short>(add[2]), static_cast<short>(add[3]), static_cast<short>(add[0]),
                      static_cast<short>(add[1]), static_cast<short>(add[2]));
    auto part = [&](__m128i v) {
        v = _mm_mullo_epi16(v, scale);
        v = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
        return _mm_add_epi16(v, colour);
    };
    for (; x + 4 <= n; x += 4) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        __m128i lo = part(_mm_unpacklo_epi8(p, zero)), hi = part(_mm_unpackhi_epi8(p, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < n; ++x) {
        const Uint32 p = row[x];
        const unsigned a = div255((p >> 24) * inva) + add[3];
        const unsigned r = div255(((p >> 16) & 0xFF) * inva) + add[0];
        const unsigned g = div255(((p >> 8) & 0xFF) * inva) + add[1];
        const unsigned b = div255((p & 0xFF) * inva) + add[2];
        row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
}

// The linear stretch's sampling along one axis: for each destination pixel the source pixel and
// the weight (out of 128) of the next one. Pixel middles are matched, and the ends hold the edge
// pixels, as SDL's own linear stretch samples.
constexpr int kPrecision = 7;
constexpr int kFracOne = 1 << kPrecision;

void sampling(int srcN, int dstN, std::vector<int>& index, std::vector<int>& frac) {
    index.resize(static_cast<size_t>(dstN));
    frac.resize(static_cast<size_t>(dstN));
    const int step = static_cast<int>((static_cast<Uint32>(srcN) << 16) / static_cast<Uint32>(dstN));
    const Sint64 half = (static_cast<Sint64>(step) * 0x8000 + 0x8000) >> 16;
    int fp = static_cast<int>(half) - 0x8000;
    for (int i = 0; i < dstN; ++i, fp += step) {
        int at, w;
        if (fp < 0) {
            at = 0, w = 0;
        } else if (static_cast<int>(static_cast<Uint32>(fp) >> 16) > srcN - 2) {
            at = srcN - 1, w = 0;  // the last pixel whole
        } else {
            at = static_cast<int>(static_cast<Uint32>(fp) >> 16);
            w = (fp >> (16 - kPrecision)) & (kFracOne - 1);
        }
        index[static_cast<size_t>(i)] = at;
        frac[static_cast<size_t>(i)] = w;
    }
}

// A picture blended by its own alpha alone, as SDL's blitter for that case rounds it: by 256ths.
inline Uint32 blendAlone(Uint32 s, Uint32 d) {
    const unsigned a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    const unsigned inva = 255 - a;
    Uint32 out = ((((s >> 24) * 255) >> 8) + (((d >> 24) * inva) >> 8)) << 24;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (((((s >> shift) & 0xFF) * a) >> 8) + ((((d >> shift) & 0xFF) * inva) >> 8)) << shift;
    return out;
}

// Puts one source pixel down as SDL's blitters do for the flags the paint stands for.
struct Blender {
    unsigned mr, mg, mb, ma;
    bool tinted, faded, blend;

    explicit Blender(const Paint& p) : mr(p.mod.r), mg(p.mod.g), mb(p.mod.b), ma(p.mod.a), blend(p.blend) {
        tinted = mr != 255 || mg != 255 || mb != 255;
        faded = ma != 255;
    }

    inline Uint32 put(Uint32 s, Uint32 d) const {
        if (!tinted && !faded && !blend) return s;
        if (!tinted && !faded) return blendAlone(s, d);
        unsigned sa = s >> 24, sr = (s >> 16) & 0xFF, sg = (s >> 8) & 0xFF, sb = s & 0xFF;
        if (tinted) {
            sr = sr * mr / 255, sg = sg * mg / 255, sb = sb * mb / 255;
        }
        if (faded) sa = sa * ma / 255;
        if (!blend) return (sa << 24) | (sr << 16) | (sg << 8) | sb;
        if (sa == 0) return d;
        if (sa < 255) {
            sr = sr * sa / 255, sg = sg * sa / 255, sb = sb * sa / 255;
        }
        const unsigned inva = 255 - sa;
        const unsigned da = d >> 24, dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
        return ((sa + inva * da / 255) << 24) | ((sr + inva * dr / 255) << 16) |
               ((sg + inva * dg / 255) << 8) | (sb + inva * db / 255);
    }
};

// One source row weighed with the one under it, each channel kept to 128ths (the sums SDL's own
// vector code keeps before it weighs across).
void weighRows(const Uint32* row0, const Uint32* row1, unsigned fr, int from, int to, Uint16* out) {
    const unsigned gr = kFracOne - fr;
    int k = from;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i wTop = _mm_set1_epi16(static_cast<short>(gr)),
                  wBottom = _mm_set1_epi16(static_cast<short>(fr));
    for (; k + 2 <= to + 1; k += 2) {
        const __m128i a =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row0 + k)), zero);
        const __m128i b =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row1 + k)), zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * k),
                         _mm_add_epi16(_mm_mullo_epi16(a, wTop), _mm_mullo_epi16(b, wBottom)));
    }
#endif
    for (; k <= to; ++k) {
        const Uint32 a = row0[k], b = row1[k];
        Uint16* v = out + 4 * k;
        for (int ch = 0; ch < 4; ++ch)
            v[ch] = static_cast<Uint16>(gr * ((a >> (8 * ch)) & 0xFF) + fr * ((b >> (8 * ch)) & 0xFF));
    }
}

// Across: two weighed columns, the second by fc 128ths, down to a pixel.
inline Uint32 across(const Uint16* v, unsigned fc) {
#if defined(__SSE2__)
    const __m128i pair = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v)),
                                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + 4)));
    __m128i sum = _mm_madd_epi16(pair, _mm_set1_epi32(static_cast<int>((fc << 16) | (kFracOne - fc))));
    sum = _mm_srli_epi32(sum, 2 * kPrecision);
    sum = _mm_packs_epi32(sum, sum);
    return static_cast<Uint32>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
#else
    const unsigned gc = kFracOne - fc;
    Uint32 out = 0;
    for (int ch = 0; ch < 4; ++ch) out |= ((gc * v[ch] + fc * v[ch + 4]) >> (2 * kPrecision)) << (8 * ch);
    return out;
#endif
}

// A row of stretched pixels put down.
void putRow(Uint32* out, const Uint32* line, int n, const Paint& paint, const Blender& blender) {
    if (!paint.blend && !blender.tinted && !blender.faded) {
        std::copy(line, line + n, out);
    } else if (!blender.tinted && !blender.faded) {
        for (int x = 0; x < n; ++x) out[x] = blendAlone(line[x], out[x]);
    } else {
        for (int x = 0; x < n; ++x) out[x] = blender.put(line[x], out[x]);
    }
}

// The source rectangle stretched over the whole of dstRect, of which only the window is put down.
void stretch(SDL_Surface* dst, const SDL_Rect& window, const Source& src, const SDL_Rect& s,
             const SDL_Rect& d, const Paint& paint) {
    static thread_local std::vector<int> cols, colFrac, rows, rowFrac;
    static thread_local std::vector<Uint16> weighed;
    static thread_local std::vector<Uint32> line;
    sampling(s.w, d.w, cols, colFrac);
    sampling(s.h, d.h, rows, rowFrac);
    const Blender blender(paint);
    const bool sameWidth = s.w == d.w && !paint.flipX;
    // The stretched picture's columns under the window (mirrored when flipped).
    auto column = [&](int x) { return static_cast<size_t>(paint.flipX ? d.x + d.w - 1 - x : x - d.x); };
    const size_t first = column(window.x), last = column(window.x + window.w - 1);
    const int from = cols[std::min(first, last)], to = std::min(s.w - 1, cols[std::max(first, last)] + 1);
    weighed.assign(4 * (static_cast<size_t>(s.w) + 1), 0);  // one column more, read with no weight
    line.resize(static_cast<size_t>(window.w));
    for (int y = window.y; y < window.y + window.h; ++y) {
        const size_t j = static_cast<size_t>(paint.flipY ? d.y + d.h - 1 - y : y - d.y);
        const unsigned fr = static_cast<unsigned>(rowFrac[j]);
        const Uint32* row0 = reinterpret_cast<const Uint32*>(src.pixels + (s.y + rows[j]) * src.pitch) + s.x;
        const Uint32* row1 =
            fr ? reinterpret_cast<const Uint32*>(src.pixels + (s.y + rows[j] + 1) * src.pitch) + s.x : row0;
        const Uint32* pixels = row0 + first;
        if (!sameWidth || fr != 0) {
            weighRows(row0, row1, fr, from, to, weighed.data());
            for (int x = 0; x < window.w; ++x) {
                const size_t i = column(window.x + x);
                line[static_cast<size_t>(x)] =
                    across(weighed.data() + 4 * cols[i], static_cast<unsigned>(colFrac[i]));
            }
            pixels = line.data();
        }
        putRow(rowOf(dst, y) + window.x, pixels, window.w, paint, blender);
    }
}

}  // namespace

void fill(SDL_Surface* dst, const SDL_Rect& rect, const SDL_Rect& clip, const Color4B& color, bool blend) {
    SDL_Rect area;
    if (!dst || !visible(dst, rect, clip, &area)) return;
    if (!blend || color.a == 255) {
        const Uint32 pixel =
            (Uint32{color.a} << 24) | (Uint32{color.r} << 16) | (Uint32{color.g} << 8) | color.b;
        for (int y = area.y; y < area.y + area.h; ++y) std::fill_n(rowOf(dst, y) + area.x, area.w, pixel);
        return;
    }
    // The colour weighed by its alpha, the canvas by what is left.
    const unsigned a = color.a, inva = 255 - a;
    const unsigned add[4] = {color.r * a / 255, color.g * a / 255, color.b * a / 255, a};
    for (int y = area.y; y < area.y + area.h; ++y) fillRow(rowOf(dst, y) + area.x, area.w, inva, add);
}

bool copy(SDL_Surface* dst, const SDL_Rect& clip, const Source& src, const SDL_Rect& srcRect,
          const SDL_Rect& dstRect, const Paint& paint) {
    if (!dst || !src.pixels || srcRect.w <= 0 || srcRect.h <= 0 || dstRect.w <= 0 || dstRect.h <= 0)
        return false;
    if (srcRect.x < 0 || srcRect.y < 0 || srcRect.x + srcRect.w > src.w || srcRect.y + srcRect.h > src.h)
        return false;
    if (srcRect.w > 0xFFFF || srcRect.h > 0xFFFF || dstRect.w > 0xFFFF || dstRect.h > 0xFFFF) return false;
    SDL_Rect window;
    const bool inside = dstRect.x >= 0 && dstRect.y >= 0 && dstRect.x + dstRect.w <= dst->w &&
                        dstRect.y + dstRect.h <= dst->h;
    const bool sameSize = srcRect.w == dstRect.w && srcRect.h == dstRect.h;
    if (sameSize || !inside || paint.flipX || paint.flipY) {
        // Put down whole (or stretched whole first, and a flipped one mirrored), then cut to the clip.
        if (visible(dst, dstRect, clip, &window)) stretch(dst, window, src, srcRect, dstRect, paint);
        return true;
    }
    // Wholly on the surface: SDL cuts the destination to the clip first and takes the part of the
    // source under what is left, to whole pixels, and stretches that.
    const double scaleW = static_cast<double>(dstRect.w) / srcRect.w;
    const double scaleH = static_cast<double>(dstRect.h) / srcRect.h;
    double sx0 = srcRect.x, sy0 = srcRect.y, sx1 = sx0 + srcRect.w, sy1 = sy0 + srcRect.h;
    const SDL_Rect whole{0, 0, dst->w, dst->h};
    SDL_Rect c;
    if (!SDL_IntersectRect(&clip, &whole, &c)) return true;
    double dx0 = dstRect.x - c.x, dy0 = dstRect.y - c.y;
    double dx1 = dx0 + dstRect.w, dy1 = dy0 + dstRect.h;
    if (dx0 < 0) {
        sx0 -= dx0 / scaleW;
        dx0 = 0;
    }
    if (dx1 > c.w) {
        sx1 -= (dx1 - c.w) / scaleW;
        dx1 = c.w;
    }
    if (dy0 < 0) {
        sy0 -= dy0 / scaleH;
        dy0 = 0;
    }
    if (dy1 > c.h) {
        sy1 -= (dy1 - c.h) / scaleH;
        dy1 = c.h;
    }
    dx0 += c.x, dx1 += c.x, dy0 += c.y, dy1 += c.y;
    SDL_Rect s{static_cast<int>(std::round(sx0)), static_cast<int>(std::round(sy0)),
               static_cast<int>(std::round(sx1 - sx0)), static_cast<int>(std::round(sy1 - sy0))};
    SDL_Rect d{static_cast<int>(std::round(dx0)), static_cast<int>(std::round(dy0)),
               static_cast<int>(std::round(dx1 - dx0)), static_cast<int>(std::round(dy1 - dy0))};
    const SDL_Rect texture{0, 0, src.w, src.h};
    if (!SDL_IntersectRect(&texture, &s, &s)) return true;
    if (!SDL_IntersectRect(&c, &d, &d) || s.w <= 0 || s.h <= 0) return true;
    stretch(dst, d, src, s, d, paint);
    return true;
}

}  // namespace eng::direct
