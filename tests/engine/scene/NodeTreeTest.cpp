/*
 * Covers the static side of the node tree: child order, adding and removing, and the geometry and
 * colour that children take from their parents. Most tests build small trees that are never put
 * into a running scene and read the results straight back, with no frame run. Transforms are
 * worked out by hand from position, anchor, size, scale and rotation, then followed through nested
 * nodes in both directions. Bad additions must leave the tree exactly as it was.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "base/Log.h"
#include "events/Touch.h"
#include "scene/Layer.h"

namespace eng {
namespace {

using testing::EngineFixture;

class NodeTreeTest : public EngineFixture {};

// Joins the names in getChildren order with single spaces, so one comparison checks the whole
// order. A node without children gives an empty string.
std::string childNames(const Node* parent) {
    std::string out;
    for (const Node* child : parent->getChildren()) out += (out.empty() ? "" : " ") + child->getName();
    return out;
}

// The autorelease pool holds the returned node, so it must be added to a parent or retained if it
// is to outlive the next drain.
Node* named(const std::string& name) {
    Node* node = Node::create();
    node->setName(name);
    return node;
}

TEST_F(NodeTreeTest, DefaultAnchors) {
    Node* node = Node::create();
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0, 0));
    EXPECT_FALSE(node->isIgnoreAnchorPointForPosition());
    for (Node* container : {static_cast<Node*>(Scene::create()), static_cast<Node*>(Layer::create())}) {
        EXPECT_EQ(container->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_TRUE(container->isIgnoreAnchorPointForPosition());
        EXPECT_EQ(container->getContentSize(), Size(2560, 1440));  // the visible design area
        // The corner sits at the position whatever the anchor.
        container->setPosition(100, 50);
        // If the anchor did count, half the size would be taken off and the corner would land at
        // (100 - 1280, 50 - 720) = (-1180, -670).
        EXPECT_EQ(container->convertToWorldSpace(Vec2(0, 0)), Vec2(100, 50));
    }
}

TEST_F(NodeTreeTest, ChildrenOrderedByLocalZThenArrival) {
    Node* parent = Node::create();
    parent->addChild(named("a"), 0);
    parent->addChild(named("b"), -1);
    parent->addChild(named("c"), 2);
    parent->addChild(named("d"), 0);
    parent->addChild(named("e"), -1);
    // The z values come first, -1 then 0 then 2, and nodes with equal z keep the order in which
    // they were added: b before e, a before d.
    EXPECT_EQ(childNames(parent), "b e a d c");

    // Reordering moves a child behind its new z peers.
    parent->reorderChild(parent->getChildByName("a"), 2);
    EXPECT_EQ(childNames(parent), "b e d c a");
    parent->getChildByName("b")->setLocalZOrder(0);
    // Moving b from -1 to 0 puts it behind d, which was already at 0. The setter must therefore
    // reorder the parent's list and not just store the number.
    EXPECT_EQ(childNames(parent), "e d b c a");
    EXPECT_EQ(parent->getChildByName("b")->getLocalZOrder(), 0);
}

TEST_F(NodeTreeTest, AddChildFormsSetTagAndName) {
    Node* parent = Node::create();
    Node* tagged = Node::create();
    Node* labelled = Node::create();
    parent->addChild(tagged, 3, 1001);
    parent->addChild(labelled, 4, "lbl");
    EXPECT_EQ(parent->getChildByTag(1001), tagged);
    EXPECT_EQ(tagged->getLocalZOrder(), 3);
    EXPECT_EQ(parent->getChildByName("lbl"), labelled);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    EXPECT_EQ(parent->getChildByName("missing"), nullptr);
    EXPECT_EQ(tagged->getParent(), parent);
}

TEST_F(NodeTreeTest, BadAddsAreRefusedWithALogLine) {
    Node* root = named("root");
    Node* child = named("child");
    Node* other = named("other");
    root->addChild(child);
    LogCapture::start();
    root->addChild(nullptr);
    other->addChild(child);  // already has a parent
    child->addChild(root);   // cycle
    child->addChild(child);  // itself
    LogCapture::stop();
    // One line for each refused call. Had the cycle been accepted, any walk down or up the tree
    // would never end.
    EXPECT_EQ(LogCapture::lines().size(), 4u);
    EXPECT_EQ(child->getParent(), root);
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(child->getChildrenCount(), 0u);
}

// A dialog-like node that must see every removal, however it is asked for.
class WatchedRemoval : public Node {
  public:
    static WatchedRemoval* create() { return initAndAutorelease(new (std::nothrow) WatchedRemoval()); }
    // A subclass hooks in here to notice its removal, so removeFromParent has to go through this
    // method and not straight to the parent.
    void removeFromParentAndCleanup(bool cleanup) override {
        ++removals;
        Node::removeFromParentAndCleanup(cleanup);
    }
    int removals = 0;
};

TEST_F(NodeTreeTest, RemoveFromParentGoesThroughTheVirtualRemoval) {
    Node* parent = Node::create();
    WatchedRemoval* child = WatchedRemoval::create();
    unsigned int references = child->getReferenceCount();
    parent->addChild(child);
    child->removeFromParent();
    EXPECT_EQ(child->removals, 1);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    child->removeFromParent();  // no parent: nothing happens
    // Adding took one reference and removal gave back one. No frame runs in between, so the pool's
    // share is the same in both readings, and the second removal must not release again.
    EXPECT_EQ(child->getReferenceCount(), references);
}

TEST_F(NodeTreeTest, RemovalsByTagNameAndAll) {
    Node* parent = Node::create();
    parent->addChild(named("a"), 0, 1);
    parent->addChild(named("b"), 0, 2);
    parent->addChild(named("c"), 0, 3);
    parent->removeChildByTag(2);
    EXPECT_EQ(childNames(parent), "a c");
    parent->removeChildByName("a");
    EXPECT_EQ(childNames(parent), "c");
    Node* stranger = Node::create();
    parent->removeChild(stranger);  // not a child: ignored
    Node* c = parent->getChildByName("c");
    // An own reference keeps c valid for the getParent check after its parent has let go of it.
    c->retain();
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(c->getParent(), nullptr);
    c->release();
}

// One row: the node's settings, a point in its own space and the place where that point must land
// in the parent's space.
struct TransformCase {
    const char* what;
    Vec2 position, anchor;
    Size size;
    float scaleX, scaleY, rotation;
    Vec2 local, expectedParent;
};

TEST_F(NodeTreeTest, NodeToParentTransform) {
    // Each result is the position plus the rotated and scaled offset of the point from the anchor.
    // For the row scaled by 2 and 3, the anchor lies at (10, 5), so (0, 0) lands at (100 - 10 * 2,
    // 50 - 5 * 3) = (80, 35). For the last row the offset is (10, 5) - (5, 5) = (5, 0), a
    // clockwise quarter turn with y pointing up makes it (0, -5), and the result is (50, 45).
    const TransformCase cases[] = {
        {"translation", {100, 50}, {0, 0}, {10, 10}, 1, 1, 0, {1, 2}, {101, 52}},
        {"anchor centre", {100, 50}, {0.5f, 0.5f}, {20, 10}, 1, 1, 0, {0, 0}, {90, 45}},
        {"scale about the anchor", {100, 50}, {0.5f, 0.5f}, {20, 10}, 2, 3, 0, {0, 0}, {80, 35}},
        {"anchor stays put when scaled", {100, 50}, {0.5f, 0.5f}, {20, 10}, 2, 3, 0, {10, 5}, {100, 50}},
        {"90 degrees clockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, {1, 0}, {0, -1}},
        {"rotation about the anchor", {50, 50}, {0.5f, 0.5f}, {10, 10}, 1, 1, 90, {10, 5}, {50, 45}},
    };
    for (const TransformCase& c : cases) {
        Node* node = Node::create();
        node->setContentSize(c.size);
        node->setAnchorPoint(c.anchor);
        node->setPosition(c.position);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        Vec2 p = node->getNodeToParentTransform().apply(c.local);
        // The sine and cosine of 90 degrees are not exact in floating point, so the rotated rows
        // need a tolerance.
        EXPECT_NEAR(p.x, c.expectedParent.x, 1e-4) << c.what;
        EXPECT_NEAR(p.y, c.expectedParent.y, 1e-4) << c.what;
    }
}

TEST_F(NodeTreeTest, WorldConversionsThroughNestedNodes) {
    Node* outer = Node::create();
    outer->setPosition(100, 100);
    outer->setScale(2);
    Node* inner = Node::create();
    inner->setContentSize(Size(40, 20));
    inner->setAnchorPoint(Vec2(0.5f, 0.5f));
    inner->setPosition(10, 10);
    outer->addChild(inner);

    // The inner anchor is (20, 10) in its own space, so its corner is at (10 - 20, 10 - 10) =
    // (-10, 0) in the outer node and at (100 - 20, 100) = (80, 100) in the world.
    EXPECT_EQ(inner->convertToWorldSpace(Vec2(0, 0)), Vec2(80, 100));
    // The AR form measures from the anchor, which sits at the node's position: 100 + 2 * 10 = 120
    // on both axes.
    EXPECT_EQ(inner->convertToWorldSpaceAR(Vec2(0, 0)), Vec2(120, 120));
    EXPECT_EQ(inner->convertToNodeSpace(Vec2(120, 120)), Vec2(20, 10));
    EXPECT_EQ(inner->convertToNodeSpaceAR(Vec2(120, 120)), Vec2(0, 0));
    Touch touch(0, Vec2(120, 120));
    EXPECT_EQ(inner->convertTouchToNodeSpace(&touch), Vec2(20, 10));
    EXPECT_EQ(inner->convertTouchToNodeSpaceAR(&touch), Vec2(0, 0));
    // Moving the parent moves the child's world transform (no stale cache).
    outer->setPosition(0, 0);
    // The same corner without the outer offset: (-10 * 2, 0 * 2) = (-20, 0). A world transform
    // kept from the calls above would still give (80, 100).
    EXPECT_EQ(inner->convertToWorldSpace(Vec2(0, 0)), Vec2(-20, 0));
}

TEST_F(NodeTreeTest, BoundingBoxInParentSpace) {
    Node* node = Node::create();
    node->setContentSize(Size(300, 201));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(1000, 500);
    node->setScale(0.5f);
    // Half scale gives 300 * 0.5 = 150 by 201 * 0.5 = 100.5, and the centred anchor keeps the
    // middle of the box on the position. The half unit in the height must not be rounded away.
    Rect box = node->getBoundingBox();
    EXPECT_FLOAT_EQ(box.size.width, 150);
    EXPECT_FLOAT_EQ(box.size.height, 100.5f);
    EXPECT_FLOAT_EQ(box.getMidX(), 1000);
    EXPECT_FLOAT_EQ(box.getMidY(), 500);
}

TEST_F(NodeTreeTest, OpacityAndColourCascadeOnlyWhenTheParentCascades) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor(Color3B(255, 0, 128));
    child->setOpacity(255);
    // Cascading is off by default, so the parent's half opacity and its colour have no effect on
    // the child yet.
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);

    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    child->setOpacity(128);
    // The two opacities multiply on a scale of 255: 128 * 128 / 255 is about 64.25, stored as 64.
    // The child's own value stays 128, so repeated updates do not darken it further.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getOpacity(), 128);
    // The child's own colour is white, which leaves each of the parent's channels unchanged when
    // the two are combined.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
}

}  // namespace
}  // namespace eng
