/*
 * Sets up display nodes, steps frames and compares either the nodes' own getters or the draws kept
 * by the recorder. Draws are looked up by node name, so a node has to be named and placed in the
 * running scene before a frame is stepped, and one that drew nothing yields a null record. Actions
 * advance with the same frames, which makes their values at a given frame exact enough to state.
 */
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "actions/ActionInterval.h"
#include "nodes/ActionProgressTimer.h"
#include "nodes/ClippingRectangleNode.h"
#include "nodes/LayerColor.h"
#include "nodes/ParticleSystem.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Sprite.h"
#include "resources/SpriteFrame.h"

namespace eng::testing {
namespace {

class DisplayNodesTest : public WidgetFixture {};

TEST_F(DisplayNodesTest, ProgressBarShowsThePartTheMidpointAndRateSelect) {
    struct Case {
        Vec2 midpoint;
        Vec2 rate;
        float percentage;
        Rect visible;  // of a 200 x 80 picture
    };
    // The expected rectangles follow one rule per axis: the shown share is 1 - rate + rate *
    // percentage, and the origin is midpoint * (size - shown). For midpoint 1, rate 1 and 25 % of
    // 200, 50 show and start at 1 * (200 - 50) = 150. A rate of 0 leaves the axis whole.
    const Case cases[] = {
        {{0, 0.5f}, {1, 0}, 25, {0, 0, 50, 80}},       // grows from the left along x only
        {{1, 0.5f}, {1, 0}, 25, {150, 0, 50, 80}},     // from the right
        {{0.5f, 0.5f}, {1, 0}, 50, {50, 0, 100, 80}},  // from the middle
        {{0.5f, 0}, {0, 1}, 50, {0, 0, 200, 40}},      // upwards
        {{0, 0}, {1, 1}, 0, {0, 0, 0, 0}},
        {{0, 0}, {0.5f, 0}, 0, {0, 0, 100, 80}},  // half of the axis always shows
        {{0, 0}, {1, 0}, 150, {0, 0, 200, 80}},   // clamped to 100 %
    };
    for (const Case& c : cases) {
        ProgressTimer* timer = ProgressTimer::create(Sprite::createWithSpriteFrameName("bt_green.png"));
        ASSERT_NE(timer, nullptr);
        timer->setType(ProgressTimer::Type::BAR);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(c.percentage);
        EXPECT_EQ(timer->getVisibleRect(), c.visible)
            << "midpoint " << c.midpoint.x << "," << c.midpoint.y << " rate " << c.rate.x << "," << c.rate.y
            << " at " << c.percentage;
    }
}

TEST_F(DisplayNodesTest, ProgressTimerDefaultsAndRadialDraw) {
    // Without a sprite there is no timer at all, so callers get null.
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithSpriteFrameName("timer_1.png"));
    EXPECT_EQ(timer->getMidpoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(timer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(timer->getContentSize(), Size(30, 30));
    EXPECT_EQ(timer->getType(), ProgressTimer::Type::RADIAL);
    // A negative percentage is clamped to 0, as one above 100 is clamped at the other end.
    timer->setPercentage(-5);
    EXPECT_EQ(timer->getPercentage(), 0.0f);
    timer->setName("timer");
    show(timer);
    EXPECT_EQ(recorder().findByName("timer"), nullptr);  // nothing shows at 0 %
    timer->setPercentage(40);
    frames(1);
    const RecordedDraw* draw = recorder().findByName("timer");
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->record.frameName, "timer_1.png");
    // The record carries the whole 30 x 30 frame, not a size cut down to 40 %.
    EXPECT_EQ(draw->record.size, Size(30, 30));
}

TEST_F(DisplayNodesTest, ProgressActionsMoveThePercentageOverTheirDuration) {
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithSpriteFrameName("timer_1.png"));
    timer->setPercentage(100);
    show(timer);
    timer->runAction(ProgressTo::create(1.0f, 0.0f));
    frames(21);  // first step at 0, then 20 × 0.025 s
    EXPECT_NEAR(timer->getPercentage(), 50.0f, 0.01f);
    // Twenty more steps bring the elapsed time to 1 s, where the action must land on its target
    // exactly, hence no tolerance below.
    frames(20);
    EXPECT_EQ(timer->getPercentage(), 0.0f);

