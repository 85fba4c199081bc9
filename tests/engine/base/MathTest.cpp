/*
 * Checks vector, rectangle, affine transform and colour arithmetic against small results that can
 * be worked out by hand. Each test builds its own values and shares no state, so they can run in
 * any order. The inverse of a rotated transform is compared within a tolerance.
 */
#include <gtest/gtest.h>

#include "base/Color.h"
#include "base/Math.h"

namespace eng {
namespace {

TEST(MathTest, VectorArithmetic) {
    Vec2 a(3, 4);
    EXPECT_FLOAT_EQ(a.length(), 5.0f);
    EXPECT_FLOAT_EQ(a.distance(Vec2(0, 0)), 5.0f);
    EXPECT_EQ(a + Vec2(1, 1), Vec2(4, 5));
    EXPECT_EQ(a - Vec2(1, 1), Vec2(2, 3));
    EXPECT_EQ(a * 2.0f, Vec2(6, 8));
    EXPECT_EQ(2.0f * a, Vec2(6, 8));
}

// The two questions treat edges differently. A point on an edge or corner is inside, so (110,70)
// counts, while rectangles that merely touch along an edge do not intersect.
TEST(MathTest, RectContainsAndIntersects) {
    Rect r(10, 20, 100, 50);
    struct Case {
        Vec2 point;
        bool inside;
    } points[] = {
        {{10, 20}, true},    {{110, 70}, true},    {{60, 45}, true},
        {{9.9f, 45}, false}, {{60, 70.1f}, false}, {{111, 20}, false},
    };
    for (const Case& c : points)
        EXPECT_EQ(r.containsPoint(c.point), c.inside) << c.point.x << "," << c.point.y;

    struct Pair {
        Rect other;
        bool intersects;
    } rects[] = {
        {{50, 30, 10, 10}, true},    // inside
        {{0, 0, 20, 30}, true},      // overlaps the corner
        {{110, 20, 10, 10}, false},  // touches the right edge only
        {{10, 70, 10, 10}, false},   // touches the top edge only
        {{200, 200, 5, 5}, false},
    };
    for (const Pair& p : rects) {
        EXPECT_EQ(r.intersectsRect(p.other), p.intersects) << p.other.origin.x << "," << p.other.origin.y;
        // The answer must not depend on which rectangle is asked.
        EXPECT_EQ(p.other.intersectsRect(r), p.intersects);
    }
    // The overlap spans x 10 to 20 and y 20 to 30. The union below stretches from (0,0) to the far
    // corner (110,70).
    EXPECT_EQ(r.intersection(Rect(0, 0, 20, 30)), Rect(10, 20, 10, 10));
    EXPECT_EQ(r.unionWithRect(Rect(0, 0, 1, 1)), Rect(0, 0, 110, 70));
}

// Order matters: scaling (1,1) first gives (2,3), then (12,23) after the move. Moving first gives
// (11,21), then (22,63) after scaling.
TEST(MathTest, TransformConcatAppliesLeftThenRight) {
    AffineTransform scale = AffineTransform::IDENTITY.scale(2, 3);
    AffineTransform move(1, 0, 0, 1, 10, 20);
    Vec2 p(1, 1);
    EXPECT_EQ(scale.concat(move).apply(p), Vec2(12, 23));
    EXPECT_EQ(move.concat(scale).apply(p), Vec2(22, 63));
}

TEST(MathTest, InvertUndoesATransform) {
    AffineTransform t = AffineTransform(1, 0, 0, 1, 5, -7).rotate(0.7f).scale(2, 0.5f);
    Vec2 p(13, -4);
    Vec2 back = t.invert().apply(t.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
    // A zero scale cannot be undone: identity instead of a division by zero.
    EXPECT_EQ(AffineTransform::IDENTITY.scale(0, 1).invert(), AffineTransform::IDENTITY);
}

// The corner (10,20) maps to (-20,10), so x spans -20 to 0 and y spans 0 to 10. The origin has to
// be taken from the turned corners, because the old one is no longer the lowest.
TEST(MathTest, TransformedRectIsTheBoundingBoxOfItsCorners) {
    AffineTransform quarterTurn(0, 1, -1, 0, 0, 0);  // (x, y) -> (-y, x)
    EXPECT_EQ(quarterTurn.applyToRect(Rect(0, 0, 10, 20)), Rect(-20, 0, 20, 10));
}

// 0.5 becomes 127.5 and rounds to 128, and 0.25 becomes 63.75 and rounds to 64. In the other
// direction 51 / 255 gives 0.2.
TEST(ColorTest, ConversionsRoundToTheNearestByte) {
    EXPECT_EQ(Color4B(Color4F(1.0f, 0.5f, 0.0f, 0.25f)), Color4B(255, 128, 0, 64));
    EXPECT_EQ(Color4B(Color4F(2.0f, -1.0f, 0.0f, 1.0f)), Color4B(255, 0, 0, 255));  // clamped
    EXPECT_EQ(Color3B(Color4B(1, 2, 3, 4)), Color3B(1, 2, 3));
    Color4F f(Color4B(255, 0, 51, 255));
    EXPECT_FLOAT_EQ(f.b, 0.2f);
    EXPECT_EQ(Color4B(Color3B::RED, 10), Color4B(255, 0, 0, 10));
}

}  // namespace
}  // namespace eng
