// What the motion, appearance and instant actions do to a node.
#include "ActionTestSupport.h"

namespace eng::testing {
namespace {

using ActionProperties = ActionFixture;

// Formats with %g, so whole coordinates print without decimals and rounding noise beyond six
// significant digits drops out of the comparison.
std::string position(const Node* node) {
    char text[48];
    std::snprintf(text, sizeof text, "(%g,%g)", static_cast<double>(node->getPositionX()),
                  static_cast<double>(node->getPositionY()));
    return text;
}

// The first update only sets time zero, so five updates of 0.025 s are needed to cover 0.1 s. The
// path therefore opens with the untouched start (10,20), then gains a quarter of the (40,40)
// distance, 10 on each axis, per frame.
TEST_F(ActionProperties, MoveToGoesFromWhereTheNodeIsToTheTarget) {
    node->setPosition(10, 20);
    run(MoveTo::create(0.1f, Vec2(50, 60)));
    std::string path;
    for (int i = 0; i < 5; ++i) {
        manager->update(kDt);
        path += position(node);
    }
    EXPECT_EQ(path, "(10,20)(20,30)(30,40)(40,50)(50,60)");
}

// Both moves run at once on the same node, so neither may write an absolute position. After two
// frames they stand at a quarter, (25,12.5). The outside shift makes that (1025,12.5), and the
// remaining three quarters add (75,37.5) to reach (1100,50). A move that wrote its start plus its
// progress would wipe out both the other move and the shift.
TEST_F(ActionProperties, MoveByAddsToOtherPositionChanges) {
    run(MoveBy::create(0.1f, Vec2(100, 0)));
    run(MoveBy::create(0.1f, Vec2(0, 50)));
    frames(2);
    node->setPosition(node->getPosition() + Vec2(1000, 0));  // someone else moves it meanwhile
    frames(3);
    EXPECT_EQ(position(node), "(1100,50)");
}

TEST_F(ActionProperties, MoveByReverseComesBack) {
    node->setPosition(5, 5);
    MoveBy* up = MoveBy::create(0.05f, Vec2(0, 10));
    // Each half lasts two steps of 0.025 s after time zero, so the top falls on the third frame
    // and the return on the fifth.
    run(Sequence::create(up, up->reverse()));
    frames(3);
    EXPECT_EQ(position(node), "(5,15)");
    frames(2);
    EXPECT_EQ(position(node), "(5,5)");
}

// Every case reuses the one node, so scale and rotation are set again before each action starts.
// Three frames reach the halfway point and two more the end. The case from zero scale needs
// interpolation by addition, since multiplying would stay at 0. The full turn shows that rotation
// is not wrapped: 30 + 180 = 210, then 390.
TEST_F(ActionProperties, ScaleAndRotateFromTheCurrentValues) {
    struct Case {
        const char* name;
        float startX, startY, startRotation;
        // A factory rather than a finished action, so that each action is created just before it
        // runs.
        std::function<Action*()> make;
        float midX, midY, midRotation, endX, endY, endRotation;
    };
    const Case cases[] = {
        {"uniform scale", 1, 1, 0, [] { return ScaleTo::create(0.1f, 2.0f); }, 1.5f, 1.5f, 0, 2, 2, 0},
        {"edge-on card", 1, 1, 0, [] { return ScaleTo::create(0.1f, 0.1f, 1.0f); }, 0.55f, 1, 0, 0.1f, 1, 0},
        {"from nothing", 0, 0, 0, [] { return ScaleTo::create(0.1f, 1.0f); }, 0.5f, 0.5f, 0, 1, 1, 0},
        {"full turn", 1, 1, 30, [] { return RotateBy::create(0.1f, 360.0f); }, 1, 1, 210, 1, 1, 390},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node->setScaleX(c.startX);
        node->setScaleY(c.startY);
        node->setRotation(c.startRotation);
        run(c.make());
        frames(3);
        EXPECT_FLOAT_EQ(node->getScaleX(), c.midX);
        EXPECT_FLOAT_EQ(node->getScaleY(), c.midY);
        EXPECT_FLOAT_EQ(node->getRotation(), c.midRotation);
        frames(2);
        EXPECT_FLOAT_EQ(node->getScaleX(), c.endX);
        EXPECT_FLOAT_EQ(node->getScaleY(), c.endY);
        EXPECT_FLOAT_EQ(node->getRotation(), c.endRotation);
    }
}

// Channels are rounded to the nearest byte, not truncated: fading in from 0 gives 63.75, stored as
// 64, then 127.5, stored as 128. From 128 the quarter is 128 + 127 / 4 = 159.75, stored as 160.
// The tint cases also check that opacity stays at 255, and the fade cases that colour stays white.
TEST_F(ActionProperties, FadeAndTintValues) {
    struct Case {
        const char* name;
        uint8_t startOpacity;
        Color3B startColor;
        std::function<Action*()> make;
        uint8_t quarterOpacity, halfOpacity, endOpacity;
        Color3B halfColor, endColor;
    };
    const Color3B white = Color3B::WHITE;
    const Case cases[] = {
        {"fade in", 0, white, [] { return FadeIn::create(0.1f); }, 64, 128, 255, white, white},
        {"fade out", 255, white, [] { return FadeOut::create(0.1f); }, 191, 128, 0, white, white},
        {"fade in from half", 128, white, [] { return FadeIn::create(0.1f); }, 160, 192, 255, white, white},
        {"fade to", 200, white, [] { return FadeTo::create(0.1f, 100); }, 175, 150, 100, white, white},
        {"tint", 255, white, [] { return TintTo::create(0.1f, 0, 128, 255); }, 255, 255, 255,
         Color3B(128, 192, 255), Color3B(0, 128, 255)},
        {"tint back to white", 255, Color3B(128, 128, 128),
         [] { return TintTo::create(0.1f, Color3B::WHITE); }, 255, 255, 255, Color3B(192, 192, 192), white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node->setOpacity(c.startOpacity);
        node->setColor(c.startColor);
        run(c.make());
        // The first of these frames is time zero, so the second is the quarter point.
        frames(2);
        EXPECT_EQ(node->getOpacity(), c.quarterOpacity);
        frames(1);
        EXPECT_EQ(node->getOpacity(), c.halfOpacity);
        EXPECT_EQ(node->getColor(), c.halfColor);
        frames(2);
        EXPECT_EQ(node->getOpacity(), c.endOpacity);
        EXPECT_EQ(node->getColor(), c.endColor);
    }
}

// Each blink takes an equal share of the second, hidden for its first half and shown for the rest.
// Two blinks of 0.5 s sampled every 0.125 s give two hidden and two shown frames each. The ninth
// frame is the end, where the starting visibility comes back, so only the last character differs
// between the first two cases.
TEST_F(ActionProperties, BlinkHidesThenShowsEachTimeAndRestoresVisibility) {
    struct Case {
        const char* name;
        unsigned int times;
        bool startVisible;
        const char* pattern;  // visibility after each of nine frames of 0.125 s: v shown, - hidden
    };
    const Case cases[] = {
        {"twice", 2, true, "--vv--vvv"},
        {"twice from hidden", 2, false, "--vv--vv-"},
        {"four times", 4, true, "-v-v-v-vv"},
        {"no blink", 0, true, "vvvvvvvvv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node->setVisible(c.startVisible);
        run(Blink::create(1.0f, c.times));
        std::string pattern;
        for (int i = 0; i < 9; ++i) {
            // 0.125 has an exact binary form, so samples on a switching point cannot drift to the
            // wrong side of it.
            manager->update(0.125f);
            pattern += node->isVisible() ? 'v' : '-';
        }
        EXPECT_EQ(pattern, c.pattern);
        EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
    }
}

// The removal comes while the node is hidden and long before the final update, so visibility has
// to be restored when the action is stopped, not just when it completes.
TEST_F(ActionProperties, StoppedBlinkLeavesTheNodeAsItWas) {
    Blink* blink = Blink::create(1.0f, 2);
    run(blink);
    manager->update(0.125f);
    ASSERT_FALSE(node->isVisible());
    manager->removeAction(blink);
    EXPECT_TRUE(node->isVisible());
}

// Instants share a frame with their neighbours. Hide runs in the same frame as the move's time
// zero, and the third frame finishes the move at x = 200, places the node back at 300 and shows
// it. The position 200 is never seen between frames.
TEST_F(ActionProperties, ShowHideAndPlaceInASequence) {
    node->setPosition(300, 300);
    run(Sequence::create(Hide::create(), MoveBy::create(0.05f, Vec2(-100, 0)), Place::create(Vec2(300, 300)),
                         Show::create()));
    frames(1);
    EXPECT_FALSE(node->isVisible());
    frames(1);
    EXPECT_EQ(position(node), "(250,300)");
    frames(1);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(position(node), "(300,300)");
}

}  // namespace
}  // namespace eng::testing
