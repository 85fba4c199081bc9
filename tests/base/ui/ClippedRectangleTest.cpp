// Scissor clipping: a clipper's own rectangle, the intersection inside another clipper, a
// rectangle wholly outside its parent's, and the state left for what is drawn after it.
#include "UiFixture.h"
#include "nodes/ClippingRectangleNode.h"
#include "nodes/LayerColor.h"
#include "ui/ClippedRectangle.h"

namespace {

// The name is how a test finds this node's draw in the recorder, and a colour layer is used
// because it draws something to be recorded.
eng::Node* box(const char* name, float w, float h) {
    eng::LayerColor* n = eng::LayerColor::create(eng::Color4B(255, 0, 0, 255), w, h);
    n->setName(name);
    return n;
}

// The view rectangle is given in the node's own coordinates, so it starts at 0, 0 whatever the
// position.
ClippedRectangle* clipper(float x, float y, float w, float h) {
    ClippedRectangle* c = ClippedRectangle::create();
    c->setPosition(x, y);
    c->setContentSize(eng::Size(w, h));
    c->setViewRect(eng::Rect(0, 0, w, h));
    return c;
}

}  // namespace

// Fixture that draws a frame and looks up what was recorded for a node by its name.
class ClippedRectangleTest : public UiFixture {
  protected:
    const eng::RecordedDraw& drawOf(const char* name) {
        frames(1);
        const eng::RecordedDraw* d = recorder.findByName(name);
        EXPECT_NE(d, nullptr) << name;
        // An unknown name fails the test but still returns a valid, empty record, so the caller's
        // checks do not read through a null pointer.
        static eng::RecordedDraw none;
        return d ? *d : none;
    }
};

TEST_F(ClippedRectangleTest, ClipsChildrenToItsRectangleAndNotWhatFollows) {
    ClippedRectangle* outer = clipper(100, 100, 500, 400);
    outer->addChild(box("inside", 2000, 2000));
    layer->addChild(outer);
    // Added after the clipper and therefore drawn after it, so it would show a scissor that was
    // left on.
    layer->addChild(box("after", 10, 10));
    const eng::RecordedDraw& inside = drawOf("inside");
    EXPECT_TRUE(inside.clipped);
    EXPECT_EQ(inside.clip, eng::Rect(100, 100, 500, 400));
    EXPECT_FALSE(drawOf("after").clipped);
    EXPECT_FALSE(director->getOpenGLView()->isScissorEnabled());
}

TEST_F(ClippedRectangleTest, NestedClippersClipToTheIntersectionAndRestoreTheParents) {
    ClippedRectangle* outer = clipper(100, 100, 500, 500);
    ClippedRectangle* inner = clipper(400, 300, 500, 500);  // world (500, 400)
    inner->addChild(box("deep", 2000, 2000));
    outer->addChild(inner);
    outer->addChild(box("sibling", 10, 10));
    layer->addChild(outer);
    // Outer covers 100 to 600 on both axes, inner starts at (500, 400) and reaches beyond it. What
    // remains is 600 - 500 = 100 wide and 600 - 400 = 200 high.
    EXPECT_EQ(drawOf("deep").clip, eng::Rect(500, 400, 100, 200));
    // Drawn after the inner clipper, the sibling shows that the outer rectangle is put back and
    // not simply switched off.
    EXPECT_EQ(drawOf("sibling").clip, eng::Rect(100, 100, 500, 500));
}

TEST_F(ClippedRectangleTest, ARectangleWhollyOutsideItsParentsClipsToTheParentsOnly) {
    ClippedRectangle* outer = clipper(100, 100, 500, 500);
    // On the screen this one starts at (1100, 1100), while the outer clipper ends at 600, so the
    // two share nothing.
    ClippedRectangle* away = clipper(1000, 1000, 200, 200);
    away->addChild(box("away", 50, 50));
    outer->addChild(away);
    layer->addChild(outer);
    EXPECT_EQ(drawOf("away").clip, eng::Rect(100, 100, 500, 500));
}

TEST_F(ClippedRectangleTest, WorksInsideTheEnginesClippingNode) {
    eng::ClippingRectangleNode* engineClip = eng::ClippingRectangleNode::create(eng::Rect(0, 0, 300, 300));
    ClippedRectangle* ours = clipper(200, 200, 400, 400);
    ours->addChild(box("both", 1000, 1000));
    engineClip->addChild(ours);
    layer->addChild(engineClip);
    // The engine's node allows 0 to 300 and this clipper 200 to 600, leaving 200 to 300 on both
    // axes.
    EXPECT_EQ(drawOf("both").clip, eng::Rect(200, 200, 100, 100));
    // A depth of zero means that each rectangle pushed during the frame was also popped.
    EXPECT_EQ(director->getOpenGLView()->getScissorDepth(), 0u);
}

TEST_F(ClippedRectangleTest, ViewRectInScreenTermsFollowsScalesAndMirroring) {
    eng::Node* parent = eng::Node::create();
    parent->setScale(2.0f);
    parent->setPosition(100, 100);
    ClippedRectangle* c = clipper(10, 20, 100, 50);
    c->setScale(0.5f, 1.5f);
    parent->addChild(c);
    layer->addChild(parent);
    // The origin is 100 + 2 * 10 = 120 and 100 + 2 * 20 = 140. The size multiplies both scales:
    // 100 * 0.5 * 2 = 100 wide and 50 * 1.5 * 2 = 150 high.
    EXPECT_EQ(c->getViewRect(), eng::Rect(120, 140, 100, 150));
    // The width now comes out as -100. The result must keep a positive width, so the origin moves
    // left from 120 to 20.
    c->setScaleX(-0.5f);
    // Mirrored: the rectangle runs left of its origin.
    EXPECT_EQ(c->getViewRect(), eng::Rect(20, 140, 100, 150));
}

// Clipping is off until a view rectangle is set, so a new clipper behaves like a plain node.
TEST_F(ClippedRectangleTest, WithoutAViewRectNothingIsClipped) {
    ClippedRectangle* c = ClippedRectangle::create();
    c->addChild(box("free", 10, 10));
    layer->addChild(c);
    EXPECT_FALSE(c->isClippingEnabled());
    EXPECT_FALSE(drawOf("free").clipped);
}