    timer->runAction(ProgressFromTo::create(0.5f, 20.0f, 80.0f));
    // An action's first step counts as time 0, so a single frame shows the start value 20 in place
    // of the 0 left by the action before. The next 20 frames are the 0.5 s of its duration.
    frames(1);
    EXPECT_EQ(timer->getPercentage(), 20.0f);
    frames(20);
    EXPECT_EQ(timer->getPercentage(), 80.0f);
    // reverse() swaps the two ends; run forwards, the same single frame would show 20.
    ProgressFromTo* back = ProgressFromTo::create(0.5f, 20.0f, 80.0f)->reverse();
    timer->runAction(back);
    frames(1);
    EXPECT_EQ(timer->getPercentage(), 80.0f);
}

TEST_F(DisplayNodesTest, ClippingNodeClipsItsChildrenToItsWorldRectangle) {
    Scene* scene = runScene();
    ClippingRectangleNode* outer = ClippingRectangleNode::create(Rect(0, 0, 200, 100));
    outer->setPosition(100, 50);
    // The inner rectangle is in the outer node's space: moved by (100, 50) it spans (250, 100) to
    // (450, 300). The outer one spans (100, 50) to (300, 150) in the world, so what they share is
    // 50 x 50 at (250, 100).
    ClippingRectangleNode* inner = ClippingRectangleNode::create(Rect(150, 50, 200, 200));
    QuadNode* a = QuadNode::create("a");
    QuadNode* b = QuadNode::create("b");
    QuadNode* after = QuadNode::create("after");
    outer->addChild(a);
    outer->addChild(inner);
    inner->addChild(b);
    scene->addChild(outer);
    scene->addChild(after);
    frames(1);

    const RecordedDraw* da = recorder().findByName("a");
    const RecordedDraw* db = recorder().findByName("b");
    const RecordedDraw* dAfter = recorder().findByName("after");
    ASSERT_TRUE(da && db && dAfter);
    EXPECT_TRUE(da->clipped);
    EXPECT_EQ(da->clip, Rect(100, 50, 200, 100));
    EXPECT_TRUE(db->clipped);
    EXPECT_EQ(db->clip, Rect(250, 100, 50, 50));  // both rectangles
    // A sibling drawn after the clipping node must not inherit its clip.
    EXPECT_FALSE(dAfter->clipped);

    outer->setClippingEnabled(false);
    frames(1);
    EXPECT_FALSE(recorder().findByName("a")->clipped);
    outer->setVisible(false);
    frames(1);
    // Hiding the node hides its children too, while the sibling is still drawn.
    EXPECT_EQ(recorder().findByName("a"), nullptr);
    EXPECT_FALSE(recorder().findByName("after")->clipped);
}

TEST_F(DisplayNodesTest, ParticleSystemKeepsWhatItsFileAndCallersSet) {
    ParticleSystem* effect = ParticleSystem::create("effect.plist");
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->isLoaded());
    EXPECT_EQ(effect->getFile(), "effect.plist");
    EXPECT_EQ(effect->getTotalParticles(), 120);
    EXPECT_FLOAT_EQ(effect->getDuration(), 1.5f);
    EXPECT_EQ(effect->getStartColor(), Color4F(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(effect->getEndColor(), Color4F(0, 0, 1, 0));
    EXPECT_EQ(effect->getTextureFileName(), "spark.png");

    SpriteFrame* star = SpriteFrameCache::getInstance()->findSpriteFrame("timer_2.png");
    // The frame's own place in its sheet becomes the texture rectangle, and like the start colour
    // set next it wins over what the file gave.
    effect->setTextureWithRect(star->getTexture(), star->getRect());
    effect->setStartColor(Color4F::RED);
    EXPECT_EQ(effect->getTextureRect(), Rect(370, 0, 30, 30));
    EXPECT_EQ(effect->getStartColor(), Color4F::RED);

    // A missing file still gives an effect callers can place.
    ParticleSystem* missing = ParticleSystem::create("absent.plist");
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->isLoaded());
    EXPECT_TRUE(LogCapture::contains("ParticleSystem: absent.plist not found"));
    missing->setName("missing");
    show(missing);
    // An effect that loaded nothing still leaves a draw record.
    EXPECT_NE(recorder().findByName("missing"), nullptr);
}

TEST_F(DisplayNodesTest, ColourLayersFillTheirSizeFromTheCorner) {
    Scene* scene = runScene();
    LayerGradient* gradient = LayerGradient::create(Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 0), Vec2(0, 1));
    gradient->setContentSize(Size(2560, 500));
    gradient->setName("shade");
    LayerColor* fill = LayerColor::create(Color4B(10, 20, 30, 153), 100, 50);
    fill->setName("fill");
    fill->setPosition(10, 20);
    scene->addChild(gradient);
    scene->addChild(fill);
    frames(1);
    EXPECT_EQ(gradient->getEndOpacity(), 0);
    EXPECT_EQ(gradient->getVector(), Vec2(0, 1));
    const RecordedDraw* shade = recorder().findByName("shade");
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->record.opacity, 255);  // the start colour
    const RecordedDraw* f = recorder().findByName("fill");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->record.color, Color3B(10, 20, 30));
    EXPECT_EQ(f->record.opacity, 153);
    // The local origin maps straight to the node's position. With a centred anchor the 100 x 50
    // layer would start at (10 - 50, 20 - 25) = (-40, -5).
    EXPECT_EQ(f->record.transform.apply(Vec2(0, 0)), Vec2(10, 20));  // placed by its corner
    EXPECT_EQ(f->record.size, Size(100, 50));
}

}  // namespace
}  // namespace eng::testing
