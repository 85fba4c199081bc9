/*
 * Runs small scenes through the engine and checks what the recorder noted: draw order, node
 * identity, geometry, colour and the clip rectangle in force. Visiting a node only queues
 * commands; they are sorted by global Z and then played, so scissor changes take effect at their
 * place in the queue and not at the time of the visit. Tests build the tree first, call frames()
 * and then read the record, which holds the latest recorded frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "render/NullRenderer.h"
#include "scene/GLView.h"

namespace eng {
namespace {

using testing::EngineFixture;
using testing::QuadNode;

std::string join(const std::vector<std::string>& lines) {
    return testing::joinLines(lines);
}

// Clips its children to its own rectangle through scissor commands, as a clipping node does.
class Clipper : public Node {
  public:
    static Clipper* create(const Rect& clip) {
        Clipper* node = initAndAutorelease(new (std::nothrow) Clipper());
        node->_clip = clip;
        return node;
    }
    // The hidden check comes before the push, so an invisible node queues neither half of the
    // pair. Push and pop carry the node's own global Z, and the stable sort keeps them around
    // children with the same value. A child with another global Z would be sorted out of the pair
    // and drawn without this clip.
    void visit(Renderer* renderer, const AffineTransform& parent, uint32_t flags) override {
        if (!isVisible()) return;
        renderer->addPushScissor(getGlobalZOrder(), _clip);
        Node::visit(renderer, parent, flags);
        renderer->addPopScissor(getGlobalZOrder());
    }

  private:
    Rect _clip;
};

class RenderRecorderTest : public EngineFixture {
  protected:
    // The base SetUp has to run first, since runScene() needs the engine it prepares.
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runScene();
    }
    Scene* scene = nullptr;
};

// Children with a negative local Z are drawn before their parent and the others after it. So
// shadow (-1) precedes table, then chip (0) and card (1) follow, although card was added first.
// The whole table subtree stays between background (-10) and dialog (100).
TEST_F(RenderRecorderTest, DrawOrderFollowsTheTree) {
    QuadNode* table = QuadNode::create("table");
    scene->addChild(table, 0);
    table->addChild(QuadNode::create("shadow"), -1);
    table->addChild(QuadNode::create("card"), 1);
    table->addChild(QuadNode::create("chip"), 0);
    scene->addChild(QuadNode::create("dialog"), 100);
    scene->addChild(QuadNode::create("background"), -10);
    frames(1);
    EXPECT_EQ(join(recorder().drawnNames()), "background shadow table chip card dialog");
}

TEST_F(RenderRecorderTest, HiddenNodesDrawNothingBelowThem) {
    QuadNode* panel = QuadNode::create("panel");
    panel->addChild(QuadNode::create("inside"));
    scene->addChild(panel);
    scene->addChild(QuadNode::create("other"));
    panel->setVisible(false);
    frames(1);
    // The child was never hidden itself; it is missing because its parent's visit ends early.
    EXPECT_EQ(join(recorder().drawnNames()), "other");
}

TEST_F(RenderRecorderTest, GlobalZReordersDrawsStably) {
    QuadNode* top = QuadNode::create("top");
    top->setGlobalZOrder(5);
    scene->addChild(top);
    scene->addChild(QuadNode::create("a"));
    QuadNode* under = QuadNode::create("under");
    under->setGlobalZOrder(-1);
    scene->addChild(under);
    scene->addChild(QuadNode::create("b"));
    frames(1);
    // The sort keys in tree order are top 5, a 0, under -1, b 0. Sorting gives under, a, b, top,
    // and the tie between a and b keeps the order in which they were queued.
    EXPECT_EQ(join(recorder().drawnNames()), "under a b top");
}

TEST_F(RenderRecorderTest, RecordCarriesIdentityGeometryAndColour) {
    Node* holder = Node::create();
    holder->setPosition(100, 100);
    // Without the cascade flag the holder's opacity would not reach the quad. It is set before the
    // quad is added, so the value must also be passed on to a child that joins later.
    holder->setCascadeOpacityEnabled(true);
    holder->setOpacity(128);
    scene->addChild(holder);
    QuadNode* quad = QuadNode::create("quad");
    quad->setTag(42);
    quad->setContentSize(Size(40, 20));
    quad->setAnchorPoint(Vec2(0.5f, 0.5f));
    quad->setPosition(10, 20);
    quad->setColor(Color3B::RED);
    holder->addChild(quad);
    frames(1);
    const RecordedDraw* draw = recorder().findByName("quad");
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->record.kind, DrawKind::Quad);
    EXPECT_EQ(draw->record.nodeType, "QuadNode");
    EXPECT_EQ(draw->record.tag, 42);
    // The anchor point in world space: 100 + 10 and 100 + 20.
    EXPECT_EQ(draw->record.worldPosition, Vec2(110, 120));
    // The quad's lower left corner. Half of its 40 by 20 size is taken from the anchor position:
    // 110 - 20 = 90 and 120 - 10 = 110.
    EXPECT_EQ(draw->record.transform.apply(Vec2(0, 0)), Vec2(90, 110));
    EXPECT_EQ(draw->record.size, Size(40, 20));
    EXPECT_EQ(draw->record.color, Color3B::RED);
    EXPECT_EQ(draw->record.opacity, 128);
    EXPECT_EQ(draw->record.node, quad);
    EXPECT_FALSE(draw->clipped);
}

TEST_F(RenderRecorderTest, ClipRectanglesInForce) {
    Clipper* outer = Clipper::create(Rect(0, 0, 500, 500));
    scene->addChild(outer);
    outer->addChild(QuadNode::create("inOuter"));
    // Nested clips intersect. This one spans 400 to 900 on both axes and the outer one ends at
    // 500, which leaves a 100 by 100 square at (400, 400).
    Clipper* inner = Clipper::create(Rect(400, 400, 500, 500));
    outer->addChild(inner);
    inner->addChild(QuadNode::create("inBoth"));
    // Drawn after the inner clipper because of its local Z of 5, to show that the pop brings back
    // the outer rectangle instead of switching clipping off.
    outer->addChild(QuadNode::create("afterInner"), 5);
    scene->addChild(QuadNode::create("unclipped"), 10);
    frames(1);

    struct Expected {
        const char* name;
        bool clipped;
        Rect clip;
    } expected[] = {
        {"inOuter", true, {0, 0, 500, 500}},
        {"inBoth", true, {400, 400, 100, 100}},
        {"afterInner", true, {0, 0, 500, 500}},
        {"unclipped", false, {}},
    };
    const auto& draws = recorder().getDraws();
    ASSERT_EQ(draws.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(draws[i].record.name, expected[i].name);
        EXPECT_EQ(draws[i].clipped, expected[i].clipped) << expected[i].name;
        // The rectangle is compared only for clipped draws; for the others the test makes no
        // demand on it.
        if (expected[i].clipped) {
            EXPECT_EQ(draws[i].clip, expected[i].clip) << expected[i].name;
        }
    }
    // An unmatched push or pop would leave a depth other than 0 here.
    EXPECT_EQ(director->getOpenGLView()->getScissorDepth(), 0u);
    EXPECT_FALSE(director->getOpenGLView()->isScissorEnabled());
}

TEST_F(RenderRecorderTest, CustomCommandsRunInQueueOrder) {
    // A clipping helper written against the view's scissor state, as game code does.
    class ScissorByHand : public Node {
      public:
        void visit(Renderer* renderer, const AffineTransform& parent, uint32_t flags) override {
            // The lambda runs when the queue is played, not during the visit. It uses global Z 0
            // like the quads, so it stays ahead of "clipped", and the disabling command comes
            // before "free".
            renderer->addCustomCommand(0, [] {
                GLView* view = Director::getInstance()->getOpenGLView();
                view->setScissorInPoints(10, 10, 50, 50);
                view->enableScissor();
            });
            Node::visit(renderer, parent, flags);
            renderer->addCustomCommand(0, [] { Director::getInstance()->getOpenGLView()->disableScissor(); });
        }
    };
    auto* clip = initAndAutorelease(new (std::nothrow) ScissorByHand());
    scene->addChild(clip);
    clip->addChild(QuadNode::create("clipped"));
    scene->addChild(QuadNode::create("free"));
    frames(1);
    ASSERT_EQ(recorder().getDraws().size(), 2u);
    EXPECT_TRUE(recorder().getDraws()[0].clipped);
    EXPECT_EQ(recorder().getDraws()[0].clip, Rect(10, 10, 50, 50));
    EXPECT_FALSE(recorder().getDraws()[1].clipped);
}

TEST_F(RenderRecorderTest, EachFrameReplacesTheRecordAndTheNullRendererDrawsNothing) {
    QuadNode* quad = QuadNode::create("quad");
    scene->addChild(quad);
    frames(2);
    // Two frames were drawn but one entry remains, so the record starts afresh with every frame
    // instead of growing.
    EXPECT_EQ(recorder().getDraws().size(), 1u);
    EXPECT_TRUE(recorder().wasDrawn(quad));
    EXPECT_EQ(recorder().indexOf(quad), 0);

    NullRenderer null;
    director->setRenderer(&null);
    Clipper* clipper = Clipper::create(Rect(0, 0, 1, 1));
    scene->addChild(clipper);
    frames(1);
    EXPECT_EQ(null.getQueuedCount(), 0u);
    EXPECT_EQ(director->getOpenGLView()->getScissorDepth(), 0u);  // commands still played
    EXPECT_EQ(recorder().getDraws().size(), 1u);                  // the recorder saw no new frame
    // The null renderer is a local object, so the director must let go of it before the test
    // returns. Passing null puts a usable renderer back, as the next line checks.
    director->setRenderer(nullptr);
    EXPECT_NE(director->getRenderer(), nullptr);
}

}  // namespace
}  // namespace eng
