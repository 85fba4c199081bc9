/*
 * Shared geometry constants, rectangle union and overlap, and affine matrix arithmetic. The
 * operations return new values and leave their operands unchanged.
 */
#include "base/Math.h"

#include <algorithm>

namespace eng {

// These constants have constexpr constructors and constant arguments, so they are ready before any
// dynamic initializer runs.
const Vec2 Vec2::ZERO(0.0f, 0.0f);
const Vec2 Vec2::ANCHOR_MIDDLE(0.5f, 0.5f);
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT(0.0f, 0.0f);
const Size Size::ZERO(0.0f, 0.0f);
const Rect Rect::ZERO(0.0f, 0.0f, 0.0f, 0.0f);
const AffineTransform AffineTransform::IDENTITY;

// A zero-size rectangle still counts as a point: (0, 0, 0, 0) joined with (10, 10, 5, 5) gives (0,
// 0, 15, 15).
Rect Rect::unionWithRect(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX());
    float minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX());
    float maxY = std::max(getMaxY(), r.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// (0, 0, 10, 10) and (4, 6, 10, 10) overlap in (4, 6, 6, 4).
Rect Rect::intersection(const Rect& r) const {
    float minX = std::max(getMinX(), r.getMinX());
    float minY = std::max(getMinY(), r.getMinY());
    float maxX = std::min(getMaxX(), r.getMaxX());
    float maxY = std::min(getMaxY(), r.getMaxY());
    if (maxX <= minX || maxY <= minY) return Rect(minX, minY, 0.0f, 0.0f);
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Rect AffineTransform::applyToRect(const Rect& r) const {
    // All four corners are needed, as under rotation or skew any of them can become an extreme.
    Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                 apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    return AffineTransform(a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
                           tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty);
}

AffineTransform AffineTransform::invert() const {
    // Example: scale 2 with tx = 10 has det 4, and its inverse has a = 0.25 * 2 = 0.5 and tx =
    // 0.25 * (0 - 2 * 10) = -5. So 2 maps to 14, and 14 back to 0.5 * 14 - 5 = 2.
    float det = a * d - b * c;
    if (det == 0.0f) return IDENTITY;
    float inv = 1.0f / det;
    return AffineTransform(inv * d, -inv * b, -inv * c, inv * a, inv * (c * ty - d * tx),
                           inv * (b * tx - a * ty));
}

AffineTransform AffineTransform::translate(float x, float y) const {
    // The offset goes through the matrix: under a scale of 2, translate(3, 0) adds 6 to tx.
    return AffineTransform(a, b, c, d, tx + a * x + c * y, ty + b * x + d * y);
}

AffineTransform AffineTransform::scale(float sx, float sy) const {
    return AffineTransform(a * sx, b * sx, c * sy, d * sy, tx, ty);
}

AffineTransform AffineTransform::rotate(float radians) const {
    float s = std::sin(radians), co = std::cos(radians);
    // On the identity, a quarter turn takes (1, 0) to (0, 1), up to rounding.
    return AffineTransform(a * co + c * s, b * co + d * s, c * co - a * s, d * co - b * s, tx, ty);
}

}  // namespace eng
