/*
 * Follows a node's callbacks, timers, actions and listeners as it enters, leaves and is dropped
 * from a running scene. Whatever is attached to a node runs only while the node is running: it
 * waits before entry, pauses on removal without cleanup, and is discarded by cleanup. Several
 * tests take their own reference to a node, because frames() drains the autorelease pool and a
 * node outside the tree would then be destroyed. Timings are counted in frames of 0.025 s.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "actions/Actions.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerTouchOneByOne.h"

namespace eng {
namespace {

using testing::EngineFixture;
using Journaled = testing::Journaled<Node>;

std::string join(const std::vector<std::string>& lines) {
    return testing::joinLines(lines, ", ");
}

class NodeLifeCycleTest : public EngineFixture {};

TEST_F(NodeLifeCycleTest, EnterParentFirstExitChildrenFirstThenCleanupThenRelease) {
    std::vector<std::string> journal;
    Scene* scene = runScene();
    Journaled* panel = Journaled::create("panel", &journal);
    panel->addChild(Journaled::create("button", &journal));
    scene->addChild(panel);
    // The scene is already running, so adding the panel makes the whole subtree enter during
    // addChild, with no frame in between.
    EXPECT_TRUE(panel->isRunning());
    EXPECT_TRUE(panel->getChildByName("button")->isRunning());
    EXPECT_EQ(join(journal), "enter panel, enter button");

    journal.clear();
    panel->removeFromParent();
    // Cleanup starts only after the whole subtree has exited, and it goes from parent to child
    // where exit goes from child to parent.
    EXPECT_EQ(join(journal), "exit button, exit panel, cleanup panel, cleanup button");
    journal.clear();
    frames(1);  // the pool held the last reference
    EXPECT_EQ(join(journal), "destroy panel, destroy button");
}

TEST_F(NodeLifeCycleTest, RemovingWithoutCleanupKeepsCallbacksForReuse) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "tick");
    // Removal gives up the parent's reference and the next frame drains the pool's, so this one
    // keeps the node alive until it is added again.
    node->retain();
    node->removeFromParentAndCleanup(false);
    frames(3);
    EXPECT_EQ(ticks, 0);  // paused while off the scene
    EXPECT_TRUE(node->isScheduled("tick"));
    scene->addChild(node);
    frames(2);
    // Two frames give two calls, so the time spent off the scene is not made up.
    EXPECT_EQ(ticks, 2);
    node->release();
}

TEST_F(NodeLifeCycleTest, TimerOnANodeNotYetRunningStartsWhenItEnters) {
    Scene* scene = runScene();
    Node* node = Node::create();
    std::vector<unsigned int> calls;  // frame numbers
    node->schedule([&](float) { calls.push_back(director->getTotalFrames()); }, 1.0f, "loop");
    node->retain();
    // The timer must not gather time here either, or its first call would come sooner than one
    // full interval after entry.
    frames(80);  // two seconds off the scene: nothing
    EXPECT_TRUE(calls.empty());
    unsigned int entered = director->getTotalFrames();
    scene->addChild(node);
    frames(80);
    // First call one interval (40 frames of 0.025 s) after the node starts running.
    ASSERT_EQ(calls.size(), 2u);
    // During the 40th frame after entry only 39 have finished, hence entered + 39. The next call
    // is 40 frames later, at entered + 79.
    EXPECT_EQ(calls[0], entered + 39);  // the frame counter counts finished frames
    EXPECT_EQ(calls[1], entered + 79);
    node->release();
}

TEST_F(NodeLifeCycleTest, RemovedNodeCallbacksNeverFire) {
    Scene* scene = runScene();
    Node* doomed = Node::create();
    Node* killer = Node::create();
    scene->addChild(killer);
    scene->addChild(doomed);
    int doomedCalls = 0;
    // The killer's update comes first (same priority, scheduled first) and removes the other
    // node in the same frame: its update and timer must not run any more, this frame included.
    killer->scheduleOnce([&](float) { doomed->removeFromParent(); }, 0.0f, "kill");
    doomed->schedule([&](float) { ++doomedCalls; }, "tick");
    doomed->scheduleOnce([&](float) { ++doomedCalls; }, 0.0f, "once");
    frames(3);
    EXPECT_EQ(doomedCalls, 0);
}

TEST_F(NodeLifeCycleTest, UpdateRunsEveryFrameWithDt) {
    class Updating : public Node {
      public:
        void update(float dt) override { total += dt; }
        float total = 0;
    };
    Scene* scene = runScene();
    auto* node = initAndAutorelease(new (std::nothrow) Updating());
    // Scheduled before the node is in the scene, so the updates begin when it enters.
    node->scheduleUpdate();
    scene->addChild(node);
    frames(4);
    // Four frames of 0.025 s add up to 0.1, and the total must not move once the update is
    // unscheduled.
    EXPECT_FLOAT_EQ(node->total, 0.1f);
    node->unscheduleUpdate();
    frames(4);
    EXPECT_FLOAT_EQ(node->total, 0.1f);
}

TEST_F(NodeLifeCycleTest, ActionOnANodeNotRunningStartsWhenItEnters) {
    Scene* scene = runScene();
    Node* node = Node::create();
    node->runAction(MoveBy::create(0.1f, Vec2(100, 0)));
    node->retain();
    // Ten frames are well over the four that the 0.1 s move needs, so an unmoved node proves that
    // the action is paused and not just slow. It still counts as a running action.
    frames(10);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    scene->addChild(node);
    frames(10);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
    // A finished action is taken off the node without anyone stopping it.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->release();
}

TEST_F(NodeLifeCycleTest, CleanupStopsActionsSoASequenceNeverCompletes) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    bool done = false;
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { done = true; })));
    frames(2);
    // Two of the delay's four frames have passed, so the sequence is cut off before it reaches its
    // callback. Code that relies on a final callback gets no call when its node is removed.
    node->removeFromParent();
    frames(10);
    EXPECT_FALSE(done);
}

TEST_F(NodeLifeCycleTest, ActionsByTag) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    // Repeating forever keeps the action from finishing by itself, so only stopActionByTag can
    // explain its absence later.
    Action* shake = node->runAction(RepeatForever::create(MoveBy::create(0.1f, Vec2(1, 0))));
    shake->setTag(2253);
    EXPECT_EQ(node->getActionByTag(2253), shake);
    node->stopActionByTag(2253);
    EXPECT_EQ(node->getActionByTag(2253), nullptr);
    EXPECT_EQ(node->runAction(nullptr), nullptr);
}

TEST_F(NodeLifeCycleTest, CleanupRemovesListeners) {
    Scene* scene = runScene();
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, child);
    EXPECT_TRUE(director->getEventDispatcher()->hasEventListenersForTarget(child));
    // Only the parent is removed, so cleanup must reach the child for its listener to go. No frame
    // runs before the check, so the pool still keeps both nodes alive.
    parent->removeFromParent();
    EXPECT_FALSE(director->getEventDispatcher()->hasEventListenersForTarget(child));
}

}  // namespace
}  // namespace eng
