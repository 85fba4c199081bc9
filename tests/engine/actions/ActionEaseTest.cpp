// The easing curves and how they drive the action they wrap.
#include <cmath>

#include "ActionTestSupport.h"
#include "base/Log.h"

namespace eng::testing {
namespace {

using ActionEases = ActionFixture;

// The inner delay is only there to be wrapped: the tests call ease on the result and never run it.
// Sine out and bounce out take no rate, and a kind not named here becomes bounce out.
ActionEase* makeEase(const std::string& kind, float rate) {
    ActionInterval* inner = DelayTime::create(1.0f);
    if (kind == "in") return EaseIn::create(inner, rate);
    if (kind == "out") return EaseOut::create(inner, rate);
    if (kind == "sine out") return EaseSineOut::create(inner);
    return EaseBounceOut::create(inner);
}

TEST_F(ActionEases, CurvesFollowTheirFormulas) {
    struct Case {
        const char* kind;
        float rate;
        float t;
        float expected;
    };
    // In is t^rate and out is t^(1/rate), so 0.5^0.1 gives 0.933033 and 0.5^(1/0.2) = 0.5^5 gives
    // 0.03125. Sine out is sin(t * pi/2). Bounce out joins four parabolas of factor 7.5625, and
    // the times 0.2, 0.5, 0.85 and 0.95 fall one in each; the first gives 7.5625 * 0.04 = 0.3025.
    const Case cases[] = {
        {"in", 0.5f, 0.25f, 0.5f},  // the dialog slide-in: square root, fast start
        {"in", 0.5f, 0.81f, 0.9f},
        {"in", 2.0f, 0.5f, 0.25f},
        {"in", 0.1f, 0.5f, 0.933033f},
        {"out", 0.5f, 0.5f, 0.25f},  // the dialog slide-out: square, slow start
        {"out", 2.0f, 0.25f, 0.5f},
        {"out", 0.2f, 0.5f, 0.03125f},
        {"sine out", 0, 0.5f, 0.707107f},
        {"sine out", 0, 1.0f / 3.0f, 0.5f},
        {"bounce out", 0, 0.2f, 0.3025f},
        {"bounce out", 0, 1.0f / 2.75f, 1.0f},  // first touch-down
        {"bounce out", 0, 0.5f, 0.765625f},
        {"bounce out", 0, 2.0f / 2.75f, 1.0f},
        {"bounce out", 0, 0.85f, 0.945156f},
        {"bounce out", 0, 0.95f, 0.984531f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " rate " + std::to_string(c.rate) + " at " + std::to_string(c.t));
        EXPECT_NEAR(makeEase(c.kind, c.rate)->ease(c.t), c.expected, 2e-5f);
    }
    for (const char* kind : {"in", "out", "sine out", "bounce out"}) {
        SCOPED_TRACE(kind);
        // Both ends must stay fixed for each curve, or an eased action would start or stop away
        // from where its inner action does.
        ActionEase* ease = makeEase(kind, 0.3f);
        EXPECT_NEAR(ease->ease(0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(ease->ease(1.0f), 1.0f, 1e-6f);
    }
}

TEST_F(ActionEases, EasedMoveFollowsTheCurveAndEndsExactly) {
    struct Case {
        const char* kind;
        float rate;
        float x[5];  // after each quarter of the move from 0 to 100
    };
    const Case cases[] = {
        {"in", 0.5f, {0, 50, 70.7107f, 86.6025f, 100}},
        {"out", 0.5f, {0, 6.25f, 25, 56.25f, 100}},
        {"sine out", 0, {0, 38.2683f, 70.7107f, 92.388f, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        node->setPosition(0, 0);
        MoveTo* move = MoveTo::create(1.0f, Vec2(100, 0));
        ActionEase* ease =
            std::string(c.kind) == "in"    ? static_cast<ActionEase*>(EaseIn::create(move, c.rate))
            : std::string(c.kind) == "out" ? static_cast<ActionEase*>(EaseOut::create(move, c.rate))
                                           : static_cast<ActionEase*>(EaseSineOut::create(move));
        EXPECT_FLOAT_EQ(ease->getDuration(), 1.0f);
        run(ease);
        // The first update after the start counts as time 0, which is why five updates cover four
        // quarters and the first expected value is 0.
        for (float expected : c.x) {
            manager->update(0.25f);
            EXPECT_NEAR(node->getPositionX(), expected, 1e-3f);
        }
        EXPECT_EQ(node->getPositionX(), 100.0f);
        EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
    }
}

TEST_F(ActionEases, BounceOutOvershootsNothingAndLandsOnTheTarget) {
    node->setScale(0.0f);
    run(EaseBounceOut::create(ScaleTo::create(0.7f, 1.0f)));
    float highest = 0.0f;
    // One update at time 0 and 28 of 0.025 s make up the 0.7 s, so the last of the 29 finishes the
    // action.
    for (int i = 0; i < 29; ++i) {
        manager->update(kDt);
        highest = std::max(highest, node->getScaleX());
    }
    EXPECT_LE(highest, 1.0f + 1e-6f);
    EXPECT_EQ(node->getScaleX(), 1.0f);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
}

// With a rate of 0, in would jump to 1 at once, as t^0 is 1, and out would divide by zero; such
// rates fall back to ease(t) = t.
TEST_F(ActionEases, RateThatIsNotPositiveIsLoggedAndLinear) {
    LogCapture::start();
    EaseIn* in = EaseIn::create(DelayTime::create(1.0f), 0.0f);
    EaseOut* out = EaseOut::create(DelayTime::create(1.0f), -2.0f);
    EXPECT_TRUE(LogCapture::contains("EaseIn: rate 0 is not positive"));
    EXPECT_TRUE(LogCapture::contains("EaseOut: rate -2 is not positive"));
    LogCapture::stop();
    EXPECT_FLOAT_EQ(in->ease(0.3f), 0.3f);
    EXPECT_FLOAT_EQ(out->ease(0.3f), 0.3f);
}

TEST_F(ActionEases, StoppingAnEaseStopsTheInnerAction) {
    ActionEase* ease = EaseIn::create(ProbeAction::create(0.1f, "P", &log), 2.0f);
    run(ease);
    frames(2);
    manager->removeAction(ease);
    frames(1);
    // 0.025 s of 0.1 s is 0.25, squared by the rate to 0.0625. The removal passes the stop on to
    // the probe, which takes no step in the third frame.
    EXPECT_EQ(log.joined(), "P:0 | P:0.0625 | P:stop |");
}

TEST_F(ActionEases, CloneKeepsCurveAndInnerAction) {
    node->setPosition(0, 0);
    run(EaseOut::create(MoveTo::create(1.0f, Vec2(100, 0)), 0.5f)->clone());
    manager->update(0.25f);
    // The first update only starts the move, so this one brings it to t = 0.5: 0.5^2 of 100 is 25,
    // where a clone that lost its curve would be at 50.
    manager->update(0.5f);
    EXPECT_NEAR(node->getPositionX(), 25.0f, 1e-3f);
}

}  // namespace
}  // namespace eng::testing
