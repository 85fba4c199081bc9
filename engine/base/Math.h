/*
 * Value types for 2D geometry: vectors, sizes, rectangles and affine transforms, plus angle
 * conversion. A rectangle is a Vec2 origin with a Size, and a transform maps points, sizes and
 * rectangles to new ones. Default construction gives zeros, or the identity for a transform. The
 * equality operators compare floats exactly; Vec2::fuzzyEquals() is there for computed positions.
 */
#pragma once

#include <cmath>

namespace eng {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    Vec2 operator+(const Vec2& o) const { return Vec2(x + o.x, y + o.y); }
    Vec2 operator-(const Vec2& o) const { return Vec2(x - o.x, y - o.y); }
    Vec2 operator-() const { return Vec2(-x, -y); }
    Vec2 operator*(float s) const { return Vec2(x * s, y * s); }
    Vec2 operator/(float s) const { return Vec2(x / s, y / s); }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when lengths are only compared; the limit must then be squared too.
    // (3, 4) gives 25 here and 5 from length().
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    // The tolerance holds per axis, so it describes a square, not a circle: with variance 1 an
    // offset of (1, 1) passes although its length is about 1.41.
    bool fuzzyEquals(const Vec2& o, float variance) const {
        return std::fabs(x - o.x) <= variance && std::fabs(y - o.y) <= variance;
    }

    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;       // (0.5, 0.5)
    static const Vec2 ANCHOR_BOTTOM_LEFT;  // (0, 0)
};

// Lets the factor stand on the left as well, as in 2.0f * v.
inline Vec2 operator*(float s, const Vec2& v) {
    return v * s;
}

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    Size operator*(float s) const { return Size(width * s, height * s); }
    Size operator/(float s) const { return Size(width / s, height / s); }
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }

    static const Size ZERO;
};

// The origin is the corner with the smallest x and y only while the size is not negative. Nothing
// here normalizes it: a negative width puts getMaxX() below getMinX(), and containsPoint() then
// fails for every point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    float getMaxY() const { return origin.y + size.height; }

    // Edges count as inside.
    bool containsPoint(const Vec2& p) const {
        // A point on the border shared by two adjoining rectangles is therefore inside both.
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Rectangles that only touch along an edge do not intersect.
    bool intersectsRect(const Rect& r) const {
        // Looks for a side on which the two are apart and negates the answer. For x ranges 0..10
        // and 10..20 the first test, 10 <= 10, holds, so they do not intersect.
        return !(getMaxX() <= r.getMinX() || r.getMaxX() <= getMinX() || getMaxY() <= r.getMinY() ||
                 r.getMaxY() <= getMinY());
    }
    Rect unionWithRect(const Rect& r) const;
    Rect intersection(const Rect& r) const;  // zero-size rect when they do not intersect
    bool equals(const Rect& r) const { return origin == r.origin && size == r.size; }
    bool operator==(const Rect& r) const { return equals(r); }
    bool operator!=(const Rect& r) const { return !equals(r); }

    static const Rect ZERO;
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // (a, b) is where the x unit vector goes and (c, d) where the y unit vector goes; the defaults
    // leave both in place.
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    constexpr AffineTransform() = default;
    constexpr AffineTransform(float pa, float pb, float pc, float pd, float ptx, float pty)
        : a(pa), b(pb), c(pc), d(pd), tx(ptx), ty(pty) {}

    Vec2 apply(const Vec2& p) const { return Vec2(a * p.x + c * p.y + tx, b * p.x + d * p.y + ty); }
    // Leaves out tx and ty, because a size has no position. The result can be negative: a quarter
    // turn (a = 0, b = 1, c = -1, d = 0) makes 4 x 2 into -2 x 4. applyToRect() gives an extent
    // that does not depend on direction.
    Size applyToSize(const Size& s) const {
        return Size(a * s.width + c * s.height, b * s.width + d * s.height);
    }
    // Bounding box of the transformed rectangle.
    Rect applyToRect(const Rect& r) const;
    // Applies this transform first, then `other`.
    AffineTransform concat(const AffineTransform& other) const;
    // Identity when the transform is singular (a zero scale), so callers never divide by zero.
    AffineTransform invert() const;
    // This and the next two add a step that a point goes through before the existing mapping, so
    // call order matters. From the identity, translate(10, 0).scale(2, 2) takes x = 3 to 3 * 2 +
    // 10 = 16, while scale(2, 2).translate(10, 0) takes it to (3 + 10) * 2 = 26.
    AffineTransform translate(float x, float y) const;
    AffineTransform scale(float sx, float sy) const;
    AffineTransform rotate(float radians) const;
    bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }

    static const AffineTransform IDENTITY;
};

constexpr float kPi = 3.14159265358979323846f;
// rotate() takes radians, so an angle in degrees goes through here first: 90 becomes about 1.5708.
inline float degreesToRadians(float degrees) {
    return degrees * kPi / 180.0f;
}
inline float radiansToDegrees(float radians) {
    return radians * 180.0f / kPi;
}

}  // namespace eng
