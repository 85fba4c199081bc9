// Actions on nodes in the scene tree, driven by the director's frames.
#include "ActionTestSupport.h"
#include "ResetAll.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace eng::testing {
namespace {

// Counts removals through the virtual removal, as a dialog that overrides it would see them.
class RemovalCountingNode : public Node {
  public:
    static RemovalCountingNode* create(bool* destroyed) {
        return autoreleased(new RemovalCountingNode(destroyed));
    }
    // Writes through the caller's pointer, so the flag must outlive the node.
    ~RemovalCountingNode() override { *_destroyed = true; }
    void removeFromParentAndCleanup(bool cleanup) override {
        // Counted before forwarding to the base, which does the actual detaching.
        ++removals;
        Node::removeFromParentAndCleanup(cleanup);
    }
    int removals = 0;

  private:
    explicit RemovalCountingNode(bool* destroyed) : _destroyed(destroyed) {
        *_destroyed = false;
        init();
    }
    bool* _destroyed;
};

// Steps actions through the director's main loop, so the node's place in the tree and scene
// changes take effect as well as the passing of time.
class ActionsOnScene : public ::testing::Test {
  protected:
    void SetUp() override {
        director->reset();
        scene = Scene::create();
        director->runWithScene(scene);
        // Calls the loop directly instead of frames(), which keeps the log empty for the test. The
        // scene is expected to be running once this loop is over.
        director->mainLoop(kDt);
        ASSERT_EQ(director->getRunningScene(), scene);
    }
    void TearDown() override { testsupport::resetAll(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            director->mainLoop(kDt);
            log.add("|");
        }
    }

    static constexpr float kDt = 0.025f;
    Director* director = Director::getInstance();
    Scene* scene = nullptr;
    EventLog log;
};

TEST_F(ActionsOnScene, ActionOnANodeNotYetRunningStartsWhenItEnters) {
    Node* node = Node::create();
    // Nothing else owns the node while it is outside the tree, and it has to last through five
    // frames.
    node->retain();
    node->setPosition(0, 0);
    node->runAction(
        Sequence::create(mark(&log, "start"), MoveTo::create(0.05f, Vec2(100, 0)), mark(&log, "end")));
    frames(5);
    EXPECT_EQ(log.joined(), "| | | | |");
    EXPECT_EQ(node->getPositionX(), 0.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    scene->addChild(node);
    // Time spent outside the scene does not count. The first frame after entry is the move's time
    // zero, so 0.05 s ends on the third.
    frames(4);
    EXPECT_EQ(log.joined(), "| | | | | start | | end | |");
    EXPECT_EQ(node->getPositionX(), 100.0f);
    node->release();
}

// Left alone, the 0.1 s delay would end on the fifth frame and log "onDone". Removal after two
// frames must drop both actions at once, the endless one included, and the later frames give a
// surviving sequence ample time to show itself.
TEST_F(ActionsOnScene, RemovedNodesSequenceNeverCompletes) {
    bool destroyed = false;
    Node* node = WatchedNode::create(&destroyed);
    scene->addChild(node);
    node->runAction(Sequence::create(DelayTime::create(0.1f), mark(&log, "onDone")));
    node->runAction(RepeatForever::create(RotateBy::create(1.0f, 360.0f)));
    frames(2);
    node->removeFromParent();
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActionsInTarget(node), 0u);
    frames(1);
    EXPECT_TRUE(destroyed);
    frames(10);
    EXPECT_EQ(log.joined(), "| | | | | | | | | | | | |");
}

TEST_F(ActionsOnScene, RemoveSelfGoesThroughTheNodesOwnRemoval) {
    bool destroyed = false;
    RemovalCountingNode* node = RemovalCountingNode::create(&destroyed);
    // Keeps the node readable after its removal, so the counter and parent can be checked. The
    // release at the end is then what destroys it.
    node->retain();
    scene->addChild(node);
    node->runAction(Sequence::create(DelayTime::create(0.05f), RemoveSelf::create(), mark(&log, "after")));
    // The 0.05 s delay ends on the third frame, and the removal happens in that same step.
    frames(3);
    EXPECT_EQ(node->removals, 1);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    frames(2);
    EXPECT_EQ(log.joined(), "| | | | |");  // the step after the removal never runs
    node->release();
    EXPECT_TRUE(destroyed);
}

// The node is removed in the middle of its own action's step, while a second action also runs on
// it. It must stay alive until the callback returns, its remaining steps must be dropped, and the
// neighbour must still get its update in that frame, which N:0.5 after "still-alive" shows.
TEST_F(ActionsOnScene, CallbackThatRemovesItsOwnNodeIsSafe) {
    bool destroyed = false;
    Node* node = WatchedNode::create(&destroyed);
    Node* neighbour = Node::create();
    scene->addChild(node);
    scene->addChild(neighbour);
    node->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    node->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] {
                                         log.add("remove");
                                         node->removeFromParent();  // the last owner lets go here
                                         log.add(destroyed ? "gone-too-early" : "still-alive");
                                     }),
                                     mark(&log, "never")));
    neighbour->runAction(ProbeAction::create(0.1f, "N", &log));
    frames(4);
    EXPECT_EQ(log.joined(), "N:0 | N:0.25 | remove still-alive N:0.5 | N:0.75 |");
    EXPECT_TRUE(destroyed);
}

// Ten frames are twice what the 0.1 s delay needs, so a sequence that outlived its scene would
// have logged its marker.
TEST_F(ActionsOnScene, SceneReplacementCleansUpTheOldScenesActions) {
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(Sequence::create(DelayTime::create(0.1f), mark(&log, "old-scene")));
    director->replaceScene(Scene::create());
    frames(10);
    EXPECT_EQ(log.joined(), "| | | | | | | | | |");
}

}  // namespace
}  // namespace eng::testing
